// The SQL-to-SQL rows of the exact numeric sources (NUMERIC, DECIMAL).
#include "TypedDataWrapper/Conversions/SqlToSqlFamilyRows.h"

#include "TypedDataWrapper/Conversions/FixedToBinaryCvt.h"
#include "TypedDataWrapper/Conversions/NumToBitCvt.h"
#include "TypedDataWrapper/Conversions/NumToSingleFieldIntervalCvt.h"
#include "TypedDataWrapper/Conversions/QELExactNumToCharCvt.h"
#include "TypedDataWrapper/Conversions/QELExactNumToNumCvt.h"
#include "TypedDataWrapper/Conversions/QELExactNumToQELExactNumCvt.h"
#include "TypedDataWrapper/Conversions/SqlToSqlRowFiller.h"

namespace Ovrin
{
namespace Support
{
// Stores converter builders in the NUMERIC and DECIMAL rows of the caller's table. The class for
// each cell is chosen at compile time, so the conversion headers included above must supply the
// SqlToSqlConverterFor specializations these rows use.
void InitializeExactNumericSqlToSqlRows(SqlToSqlBuilderFunc (&io_table)[TDW_TYPE_COUNT][TDW_TYPE_COUNT])
{
    FillSqlToSqlRows<TDW_SQL_NUMERIC, TDW_SQL_DECIMAL>(io_table);
}
} // namespace Support
} // namespace Ovrin
