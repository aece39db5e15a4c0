// Time and timestamp values of the date-time tests, built from their fields in one call.
#pragma once

#include "TypedDataWrapper/TDWTime.h"
#include "TypedDataWrapper/TDWTimestamp.h"

#include <cstdint>

namespace OvrinTest
{
// Fills a time or timestamp structure field by field from plain integers. Nothing is checked here,
// so a test can also build values that a conversion has to refuse, such as hour 24, month 100 or a
// fraction of 1000000000.
inline Ovrin::Support::TDWTime Time(std::uint16_t in_hour, std::uint16_t in_minute, std::uint16_t in_second,
                                    std::uint32_t in_fraction)
{
    Ovrin::Support::TDWTime value;
    value.Hour = in_hour;
    value.Minute = in_minute;
    value.Second = in_second;
    // Counts billionths of a second, so 500000000 is half a second and 999999999 the largest valid
    // value.
    value.Fraction = in_fraction;
    return value;
}

inline Ovrin::Support::TDWTimestamp Timestamp(std::int16_t in_year, std::uint16_t in_month, std::uint16_t in_day,
                                              std::uint16_t in_hour, std::uint16_t in_minute, std::uint16_t in_second,
                                              std::uint32_t in_fraction)
{
    Ovrin::Support::TDWTimestamp value;
    value.Year = in_year;
    value.Month = in_month;
    value.Day = in_day;
    value.Hour = in_hour;
    value.Minute = in_minute;
    value.Second = in_second;
    // Same unit as in Time: 10000000 is one hundredth of a second, shown as ".01" at precision 2.
    value.Fraction = in_fraction;
    return value;
}
} // namespace OvrinTest
