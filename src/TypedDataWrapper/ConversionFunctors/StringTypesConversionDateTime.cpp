// StringTypesConversion: dates, times, timestamps and GUIDs read from text, and their result conversions to the ODBC
// structures.
#include "TypedDataWrapper/ConversionFunctors/StringTypesConversion.h"

#include "TypedDataWrapper/ConversionFunctors/SqlToCFunctorSupport.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/IConversionListener.h"
#include "TypedDataWrapper/Internal/ConversionText.h"
#include "TypedDataWrapper/TDWGuid.h"
#include "TypedDataWrapper/TDWTimestamp.h"

#include <sqltypes.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace Ovrin
{
namespace Support
{
// ConvertCharToTimestamp copies a whole TDWTimestamp over the caller's structure, so equal sizes
// keep that copy inside the target and the offset check keeps the fraction in its place. A field
// added to TDWTimestamp must stop the build here.
static_assert(sizeof(TDWTimestamp) == sizeof(SQL_TIMESTAMP_STRUCT) && 12 == offsetof(TDWTimestamp, Fraction) &&
                  12 == offsetof(SQL_TIMESTAMP_STRUCT, fraction),
              "a timestamp value has the layout of the ODBC structure");
// Valid sits directly behind the 16 GUID bytes, which lets ConvertCharToGuid copy sizeof(SQLGUID)
// bytes from the start of a TDWGuid and leave the flag behind.
static_assert(16 == sizeof(SQLGUID) && 16 == offsetof(TDWGuid, Valid), "the GUID bytes are the ODBC structure");

namespace
{
namespace StringDateTimeImpl
{
/// The text between an escape's opening and its closing "'}" when the text is that escape of at least
/// in_minimumLength characters.
bool TakeEscape(std::string_view& io_text, std::string_view in_opening, std::size_t in_minimumLength)
{
    // The minimum is the opening, the shortest content and the two closing characters: "{d
    // '2024-01-31'}" is 4 + 10 + 2 = 16, and "{ts '" with a 19-character timestamp is 5 + 19 + 2 =
    // 26. It also keeps opening and closing from overlapping, so the subtraction below cannot
    // wrap. On false the view is unchanged, so callers can try one opening after another.
    if (io_text.size() < in_minimumLength || !io_text.starts_with(in_opening) || !io_text.ends_with("'}"))
        return false;
    io_text = io_text.substr(in_opening.size(), io_text.size() - in_opening.size() - 2);
    return true;
}

/// The text without its leading and trailing blanks (a text of blanks only gives an empty view).
std::string_view WithoutBlanks(const char* in_text, std::uint64_t in_length)
{
    // The view returned points into the caller's buffer; nothing is copied, so it must not outlive
    // that text.
    const char* text = in_text;
    std::size_t length = static_cast<std::size_t>(in_length);
    Internal::TrimBlanks(text, length);
    return std::string_view(text, length);
}

// Shared by dates and timestamps only. StringToTime posts 22018 in both modes and therefore does
// not come through here.
void PostEmptyOrBadEscape(bool in_isParameter, IConversionListener& in_listener)
{
    in_listener.Post(in_isParameter ? ConversionResult::MAKE_INVALID_CHAR_VAL_FOR_CAST()
                                    : ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(CONV_OVERFLOW_UNKNOWN));
}

/// Fraction digits beyond the precision: the digits after the last point counted; when they exceed the precision
/// and the fraction is not a whole number of the kept units, 22008 with the flag (fraction kept), else 01S07 and the
/// fraction cut.
void CheckFractionDigits(std::string_view in_text, bool in_isParameter, std::int16_t in_precision,
                         std::uint32_t& io_fraction, IConversionListener& in_listener)
{
    // The callers pass the text after TakeEscape has removed the wrapper, so the closing "'}" is
    // not counted as digits. "12:30:45.1234567" gives 7.
    const std::size_t point = in_text.rfind('.');
    const std::size_t digits = std::string_view::npos == point ? 0 : in_text.size() - point - 1;
    // The clamp to 0 to 9 matters twice: the cast in the next test needs a value that is not
    // negative, and the unit below grows to at most 1000000000, which still fits 32 bits.
    const int precision = ClampFractionPrecision(in_precision);
    if (digits <= static_cast<std::size_t>(precision))
        return;
    // The fraction counts billionths of a second, so the unit is the smallest step the precision
    // can express: 1000000 for precision 3, and 1 for precision 9.
    std::uint32_t unit = 1;
    for (int i = precision; i < 9; ++i)
        unit *= 10;
    // With precision 3, a fraction of 123456789 leaves an excess of 456789. With precision 1,
    // ".500" has too many digits but 500000000 % 100000000 is 0, so trailing zeros are dropped
    // without a message.
    const std::uint32_t excess = io_fraction % unit;
    if (0 == excess)
        return;
    if (in_isParameter)
    {
        in_listener.Post(ConversionResult::MAKE_DATETIME_FIELD_OVERFLOW());
        return;
    }
    // The excess is a remainder of the fraction itself, so this cannot go below zero; 123456789
    // becomes 123000000.
    io_fraction -= excess;
    in_listener.Post(ConversionResult::MAKE_FRACTIONAL_TRUNCATION(CONV_FRACTIONAL_ROUNDED_DOWN));
}
} // namespace StringDateTimeImpl
} // namespace

// The text is read as a full timestamp and only the date fields are taken from it. The outputs
// stay untouched on each path that rejects the text, and are already written when a lost time part
// is posted.
void StringTypesConversion::StringToDate(const char* in_text, std::uint64_t in_length, bool in_isParameter,
                                         std::int16_t& out_year, std::uint16_t& out_month, std::uint16_t& out_day,
                                         IConversionListener& in_listener)
{
    using namespace StringDateTimeImpl;
    std::string_view text = WithoutBlanks(in_text, in_length);
    // This test must precede the look at in_text[0] below: only a text that is not empty after
    // trimming is known to have a first character.
    if (text.empty())
        return PostEmptyOrBadEscape(in_isParameter, in_listener);
    // Only a text that starts with '{' is an escape (after leading blanks it is ordinary text); such a text has no
    // leading blanks to lose.
    if ('{' == in_text[0] && !TakeEscape(text, "{d '", 16) && !TakeEscape(text, "{ts '", 26))
        return PostEmptyOrBadEscape(in_isParameter, in_listener);
    TDWTimestamp value;
    value.Set(text.data(), text.size(), false);
    // Index of the '-' that must follow a four-digit year, moved by one for a leading minus: 4 in
    // "2024-01-31", 5 in "-0044-03-15". A time alone such as "12:30:45" may be valid to
    // TDWTimestamp but has '0' at index 4, so the test below refuses it. The size is compared
    // first so that the index stays inside the text.
    const std::size_t yearEnd = (!text.empty() && '-' == text[0] ? 1 : 0) + 4;
    if (!value.IsValid() || text.size() <= yearEnd || '-' != text[yearEnd])
    {
        in_listener.Post(ConversionResult::MAKE_INVALID_CHAR_VAL_FOR_CAST());
        return;
    }
    out_year = value.Year;
    out_month = value.Month;
    out_day = value.Day;
    // An explicit midnight, as in "2024-01-31 00:00:00", loses nothing and ends without a message.
    if (0 == value.Hour && 0 == value.Minute && 0 == value.Second && 0 == value.Fraction)
        return;
    in_listener.Post(in_isParameter ? ConversionResult::MAKE_DATETIME_FIELD_OVERFLOW()
                                    : ConversionResult::MAKE_FRACTIONAL_TRUNCATION(CONV_FRACTIONAL_ROUNDED_DOWN));
}

// The mode flag affects only the fraction check at the end; unreadable text gives the same result
// in both modes.
void StringTypesConversion::StringToTime(const char* in_text, std::uint64_t in_length, bool in_isParameter,
                                         std::int16_t in_precision, std::uint16_t& out_hour, std::uint16_t& out_minute,
                                         std::uint16_t& out_second, std::uint32_t& out_fraction,
                                         IConversionListener& in_listener)
{
    using namespace StringDateTimeImpl;
    std::string_view text = WithoutBlanks(in_text, in_length);
    if (text.empty())
    {
        in_listener.Post(ConversionResult::MAKE_INVALID_CHAR_VAL_FOR_CAST());
        return;
    }
    // The brace is looked for in the trimmed text, not in in_text[0] as for dates, which is why an
    // escape may follow leading blanks here.
    if ('{' == text[0] && !TakeEscape(text, "{t '", 14) && !TakeEscape(text, "{ts '", 26))
    {
        in_listener.Post(ConversionResult::MAKE_INVALID_CHAR_VAL_FOR_CAST());
        return;
    }
    TDWTimestamp value;
    value.Set(text.data(), text.size(), false);
    // A date alone is valid and reads as midnight, so zero fields are accepted only if the text
    // holds a ':'. "00:00:00" passes, "2024-01-31" does not.
    if (!value.IsValid() ||
        (0 == value.Hour && 0 == value.Minute && 0 == value.Second && std::string_view::npos == text.find(':')))
    {
        in_listener.Post(ConversionResult::MAKE_INVALID_CHAR_VAL_FOR_CAST());
        return;
    }
    out_hour = value.Hour;
    out_minute = value.Minute;
    out_second = value.Second;
    // Stored before the check, which then cuts out_fraction in place.
    out_fraction = value.Fraction;
    CheckFractionDigits(text, in_isParameter, in_precision, out_fraction, in_listener);
}

// Set works directly on the caller's io_value, so unlike StringToDate there is no separate value
// that shields it from a failed read.
void StringTypesConversion::StringToTimestamp(const char* in_text, std::uint64_t in_length, bool in_isParameter,
                                              std::int16_t in_precision, TDWTimestamp& io_value,
                                              IConversionListener& in_listener)
{
    using namespace StringDateTimeImpl;
    std::string_view text = WithoutBlanks(in_text, in_length);
    if (text.empty())
        return PostEmptyOrBadEscape(in_isParameter, in_listener);
    // As for dates: only a text that starts with '{' may be an escape.
    if ('{' == in_text[0] && text.size() >= 26 && !TakeEscape(text, "{ts '", 26))
        return PostEmptyOrBadEscape(in_isParameter, in_listener);
    // A text starting with '{' but shorter than 26 characters arrives here with its braces on.
    // "{ts '2024-01-31'}" has 17, so Set decides about it and a refusal is 22018 in both modes.
    io_value.Set(text.data(), text.size(), false);
    if (!io_value.IsValid())
    {
        in_listener.Post(ConversionResult::MAKE_INVALID_CHAR_VAL_FOR_CAST());
        return;
    }
    if (0 != io_value.Fraction)
        CheckFractionDigits(text, in_isParameter, in_precision, io_value.Fraction, in_listener);
}

void StringTypesConversion::ConvertCharToSqlGuid(const char* in_text, std::int64_t in_length, bool in_isParameter,
                                                 TDWGuid& io_guid, long& io_length, IConversionListener& in_listener)
{
    const char* text = in_text;
    // A negative length counts as an empty text and ends at the shared post at the bottom, as
    // blanks do.
    std::size_t length = in_length > 0 ? static_cast<std::size_t>(in_length) : 0;
    if (Internal::TrimBlanks(text, length))
    {
        std::string_view guid(text, length);
        // The order of the tests separates the forms: a bare GUID and a braced one (38 characters)
        // go to Set whole, while "{guid '" + 36 + "'}" makes 45 and must lose its wrapper first.
        // TakeEscape changes the view that Set then reads.
        if ('{' != guid[0] || guid.size() < 45 || StringDateTimeImpl::TakeEscape(guid, "{guid '", 45))
        {
            if (io_guid.Set(guid.data(), guid.size(), false))
            {
                // This is the size of the internal value with its Valid flag, not the 16 bytes of
                // SQLGUID.
                io_length = sizeof(TDWGuid);
                return;
            }
        }
    }
    in_listener.Post(in_isParameter ? ConversionResult::MAKE_INVALID_CHAR_VAL_FOR_CAST()
                                    : ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(CONV_OVERFLOW_UNKNOWN));
}

void StringTypesConversion::ConvertCharToDate(const char* in_text, std::uint64_t in_length, void* out_target,
                                              long& io_length, IConversionListener& in_listener)
{
    // Set before parsing, so the length is reported even when the text is refused.
    io_length = sizeof(SQL_DATE_STRUCT);
    UpdateTargetValue<SQL_DATE_STRUCT>(
        out_target, [&](SQL_DATE_STRUCT& io_date)
        { StringToDate(in_text, in_length, false, io_date.year, io_date.month, io_date.day, in_listener); });
}

void StringTypesConversion::ConvertCharToTime(const char* in_text, std::uint64_t in_length, void* out_target,
                                              long& io_length, IConversionListener& in_listener)
{
    io_length = sizeof(SQL_TIME_STRUCT);
    // SQL_TIME_STRUCT has no fraction field, so the value is dropped. It is still read because
    // precision 0 makes "12:30:45.5" post 01S07, while "12:30:45.000" posts nothing.
    std::uint32_t fraction = 0;
    UpdateTargetValue<SQL_TIME_STRUCT>(out_target,
                                       [&](SQL_TIME_STRUCT& io_time) {
                                           StringToTime(in_text, in_length, false, 0, io_time.hour, io_time.minute,
                                                        io_time.second, fraction, in_listener);
                                       });
}

void StringTypesConversion::ConvertCharToTimestamp(const char* in_text, std::uint64_t in_length, void* out_target,
                                                   long& io_length, std::int16_t in_precision,
                                                   IConversionListener& in_listener)
{
    io_length = sizeof(SQL_TIMESTAMP_STRUCT);
    // A fresh value, not the application's bytes: a date alone leaves the time of the value it is read into.
    TDWTimestamp value;
    StringToTimestamp(in_text, in_length, false, in_precision, value, in_listener);
    // The copy depends only on the target being there, not on the outcome of the read; the GUID
    // conversion below tests validity as well.
    if (out_target)
        std::memcpy(out_target, &value, sizeof value);
}

void StringTypesConversion::ConvertCharToGuid(const char* in_text, std::int64_t in_length, void* out_target,
                                              long& io_length, IConversionListener& in_listener)
{
    TDWGuid guid;
    // Takes the internal length of 20, which must not reach the caller; io_length gets 16 at the
    // end, whether or not the text was a GUID.
    long guidLength = 0;
    ConvertCharToSqlGuid(in_text, in_length, false, guid, guidLength, in_listener);
    // For blank text Set is never called, so this test relies on a new TDWGuid starting out
    // invalid.
    if (guid.Valid && out_target)
        std::memcpy(out_target, &guid, sizeof(SQLGUID));
    io_length = sizeof(SQLGUID);
}

void StringTypesConversion::ConvertWCharToDate(const void* in_text, std::int64_t in_length, EncodingType in_encoding,
                                               void* out_target, long& io_length, IConversionListener& in_listener)
{
    // Needed although ConvertCharToDate sets the same length: when narrowing fails, the callback
    // does not run. The time and timestamp versions follow the same pattern.
    io_length = sizeof(SQL_DATE_STRUCT);
    Internal::ReadNarrowedText(in_text, in_length, in_encoding, in_listener,
                               [&](const char* in_narrow, std::size_t in_narrowLength)
                               { ConvertCharToDate(in_narrow, in_narrowLength, out_target, io_length, in_listener); });
}

void StringTypesConversion::ConvertWCharToTime(const void* in_text, std::int64_t in_length, EncodingType in_encoding,
                                               void* out_target, long& io_length, IConversionListener& in_listener)
{
    io_length = sizeof(SQL_TIME_STRUCT);
    Internal::ReadNarrowedText(in_text, in_length, in_encoding, in_listener,
                               [&](const char* in_narrow, std::size_t in_narrowLength)
                               { ConvertCharToTime(in_narrow, in_narrowLength, out_target, io_length, in_listener); });
}

void StringTypesConversion::ConvertWCharToTimestamp(const void* in_text, std::int64_t in_length,
                                                    EncodingType in_encoding, void* out_target, long& io_length,
                                                    std::int16_t in_precision, IConversionListener& in_listener)
{
    io_length = sizeof(SQL_TIMESTAMP_STRUCT);
    Internal::ReadNarrowedText(
        in_text, in_length, in_encoding, in_listener,
        [&](const char* in_narrow, std::size_t in_narrowLength)
        { ConvertCharToTimestamp(in_narrow, in_narrowLength, out_target, io_length, in_precision, in_listener); });
}

void StringTypesConversion::ConvertWCharToGuid(const void* in_text, std::int64_t in_length, void* out_target,
                                               long& io_length, EncodingType in_encoding,
                                               IConversionListener& in_listener)
{
    // No length is set beforehand here, so io_length keeps the caller's value when narrowing
    // fails; ConvertCharToGuid sets it otherwise.
    Internal::ReadNarrowedText(in_text, in_length, in_encoding, in_listener,
                               [&](const char* in_narrow, std::size_t in_narrowLength) {
                                   ConvertCharToGuid(in_narrow, static_cast<std::int64_t>(in_narrowLength), out_target,
                                                     io_length, in_listener);
                               });
}
} // namespace Support
} // namespace Ovrin
