// The interval values (unsigned fields and a sign) and the small interval text functions shared by the interval
// converters.
#pragma once

#include "TypedDataWrapper/TDWType.h"

#include <cstddef>
#include <cstdint>

namespace Ovrin
{
namespace Support
{
enum class NumberParse : std::uint8_t;

/// What a parse of day-to-second text found.
enum class TDWIntervalParse : std::uint8_t
{
    PARSED,            // the fields were stored
    NOT_AN_INTERVAL,   // a missing separator, or a field that is not digits only or not a 32-bit number
    FIELD_OUT_OF_RANGE // stored, but day above 999,999,999, hour above 23, or minute or second above 59
};

/// The leading field of every interval takes at most nine digits, whatever the declared leading precision.
constexpr std::uint32_t INTERVAL_LEADING_FIELD_MAX = 999999999u;

// Each value is a plain record: its fields in the order listed, the sign after the last field, and padding bytes
// that are always zero (so that an image of the value is deterministic). A new value is all zero and positive.
// IsValid tests the leading field and the fields below their limits except Fraction; the static Validate also
// tests Fraction (below 10^9).

/// INTERVAL YEAR, MONTH, DAY, HOUR, MINUTE.
struct TDWSingleFieldInterval
{
    std::uint32_t Value = 0;
    bool IsNegative = false;
    std::uint8_t Padding[3] = {};

    bool IsValid() const { return Validate(Value); }
    static bool Validate(std::uint32_t in_value) { return in_value <= INTERVAL_LEADING_FIELD_MAX; }
};

/// INTERVAL SECOND; the fraction counts units of the value's fraction precision.
struct TDWSecondInterval
{
    std::uint32_t Second = 0;
    std::uint32_t Fraction = 0;
    bool IsNegative = false;
    std::uint8_t Padding[3] = {};

    bool IsValid() const { return Second <= INTERVAL_LEADING_FIELD_MAX; }
    static bool Validate(std::uint32_t in_second, std::uint32_t in_fraction);
};

/// INTERVAL YEAR TO MONTH.
struct TDWYearMonthInterval
{
    std::uint32_t Year = 0;
    std::uint32_t Month = 0;
    bool IsNegative = false;
    std::uint8_t Padding[3] = {};

    bool IsValid() const { return Validate(Year, Month); }
    static bool Validate(std::uint32_t in_year, std::uint32_t in_month);
};

/// INTERVAL DAY TO HOUR.
struct TDWDayHourInterval
{
    std::uint32_t Day = 0;
    std::uint32_t Hour = 0;
    bool IsNegative = false;
    std::uint8_t Padding[3] = {};

    bool IsValid() const { return Validate(Day, Hour); }
    static bool Validate(std::uint32_t in_day, std::uint32_t in_hour);
};

/// INTERVAL DAY TO MINUTE.
struct TDWDayMinuteInterval
{
    std::uint32_t Day = 0;
    std::uint32_t Hour = 0;
    std::uint32_t Minute = 0;
    bool IsNegative = false;
    std::uint8_t Padding[3] = {};

    bool IsValid() const { return Validate(Day, Hour, Minute); }
    static bool Validate(std::uint32_t in_day, std::uint32_t in_hour, std::uint32_t in_minute);
};

/// INTERVAL DAY TO SECOND.
struct TDWDaySecondInterval
{
    std::uint32_t Day = 0;
    std::uint32_t Hour = 0;
    std::uint32_t Minute = 0;
    std::uint32_t Second = 0;
    std::uint32_t Fraction = 0;
    bool IsNegative = false;
    std::uint8_t Padding[3] = {};

    bool IsValid() const;
    static bool Validate(std::uint32_t in_day, std::uint32_t in_hour, std::uint32_t in_minute, std::uint32_t in_second,
                         std::uint32_t in_fraction);

    /// Parses as TryFromString. A text that is not an interval throws SupportException
    /// (InvalidDaySecondIntervalValue, the text after the sign) with the throw flag, else sets every field to all
    /// ones. Fields out of range are an error with the flag only. A null text raises the assertion exception.
    void Set(const char* in_text, std::size_t in_length, bool in_throwOnError);
    void Set(const char* in_text, bool in_throwOnError);

