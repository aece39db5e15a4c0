// The C-to-SQL row of the C NUMERIC source: BIT, the exact, integer and approximate numbers, the six character types
// and the six single-field intervals.
#include "TypedDataWrapper/Conversions/CToSqlFamilyRows.h"

#include "TypedDataWrapper/ConversionFunctors/CNumericToSqlFunctor.h"
#include "TypedDataWrapper/Conversions/CToSqlRowFiller.h"

namespace Ovrin
{
namespace Support
{
static_assert(26 == C_TO_SQL_MATRIX.CountRow(TDW_C_NUMERIC), "the numeric structure's 26 targets");

void InitializeNumericCToSqlRows(CToSqlBuilderFunc (*io_table)[TDW_TYPE_COUNT])
{
    FillCToSqlRows<TDW_C_NUMERIC>(io_table);
}
} // namespace Support
} // namespace Ovrin
