// The SQL-to-C rows of the thirteen interval sources.
#include "TypedDataWrapper/Conversions/SqlToCFamilyRows.h"

#include "TypedDataWrapper/ConversionFunctors/SqlIntervalToCFunctor.h"
#include "TypedDataWrapper/Conversions/SqlToCRowFiller.h"

namespace Ovrin
{
namespace Support
{
// Fills the thirteen interval rows of the caller's table through the shared row filler, drawing
// the functors from the interval functor header.
void InitializeIntervalSqlToCRows(SqlToCBuilderFunc (*io_table)[TDW_TYPE_COUNT])
{
    // Each listed type expands at compile time into one row; a cell the matrix leaves empty is
    // skipped, keeping whatever the table held.
    FillSqlToCRows<TDW_SQL_INTERVAL_DAY, TDW_SQL_INTERVAL_DAY_TO_HOUR, TDW_SQL_INTERVAL_DAY_TO_MINUTE,
                   TDW_SQL_INTERVAL_DAY_TO_SECOND, TDW_SQL_INTERVAL_HOUR, TDW_SQL_INTERVAL_HOUR_TO_MINUTE,
                   TDW_SQL_INTERVAL_HOUR_TO_SECOND, TDW_SQL_INTERVAL_MINUTE, TDW_SQL_INTERVAL_MINUTE_TO_SECOND,
                   TDW_SQL_INTERVAL_MONTH, TDW_SQL_INTERVAL_SECOND, TDW_SQL_INTERVAL_YEAR,
                   TDW_SQL_INTERVAL_YEAR_TO_MONTH>(io_table);
}
} // namespace Support
} // namespace Ovrin
