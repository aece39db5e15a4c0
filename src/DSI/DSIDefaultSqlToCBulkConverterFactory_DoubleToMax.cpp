// The default bulk converter table for the SQL types SQL_DOUBLE to SQL_CUSTOM (type codes 61 to 80).
#include "DSI/DSISqlToCBulkConverterFactoryForSqlRange.h"
#include "DSI/SqlToCBulkBuilders.h"

namespace Ovrin
{
namespace DSI
{
using namespace Support;

namespace
{
typedef DSISqlToCBulkConverterFactoryForSqlRange<TDW_SQL_DOUBLE, TDW_LAST_SQL_TYPE> DoubleToMaxFactory;
static_assert(20 == DoubleToMaxFactory::ROW_COUNT, "SQL type codes 61 to 80");

/// Row by SQL type code minus 61; the rows of a family without builders yet are empty (the cursor then converts
/// those pairs row by row).
constexpr DoubleToMaxFactory::BuilderTable DOUBLE_TO_MAX_BUILDERS =
    MakeSqlToCBulkBuilderTable<TDW_SQL_DOUBLE, TDW_LAST_SQL_TYPE>(
        {{SqlToCBulkFamily::APPROXIMATE, DSI_BULK_APPROXIMATE_ROWS.data()},
         {SqlToCBulkFamily::DATE_TIME, DSI_BULK_DATE_TIME_ROWS.data()},
         {SqlToCBulkFamily::INTERVAL, DSI_BULK_INTERVAL_ROWS.data()},
         {SqlToCBulkFamily::GUID, DSI_BULK_GUID_ROWS.data()}});
} // namespace

AutoPtr<ISqlToCBulkConverterFactory>
InitializeDSIDefaultSqlToCBulkConverterFactory_DoubleToMax(IConnection& in_connection)
{
    return AutoPtr<ISqlToCBulkConverterFactory>(new DoubleToMaxFactory(in_connection, DOUBLE_TO_MAX_BUILDERS));
}
} // namespace DSI
} // namespace Ovrin
