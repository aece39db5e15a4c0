// TDWDate: the value of SQL DATE data, laid out as ODBC's SQL_DATE_STRUCT.
#pragma once

#include <cstdint>
#include <string>

namespace Ovrin
{
namespace Support
{
/// Assignment never validates; whoever receives a value from outside calls IsValid or Validate.
struct TDWDate
{
    std::int16_t Year = 1900; // not 0 (Validate: -9999 to 9999); negative years are BC (-1 is 1 BC)
    std::uint16_t Month = 1;  // 1 to 12
    std::uint16_t Day = 1;    // 1 to the days of the month (proleptic Gregorian calendar)

    bool IsValid() const { return Validate(Year, Month, Day); }

    /// The date rules: year -9999 to 9999 without 0, month 1 to 12, day within the month, leap years by the
    /// proleptic Gregorian rule on the astronomical year (1 BC is year 0).
    static bool Validate(std::int16_t in_year, std::uint16_t in_month, std::uint16_t in_day);

    /// The rules of Validate for every year of the 16-bit range but 0: an application's date structure and the
    /// server's dates hold years after 9999 (and before 9999 BC).
    static bool ValidateCalendar(std::int16_t in_year, std::uint16_t in_month, std::uint16_t in_day);

    /// "YYYY-MM-DD" (a negative year as "-0044"); an invalid date throws InvalidOperationException.
    std::string ToString() const;
};

/// Days of the months, entry 0 unused.
extern const std::uint16_t MONTH_DAYS[13];
extern const std::uint16_t MONTH_DAYS_LEAP[13];
} // namespace Support
} // namespace Ovrin
