// Reading and writing descriptor field values through untyped application pointers.
#pragma once

#include <cstring>

namespace Ovrin
{
namespace ODBC
{
namespace Internal
{
/// The value at in_value (unaligned reads allowed).
template <typename T> T ReadDescValue(const void* in_value)
{
    T value;
    std::memcpy(&value, in_value, sizeof(T));
    return value;
}

/// Writes the value when out_value is not null and its width when out_length is not null.
template <typename T> void WriteDescValue(const T& in_value, void* out_value, int* out_length)
{
    if (out_value)
        std::memcpy(out_value, &in_value, sizeof(T));
    if (out_length)
        *out_length = static_cast<int>(sizeof(T));
}
} // namespace Internal
} // namespace ODBC
} // namespace Ovrin
