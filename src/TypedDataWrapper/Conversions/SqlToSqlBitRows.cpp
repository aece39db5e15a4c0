// The SQL-to-SQL rows of the BIT sources (BIT).
#include "TypedDataWrapper/Conversions/SqlToSqlFamilyRows.h"

#include "TypedDataWrapper/Conversions/BitCvt.h"
#include "TypedDataWrapper/Conversions/IdentFixedLenCvt.h"
#include "TypedDataWrapper/Conversions/NumToSingleFieldIntervalCvt.h"
#include "TypedDataWrapper/Conversions/SqlToSqlRowFiller.h"

namespace Ovrin
{
namespace Support
{
void InitializeBitSqlToSqlRows(SqlToSqlBuilderFunc (&io_table)[TDW_TYPE_COUNT][TDW_TYPE_COUNT])
{
    FillSqlToSqlRows<TDW_SQL_BIT>(io_table);
}
} // namespace Support
} // namespace Ovrin
