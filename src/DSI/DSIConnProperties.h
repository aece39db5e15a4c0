// DSIConnProperties: the names of the connection property keys, and the maps from ODBC connection attributes and
// SQLGetInfo information types to keys.
#pragma once

#include "DSI/DSIConnPropertyKey.h"

namespace Ovrin
{
namespace Support
{
class ovrin_wstring;
}

namespace DSI
{
/// Read-only tables, built once and read without locks from any thread.
class DSIConnProperties
{
public:
    /// True with the key when the attribute maps onto a property; false (out_key untouched) otherwise.
    static bool MapConnAttrKeyToDSIConnPropKey(std::int32_t in_attribute, DSIConnPropertyKey& out_key);

    /// True with the key when the information type maps onto a property; false (out_key untouched) otherwise.
    static bool MapConnInfoKeyToDSIConnPropKey(std::int32_t in_infoType, DSIConnPropertyKey& out_key);

    /// The key's name ("DSI_CONN_ALL" for 0). A key outside 0 to 186 raises the assertion exception.
    static const Support::ovrin_wstring& GetPropertyName(DSIConnPropertyKey in_key);
};
} // namespace DSI
} // namespace Ovrin
