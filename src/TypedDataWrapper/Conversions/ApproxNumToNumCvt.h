// ApproxNumToNumCvt: a REAL (ApproxNumToNumCvt<float, T>), FLOAT or DOUBLE (ApproxNumToNumCvt<double, T>) as an
// integer.
#pragma once

#include "Support/Assertions.h"
#include "TypedDataWrapper/ConversionFunctors/SqlApproxNumToCFunctor.h"
#include "TypedDataWrapper/Conversions/SqlToSqlFunctorAdapter.h"

namespace Ovrin
{
namespace Support
{
/// The source must be approximate and the target an integer (assertion exception). The whole part is tested exactly
/// against the target's range: a NaN is 22003 INVALID, a whole part above the maximum (2^31 for SINTEGER, plus
/// infinity) TOO_LARGE, below the minimum (-1 for an unsigned target, minus infinity) TOO_SMALL, the target left
/// unwritten. A value with a fraction is stored truncated toward zero with 01S07 (ROUNDED_UP below zero, else
/// ROUNDED_DOWN). The converted length is the target's width.
template <typename S, typename T> class ApproxNumToNumCvt final : public SqlToSqlCvt<ApproxNumToNumCvt<S, T>>
{
public:
    static void CheckKinds(const SqlData& in_source, const SqlData& in_target)
    {
        OVRIN_ASSERT(in_source.GetMetadata()->IsApproximateNumericType());
        OVRIN_ASSERT(in_target.GetMetadata()->IsIntegerType());
    }

    ConversionResult* ConvertValue(SqlData& in_source, SqlData& io_target)
    {
        return RunValueFunctor<FloatToIntegerFunctor<S, T>>(in_source, io_target);
    }
};

template <TDWType S, TDWType T> struct SqlToSqlConverterFor<STS_APPROX_TO_INTEGER, S, T>
{
    typedef ApproxNumToNumCvt<SqlToSqlValue<S>, SqlToSqlValue<T>> type;
};
} // namespace Support
} // namespace Ovrin
