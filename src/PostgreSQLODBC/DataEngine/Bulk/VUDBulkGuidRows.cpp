// The driver's GUID row: C CHAR and C WCHAR get the server's text in upper case, the other cells read it into the
// GUID, which each cell's functor converts.
#include "PostgreSQLODBC/DataEngine/Bulk/VUDSqlToCBulkBuilders.h"
#include "PostgreSQLODBC/DataEngine/Bulk/VUDTextDeliveredCells.h"
#include "TypedDataWrapper/ConversionFunctors/SqlGuidToCFunctor.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
constexpr std::array<DSI::DSISqlToCBulkBuilderRow, 1> VUD_BULK_GUID_ROWS =
    DSI::MakeSqlToCBulkBuilderRows<VUDTextDeliveredCells, Support::TDW_SQL_GUID>();
} // namespace PostgreSQLODBC
} // namespace Ovrin
