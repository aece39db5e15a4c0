// The fixed-position digit writer of the date-time and interval texts: a number as exactly N decimal digits with
// leading zeros, written at a given place of a text that the caller lays out.
#pragma once

#include "Support/PlatformAbstraction/NumberConverter.h"
#include "Support/ovrin_pow.h"

#include <cstdint>
#include <cstring>

namespace Ovrin
{
namespace Support
{
namespace Internal
{
/// Whether the value has at most in_count decimal digits (0 to 19; zero has one digit, so it needs a count of 1).
constexpr bool FitsFixedDigits(std::uint64_t in_value, unsigned int in_count)
{
    return in_count >= 20 || (in_count > 0 && in_value < Impl::POWERS_OF_TEN[in_count]);
}

/// Writes the value as exactly in_count digits with leading zeros at out_text, without a terminator. A value of more
/// digits keeps only its low in_count digits: callers test the width first (FitsFixedDigits).
inline void WriteFixedDigits(char* out_text, unsigned int in_count, std::uint32_t in_value)
{
    char* position = out_text + in_count;
    while (position - out_text >= 2)
    {
        position -= 2;
        std::memcpy(position, NumberConverter::s_digitPairs + 2 * (in_value % 100), 2);
        in_value /= 100;
    }
    if (position != out_text)
        *--position = static_cast<char>('0' + in_value % 10);
}
} // namespace Internal
} // namespace Support
} // namespace Ovrin
