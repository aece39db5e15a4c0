// InfoTypes: the answer types of the information types, looked up in the rows of InfoTypes.def.
#include "ODBC/Connection/InfoTypes.h"

#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"

#include <algorithm>
#include <iterator>

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

namespace
{
constexpr AttributeType NONE = static_cast<AttributeType>(-1);

/// One information type's answer type; NONE for a type named only for traces.
struct InfoTypeRow
{
    unsigned short id;
    AttributeType type;
};

constexpr InfoTypeRow INFO_TYPE_ROWS[] = {
#define INFO_TYPE(ID, NAME, TYPE) {ID, TYPE},
#include "ODBC/Connection/InfoTypes.def"
};

constexpr int CountTypedRows()
{
    int count = 0;
    for (const InfoTypeRow& row : INFO_TYPE_ROWS)
        count += NONE == row.type ? 0 : 1;
    return count;
}
static_assert(185 == CountTypedRows(), "185 information types are answered");

/// The answer type of the information type, or NONE.
AttributeType FindInfoSqlType(unsigned short in_infoType)
{
    const auto it = std::lower_bound(std::begin(INFO_TYPE_ROWS), std::end(INFO_TYPE_ROWS), in_infoType,
                                     [](const InfoTypeRow& in_row, unsigned short in_id) { return in_row.id < in_id; });
    return std::end(INFO_TYPE_ROWS) == it || in_infoType != it->id ? NONE : it->type;
}
} // namespace

AttributeType InfoTypes::GetInfoSqlType(unsigned short in_infoType)
{
    const AttributeType type = FindInfoSqlType(in_infoType);
    if (NONE == type)
        throw ErrorException(DIAG_GENERAL_ERROR, ODBC_ERROR, Msg::ODBC::InvalidGetInfoField);
    return type;
}

bool InfoTypes::IsStringInfoType(unsigned short in_infoType)
{
    return ATTR_WSTRING == FindInfoSqlType(in_infoType);
}
} // namespace ODBC
} // namespace Ovrin
