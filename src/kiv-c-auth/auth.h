// The signing library's error codes (slot 6) and log subjects (package 6), the lists its start-up registers, and its
// start-up and clean-up.
#pragma once

#include "kiv-c-common/allocator.h"
#include "kiv-c-common/error.h"
#include "kiv-c-common/logging.h"

#define KIV_C_AUTH_PACKAGE_ID 6

enum kiv_auth_error
{
    KIV_AUTH_ERROR_BEGIN = KIV_ERROR_ENUM_BEGIN_RANGE(KIV_C_AUTH_PACKAGE_ID) - 1,
#define KIV_AUTH_ERROR(NAME, MESSAGE) NAME,
#include "kiv-c-auth/auth_errors.def"
    KIV_AUTH_ERROR_END_RANGE = KIV_ERROR_ENUM_END_RANGE(KIV_C_AUTH_PACKAGE_ID)
};

enum kiv_auth_log_subject
{
    KIV_LS_AUTH_BEGIN = KIV_LOG_SUBJECT_BEGIN_RANGE(KIV_C_AUTH_PACKAGE_ID) - 1,
#define KIV_AUTH_LOG_SUBJECT(ENUM, NAME, DESCRIPTION) ENUM,
#include "kiv-c-auth/auth_log_subjects.def"
    KIV_LS_AUTH_LAST
};

const kiv_error_info_list* kiv_auth_error_info_list(void);
const kiv_log_subject_info_list* kiv_auth_log_subject_info_list(void);

// Once per start (a flag); a null allocator means the default one. Starts the sdk-utilities, crypto and HTTP
// libraries, registers the lists and builds the signing tables (a failure is fatal). Clean-up, when started, undoes
// it in reverse order and forgets the allocator. One thread at a time, while no other runtime work runs.
void kiv_auth_library_init(kiv_allocator* allocator);
void kiv_auth_library_clean_up(void);
// The allocator of the running library; null while it is stopped.
kiv_allocator* kiv_auth_library_allocator(void);
