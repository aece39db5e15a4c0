// The fixed-position digit writer of the date-time and interval texts: a number as exactly N decimal digits with
// leading zeros, written at a given place of a text that the caller lays out; and the two layouts every date-time
// text shares, the date and the time of day.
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

/// [-]yyyy-mm-dd at out_text: "-" before a negative year, the year's magnitude in four digits, the month and the day
/// in two (the caller has checked that they fit), without a terminator. Returns the position after the sign.
inline char* WriteFixedDate(char* out_text, std::int16_t in_year, std::uint16_t in_month, std::uint16_t in_day)
{
    char* text = out_text;
    if (in_year < 0)
        *text++ = '-';
    WriteFixedDigits(text, 4, static_cast<std::uint32_t>(in_year < 0 ? -in_year : in_year));
    text[4] = '-';
    WriteFixedDigits(text + 5, 2, in_month);
    text[7] = '-';
    WriteFixedDigits(text + 8, 2, in_day);
    return text;
}

/// yyyy-mm-dd of the year's magnitude at out_text as the server reads a date: four year digits, five from 10000 on,
/// the month and the day in two (the caller has checked that they fit), without a terminator and without the era
/// (a negative year's " BC" follows the whole text). Returns the characters written, 10 or 11.
inline std::size_t WriteEraDate(char* out_text, std::int16_t in_year, std::uint16_t in_month, std::uint16_t in_day)
{
    const std::uint32_t year = static_cast<std::uint32_t>(in_year < 0 ? -static_cast<int>(in_year) : in_year);
    const unsigned int digits = year >= 10000 ? 5 : 4;
    WriteFixedDigits(out_text, digits, year);
    out_text[digits] = '-';
    WriteFixedDigits(out_text + digits + 1, 2, in_month);
    out_text[digits + 3] = '-';
    WriteFixedDigits(out_text + digits + 4, 2, in_day);
    return digits + 6;
}

/// hh:mm:ss at out_text (each field two digits; the caller has checked that they fit), without a terminator.
inline void WriteFixedTimeOfDay(char* out_text, std::uint16_t in_hour, std::uint16_t in_minute, std::uint16_t in_second)
{
    WriteFixedDigits(out_text, 2, in_hour);
    out_text[2] = ':';
    WriteFixedDigits(out_text + 3, 2, in_minute);
    out_text[5] = ':';
    WriteFixedDigits(out_text + 6, 2, in_second);
}
} // namespace Internal
} // namespace Support
} // namespace Ovrin
