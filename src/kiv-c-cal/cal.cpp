// The crypto library's start-up and clean-up and its error and log-subject tables.
#include "kiv-c-cal/cal.h"

#include "kiv-c-common/common.h"

namespace
{
// Builds the error and log-subject tables at compile time by expanding each .def list with a
// macro, checks their numbering and hands both to the common library. Init and clean-up share a
// plain flag without a lock, so they must not run at the same time.
constexpr kiv_error_info s_cal_errors[] = {
#define KIV_CAL_ERROR(NAME, MESSAGE) KIV_DEFINE_ERROR_INFO(NAME, NAME, MESSAGE, "kiv-c-cal"),
#include "kiv-c-cal/cal_errors.def"
};
constexpr uint16_t kErrorCount = sizeof(s_cal_errors) / sizeof(s_cal_errors[0]);
static_assert(kErrorCount == 12, "the crypto library has 12 error codes");
static_assert(s_cal_errors[0].code == 7168 && s_cal_errors[kErrorCount - 1].code == 7179);

constexpr kiv_log_subject_info s_cal_subjects[] = {
#define KIV_CAL_LOG_SUBJECT(ENUM, NAME, DESCRIPTION) {ENUM, NAME, DESCRIPTION},
#include "kiv-c-cal/cal_log_subjects.def"
};
constexpr size_t kSubjectCount = sizeof(s_cal_subjects) / sizeof(s_cal_subjects[0]);
static_assert(kSubjectCount == 7 && KIV_LS_CAL_GENERAL == 7168 && KIV_LS_CAL_RSA == 7174);

const kiv_error_info_list s_cal_error_list = {s_cal_errors, kErrorCount};
const kiv_log_subject_info_list s_cal_subject_list = {s_cal_subjects, kSubjectCount};
bool s_cal_library_initialized = false;
} // namespace

void kiv_cal_library_init(kiv_allocator* allocator)
{
    if (s_cal_library_initialized)
        return;
    // The common library starts first because both registrations call into it; clean-up goes in
    // reverse order.
    kiv_common_library_init(allocator);
    kiv_register_error_info(&s_cal_error_list);
    kiv_register_log_subject_info_list(&s_cal_subject_list);
    s_cal_library_initialized = true;
}

void kiv_cal_library_clean_up(void)
{
    if (!s_cal_library_initialized)
        return;
    s_cal_library_initialized = false;
    kiv_unregister_log_subject_info_list(&s_cal_subject_list);
    kiv_unregister_error_info(&s_cal_error_list);
    kiv_common_library_clean_up();
}

void kiv_cal_thread_clean_up(void) {}

const kiv_error_info_list* kiv_cal_error_info_list(void)
{
    return &s_cal_error_list;
}

const kiv_log_subject_info_list* kiv_cal_log_subject_info_list(void)
{
    return &s_cal_subject_list;
}
