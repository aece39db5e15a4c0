// The SQL-to-C rows of the binary sources (BINARY, VARBINARY, LONGVARBINARY).
#include "TypedDataWrapper/Conversions/SqlToCFamilyRows.h"

#include "TypedDataWrapper/ConversionFunctors/SqlBinaryToCFunctor.h"
#include "TypedDataWrapper/Conversions/SqlToCRowFiller.h"

namespace Ovrin
{
namespace Support
{
void InitializeBinarySqlToCRows(SqlToCBuilderFunc (*io_table)[TDW_TYPE_COUNT])
{
    FillSqlToCRows<TDW_SQL_BINARY, TDW_SQL_VARBINARY, TDW_SQL_LONGVARBINARY>(io_table);
}
} // namespace Support
} // namespace Ovrin
