// ProcedureColumnsResultAdapter: DATA_TYPE (column 9) as the DBTYPE of the SQL type (unsigned when column 16 says so),
// IS_NULLABLE (column 8) as a bit, and the counts described as unsigned.
#include "DSI/Client/OLEDB/ProcedureColumnsResultAdapter.h"

#include <sqlext.h>

namespace Ovrin
{
namespace DSI
{
using namespace Support;

namespace
{
constexpr std::uint16_t PROCEDURE_COLUMNS_IS_NULLABLE_COLUMN = 8;
constexpr std::uint16_t PROCEDURE_COLUMNS_DATA_TYPE_COLUMN = 9;
constexpr std::uint16_t PROCEDURE_COLUMNS_UNSIGNED_COLUMN = 16;
constexpr SchemaColumnReplacement PROCEDURE_COLUMNS_REPLACEMENTS[] = {
    {7, "ORDINAL_POSITION", SQL_INTEGER, true, true},
    {PROCEDURE_COLUMNS_IS_NULLABLE_COLUMN, "IS_NULLABLE", SQL_BIT, false, false},
    {PROCEDURE_COLUMNS_DATA_TYPE_COLUMN, "DATA_TYPE", SQL_SMALLINT, true, false},
    {12, "CHARACTER_OCTET_LENGTH", SQL_INTEGER, true, false},
    {13, "NUMERIC_PRECISION", SQL_INTEGER, true, false},
};
} // namespace

ProcedureColumnsResultAdapter::~ProcedureColumnsResultAdapter() = default;

void ProcedureColumnsResultAdapter::TakeResult(AutoPtr<IResult> in_result)
{
    Conversions conversions;
    conversions.yesAsBitColumn = PROCEDURE_COLUMNS_IS_NULLABLE_COLUMN;
    conversions.dataTypeColumn = PROCEDURE_COLUMNS_DATA_TYPE_COLUMN;
    conversions.unsignedColumn = PROCEDURE_COLUMNS_UNSIGNED_COLUMN;
    Adopt(std::move(in_result), PROCEDURE_COLUMNS_REPLACEMENTS, std::size(PROCEDURE_COLUMNS_REPLACEMENTS), {},
          conversions);
}
} // namespace DSI
} // namespace Ovrin
