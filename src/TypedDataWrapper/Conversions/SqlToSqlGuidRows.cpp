// The SQL-to-SQL rows of the GUID sources (GUID).
#include "TypedDataWrapper/Conversions/SqlToSqlFamilyRows.h"

#include "TypedDataWrapper/Conversions/GuidToCharCvt.h"
#include "TypedDataWrapper/Conversions/IdentFixedLenCvt.h"
#include "TypedDataWrapper/Conversions/SqlToSqlRowFiller.h"

namespace Ovrin
{
namespace Support
{
void InitializeGuidSqlToSqlRows(SqlToSqlBuilderFunc (&io_table)[TDW_TYPE_COUNT][TDW_TYPE_COUNT])
{
    FillSqlToSqlRows<TDW_SQL_GUID>(io_table);
}
} // namespace Support
} // namespace Ovrin
