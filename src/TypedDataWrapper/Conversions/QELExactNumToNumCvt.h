// QELExactNumToNumCvt: a NUMERIC or DECIMAL as an integer, a REAL (QELExactNumToNumCvt<float>) or a FLOAT or DOUBLE
// (QELExactNumToNumCvt<double>).
#pragma once

#include "Support/Assertions.h"
#include "TypedDataWrapper/ConversionFunctors/SqlNumericToCFunctor.h"
#include "TypedDataWrapper/Conversions/SqlToSqlFunctorAdapter.h"

namespace Ovrin
{
namespace Support
{
/// The source must be exact and the target an integer or approximate (assertion exception). An integer target
/// receives the integral part cut toward zero, or what the overflow test gives (0) with 22003 TOO_LARGE for a
/// positive and TOO_SMALL for a negative value; a dropped fraction is 01S07 (ROUNDED_DOWN when positive, else UP).
/// REAL and DOUBLE receive the nearest value, or 0.0 with 22003 by sign beyond the range (for REAL also a value
/// whose binary exponent is below its range); no fraction warning. The converted length is the target's width.
template <typename T> class QELExactNumToNumCvt final : public SqlToSqlCvt<QELExactNumToNumCvt<T>>
{
public:
    static void CheckKinds(const SqlData& in_source, const SqlData& in_target)
    {
        OVRIN_ASSERT(in_source.GetMetadata()->IsExactNumericType());
        OVRIN_ASSERT(in_target.GetMetadata()->IsIntegerType() || in_target.GetMetadata()->IsApproximateNumericType());
    }

    ConversionResult* ConvertValue(SqlData& in_source, SqlData& io_target)
    {
        OVRIN_ASSERT(in_source.GetBuffer());
        return RunValueFunctor<SqlToCFunctor<TDW_SQL_NUMERIC, CTypeOfValue<T>()>>(in_source, io_target);
    }
};

template <TDWType S, TDWType T> struct SqlToSqlConverterFor<STS_EXACT_TO_NUMBER, S, T>
{
    typedef QELExactNumToNumCvt<SqlToSqlValue<T>> type;
};
} // namespace Support
} // namespace Ovrin
