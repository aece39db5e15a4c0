// NumToQELExactNumCvt: floating values as exact values of a target's scale and precision.
#include "TypedDataWrapper/Conversions/NumToQELExactNumCvt.h"

#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/Conversions/QELExactNumToQELExactNumCvt.h"

#include <cmath>

namespace Ovrin
{
namespace Support
{
template <typename T> ConversionResult* ApproxNumToNumeric(const T& in_value, SqlData& io_target)
{
    OVRIN_ASSERT(io_target.GetMetadata()->IsExactNumericType());
    // Infinities and NaNs have no exact value: refused before anything is stored.
    if (std::isnan(in_value))
        return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(CONV_OVERFLOW_UNKNOWN);
    if (std::isinf(in_value))
        return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(in_value > 0 ? CONV_OVERFLOW_TOO_LARGE
                                                                               : CONV_OVERFLOW_TOO_SMALL);
    TDWExactNumericType& value = *reinterpret_cast<TDWExactNumericType*>(io_target.GetBuffer());
    value = in_value;
    return ExactFitting::Fit(value, io_target.GetMetadata()->GetScale(), io_target.GetMetadata()->GetPrecision(),
                             nullptr);
}

template ConversionResult* ApproxNumToNumeric<float>(const float&, SqlData&);
template ConversionResult* ApproxNumToNumeric<double>(const double&, SqlData&);
} // namespace Support
} // namespace Ovrin
