// The C-to-SQL rows of the C FLOAT and C DOUBLE sources: 12 character cells and 40 numeric, BIT and interval cells.
#include "TypedDataWrapper/Conversions/CToSqlFamilyRows.h"

#include "TypedDataWrapper/ConversionFunctors/CApproxNumToSqlFunctor.h"
#include "TypedDataWrapper/Conversions/CToSqlRowFiller.h"

namespace Ovrin
{
namespace Support
{
namespace
{
constexpr bool IsNotCharacterTarget(TDWType in_type)
{
    return !IsCharacterSqlType(in_type);
}
} // namespace

static_assert(12 == C_TO_SQL_MATRIX.CountRowsWhere(TDW_C_FLOAT, TDW_C_DOUBLE, IsCharacterSqlType),
              "floating values to the character types");
static_assert(40 == C_TO_SQL_MATRIX.CountRowsWhere(TDW_C_FLOAT, TDW_C_DOUBLE, IsNotCharacterTarget),
              "floating values to the numbers, BIT and the single-field intervals");

void InitializeApproximateCToSqlRows(CToSqlBuilderFunc (*io_table)[TDW_TYPE_COUNT])
{
    FillCToSqlRows<TDW_C_FLOAT, TDW_C_DOUBLE>(io_table);
}
} // namespace Support
} // namespace Ovrin
