// The I/O library's error codes (slot 1) and log subjects (package 1), the lists its start-up registers, and its
// start-up and clean-up.
#pragma once

#include "kiv-c-common/allocator.h"
#include "kiv-c-common/error.h"
#include "kiv-c-common/logging.h"

#define KIV_C_IO_PACKAGE_ID 1

enum kiv_io_error
{
    KIV_ERROR_IO_BEGIN = KIV_ERROR_ENUM_BEGIN_RANGE(KIV_C_IO_PACKAGE_ID) - 1,
#define KIV_IO_ERROR(NAME, MESSAGE) NAME,
#include "kiv-c-io/io_errors.def"
    KIV_IO_ERROR_END_RANGE = KIV_ERROR_ENUM_END_RANGE(KIV_C_IO_PACKAGE_ID)
};

enum kiv_io_log_subject
{
    KIV_LS_IO_BEGIN = KIV_LOG_SUBJECT_BEGIN_RANGE(KIV_C_IO_PACKAGE_ID) - 1,
#define KIV_IO_LOG_SUBJECT(ENUM, NAME, DESCRIPTION) ENUM,
#include "kiv-c-io/io_log_subjects.def"
    KIV_LS_IO_LAST
};

// The lists the I/O library's start-up registers and its clean-up unregisters.
const kiv_error_info_list* kiv_io_error_info_list(void);
const kiv_log_subject_info_list* kiv_io_log_subject_info_list(void);

// Once per start (a flag, not a count): starts the common and crypto libraries, registers the lists and logs the TLS
// implementation. Clean-up, when started, waits for every managed runtime thread, unregisters the lists and stops the
// crypto and common libraries. One thread at a time, while no other runtime work runs.
void kiv_io_library_init(kiv_allocator* allocator);
void kiv_io_library_clean_up(void);
