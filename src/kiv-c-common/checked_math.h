// Size and 64-bit arithmetic with overflow checks: the checked forms raise KIV_ERROR_OVERFLOW_DETECTED and return
// KIV_OP_ERR, the saturating forms stop at the largest value.
#pragma once

#include "kiv-c-common/error.h"

#include <stddef.h>
#include <stdint.h>

// Wraps the compiler's overflow builtins, which store the wrapped result even when they report
// overflow. After KIV_OP_ERR *r is therefore changed but meaningless. Operands are passed by
// value, so r may point at the variable that supplied one, as the decimal parser does.
inline int kiv_mul_size_checked(size_t a, size_t b, size_t* r)
{
    return __builtin_mul_overflow(a, b, r) ? kiv_raise_error(KIV_ERROR_OVERFLOW_DETECTED) : KIV_OP_SUCCESS;
}

inline int kiv_add_size_checked(size_t a, size_t b, size_t* r)
{
    return __builtin_add_overflow(a, b, r) ? kiv_raise_error(KIV_ERROR_OVERFLOW_DETECTED) : KIV_OP_SUCCESS;
}

inline int kiv_mul_u64_checked(uint64_t a, uint64_t b, uint64_t* r)
{
    return __builtin_mul_overflow(a, b, r) ? kiv_raise_error(KIV_ERROR_OVERFLOW_DETECTED) : KIV_OP_SUCCESS;
}

inline int kiv_add_u64_checked(uint64_t a, uint64_t b, uint64_t* r)
{
    return __builtin_add_overflow(a, b, r) ? kiv_raise_error(KIV_ERROR_OVERFLOW_DETECTED) : KIV_OP_SUCCESS;
}

inline size_t kiv_mul_size_saturating(size_t a, size_t b)
{
    size_t r;
    // On overflow r holds the wrapped product and is dropped in favour of the limit.
    return __builtin_mul_overflow(a, b, &r) ? SIZE_MAX : r;
}

inline uint64_t kiv_mul_u64_saturating(uint64_t a, uint64_t b)
{
    uint64_t r;
    return __builtin_mul_overflow(a, b, &r) ? UINT64_MAX : r;
}

inline uint64_t kiv_add_u64_saturating(uint64_t a, uint64_t b)
{
    uint64_t r;
    // UINT64_MAX + 5 would wrap to 4; the caller gets UINT64_MAX.
    return __builtin_add_overflow(a, b, &r) ? UINT64_MAX : r;
}
