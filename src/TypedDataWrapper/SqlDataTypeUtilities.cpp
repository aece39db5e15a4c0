// SqlDataTypeUtilities: answers from the SQL type registry.
#include "TypedDataWrapper/SqlDataTypeUtilities.h"

#include "TypedDataWrapper/Internal/SqlTypeRegistry.h"

namespace Ovrin
{
namespace Support
{
namespace
{
bool HasFlag(short in_type, std::uint16_t in_flag)
{
    const Internal::SqlTypeRow* row = Internal::FindSqlTypeRow(in_type);
    return row && 0 != (row->flags & in_flag);
}

const char* const TDW_SQL_TYPE_NAMES[] = {
#define TDW_SQL_TYPE(NAME, VALUE, ODBC_CODE, DISPLAY_NAME, DEFAULT_C, IMAGE, IMAGE_SIZE) #NAME,
#include "TypedDataWrapper/TDWTypes.def"
};
static_assert(sizeof(TDW_SQL_TYPE_NAMES) / sizeof(TDW_SQL_TYPE_NAMES[0]) == TDW_LAST_SQL_TYPE - TDW_FIRST_SQL_TYPE + 1,
              "one name per SQL type code");
} // namespace

SqlDataTypeUtilities::SqlDataTypeUtilities()
{
    InitializeSqlTypeMap();
}

SqlDataTypeUtilities::~SqlDataTypeUtilities() = default;

void SqlDataTypeUtilities::InitializeSqlTypeMap()
{
    for (const Internal::SqlTypeRow& row : Internal::SQL_TYPE_REGISTRY)
    {
        if (SQL_UNKNOWN_TYPE != row.code)
            m_sqlTypeMap.emplace(*row.name, row.code);
    }
}

bool SqlDataTypeUtilities::IsAnyCharacterType(short in_type) const
{
    return IsCharacterType(in_type) || IsWideCharacterType(in_type);
}

bool SqlDataTypeUtilities::IsApproximateNumericType(short in_type) const
{
    return HasFlag(in_type, TDW_FLAG_APPROXIMATE_NUMERIC);
}

bool SqlDataTypeUtilities::IsBinaryType(short in_type) const
{
    return HasFlag(in_type, TDW_FLAG_BINARY);
}

bool SqlDataTypeUtilities::IsCharacterType(short in_type) const
{
    return HasFlag(in_type, TDW_FLAG_CHARACTER);
}

bool SqlDataTypeUtilities::IsCharacterOrBinaryType(short in_type) const
{
    return IsBinaryType(in_type) || IsCharacterType(in_type) || IsWideCharacterType(in_type);
}

bool SqlDataTypeUtilities::IsDatetimeType(short in_type) const
{
    return SQL_DATE == in_type || SQL_TYPE_DATE == in_type || IsTimeType(in_type);
}

bool SqlDataTypeUtilities::IsExactNumericType(short in_type) const
{
    return HasFlag(in_type, TDW_FLAG_EXACT_NUMERIC);
}

bool SqlDataTypeUtilities::IsIntegerType(short in_type) const
{
    return HasFlag(in_type, TDW_FLAG_INTEGER);
}

bool SqlDataTypeUtilities::IsIntervalType(short in_type) const
{
    return HasFlag(in_type, TDW_FLAG_INTERVAL);
}

bool SqlDataTypeUtilities::IsLOBType(short in_type) const
{
    return HasFlag(in_type, TDW_FLAG_LOB);
}

bool SqlDataTypeUtilities::IsNumericType(short in_type) const
{
    return IsApproximateNumericType(in_type) || IsExactNumericType(in_type) || IsIntegerType(in_type);
}

bool SqlDataTypeUtilities::IsSupportedCustomType(short) const
{
    return false;
}

bool SqlDataTypeUtilities::IsSupportedType(short in_type) const
{
    return IsCharacterOrBinaryType(in_type) || IsNumericType(in_type) || IsDatetimeType(in_type) ||
           IsIntervalType(in_type) || IsGUIDType(in_type) || IsSupportedCustomType(in_type);
}

bool SqlDataTypeUtilities::IsTimeType(short in_type) const
{
    return HasFlag(in_type, TDW_FLAG_TIME);
}

bool SqlDataTypeUtilities::IsGUIDType(short in_type) const
{
    return HasFlag(in_type, TDW_FLAG_GUID);
}

bool SqlDataTypeUtilities::IsWideCharacterType(short in_type) const
{
    return HasFlag(in_type, TDW_FLAG_WIDE_CHARACTER);
}

bool SqlDataTypeUtilities::IsSupportedCustomMetadataField(short, short) const
{
    return false;
}

AttributeType SqlDataTypeUtilities::GetCustomMetadataFieldType(short) const
{
    return ATTR_UINT32;
}

std::uint64_t SqlDataTypeUtilities::GetColumnSizeForSqlType(short in_type, bool in_isUnsigned) const
{
    const Internal::SqlTypeRow* row = Internal::FindSqlTypeRow(in_type);
    if (!row)
        return 0;
    return in_isUnsigned ? row->fixedColumnSizeFlag : row->fixedColumnSize;
}

ovrin_wstring SqlDataTypeUtilities::GetStringForSqlType(short in_type) const
{
    const Internal::SqlTypeRow* row = Internal::FindSqlTypeRow(in_type);
    return row ? *row->name : TN_UNKNOWN;
}

ovrin_wstring SqlDataTypeUtilities::GetStringForTDWType(TDWType in_type) const
{
    if (in_type < TDW_FIRST_SQL_TYPE || in_type > TDW_LAST_SQL_TYPE)
        return ovrin_wstring("TDW_SQL_NOTYPE");
    return ovrin_wstring(TDW_SQL_TYPE_NAMES[in_type - TDW_FIRST_SQL_TYPE]);
}

std::uint16_t SqlDataTypeUtilities::GetDBTYPEForSQLType(short in_type, bool in_isSigned) const
{
    const Internal::SqlTypeRow* row = Internal::FindSqlTypeRow(in_type);
    if (!row)
        return 0;
    return in_isSigned ? row->dbType : row->dbTypeUnsigned;
}

std::int16_t SqlDataTypeUtilities::GetVerboseTypeFromConciseType(short in_type) const
{
    if (GetIntervalKindForOdbcCode(in_type))
        return SQL_INTERVAL;
    switch (in_type)
    {
    case SQL_DATE:
    case SQL_TIME:
    case SQL_TIMESTAMP:
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_TYPE_TIMESTAMP:
        return SQL_DATETIME;
    default:
        return in_type;
    }
}

std::int16_t SqlDataTypeUtilities::GetIntervalCodeFromConciseType(short in_type) const
{
    if (const IntervalKindTraits* kind = GetIntervalKindForOdbcCode(in_type))
        return static_cast<std::int16_t>(kind->sqlIsCode);
    switch (in_type)
    {
    case SQL_DATE:
    case SQL_TYPE_DATE:
        return SQL_CODE_DATE;
    case SQL_TIME:
    case SQL_TYPE_TIME:
        return SQL_CODE_TIME;
    case SQL_TIMESTAMP:
    case SQL_TYPE_TIMESTAMP:
        return SQL_CODE_TIMESTAMP;
    default:
        return 0;
    }
}
} // namespace Support
} // namespace Ovrin
