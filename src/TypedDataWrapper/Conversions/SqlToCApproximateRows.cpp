// The SQL-to-C rows of the approximate sources (REAL, FLOAT, DOUBLE).
#include "TypedDataWrapper/Conversions/SqlToCFamilyRows.h"

#include "TypedDataWrapper/ConversionFunctors/SqlApproxNumToCFunctor.h"
#include "TypedDataWrapper/Conversions/SqlToCRowFiller.h"

namespace Ovrin
{
namespace Support
{
void InitializeApproximateSqlToCRows(SqlToCBuilderFunc (*io_table)[TDW_TYPE_COUNT])
{
    FillSqlToCRows<TDW_SQL_REAL, TDW_SQL_FLOAT, TDW_SQL_DOUBLE>(io_table);
}
} // namespace Support
} // namespace Ovrin
