// TypeConversionInfo: maps ODBC SQL and SQL_C type codes to TDWType and back, gives the default C type of every SQL
// type and the display names of types.
#pragma once

#include "Support/ovrin_wstring.h"
#include "TypedDataWrapper/TDWType.h"

#include <cstdint>

namespace Ovrin
{
namespace Support
{
class SqlCDataTypeUtilities;
class SqlConverterFactory;
class SqlDataTypeUtilities;
class TypeMetadata;

/// The maps never change after construction: any thread may call any operation without locking. A null
/// collaborator means the process-wide instance, looked up at the moment of use (an unset one raises the
/// assertion exception "s_instance").
class TypeConversionInfo
{
public:
    static constexpr int C_TYPE_MIN = -28; // the lowest code of both maps
    static constexpr int MAP_SIZE = 142;   // codes -28 to 113

    TypeConversionInfo();
    TypeConversionInfo(SqlCDataTypeUtilities* in_cTypeUtilities, SqlDataTypeUtilities* in_sqlTypeUtilities,
                       SqlConverterFactory* in_converterFactory);
    ~TypeConversionInfo();

    /// Codes -11 to 113 by the SQL map; every other code by the SQL type utilities' IsSupportedCustomType.
    bool IsSupportedSQLType(std::int16_t in_sqlType) const;

    /// Codes from SQL_DRIVER_C_TYPE_BASE by the C type utilities; -28 to 113 by the C map; others false.
    bool IsSupportedCType(std::int16_t in_cType) const;

    /// The TDWType of an ODBC SQL code; TDW_SQL_NOTYPE for an unsupported one.
    TDWType GetTDWTypeForSqlType(std::int16_t in_sqlType) const;

    /// The TDWType of an ODBC SQL_C code; TDW_SQL_NOTYPE for an unsupported one.
    TDWType GetTDWTypeForCType(std::int16_t in_cType) const;

    static bool IsSqlType(TDWType in_type) { return in_type >= TDW_FIRST_SQL_TYPE; }

    /// Whether a SQL type converts to a C type: true for SQL codes outside the maps and for SQL_C_DEFAULT; custom
    /// C types are decided by the converter factory; otherwise CanConvert. A SQL or C code inside the maps without
    /// a type throws SupportException "TDWTypeNotFoundForSqlType" / "TDWTypeNotFoundForCType" (name, code); a C code
    /// below -28 or from 114 to 16383 raises the assertion exception.
    bool CanConvertSqlToC(std::int16_t in_sqlType, std::int16_t in_cType) const;

    /// Whether application data of a C type may be sent as a SQL type: true for SQL_C_DEFAULT and for SQL codes
    /// outside the maps; custom C types are decided by the converter factory; otherwise CanConvert. SQL type 99
    /// throws SupportException "InvalidParamSqlDataType" (HY004); a SQL or C code inside the maps without a type
    /// throws "TDWTypeNotFoundForSqlType" / "TDWTypeNotFoundForCType" (name, code); a C code below -28 or from 114 to
    /// 16383 raises the assertion exception.
    bool CanConvertCToSql(std::int16_t in_cType, std::int16_t in_sqlType) const;

    /// Whether one of the converter factory's three builder tables holds a builder for the pair; both types must be
    /// below TDW_SQL_NOTYPE (the assertion exception otherwise).
    bool CanConvert(TDWType in_source, TDWType in_target) const;

    /// The default C type of a SQL type; a type without one throws InvalidArgumentException ("in_srcTDWType").
    TDWType GetCDefaultType(TDWType in_sqlType) const;

    /// The ODBC code of a type code; 0 for the codes without one and any value outside the table.
    static std::int16_t GetSqlTypeForTDWType(TDWType in_type);

    /// The display name of the description's type (custom types named by the utilities; "UNKNOWN" for 38 and
    /// values outside the table). A null pointer raises the assertion exception.
    ovrin_wstring GetNameStringForTypeMetadata(const TypeMetadata* in_typeMetadata) const;

    /// The converter factory (the associated one, else the process-wide one).
    SqlConverterFactory& GetSqlConverterFactory() const;

    /// The process-wide instance, with the process-wide collaborators.
    static TypeConversionInfo s_instance;

private:
    SqlCDataTypeUtilities& GetCTypeUtilities() const;
    SqlDataTypeUtilities& GetSqlTypeUtilities() const;

    TDWType m_sqlToTDWMap[MAP_SIZE];
    TDWType m_cToTDWMap[MAP_SIZE];
    SqlCDataTypeUtilities* m_cTypeUtilities;
    SqlDataTypeUtilities* m_sqlTypeUtilities;
    SqlConverterFactory* m_converterFactory;
};
} // namespace Support
} // namespace Ovrin
