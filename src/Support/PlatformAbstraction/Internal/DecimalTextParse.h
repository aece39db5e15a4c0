// The parse behind ovrin_strtod with its error code returned instead of stored in errno; for ovrin_strtod.cpp and
// the number converter's floating-point parser only (it brings in fast_float).
#pragma once

#include "Support/PlatformAbstraction/Internal/DecimalSwar.h"

#include <fast_float/fast_float.h>

#include <cerrno>
#include <cmath>

namespace Ovrin
{
namespace Support
{
namespace Internal
{
/// What ovrin_strtod reports: the value, the position after the last byte used, and 0, EINVAL or ERANGE.
struct DecimalTextParse
{
    double value;
    const char* end;
    int error;
};

inline bool IsStrtodSpace(char in_char)
{
    return ' ' == in_char || (in_char >= '\t' && in_char <= '\r');
}

/// Whether the mantissa of a parsed decimal number has a digit other than 0.
inline bool MantissaHasNonZeroDigit(const char* in_first, const char* in_last)
{
    for (const char* p = in_first; p != in_last && 'e' != *p && 'E' != *p; ++p)
    {
        if (*p >= '1' && *p <= '9')
            return true;
    }
    return false;
}

/// Whether the parsed text is one of the words (an optional "-" and a letter).
inline bool IsInfinityOrNanWord(const char* in_first, const char* in_last)
{
    if (in_first != in_last && '-' == *in_first)
        ++in_first;
    return in_first != in_last && ((*in_first >= 'a' && *in_first <= 'z') || (*in_first >= 'A' && *in_first <= 'Z'));
}

/// The common text of a decimal number, read without loops: an optional "-", at most 8 integer digits, an optional
/// "." and fraction digits, 1 to 19 digits in all, nothing else up to in_end. Digits and decimal exponent are then
/// those fast_float reads, and its Eisel-Lemire step gives the nearest double, as fast_float does in every rounding
/// mode for them. False, with nothing decided, for any other text and for the rare products that step cannot round
/// alone: fast_float then reads the text from the start.
[[gnu::always_inline]] inline bool TryParsePlainDecimal(const char* in_start, const char* in_end,
                                                        double& out_value) noexcept
{
    using namespace DecimalSwar;
    const std::size_t length = static_cast<std::size_t>(in_end - in_start);
    if (length - 1 >= 21) // 1 to 21 bytes (0 wraps)
        return false;
    const bool negative = '-' == in_start[0];
    const char* const body = in_start + (negative ? 1 : 0);
    const std::size_t bodyLength = length - (negative ? 1 : 0);
    if (0 == bodyLength)
        return false;

    const std::uint64_t head = FirstEightBytes(body, bodyLength);
    const std::uint64_t headNonDigits = NonDigitFlags(head);
    if (0 == headNonDigits)
        return false; // 8 integer digits or more: rare enough for fast_float
    const std::size_t integerDigits = static_cast<std::size_t>(std::countr_zero(headNonDigits)) / 8;
    const std::uint64_t integerPart =
        0 == integerDigits ? 0 : EightDigitsValue(PadWithZeros(head << (8 * (8 - integerDigits)), 8 - integerDigits));
    if (integerDigits == bodyLength)
    {
        out_value = static_cast<double>(integerPart); // below 10^8: exact
        if (negative)
            out_value = -out_value;
        return true;
    }
    if ('.' != static_cast<char>(head >> (8 * integerDigits)))
        return false;
    const std::size_t fractionDigits = bodyLength - integerDigits - 1;
    std::uint64_t mantissa = integerPart;
    if (fractionDigits > 0)
    {
        std::uint64_t fraction;
        if (integerDigits + fractionDigits > 19 || !ReadLastDigits(in_start, length, fractionDigits, fraction))
            return false;
        mantissa = integerPart * POWERS_OF_TEN[fractionDigits] + fraction;
    }
    else if (0 == integerDigits)
        return false; // "." alone

    const fast_float::adjusted_mantissa rounded = fast_float::compute_float<fast_float::binary_format<double>>(
        -static_cast<std::int64_t>(fractionDigits), mantissa);
    if (rounded.power2 < 0)
        return false;
    fast_float::to_float(negative, rounded, out_value);
    return true;
}

/// ovrin_strtod over non-null pointers (see there), without touching errno. in_plainTried: the caller already had
/// TryParsePlainDecimal refuse the whole text.
[[gnu::always_inline]] inline DecimalTextParse ParseDecimalText(const char* in_start, const char* in_end,
                                                                bool in_plainTried = false) noexcept
{
    const char* p = in_start;
    while (p != in_end && IsStrtodSpace(*p))
        ++p;
    if (p != in_end && '+' == *p)
    {
        ++p;
        if (p != in_end && '-' == *p)
            return {0.0, p, EINVAL};
    }

    double value = 0.0;
    if (!(in_plainTried && p == in_start) && TryParsePlainDecimal(p, in_end, value))
        return {value, in_end, 0}; // no range error: 10^-18 to below 10^19
    const fast_float::from_chars_result result = fast_float::from_chars_advanced(
        p, in_end, value, fast_float::parse_options(fast_float::chars_format::general, '.'));
    if (result.ec != std::errc())
        return {value, result.ptr, EINVAL};
    int error = 0;
    if (std::isinf(value) && !IsInfinityOrNanWord(p, result.ptr))
        error = ERANGE; // finite digits too large for a double
    else if (0.0 == value && MantissaHasNonZeroDigit(p, result.ptr))
        error = ERANGE; // non-zero digits too small for a double
    return {value, result.ptr, error};
}
} // namespace Internal
} // namespace Support
} // namespace Ovrin
