// NumToQELExactNumCvt: an integer (NumToQELExactNumCvt<S>), a REAL (NumToQELExactNumCvt<float>) or a FLOAT or DOUBLE
// (NumToQELExactNumCvt<double>) as a NUMERIC or DECIMAL.
#pragma once

#include "Support/Assertions.h"
#include "TypedDataWrapper/Conversions/SqlToSqlConverter.h"
#include "TypedDataWrapper/TDWExactNumericType.h"

#include <cstring>
#include <type_traits>

namespace Ovrin
{
namespace Support
{
/// A floating value as the target's exact value: an infinity is 22003 TOO_LARGE or TOO_SMALL by its sign and a NaN
/// 22003 INVALID, nothing stored; otherwise the value's binary value in decimal (rounded half up to 9 significant
/// digits for a float, 17 for a double), rescaled to the target description's scale (cut digits 01S07 by the
/// result's sign; too large 22003) and refused with 22003 when it has more digits than the description's precision
/// (NUMERIC and DECIMAL alike). Returns null or a result that the caller owns.
template <typename T> ConversionResult* ApproxNumToNumeric(const T& in_value, SqlData& io_target);

extern template ConversionResult* ApproxNumToNumeric<float>(const float&, SqlData&);
extern template ConversionResult* ApproxNumToNumeric<double>(const double&, SqlData&);

/// The source must be an integer or approximate and the target exact (assertion exception). An integer is stored with
/// scale 0 whatever the target's precision and scale, without a result. The converted length is left as it was.
template <typename S> class NumToQELExactNumCvt final : public SqlToSqlCvt<NumToQELExactNumCvt<S>>
{
public:
    static void CheckKinds(const SqlData& in_source, const SqlData& in_target)
    {
        if constexpr (std::is_floating_point_v<S>)
            OVRIN_ASSERT(in_source.GetMetadata()->IsApproximateNumericType());
        else
            OVRIN_ASSERT(in_source.GetMetadata()->IsIntegerType());
        OVRIN_ASSERT(in_target.GetMetadata()->IsExactNumericType());
    }

    ConversionResult* ConvertValue(SqlData& in_source, SqlData& io_target)
    {
        S value;
        std::memcpy(&value, in_source.GetBuffer(), sizeof value);
        if constexpr (std::is_floating_point_v<S>)
            return ApproxNumToNumeric(value, io_target);
        else
        {
            // The 64-bit types by the exact type's own names for them.
            typedef std::conditional_t<8 == sizeof(S),
                                       std::conditional_t<std::is_signed_v<S>, std::int64_t, std::uint64_t>, S>
                Integer;
            *reinterpret_cast<TDWExactNumericType*>(io_target.GetBuffer()) = static_cast<Integer>(value);
            return nullptr;
        }
    }
};

template <TDWType S, TDWType T> struct SqlToSqlConverterFor<STS_NUMBER_TO_EXACT, S, T>
{
    typedef NumToQELExactNumCvt<SqlToSqlValue<S>> type;
};
} // namespace Support
} // namespace Ovrin
