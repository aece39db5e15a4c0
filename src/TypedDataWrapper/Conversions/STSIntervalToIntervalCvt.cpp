// STSIntervalToIntervalCvt: SQL intervals into SQL intervals of their family through the interval field engine.
#include "TypedDataWrapper/Conversions/STSIntervalToIntervalCvt.h"

#include "Support/Assertions.h"
#include "Support/PlatformAbstraction/NumberConverter.h"
#include "Support/ovrin_pow.h"
#include "TypedDataWrapper/ConversionFunctors/IntervalFieldEngine.h"
#include "TypedDataWrapper/ConversionFunctors/IntervalFieldText.h"
#include "TypedDataWrapper/ConversionFunctors/IntervalToIntervalTypesConversion.h"
#include "TypedDataWrapper/ConversionFunctors/SqlToCFunctorSupport.h"
#include "TypedDataWrapper/Internal/TDWTypeCodeNames.h"

#include <algorithm>
#include <limits>

namespace Ovrin
{
namespace Support
{
namespace IntervalToInterval
{
// Converts one SQL interval value into another interval kind in one pass. The source image is read
// into fields, the fields are placed in unit slots, the slots are mapped onto the target's units,
// and the fraction is rescaled on its own. The target is stored before the leading field is
// checked, so a failing conversion has still written the buffer and the length. At most one result
// is returned, null when nothing was lost, and a leading-field overflow takes the place of an
// earlier one.
void CheckKinds(const SqlData& in_source, const SqlData& in_target, TDWType in_sourceType, TDWType in_targetType)
{
    OVRIN_ASSERT_MSG(in_sourceType == in_source.GetMetadata()->GetTDWType(),
                     "%s == in_source.GetMetadata()->GetTDWType()", Internal::TDW_TYPE_CODE_NAMES[in_sourceType]);
    OVRIN_ASSERT_MSG(in_targetType == in_target.GetMetadata()->GetTDWType(),
                     "%s == in_target.GetMetadata()->GetTDWType()", Internal::TDW_TYPE_CODE_NAMES[in_targetType]);
}

ConversionResult* Convert(SqlData& in_source, SqlData& io_target, TDWType in_sourceType, TDWType in_targetType)
{
    const IntervalKindTraits& source = IntervalKindOf(in_sourceType);
    const IntervalKindTraits& target = IntervalKindOf(in_targetType);
    // Without seconds on both sides the fraction is stored as 0 and the precision work is skipped.
    const bool seconds = source.hasSeconds && target.hasSeconds;
    const unsigned char* const sourceData = in_source.GetBuffer();
    unsigned char* const targetData = io_target.GetBuffer();
    OVRIN_ASSERT_MSG(sourceData, "%s", "in_sourceData");
    OVRIN_ASSERT_MSG(targetData, "%s", "io_targetData");

    const IntervalFields value = ReadIntervalFields(source, sourceData);
    IntervalSlotValues slots;
    // Slots are indexed by unit, not by position in the source, so the leading field goes to its
    // own unit's slot and the following fields to the slots after it.
    const unsigned int sourceFirst = Impl::LeadingSlot(source);
    for (unsigned int i = 0; i <= source.followingFields; ++i)
        slots.slots[sourceFirst + i] = value.fields[i];
    // The mapping learns only whether a non-zero fraction exists; its digits are rescaled further
    // down.
    const IntervalFieldMapping mapping =
        MapIntervalFields(source, target, slots, source.hasSeconds && 0 != value.fraction,
                          IntervalFieldPolicyOf(IntervalFieldPolicyRow::SQL_VALUE));
    // A lost part does not end the conversion: the remaining value is still stored and checked.
    ConversionResult* result =
        mapping.lostPart ? ConversionResult::INTERVAL_FIELD_OVERFLOW_CONV_RESULT(CONV_OVERFLOW_UNKNOWN) : nullptr;
    io_target.SetConvertedLength(GetTDWImageSize(in_targetType));

    // Dropping digits moves a value toward zero, so a negative one is reported as rounded up and
    // any other as rounded down.
    const auto truncation = [&]
    {
        return ConversionResult::FRACTIONAL_TRUNCATION_CONV_RESULT(value.isNegative ? CONV_FRACTIONAL_ROUNDED_UP
                                                                                    : CONV_FRACTIONAL_ROUNDED_DOWN);
    };
    std::uint64_t fraction = 0;
    std::int16_t targetPrecision = 0;
    if (seconds)
    {
        const std::int16_t sourcePrecision = ClampFractionPrecision(in_source.GetMetadata()->GetPrecision());
        targetPrecision = ClampFractionPrecision(io_target.GetMetadata()->GetPrecision());
        fraction = value.fraction;
        if (sourcePrecision > targetPrecision)
        {
            // From precision 6 to 3 the divisor is 1000: 123456 leaves remainder 456, which is
            // reported, and becomes 123. An earlier result is kept.
            const std::uint64_t divisor = Impl::POWERS_OF_TEN[sourcePrecision - targetPrecision];
            if (0 != fraction % divisor && !result)
                result = truncation();
            fraction /= divisor;
        }
        else
            fraction *= Impl::POWERS_OF_TEN[targetPrecision - sourcePrecision];
    }
    // A source fraction beyond its precision may not fit 32 bits once multiplied: it is kept at the largest value,
    // and the test below reports it.
    const std::uint32_t storedFraction =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(fraction, std::numeric_limits<std::uint32_t>::max()));
    StoreSqlIntervalValue(target, mapping.target, storedFraction, value.isNegative, targetData);

    // A carried sum beyond 32 bits could not have been stored: it fails as one of too many digits, whatever the
    // leading precision.
    const std::uint64_t leading = mapping.Leading(target);
    // With leading precision 2, a value of 100 has three digits and fails. The second test is
    // needed for 5000000000, whose ten digits fit a leading precision of 10 but not 32 bits.
    if (static_cast<std::int64_t>(NumberConverter::Integer_Only_Impl<unsigned long long>::GetNumberOfDigits(leading)) >
            io_target.GetMetadata()->GetIntervalPrecision() ||
        leading > std::numeric_limits<std::uint32_t>::max())
    {
        // The overflow replaces the earlier result, which is owned here and would otherwise leak.
        delete result;
        return ConversionResult::INTERVAL_FIELD_OVERFLOW_CONV_RESULT(value.isNegative ? CONV_OVERFLOW_TOO_SMALL
                                                                                      : CONV_OVERFLOW_TOO_LARGE);
    }
    // Tests the 64-bit fraction, not the limited stored one: at target precision 3, 1000 is the
    // first value reported.
    if (seconds && !result && fraction >= Impl::POWERS_OF_TEN[targetPrecision])
        result = truncation();
    return result;
}
} // namespace IntervalToInterval
} // namespace Support
} // namespace Ovrin
