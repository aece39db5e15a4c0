// CIntervalTypesConversion: interval literals of application interval structures, built on the stack.
#include "TypedDataWrapper/ConversionFunctors/CIntervalTypesConversion.h"

#include "Support/PlatformAbstraction/NumberConverter.h"
#include "TypedDataWrapper/ConversionFunctors/CToSqlFunctorSupport.h"
#include "TypedDataWrapper/ConversionFunctors/FunctorResults.h"
#include "TypedDataWrapper/ConversionFunctors/IntervalToIntervalTypesConversion.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/IConversionListener.h"
#include "TypedDataWrapper/TDWIntervalTypes.h"

#include <cstring>

namespace Ovrin
{
namespace Support
{
IntervalFields CIntervalTypesConversion::ReadCIntervalFields(const IntervalKindTraits& in_kind,
                                                             const SQL_INTERVAL_STRUCT& in_value)
{
    IntervalFields value;
    value.isNegative = SQL_TRUE == in_value.interval_sign;
    if (IsYearMonthIntervalKind(in_kind))
    {
        const std::uint32_t slots[] = {in_value.intval.year_month.year, in_value.intval.year_month.month};
        for (unsigned int i = 0; i <= in_kind.followingFields; ++i)
            value.fields[i] = slots[Impl::LeadingSlot(in_kind) + i];
        return value;
    }
    const SQL_DAY_SECOND_STRUCT& daySecond = in_value.intval.day_second;
    const std::uint32_t slots[] = {daySecond.day, daySecond.hour, daySecond.minute, daySecond.second};
    for (unsigned int i = 0; i <= in_kind.followingFields; ++i)
        value.fields[i] = slots[Impl::LeadingSlot(in_kind) + i];
    if (in_kind.hasSeconds)
        value.fraction = daySecond.fraction;
    return value;
}

bool CIntervalTypesConversion::ValidateCIntervalFields(const IntervalKindTraits& in_kind,
                                                       const IntervalFields& in_value)
{
    const std::uint32_t* const f = in_value.fields;
    switch (in_kind.sqlType)
    {
    case TDW_SQL_INTERVAL_SECOND:
        return TDWSecondInterval::Validate(f[0], in_value.fraction);
    case TDW_SQL_INTERVAL_YEAR_TO_MONTH:
        return TDWYearMonthInterval::Validate(f[0], f[1]);
    case TDW_SQL_INTERVAL_DAY_TO_HOUR:
        return TDWDayHourInterval::Validate(f[0], f[1]);
    case TDW_SQL_INTERVAL_DAY_TO_MINUTE:
        return TDWDayMinuteInterval::Validate(f[0], f[1], f[2]);
    case TDW_SQL_INTERVAL_DAY_TO_SECOND:
        return TDWDaySecondInterval::Validate(f[0], f[1], f[2], f[3], in_value.fraction);
    case TDW_SQL_INTERVAL_HOUR_TO_MINUTE:
        return TDWHourMinuteInterval::Validate(f[0], f[1]);
    case TDW_SQL_INTERVAL_HOUR_TO_SECOND:
        return TDWHourSecondInterval::Validate(f[0], f[1], f[2], in_value.fraction);
    case TDW_SQL_INTERVAL_MINUTE_TO_SECOND:
        return TDWMinuteSecondInterval::Validate(f[0], f[1], in_value.fraction);
    default:
        return TDWSingleFieldInterval::Validate(f[0]);
    }
}

void CIntervalTypesConversion::ConvertToText(const IntervalKindTraits& in_kind, const SQL_INTERVAL_STRUCT& in_value,
                                             std::int32_t in_leadingPrecision, std::int16_t in_fractionPrecision,
                                             void* in_target, EncodingType in_encoding, bool in_wide, long& io_length,
                                             IConversionListener& in_listener, bool in_pad)
{
    IntervalFields value = ReadCIntervalFields(in_kind, in_value);
    if (!ValidateCIntervalFields(in_kind, value))
    {
        FunctorResults::PostInvalidIntervalFieldOverflow(in_listener);
        return;
    }
    if (static_cast<std::int64_t>(
            NumberConverter::Integer_Only_Impl<unsigned int>::GetNumberOfDigits(value.fields[0])) > in_leadingPrecision)
    {
        in_listener.Post(ConversionResult::MAKE_INVALID_LEADING_PRECISION());
        return;
    }
    if (in_kind.hasSeconds && 0 != in_fractionPrecision &&
        NumberConverter::Integer_Only_Impl<unsigned int>::GetNumberOfDigits(value.fraction) > in_fractionPrecision)
    {
        in_listener.Post(ConversionResult::MAKE_INVALID_FRACTIONAL_PRECISION());
        value.fraction = 0;
    }
    // The precisions are 0 to 9 (the builder refuses others), so the literal fits the stack buffer.
    char literal[INTERVAL_FIELD_TEXT_CAPACITY];
    const std::size_t length =
        WriteIntervalFieldText(in_kind, value, in_leadingPrecision, in_fractionPrecision, in_pad, literal);
    const std::int64_t bytes =
        static_cast<std::int64_t>(length) * (in_wide ? CharacterCodeUnitWidth(in_encoding) : std::int64_t{1});
    if (0 == length || bytes > io_length)
    {
        FunctorResults::PostStringTruncationError(in_listener);
        return;
    }
    if (!in_target)
        return;
    if (!in_wide)
        std::memcpy(in_target, literal, length);
    else if (!WidenParameterText(literal, static_cast<long>(length), in_target, bytes, in_encoding))
    {
        FunctorResults::PostStringTruncationError(in_listener);
        return;
    }
    io_length = static_cast<long>(bytes);
}
} // namespace Support
} // namespace Ovrin
