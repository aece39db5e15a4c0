// TDWTime: the time rules, the text parser and the text form.
#include "TypedDataWrapper/TDWTime.h"

#include "Support/Exceptions/InvalidArgumentException.h"
#include "Support/LocalizableStringVecBuilder.h"
#include "Support/ovrin_throw.h"
#include "TypedDataWrapper/Internal/DateTimeText.h"

#include <cstdio>

namespace Ovrin
{
namespace Support
{
// Turns time text into four numeric fields and back, with the check of the form kept apart from
// the check of the ranges. Set lets ParseTimeText write straight into the fields; if the text is
// refused, it either throws or overwrites them with values that Validate rejects. The constructor
// adds the range check that Set leaves out, and ToString makes the same check before it formats
// anything.
TDWTime::TDWTime(const char* in_text, std::size_t in_length, bool in_throwOnError)
{
    Set(in_text, in_length, in_throwOnError);
    if (in_throwOnError && !IsValid())
        Internal::ThrowTextError(SI_ERR_INVALID_TIME_VALUE, in_text, in_length);
}

void TDWTime::Set(const char* in_text, std::size_t in_length, bool in_throwOnError)
{
    const Internal::TimeTextResult result = Internal::ParseTimeText(in_text, in_length, Hour, Minute, Second, Fraction);
    if (Internal::TimeTextResult::OK == result)
        return;
    if (in_throwOnError)
    {
        Internal::ThrowTextError(Internal::TimeTextResult::FORMAT_ERROR == result ? SI_ERR_INVALID_TIME_FORMAT
                                                                                  : SI_ERR_INVALID_TIME_VALUE,
                                 in_text, in_length);
    }
    // Overwrites whatever the parser had already stored, so IsValid is false after a refused text;
    // 65535 and 4294967295 lie outside the ranges of Validate.
    Hour = Minute = Second = UINT16_MAX;
    Fraction = UINT32_MAX;
}

bool TDWTime::Validate(std::uint16_t in_hour, std::uint16_t in_minute, std::uint16_t in_second,
                       std::uint32_t in_fraction)
{
    return in_hour < 24 && in_minute < 60 && in_second < 62 && in_fraction < 1000000000u;
}

std::string TDWTime::ToString(std::uint16_t in_precision, bool in_keepZeroFraction) const
{
    if (!IsValid())
        Internal::ThrowInvalidValueOperation("ToString");
    if (in_precision >= 10)
    {
        OVRIN_THROW(InvalidArgumentException(SupportError(SI_ERR_INVALID_ARG)));
    }
    char text[32];
    if (in_precision > 0 && (0 != Fraction || in_keepZeroFraction))
    {
        // Nine digits with leading zeros are written first, so that cutting keeps the right
        // places. Fraction 5000000 becomes "005000000", and precision 3 keeps 9 + 3 characters:
        // eight of time, the point and "005".
        std::snprintf(text, sizeof text, "%.2u:%.2u:%.2u.%.*u", static_cast<unsigned>(Hour),
                      static_cast<unsigned>(Minute), static_cast<unsigned>(Second), 9, static_cast<unsigned>(Fraction));
        return std::string(text, 9 + in_precision); // the fraction is cut, never rounded
    }
    const int length = std::snprintf(text, sizeof text, "%.2u:%.2u:%.2u", static_cast<unsigned>(Hour),
                                     static_cast<unsigned>(Minute), static_cast<unsigned>(Second));
    return std::string(text, static_cast<std::size_t>(length));
}
} // namespace Support
} // namespace Ovrin
