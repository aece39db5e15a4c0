// ApproxNumToBitCvt: a REAL (ApproxNumToBitCvt<float>), FLOAT or DOUBLE (ApproxNumToBitCvt<double>) as a SQL BIT.
#pragma once

#include "Support/Assertions.h"
#include "TypedDataWrapper/ConversionFunctors/SqlApproxNumToCFunctor.h"
#include "TypedDataWrapper/Conversions/SqlToSqlFunctorAdapter.h"

namespace Ovrin
{
namespace Support
{
/// The source must be approximate and the target BIT (assertion exception). A NaN is 22003 INVALID; below 0 (minus
/// infinity included) 22003 TOO_SMALL and 2 or more (infinity included) TOO_LARGE, nothing stored; 0 (also -0) and
/// 1 are stored; any other value stores 0 below 1 and 1 above it, with 01S07 ROUNDED_DOWN. The converted length is 1.
template <typename S> class ApproxNumToBitCvt final : public SqlToSqlCvt<ApproxNumToBitCvt<S>>
{
public:
    static void CheckKinds(const SqlData& in_source, const SqlData& in_target)
    {
        OVRIN_ASSERT(in_source.GetMetadata()->IsApproximateNumericType());
        OVRIN_ASSERT(TDW_SQL_BIT == in_target.GetMetadata()->GetTDWType());
    }

    ConversionResult* ConvertValue(SqlData& in_source, SqlData& io_target)
    {
        return RunValueFunctor<SqlToCFunctor<SqlTypeOfValue<S>(), TDW_C_BIT>>(in_source, io_target);
    }
};

template <TDWType S, TDWType T> struct SqlToSqlConverterFor<STS_APPROX_TO_BIT, S, T>
{
    typedef ApproxNumToBitCvt<SqlToSqlValue<S>> type;
};
} // namespace Support
} // namespace Ovrin
