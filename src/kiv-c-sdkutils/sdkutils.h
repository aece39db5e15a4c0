// The sdk-utilities library of the cloud runtime (endpoint rule sets, the rule engine and the partitions data): its
// start-up and clean-up, its error codes (slot 15) and its log subjects (package 15).
#pragma once

#include "kiv-c-common/error.h"
#include "kiv-c-common/logging.h"

#define KIV_C_SDKUTILS_PACKAGE_ID 15

enum kiv_sdkutils_error
{
    KIV_ERROR_SDKUTILS_BEFORE_FIRST = KIV_ERROR_ENUM_BEGIN_RANGE(KIV_C_SDKUTILS_PACKAGE_ID) - 1,
#define KIV_SDKUTILS_ERROR(NAME, MESSAGE) NAME,
#include "kiv-c-sdkutils/sdkutils_errors.def"
    KIV_ERROR_SDKUTILS_END_RANGE = KIV_ERROR_ENUM_END_RANGE(KIV_C_SDKUTILS_PACKAGE_ID)
};

enum kiv_sdkutils_log_subject
{
    KIV_LS_SDKUTILS_BEFORE_FIRST = KIV_LOG_SUBJECT_BEGIN_RANGE(KIV_C_SDKUTILS_PACKAGE_ID) - 1,
#define KIV_SDKUTILS_LOG_SUBJECT(ENUM, NAME, DESCRIPTION) ENUM,
#include "kiv-c-sdkutils/sdkutils_log_subjects.def"
};

// Counts its starts: the first starts the common library, registers the error list and the subject list and
// computes the rule engine's function-name hashes; later ones only count. Clean-up undoes the first start when the
// count drops from 1 to 0 (a clean-up at count 0 does nothing). Both run on one thread while no runtime work runs.
void kiv_sdkutils_library_init(kiv_allocator* allocator);
void kiv_sdkutils_library_clean_up(void);

// The library's own lists, for tests and for callers that check what is registered.
const kiv_error_info_list* kiv_sdkutils_error_info_list(void);
const kiv_log_subject_info_list* kiv_sdkutils_log_subject_info_list(void);
