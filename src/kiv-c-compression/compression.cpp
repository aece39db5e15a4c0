// The compression library's start-up and clean-up and its error table.
#include "kiv-c-compression/compression.h"

#include "kiv-c-common/common.h"

namespace
{
constexpr kiv_error_info s_compression_errors[] = {
#define KIV_COMPRESSION_ERROR(NAME, MESSAGE) KIV_DEFINE_ERROR_INFO(NAME, NAME, MESSAGE, "kiv-c-compression"),
#include "kiv-c-compression/compression_errors.def"
};
constexpr uint16_t kCount = sizeof(s_compression_errors) / sizeof(s_compression_errors[0]);
static_assert(kCount == 1 && s_compression_errors[0].code == 3072, "one code, the first of slot 3");

const kiv_error_info_list s_compression_error_list = {s_compression_errors, kCount};
bool s_compression_library_initialized = false;
} // namespace

void kiv_compression_library_init(kiv_allocator* allocator)
{
    if (s_compression_library_initialized)
        return;
    s_compression_library_initialized = true;
    kiv_common_library_init(allocator);
    kiv_register_error_info(&s_compression_error_list);
}

void kiv_compression_library_clean_up(void)
{
    if (!s_compression_library_initialized)
        return;
    s_compression_library_initialized = false;
    kiv_unregister_error_info(&s_compression_error_list);
    kiv_common_library_clean_up();
}
