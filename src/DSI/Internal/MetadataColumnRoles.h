// The role of every catalog column tag as a constexpr table indexed by tag value (DSIOutputMetadataColumnTags.def):
// name, SQL type, signedness, nullability, length class and the tag its cells are fetched under.
#pragma once

#include "DSI/Client/DSIOutputMetadataColumnTag.h"

#include <sqlext.h>

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace Ovrin
{
namespace DSI
{
namespace Internal
{
/// Where the character length of a column comes from.
enum class ColumnSizeClass : std::uint8_t
{
    Invalid,   // not an output role: GetColumnSize throws "InvalidColumnTag"
    Fixed,     // the role's fixed size (0 for non-character roles)
    Catalog,   // DSI_CONN_MAX_CATALOG_NAME_LEN
    Schema,    // DSI_CONN_MAX_SCHEMA_NAME_LEN
    Table,     // DSI_CONN_MAX_TABLE_NAME_LEN
    Procedure, // DSI_CONN_MAX_PROCEDURE_NAME_LEN
    Column,    // DSI_CONN_MAX_COLUMN_NAME_LEN
    User,      // DSI_CONN_MAX_USER_NAME_LEN
    Identifier // DSI_CONN_MAX_IDENTIFIER_LEN
};

struct ColumnRole
{
    int value;            // the tag value (the row's index)
    const char* name;     // null for arguments and unused values
    std::int16_t sqlType; // the ODBC SQL type
    bool isUnsigned;
    bool isNullable;
    ColumnSizeClass sizeClass;
    std::uint16_t fixedSize;             // the size of ColumnSizeClass::Fixed
    DSIOutputMetadataColumnTag fetchTag; // the tag the source answers the cells under
};

#define DSI_ROLE_SIZE_Fixed0 ColumnSizeClass::Fixed, 0
#define DSI_ROLE_SIZE_Fixed1 ColumnSizeClass::Fixed, 1
#define DSI_ROLE_SIZE_Fixed3 ColumnSizeClass::Fixed, 3
#define DSI_ROLE_SIZE_Fixed32 ColumnSizeClass::Fixed, 32
#define DSI_ROLE_SIZE_Fixed128 ColumnSizeClass::Fixed, 128
#define DSI_ROLE_SIZE_Fixed254 ColumnSizeClass::Fixed, 254
#define DSI_ROLE_SIZE_Fixed4000 ColumnSizeClass::Fixed, 4000
#define DSI_ROLE_SIZE_Catalog ColumnSizeClass::Catalog, 0
#define DSI_ROLE_SIZE_Schema ColumnSizeClass::Schema, 0
#define DSI_ROLE_SIZE_Table ColumnSizeClass::Table, 0
#define DSI_ROLE_SIZE_Procedure ColumnSizeClass::Procedure, 0
#define DSI_ROLE_SIZE_Column ColumnSizeClass::Column, 0
#define DSI_ROLE_SIZE_User ColumnSizeClass::User, 0
#define DSI_ROLE_SIZE_Identifier ColumnSizeClass::Identifier, 0

inline constexpr ColumnRole COLUMN_ROLES[] = {
#define DSI_TAG_OUTPUT(NAME, VALUE, COLUMN_NAME, SQL_TYPE, IS_UNSIGNED, IS_NULLABLE, SIZE, FETCH_TAG)                  \
    {VALUE, COLUMN_NAME, SQL_TYPE, IS_UNSIGNED, IS_NULLABLE, DSI_ROLE_SIZE_##SIZE, FETCH_TAG},
#define DSI_TAG_ARGUMENT(NAME, VALUE) {VALUE, nullptr, 0, false, false, ColumnSizeClass::Invalid, 0, NAME},
#define DSI_TAG_UNUSED(VALUE)                                                                                          \
    {VALUE, nullptr, 0, false, false, ColumnSizeClass::Invalid, 0, static_cast<DSIOutputMetadataColumnTag>(VALUE)},
#include "DSI/Client/DSIOutputMetadataColumnTags.def"
};

#undef DSI_ROLE_SIZE_Fixed0
#undef DSI_ROLE_SIZE_Fixed1
#undef DSI_ROLE_SIZE_Fixed3
#undef DSI_ROLE_SIZE_Fixed32
#undef DSI_ROLE_SIZE_Fixed128
#undef DSI_ROLE_SIZE_Fixed254
#undef DSI_ROLE_SIZE_Fixed4000
#undef DSI_ROLE_SIZE_Catalog
#undef DSI_ROLE_SIZE_Schema
#undef DSI_ROLE_SIZE_Table
#undef DSI_ROLE_SIZE_Procedure
#undef DSI_ROLE_SIZE_Column
#undef DSI_ROLE_SIZE_User
#undef DSI_ROLE_SIZE_Identifier

constexpr bool RolesAreInValueOrder()
{
    for (std::size_t i = 0; i < std::size(COLUMN_ROLES); ++i)
    {
        if (COLUMN_ROLES[i].value != static_cast<int>(i))
            return false;
        // Only character roles, and the two non-character roles 107 and 110, have a fixed size.
        const ColumnRole& role = COLUMN_ROLES[i];
        const bool isCharacter = SQL_WVARCHAR == role.sqlType || SQL_WCHAR == role.sqlType;
        if (role.name && !isCharacter && ColumnSizeClass::Fixed != role.sizeClass)
            return false;
    }
    return true;
}
static_assert(DSI_TAG_VALUE_COUNT == std::size(COLUMN_ROLES), "one role per tag value");
static_assert(RolesAreInValueOrder(), "roles in value order; non-character roles have a fixed size");

/// The role of a tag, or null for a value outside 0 to 129.
inline const ColumnRole* FindColumnRole(std::int64_t in_tag)
{
    return in_tag >= 0 && in_tag < static_cast<std::int64_t>(std::size(COLUMN_ROLES)) ? &COLUMN_ROLES[in_tag] : nullptr;
}
} // namespace Internal
} // namespace DSI
} // namespace Ovrin
