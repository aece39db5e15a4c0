// The default bulk converter table for the SQL types SQL_DOUBLE to SQL_CUSTOM (type codes 61 to 80).
#include "DSI/DSISqlToCBulkConverterFactoryForSqlRange.h"

namespace Ovrin
{
namespace DSI
{
using namespace Support;

namespace
{
typedef DSISqlToCBulkConverterFactoryForSqlRange<TDW_SQL_DOUBLE, TDW_LAST_SQL_TYPE> DoubleToMaxFactory;
static_assert(20 == DoubleToMaxFactory::ROW_COUNT, "SQL type codes 61 to 80");

/// The builders of the range, row by SQL type code minus 61, column by C type code. A cell stays empty until the
/// bulk converter of its pair is written; the cursor then converts that pair row by row.
DoubleToMaxFactory::BuilderTable MakeDoubleToMaxBuilders()
{
    return DoubleToMaxFactory::BuilderTable{};
}
} // namespace

AutoPtr<ISqlToCBulkConverterFactory>
InitializeDSIDefaultSqlToCBulkConverterFactory_DoubleToMax(IConnection& in_connection)
{
    return AutoPtr<ISqlToCBulkConverterFactory>(new DoubleToMaxFactory(in_connection, MakeDoubleToMaxBuilders()));
}
} // namespace DSI
} // namespace Ovrin
