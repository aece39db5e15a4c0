// IntervalToIntervalTypesConversion: the fraction rule and the results of the interval-to-interval engine.
#include "TypedDataWrapper/ConversionFunctors/IntervalToIntervalTypesConversion.h"

#include "Support/ovrin_pow.h"
#include "TypedDataWrapper/ConversionFunctors/SqlToCFunctorSupport.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/IConversionListener.h"

namespace Ovrin
{
namespace Support
{
namespace Impl
{
void PostFractionalTruncation(bool in_isNegative, IConversionListener& in_listener)
{
    in_listener.Post(ConversionResult::MAKE_FRACTIONAL_TRUNCATION(in_isNegative ? CONV_FRACTIONAL_ROUNDED_UP
                                                                                : CONV_FRACTIONAL_ROUNDED_DOWN));
}

void PostIntervalFieldOverflow(bool in_isNegative, IConversionListener& in_listener)
{
    in_listener.Post(ConversionResult::MAKE_INTERVAL_FIELD_OVERFLOW(in_isNegative ? CONV_OVERFLOW_TOO_SMALL
                                                                                  : CONV_OVERFLOW_TOO_LARGE));
}

void PostNumericOutOfRange(bool in_isNegative, IConversionListener& in_listener)
{
    in_listener.Post(
        ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(in_isNegative ? CONV_OVERFLOW_TOO_SMALL : CONV_OVERFLOW_TOO_LARGE));
}
} // namespace Impl

// Starts from a clear flag, so the warning reflects this fraction alone. Convert calls
// RescaleFraction directly instead, because it must weigh the cut against an overflow before it
// posts a single result.
std::uint32_t IntervalToIntervalTypesConversion::CheckAndSetFraction(std::uint32_t in_fraction,
                                                                     std::int16_t in_sourcePrecision,
                                                                     std::int16_t in_targetPrecision,
                                                                     bool in_isNegative,
                                                                     IConversionListener& in_listener)
{
    bool cut = false;
    const std::uint32_t fraction = RescaleFraction(in_fraction, in_sourcePrecision, in_targetPrecision, cut);
    if (cut)
        Impl::PostFractionalTruncation(in_isNegative, in_listener);
    return fraction;
}

// For example, 123456 at precision 6 taken to precision 3 has a unit of 1000: 123 is returned and
// the remainder 456 sets io_cut. Going the other way, 5 at precision 1 becomes 500 at precision 3.
std::uint32_t IntervalToIntervalTypesConversion::RescaleFraction(std::uint32_t in_fraction,
                                                                 std::int16_t in_sourcePrecision,
                                                                 std::int16_t in_targetPrecision, bool& io_cut)
{
    const int source = ClampFractionPrecision(in_sourcePrecision);
    const int target = ClampFractionPrecision(in_targetPrecision);
    if (source > target)
    {
        const std::uint64_t unit = ovrin_pow10(static_cast<short>(source - target));
        // The flag is only ever raised here, since Convert passes one that may already record a
        // remainder dropped from the fields.
        io_cut = io_cut || 0 != in_fraction % unit;
        return static_cast<std::uint32_t>(in_fraction / unit);
    }
    // Equal precisions also come here and multiply by one. A fraction with no more digits than its
    // source precision stays below 10^9, so the narrowing loses nothing.
    return static_cast<std::uint32_t>(in_fraction * ovrin_pow10(static_cast<short>(target - source)));
}
} // namespace Support
} // namespace Ovrin
