// NumToBitCvt: an integer (NumToBitCvt<S>) or an exact number (NumToBitCvt<TDWExactNumericType>) as a SQL BIT.
#pragma once

#include "Support/Assertions.h"
#include "TypedDataWrapper/ConversionFunctors/SqlIntegerToCFunctor.h"
#include "TypedDataWrapper/Conversions/SqlToSqlFunctorAdapter.h"
#include "TypedDataWrapper/TDWExactNumericType.h"

#include <type_traits>

namespace Ovrin
{
namespace Support
{
/// The exact number's bit: 0 and 1 stored; below 0 22003 TOO_SMALL and 2 or more TOO_LARGE, nothing stored;
/// strictly between 0 and 1 stores 0 with 01S07 ROUNDED_UP, between 1 and 2 stores 1 with 01S07 ROUNDED_DOWN. The
/// short (the source's scale) is not used.
ConversionResult* NumToBitHelper(const TDWExactNumericType& in_value, short in_scale, unsigned char& out_bit);

/// The source must be an integer or exact number (assertion exception). An integer of 0 or 1 is stored; a negative
/// one is 22003 TOO_SMALL and one of 2 or more TOO_LARGE, nothing stored. The converted length is 1.
template <typename S> class NumToBitCvt final : public SqlToSqlCvt<NumToBitCvt<S>>
{
public:
    static void CheckKinds(const SqlData& in_source, const SqlData&)
    {
        OVRIN_ASSERT(in_source.GetMetadata()->IsIntegerType() || in_source.GetMetadata()->IsExactNumericType());
    }

    ConversionResult* ConvertValue(SqlData& in_source, SqlData& io_target)
    {
        if constexpr (std::is_same_v<S, TDWExactNumericType>)
        {
            io_target.SetConvertedLength(1);
            const TDWExactNumericType& value = *reinterpret_cast<const TDWExactNumericType*>(in_source.GetBuffer());
            return NumToBitHelper(value, static_cast<short>(value.GetScale()), *io_target.GetBuffer());
        }
        else
        {
            return RunValueFunctor<SqlToCFunctor<SqlTypeOfValue<S>(), TDW_C_BIT>>(in_source, io_target);
        }
    }
};

template <TDWType S, TDWType T> struct SqlToSqlConverterFor<STS_NUM_TO_BIT, S, T>
{
    typedef NumToBitCvt<SqlToSqlValue<S>> type;
};
} // namespace Support
} // namespace Ovrin
