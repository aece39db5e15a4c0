// The object-storage library's tables, operation lookup and start-up.
#include "kiv-c-blobra/blobra.h"

#include "kiv-c-auth/auth.h"
#include "kiv-c-blobra/platform_info.h"
#include "kiv-c-common/fatal_assert.h"
#include "kiv-c-common/hash_table.h"
#include "kiv-c-common/thread.h"
#include "kiv-c-http/http.h"

namespace
{
constexpr kiv_error_info s_blobra_errors[] = {
#define KIV_BLOBRA_ERROR(NAME, MESSAGE) KIV_DEFINE_ERROR_INFO(NAME, NAME, MESSAGE, "kiv-c-blobra"),
#include "kiv-c-blobra/blobra_errors.def"
};
constexpr uint16_t kBlobraErrorCount = sizeof(s_blobra_errors) / sizeof(s_blobra_errors[0]);
static_assert(kBlobraErrorCount == 34, "the object-storage library has 34 error codes");
static_assert(s_blobra_errors[0].code == 14336 && s_blobra_errors[kBlobraErrorCount - 1].code == 14369);

constexpr kiv_log_subject_info s_blobra_subjects[] = {
#define KIV_BLOBRA_LOG_SUBJECT(ENUM, NAME, DESCRIPTION) {ENUM, NAME, DESCRIPTION},
#include "kiv-c-blobra/blobra_log_subjects.def"
};
constexpr size_t kBlobraSubjectCount = sizeof(s_blobra_subjects) / sizeof(s_blobra_subjects[0]);
static_assert(KIV_LS_BLOBRA_GENERAL == 14336);

constexpr const char* s_operation_names[] = {
    nullptr, // KIV_BLOBRA_REQUEST_TYPE_UNKNOWN
#define KIV_BLOBRA_OPERATION(ENUM, NAME) NAME,
#include "kiv-c-blobra/blobra_operations.def"
};
static_assert(sizeof(s_operation_names) / sizeof(s_operation_names[0]) == KIV_BLOBRA_REQUEST_TYPE_COUNT &&
              KIV_BLOBRA_REQUEST_TYPE_COUNT == 12 && KIV_BLOBRA_REQUEST_TYPE_CREATE_SESSION == 11);
constexpr size_t kOperationTableSlots = 12;

const kiv_error_info_list s_blobra_error_list = {s_blobra_errors, kBlobraErrorCount};
const kiv_log_subject_info_list s_blobra_subject_list = {s_blobra_subjects, kBlobraSubjectCount};

struct blobra_library
{
    bool initialized;
    kiv_blobra_platform_info_loader* loader;
    kiv_hash_table operation_table; // name cursor to request type (stored in the value pointer)
    kiv_byte_cursor operation_names[KIV_BLOBRA_REQUEST_TYPE_COUNT];
};
blobra_library s_library = {};

bool operation_name_eq(const void* a, const void* b)
{
    return kiv_byte_cursor_eq_ignore_case(static_cast<const kiv_byte_cursor*>(a),
                                          static_cast<const kiv_byte_cursor*>(b));
}
} // namespace

const kiv_error_info_list* kiv_blobra_error_info_list(void)
{
    return &s_blobra_error_list;
}

const kiv_log_subject_info_list* kiv_blobra_log_subject_info_list(void)
{
    return &s_blobra_subject_list;
}

void kiv_blobra_library_init(kiv_allocator* allocator)
{
    if (s_library.initialized)
        return;
    s_library.initialized = true;
    if (allocator == nullptr)
        allocator = kiv_default_allocator();
    kiv_auth_library_init(allocator);
    kiv_http_library_init(allocator);
    kiv_register_error_info(&s_blobra_error_list);
    kiv_register_log_subject_info_list(&s_blobra_subject_list);
    s_library.loader = kiv_blobra_platform_info_loader_new(allocator);
    KIV_FATAL_ASSERT(s_library.loader);
    int err = kiv_hash_table_init(&s_library.operation_table, allocator, kOperationTableSlots,
                                  kiv_hash_byte_cursor_ptr_ignore_case, operation_name_eq, nullptr, nullptr);
    KIV_FATAL_ASSERT(!err);
    for (int type = 1; type < KIV_BLOBRA_REQUEST_TYPE_COUNT; ++type)
    {
        s_library.operation_names[type] = kiv_byte_cursor_from_c_str(s_operation_names[type]);
        err = kiv_hash_table_put(&s_library.operation_table, &s_library.operation_names[type],
                                 reinterpret_cast<void*>(static_cast<uintptr_t>(type)), nullptr);
        KIV_FATAL_ASSERT(!err);
    }
}

void kiv_blobra_library_clean_up(void)
{
    if (!s_library.initialized)
        return;
    s_library.initialized = false;
    kiv_thread_join_all_managed();
    kiv_hash_table_clean_up(&s_library.operation_table);
    s_library.loader = kiv_blobra_platform_info_loader_release(s_library.loader);
    kiv_unregister_log_subject_info_list(&s_blobra_subject_list);
    kiv_unregister_error_info(&s_blobra_error_list);
    kiv_http_library_clean_up();
    kiv_auth_library_clean_up();
}

kiv_blobra_request_type kiv_blobra_request_type_from_operation_name(kiv_byte_cursor name)
{
    if (!s_library.initialized)
        return KIV_BLOBRA_REQUEST_TYPE_UNKNOWN;
    kiv_hash_element* element = nullptr;
    kiv_hash_table_find(&s_library.operation_table, &name, &element);
    if (element == nullptr)
        return KIV_BLOBRA_REQUEST_TYPE_UNKNOWN;
    return static_cast<kiv_blobra_request_type>(reinterpret_cast<uintptr_t>(element->value));
}
