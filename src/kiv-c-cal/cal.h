// Start-up and clean-up of the runtime's crypto library, its error codes (slot 7) and its log subjects (package 7).
#pragma once

#include "kiv-c-common/allocator.h"
#include "kiv-c-common/error.h"
#include "kiv-c-common/logging.h"

#define KIV_C_CAL_PACKAGE_ID 7

enum kiv_cal_error
{
    KIV_ERROR_CAL_BEGIN = KIV_ERROR_ENUM_BEGIN_RANGE(KIV_C_CAL_PACKAGE_ID) - 1,
#define KIV_CAL_ERROR(NAME, MESSAGE) NAME,
#include "kiv-c-cal/cal_errors.def"
    KIV_ERROR_CAL_END_RANGE = KIV_ERROR_ENUM_END_RANGE(KIV_C_CAL_PACKAGE_ID)
};

enum kiv_cal_log_subject
{
    KIV_LS_CAL_BEGIN = KIV_LOG_SUBJECT_BEGIN_RANGE(KIV_C_CAL_PACKAGE_ID) - 1,
#define KIV_CAL_LOG_SUBJECT(ENUM, NAME, DESCRIPTION) ENUM,
#include "kiv-c-cal/cal_log_subjects.def"
    KIV_LS_CAL_LAST
};

// Once per start (a flag): starts the common library, registers the error list and the log subjects. Clean-up, when
// started, unregisters both and stops the common library; it never cleans OpenSSL up, which other libraries in the
// process share. One thread at a time, while no runtime work runs.
void kiv_cal_library_init(kiv_allocator* allocator);
void kiv_cal_library_clean_up(void);
// What every event-loop thread runs when it ends; nothing is kept per thread.
void kiv_cal_thread_clean_up(void);

const kiv_error_info_list* kiv_cal_error_info_list(void);
const kiv_log_subject_info_list* kiv_cal_log_subject_info_list(void);
