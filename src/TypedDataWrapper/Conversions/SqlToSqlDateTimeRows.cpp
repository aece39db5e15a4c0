// The SQL-to-SQL rows of the date and time sources (DATE, TIME, TIMESTAMP).
#include "TypedDataWrapper/Conversions/SqlToSqlFamilyRows.h"

#include "TypedDataWrapper/Conversions/DateCvt.h"
#include "TypedDataWrapper/Conversions/FixedToBinaryCvt.h"
#include "TypedDataWrapper/Conversions/IdentFixedLenCvt.h"
#include "TypedDataWrapper/Conversions/SqlToSqlRowFiller.h"
#include "TypedDataWrapper/Conversions/TimeCvt.h"
#include "TypedDataWrapper/Conversions/TimestampCvt.h"

namespace Ovrin
{
namespace Support
{
void InitializeDateTimeSqlToSqlRows(SqlToSqlBuilderFunc (&io_table)[TDW_TYPE_COUNT][TDW_TYPE_COUNT])
{
    FillSqlToSqlRows<TDW_SQL_TYPE_DATE, TDW_SQL_TYPE_TIME, TDW_SQL_TYPE_TIMESTAMP>(io_table);
}
} // namespace Support
} // namespace Ovrin
