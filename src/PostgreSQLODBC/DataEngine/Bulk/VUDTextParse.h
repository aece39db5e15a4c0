// VUDTextParse: the parse policy and the intermediate value of each text-delivered SQL type whose typed bulk cells
// exist, and the functor of such a cell.
#pragma once

#include "PostgreSQLODBC/DataEngine/Bulk/ConvertFromCharFunctor.h"
#include "PostgreSQLODBC/DataEngine/Bulk/IntegerConverter.h"
#include "PostgreSQLODBC/DataEngine/Bulk/NumericConverter.h"
#include "TypedDataWrapper/ConversionFunctors/SqlIntegerToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlNumericToCFunctor.h"

#include <type_traits>

namespace Ovrin
{
namespace PostgreSQLODBC
{
/// Undefined for a SQL type whose server text no typed cell reads.
template <Support::TDWType S, typename = void> struct VUDTextParse;

/// STINYINT to UBIGINT: the integer of the row's own width and sign.
template <Support::TDWType S> struct VUDTextParse<S, std::enable_if_t<Support::IsIntegerSqlType(S)>>
{
    typedef IntegerConverter<Support::SqlIntegerType<S>> Converter;
    typedef Support::SqlIntegerType<S> Intermediate;
};

/// NUMERIC and DECIMAL: the exact value.
template <Support::TDWType S> struct VUDTextParse<S, std::enable_if_t<Support::IsExactNumericSqlType(S)>>
{
    typedef NumericConverter<Support::TDWExactNumericType> Converter;
    typedef Support::TDWExactNumericType Intermediate;
};

/// The functor of the driver's text-parsed cell (S, C).
template <Support::TDWType S, Support::TDWType C>
using VUDTextParsedFunctor =
    ConvertFromCharFunctor<S, C, typename VUDTextParse<S>::Converter, typename VUDTextParse<S>::Intermediate>;
} // namespace PostgreSQLODBC
} // namespace Ovrin
