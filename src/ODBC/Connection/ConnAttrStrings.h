// ConnAttrStrings: the ODBC names of the connection attributes, for log lines.
#pragma once

#include "ODBC/Attributes/ConnectionAttributesInfo.h"

#include <iterator>

namespace Ovrin
{
namespace ODBC
{
/// One attribute's number and name.
struct ConnAttrName
{
    int id;
    const char* name;
};

class ConnAttrStrings
{
public:
    /// Named attributes without a row in ConnectionAttributesInfo.def.
    static constexpr ConnAttrName EXTRA_ROWS[] = {
        {0, "SQL_ATTR_QUERY_TIMEOUT"},         {1, "SQL_ATTR_MAX_ROWS"},
        {114, "SQL_ATTR_DISCONNECT_BEHAVIOR"}, {122, "SQL_ATTR_CREDENTIALS"},
        {123, "SQL_ATTR_REFRESH_CONNECTION"},  {1207, "SQL_ATTR_ENLIST_IN_DTC"},
        {1208, "SQL_ATTR_ENLIST_IN_XA"},
    };

    /// The name, or null when the attribute has none.
    static constexpr const char* Find(int in_attribute)
    {
        if (const ConnectionAttributeRow* row = ConnectionAttributesInfo::FindRow(in_attribute))
            return row->name;
        for (const ConnAttrName& row : EXTRA_ROWS)
        {
            if (in_attribute == row.id)
                return row.name;
        }
        return nullptr;
    }

    /// The name, or "Unknown Attribute".
    static constexpr const char* GetName(int in_attribute)
    {
        const char* name = Find(in_attribute);
        return name ? name : "Unknown Attribute";
    }
};

static_assert(24 == std::size(ConnectionAttributesInfo::ROWS) + std::size(ConnAttrStrings::EXTRA_ROWS),
              "24 connection attribute names");
} // namespace ODBC
} // namespace Ovrin
