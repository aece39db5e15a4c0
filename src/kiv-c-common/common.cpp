// The common library's start-up and clean-up.
#include "kiv-c-common/common.h"

#include "kiv-c-common/error.h"
#include "kiv-c-common/json.h"
#include "kiv-c-common/logging.h"
#include "kiv-c-common/thread.h"

namespace
{
bool s_common_library_initialized = false;
bool s_cbor_module_initialized = false;
} // namespace

void kiv_common_library_init(kiv_allocator* allocator)
{
    if (s_common_library_initialized)
        return;
    s_common_library_initialized = true;
    kiv_register_error_info(kiv_common_error_info_list());
    kiv_register_log_subject_info_list(kiv_common_log_subject_info_list());
    kiv_thread_initialize_thread_management();
    kiv_json_module_init(allocator);
    kiv_cbor_module_init(allocator);
}

void kiv_common_library_clean_up(void)
{
    if (!s_common_library_initialized)
        return;
    s_common_library_initialized = false;
    kiv_thread_join_all_managed();
    kiv_unregister_error_info(kiv_common_error_info_list());
    kiv_unregister_log_subject_info_list(kiv_common_log_subject_info_list());
    kiv_json_module_cleanup();
    kiv_cbor_module_cleanup();
}

// A shared libcbor built without custom allocation has no allocator hook, and giving it none would leave every
// later libcbor user in the process calling a null function: the flag is all there is to keep.
void kiv_cbor_module_init(kiv_allocator*)
{
    s_cbor_module_initialized = true;
}

void kiv_cbor_module_cleanup(void)
{
    s_cbor_module_initialized = false;
}
