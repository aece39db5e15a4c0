// The REAL, FLOAT and DOUBLE rows of the default bulk tables: one native float or double per row into each C type of
// the row by the cell's functor.
#include "DSI/SqlToCBulkBuilders.h"

#include "TypedDataWrapper/ConversionFunctors/SqlApproxNumToCFunctor.h"

namespace Ovrin
{
namespace DSI
{
constexpr std::array<DSISqlToCBulkBuilderRow, 3> DSI_BULK_APPROXIMATE_ROWS =
    MakeSqlToCBulkBuilderRows<SqlToCBulkFunctorCells, Support::TDW_SQL_REAL, Support::TDW_SQL_FLOAT,
                              Support::TDW_SQL_DOUBLE>();
} // namespace DSI
} // namespace Ovrin
