// The BIT row of every bulk table: one byte per row into each C type of the row by the cell's functor.
#include "DSI/SqlToCBulkBuilders.h"

#include "TypedDataWrapper/ConversionFunctors/SqlBitToCFunctor.h"

namespace Ovrin
{
namespace DSI
{
constexpr std::array<DSISqlToCBulkBuilderRow, 1> DSI_BULK_BIT_ROWS =
    MakeSqlToCBulkBuilderRows<SqlToCBulkFunctorCells, Support::TDW_SQL_BIT>();
} // namespace DSI
} // namespace Ovrin
