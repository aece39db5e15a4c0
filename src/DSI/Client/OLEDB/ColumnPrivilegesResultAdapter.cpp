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

void ColumnPrivilegesResultAdapter::TakeResult(AutoPtr<IResult> in_result)
{
    Conversions conversions;
    conversions.yesAsBitColumn = COLUMN_PRIVILEGES_IS_GRANTABLE_COLUMN;
    Adopt(std::move(in_result), COLUMN_PRIVILEGES_REPLACEMENTS, std::size(COLUMN_PRIVILEGES_REPLACEMENTS), {},
          conversions);
}
} // namespace DSI
} // namespace Ovrin
