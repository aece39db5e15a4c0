// The GUID row of the default bulk tables: one native GUID per row into C CHAR, C WCHAR (the driver manager's
// encoding at build time), C BINARY and C GUID by the cell's functor.
#include "DSI/SqlToCBulkBuilders.h"

#include "TypedDataWrapper/ConversionFunctors/SqlGuidToCFunctor.h"

namespace Ovrin
{
namespace DSI
{
constexpr std::array<DSISqlToCBulkBuilderRow, 1> DSI_BULK_GUID_ROWS =
    MakeSqlToCBulkBuilderRows<SqlToCBulkFunctorCells, Support::TDW_SQL_GUID>();
} // namespace DSI
} // namespace Ovrin
