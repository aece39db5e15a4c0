// The binary rows of every bulk table: hexadecimal text into C CHAR and C WCHAR, the bytes into C BINARY.
#include "DSI/SqlToCBulkBuilders.h"

#include "TypedDataWrapper/ConversionFunctors/SqlBinaryToCFunctor.h"

namespace Ovrin
{
namespace DSI
{
using namespace Support;

constexpr std::array<DSISqlToCBulkBuilderRow, 3> DSI_BULK_BINARY_ROWS =
    MakeSqlToCBulkBuilderRows<SqlToCBulkFunctorCells, TDW_SQL_BINARY, TDW_SQL_VARBINARY, TDW_SQL_LONGVARBINARY>();
} // namespace DSI
} // namespace Ovrin
