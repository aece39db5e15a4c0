// The driver's NUMERIC and DECIMAL rows: the server's numeric text (and the money text of money columns given as
// DECIMAL) parsed into the exact value, which each cell's functor converts.
#include "PostgreSQLODBC/DataEngine/Bulk/VUDSqlToCBulkBuilders.h"
#include "PostgreSQLODBC/DataEngine/Bulk/VUDTextDeliveredCells.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
using namespace Support;

constexpr std::array<DSI::DSISqlToCBulkBuilderRow, 2> VUD_BULK_EXACT_NUMERIC_ROWS =
    DSI::MakeSqlToCBulkBuilderRows<VUDTextDeliveredCells, TDW_SQL_NUMERIC, TDW_SQL_DECIMAL>();
} // namespace PostgreSQLODBC
} // namespace Ovrin
