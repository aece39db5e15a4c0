// TablePrivilegesResultAdapter: IS_GRANTABLE (column 6) as a bit.
#include "DSI/Client/OLEDB/TablePrivilegesResultAdapter.h"

#include <sqlext.h>

namespace Ovrin
{
namespace DSI
{
using namespace Support;

namespace
{
constexpr std::uint16_t TABLE_PRIVILEGES_IS_GRANTABLE_COLUMN = 6;
constexpr SchemaColumnReplacement TABLE_PRIVILEGES_REPLACEMENTS[] = {
    {TABLE_PRIVILEGES_IS_GRANTABLE_COLUMN, "IS_GRANTABLE", SQL_BIT, false, false}};
} // namespace

TablePrivilegesResultAdapter::~TablePrivilegesResultAdapter() = default;

void TablePrivilegesResultAdapter::SetDataNeeded(std::uint16_t in_column, bool in_dataNeeded)
{
    m_result->SetDataNeeded(in_column, in_dataNeeded);
}

bool TablePrivilegesResultAdapter::RetrieveData(std::uint16_t in_column, SqlData* io_data, long in_offset,
                                                long in_maxSize)
{
    if (TABLE_PRIVILEGES_IS_GRANTABLE_COLUMN == in_column)
        return RetrieveYesAsBit(in_column, io_data);
    return RetrieveUnconverted(in_column, io_data, in_offset, in_maxSize);
}

void TablePrivilegesResultAdapter::TakeResult(AutoPtr<IResult> in_result)
{
    Adopt(std::move(in_result), TABLE_PRIVILEGES_REPLACEMENTS, std::size(TABLE_PRIVILEGES_REPLACEMENTS),
          {TABLE_PRIVILEGES_IS_GRANTABLE_COLUMN});
}
} // namespace DSI
} // namespace Ovrin
