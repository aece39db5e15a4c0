// SqlDataTypeUtilities: classification, names, fixed column sizes, OLE DB codes, verbose types and interval codes of
// ODBC SQL type codes.
#pragma once

#include "Support/AttributeData.h"
#include "Support/ovrin_wstring.h"
#include "TypedDataWrapper/TDWType.h"

#include <cstdint>
#include <map>

namespace Ovrin
{
namespace Support
{
/// The composite predicates call the simple ones through their virtual slots, so an override of a simple
/// predicate changes every composite one. Stateless after construction; any thread may use it.
class SqlDataTypeUtilities
{
public:
    /// Fills the map of the 39 type names.
    SqlDataTypeUtilities();
    virtual ~SqlDataTypeUtilities();

    virtual bool IsAnyCharacterType(short in_type) const;
    virtual bool IsApproximateNumericType(short in_type) const;
    virtual bool IsBinaryType(short in_type) const;
    virtual bool IsCharacterType(short in_type) const;
    virtual bool IsCharacterOrBinaryType(short in_type) const;
    virtual bool IsDatetimeType(short in_type) const;
    virtual bool IsExactNumericType(short in_type) const;
    virtual bool IsIntegerType(short in_type) const;
    virtual bool IsIntervalType(short in_type) const;
    virtual bool IsLOBType(short in_type) const;
    virtual bool IsNumericType(short in_type) const;
    virtual bool IsSupportedCustomType(short in_type) const;
    virtual bool IsSupportedType(short in_type) const;
    virtual bool IsTimeType(short in_type) const;
    virtual bool IsGUIDType(short in_type) const;
    virtual bool IsWideCharacterType(short in_type) const;
    virtual bool IsSupportedCustomMetadataField(short in_type, short in_fieldId) const;

    /// The unsigned 32-bit attribute type for every field.
    virtual AttributeType GetCustomMetadataFieldType(short in_fieldId) const;

    /// The column size of a type whose size does not depend on its declaration; 0 for every other code. The flag
    /// selects the unsigned BIGINT size.
    virtual std::uint64_t GetColumnSizeForSqlType(short in_type, bool in_isUnsigned) const;

    /// "SQL_" and the ODBC name; "UNKNOWN" for every code without one (0 included).
    virtual ovrin_wstring GetStringForSqlType(short in_type) const;

    /// The enumerator name of a SQL type code ("TDW_SQL_CHAR"); "TDW_SQL_NOTYPE" for any other value.
    virtual ovrin_wstring GetStringForTDWType(TDWType in_type) const;

    /// The OLE DB type code; 0 (DBTYPE_EMPTY) for every code without one.
    std::uint16_t GetDBTYPEForSQLType(short in_type, bool in_isSigned) const;

    /// SQL_INTERVAL for the interval codes, SQL_DATETIME for the date-time codes, else the code itself.
    std::int16_t GetVerboseTypeFromConciseType(short in_type) const;

    /// The date-time or interval subcode (1 to 13); 0 for every other code.
    std::int16_t GetIntervalCodeFromConciseType(short in_type) const;

    SqlDataTypeUtilities(const SqlDataTypeUtilities&) = delete;
    SqlDataTypeUtilities& operator=(const SqlDataTypeUtilities&) = delete;

private:
    void InitializeSqlTypeMap();

    std::map<ovrin_wstring, std::int16_t> m_sqlTypeMap;
};
} // namespace Support
} // namespace Ovrin
