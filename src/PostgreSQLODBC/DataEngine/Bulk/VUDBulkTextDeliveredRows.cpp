// The rows of the driver's bulk table whose values the server delivers as text: their C CHAR and C WCHAR cells (the
// text copied, or transcoded by the general converter); each family's other cells come with its own builders.
#include "DSI/SqlToCBulkBuilders.h"
#include "PostgreSQLODBC/DataEngine/Bulk/VUDSqlToCBulkBuilders.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
using namespace Support;
using DSI::MakeSqlToCBulkBuilderRows;
using DSI::SqlToCBulkTextDeliveredCells;

constexpr std::array<DSI::DSISqlToCBulkBuilderRow, 2> VUD_BULK_EXACT_NUMERIC_ROWS =
    MakeSqlToCBulkBuilderRows<SqlToCBulkTextDeliveredCells, TDW_SQL_NUMERIC, TDW_SQL_DECIMAL>();

constexpr std::array<DSI::DSISqlToCBulkBuilderRow, 8> VUD_BULK_INTEGER_ROWS =
    MakeSqlToCBulkBuilderRows<SqlToCBulkTextDeliveredCells, TDW_SQL_STINYINT, TDW_SQL_UTINYINT, TDW_SQL_SSMALLINT,
                              TDW_SQL_USMALLINT, TDW_SQL_SINTEGER, TDW_SQL_UINTEGER, TDW_SQL_SBIGINT,
                              TDW_SQL_UBIGINT>();

constexpr std::array<DSI::DSISqlToCBulkBuilderRow, 3> VUD_BULK_APPROXIMATE_ROWS =
    MakeSqlToCBulkBuilderRows<SqlToCBulkTextDeliveredCells, TDW_SQL_REAL, TDW_SQL_FLOAT, TDW_SQL_DOUBLE>();

constexpr std::array<DSI::DSISqlToCBulkBuilderRow, 3> VUD_BULK_DATE_TIME_ROWS =
    MakeSqlToCBulkBuilderRows<SqlToCBulkTextDeliveredCells, TDW_SQL_TYPE_DATE, TDW_SQL_TYPE_TIME,
                              TDW_SQL_TYPE_TIMESTAMP>();

constexpr std::array<DSI::DSISqlToCBulkBuilderRow, 1> VUD_BULK_GUID_ROWS =
    MakeSqlToCBulkBuilderRows<SqlToCBulkTextDeliveredCells, TDW_SQL_GUID>();
} // namespace PostgreSQLODBC
} // namespace Ovrin
