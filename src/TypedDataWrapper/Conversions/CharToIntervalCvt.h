// CharToIntervalCvt: narrow (CharToIntervalCvt<char*, X>) or wide (CharToIntervalCvt<wchar_t*, X>) interval field text
// ("3 04:05:06.5", "12:30", "2-06", "45") read into the SQL interval X, with the readers of that text.
#pragma once

#include "TypedDataWrapper/Conversions/SqlToSqlConverter.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace Ovrin
{
namespace Support
{
/// The readers of bare interval field text for SQL interval values. They read no interval literal (no INTERVAL
/// keyword, quotes or qualifier), choose the first field by looking ahead, and carry the fields into the target kind.
/// Every result they return is owned by the caller; null is success.
namespace IntervalFieldTextReaders
{
/// The day-time fields of a text, as read; made zero before each reading.
struct DaySecondValueStruct
{
    std::uint32_t day = 0;
    std::uint32_t hour = 0;
    std::uint32_t minute = 0;
    std::uint32_t second = 0;
    std::uint32_t fraction = 0;      // in units of 10^-p when fewer than p digits were written, else as written
    std::uint8_t fieldsRead = 0;     // fields read, the fraction included
    std::uint8_t firstField = 0;     // slot of the first field read: 0 day, 1 hour, 2 minute, 3 second
    std::uint8_t fractionDigits = 0; // fraction digits written
    bool isNegative = false;
};

/// The year-month fields of a text, as read; made zero (and year-only) before each reading.
struct YearMonthValueStruct
{
    std::uint32_t year = 0;
    std::uint32_t month = 0;
    bool isYearOnly = true; // no "-" and month followed the year
    bool isNegative = false;
};

/// Reads 1 to N decimal digits at io_stringBegin (before in_stringEnd), leaving it after the last digit taken and
/// further digits for the caller. No digit there: 22018. Null pointers raise the assertion exception.
template <typename T, unsigned int N>
ConversionResult* ConvertDigitStringToNum(const char*& io_stringBegin, const char* in_stringEnd, T& out_value);

/// Day-time field text, blanks around it and one sign before it: D, D H, D H:M, D H:M:S, D H:M:S.F, H:M, H:M:S,
/// H:M:S.F, M:S.F or S.F, each optionally ending in the separator of the next field. The first field (1 to 9
/// digits; a tenth: 22015 by sign) is the day unless a ":" or "." follows its digits (a ":" followed by digits and a
/// "." makes it the minute, else the hour; a "." the second). Later fields take 1 or 2 digits (a third: 22018), the
/// fraction 1 to 9 (more digits: 22015 invalid, anything else after it: 22018), and is scaled up to
/// in_fractionPrecision digits when it has fewer. Anything else: 22018.
ConversionResult* CharToDaySecondInterval(const char* in_text, std::size_t in_length, DaySecondValueStruct& io_value,
                                          std::int16_t in_fractionPrecision);

/// Year-month field text, blanks around it and one sign before it: Y (1 to 9 digits; a tenth: 22015 by sign) or
/// Y-M (M 1 or 2 digits below 12, nothing after it). Anything else: 22018.
ConversionResult* CharToYearMonthInterval(const char* in_text, std::size_t in_length, YearMonthValueStruct& io_value);

/// Reads 8-bit text into the interval target of kind X (the day-time reader for day-time kinds, with the target's
/// fractional precision for the kinds with seconds), sets the converted length to the value's size and stores the
/// value: the fields carried into the target's fields (a bare number into its leading field; for MINUTE TO SECOND
/// and SECOND, a text "H:M" read as minutes and seconds). A reader's result is returned as it is. A part the target
/// cannot hold, or a month given for YEAR: 22015 invalid. A leading field of more digits than the target's leading
/// precision: 22015 by sign; above 999,999,999: 22018. Fraction digits beyond the fractional precision are cut:
/// 01S07 by sign when a non-zero digit goes. A null text or target buffer raises the assertion exception.
template <TDWType X>
ConversionResult* ConvertToInterval(const char* in_sourceBuffer, std::size_t in_length, SqlData& io_target);
} // namespace IntervalFieldTextReaders

namespace TextToInterval
{
/// The source must be narrow, resp. wide, text and the target of type in_target (assertion exception).
void CheckKinds(const SqlData& in_source, const SqlData& in_target, bool in_wide, TDWType in_type);
} // namespace TextToInterval

template <typename S, TDWType X> class CharToIntervalCvt final : public SqlToSqlCvt<CharToIntervalCvt<S, X>>
{
public:
    static constexpr bool IS_WIDE = std::is_same_v<S, wchar_t*>;

    static void CheckKinds(const SqlData& in_source, const SqlData& in_target)
    {
        TextToInterval::CheckKinds(in_source, in_target, IS_WIDE, X);
    }

    /// The converted length is the value's size, set first; wide text is then narrowed, and a character above
    /// U+00FF gives 22018.
    ConversionResult* ConvertValue(SqlData& in_source, SqlData& io_target)
    {
        io_target.SetConvertedLength(GetTDWImageSize(X));
        return SqlToSqlSupport::ReadSourceText(
            in_source, IS_WIDE,
            [&](const char* in_text, std::size_t in_length)
            { return IntervalFieldTextReaders::ConvertToInterval<X>(in_text, in_length, io_target); });
    }
};

template <TDWType S, TDWType T> struct SqlToSqlConverterFor<STS_CHAR_TO_INTERVAL, S, T>
{
    typedef CharToIntervalCvt<SqlToSqlValue<S>, T> type;
};
} // namespace Support
} // namespace Ovrin
