// The type-code table (TDWTypes.def) as data: ODBC code, display name, default C type and image size per TDWType.
// Included by .cpp files only (it needs the unixODBC headers).
#pragma once

#include "TypedDataWrapper/TDWType.h"

#include <sqlext.h>

#include <cstdint>

namespace Ovrin
{
namespace Support
{
namespace Internal
{
/// The default C type of a SQL type that has none.
constexpr std::int32_t TDW_NO_DEFAULT_C_TYPE = -1;

struct TDWTypeRow
{
    std::int32_t value;        // the TDWType value (the row index)
    std::int16_t odbcCode;     // GetSqlTypeForTDWType
    const char* displayName;   // GetNameStringForTypeMetadata (fixed names)
    std::int32_t defaultCType; // the default C type of a SQL type; TDW_NO_DEFAULT_C_TYPE when none
    std::uint32_t imageSize;   // bytes of one value in memory; 0 when variable or none
    bool isSqlType;
};

inline constexpr TDWTypeRow TDW_TYPE_TABLE[] = {
#define TDW_C_TYPE(NAME, VALUE, ODBC_CODE, DISPLAY_NAME, IMAGE, IMAGE_SIZE)                                            \
    {VALUE, ODBC_CODE, DISPLAY_NAME, TDW_NO_DEFAULT_C_TYPE, IMAGE_SIZE, false},
#define TDW_UNSET_ROW(VALUE, ODBC_CODE, DISPLAY_NAME) {VALUE, ODBC_CODE, DISPLAY_NAME, TDW_NO_DEFAULT_C_TYPE, 0, false},
#define TDW_SQL_TYPE(NAME, VALUE, ODBC_CODE, DISPLAY_NAME, DEFAULT_C, IMAGE, IMAGE_SIZE)                               \
    {VALUE, ODBC_CODE, DISPLAY_NAME, DEFAULT_C, IMAGE_SIZE, true},
#include "TypedDataWrapper/TDWTypes.def"
};

constexpr bool CheckTDWTypeTable()
{
    int index = 0;
    for (const TDWTypeRow& row : TDW_TYPE_TABLE)
    {
        if (row.value != index || row.isSqlType != (index >= TDW_FIRST_SQL_TYPE))
            return false;
        ++index;
    }
    return TDW_TYPE_COUNT == index;
}
static_assert(CheckTDWTypeTable(), "one row per type code, in value order");

/// The row of a type code; null outside 0 to 80.
constexpr const TDWTypeRow* FindTDWTypeRow(long long in_type)
{
    return (in_type >= 0 && in_type < TDW_TYPE_COUNT) ? &TDW_TYPE_TABLE[in_type] : nullptr;
}
} // namespace Internal
} // namespace Support
} // namespace Ovrin
