// VUDTextParse: the parse policy and the intermediate value of each text-delivered SQL type, and the functor of its
// typed bulk cells.
#pragma once

#include "PostgreSQLODBC/DataEngine/Bulk/ConvertFromCharFunctor.h"
#include "PostgreSQLODBC/DataEngine/Bulk/FloatConverter.h"
#include "PostgreSQLODBC/DataEngine/Bulk/IntegerConverter.h"
#include "PostgreSQLODBC/DataEngine/Bulk/NumericConverter.h"
#include "PostgreSQLODBC/DataEngine/Bulk/VUDStructConverters.h"
#include "TypedDataWrapper/ConversionFunctors/SqlApproxNumToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlDateTimeToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlGuidToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlIntegerToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlNumericToCFunctor.h"

#include <type_traits>

namespace Ovrin
{
namespace PostgreSQLODBC
{
/// Undefined for a SQL type that the server does not deliver as text of its own type.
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

/// REAL: read as a double, then narrowed.
template <> struct VUDTextParse<Support::TDW_SQL_REAL>
{
    typedef FloatConverter<float> Converter;
    typedef float Intermediate;
};

/// FLOAT and DOUBLE: one family.
template <Support::TDWType S>
struct VUDTextParse<S, std::enable_if_t<Support::TDW_SQL_FLOAT == S || Support::TDW_SQL_DOUBLE == S>>
{
    typedef FloatConverter<double> Converter;
    typedef double Intermediate;
};

template <> struct VUDTextParse<Support::TDW_SQL_TYPE_DATE>
{
    typedef DateStructConverter Converter;
    typedef Support::TDWDate Intermediate;
};

template <> struct VUDTextParse<Support::TDW_SQL_TYPE_TIME>
{
    typedef StructConverter<Support::TDWTime> Converter;
    typedef Support::TDWTime Intermediate;
};

template <> struct VUDTextParse<Support::TDW_SQL_TYPE_TIMESTAMP>
{
    typedef TimestampStructConverter Converter;
    typedef Support::TDWTimestamp Intermediate;
};

template <> struct VUDTextParse<Support::TDW_SQL_GUID>
{
    typedef StructConverter<Support::TDWGuid> Converter;
    typedef Support::TDWGuid Intermediate;
};

/// The functor of the driver's text-parsed cell (S, C).
template <Support::TDWType S, Support::TDWType C>
using VUDTextParsedFunctor =
    ConvertFromCharFunctor<S, C, typename VUDTextParse<S>::Converter, typename VUDTextParse<S>::Intermediate>;
} // namespace PostgreSQLODBC
} // namespace Ovrin
