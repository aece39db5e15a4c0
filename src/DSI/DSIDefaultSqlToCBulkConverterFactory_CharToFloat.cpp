// The default bulk converter table for the SQL types SQL_CHAR to SQL_FLOAT (type codes 39 to 60).
#include "DSI/DSISqlToCBulkConverterFactoryForSqlRange.h"
#include "DSI/SqlToCBulkBuilders.h"

namespace Ovrin
{
namespace DSI
{
using namespace Support;

namespace
{
typedef DSISqlToCBulkConverterFactoryForSqlRange<TDW_SQL_CHAR, TDW_SQL_FLOAT> CharToFloatFactory;
static_assert(22 == CharToFloatFactory::ROW_COUNT, "SQL type codes 39 to 60");

/// Row by SQL type code minus 39; the rows of a family without builders yet are empty (the cursor then converts
/// those pairs row by row).
constexpr CharToFloatFactory::BuilderTable CHAR_TO_FLOAT_BUILDERS =
    MakeSqlToCBulkBuilderTable<TDW_SQL_CHAR, TDW_SQL_FLOAT>(
        {{SqlToCBulkFamily::CHARACTER, DSI_BULK_CHARACTER_ROWS.data()},
         {SqlToCBulkFamily::BIT, DSI_BULK_BIT_ROWS.data()},
         {SqlToCBulkFamily::BINARY, DSI_BULK_BINARY_ROWS.data()},
         {SqlToCBulkFamily::EXACT_NUMERIC, DSI_BULK_EXACT_NUMERIC_ROWS.data()},
         {SqlToCBulkFamily::INTEGER, DSI_BULK_INTEGER_ROWS.data()},
         {SqlToCBulkFamily::APPROXIMATE, DSI_BULK_APPROXIMATE_ROWS.data()}});
} // namespace

AutoPtr<ISqlToCBulkConverterFactory>
InitializeDSIDefaultSqlToCBulkConverterFactory_CharToFloat(IConnection& in_connection)
{
    return AutoPtr<ISqlToCBulkConverterFactory>(new CharToFloatFactory(in_connection, CHAR_TO_FLOAT_BUILDERS));
}
} // namespace DSI
} // namespace Ovrin
