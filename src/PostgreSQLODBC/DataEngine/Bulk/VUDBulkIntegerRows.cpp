// The driver's integer rows (STINYINT to UBIGINT): the server's integer text parsed into the column's own integer,
// which each cell's functor converts.
#include "PostgreSQLODBC/DataEngine/Bulk/VUDSqlToCBulkBuilders.h"
#include "PostgreSQLODBC/DataEngine/Bulk/VUDTextDeliveredCells.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
using namespace Support;

constexpr std::array<DSI::DSISqlToCBulkBuilderRow, 8> VUD_BULK_INTEGER_ROWS =
    DSI::MakeSqlToCBulkBuilderRows<VUDTextDeliveredCells, TDW_SQL_STINYINT, TDW_SQL_UTINYINT, TDW_SQL_SSMALLINT,
                                   TDW_SQL_USMALLINT, TDW_SQL_SINTEGER, TDW_SQL_UINTEGER, TDW_SQL_SBIGINT,
                                   TDW_SQL_UBIGINT>();
} // namespace PostgreSQLODBC
} // namespace Ovrin
