// TypeConversionInfo: the two code maps, the default C types and the display names of types.
#include "TypedDataWrapper/TypeConversionInfo.h"

#include "Support/Assertions.h"
#include "Support/Exceptions/InvalidArgumentException.h"
#include "Support/Exceptions/SupportException.h"
#include "Support/LocalizableStringVecBuilder.h"
#include "Support/SingletonWrapperT.h"
#include "Support/ovrin_throw.h"
#include "TypedDataWrapper/Internal/CTypeRegistry.h"
#include "TypedDataWrapper/Internal/SqlTypeRegistry.h"
#include "TypedDataWrapper/Internal/TDWTypeTable.h"
#include "TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlConverterFactory.h"
#include "TypedDataWrapper/SqlDataTypeUtilities.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"

#include <algorithm>
#include <string>

namespace Ovrin
{
namespace Support
{
namespace
{
// Translates ODBC type codes to TDWType through two arrays, indexed by the code minus C_TYPE_MIN,
// which are built at compile time and copied into each object. The conversion queries first settle
// the codes that need no lookup, then turn the others into TDWTypes and ask the converter factory.
// The way back, the default C types and most display names come from the type table instead. The
// private lookups do not check their index, so the range tests must run before them.
static_assert(TypeConversionInfo::C_TYPE_MIN == Internal::CODE_MAP_MIN &&
                  TypeConversionInfo::MAP_SIZE == Internal::CODE_MAP_SIZE,
              "the maps cover the registry range");

// Slot i stands for code i - 28 in both arrays: code -28 is slot 0 and code 113 is slot 141.
struct CodeMaps
{
    TDWType sql[TypeConversionInfo::MAP_SIZE];
    TDWType c[TypeConversionInfo::MAP_SIZE];
};

constexpr CodeMaps BuildCodeMaps()
{
    CodeMaps maps{};
    // The braces above leave zeros, and 0 is a real C type, so each slot is first marked as having
    // no type. Codes without a registry row keep this mark, which the lookups test for.
    for (int i = 0; i < TypeConversionInfo::MAP_SIZE; ++i)
        maps.sql[i] = maps.c[i] = TDW_SQL_NOTYPE;
    for (const Internal::SqlTypeRow& row : Internal::SQL_TYPE_REGISTRY)
        maps.sql[row.code - TypeConversionInfo::C_TYPE_MIN] = row.mapType;
    for (const Internal::CTypeRow& row : Internal::C_TYPE_REGISTRY)
        maps.c[row.code - TypeConversionInfo::C_TYPE_MIN] = row.mapType;
    return maps;
}

// Built as a constant, so a registry code outside the maps stops the build instead of writing past
// an array.
constexpr CodeMaps CODE_MAPS = BuildCodeMaps();

// The upper end is exclusive: 113 is inside, 114 is not. The wide parameter takes any of the
// integer code types without narrowing.
bool InMapRange(long long in_code)
{
    return in_code >= TypeConversionInfo::C_TYPE_MIN &&
           in_code < TypeConversionInfo::C_TYPE_MIN + TypeConversionInfo::MAP_SIZE;
}
} // namespace

// Its constructor only stores null pointers and copies constant arrays, so it does not need the
// other process-wide instances to exist yet.
TypeConversionInfo TypeConversionInfo::s_instance;

TypeConversionInfo::TypeConversionInfo() : TypeConversionInfo(nullptr, nullptr, nullptr) {}

TypeConversionInfo::TypeConversionInfo(SqlCDataTypeUtilities* in_cTypeUtilities,
                                       SqlDataTypeUtilities* in_sqlTypeUtilities,
                                       SqlConverterFactory* in_converterFactory)
    : m_cTypeUtilities(in_cTypeUtilities), m_sqlTypeUtilities(in_sqlTypeUtilities),
      m_converterFactory(in_converterFactory)
{
    std::copy(std::begin(CODE_MAPS.sql), std::end(CODE_MAPS.sql), m_sqlToTDWMap);
    std::copy(std::begin(CODE_MAPS.c), std::end(CODE_MAPS.c), m_cToTDWMap);
}

TypeConversionInfo::~TypeConversionInfo() = default;

SqlCDataTypeUtilities& TypeConversionInfo::GetCTypeUtilities() const
{
    return m_cTypeUtilities ? *m_cTypeUtilities : *SingletonWrapperT<SqlCDataTypeUtilities>::GetInstance();
}

SqlDataTypeUtilities& TypeConversionInfo::GetSqlTypeUtilities() const
{
    return m_sqlTypeUtilities ? *m_sqlTypeUtilities : *SingletonWrapperT<SqlDataTypeUtilities>::GetInstance();
}

SqlConverterFactory& TypeConversionInfo::GetSqlConverterFactory() const
{
    return m_converterFactory ? *m_converterFactory : *SingletonWrapperT<SqlConverterFactory>::GetInstance();
}

bool TypeConversionInfo::IsSupportedSQLType(std::int16_t in_sqlType) const
{
    // The lower bound is SQL_GUID, not C_TYPE_MIN: codes -28 to -12 go to the utilities here,
    // although GetTDWTypeForSqlType looks them up in the map.
    if (in_sqlType >= SQL_GUID && in_sqlType < C_TYPE_MIN + MAP_SIZE)
        return TDW_SQL_NOTYPE != m_sqlToTDWMap[in_sqlType - C_TYPE_MIN];
    return GetSqlTypeUtilities().IsSupportedCustomType(in_sqlType);
}

bool TypeConversionInfo::IsSupportedCType(std::int16_t in_cType) const
{
    if (in_cType >= SQL_DRIVER_C_TYPE_BASE)
        return GetCTypeUtilities().IsSupportedCustomType(in_cType);
    if (InMapRange(in_cType))
        return TDW_SQL_NOTYPE != m_cToTDWMap[in_cType - C_TYPE_MIN];
    return false;
}

TDWType TypeConversionInfo::GetTDWTypeForSqlType(std::int16_t in_sqlType) const
{
    // A code inside the range but without a registry row gives TDW_SQL_NOTYPE too, from the
    // initial fill of the map.
    return InMapRange(in_sqlType) ? m_sqlToTDWMap[in_sqlType - C_TYPE_MIN] : TDW_SQL_NOTYPE;
}

TDWType TypeConversionInfo::GetTDWTypeForCType(std::int16_t in_cType) const
{
    return InMapRange(in_cType) ? m_cToTDWMap[in_cType - C_TYPE_MIN] : TDW_SQL_NOTYPE;
}

// Requires a code inside the map range; both callers test InMapRange first. The result is never
// TDW_SQL_NOTYPE, because that case throws.
TDWType TypeConversionInfo::KnownSqlType(std::int16_t in_sqlType) const
{
    const TDWType sqlType = m_sqlToTDWMap[in_sqlType - C_TYPE_MIN];
    if (TDW_SQL_NOTYPE == sqlType)
    {
        OVRIN_THROW(SupportException(SupportError(SI_ERR_TDW_SQL_TYPE_NOT_FOUND),
                                     QEL_LOCALIZABLE_STRING_VEC2(GetSqlTypeUtilities().GetStringForSqlType(in_sqlType),
                                                                 std::to_string(in_sqlType))));
    }
    return sqlType;
}

bool TypeConversionInfo::IsCustomCType(std::int16_t in_cType) const
{
    // This assertion also guards KnownCType, which indexes the map unchecked: its callers come
    // here first and go on only when the result is false, which means the code is inside the map.
    OVRIN_ASSERT(in_cType >= C_TYPE_MIN && (in_cType < C_TYPE_MIN + MAP_SIZE || in_cType >= SQL_DRIVER_C_TYPE_BASE));
    // Driver codes must be settled before the map is read, since they lie far beyond its last
    // slot.
    return in_cType >= SQL_DRIVER_C_TYPE_BASE || TDW_C_CUSTOM == m_cToTDWMap[in_cType - C_TYPE_MIN];
}

TDWType TypeConversionInfo::KnownCType(std::int16_t in_cType) const
{
    const TDWType cType = m_cToTDWMap[in_cType - C_TYPE_MIN];
    if (TDW_SQL_NOTYPE == cType)
    {
        OVRIN_THROW(SupportException(
            SupportError(SI_ERR_TDW_C_TYPE_NOT_FOUND),
            QEL_LOCALIZABLE_STRING_VEC2(GetCTypeUtilities().GetStringForCType(in_cType), std::to_string(in_cType))));
    }
    return cType;
}

bool TypeConversionInfo::CanConvertSqlToC(std::int16_t in_sqlType, std::int16_t in_cType) const
{
    // These cases return before any lookup, so with a SQL code outside the maps not even an
    // unknown C code raises an error.
    if (!InMapRange(in_sqlType) || SQL_C_DEFAULT == in_cType)
        return true;
    const TDWType sqlType = KnownSqlType(in_sqlType);
    if (IsCustomCType(in_cType))
        return GetSqlConverterFactory().CanConvertSqlToCustomCType(sqlType, in_cType);
    return CanConvert(sqlType, KnownCType(in_cType));
}

bool TypeConversionInfo::CanConvertCToSql(std::int16_t in_cType, std::int16_t in_sqlType) const
{
    if (SQL_C_DEFAULT == in_cType)
        return true;
    // SQL_C_DEFAULT is 99 and so lies inside the map range; it needs this test before the lookup
    // to get its own error. The test above wins when both codes are the default.
    if (SQL_C_DEFAULT == in_sqlType)
        OVRIN_THROW(SupportException(SupportError(SI_ERR_INVALID_PARAM_SQL_TYPE)));
    if (!InMapRange(in_sqlType))
        return true;
    const TDWType sqlType = KnownSqlType(in_sqlType);
    if (IsCustomCType(in_cType))
        return GetSqlConverterFactory().CanConvertCustomCTypeToSql(in_cType, sqlType);
    return CanConvert(KnownCType(in_cType), sqlType);
}

bool TypeConversionInfo::CanConvert(TDWType in_source, TDWType in_target) const
{
    OVRIN_ASSERT(in_source < TDW_SQL_NOTYPE && in_target < TDW_SQL_NOTYPE);
    const SqlConverterFactory& factory = GetSqlConverterFactory();
    // The tables are asked in turn and the first builder found ends the search. Only its presence
    // counts; no converter is built here.
    return factory.GetSqlToCBuilder(in_source, in_target) || factory.GetSqlToSqlBuilder(in_source, in_target) ||
           factory.GetCToSqlBuilder(in_source, in_target);
}

TDWType TypeConversionInfo::GetCDefaultType(TDWType in_sqlType) const
{
    const Internal::TDWTypeRow* row = Internal::FindTDWTypeRow(in_sqlType);
    // A type outside the table and a type whose row has no default C type get the same error.
    if (!row || Internal::TDW_NO_DEFAULT_C_TYPE == row->defaultCType)
    {
        OVRIN_THROW(InvalidArgumentException(SupportError(SI_ERR_INVALID_ARG_PARAM),
                                             QEL_LOCALIZABLE_STRING_VEC1("in_srcTDWType")));
    }
    return static_cast<TDWType>(row->defaultCType);
}

std::int16_t TypeConversionInfo::GetSqlTypeForTDWType(TDWType in_type)
{
    const Internal::TDWTypeRow* row = Internal::FindTDWTypeRow(in_type);
    return row ? row->odbcCode : 0;
}

ovrin_wstring TypeConversionInfo::GetNameStringForTypeMetadata(const TypeMetadata* in_typeMetadata) const
{
    OVRIN_ASSERT(in_typeMetadata);
    const TDWType type = in_typeMetadata->GetTDWType();
    // One table row cannot name each custom or user-defined type, so these cases ask the metadata
    // or the utilities; other types fall through to the table.
    switch (type)
    {
    case TDW_C_CUSTOM:
    {
        const SqlCTypeMetadata* cMetadata = dynamic_cast<const SqlCTypeMetadata*>(in_typeMetadata);
        OVRIN_ASSERT(cMetadata);
        return GetCTypeUtilities().GetStringForCType(cMetadata->GetSqlCType());
    }
    case TDW_SQL_NOTYPE:
    {
        const SqlTypeMetadata* sqlMetadata = dynamic_cast<const SqlTypeMetadata*>(in_typeMetadata);
        // Unlike in the custom cases, metadata of another class is accepted here and gets the
        // fixed name, as does a user data type of 0.
        if (sqlMetadata && 0 != sqlMetadata->GetUserDataType())
            return sqlMetadata->GetTypeName();
        return ovrin_wstring("SQL_NOTYPE");
    }
    case TDW_SQL_CUSTOM:
    {
        const SqlTypeMetadata* sqlMetadata = dynamic_cast<const SqlTypeMetadata*>(in_typeMetadata);
        OVRIN_ASSERT(sqlMetadata);
        return GetSqlTypeUtilities().GetStringForSqlType(sqlMetadata->GetSqlType());
    }
    default:
        break;
    }
    const Internal::TDWTypeRow* row = Internal::FindTDWTypeRow(type);
    return ovrin_wstring(row ? row->displayName : "UNKNOWN");
}
} // namespace Support
} // namespace Ovrin
