// Scalar types of fixed width, their limits and the length marker shared by every layer.
#pragma once

#include <cstddef>
#include <climits>
#include <cstdint>

namespace Ovrin
{
typedef std::int8_t ovrin_int8;
typedef std::uint8_t ovrin_uint8;
typedef std::int16_t ovrin_int16;
typedef std::uint16_t ovrin_uint16;
typedef std::int32_t ovrin_int32;
typedef std::uint32_t ovrin_uint32;
typedef std::int64_t ovrin_int64;
typedef std::uint64_t ovrin_uint64;
typedef std::size_t ovrin_size_t;
typedef long ovrin_signed_native;           // pointer-sized signed integer (SQLLEN)
typedef unsigned long ovrin_unsigned_native; // pointer-sized unsigned integer (SQLULEN)
} // namespace Ovrin

#define OVRIN_INT8_MIN INT8_MIN
#define OVRIN_INT8_MAX INT8_MAX
#define OVRIN_UINT8_MAX UINT8_MAX
#define OVRIN_INT16_MIN INT16_MIN
#define OVRIN_INT16_MAX INT16_MAX
#define OVRIN_UINT16_MAX UINT16_MAX
#define OVRIN_INT32_MIN INT32_MIN
#define OVRIN_INT32_MAX INT32_MAX
#define OVRIN_UINT32_MAX UINT32_MAX
#define OVRIN_INT64_MIN INT64_MIN
#define OVRIN_INT64_MAX INT64_MAX
#define OVRIN_UINT64_MAX UINT64_MAX
#define OVRIN_SIZE_MAX SIZE_MAX
#define OVRIN_SIGNED_NATIVE_MIN LONG_MIN
#define OVRIN_SIGNED_NATIVE_MAX LONG_MAX
#define OVRIN_UNSIGNED_NATIVE_MAX ULONG_MAX

/// A text length that asks for NUL-terminated text to be measured (the value of SQL_NTS).
#define OVRIN_NTS (-3)

static_assert(sizeof(Ovrin::ovrin_signed_native) == sizeof(void*), "native integers are pointer-sized");
static_assert(sizeof(wchar_t) == 4, "wchar_t text is UTF-32 on this platform");
