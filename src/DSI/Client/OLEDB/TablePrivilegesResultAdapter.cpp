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
// Zero-based, as in the base class. The same number goes into the replacement and the conversion;
// if they differed, the column declared as a bit would still deliver the wrapped text.
constexpr std::uint16_t TABLE_PRIVILEGES_IS_GRANTABLE_COLUMN = 6;
constexpr SchemaColumnReplacement TABLE_PRIVILEGES_REPLACEMENTS[] = {
    {TABLE_PRIVILEGES_IS_GRANTABLE_COLUMN, "IS_GRANTABLE", SQL_BIT, false, false}};
} // namespace

TablePrivilegesResultAdapter::~TablePrivilegesResultAdapter() = default;

void TablePrivilegesResultAdapter::TakeResult(AutoPtr<IResult> in_result)
{
    Conversions conversions;
    conversions.yesAsBitColumn = TABLE_PRIVILEGES_IS_GRANTABLE_COLUMN;
    // No further buffers are listed, because Adopt makes one for the conversion column by itself.
    Adopt(std::move(in_result), TABLE_PRIVILEGES_REPLACEMENTS, std::size(TABLE_PRIVILEGES_REPLACEMENTS), {},
          conversions);
}
} // namespace DSI
} // namespace Ovrin
