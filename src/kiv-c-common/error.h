// Runtime error codes: the thread-local last error, the 32-slot registry of per-library error tables, their texts.
#pragma once

#include <stdint.h>

#define KIV_OP_SUCCESS 0
#define KIV_OP_ERR (-1)

// Each runtime library owns one slot of 1024 codes (its package number); codes run from 0 to 32767.
#define KIV_ERROR_ENUM_STRIDE_BITS 10
#define KIV_ERROR_ENUM_STRIDE (1 << KIV_ERROR_ENUM_STRIDE_BITS)
#define KIV_PACKAGE_SLOTS 32
#define KIV_ERROR_ENUM_BEGIN_RANGE(package) ((package)*KIV_ERROR_ENUM_STRIDE)
#define KIV_ERROR_ENUM_END_RANGE(package) (((package) + 1) * KIV_ERROR_ENUM_STRIDE - 1)

#define KIV_C_COMMON_PACKAGE_ID 0

struct kiv_error_info
{
    int code;
    const char* name;          // symbolic name, "KIV_ERROR_OOM"
    const char* message;       // "Out of memory."
    const char* library_name;  // "kiv-c-common"
    const char* debug_message; // "kiv-c-common: KIV_ERROR_OOM, Out of memory."
};

// A library's records: dense, in code order, the first code a multiple of 1024.
struct kiv_error_info_list
{
    const kiv_error_info* error_list;
    uint16_t count;
};

// One row of a library's error table, with its debug text built at compile time; every library's .def expands here.
#define KIV_DEFINE_ERROR_INFO(CODE, NAME, MESSAGE, LIBRARY)                                                            \
    kiv_error_info                                                                                                     \
    {                                                                                                                  \
        (CODE), #NAME, MESSAGE, LIBRARY, LIBRARY ": " #NAME ", " MESSAGE                                               \
    }

enum kiv_common_error
{
#define KIV_COMMON_ERROR(NAME, MESSAGE) NAME,
#include "kiv-c-common/common_errors.def"
    KIV_ERROR_COMMON_COUNT, // number of codes in the common table (62)
    KIV_ERROR_END_COMMON_RANGE = KIV_ERROR_ENUM_END_RANGE(KIV_C_COMMON_PACKAGE_ID)
};

// Stores the code in the calling thread's last-error slot and does nothing else.
void kiv_raise_error_private(int err);
// Raises the code (as kiv_raise_error_private) and returns KIV_OP_ERR, for "return kiv_raise_error(...);".
int kiv_raise_error(int err);
// The calling thread's last error; 0 when the thread has raised none. A successful call does not clear it.
int kiv_last_error(void);
void kiv_reset_error(void);

// The code's message / debug message, or "Unknown Error Code" for a code outside every registered list.
const char* kiv_error_str(int err);
const char* kiv_error_debug_str(int err);

// Fill and empty the list's slot (first code >> 10). A null or empty list is a fatal assertion; a first code of 32768
// or more (negative included) writes "Bad error slot index %d\n" and fails a fatal assertion. An occupant is replaced.
void kiv_register_error_info(const kiv_error_info_list* error_info);
void kiv_unregister_error_info(const kiv_error_info_list* error_info);

// The common library's own list (slot 0), registered by the common library's start-up.
const kiv_error_info_list* kiv_common_error_info_list(void);
