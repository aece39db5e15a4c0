// DoubleToSingleCvt: a FLOAT or DOUBLE as a REAL.
#pragma once

#include "Support/Assertions.h"
#include "TypedDataWrapper/ConversionFunctors/SqlApproxNumToCFunctor.h"
#include "TypedDataWrapper/Conversions/SqlToSqlFunctorAdapter.h"

namespace Ovrin
{
namespace Support
{
/// The source must be FLOAT or DOUBLE and the target REAL (assertion exception). The nearest single is stored (an
/// infinity beyond its range); a finite source above the largest single is then 22003 TOO_LARGE and one below its
/// negative TOO_SMALL; the largest single itself, the infinities, a NaN and values too small for a single (stored as a
/// subnormal or zero) are no error. The converted length is 4.
class DoubleToSingleCvt final : public SqlToSqlCvt<DoubleToSingleCvt>
{
public:
    static void CheckKinds(const SqlData& in_source, const SqlData& in_target)
    {
        OVRIN_ASSERT((TDW_SQL_DOUBLE == in_source.GetMetadata()->GetTDWType()) ||
                     (TDW_SQL_FLOAT == in_source.GetMetadata()->GetTDWType()));
        OVRIN_ASSERT(TDW_SQL_REAL == in_target.GetMetadata()->GetTDWType());
    }

    ConversionResult* ConvertValue(SqlData& in_source, SqlData& io_target)
    {
        return RunValueFunctor<SqlToCFunctor<TDW_SQL_DOUBLE, TDW_C_FLOAT>>(in_source, io_target);
    }
};

template <TDWType S, TDWType T> struct SqlToSqlConverterFor<STS_DOUBLE_TO_SINGLE, S, T>
{
    typedef DoubleToSingleCvt type;
};
} // namespace Support
} // namespace Ovrin
