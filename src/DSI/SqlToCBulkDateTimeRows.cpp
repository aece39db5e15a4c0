// The TYPE_DATE, TYPE_TIME and TYPE_TIMESTAMP rows of the default bulk tables: one native date, time or timestamp
// per row into each C type of the row by the cell's functor, as the single-value converter of the cell converts it
// (TIMESTAMP to C TIMESTAMP cuts the fraction to the column's precision, not the binding's).
#include "DSI/SqlToCBulkBuilders.h"

#include "TypedDataWrapper/ConversionFunctors/SqlDateTimeToCFunctor.h"

namespace Ovrin
{
namespace DSI
{
using namespace Support;

constexpr std::array<DSISqlToCBulkBuilderRow, 3> DSI_BULK_DATE_TIME_ROWS =
    MakeSqlToCBulkBuilderRows<SqlToCBulkFunctorCells, TDW_SQL_TYPE_DATE, TDW_SQL_TYPE_TIME, TDW_SQL_TYPE_TIMESTAMP>();
} // namespace DSI
} // namespace Ovrin
