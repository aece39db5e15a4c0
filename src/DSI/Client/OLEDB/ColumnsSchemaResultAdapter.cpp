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

void ColumnsSchemaResultAdapter::SetDataNeeded(std::uint16_t in_column, bool in_dataNeeded)
{
    // The DBTYPE needs the unsigned attribute of the same row.
    if (COLUMNS_SCHEMA_DATA_TYPE_COLUMN == in_column && in_dataNeeded)
        m_result->SetDataNeeded(COLUMNS_SCHEMA_UNSIGNED_COLUMN, true);
    m_result->SetDataNeeded(in_column, in_dataNeeded);
}

bool ColumnsSchemaResultAdapter::RetrieveData(std::uint16_t in_column, SqlData* io_data, long in_offset,
                                              long in_maxSize)
{
    if (COLUMNS_SCHEMA_IS_NULLABLE_COLUMN == in_column)
        return RetrieveYesAsBit(in_column, io_data);
    if (COLUMNS_SCHEMA_DATA_TYPE_COLUMN == in_column)
        return RetrieveDbType(COLUMNS_SCHEMA_DATA_TYPE_COLUMN, COLUMNS_SCHEMA_UNSIGNED_COLUMN, io_data);
    return RetrieveUnconverted(in_column, io_data, in_offset, in_maxSize);
}

void ColumnsSchemaResultAdapter::TakeResult(AutoPtr<IResult> in_result)
{
    Adopt(std::move(in_result), COLUMNS_SCHEMA_REPLACEMENTS, std::size(COLUMNS_SCHEMA_REPLACEMENTS),
          {COLUMNS_SCHEMA_DATA_TYPE_COLUMN, COLUMNS_SCHEMA_UNSIGNED_COLUMN, COLUMNS_SCHEMA_IS_NULLABLE_COLUMN});
}
} // namespace DSI
} // namespace Ovrin
