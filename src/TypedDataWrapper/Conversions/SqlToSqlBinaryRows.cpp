// The SQL-to-SQL rows of the binary sources (BINARY, VARBINARY, LONGVARBINARY).
#include "TypedDataWrapper/Conversions/SqlToSqlFamilyRows.h"

#include "TypedDataWrapper/Conversions/BinaryCvt.h"
#include "TypedDataWrapper/Conversions/IdentVarLenCvt.h"
#include "TypedDataWrapper/Conversions/SqlToSqlRowFiller.h"

namespace Ovrin
{
namespace Support
{
void InitializeBinarySqlToSqlRows(SqlToSqlBuilderFunc (&io_table)[TDW_TYPE_COUNT][TDW_TYPE_COUNT])
{
    FillSqlToSqlRows<TDW_SQL_BINARY, TDW_SQL_VARBINARY, TDW_SQL_LONGVARBINARY>(io_table);
}
} // namespace Support
} // namespace Ovrin
