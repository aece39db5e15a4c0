// The time-of-day parser and the error raisers of the date-time values.
#include "TypedDataWrapper/Internal/DateTimeText.h"

#include "Support/Exceptions/InvalidOperationException.h"
#include "Support/Exceptions/SupportException.h"
#include "Support/LocalizableStringVecBuilder.h"
#include "Support/ovrin_throw.h"
#include "Support/ovrin_wstring.h"

#include <algorithm>
#include <string>

namespace Ovrin
{
namespace Support
{
namespace Internal
{
namespace
{
bool IsDigit(char in_char)
{
    return in_char >= '0' && in_char <= '9';
}
} // namespace

// Reads both characters unconditionally, so the caller must have checked the length. The value is
// stored even on failure: "1x" stores 10 + 72 = 82 and returns false.
bool TwoDigits(const char* in_text, std::uint16_t& out_value)
{
    out_value = static_cast<std::uint16_t>((in_text[0] - '0') * 10 + (in_text[1] - '0'));
    return IsDigit(in_text[0]) && IsDigit(in_text[1]);
}

TimeTextResult ParseTimeText(const char* in_text, std::size_t in_length, std::uint16_t& out_hour,
                             std::uint16_t& out_minute, std::uint16_t& out_second, std::uint32_t& out_fraction)
{
    constexpr std::size_t SHORTEST = 8; // hh:mm:ss
    constexpr std::size_t LONGEST = 18; // hh:mm:ss.fffffffff
    // This length check is what permits the fixed-position reads below.
    if (!in_text || in_length < SHORTEST || in_length > LONGEST)
        return TimeTextResult::FORMAT_ERROR;
    if (':' != in_text[2] || ':' != in_text[5])
        return TimeTextResult::FORMAT_ERROR;
    // Stops at the first bad field, leaving later ones unwritten. Only digits are tested, not
    // ranges: "99:99:99" parses as OK.
    if (!TwoDigits(in_text, out_hour) || !TwoDigits(in_text + 3, out_minute) || !TwoDigits(in_text + 6, out_second))
        return TimeTextResult::VALUE_ERROR;
    out_fraction = 0;
    if (SHORTEST == in_length)
        return TimeTextResult::OK;
    // A point needs at least one digit after it, so "12:30:45." is a value error.
    if ('.' != in_text[SHORTEST] || SHORTEST + 1 == in_length)
        return TimeTextResult::VALUE_ERROR;
    // LONGEST allows at most nine digits, so the largest value, 999999999, fits 32 bits.
    std::uint32_t fraction = 0;
    for (std::size_t i = SHORTEST + 1; i < in_length; ++i)
    {
        if (!IsDigit(in_text[i]))
            return TimeTextResult::VALUE_ERROR;
        fraction = fraction * 10 + static_cast<std::uint32_t>(in_text[i] - '0');
    }
    // Scales the fraction to nine digits: ".25" gives 25, then seven multiplications make it
    // 250000000.
    for (std::size_t digits = in_length - SHORTEST - 1; digits < 9; ++digits)
        fraction *= 10;
    out_fraction = fraction;
    return TimeTextResult::OK;
}

void ThrowTextError(SupportErrorType in_error, const char* in_text, std::size_t in_length)
{
    LocalizableStringVecBuilder parameters(1);
    // Null text becomes an empty parameter. Otherwise the length is capped, since the parameter
    // takes an int.
    if (in_text)
        parameters.AddParameter(in_text, static_cast<int>(std::min<std::size_t>(in_length, INT32_MAX)),
                                ovrin_wstring::s_appCharEncoding);
    else
        parameters.AddParameter("");
    OVRIN_THROW(SupportException(SupportError(in_error), std::move(parameters).GetParameters()));
}

void ThrowInvalidValueOperation(const char* in_operation)
{
    OVRIN_THROW(InvalidOperationException(SupportError(SI_ERR_INVALID_OPR), QEL_LOCALIZABLE_STRING_VEC1(in_operation)));
}
} // namespace Internal
} // namespace Support
} // namespace Ovrin
