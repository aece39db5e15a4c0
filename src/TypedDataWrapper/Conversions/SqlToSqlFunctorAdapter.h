// The SQL-to-SQL conversions whose rule is that of the result conversion into the matching C type: the SQL-to-C
// functor of that cell converts between the two holders.
#pragma once

#include "TypedDataWrapper/Conversions/SqlToSqlConverter.h"
#include "TypedDataWrapper/SingleRowConversionListener.h"

#include <type_traits>

namespace Ovrin
{
namespace Support
{
/// The C type whose value type is T (the integers by width and signedness, float, double, the BIT byte).
template <typename T> constexpr TDWType CTypeOfValue()
{
    static_assert(std::is_arithmetic_v<T> && sizeof(T) <= 8, "a number");
    if constexpr (std::is_same_v<T, float>)
        return TDW_C_FLOAT;
    else if constexpr (std::is_same_v<T, double>)
        return TDW_C_DOUBLE;
    else if constexpr (1 == sizeof(T))
        return std::is_signed_v<T> ? TDW_C_STINYINT : TDW_C_UTINYINT;
    else if constexpr (2 == sizeof(T))
        return std::is_signed_v<T> ? TDW_C_SSHORT : TDW_C_USHORT;
    else if constexpr (4 == sizeof(T))
        return std::is_signed_v<T> ? TDW_C_SLONG : TDW_C_ULONG;
    else
        return std::is_signed_v<T> ? TDW_C_SBIGINT : TDW_C_UBIGINT;
}

/// The SQL type whose value type is T: the integers by width and signedness, REAL for float, DOUBLE for double.
template <typename T> constexpr TDWType SqlTypeOfValue()
{
    static_assert(std::is_arithmetic_v<T> && sizeof(T) <= 8, "a number");
    if constexpr (std::is_same_v<T, float>)
        return TDW_SQL_REAL;
    else if constexpr (std::is_same_v<T, double>)
        return TDW_SQL_DOUBLE;
    else if constexpr (1 == sizeof(T))
        return std::is_signed_v<T> ? TDW_SQL_STINYINT : TDW_SQL_UTINYINT;
    else if constexpr (2 == sizeof(T))
        return std::is_signed_v<T> ? TDW_SQL_SSMALLINT : TDW_SQL_USMALLINT;
    else if constexpr (4 == sizeof(T))
        return std::is_signed_v<T> ? TDW_SQL_SINTEGER : TDW_SQL_UINTEGER;
    else
        return std::is_signed_v<T> ? TDW_SQL_SBIGINT : TDW_SQL_UBIGINT;
}

/// Runs the functor from the source's value into the target's buffer; the length the functor reports becomes the
/// converted length when in_setsConvertedLength is set, and the one result it posts is returned, owned by the caller.
template <typename Functor>
ConversionResult* RunValueFunctor(SqlData& in_source, SqlData& io_target, bool in_setsConvertedLength = true)
{
    SingleRowConversionListener listener;
    long length = 0;
    Functor()(in_source.GetBuffer(), static_cast<long>(in_source.GetLength()), io_target.GetBuffer(), length, listener);
    if (in_setsConvertedLength)
        io_target.SetConvertedLength(length);
    return listener.TakeResult();
}
} // namespace Support
} // namespace Ovrin
