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

void ProcedureColumnsResultAdapter::SetDataNeeded(std::uint16_t in_column, bool in_dataNeeded)
{
    // The DBTYPE needs the unsigned attribute of the same row.
    if (PROCEDURE_COLUMNS_DATA_TYPE_COLUMN == in_column && in_dataNeeded)
        m_result->SetDataNeeded(PROCEDURE_COLUMNS_UNSIGNED_COLUMN, true);
    m_result->SetDataNeeded(in_column, in_dataNeeded);
}

bool ProcedureColumnsResultAdapter::RetrieveData(std::uint16_t in_column, SqlData* io_data, long in_offset,
                                                 long in_maxSize)
{
    if (PROCEDURE_COLUMNS_IS_NULLABLE_COLUMN == in_column)
        return RetrieveYesAsBit(in_column, io_data);
    if (PROCEDURE_COLUMNS_DATA_TYPE_COLUMN == in_column)
        return RetrieveDbType(PROCEDURE_COLUMNS_DATA_TYPE_COLUMN, PROCEDURE_COLUMNS_UNSIGNED_COLUMN, io_data);
    return RetrieveUnconverted(in_column, io_data, in_offset, in_maxSize);
}

void ProcedureColumnsResultAdapter::TakeResult(AutoPtr<IResult> in_result)
{
    Adopt(
        std::move(in_result), PROCEDURE_COLUMNS_REPLACEMENTS, std::size(PROCEDURE_COLUMNS_REPLACEMENTS),
        {PROCEDURE_COLUMNS_DATA_TYPE_COLUMN, PROCEDURE_COLUMNS_UNSIGNED_COLUMN, PROCEDURE_COLUMNS_IS_NULLABLE_COLUMN});
}
} // namespace DSI
} // namespace Ovrin
