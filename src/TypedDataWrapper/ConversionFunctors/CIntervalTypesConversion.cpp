// CIntervalTypesConversion: interval literals of application interval structures, built on the stack.
#include "TypedDataWrapper/ConversionFunctors/CIntervalTypesConversion.h"

#include "Support/PlatformAbstraction/NumberConverter.h"
#include "TypedDataWrapper/ConversionFunctors/CToSqlFunctorSupport.h"
#include "TypedDataWrapper/ConversionFunctors/FunctorResults.h"
#include "TypedDataWrapper/ConversionFunctors/IntervalFieldEngine.h"
#include "TypedDataWrapper/ConversionFunctors/IntervalToIntervalTypesConversion.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/IConversionListener.h"
#include "TypedDataWrapper/TDWExactNumericType.h"
#include "TypedDataWrapper/TDWIntervalTypes.h"

#include "Support/ovrin_pow.h"

#include <cstring>
#include <limits>

namespace Ovrin
{
namespace Support
{
// Turns application interval structures into interval literals, SQL interval values and exact
// numerics. The structure's union is first flattened into an array with the leading field at index
// 0, and the caller's kind traits decide how many entries count. The text path then validates the
// fields, formats them in a stack buffer and copies out a literal that fits whole. The interval
// path lines source and target fields up in common slots and rescales the fraction separately.
// Problems go to the listener: the text and numeric paths stop there without reporting a new
// length, while the interval path posts and still stores a value.
IntervalFields CIntervalTypesConversion::ReadCIntervalFields(const IntervalKindTraits& in_kind,
                                                             const SQL_INTERVAL_STRUCT& in_value)
{
    IntervalFields value;
    value.isNegative = SQL_TRUE == in_value.interval_sign;
    // The caller's kind picks the union member; the interval_type stored in the structure is not
    // consulted, so a kind that disagrees with the data reads the wrong member.
    if (IsYearMonthIntervalKind(in_kind))
    {
        const std::uint32_t slots[] = {in_value.intval.year_month.year, in_value.intval.year_month.month};
        for (unsigned int i = 0; i <= in_kind.followingFields; ++i)
            value.fields[i] = slots[Impl::LeadingSlot(in_kind) + i];
        return value;
    }
    const SQL_DAY_SECOND_STRUCT& daySecond = in_value.intval.day_second;
    const std::uint32_t slots[] = {daySecond.day, daySecond.hour, daySecond.minute, daySecond.second};
    // The bound is inclusive because followingFields leaves out the leading field. HOUR TO SECOND
    // starts at slot 1 with two following fields, so hour, minute and second land in fields 0 to
    // 2.
    for (unsigned int i = 0; i <= in_kind.followingFields; ++i)
        value.fields[i] = slots[Impl::LeadingSlot(in_kind) + i];
    // Whatever the application left in the fraction of a kind without seconds is ignored.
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
    // SECOND has its own case, apart from the other single fields, because its fraction must be
    // checked too.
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
        // Year, month, day, hour and minute alone end here, as would any kind added without a case
        // of its own.
        return TDWSingleFieldInterval::Validate(f[0]);
    }
}

// False means the conversion must stop, with the reason already posted. True can still follow a
// post, because an oversized fraction is replaced by 0 and the rest of the value is kept.
// out_value is filled in either case.
bool CIntervalTypesConversion::CheckCIntervalFields(const IntervalKindTraits& in_kind,
                                                    const SQL_INTERVAL_STRUCT& in_value,
                                                    std::int32_t in_leadingPrecision, std::int16_t in_fractionPrecision,
                                                    IConversionListener& in_listener, IntervalFields& out_value)
{
    out_value = ReadCIntervalFields(in_kind, in_value);
    if (!ValidateCIntervalFields(in_kind, out_value))
    {
        FunctorResults::PostInvalidIntervalFieldOverflow(in_listener);
        return false;
    }
    // A leading field of 100 has three digits and is refused at leading precision 2, even though
    // the field validation accepted it.
    if (static_cast<std::int64_t>(NumberConverter::Integer_Only_Impl<unsigned int>::GetNumberOfDigits(
            out_value.fields[0])) > in_leadingPrecision)
    {
        in_listener.Post(ConversionResult::MAKE_INVALID_LEADING_PRECISION());
        return false;
    }
    // At precision 3 a fraction of 1234 has four digits, so it is posted and becomes 0. Precision
    // 0 skips the test, since no fraction digits are written then.
    if (in_kind.hasSeconds && 0 != in_fractionPrecision &&
        NumberConverter::Integer_Only_Impl<unsigned int>::GetNumberOfDigits(out_value.fraction) > in_fractionPrecision)
    {
        in_listener.Post(ConversionResult::MAKE_INVALID_FRACTIONAL_PRECISION());
        out_value.fraction = 0;
    }
    return true;
}

// On entry io_length is the room in bytes; it becomes the bytes written once the literal has been
// stored, and keeps its old value on every earlier return.
void CIntervalTypesConversion::ConvertToText(const IntervalKindTraits& in_kind, const SQL_INTERVAL_STRUCT& in_value,
                                             std::int32_t in_leadingPrecision, std::int16_t in_fractionPrecision,
                                             void* in_target, EncodingType in_encoding, bool in_wide, long& io_length,
                                             IConversionListener& in_listener, bool in_pad)
{
    IntervalFields value;
    if (!CheckCIntervalFields(in_kind, in_value, in_leadingPrecision, in_fractionPrecision, in_listener, value))
        return;
    // The precisions are 0 to 9 (the builder refuses others), so the literal fits the stack buffer.
    char literal[INTERVAL_FIELD_TEXT_CAPACITY];
    const std::size_t length =
        WriteIntervalFieldText(in_kind, value, in_leadingPrecision, in_fractionPrecision, in_pad, literal);
    // The room is in bytes while the literal is counted in characters: 10 characters in a two-byte
    // encoding need 20 bytes.
    const std::int64_t bytes =
        static_cast<std::int64_t>(length) * (in_wide ? CharacterCodeUnitWidth(in_encoding) : std::int64_t{1});
    // A length of 0 from the writer is treated like a literal that is too long. The test comes
    // before any copy, so the target never receives a cut literal.
    if (0 == length || bytes > io_length)
    {
        FunctorResults::PostStringTruncationError(in_listener);
        return;
    }
    // A null target still gets all the checks and their posts, but io_length stays at the room
    // passed in.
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
// Rescales a fraction exactly or gives 0 with a post; it does not round. From precision 1 to 3, 5
// becomes 500; from 4 to 2, 1200 becomes 12, while 1234 fails on the remainder 34.
std::uint32_t CIntervalTypesConversion::CTSConvertFractionalSeconds(std::uint32_t in_fraction,
                                                                    std::int16_t in_sourcePrecision,
                                                                    std::int16_t in_targetPrecision,
                                                                    IConversionListener& in_listener)
{
    // The 0 returned here looks like a real zero fraction, so the caller carries on and the post
    // is the one sign of failure.
    const auto fail = [&]
    {
        FunctorResults::PostInvalidIntervalFieldOverflow(in_listener);
        return std::uint32_t{0};
    };
    if (in_sourcePrecision < 0 || in_targetPrecision < 0)
        return fail();
    if (0 == in_sourcePrecision)
        return 0 == in_fraction ? 0 : fail();
    // Needed ahead of the division below: 1000 at source precision 3 would otherwise divide evenly
    // and come back as a fraction of 1 at target precision 0.
    if (0 != in_fraction && 0 == in_targetPrecision)
        return fail();
    if (in_sourcePrecision == in_targetPrecision)
        return in_fraction;
    if (in_targetPrecision > in_sourcePrecision)
    {
        const int added = in_targetPrecision - in_sourcePrecision;
        if (added >= 10)
            return fail();
        // With at most nine digits added the product stays below 4.3 * 10^18, so it cannot
        // overflow 64 bits and the 32-bit limit can be tested afterwards. From precision 1 to 10,
        // 5 gives 5000000000 and fails.
        const std::uint64_t product = std::uint64_t{in_fraction} * Impl::POWERS_OF_TEN[added];
        return product > std::numeric_limits<std::uint32_t>::max() ? fail() : static_cast<std::uint32_t>(product);
    }
    const int dropped = in_sourcePrecision - in_targetPrecision;
    // A fraction is below 10^10, so beyond ten dropped digits only zero divides.
    const std::uint64_t divisor = Impl::POWERS_OF_TEN[dropped < 19 ? dropped : 19];
    return 0 == in_fraction % divisor ? static_cast<std::uint32_t>(in_fraction / divisor) : fail();
}

void CIntervalTypesConversion::ConvertToInterval(const IntervalKindTraits& in_source,
                                                 const IntervalKindTraits& in_target,
                                                 const SQL_INTERVAL_STRUCT& in_value, std::int16_t in_sourcePrecision,
                                                 void* out_target, std::int16_t in_targetPrecision,
                                                 std::int32_t in_targetLeading, long& io_length,
                                                 IConversionListener& in_listener)
{
    const IntervalFields value = ReadCIntervalFields(in_source, in_value);
    IntervalSlotValues slots;
    const unsigned int sourceFirst = Impl::LeadingSlot(in_source);
    // Fields move from their place within the kind to their place within the family, so that kinds
    // with different leading fields line up.
    for (unsigned int i = 0; i <= in_source.followingFields; ++i)
        slots.slots[sourceFirst + i] = value.fields[i];
    // The mapping learns just whether a fraction exists; its digits are rescaled separately below.
    IntervalFieldMapping mapping =
        MapIntervalFields(in_source, in_target, slots, in_source.hasSeconds && 0 != value.fraction,
                          IntervalFieldPolicyOf(IntervalFieldPolicyRow::C_PARAMETER));
    // A reference into the mapping: setting it to 0 changes both the value stored at the end and
    // what tooManyDigits sees.
    std::uint64_t& leading = mapping.target.slots[Impl::LeadingSlot(in_target)];
    const auto tooManyDigits = [&]
    {
        return static_cast<std::int64_t>(NumberConverter::Integer_Only_Impl<unsigned long long>::GetNumberOfDigits(
                   leading)) > in_targetLeading;
    };
    // A carried leading field of 120 at leading precision 2 is posted and stored as 0. Without a
    // carry the 120 is kept, and the digit test further down posts the overflow by sign.
    if (mapping.carried && (leading > std::numeric_limits<std::uint32_t>::max() || tooManyDigits()))
    {
        FunctorResults::PostInvalidIntervalFieldOverflow(in_listener);
        leading = 0;
    }
    if (mapping.lostPart)
        FunctorResults::PostInvalidIntervalFieldOverflow(in_listener);
    std::uint32_t fraction = 0;
    if (in_source.hasSeconds && in_target.hasSeconds)
        fraction = CTSConvertFractionalSeconds(value.fraction, in_sourcePrecision, in_targetPrecision, in_listener);
    // Set before the null test, so a caller without a target still learns the size.
    io_length = static_cast<long>(GetTDWImageSize(in_target.sqlType));
    if (tooManyDigits())
        FunctorResults::PostIntervalFieldOverflow(value.isNegative, in_listener);
    if (out_target)
        StoreSqlIntervalValue(in_target, mapping.target, fraction, value.isNegative, out_target);
}
std::uint32_t CIntervalTypesConversion::ReadSingleField(const IntervalKindTraits& in_kind,
                                                        const SQL_INTERVAL_STRUCT& in_value)
{
    return ReadCIntervalFields(in_kind, in_value).fields[0];
}

void CIntervalTypesConversion::PostNumberOutOfRange(bool in_negative, IConversionListener& in_listener)
{
    FunctorResults::PostNumericOutOfRange(in_negative, in_listener);
}

void CIntervalTypesConversion::ConvertCIntervalToSqlExactNumeric(const IntervalKindTraits& in_kind,
                                                                 const SQL_INTERVAL_STRUCT& in_value,
                                                                 std::int32_t in_integralDigits, void* out_target,
                                                                 long& io_length, IConversionListener& in_listener)
{
    const std::uint32_t field = ReadSingleField(in_kind, in_value);
    // Zero is exempt, so it converts even when the SQL type leaves no integral digits. With two
    // integral digits, 100 is posted and neither target nor length is touched.
    if (0 != field && static_cast<std::int32_t>(NumberConverter::Integer_Only_Impl<unsigned int>::GetNumberOfDigits(
                          field)) > in_integralDigits)
    {
        FunctorResults::PostInvalidNumericOutOfRange(in_listener);
        return;
    }
    const TDWExactNumericType value(field, 0, static_cast<std::int16_t>(SQL_TRUE == in_value.interval_sign ? -1 : 1));
    if (out_target)
        std::memcpy(out_target, static_cast<const void*>(&value), sizeof value);
    io_length = static_cast<long>(sizeof value);
}

void CIntervalTypesConversion::ConvertCIntervalSecondToSqlExactNumeric(
    const SQL_INTERVAL_STRUCT& in_value, std::int16_t in_sourcePrecision, void* out_target,
    std::int16_t in_targetPrecision, std::int16_t in_targetScale, long& io_length, IConversionListener& in_listener)
{
    const std::uint32_t seconds = in_value.intval.day_second.second;
    const std::uint32_t fraction = in_value.intval.day_second.fraction;
    // A zero fraction counts as no digits, which lets it pass at source precision 0.
    const std::int32_t fractionDigits =
        0 == fraction ? 0 : NumberConverter::Integer_Only_Impl<unsigned int>::GetNumberOfDigits(fraction);
    if (in_sourcePrecision < 0 || fractionDigits > in_sourcePrecision)
    {
        FunctorResults::PostInvalidIntervalFieldOverflow(in_listener);
        return;
    }
    // The fraction rescaled from the source precision to the target scale: only zeros may be dropped.
    if (in_targetScale < in_sourcePrecision)
    {
        const int dropped = in_sourcePrecision - in_targetScale;
        // From source precision 3 to target scale 2, a fraction of 120 passes and 125 is refused.
        if (0 != fraction % Impl::POWERS_OF_TEN[dropped < 19 ? dropped : 19])
        {
            FunctorResults::PostInvalidNumericOutOfRange(in_listener);
            return;
        }
    }
    const std::uint32_t secondDigits = NumberConverter::Integer_Only_Impl<unsigned int>::GetNumberOfDigits(seconds);
    // Precision 5 with scale 3 leaves two digits for the seconds, so 100 seconds are refused.
    if (static_cast<std::uint32_t>(in_targetPrecision - in_targetScale) < secondDigits)
    {
        FunctorResults::PostInvalidNumericOutOfRange(in_listener);
        return;
    }
    // The sign is the value's from the start: a negative zero stays negative.
    const std::int16_t sign = SQL_TRUE == in_value.interval_sign ? -1 : 1;
    TDWExactNumericType value;
    // Up to precision 9 the seconds and fraction fit one 64-bit integer: 12 seconds and 345 at
    // precision 3 give 12345 at scale 3, which is 12.345. At precision 10 the largest seconds
    // value would overflow it, so two decimals are added instead.
    if (in_sourcePrecision <= 9)
        value = TDWExactNumericType(std::uint64_t{seconds} * Impl::POWERS_OF_TEN[in_sourcePrecision] + fraction,
                                    in_sourcePrecision, sign);
    else
        value = TDWExactNumericType(seconds, 0, sign) + TDWExactNumericType(fraction, in_sourcePrecision, sign);
    // The remainder test above has already ensured that lowering the scale drops nothing but
    // zeros.
    if (in_targetScale != in_sourcePrecision)
        value.SetScale(in_targetScale);
    if (out_target)
        std::memcpy(out_target, static_cast<const void*>(&value), sizeof value);
    io_length = static_cast<long>(sizeof value);
}
} // namespace Support
} // namespace Ovrin
