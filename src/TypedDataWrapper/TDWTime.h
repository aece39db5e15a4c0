// TDWTime: the value of SQL TIME data, with fractional seconds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Ovrin
{
namespace Support
{
/// Unlike ODBC's SQL_TIME_STRUCT it carries the fraction (nanoseconds). Assignment never validates.
struct TDWTime
{
    std::uint16_t Hour = 0;     // 0 to 23
    std::uint16_t Minute = 0;   // 0 to 59
    std::uint16_t Second = 0;   // 0 to 61 (leap seconds)
    std::uint16_t Reserved = 0; // always zero, so that an image of the value is deterministic
    std::uint32_t Fraction = 0; // nanoseconds, below 1,000,000,000

    TDWTime() = default;

    /// Midnight, then Set; with the throw flag a value outside the ranges throws SupportException
    /// (InvalidTimeValue).
    TDWTime(const char* in_text, std::size_t in_length, bool in_throwOnError);

    /// Parses hh:mm:ss[.fffffffff] (form and digits only, no ranges). A bad text throws SupportException
    /// (InvalidTimeFormat, InvalidTimeValue) with the throw flag, else stores the invalid marker.
    void Set(const char* in_text, std::size_t in_length, bool in_throwOnError);

    bool IsValid() const { return Validate(Hour, Minute, Second, Fraction); }
    static bool Validate(std::uint16_t in_hour, std::uint16_t in_minute, std::uint16_t in_second,
                         std::uint32_t in_fraction);

    /// "hh:mm:ss" and, for a precision above 0 with a non-zero fraction or the keep flag, the point and that many
    /// fraction digits (cut, not rounded). An invalid time throws InvalidOperationException, a precision of 10
    /// or more InvalidArgumentException.
    std::string ToString(std::uint16_t in_precision, bool in_keepZeroFraction) const;
};
} // namespace Support
} // namespace Ovrin
