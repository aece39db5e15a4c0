// The object-storage library as far as this system uses it: its error codes (slot 14), its log subjects, its
// operation table, and the start-up and clean-up through which the runtime starts the signing library.
#pragma once

#include "kiv-c-common/allocator.h"
#include "kiv-c-common/byte_buf.h"
#include "kiv-c-common/error.h"
#include "kiv-c-common/logging.h"

#define KIV_C_BLOBRA_PACKAGE_ID 14

enum kiv_blobra_error
{
    KIV_BLOBRA_ERROR_BEGIN = KIV_ERROR_ENUM_BEGIN_RANGE(KIV_C_BLOBRA_PACKAGE_ID) - 1,
#define KIV_BLOBRA_ERROR(NAME, MESSAGE) NAME,
#include "kiv-c-blobra/blobra_errors.def"
    KIV_BLOBRA_ERROR_END_RANGE = KIV_ERROR_ENUM_END_RANGE(KIV_C_BLOBRA_PACKAGE_ID)
};

enum kiv_blobra_log_subject
{
    KIV_LS_BLOBRA_BEGIN = KIV_LOG_SUBJECT_BEGIN_RANGE(KIV_C_BLOBRA_PACKAGE_ID) - 1,
#define KIV_BLOBRA_LOG_SUBJECT(ENUM, NAME, DESCRIPTION) ENUM,
#include "kiv-c-blobra/blobra_log_subjects.def"
    KIV_LS_BLOBRA_LAST
};

enum kiv_blobra_request_type
{
    KIV_BLOBRA_REQUEST_TYPE_UNKNOWN = 0,
#define KIV_BLOBRA_OPERATION(ENUM, NAME) ENUM,
#include "kiv-c-blobra/blobra_operations.def"
    KIV_BLOBRA_REQUEST_TYPE_COUNT
};

const kiv_error_info_list* kiv_blobra_error_info_list(void);
const kiv_log_subject_info_list* kiv_blobra_log_subject_info_list(void);

// Once per start (a flag); a null allocator means the default one. Starts the signing and HTTP libraries, registers
// the lists, creates the platform-information loader and builds the operation table (failures are fatal). Clean-up,
// when started, waits for every managed runtime thread, releases the table and the loader, unregisters the lists and
// stops the HTTP and signing libraries. One thread at a time, while no other runtime work runs.
void kiv_blobra_library_init(kiv_allocator* allocator);
void kiv_blobra_library_clean_up(void);

// The request type of an operation name, ignoring case; KIV_BLOBRA_REQUEST_TYPE_UNKNOWN when it is not in the table
// or the library is stopped.
kiv_blobra_request_type kiv_blobra_request_type_from_operation_name(kiv_byte_cursor name);
