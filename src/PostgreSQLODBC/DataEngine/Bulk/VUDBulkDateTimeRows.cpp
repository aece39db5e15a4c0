// The driver's TYPE_DATE, TYPE_TIME and TYPE_TIMESTAMP rows: the server's text read at fixed positions into the
// date, time or timestamp, which each cell's functor converts.
#include "PostgreSQLODBC/DataEngine/Bulk/VUDSqlToCBulkBuilders.h"
#include "PostgreSQLODBC/DataEngine/Bulk/VUDTextDeliveredCells.h"
#include "TypedDataWrapper/ConversionFunctors/SqlDateTimeToCFunctor.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
using namespace Support;

constexpr std::array<DSI::DSISqlToCBulkBuilderRow, 3> VUD_BULK_DATE_TIME_ROWS =
    DSI::MakeSqlToCBulkBuilderRows<VUDTextDeliveredCells, TDW_SQL_TYPE_DATE, TDW_SQL_TYPE_TIME,
                                   TDW_SQL_TYPE_TIMESTAMP>();
} // namespace PostgreSQLODBC
} // namespace Ovrin
