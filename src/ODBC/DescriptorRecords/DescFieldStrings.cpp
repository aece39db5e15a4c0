// DescFieldStrings: the lookup of a field's name in the name table.
#include "ODBC/DescriptorRecords/DescFieldStrings.h"

#include <algorithm>

namespace Ovrin
{
namespace ODBC
{
namespace
{
constexpr bool IsAscending()
{
    for (std::size_t i = 1; i < DescFieldStrings.size(); ++i)
    {
        if (DescFieldStrings[i - 1].id >= DescFieldStrings[i].id)
            return false;
    }
    return true;
}
static_assert(IsAscending(), "the field table is in ascending identifier order");
} // namespace

const char* GetDescFieldName(std::int16_t in_fieldId)
{
    const auto found =
        std::lower_bound(DescFieldStrings.begin(), DescFieldStrings.end(), in_fieldId,
                         [](const DescFieldString& in_row, std::int16_t in_id) { return in_row.id < in_id; });
    return (DescFieldStrings.end() != found && in_fieldId == found->id) ? found->name : "Unknown FieldIdentifier";
}
} // namespace ODBC
} // namespace Ovrin
