// VUDConverterUtilities: the one parser of the service's date, timestamp and money texts.
#pragma once

#include "TypedDataWrapper/TDWExactNumericType.h"

namespace Ovrin
{
namespace Support
{
struct TDWDate;
struct TDWTime;
struct TDWTimestamp;
} // namespace Support

namespace PostgreSQLODBC
{
/// Stateless and reentrant: every operation reads only the given bytes (no terminator needed), works on fixed
/// positions and allocates nothing on success, so conversion workers may call it on their own texts at once.
/// Failures are SupportExceptions (22007) whose parameter is the offending part of the text; told not to throw, the
/// date and timestamp parsers store the invalid marker (year 32767, every later field all bits set) instead.
class VUDConverterUtilities
{
public:
    VUDConverterUtilities() = delete;

    /// YYYY-MM-DD followed by anything, the year of four digits or more (12345-06-07, the fields after it moved on);
    /// a text ending in "BC" negates the year. Fields are not range-checked. Null or shorter than 10 bytes, or no '-'
    /// after the year and 3 bytes on: InvalidDateFormat; a non-digit field: InvalidDateValue; a year above 32767,
    /// which the date structure cannot hold: DatetimeFieldOverflow (22008).
    static void ConvertStringToDate(const char* in_text, unsigned long in_length, Support::TDWDate& out_value,
                                    bool in_throwOnError);

    /// YYYY-MM-DD (a year of four digits or more, as in the date) followed by one blank (midnight) or by " hh:mm:ss"
    /// and an optional fraction of one to nine digits, then an optional zone offset (+hh, +hh:mm or +hh:mm:ss, either
    /// sign; dropped, the time is not adjusted) and an optional " BC". Fields are not range-checked.
    /// InvalidTimestampFormat for the shape, InvalidTimestampValue for a non-digit field or fraction,
    /// DatetimeFieldOverflow (22008) for a year above 32767.
    static void ConvertStringToTimestamp(const char* in_text, unsigned long in_length, Support::TDWTimestamp& out_value,
                                         bool in_throwOnError);

    /// hh:mm:ss with an optional fraction of one to nine digits after '.', then an optional zone offset (a timetz's
    /// "12:34:56.789+05:30": that time and fraction, not adjusted); a text that is not that as a whole is read from
    /// its first eight bytes, fraction 0. Fields are not range-checked. A text whose first eight bytes are no time
    /// either: InvalidTimeFormat or InvalidTimeValue with those bytes, or, told not to throw, the time's own invalid
    /// marker (every field all bits set).
    static void ConvertStringToTime(const char* in_text, unsigned long in_length, Support::TDWTime& out_value,
                                    bool in_throwOnError);

    /// Rewrites a money text in place into a plain decimal text ("-" when it holds '(', '-' or '[', its digits, and
    /// "." before the last two when they are a separate run of exactly two digits among at least three) and updates
    /// the length. Never writes past the old length: a text whose decimal form would be longer (a sign character that
    /// is also the cents separator, as in 12-34) is left as it is.
    static void ConvertCurrencyStringToDecimal(char* io_text, unsigned long& io_length);

    /// ConvertCurrencyStringToDecimal on the text (changed in place), then the exact numeric of the result: a text
    /// that does not parse throws with the throw flag, else the value carries its invalid flag.
    static Support::TDWExactNumericType ConvertCurrencyStringToNumeric(char* io_text, unsigned long in_length,
                                                                       bool in_throwOnError);

    /// ConvertCurrencyStringToNumeric on a copy of the text, which is never changed (other threads may read it): on
    /// the stack for every money text the service prints, on the heap only for a longer one.
    static Support::TDWExactNumericType ConvertCurrencyCopyToNumeric(const char* in_text, unsigned long in_length,
                                                                     bool in_throwOnError);
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
