// ColumnsSchemaResultAdapter: DATA_TYPE (column 11) as the DBTYPE of the SQL type (unsigned when column 28 says so),
// IS_NULLABLE (column 10) as a bit, and the counts described as unsigned.
#include "DSI/Client/OLEDB/ColumnsSchemaResultAdapter.h"

#include <sqlext.h>

namespace Ovrin
{
namespace DSI
{
using namespace Support;

namespace
{
constexpr std::uint16_t COLUMNS_SCHEMA_IS_NULLABLE_COLUMN = 10;
constexpr std::uint16_t COLUMNS_SCHEMA_DATA_TYPE_COLUMN = 11;
constexpr std::uint16_t COLUMNS_SCHEMA_UNSIGNED_COLUMN = 28;
constexpr SchemaColumnReplacement COLUMNS_SCHEMA_REPLACEMENTS[] = {
    {6, "ORDINAL_POSITION", SQL_INTEGER, true, true},
    {COLUMNS_SCHEMA_IS_NULLABLE_COLUMN, "IS_NULLABLE", SQL_BIT, false, false},
    {COLUMNS_SCHEMA_DATA_TYPE_COLUMN, "DATA_TYPE", SQL_SMALLINT, true, false},
    {14, "CHARACTER_OCTET_LENGTH", SQL_INTEGER, true, true},
    {15, "NUMERIC_PRECISION", SQL_SMALLINT, true, true},
};
} // namespace

ColumnsSchemaResultAdapter::~ColumnsSchemaResultAdapter() = default;

void ColumnsSchemaResultAdapter::TakeResult(AutoPtr<IResult> in_result)
{
    Conversions conversions;
    conversions.yesAsBitColumn = COLUMNS_SCHEMA_IS_NULLABLE_COLUMN;
    conversions.dataTypeColumn = COLUMNS_SCHEMA_DATA_TYPE_COLUMN;
    conversions.unsignedColumn = COLUMNS_SCHEMA_UNSIGNED_COLUMN;
    Adopt(std::move(in_result), COLUMNS_SCHEMA_REPLACEMENTS, std::size(COLUMNS_SCHEMA_REPLACEMENTS), {}, conversions);
}
} // namespace DSI
} // namespace Ovrin
