// The NUMERIC and DECIMAL rows of the default bulk tables: one exact value per row into each C type of the row by the
// cell's functor.
#include "DSI/SqlToCBulkBuilders.h"

#include "TypedDataWrapper/ConversionFunctors/SqlNumericToCFunctor.h"

namespace Ovrin
{
namespace DSI
{
constexpr std::array<DSISqlToCBulkBuilderRow, 2> DSI_BULK_EXACT_NUMERIC_ROWS =
    MakeSqlToCBulkBuilderRows<SqlToCBulkFunctorCells, Support::TDW_SQL_NUMERIC, Support::TDW_SQL_DECIMAL>();
} // namespace DSI
} // namespace Ovrin
