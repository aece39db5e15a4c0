// The date, time and timestamp texts of the SQL-to-SQL converters, laid out with the fixed-position digit writer.
#include "TypedDataWrapper/Conversions/DateTimeFormatters.h"

#include "Support/Assertions.h"
#include "Support/AutoPtr.h"
#include "Support/ovrin_pow.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/Internal/FixedDigits.h"
#include "TypedDataWrapper/TDWTimestamp.h"

namespace Ovrin
{
namespace Support
{
namespace DateTimeFormatters
{
namespace
{
// Computes the exact length of date, time and timestamp texts and writes them into spans of that
// length. Callers first ask a CharsNeeded function for the size, then pass ConvertToChar a span of
// it; the writers recompute the size and assert that it matches. The timestamp versions are built
// from the date and time ones. Fractions are held in nanoseconds, and AdjustPrecision does the
// cutting and makes the truncation result.
constexpr std::uint32_t MAX_FRACTION = 999999999u;
constexpr std::int16_t MAX_FRACTION_PRECISION = 9;

// Shared by the length calculation and the writer so that they cannot disagree about the point and
// digits. With precision 3 and fraction 0, the time takes 8 characters, or 12 ("12:30:45.000")
// when the keep flag is set.
bool HasFractionPart(std::int16_t in_precision, std::uint32_t in_fraction, bool in_keepZeroFraction)
{
    return 0 != in_precision && (0 != in_fraction || in_keepZeroFraction);
}

/// "." and the precision's first digits of the fraction, cut, at out_text; returns the cut's result.
ConversionResult* WriteFraction(char* out_text, std::uint32_t in_fraction, std::int16_t in_precision)
{
    out_text[0] = '.';
    // in_fraction is a by-value copy, so the cut made here does not reach the caller's value.
    ConversionResult* result = AdjustPrecision(in_fraction, in_precision);
    // Division moves the kept digits down to the units: 123456789 at precision 3 has been cut to
    // 123000000, and dividing by 10^6 gives 123. The fixed width keeps leading zeros, so 5000000
    // is written as "005".
    Internal::WriteFixedDigits(
        out_text + 1, static_cast<unsigned int>(in_precision),
        static_cast<std::uint32_t>(in_fraction / ovrin_pow10(static_cast<short>(9 - in_precision))));
    return result;
}
} // namespace

std::size_t CharsNeededForDate(std::int16_t in_year)
{
    return in_year < 0 ? 11 : 10;
}

std::size_t CharsNeededForTime(std::int16_t in_precision, std::uint32_t in_fraction, bool in_keepZeroFraction)
{
    // The 9 is eight characters of hh:mm:ss plus the point; precision 6 gives 15.
    return HasFractionPart(in_precision, in_fraction, in_keepZeroFraction) ? static_cast<std::size_t>(in_precision) + 9
                                                                           : 8;
}

std::size_t CharsNeededForTimestamp(std::int16_t in_precision, std::int16_t in_year, std::uint32_t in_fraction,
                                    bool in_keepZeroFraction)
{
    return CharsNeededForDate(in_year) + 1 + CharsNeededForTime(in_precision, in_fraction, in_keepZeroFraction);
}

void ConvertToChar(std::int16_t in_year, std::uint16_t in_month, std::uint16_t in_day, std::span<char> out_buffer)
{
    OVRIN_ASSERT(out_buffer.data() && (out_buffer.size() == CharsNeededForDate(in_year)));
    Internal::WriteFixedDate(out_buffer.data(), in_year, in_month, in_day);
}

ConversionResult* ConvertToChar(std::uint16_t in_hour, std::uint16_t in_minute, std::uint16_t in_second,
                                std::uint32_t in_fraction, std::int16_t in_precision, std::span<char> out_buffer,
                                bool in_isKeepTimeZeroFraction)
{
    OVRIN_ASSERT(0 <= in_precision && in_precision <= MAX_FRACTION_PRECISION);
    OVRIN_ASSERT(out_buffer.data() &&
                 (out_buffer.size() == CharsNeededForTime(in_precision, in_fraction, in_isKeepTimeZeroFraction)));
    Internal::WriteFixedTimeOfDay(out_buffer.data(), in_hour, in_minute, in_second);
    if (!HasFractionPart(in_precision, in_fraction, in_isKeepTimeZeroFraction))
        return nullptr;
    return WriteFraction(out_buffer.data() + 8, in_fraction, in_precision);
}

ConversionResult* ConvertToChar(const TDWTimestamp& in_timestamp, std::int16_t in_precision, std::span<char> out_buffer,
                                bool in_isKeepTimestampZeroFraction)
{
    OVRIN_ASSERT(0 <= in_precision && in_precision <= MAX_FRACTION_PRECISION);
    OVRIN_ASSERT(out_buffer.data() &&
                 (out_buffer.size() == CharsNeededForTimestamp(in_precision, in_timestamp.Year, in_timestamp.Fraction,
                                                               in_isKeepTimestampZeroFraction)));
    // The buffer is split at the date's length, 10 or 11, so that each nested call gets a span of
    // exactly the size it asserts.
    const std::size_t date = CharsNeededForDate(in_timestamp.Year);
    ConvertToChar(in_timestamp.Year, in_timestamp.Month, in_timestamp.Day, out_buffer.first(date));
    out_buffer[date] = ' ';
    // The date part yields no result, so the time part's result stands for the whole text.
    return ConvertToChar(in_timestamp.Hour, in_timestamp.Minute, in_timestamp.Second, in_timestamp.Fraction,
                         in_precision, out_buffer.subspan(date + 1), in_isKeepTimestampZeroFraction);
}

ConversionResult* AdjustPrecision(std::uint32_t& io_fraction, std::int16_t in_precision)
{
    OVRIN_ASSERT(io_fraction <= MAX_FRACTION);
    // Also keeps the exponent 9 - in_precision within 0 to 9 for the power below.
    OVRIN_ASSERT(0 <= in_precision && in_precision <= MAX_FRACTION_PRECISION);
    // The remainder is the part beyond the precision: 123456789 at precision 3 leaves 456789. At
    // precision 9 the divisor is 1, so nothing is ever dropped.
    const std::uint32_t dropped =
        io_fraction % static_cast<std::uint32_t>(ovrin_pow10(static_cast<short>(9 - in_precision)));
    if (0 == dropped)
        return nullptr;
    // Subtracting keeps the value in nanoseconds (123000000 in that example) instead of scaling it
    // to the precision.
    io_fraction -= dropped;
    return ConversionResult::FRACTIONAL_TRUNCATION_CONV_RESULT(CONV_FRACTIONAL_ROUNDED_DOWN);
}
} // namespace DateTimeFormatters
} // namespace Support
} // namespace Ovrin
