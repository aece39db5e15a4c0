// What the converters of SQL intervals into text and numbers share.
#include "TypedDataWrapper/Conversions/STSIntervalOutCvt.h"

#include "Support/Assertions.h"
#include "Support/Exceptions/NumberConversionInvalidDataException.h"
#include "Support/NumberCast.h"
#include "Support/PlatformAbstraction/NumberConverter.h"
#include "Support/SupportMessageKeys.h"
#include "Support/ovrin_pow.h"
#include "Support/ovrin_throw.h"
#include "TypedDataWrapper/ConversionFunctors/IntervalFieldEngine.h"
#include "TypedDataWrapper/ConversionFunctors/IntervalFieldText.h"
#include "TypedDataWrapper/ConversionFunctors/IntervalToIntervalTypesConversion.h"
#include "TypedDataWrapper/ConversionFunctors/SqlToCFunctorSupport.h"
#include "TypedDataWrapper/TDWExactNumericType.h"
#include "TypedDataWrapper/TDWIntervalTypes.h"

#include <cstring>
#include <vector>

namespace Ovrin
{
namespace Support
{
namespace IntervalToOther
{
namespace
{
/// The value's fields within their ranges (the fraction not looked at): the leading field at most 999,999,999 (a
/// single field not checked), later hours below 24, minutes and seconds below 60, months below 12.
bool IsValidValue(const IntervalKindTraits& in_kind, const IntervalFields& in_value)
{
    if (0 == in_kind.followingFields && !in_kind.hasSeconds)
        return true;
    if (in_value.fields[0] > INTERVAL_LEADING_FIELD_MAX)
        return false;
    const unsigned int first = Impl::LeadingSlot(in_kind);
    for (unsigned int i = 1; i <= in_kind.followingFields; ++i)
    {
        const unsigned int slot = first + i;
        const std::uint64_t limit = Impl::SlotUnit(in_kind, slot - 1) / Impl::SlotUnit(in_kind, slot);
        if (in_value.fields[i] >= limit)
            return false;
    }
    return true;
}

ConversionResult* OutOfRangeBySign(bool in_isNegative)
{
    return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(in_isNegative ? CONV_OVERFLOW_TOO_SMALL
                                                                            : CONV_OVERFLOW_TOO_LARGE);
}

ConversionResult* TruncationBySign(bool in_isNegative)
{
    return ConversionResult::FRACTIONAL_TRUNCATION_CONV_RESULT(in_isNegative ? CONV_FRACTIONAL_ROUNDED_UP
                                                                             : CONV_FRACTIONAL_ROUNDED_DOWN);
}

IntervalFields ReadSource(const IntervalKindTraits& in_kind, SqlData& in_source)
{
    const unsigned char* const source = in_source.GetBuffer();
    OVRIN_ASSERT_MSG(source, "%s", "source");
    return ReadIntervalFields(in_kind, source);
}

std::int64_t DigitsOf(std::uint64_t in_value)
{
    return NumberConverter::Integer_Only_Impl<unsigned long long>::GetNumberOfDigits(in_value);
}
} // namespace

ConversionResult* WriteLiteral(const IntervalKindTraits& in_kind, SqlData& in_source, SqlData& io_target, bool in_wide,
                               bool in_pad)
{
    const IntervalFields value = ReadSource(in_kind, in_source);
    const std::int32_t leadingPrecision = in_source.GetMetadata()->GetIntervalPrecision();
    const std::int16_t fractionPrecision = in_kind.hasSeconds ? in_source.GetMetadata()->GetPrecision() : 0;
    if (!IsValidValue(in_kind, value))
        return ConversionResult::INTERVAL_FIELD_OVERFLOW_CONV_RESULT(CONV_OVERFLOW_UNKNOWN);
    // Single fields too: their literal could otherwise not be read back with the leading precision.
    if (DigitsOf(value.fields[0]) > leadingPrecision || value.fields[0] > INTERVAL_LEADING_FIELD_MAX)
        return ConversionResult::INVALID_LEADING_PRECISION_CONV_RESULT();
    const unsigned short leading = OVRIN_NUMBER_CAST_THROW(unsigned short, leadingPrecision);
    std::vector<char> literal(IntervalFieldTextCapacity(leading, fractionPrecision > 0 ? fractionPrecision : 0));
    const std::size_t length =
        WriteIntervalFieldText(in_kind, value, leading, fractionPrecision, in_pad, literal.data());
    if (0 == length)
        OVRIN_THROW(NumberConversionInvalidDataException(Msg::Support::NumToStrConvFailed));
    const std::uint64_t bytes =
        length * static_cast<std::uint64_t>(in_wide ? SqlToSqlSupport::CodeUnitBytes(io_target) : 1u);
    io_target.SetConvertedLength(static_cast<std::int64_t>(bytes));
    const std::uint32_t granted = SqlToSqlSupport::GrantLength(io_target, bytes);
    OVRIN_ASSERT(granted >= bytes);
    if (!in_wide)
        std::memcpy(io_target.GetBuffer(), literal.data(), length);
    else
        OVRIN_ASSERT(SqlToSqlSupport::WidenInto(literal.data(), length, io_target));
    return nullptr;
}

ConversionResult* WriteInteger(const IntervalKindTraits& in_kind, SqlData& in_source, SqlData& io_target,
                               std::uint32_t in_size, bool in_signed)
{
    io_target.SetConvertedLength(in_size);
    const IntervalFields value = ReadSource(in_kind, in_source);
    const std::uint64_t magnitude = value.fields[0];
    bool fits = false;
    switch (in_size)
    {
    case 1:
        fits = in_signed ? IntervalFieldFitsInteger<std::int8_t>(magnitude, value.isNegative)
                         : IntervalFieldFitsInteger<std::uint8_t>(magnitude, value.isNegative);
        break;
    case 2:
        fits = in_signed ? IntervalFieldFitsInteger<std::int16_t>(magnitude, value.isNegative)
                         : IntervalFieldFitsInteger<std::uint16_t>(magnitude, value.isNegative);
        break;
    case 4:
        fits = in_signed ? IntervalFieldFitsInteger<std::int32_t>(magnitude, value.isNegative)
                         : IntervalFieldFitsInteger<std::uint32_t>(magnitude, value.isNegative);
        break;
    default:
        fits = in_signed ? IntervalFieldFitsInteger<std::int64_t>(magnitude, value.isNegative)
                         : IntervalFieldFitsInteger<std::uint64_t>(magnitude, value.isNegative);
        break;
    }
    if (!fits)
        return OutOfRangeBySign(value.isNegative);
    // Two's complement in 64 bits; its low bytes are the value in every width.
    const std::uint64_t image = value.isNegative ? 0 - magnitude : magnitude;
    unsigned char* const target = io_target.GetBuffer();
    OVRIN_ASSERT(target);
    std::uint64_t little = image;
    unsigned char bytes[8];
    for (unsigned char& byte : bytes)
    {
        byte = static_cast<unsigned char>(little & 0xFF);
        little >>= 8;
    }
    std::memcpy(target, bytes, in_size);
    return in_kind.hasSeconds && 0 != value.fraction ? TruncationBySign(value.isNegative) : nullptr;
}

ConversionResult* WriteExact(const IntervalKindTraits& in_kind, SqlData& in_source, SqlData& io_target)
{
    const SqlTypeMetadata& target = *io_target.GetMetadata();
    io_target.SetConvertedLength(sizeof(TDWExactNumericType));
    if (!in_kind.hasSeconds)
        OVRIN_ASSERT(io_target.GetMetadata()->GetPrecision() - io_target.GetMetadata()->GetScale());
    const IntervalFields value = ReadSource(in_kind, in_source);
    if (in_kind.hasSeconds && value.fields[0] > INTERVAL_LEADING_FIELD_MAX)
        return ConversionResult::INTERVAL_FIELD_OVERFLOW_CONV_RESULT(CONV_OVERFLOW_UNKNOWN);
    const std::int32_t scale = target.GetScale();
    if (DigitsOf(value.fields[0]) > static_cast<std::int32_t>(target.GetPrecision()) - scale)
        return OutOfRangeBySign(value.isNegative);
    const std::int16_t sign = value.isNegative ? -1 : 1;
    ConversionResult* result = nullptr;
    TDWExactNumericType number(value.fields[0], 0, sign);
    if (in_kind.hasSeconds)
    {
        const std::int32_t fractionPrecision = ClampFractionPrecision(in_source.GetMetadata()->GetPrecision());
        std::uint64_t fraction = value.fraction;
        if (fractionPrecision > scale)
        {
            const std::int32_t dropped = fractionPrecision - scale;
            const std::uint64_t divisor = Impl::POWERS_OF_TEN[dropped < 19 ? dropped : 19];
            if (0 != fraction % divisor)
                result = TruncationBySign(value.isNegative);
            fraction /= divisor;
        }
        number.SetScale(static_cast<std::int16_t>(scale));
        // The fraction at the target scale: scaled up by the exact type when the scale exceeds the source's.
        TDWExactNumericType part(fraction, fractionPrecision > scale ? scale : fractionPrecision, sign);
        number = number + part;
        number.SetScale(static_cast<std::int16_t>(scale));
    }
    std::memcpy(io_target.GetBuffer(), static_cast<const void*>(&number), sizeof number);
    return result;
}
} // namespace IntervalToOther
} // namespace Support
} // namespace Ovrin
