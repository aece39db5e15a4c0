// The interval field text laid out field by field with the fixed-position digit writer.
#include "TypedDataWrapper/ConversionFunctors/IntervalFieldText.h"

#include "TypedDataWrapper/Internal/ConversionText.h"
#include "TypedDataWrapper/Internal/FixedDigits.h"

namespace Ovrin
{
namespace Support
{
namespace
{
/// The separator before the first later field: " " after a day, "-" after a year, ":" otherwise.
char FirstSeparator(const IntervalKindTraits& in_kind)
{
    // Kinds with a single field also fall to the default, but the caller's loop does not run for
    // them.
    switch (in_kind.sqlType)
    {
    case TDW_SQL_INTERVAL_DAY_TO_HOUR:
    case TDW_SQL_INTERVAL_DAY_TO_MINUTE:
    case TDW_SQL_INTERVAL_DAY_TO_SECOND:
        return ' ';
    case TDW_SQL_INTERVAL_YEAR_TO_MONTH:
        return '-';
    default:
        return ':';
    }
}
} // namespace

std::size_t WriteIntervalFieldText(const IntervalKindTraits& in_kind, const IntervalFields& in_value,
                                   std::int32_t in_leadingPrecision, std::int16_t in_fractionPrecision, bool in_pad,
                                   char* out_text)
{
    const std::int64_t digits = Internal::CountDecimalDigits(in_value.fields[0]);
    // Padding only widens: 5 with precision 3 becomes "005", while a value longer than the
    // precision keeps all its digits.
    const std::int64_t width = in_pad && in_leadingPrecision > digits ? in_leadingPrecision : digits;
    const std::int64_t sign = in_value.isNegative ? 1 : 0;
    // The sign uses up the one spare character. With precision 2, 100 and -10 both take three
    // characters and pass, while -100 takes four and is refused.
    if (width + sign > static_cast<std::int64_t>(in_leadingPrecision) + 1)
        return 0;
    const bool fraction = in_kind.hasSeconds && in_fractionPrecision > 0;
    // Tested before anything is written: 1000 does not fit precision 3. With precision 0 the
    // fraction is neither tested nor written, and the caller gets no sign of it.
    if (fraction && !Internal::FitsFixedDigits(in_value.fraction, static_cast<unsigned int>(in_fractionPrecision)))
        return 0;
    char* text = out_text;
    if (sign)
        *text++ = '-';
    Internal::WriteFixedDigits(text, static_cast<unsigned int>(width), in_value.fields[0]);
    text += width;
    for (unsigned int i = 1; i <= in_kind.followingFields; ++i)
    {
        // Only the width matters, so a minute of 75 is written as it stands. A refusal here comes
        // after the leading field was written, so the buffer then holds partial text.
        if (in_value.fields[i] > 99)
            return 0;
        *text++ = 1 == i ? FirstSeparator(in_kind) : ':';
        Internal::WriteFixedDigits(text, 2, in_value.fields[i]);
        text += 2;
    }
    if (fraction)
    {
        *text++ = '.';
        Internal::WriteFixedDigits(text, static_cast<unsigned int>(in_fractionPrecision), in_value.fraction);
        text += in_fractionPrecision;
    }
    // The returned length is the only mark of where the text ends; a caller that needs a
    // terminator adds it there.
    return static_cast<std::size_t>(text - out_text);
}
} // namespace Support
} // namespace Ovrin
