// The C CHAR and C WCHAR cells of the character rows, and those rows of every bulk table.
#include "DSI/SqlToCBulkBuilders.h"

#include "TypedDataWrapper/Conversions/SqlToCBulkCharacterConverters.h"

namespace Ovrin
{
namespace DSI
{
using namespace Support;

AutoPtr<ISqlToCBulkConverter> BuildCharacterToCharacterBulkConverter(IConnection&, const SqlTypeMetadata& in_source,
                                                                     const SqlCTypeMetadata& in_target)
{
    return MakeCharacterToCharacterBulkConverter(in_source, in_target);
}

constexpr std::array<DSISqlToCBulkBuilderRow, 6> DSI_BULK_CHARACTER_ROWS =
    MakeSqlToCBulkBuilderRows<SqlToCBulkCharacterCells, TDW_SQL_CHAR, TDW_SQL_VARCHAR, TDW_SQL_LONGVARCHAR,
                              TDW_SQL_WCHAR, TDW_SQL_WVARCHAR, TDW_SQL_WLONGVARCHAR>();
} // namespace DSI
} // namespace Ovrin
