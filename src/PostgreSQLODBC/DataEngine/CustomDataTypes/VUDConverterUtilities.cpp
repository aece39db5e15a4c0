// VUDConverterUtilities: fixed-position parsing of date and timestamp texts, and the money normaliser.
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDConverterUtilities.h"

#include "Support/Exceptions/SupportException.h"
#include "Support/LocalizableStringVecBuilder.h"
#include "Support/PlatformAbstraction/NumberConverter.h"
#include "Support/ovrin_throw.h"
#include "TypedDataWrapper/TDWDate.h"
#include "TypedDataWrapper/TDWTime.h"
#include "TypedDataWrapper/TDWTimestamp.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>

namespace Ovrin
{
namespace PostgreSQLODBC
{
using Support::TDWDate;
using Support::TDWTime;
using Support::TDWTimestamp;

namespace
{
constexpr std::int16_t INVALID_YEAR = 32767;
constexpr std::uint16_t INVALID_FIELD = 0xFFFF;
constexpr std::uint32_t INVALID_FRACTION = 0xFFFFFFFF;

// Powers of ten that scale a fraction of 1 to 9 digits to nanoseconds, indexed by 29 - L (L: 21 to 29).
constexpr std::uint32_t FRACTION_SCALE[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

inline bool IsDigit(char in_char)
{
    return 0 != Support::NumberConverter::isDigitLookupTable[static_cast<unsigned char>(in_char)];
}

inline unsigned Digit(char in_char)
{
    return static_cast<unsigned>(static_cast<unsigned char>(in_char) - '0');
}

/// The two digits at in_text; false when either is no digit.
inline bool TwoDigits(const char* in_text, unsigned& out_value)
{
    if (!IsDigit(in_text[0]) || !IsDigit(in_text[1]))
        return false;
    out_value = Digit(in_text[0]) * 10 + Digit(in_text[1]);
    return true;
}

/// The digits of a year field: four, or every digit from the fifth byte on (the server writes a year after 9999 in
/// full, 12345-06-07); the fields after it move by as many places.
inline unsigned long YearWidth(const char* in_text, unsigned long in_length)
{
    unsigned long width = 4;
    while (width < in_length && IsDigit(in_text[width]))
        ++width;
    return width;
}

/// Year, month and day at positions 0 to in_width - 1, in_width + 1 and in_width + 4 (the text holds at least
/// in_width + 6 bytes); false when a field holds a non-digit. A year beyond a date structure's (32767) sets
/// out_overflow.
inline bool DateFields(const char* in_text, unsigned long in_width, unsigned& out_year, unsigned& out_month,
                       unsigned& out_day, bool& out_overflow)
{
    unsigned long year = 0;
    for (unsigned long i = 0; i < in_width; ++i)
    {
        if (!IsDigit(in_text[i]))
            return false;
        year = std::min<unsigned long>(year * 10 + Digit(in_text[i]), INT16_MAX + 1ul);
    }
    out_overflow = year > INT16_MAX;
    out_year = static_cast<unsigned>(year);
    return TwoDigits(in_text + in_width + 1, out_month) && TwoDigits(in_text + in_width + 4, out_day);
}

/// Throws the support error with the bytes as its one parameter (UTF-8, as the service sends them).
[[noreturn]] void ThrowTextError(Support::SupportErrorType in_error, const char* in_text, std::size_t in_length)
{
    Support::LocalizableStringVecBuilder parameters(1);
    if (in_text != nullptr && in_length > 0)
        parameters.AddParameter(in_text, static_cast<int>(in_length < INT_MAX ? in_length : INT_MAX),
                                Support::ENC_UTF_8);
    else
        parameters.AddParameter("");
    OVRIN_THROW(Support::SupportException(Support::SupportError(in_error), std::move(parameters).GetParameters()));
}

void SetInvalid(TDWDate& out_value)
{
    out_value.Year = INVALID_YEAR;
    out_value.Month = INVALID_FIELD;
    out_value.Day = INVALID_FIELD;
}

void SetInvalid(TDWTimestamp& out_value)
{
    out_value.Year = INVALID_YEAR;
    out_value.Month = INVALID_FIELD;
    out_value.Day = INVALID_FIELD;
    out_value.Hour = INVALID_FIELD;
    out_value.Minute = INVALID_FIELD;
    out_value.Second = INVALID_FIELD;
    out_value.Fraction = INVALID_FRACTION;
}

inline bool IsSign(char in_char)
{
    return '+' == in_char || '-' == in_char;
}

/// The working length without a trailing zone offset: +hh, +hh:mm or +hh:mm:ss (either sign). The time is not
/// adjusted. The text holds at least in_length bytes.
inline unsigned long WithoutZone(const char* in_text, unsigned long in_length)
{
    if (in_length >= 3 && IsSign(in_text[in_length - 3]))
        return in_length - 3;
    if (in_length >= 6 && ':' == in_text[in_length - 3] && IsSign(in_text[in_length - 6]))
        return in_length - 6;
    if (in_length >= 9 && ':' == in_text[in_length - 3] && ':' == in_text[in_length - 6] &&
        IsSign(in_text[in_length - 9]))
        return in_length - 9;
    return in_length;
}

/// What a timestamp text failed on, and the part of the text that the error names.
struct TimestampFailure
{
    Support::SupportErrorType Error;
    std::size_t Start;
    std::size_t Length;
};

/// Parses into out_value; returns false and fills out_failure when the text is no timestamp.
bool ParseTimestamp(const char* in_text, unsigned long in_length, TDWTimestamp& out_value,
                    TimestampFailure& out_failure)
{
    using Support::SI_ERR_DATETIME_FIELD_OVERFLOW;
    using Support::SI_ERR_INVALID_TIMESTAMP_FORMAT;
    using Support::SI_ERR_INVALID_TIMESTAMP_VALUE;
    if (nullptr == in_text || in_length < 7)
    {
        out_failure = {SI_ERR_INVALID_TIMESTAMP_FORMAT, 0, in_length};
        return false;
    }
    unsigned long length = in_length;
    const bool isBC = 'B' == in_text[length - 2] && 'C' == in_text[length - 1];
    if (isBC)
        length -= 3;
    length = WithoutZone(in_text, length);
    // Every position after the year moves by the year's digits beyond four.
    const unsigned long width = YearWidth(in_text, length);
    const unsigned long shift = width - 4;
    if (width >= length || '-' != in_text[width] || length < 10 + shift || '-' != in_text[7 + shift])
    {
        out_failure = {SI_ERR_INVALID_TIMESTAMP_FORMAT, 0, length};
        return false;
    }
    unsigned year = 0;
    unsigned month = 0;
    unsigned day = 0;
    bool overflow = false;
    if (!DateFields(in_text, width, year, month, day, overflow))
    {
        out_failure = {SI_ERR_INVALID_TIMESTAMP_VALUE, 0, length};
        return false;
    }
    if (10 + shift == length)
    {
        out_failure = {SI_ERR_INVALID_TIMESTAMP_FORMAT, 0, 0};
        return false;
    }
    const char* time = in_text + shift; // the time's positions as after a four-digit year
    const unsigned long timeLength = length - shift;
    if (' ' != time[10])
    {
        out_failure = {SI_ERR_INVALID_TIMESTAMP_FORMAT, 10 + shift, timeLength - 10};
        return false;
    }
    unsigned hour = 0;
    unsigned minute = 0;
    unsigned second = 0;
    std::uint32_t fraction = 0;
    if (timeLength > 11)
    {
        if (timeLength < 19 || timeLength > 29 || ':' != time[13] || ':' != time[16])
        {
            out_failure = {SI_ERR_INVALID_TIMESTAMP_FORMAT, 11 + shift, timeLength - 11};
            return false;
        }
        bool valid = TwoDigits(time + 11, hour) && TwoDigits(time + 14, minute) && TwoDigits(time + 17, second);
        if (valid && timeLength > 19)
        {
            valid = '.' == time[19] && timeLength > 20;
            for (unsigned long i = 20; valid && i < timeLength; ++i)
            {
                valid = IsDigit(time[i]);
                fraction = fraction * 10 + Digit(time[i]);
            }
            if (valid)
                fraction *= FRACTION_SCALE[29 - timeLength];
        }
        if (!valid)
        {
            out_failure = {SI_ERR_INVALID_TIMESTAMP_VALUE, 11 + shift, timeLength - 11};
            return false;
        }
    }
    if (overflow)
    {
        // A year the timestamp structure cannot hold: the whole text, as the server wrote it.
        out_failure = {SI_ERR_DATETIME_FIELD_OVERFLOW, 0, in_length};
        return false;
    }
    const std::int16_t signedYear = static_cast<std::int16_t>(year);
    out_value.Year = isBC ? static_cast<std::int16_t>(-signedYear) : signedYear;
    out_value.Month = static_cast<std::uint16_t>(month);
    out_value.Day = static_cast<std::uint16_t>(day);
    out_value.Hour = static_cast<std::uint16_t>(hour);
    out_value.Minute = static_cast<std::uint16_t>(minute);
    out_value.Second = static_cast<std::uint16_t>(second);
    out_value.Fraction = fraction;
    return true;
}
} // namespace

void VUDConverterUtilities::ConvertStringToDate(const char* in_text, unsigned long in_length, TDWDate& out_value,
                                                bool in_throwOnError)
{
    Support::SupportErrorType error = Support::SI_ERR_INVALID_DATE_FORMAT;
    // A year written with a leading minus has its separators one place on; its year field then holds the minus, so
    // such a text is a value error, not a format error.
    const bool minusYear =
        nullptr != in_text && in_length >= 11 && '-' == in_text[0] && '-' == in_text[5] && '-' == in_text[8];
    const unsigned long width = nullptr != in_text && in_length >= 10 ? YearWidth(in_text, in_length) : 4;
    if (minusYear)
        error = Support::SI_ERR_INVALID_DATE_VALUE;
    else if (nullptr != in_text && in_length >= width + 6 && '-' == in_text[width] && '-' == in_text[width + 3])
    {
        unsigned year = 0;
        unsigned month = 0;
        unsigned day = 0;
        bool overflow = false;
        if (!DateFields(in_text, width, year, month, day, overflow))
            error = Support::SI_ERR_INVALID_DATE_VALUE;
        else if (overflow)
            error = Support::SI_ERR_DATETIME_FIELD_OVERFLOW; // a year the date structure cannot hold
        else
        {
            const std::int16_t signedYear = static_cast<std::int16_t>(year);
            const bool isBC = 'B' == in_text[in_length - 2] && 'C' == in_text[in_length - 1];
            out_value.Year = isBC ? static_cast<std::int16_t>(-signedYear) : signedYear;
            out_value.Month = static_cast<std::uint16_t>(month);
            out_value.Day = static_cast<std::uint16_t>(day);
            return;
        }
    }
    if (in_throwOnError)
        ThrowTextError(error, in_text, in_length);
    SetInvalid(out_value);
}

void VUDConverterUtilities::ConvertStringToTimestamp(const char* in_text, unsigned long in_length,
                                                     TDWTimestamp& out_value, bool in_throwOnError)
{
    TimestampFailure failure{};
    if (ParseTimestamp(in_text, in_length, out_value, failure))
        return;
    if (in_throwOnError)
        ThrowTextError(failure.Error, nullptr == in_text ? nullptr : in_text + failure.Start, failure.Length);
    SetInvalid(out_value);
}

void VUDConverterUtilities::ConvertStringToTime(const char* in_text, unsigned long in_length, TDWTime& out_value,
                                                bool in_throwOnError)
{
    // "hh:mm:ss": what a time's text holds before a fraction or a zone.
    constexpr unsigned long WHOLE_TIME_BYTES = 8;
    // A parsed text's fields have two digits: the marker of a refused one is no time.
    const auto refused = [&out_value]
    {
        return UINT16_MAX == out_value.Hour && UINT16_MAX == out_value.Minute && UINT16_MAX == out_value.Second &&
               UINT32_MAX == out_value.Fraction;
    };
    out_value.Set(in_text, in_length, false);
    if (!refused())
        return;
    // A timetz's text: the time and its fraction before the zone offset, as a time's text reads.
    const unsigned long withoutZone = nullptr == in_text ? in_length : WithoutZone(in_text, in_length);
    if (withoutZone < in_length)
    {
        out_value.Set(in_text, withoutZone, false);
        if (!refused())
            return;
    }
    out_value.Set(in_text, std::min(in_length, WHOLE_TIME_BYTES), in_throwOnError);
}

void VUDConverterUtilities::ConvertCurrencyStringToDecimal(char* io_text, unsigned long& io_length)
{
    if (nullptr == io_text)
        return;
    const unsigned long length = io_length;
    // One pass notes the sign, the digits and the final run of digits; the text is rewritten only once the result is
    // known to fit.
    bool isNegative = false;
    unsigned long digits = 0;
    unsigned long run = 0;
    unsigned long finalRun = 0;
    for (unsigned long i = 0; i < length; ++i)
    {
        const char c = io_text[i];
        if (IsDigit(c))
        {
            ++run;
            finalRun = run;
            ++digits;
        }
        else
        {
            run = 0;
            isNegative = isNegative || '(' == c || '-' == c || '[' == c;
        }
    }
    const bool hasCents = 2 == finalRun && digits >= 3;
    const unsigned long newLength = digits + (isNegative ? 1 : 0) + (hasCents ? 1 : 0);
    if (newLength > length)
        return; // the sign is also the cents separator (12-34): no room, the text stays as it is
    // Digits gathered at the front: the write index never passes the read index.
    unsigned long write = 0;
    for (unsigned long read = 0; read < length; ++read)
    {
        if (IsDigit(io_text[read]))
            io_text[write++] = io_text[read];
    }
    // Digits at [0, digits); move them right past the sign, opening the point before the cents. The cents move
    // first (to positions at or beyond their own), then the point, then the whole part (memmove).
    const unsigned long sign = isNegative ? 1 : 0;
    if (hasCents)
    {
        io_text[newLength - 1] = io_text[digits - 1];
        io_text[newLength - 2] = io_text[digits - 2];
        std::memmove(io_text + sign, io_text, digits - 2);
        io_text[newLength - 3] = '.';
    }
    else if (sign > 0)
    {
        std::memmove(io_text + sign, io_text, digits);
    }
    if (sign > 0)
        io_text[0] = '-';
    io_length = newLength;
}

Support::TDWExactNumericType
VUDConverterUtilities::ConvertCurrencyStringToNumeric(char* io_text, unsigned long in_length, bool in_throwOnError)
{
    unsigned long length = in_length;
    ConvertCurrencyStringToDecimal(io_text, length);
    return Support::TDWExactNumericType(io_text, length, in_throwOnError);
}

Support::TDWExactNumericType
VUDConverterUtilities::ConvertCurrencyCopyToNumeric(const char* in_text, unsigned long in_length, bool in_throwOnError)
{
    // Room for every money text the service prints (at most 28 bytes).
    constexpr unsigned long MONEY_COPY_BYTES = 64;
    char local[MONEY_COPY_BYTES];
    std::string large;
    char* copy = local;
    if (in_length > MONEY_COPY_BYTES)
    {
        large.assign(in_text, in_length);
        copy = large.data();
    }
    else if (in_length > 0)
    {
        std::memcpy(local, in_text, in_length);
    }
    return ConvertCurrencyStringToNumeric(copy, in_length, in_throwOnError);
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
