// Error logging shared by the sdk-utilities library's files: every message of the library is logged at error level
// with a fixed text under one of the library's subjects.
#pragma once

#include "kiv-c-sdkutils/sdkutils.h"

namespace kiv_sdkutils_internal
{
inline void log_error(kiv_log_subject_t subject, const char* message)
{
    KIV_LOGF_ERROR(subject, "%s", message);
}

// Logs the message and raises the code; returns KIV_OP_ERR.
inline int fail_with(kiv_log_subject_t subject, const char* message, int error)
{
    log_error(subject, message);
    return kiv_raise_error(error);
}

// The resolution subject and KIV_ERROR_SDKUTILS_ENDPOINTS_RESOLVE_FAILED, which most resolution failures use.
inline void log_resolve(const char* message)
{
    log_error(KIV_LS_SDKUTILS_ENDPOINTS_RESOLVE, message);
}

inline int resolve_failure(const char* message)
{
    return fail_with(KIV_LS_SDKUTILS_ENDPOINTS_RESOLVE, message, KIV_ERROR_SDKUTILS_ENDPOINTS_RESOLVE_FAILED);
}
} // namespace kiv_sdkutils_internal
