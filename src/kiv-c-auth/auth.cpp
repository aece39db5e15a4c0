// The signing library's error and log-subject tables, and its start-up and clean-up.
#include "kiv-c-auth/auth.h"

#include "kiv-c-auth/signing.h"
#include "kiv-c-cal/cal.h"
#include "kiv-c-common/fatal_assert.h"
#include "kiv-c-http/http.h"
#include "kiv-c-sdkutils/sdkutils.h"

namespace
{
constexpr kiv_error_info s_auth_errors[] = {
#define KIV_AUTH_ERROR(NAME, MESSAGE) KIV_DEFINE_ERROR_INFO(NAME, NAME, MESSAGE, "kiv-c-auth"),
#include "kiv-c-auth/auth_errors.def"
};
constexpr uint16_t kAuthErrorCount = sizeof(s_auth_errors) / sizeof(s_auth_errors[0]);
static_assert(kAuthErrorCount == 32, "the signing library has 32 error codes");
static_assert(s_auth_errors[0].code == 6144 && s_auth_errors[kAuthErrorCount - 1].code == 6175);
static_assert(KIV_AUTH_SIGNING_UNSUPPORTED_ALGORITHM == 6144 && KIV_AUTH_SIGNING_INVALID_CREDENTIALS == 6152 &&
              KIV_AUTH_ERROR_UNNAMED_6153 == 6153 && KIV_AUTH_ERROR_UNNAMED_6175 == 6175);

constexpr kiv_log_subject_info s_auth_subjects[] = {
#define KIV_AUTH_LOG_SUBJECT(ENUM, NAME, DESCRIPTION) {ENUM, NAME, DESCRIPTION},
#include "kiv-c-auth/auth_log_subjects.def"
};
constexpr size_t kAuthSubjectCount = sizeof(s_auth_subjects) / sizeof(s_auth_subjects[0]);
static_assert(kAuthSubjectCount == 4 && KIV_LS_AUTH_GENERAL == 6144 && KIV_LS_AUTH_SIGNING == 6147);

const kiv_error_info_list s_auth_error_list = {s_auth_errors, kAuthErrorCount};
const kiv_log_subject_info_list s_auth_subject_list = {s_auth_subjects, kAuthSubjectCount};
bool s_auth_library_initialized = false;
kiv_allocator* s_auth_library_allocator = nullptr;
} // namespace

void kiv_auth_library_init(kiv_allocator* allocator)
{
    if (s_auth_library_initialized)
        return;
    s_auth_library_initialized = true;
    s_auth_library_allocator = allocator != nullptr ? allocator : kiv_default_allocator();
    kiv_sdkutils_library_init(s_auth_library_allocator);
    kiv_cal_library_init(s_auth_library_allocator);
    kiv_http_library_init(s_auth_library_allocator);
    kiv_register_error_info(&s_auth_error_list);
    kiv_register_log_subject_info_list(&s_auth_subject_list);
    KIV_FATAL_ASSERT(kiv_signing_init_signing_tables(s_auth_library_allocator) == KIV_OP_SUCCESS);
}

void kiv_auth_library_clean_up(void)
{
    if (!s_auth_library_initialized)
        return;
    s_auth_library_initialized = false;
    kiv_signing_clean_up_signing_tables();
    kiv_unregister_log_subject_info_list(&s_auth_subject_list);
    kiv_unregister_error_info(&s_auth_error_list);
    kiv_http_library_clean_up();
    kiv_cal_library_clean_up();
    kiv_sdkutils_library_clean_up();
    s_auth_library_allocator = nullptr;
}

kiv_allocator* kiv_auth_library_allocator(void)
{
    return s_auth_library_allocator;
}

const kiv_error_info_list* kiv_auth_error_info_list(void)
{
    return &s_auth_error_list;
}

const kiv_log_subject_info_list* kiv_auth_log_subject_info_list(void)
{
    return &s_auth_subject_list;
}
