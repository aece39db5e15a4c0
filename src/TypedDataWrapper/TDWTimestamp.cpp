// TDWTimestamp: the timestamp rules, the text parser and the text form.
#include "TypedDataWrapper/TDWTimestamp.h"

#include "Support/ovrin_throw.h"
#include "TypedDataWrapper/Internal/DateTimeText.h"
#include "TypedDataWrapper/TDWDate.h"
#include "TypedDataWrapper/TDWTime.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace Ovrin
{
namespace Support
{
namespace
{
// Reads timestamp text into the fields of a TDWTimestamp and writes them out again. Set calls
// ParseTimestamp, which tells a date, a date with a time and a time alone apart and hands any time
// part to ParseTime. The result code travels back to Set, which picks the error to throw or stores
// the invalid marker. Ranges are not part of parsing: the constructor and ToCharArray check them
// through IsValid, which joins the rules of TDWDate and TDWTime. ToString only sizes a buffer for
// ToCharArray.
enum class TimestampTextResult
{
    OK,
    FORMAT_ERROR,
    VALUE_ERROR
};

/// An optional '-' and the next four characters as d1*1000 + d2*100 + d3*10 + d4 (each the character minus '0',
/// digit or not); returns whether all four were digits.
bool ConvertFourDigitStringToInteger(const char* in_text, std::int16_t& out_value)
{
    const bool negative = '-' == *in_text;
    if (negative)
        ++in_text;
    bool allDigits = true;
    int value = 0;
    for (int i = 0; i < 4; ++i)
    {
        // A non-digit clears the flag but does not stop the loop, so a value still comes out:
        // "12a4" gives ((12 * 10) + 49) * 10 + 4 = 1694 and false.
        allDigits = allDigits && in_text[i] >= '0' && in_text[i] <= '9';
        value = value * 10 + (in_text[i] - '0');
    }
    out_value = static_cast<std::int16_t>(negative ? -value : value);
    return allDigits;
}

// Writes only the time fields, so a date already stored by ParseTimestamp is kept. Every result
// other than OK and FORMAT_ERROR counts as a value error.
TimestampTextResult ParseTime(TDWTimestamp& io_value, const char* in_text, std::size_t in_length)
{
    switch (
        Internal::ParseTimeText(in_text, in_length, io_value.Hour, io_value.Minute, io_value.Second, io_value.Fraction))
    {
    case Internal::TimeTextResult::OK:
        return TimestampTextResult::OK;
    case Internal::TimeTextResult::FORMAT_ERROR:
        return TimestampTextResult::FORMAT_ERROR;
    default:
        return TimestampTextResult::VALUE_ERROR;
    }
}

TimestampTextResult ParseTimestamp(TDWTimestamp& io_value, const char* in_text, std::size_t in_length)
{
    // Seven characters cover the read at n + 4 below, which reaches index 5 at most.
    if (!in_text || in_length < 7)
        return TimestampTextResult::FORMAT_ERROR;
    const std::size_t n = '-' == in_text[0] ? 1 : 0;
    // The character after a four-digit year decides the form: "2024-03-05" has '-' at index 4,
    // while "12:30:45" has '0' there and is read as a time.
    if ('-' != in_text[n + 4])
    {
        // No date part: today's local date and the whole text as the time.
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 become 2024 and 3.
        io_value.Year = static_cast<std::int16_t>(local.tm_year + 1900);
        io_value.Month = static_cast<std::uint16_t>(local.tm_mon + 1);
        io_value.Day = static_cast<std::uint16_t>(local.tm_mday);
        return ParseTime(io_value, in_text, in_length);
    }
    const std::size_t dateLength = 10 + n;
    // The length is tested first because the reads up to n + 9 need a complete date. With a sign
    // the date takes 11 characters, as in "-0044-03-15".
    if (in_length < dateLength || '-' != in_text[n + 7])
        return TimestampTextResult::FORMAT_ERROR;
    if ('+' == in_text[0] || '+' == in_text[n + 5] || '+' == in_text[n + 8])
        return TimestampTextResult::VALUE_ERROR;
    std::int16_t year = 0;
    const bool yearDigits = ConvertFourDigitStringToInteger(in_text, year);
    io_value.Year = year;
    if (!yearDigits || !Internal::TwoDigits(in_text + n + 5, io_value.Month) ||
        !Internal::TwoDigits(in_text + n + 8, io_value.Day))
        return TimestampTextResult::VALUE_ERROR;
    // A date alone leaves the time fields as they were: midnight after the constructor, the
    // earlier time when Set is called on a filled value.
    if (in_length == dateLength)
        return TimestampTextResult::OK;
    if (' ' != in_text[dateLength])
        return TimestampTextResult::FORMAT_ERROR;
    // A date followed by just one space sets the time to midnight explicitly, since ParseTime
    // would get an empty text.
    if (in_length == dateLength + 1)
    {
        io_value.Hour = io_value.Minute = io_value.Second = 0;
        io_value.Fraction = 0;
        return TimestampTextResult::OK;
    }
    return ParseTime(io_value, in_text + dateLength + 1, in_length - dateLength - 1);
}
} // namespace

TDWTimestamp::TDWTimestamp(const char* in_text, std::size_t in_length, bool in_throwOnError)
{
    // Without the throw flag a well-formed text with hour 25 stays stored as read, and IsValid
    // reports it.
    Set(in_text, in_length, in_throwOnError);
    if (in_throwOnError && !IsValid())
        Internal::ThrowTextError(SI_ERR_INVALID_TIMESTAMP_VALUE, in_text, in_length);
}

void TDWTimestamp::Set(const char* in_text, std::size_t in_length, bool in_throwOnError)
{
    const TimestampTextResult result = ParseTimestamp(*this, in_text, in_length);
    if (TimestampTextResult::OK == result)
        return;
    if (in_throwOnError)
    {
        Internal::ThrowTextError(TimestampTextResult::FORMAT_ERROR == result ? SI_ERR_INVALID_TIMESTAMP_FORMAT
                                                                             : SI_ERR_INVALID_TIMESTAMP_VALUE,
                                 in_text, in_length);
    }
    // The time half alone fails TDWTime::Validate, so the marker is invalid whatever the date
    // rules say.
    Year = INT16_MAX;
    Month = Day = Hour = Minute = Second = UINT16_MAX;
    Fraction = UINT32_MAX;
}

bool TDWTimestamp::IsValid() const
{
    return Validate(Year, Month, Day, Hour, Minute, Second, Fraction);
}

bool TDWTimestamp::Validate(std::int16_t in_year, std::uint16_t in_month, std::uint16_t in_day, std::uint16_t in_hour,
                            std::uint16_t in_minute, std::uint16_t in_second, std::uint32_t in_fraction)
{
    return TDWDate::Validate(in_year, in_month, in_day) &&
           TDWTime::Validate(in_hour, in_minute, in_second, in_fraction);
}

bool TDWTimestamp::ValidateCalendar(std::int16_t in_year, std::uint16_t in_month, std::uint16_t in_day,
                                    std::uint16_t in_hour, std::uint16_t in_minute, std::uint16_t in_second,
                                    std::uint32_t in_fraction)
{
    return TDWDate::ValidateCalendar(in_year, in_month, in_day) &&
           TDWTime::Validate(in_hour, in_minute, in_second, in_fraction);
}

std::size_t TDWTimestamp::ToCharArray(char* out_buffer, std::uint16_t in_precision, bool in_keepZeroFraction) const
{
    if (!IsValid())
        Internal::ThrowInvalidValueOperation("ToCharArray");
    // A precision above 9 is lowered, not refused as in TDWTime::ToString: 12 gives nine digits.
    const unsigned int digits = std::min<unsigned int>(in_precision, 9);
    // The bound covers the longest text: 21 characters with a sign and a five-digit year, then the
    // point, the digits and the NUL, which makes digits + 23.
    const int length =
        std::snprintf(out_buffer, digits + 23, "%.4d-%.2u-%.2u %.2u:%.2u:%.2u", static_cast<int>(Year),
                      static_cast<unsigned>(Month), static_cast<unsigned>(Day), static_cast<unsigned>(Hour),
                      static_cast<unsigned>(Minute), static_cast<unsigned>(Second));
    if (length < 0 || static_cast<unsigned int>(length) >= digits + 23)
        throw std::runtime_error("TDWTimestamp::ToCharArray: ovrin_sprintf failed.");
    std::size_t written = static_cast<std::size_t>(length);
    if (0 != in_precision && (0 != Fraction || in_keepZeroFraction))
    {
        char fraction[16];
        // All nine digits are written with leading zeros and only the first ones copied, so the
        // fraction is cut: 129000000 with precision 2 gives ".12".
        std::snprintf(fraction, sizeof fraction, "%.9u", static_cast<unsigned>(Fraction));
        out_buffer[written++] = '.';
        written = static_cast<std::size_t>(std::copy(fraction, fraction + digits, out_buffer + written) - out_buffer);
        // The point has overwritten the NUL that snprintf placed after the seconds, so the text
        // needs a new one.
        out_buffer[written] = '\0';
    }
    return written;
}

std::string TDWTimestamp::ToString(std::uint16_t in_precision, bool in_keepZeroFraction) const
{
    // The string starts at the full size ToCharArray may use and is then cut to the returned
    // length. Precision 3 reserves 26 bytes, and a text with a four-digit year and a fraction
    // keeps 23.
    std::string text(std::min<unsigned int>(in_precision, 9) + 23, '\0');
    text.resize(ToCharArray(text.data(), in_precision, in_keepZeroFraction));
    return text;
}
} // namespace Support
} // namespace Ovrin
