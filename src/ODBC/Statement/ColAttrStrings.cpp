// ColAttrStrings: the lookup of a field identifier's name.
#include "ODBC/Statement/ColAttrStrings.h"

namespace Ovrin
{
namespace ODBC
{
const char* ColAttrStrings::GetName(std::int32_t in_field)
{
    for (const Entry& entry : s_colAttrStrings)
    {
        if (entry.field == in_field)
            return entry.name;
    }
    return UNKNOWN;
}
} // namespace ODBC
} // namespace Ovrin
