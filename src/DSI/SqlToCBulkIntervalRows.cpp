// The interval rows of every bulk table: the native interval values of a segment handed to the cell's functor, into
// text and wide text, binary images, NUMERIC, the C integers and the C intervals of the row's family.
#include "DSI/SqlToCBulkBuilders.h"

#include "TypedDataWrapper/ConversionFunctors/SqlIntervalToCFunctor.h"

namespace Ovrin
{
namespace DSI
{
using namespace Support;

constexpr std::array<DSISqlToCBulkBuilderRow, 13> DSI_BULK_INTERVAL_ROWS =
    MakeSqlToCBulkBuilderRows<SqlToCBulkFunctorCells, TDW_SQL_INTERVAL_DAY, TDW_SQL_INTERVAL_DAY_TO_HOUR,
                              TDW_SQL_INTERVAL_DAY_TO_MINUTE, TDW_SQL_INTERVAL_DAY_TO_SECOND, TDW_SQL_INTERVAL_HOUR,
                              TDW_SQL_INTERVAL_HOUR_TO_MINUTE, TDW_SQL_INTERVAL_HOUR_TO_SECOND, TDW_SQL_INTERVAL_MINUTE,
                              TDW_SQL_INTERVAL_MINUTE_TO_SECOND, TDW_SQL_INTERVAL_MONTH, TDW_SQL_INTERVAL_SECOND,
                              TDW_SQL_INTERVAL_YEAR, TDW_SQL_INTERVAL_YEAR_TO_MONTH>();
} // namespace DSI
} // namespace Ovrin
