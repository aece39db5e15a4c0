// The thread-local last error, the error registry and the common library's error table.
#include "kiv-c-common/error.h"

#include "kiv-c-common/fatal_assert.h"

#include <stdio.h>

namespace
{
constexpr const char* kUnknownErrorCode = "Unknown Error Code";
// The highest valid code: 32 slots of 1024 codes give 32 * 1024 - 1 = 32767.
constexpr unsigned kMaxErrorCode = KIV_PACKAGE_SLOTS * KIV_ERROR_ENUM_STRIDE - 1;

thread_local int tl_last_error = 0;

// Written only by library start-up and clean-up, which run on one thread while no runtime work runs.
const kiv_error_info_list* s_error_slots[KIV_PACKAGE_SLOTS] = {};

// The same .def rows that become enumerators in error.h become records here, so a new code is
// added in one place and the enum and table stay in step.
constexpr kiv_error_info s_common_errors[] = {
#define KIV_COMMON_ERROR(NAME, MESSAGE) KIV_DEFINE_ERROR_INFO(NAME, NAME, MESSAGE, "kiv-c-common"),
#include "kiv-c-common/common_errors.def"
};
static_assert(sizeof(s_common_errors) / sizeof(s_common_errors[0]) == KIV_ERROR_COMMON_COUNT);
static_assert(KIV_ERROR_COMMON_COUNT == 62, "the common library has 62 error codes");

// Proves at compile time that each row's position equals its code, because find_error_info indexes
// the table by the code's low bits and never compares the code itself.
constexpr bool rows_in_code_order()
{
    for (int i = 0; i < KIV_ERROR_COMMON_COUNT; ++i)
        if (s_common_errors[i].code != i)
            return false;
    return true;
}
static_assert(rows_in_code_order());

const kiv_error_info_list s_common_error_list = {s_common_errors, KIV_ERROR_COMMON_COUNT};

const kiv_error_info* find_error_info(int err)
{
    // The cast turns a negative code into a huge unsigned value, so one comparison rejects both
    // ends of the range before the shift picks a slot.
    if (static_cast<unsigned>(err) > kMaxErrorCode)
        return nullptr;
    // The high bits pick the slot and the low ten bits the row: code 1030 gives slot 1 and row 6.
    const kiv_error_info_list* list = s_error_slots[err >> KIV_ERROR_ENUM_STRIDE_BITS];
    unsigned index = static_cast<unsigned>(err) & (KIV_ERROR_ENUM_STRIDE - 1);
    if (list == nullptr || list->error_list == nullptr || index >= list->count)
        return nullptr;
    return &list->error_list[index];
}

// The slot of a list; a first code outside 0..32767 writes the bad-slot message and is fatal.
int checked_slot(const kiv_error_info_list* error_info)
{
    KIV_FATAL_ASSERT(error_info != nullptr);
    KIV_FATAL_ASSERT(error_info->error_list != nullptr);
    KIV_FATAL_ASSERT(error_info->count != 0);
    int first = error_info->error_list[0].code;
    int slot = first >> KIV_ERROR_ENUM_STRIDE_BITS;
    // The slot was computed above only for the message; a code out of range never gets as far as
    // indexing the registry.
    if (static_cast<unsigned>(first) > kMaxErrorCode)
    {
        fprintf(stderr, "Bad error slot index %d\n", slot);
        KIV_FATAL_FAILURE("error slot index below 32");
    }
    return slot;
}
} // namespace

void kiv_raise_error_private(int err)
{
    tl_last_error = err;
}

int kiv_raise_error(int err)
{
    tl_last_error = err;
    return KIV_OP_ERR;
}

int kiv_last_error(void)
{
    return tl_last_error;
}

void kiv_reset_error(void)
{
    tl_last_error = 0;
}

const char* kiv_error_str(int err)
{
    const kiv_error_info* info = find_error_info(err);
    return info != nullptr ? info->message : kUnknownErrorCode;
}

const char* kiv_error_debug_str(int err)
{
    const kiv_error_info* info = find_error_info(err);
    return info != nullptr ? info->debug_message : kUnknownErrorCode;
}

// The registry keeps the pointer, not a copy, so the list and its records must stay alive until
// they are unregistered.
void kiv_register_error_info(const kiv_error_info_list* error_info)
{
    s_error_slots[checked_slot(error_info)] = error_info;
}

void kiv_unregister_error_info(const kiv_error_info_list* error_info)
{
    s_error_slots[checked_slot(error_info)] = nullptr;
}

const kiv_error_info_list* kiv_common_error_info_list(void)
{
    return &s_common_error_list;
}
