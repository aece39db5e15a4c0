// ColumnPrivilegesResultAdapter: IS_GRANTABLE (column 9) as a bit.
#include "DSI/Client/OLEDB/ColumnPrivilegesResultAdapter.h"

#include <sqlext.h>

namespace Ovrin
{
namespace DSI
{
using namespace Support;

namespace
{
constexpr std::uint16_t COLUMN_PRIVILEGES_IS_GRANTABLE_COLUMN = 9;
constexpr SchemaColumnReplacement COLUMN_PRIVILEGES_REPLACEMENTS[] = {
    {COLUMN_PRIVILEGES_IS_GRANTABLE_COLUMN, "IS_GRANTABLE", SQL_BIT, false, false}};
} // namespace

ColumnPrivilegesResultAdapter::~ColumnPrivilegesResultAdapter() = default;

void ColumnPrivilegesResultAdapter::SetDataNeeded(std::uint16_t in_column, bool in_dataNeeded)
{
    m_result->SetDataNeeded(in_column, in_dataNeeded);
}

bool ColumnPrivilegesResultAdapter::RetrieveData(std::uint16_t in_column, SqlData* io_data, long in_offset,
                                                 long in_maxSize)
{
    if (COLUMN_PRIVILEGES_IS_GRANTABLE_COLUMN == in_column)
        return RetrieveYesAsBit(in_column, io_data);
    return RetrieveUnconverted(in_column, io_data, in_offset, in_maxSize);
}

void ColumnPrivilegesResultAdapter::TakeResult(AutoPtr<IResult> in_result)
{
    Adopt(std::move(in_result), COLUMN_PRIVILEGES_REPLACEMENTS, std::size(COLUMN_PRIVILEGES_REPLACEMENTS),
          {COLUMN_PRIVILEGES_IS_GRANTABLE_COLUMN});
}
} // namespace DSI
} // namespace Ovrin
