// The SQL-to-C rows of the eight integer sources (STINYINT to UBIGINT).
#include "TypedDataWrapper/Conversions/SqlToCFamilyRows.h"

#include "TypedDataWrapper/ConversionFunctors/SqlIntegerToCFunctor.h"
#include "TypedDataWrapper/Conversions/SqlToCRowFiller.h"

namespace Ovrin
{
namespace Support
{
void InitializeIntegerSqlToCRows(SqlToCBuilderFunc (*io_table)[TDW_TYPE_COUNT])
{
    FillSqlToCRows<TDW_SQL_STINYINT, TDW_SQL_UTINYINT, TDW_SQL_SSMALLINT, TDW_SQL_USMALLINT, TDW_SQL_SINTEGER,
                   TDW_SQL_UINTEGER, TDW_SQL_SBIGINT, TDW_SQL_UBIGINT>(io_table);
}
} // namespace Support
} // namespace Ovrin
