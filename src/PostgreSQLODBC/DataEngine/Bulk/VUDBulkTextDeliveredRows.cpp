// The driver's text-delivered rows whose typed cells are not built yet: REAL, FLOAT, DOUBLE, the date-time types and
// GUID have their C CHAR and C WCHAR cells only.
#include "PostgreSQLODBC/DataEngine/Bulk/VUDSqlToCBulkBuilders.h"
#include "PostgreSQLODBC/DataEngine/Bulk/VUDTextDeliveredCells.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
using namespace Support;
using DSI::MakeSqlToCBulkBuilderRows;

namespace
{
typedef VUDTextDeliveredCells<false> TextCells;
} // namespace

constexpr std::array<DSI::DSISqlToCBulkBuilderRow, 3> VUD_BULK_APPROXIMATE_ROWS =
    MakeSqlToCBulkBuilderRows<TextCells, TDW_SQL_REAL, TDW_SQL_FLOAT, TDW_SQL_DOUBLE>();

constexpr std::array<DSI::DSISqlToCBulkBuilderRow, 3> VUD_BULK_DATE_TIME_ROWS =
    MakeSqlToCBulkBuilderRows<TextCells, TDW_SQL_TYPE_DATE, TDW_SQL_TYPE_TIME, TDW_SQL_TYPE_TIMESTAMP>();

constexpr std::array<DSI::DSISqlToCBulkBuilderRow, 1> VUD_BULK_GUID_ROWS =
    MakeSqlToCBulkBuilderRows<TextCells, TDW_SQL_GUID>();
} // namespace PostgreSQLODBC
} // namespace Ovrin
