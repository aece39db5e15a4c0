// DSIStmtProperties: the names, defaults and limits of the statement property keys, and the map from ODBC statement
// attributes to keys.
#pragma once

#include "DSI/DSIStmtPropertyKey.h"
#include "Support/AttributeData.h"
#include "Support/AutoValueMap.h"

#include <array>
#include <optional>

namespace Ovrin
{
namespace Support
{
class ovrin_wstring;
}

namespace DSI
{
/// A statement property table; the map owns the values.
typedef Support::AutoValueMap<DSIStmtPropertyKey, Support::AttributeData> DSIStmtPropertyMap;

/// Read-only tables, built once and read without locks from any thread.
class DSIStmtProperties
{
public:
    /// True with the key when the attribute is passed down to the statement; false (out_key untouched) otherwise.
    static bool MapStmtAttrKeyToDSIStmtPropKey(std::int32_t in_attribute, DSIStmtPropertyKey& out_key);

    /// True with the limit keys of a property that has limits; false (out_keys untouched) otherwise.
    static bool MapDSIStmtPropKeyToDSIStmtPropLimitations(DSIStmtPropertyKey in_key,
                                                          DSIStmtPropertyLimitKeys& out_keys);

    /// The default of every key 1 to 6 and 100 to 108.
    static const DSIStmtPropertyMap& GetDefaultStatementProperties();

    /// One value per key, in key order (the rows of the table; DSI_STMT_ALL's slot stays empty).
    typedef std::array<std::optional<Support::AttributeData>, DSI_STMT_PROPERTY_COUNT> PropertyRows;

    /// The place of a key among the rows, or -1 for a value that is no key.
    static int GetRowIndex(DSIStmtPropertyKey in_key);
    /// The key of a row (0 to DSI_STMT_PROPERTY_COUNT - 1).
    static DSIStmtPropertyKey GetKeyOfRow(int in_row);

    /// The defaults of GetDefaultStatementProperties as rows: a statement copies them whole, without an
    /// allocation per value.
    static const PropertyRows& GetDefaultRows();

    /// The key's name; a key that is no row raises the assertion exception.
    static const Support::ovrin_wstring& GetPropertyName(DSIStmtPropertyKey in_key);
};
} // namespace DSI
} // namespace Ovrin
