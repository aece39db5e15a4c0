// The HTTP library's error codes (slot 2) and log subjects (package 2) with the lists its start-up registers, and the
// protocol's name tables (methods, well-known header names, versions, the HPACK static table) that its start-up
// builds and its clean-up frees.
#pragma once

#include "kiv-c-common/allocator.h"
#include "kiv-c-common/byte_buf.h"
#include "kiv-c-common/error.h"
#include "kiv-c-common/logging.h"

#include <stddef.h>
#include <stdint.h>

#define KIV_C_HTTP_PACKAGE_ID 2

struct kiv_http_header;

enum kiv_http_error
{
    KIV_ERROR_HTTP_BEGIN = KIV_ERROR_ENUM_BEGIN_RANGE(KIV_C_HTTP_PACKAGE_ID) - 1,
#define KIV_HTTP_ERROR(NAME, MESSAGE) NAME,
#include "kiv-c-http/http_errors.def"
    KIV_ERROR_HTTP_END_RANGE = KIV_ERROR_ENUM_END_RANGE(KIV_C_HTTP_PACKAGE_ID)
};

enum kiv_http_log_subject
{
    KIV_LS_HTTP_BEGIN = KIV_LOG_SUBJECT_BEGIN_RANGE(KIV_C_HTTP_PACKAGE_ID) - 1,
#define KIV_HTTP_LOG_SUBJECT(ENUM, NAME, DESCRIPTION) ENUM,
#include "kiv-c-http/http_log_subjects.def"
    KIV_LS_HTTP_LAST
};

enum kiv_http_method : int32_t
{
    KIV_HTTP_METHOD_UNKNOWN = 0,
#define KIV_HTTP_METHOD(ENUM, TEXT) ENUM,
#include "kiv-c-http/http_methods.def"
    KIV_HTTP_METHOD_COUNT
};

enum kiv_http_header_name : int32_t
{
    KIV_HTTP_HEADER_UNKNOWN = 0,
#define KIV_HTTP_HEADER_NAME(ENUM, TEXT) ENUM,
#include "kiv-c-http/http_header_names.def"
    KIV_HTTP_HEADER_COUNT
};

enum kiv_http_version : int32_t
{
#define KIV_HTTP_VERSION(ENUM, TEXT) ENUM,
#include "kiv-c-http/http_versions.def"
    KIV_HTTP_VERSION_COUNT
};

#define KIV_HPACK_STATIC_TABLE_SIZE 61

const kiv_error_info_list* kiv_http_error_info_list(void);
const kiv_log_subject_info_list* kiv_http_log_subject_info_list(void);

// Once per start (a flag): starts the I/O and compression libraries, registers the lists and builds the name tables.
// Clean-up, when started, waits for every managed runtime thread, unregisters the lists, frees the name tables and
// stops the compression and I/O libraries. One thread at a time, while no other runtime work runs.
void kiv_http_library_init(kiv_allocator* allocator);
void kiv_http_library_clean_up(void);

// Builds the method table, the two header-name lookups (one ignoring ASCII case, one by exact bytes), the version
// names and the two HPACK lookups with the allocator; a second call before the clean-up does nothing. A name found
// twice in its table, or a failed insertion, is a fatal assertion.
void kiv_http_build_name_tables(kiv_allocator* allocator);
// Frees what kiv_http_build_name_tables built; nothing when nothing is built.
void kiv_http_free_name_tables(void);

// Lookups in the built tables. A method by its exact bytes, a header name ignoring ASCII case or by exact bytes (for
// names already lower-cased); the unknown value when absent.
kiv_http_method kiv_http_str_to_method(kiv_byte_cursor cursor);
kiv_http_header_name kiv_http_str_to_header_name(kiv_byte_cursor cursor);
kiv_http_header_name kiv_http_lowercase_str_to_header_name(kiv_byte_cursor cursor);
// "Unknown" for a value outside the table.
kiv_byte_cursor kiv_http_version_to_str(kiv_http_version version);
// The HPACK static index of the header (name and value together), or of its name alone, where a repeated name maps to
// its lowest index; 0 when absent.
size_t kiv_hpack_find_static_header(const kiv_http_header* header);
size_t kiv_hpack_find_static_name(kiv_byte_cursor name);
// The entry at an index from 1 to 61, or null.
const kiv_http_header* kiv_hpack_static_entry(size_t index);
