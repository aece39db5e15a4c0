// The SQL-to-C rows of the exact numeric sources (NUMERIC, DECIMAL).
#include "TypedDataWrapper/Conversions/SqlToCFamilyRows.h"

#include "TypedDataWrapper/ConversionFunctors/SqlNumericToCFunctor.h"
#include "TypedDataWrapper/Conversions/SqlToCRowFiller.h"

namespace Ovrin
{
namespace Support
{
void InitializeExactNumericSqlToCRows(SqlToCBuilderFunc (*io_table)[TDW_TYPE_COUNT])
{
    FillSqlToCRows<TDW_SQL_NUMERIC, TDW_SQL_DECIMAL>(io_table);
}
} // namespace Support
} // namespace Ovrin
