// StmtAttrStrings: the lookup of a statement attribute's name.
#include "ODBC/Statement/StmtAttrStrings.h"

namespace Ovrin
{
namespace ODBC
{
const char* StmtAttrStrings::GetName(std::int32_t in_attribute)
{
    for (const Entry& entry : s_stmtAttrStrings)
    {
        if (entry.attribute == in_attribute)
            return entry.name;
    }
    return UNKNOWN;
}
} // namespace ODBC
} // namespace Ovrin
