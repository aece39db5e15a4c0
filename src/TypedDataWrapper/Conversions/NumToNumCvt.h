// NumToNumCvt: an integer or a REAL as a REAL, FLOAT or DOUBLE (NumToNumCvt<S, float>, NumToNumCvt<S, double>).
#pragma once

#include "Support/Assertions.h"
#include "TypedDataWrapper/Conversions/SqlToSqlConverter.h"

#include <cstring>

namespace Ovrin
{
namespace Support
{
/// The source must be an integer or approximate, and so must the target (assertion exception). The value is
/// converted once, rounding to nearest with ties to even (exact up to 2^24 in magnitude for REAL, 2^53 for DOUBLE;
/// REAL to DOUBLE always); no result. The converted length is the target's width.
template <typename S, typename T> class NumToNumCvt final : public SqlToSqlCvt<NumToNumCvt<S, T>>
{
public:
    static void CheckKinds(const SqlData& in_source, const SqlData& in_target)
    {
        OVRIN_ASSERT(in_source.GetMetadata()->IsIntegerType() || in_source.GetMetadata()->IsApproximateNumericType());
        OVRIN_ASSERT(in_target.GetMetadata()->IsIntegerType() || in_target.GetMetadata()->IsApproximateNumericType());
    }

    ConversionResult* ConvertValue(SqlData& in_source, SqlData& io_target)
    {
        S value;
        std::memcpy(&value, in_source.GetBuffer(), sizeof value);
        const T converted = static_cast<T>(value);
        std::memcpy(io_target.GetBuffer(), &converted, sizeof converted);
        io_target.SetConvertedLength(sizeof converted);
        return nullptr;
    }
};

template <TDWType S, TDWType T> struct SqlToSqlConverterFor<STS_TO_FLOATING, S, T>
{
    typedef NumToNumCvt<SqlToSqlValue<S>, SqlToSqlValue<T>> type;
};
} // namespace Support
} // namespace Ovrin
