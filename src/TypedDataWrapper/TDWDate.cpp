// TDWDate: the date rules and the text form.
#include "TypedDataWrapper/TDWDate.h"

#include "TypedDataWrapper/Internal/DateTimeText.h"

#include <cstdio>

namespace Ovrin
{
namespace Support
{
const std::uint16_t MONTH_DAYS[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
const std::uint16_t MONTH_DAYS_LEAP[13] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool TDWDate::Validate(std::int16_t in_year, std::uint16_t in_month, std::uint16_t in_day)
{
    // Narrows the year first; the calendar rules are shared with ValidateCalendar.
    return in_year >= -9999 && in_year <= 9999 && ValidateCalendar(in_year, in_month, in_day);
}

bool TDWDate::ValidateCalendar(std::int16_t in_year, std::uint16_t in_month, std::uint16_t in_day)
{
    if (0 == in_day || 0 == in_year)
        return false;
    // Must precede the table lookup below, where the month is the index.
    if (in_month < 1 || in_month > 12)
        return false;
    // The astronomical year: 1 BC is year 0.
    const int year = in_year >= 1 ? in_year : in_year + 1;
    // Year -1 becomes 0 and is leap, so 29 February of 1 BC is valid; -4 becomes -3 and is not.
    // 1900 fails the century rule, 2000 passes it.
    const bool leap = 0 == year % 4 && (0 != year % 100 || 0 == year % 400);
    return in_day <= (leap ? MONTH_DAYS_LEAP : MONTH_DAYS)[in_month];
}

std::string TDWDate::ToString() const
{
    if (!IsValid())
        Internal::ThrowInvalidValueOperation("ToString");
    // The longest valid text, "-9999-12-31", takes 11 characters and the terminator. The precision
    // in %.4d counts digits without the sign, so -44 prints as "-0044".
    char text[16];
    const int length = std::snprintf(text, sizeof text, "%.4d-%.2u-%.2u", static_cast<int>(Year),
                                     static_cast<unsigned>(Month), static_cast<unsigned>(Day));
    return std::string(text, static_cast<std::size_t>(length));
}
} // namespace Support
} // namespace Ovrin
