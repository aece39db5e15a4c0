// The driver's REAL, FLOAT and DOUBLE rows: the server's floating text read into a float or a double, which each
// cell's functor converts.
#include "PostgreSQLODBC/DataEngine/Bulk/VUDSqlToCBulkBuilders.h"
#include "PostgreSQLODBC/DataEngine/Bulk/VUDTextDeliveredCells.h"
#include "TypedDataWrapper/ConversionFunctors/SqlApproxNumToCFunctor.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
using namespace Support;

constexpr std::array<DSI::DSISqlToCBulkBuilderRow, 3> VUD_BULK_APPROXIMATE_ROWS =
    DSI::MakeSqlToCBulkBuilderRows<VUDTextDeliveredCells, TDW_SQL_REAL, TDW_SQL_FLOAT, TDW_SQL_DOUBLE>();
} // namespace PostgreSQLODBC
} // namespace Ovrin
