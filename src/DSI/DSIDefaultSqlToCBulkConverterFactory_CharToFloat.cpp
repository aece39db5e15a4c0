// The default bulk converter table for the SQL types SQL_CHAR to SQL_FLOAT (type codes 39 to 60).
#include "DSI/DSISqlToCBulkConverterFactoryForSqlRange.h"

namespace Ovrin
{
namespace DSI
{
using namespace Support;

namespace
{
typedef DSISqlToCBulkConverterFactoryForSqlRange<TDW_SQL_CHAR, TDW_SQL_FLOAT> CharToFloatFactory;
static_assert(22 == CharToFloatFactory::ROW_COUNT, "SQL type codes 39 to 60");

/// The builders of the range, row by SQL type code minus 39, column by C type code. A cell stays empty until the
/// bulk converter of its pair is written; the cursor then converts that pair row by row.
CharToFloatFactory::BuilderTable MakeCharToFloatBuilders()
{
    return CharToFloatFactory::BuilderTable{};
}
} // namespace

AutoPtr<ISqlToCBulkConverterFactory>
InitializeDSIDefaultSqlToCBulkConverterFactory_CharToFloat(IConnection& in_connection)
{
    return AutoPtr<ISqlToCBulkConverterFactory>(new CharToFloatFactory(in_connection, MakeCharToFloatBuilders()));
}
} // namespace DSI
} // namespace Ovrin
