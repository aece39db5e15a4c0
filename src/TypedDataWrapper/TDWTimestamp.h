// TDWTimestamp: the value of SQL TIMESTAMP data, laid out as ODBC's SQL_TIMESTAMP_STRUCT.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Ovrin
{
namespace Support
{
/// Assignment never validates; whoever receives a value from outside calls IsValid or Validate.
struct TDWTimestamp
{
    std::int16_t Year = 1900;
    std::uint16_t Month = 1;
    std::uint16_t Day = 1;
    std::uint16_t Hour = 0;
    std::uint16_t Minute = 0;
    std::uint16_t Second = 0;
    std::uint32_t Fraction = 0; // nanoseconds

    TDWTimestamp() = default;

    /// 1900-01-01 00:00:00, then Set; with the throw flag a value breaking the date or time rules throws
    /// SupportException (InvalidTimestampValue).
    TDWTimestamp(const char* in_text, std::size_t in_length, bool in_throwOnError);

    /// Parses [-]yyyy-mm-dd[ [hh:mm:ss[.f...]]] or a time alone (today's local date); form and digits only.
    /// A bad text throws SupportException (InvalidTimestampFormat, InvalidTimestampValue) with the throw flag,
    /// else stores the invalid marker.
    void Set(const char* in_text, std::size_t in_length, bool in_throwOnError);

    bool IsValid() const;
    static bool Validate(std::int16_t in_year, std::uint16_t in_month, std::uint16_t in_day, std::uint16_t in_hour,
                         std::uint16_t in_minute, std::uint16_t in_second, std::uint32_t in_fraction);
    /// Validate with the date's rules for every year but 0 (TDWDate::ValidateCalendar).
    static bool ValidateCalendar(std::int16_t in_year, std::uint16_t in_month, std::uint16_t in_day,
                                 std::uint16_t in_hour, std::uint16_t in_minute, std::uint16_t in_second,
                                 std::uint32_t in_fraction);

    /// "yyyy-mm-dd hh:mm:ss" and, for a precision above 0 with a non-zero fraction or the keep flag, the point and
    /// min(precision, 9) fraction digits, NUL-terminated; the buffer holds min(precision, 9) + 23 bytes. An invalid
    /// timestamp throws InvalidOperationException. Returns the text length.
    std::size_t ToCharArray(char* out_buffer, std::uint16_t in_precision, bool in_keepZeroFraction) const;
    std::string ToString(std::uint16_t in_precision, bool in_keepZeroFraction) const;
};
} // namespace Support
} // namespace Ovrin
