// IdentFixedLenCvt: a fixed-size value copied unchanged into a holder of the same value type (a type to itself,
// FLOAT and DOUBLE to each other, BIT to BIT).
#pragma once

#include "TypedDataWrapper/Conversions/SqlToSqlConverter.h"
#include "TypedDataWrapper/TDWDate.h"
#include "TypedDataWrapper/TDWExactNumericType.h"
#include "TypedDataWrapper/TDWGuid.h"
#include "TypedDataWrapper/TDWIntervalTypes.h"
#include "TypedDataWrapper/TDWTime.h"
#include "TypedDataWrapper/TDWTimestamp.h"

#include <cstring>

namespace Ovrin
{
namespace Support
{
/// No contract checks and no validation: the bytes of the value, and the converted length sizeof(T).
template <typename T> class IdentFixedLenCvt final : public SqlToSqlCvt<IdentFixedLenCvt<T>>
{
public:
    ConversionResult* ConvertValue(SqlData& in_source, SqlData& io_target)
    {
        std::memcpy(io_target.GetBuffer(), in_source.GetBuffer(), sizeof(T));
        io_target.SetConvertedLength(sizeof(T));
        return nullptr;
    }
};

template <TDWType S, TDWType T> struct SqlToSqlConverterFor<STS_IDENT_FIXED, S, T>
{
    typedef IdentFixedLenCvt<SqlToSqlValue<S>> type;
};
} // namespace Support
} // namespace Ovrin
