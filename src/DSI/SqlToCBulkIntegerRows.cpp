// The integer rows of the default bulk tables (STINYINT to UBIGINT): one native integer per row into each C type of
// the row by the cell's functor.
#include "DSI/SqlToCBulkBuilders.h"

#include "TypedDataWrapper/ConversionFunctors/SqlIntegerToCFunctor.h"

namespace Ovrin
{
namespace DSI
{
using namespace Support;

constexpr std::array<DSISqlToCBulkBuilderRow, 8> DSI_BULK_INTEGER_ROWS =
    MakeSqlToCBulkBuilderRows<SqlToCBulkFunctorCells, TDW_SQL_STINYINT, TDW_SQL_UTINYINT, TDW_SQL_SSMALLINT,
                              TDW_SQL_USMALLINT, TDW_SQL_SINTEGER, TDW_SQL_UINTEGER, TDW_SQL_SBIGINT,
                              TDW_SQL_UBIGINT>();
} // namespace DSI
} // namespace Ovrin
