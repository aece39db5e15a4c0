// The SQL-to-SQL rows of the interval sources (the thirteen interval types).
#include "TypedDataWrapper/Conversions/SqlToSqlFamilyRows.h"

#include "TypedDataWrapper/Conversions/FixedToBinaryCvt.h"
#include "TypedDataWrapper/Conversions/STSIntervalMultiFieldCvt.h"
#include "TypedDataWrapper/Conversions/STSIntervalToIntervalCvt.h"
#include "TypedDataWrapper/Conversions/SqlToSqlRowFiller.h"

namespace Ovrin
{
namespace Support
{
// Fills the rows of the interval sources in the caller's table, picking each cell's builder from
// the compile-time matrix. Cells whose family is empty or not built are not written, so they keep
// what the caller put there.
void InitializeIntervalSqlToSqlRows(SqlToSqlBuilderFunc (&io_table)[TDW_TYPE_COUNT][TDW_TYPE_COUNT])
{
    // A type left out of this list would compile, but its whole row would stay unfilled.
    FillSqlToSqlRows<TDW_SQL_INTERVAL_DAY, TDW_SQL_INTERVAL_DAY_TO_HOUR, TDW_SQL_INTERVAL_DAY_TO_MINUTE,
                     TDW_SQL_INTERVAL_DAY_TO_SECOND, TDW_SQL_INTERVAL_HOUR, TDW_SQL_INTERVAL_HOUR_TO_MINUTE,
                     TDW_SQL_INTERVAL_HOUR_TO_SECOND, TDW_SQL_INTERVAL_MINUTE, TDW_SQL_INTERVAL_MINUTE_TO_SECOND,
                     TDW_SQL_INTERVAL_MONTH, TDW_SQL_INTERVAL_SECOND, TDW_SQL_INTERVAL_YEAR,
                     TDW_SQL_INTERVAL_YEAR_TO_MONTH>(io_table);
}
} // namespace Support
} // namespace Ovrin
