// The sdk-utilities library's start-up and clean-up, error table and log-subject list.
#include "kiv-c-sdkutils/sdkutils.h"

#include "kiv-c-common/common.h"
#include "kiv-c-sdkutils/endpoints_rule_engine.h"

namespace
{
constexpr kiv_error_info s_sdkutils_errors[] = {
#define KIV_SDKUTILS_ERROR(NAME, MESSAGE) KIV_DEFINE_ERROR_INFO(NAME, NAME, MESSAGE, "kiv-c-sdkutils"),
#include "kiv-c-sdkutils/sdkutils_errors.def"
};
constexpr size_t kErrorCount = sizeof(s_sdkutils_errors) / sizeof(s_sdkutils_errors[0]);
static_assert(kErrorCount == 13, "the sdk-utilities library has 13 error codes");
static_assert(s_sdkutils_errors[0].code == KIV_ERROR_ENUM_BEGIN_RANGE(KIV_C_SDKUTILS_PACKAGE_ID));
static_assert(s_sdkutils_errors[kErrorCount - 1].code == KIV_ERROR_SDKUTILS_ENDPOINTS_REGEX_NO_MATCH);

constexpr kiv_log_subject_info s_sdkutils_subjects[] = {
#define KIV_SDKUTILS_LOG_SUBJECT(ENUM, NAME, DESCRIPTION) {ENUM, NAME, DESCRIPTION},
#include "kiv-c-sdkutils/sdkutils_log_subjects.def"
};
constexpr size_t kSubjectCount = sizeof(s_sdkutils_subjects) / sizeof(s_sdkutils_subjects[0]);
static_assert(kSubjectCount == 7, "the sdk-utilities library has 7 log subjects");
static_assert(s_sdkutils_subjects[0].subject_id == KIV_LOG_SUBJECT_BEGIN_RANGE(KIV_C_SDKUTILS_PACKAGE_ID));
static_assert(s_sdkutils_subjects[kSubjectCount - 1].subject_id == KIV_LS_SDKUTILS_ENDPOINTS_REGEX);

const kiv_error_info_list s_error_list = {s_sdkutils_errors, kErrorCount};
const kiv_log_subject_info_list s_subject_list = {s_sdkutils_subjects, kSubjectCount};

// A plain count: the library is started and stopped from one thread (the SDK's start-up and shutdown).
int s_library_init_count = 0;
} // namespace

void kiv_sdkutils_library_init(kiv_allocator* allocator)
{
    if (s_library_init_count++ != 0)
        return;
    kiv_common_library_init(allocator);
    kiv_register_error_info(&s_error_list);
    kiv_register_log_subject_info_list(&s_subject_list);
    kiv_endpoints_rule_engine_init();
}

void kiv_sdkutils_library_clean_up(void)
{
    if (s_library_init_count == 0 || --s_library_init_count != 0)
        return;
    kiv_unregister_log_subject_info_list(&s_subject_list);
    kiv_unregister_error_info(&s_error_list);
    kiv_common_library_clean_up();
}

const kiv_error_info_list* kiv_sdkutils_error_info_list(void)
{
    return &s_error_list;
}

const kiv_log_subject_info_list* kiv_sdkutils_log_subject_info_list(void)
{
    return &s_subject_list;
}
