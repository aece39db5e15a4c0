// The date, time and timestamp texts of the SQL-to-SQL converters: fixed layouts written into a span of exactly the
// length they need, fraction digits beyond the precision cut (never rounded) with 01S07, and that cut on its own.
#pragma once

#include "Support/Assertions.h"
#include "Support/AutoPtr.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/Conversions/SqlToSqlConverter.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace Ovrin
{
namespace Support
{
struct TDWTimestamp;

/// The fields are validated by the callers; the formatters raise the assertion exception when the span is not of
/// the length named or the precision is outside 0 to 9. Results are owned by the caller.
namespace DateTimeFormatters
{
/// YYYY-MM-DD, with "-" before a negative year: 11 characters for a negative year, else 10.
std::size_t CharsNeededForDate(std::int16_t in_year);

/// hh:mm:ss, with "." and the first p fraction digits when the precision p is not 0 and the fraction is not 0 or
/// the keep flag is set: p + 9 characters, else 8.
std::size_t CharsNeededForTime(std::int16_t in_precision, std::uint32_t in_fraction, bool in_keepZeroFraction);

/// The date, " ", and the time as above: p + 20 or 19 characters, one more with a negative year.
std::size_t CharsNeededForTimestamp(std::int16_t in_precision, std::int16_t in_year, std::uint32_t in_fraction,
                                    bool in_keepZeroFraction);

void ConvertToChar(std::int16_t in_year, std::uint16_t in_month, std::uint16_t in_day, std::span<char> out_buffer);

/// Null, or 01S07 (rounded down) when fraction digits beyond the precision were dropped from the text.
ConversionResult* ConvertToChar(std::uint16_t in_hour, std::uint16_t in_minute, std::uint16_t in_second,
                                std::uint32_t in_fraction, std::int16_t in_precision, std::span<char> out_buffer,
                                bool in_isKeepTimeZeroFraction);

ConversionResult* ConvertToChar(const TDWTimestamp& in_timestamp, std::int16_t in_precision, std::span<char> out_buffer,
                                bool in_isKeepTimestampZeroFraction);

/// Cuts a nanosecond fraction (at most 999,999,999) to the precision's digits: null, or 01S07 (rounded down) when
/// non-zero digits were dropped.
ConversionResult* AdjustPrecision(std::uint32_t& io_fraction, std::int16_t in_precision);

/// Writes a text of in_length characters, which in_format writes into the span it is given (returning null or its
/// result), into a character target: a narrow target receives it directly; for a wide one it is written into a
/// local buffer of Capacity characters first (a longer text raises the assertion exception) and widened into one
/// code unit per character. The converted length and the length become the text's bytes; a target that grants
/// another length, or a failed widening, raises the assertion exception.
template <std::size_t Capacity, typename Format>
ConversionResult* WriteText(SqlData& io_target, std::size_t in_length, bool in_wide, Format&& in_format)
{
    if (!in_wide)
    {
        io_target.SetConvertedLength(static_cast<std::int64_t>(in_length));
        OVRIN_ASSERT(SqlToSqlSupport::GrantLength(io_target, in_length) == in_length);
        return in_format(std::span<char>(reinterpret_cast<char*>(io_target.GetBuffer()), in_length));
    }
    char buffer[Capacity];
    OVRIN_ASSERT(in_length <= sizeof(buffer));
    AutoPtr<ConversionResult> result(in_format(std::span<char>(buffer, in_length)));
    const std::uint64_t bytes = in_length * SqlToSqlSupport::CodeUnitBytes(io_target);
    io_target.SetConvertedLength(static_cast<std::int64_t>(bytes));
    OVRIN_ASSERT(SqlToSqlSupport::GrantLength(io_target, bytes) == bytes);
    OVRIN_ASSERT(SqlToSqlSupport::WidenInto(buffer, in_length, io_target));
    return result.Detach();
}
} // namespace DateTimeFormatters
} // namespace Support
} // namespace Ovrin