    /// Parses [+|-]d h:m:s.f (the four separators are required, the text ends at a NUL; each field digits only)
    /// without raising: the fields and the reason (the fields are unspecified for NOT_AN_INTERVAL). A zero value is
    /// positive. The text must not be null.
    TDWIntervalParse TryFromString(const char* in_text, std::size_t in_length);
};

/// INTERVAL HOUR TO MINUTE.
struct TDWHourMinuteInterval
{
    std::uint32_t Hour = 0;
    std::uint32_t Minute = 0;
    bool IsNegative = false;
    std::uint8_t Padding[3] = {};

    bool IsValid() const { return Hour <= INTERVAL_LEADING_FIELD_MAX && Minute < 60; }
    static bool Validate(std::uint32_t in_hour, std::uint32_t in_minute);
};

/// INTERVAL HOUR TO SECOND.
struct TDWHourSecondInterval
{
    std::uint32_t Hour = 0;
    std::uint32_t Minute = 0;
    std::uint32_t Second = 0;
    std::uint32_t Fraction = 0;
    bool IsNegative = false;
    std::uint8_t Padding[3] = {};

    bool IsValid() const;
    static bool Validate(std::uint32_t in_hour, std::uint32_t in_minute, std::uint32_t in_second,
                         std::uint32_t in_fraction);
};

/// INTERVAL MINUTE TO SECOND.
struct TDWMinuteSecondInterval
{
    std::uint32_t Minute = 0;
    std::uint32_t Second = 0;
    std::uint32_t Fraction = 0;
    bool IsNegative = false;
    std::uint8_t Padding[3] = {};

    bool IsValid() const { return Minute <= INTERVAL_LEADING_FIELD_MAX && Second < 60; }
    static bool Validate(std::uint32_t in_minute, std::uint32_t in_second, std::uint32_t in_fraction);
};

/// Bytes needed for the text of a C interval of the type, sign and NUL included. The sum is formed in 64 bits; a
/// leading or fraction precision outside 0 to 9 throws BadPrecisionException.
std::uint64_t ComputeCIntervalToSqlCharSize(TDWType in_cIntervalType, std::int32_t in_leadingPrecision,
                                            std::int16_t in_fractionPrecision);

/// The same for one C interval type known at compile time.
template <TDWType T>
std::uint64_t ComputeCIntervalToSqlCharSize(std::int32_t in_leadingPrecision, std::int16_t in_fractionPrecision)
{
    return ComputeCIntervalToSqlCharSize(T, in_leadingPrecision, in_fractionPrecision);
}

/// Writes the value right-aligned before a NUL in the last byte of the buffer, with '-' before it when negative,
/// padded with zeros to in_leadingPrecision digits when asked; returns the first character written. The
/// precision must be at most in_length - 2 (assertion exception).
char* GetLeadingIntervalField(std::uint32_t in_value, bool in_isNegative, std::int32_t in_leadingPrecision,
                              char* io_buffer, std::uint16_t in_length, bool in_pad);

/// Skips leading blanks and one sign; returns false when the sign was '-'.
bool LTrimAndGetSign(const char*& io_text, std::size_t& io_length);

/// Parses the count + 1 slices between the delimiter positions into the first targets (strict unsigned 32-bit
/// numbers) and sets the remaining targets to 0; returns the reason of the first slice that is no such number (its
/// index in *out_failedSlice when given), its target and the later ones then left as they were.
template <std::size_t N>
NumberParse TryConvertSlices(const char* in_source, std::size_t in_length, const std::size_t* in_positions,
                             std::size_t in_count, std::uint32_t* (&out_targets)[N], std::size_t* out_failedSlice);

/// As TryConvertSlices; a slice that is no number raises the number parser's exception for its text.
template <std::size_t N>
void ConvertSlices(const char* in_source, std::size_t in_length, const std::size_t* in_positions, std::size_t in_count,
                   std::uint32_t* (&out_targets)[N]);
} // namespace Support
} // namespace Ovrin
