// VUDColumnTypes: the description of a result column from its server type (OID) and type modifier.
#pragma once

#include "Support/AutoPtr.h"
#include "libpq/pq_fe.h"

#include <cstdint>

namespace Ovrin
{
namespace Support
{
class SqlTypeMetadata;
class SqlTypeMetadataFactory;
} // namespace Support

namespace PostgreSQLODBC
{
struct VUDSettings;

/// How a row of the type table describes its column.
enum class VUDColumnRule : std::uint8_t
{
    RULE_BOOL,
    RULE_BYTEA,
    RULE_BIGINT,
    RULE_SMALLINT,
    RULE_INTEGER,
    RULE_OID,
    RULE_TEXT,
    RULE_REAL,
    RULE_FLOAT,
    RULE_ABSTIME,
    RULE_TIMESTAMP,
    RULE_MONEY,
    RULE_DATE,
    RULE_TIME,
    RULE_TIMETZ,
    RULE_NUMERIC,
    RULE_GUID,
    RULE_GEOMETRY,
    RULE_GEOGRAPHY,
    RULE_SUPER,
    RULE_VARBYTE,
    RULE_CHAR_FIXED,            // character data of the row's length
    RULE_CHAR_TYPMOD,           // the type modifier, MaxVarchar without one
    RULE_CHAR_TYPMOD_MINUS_4,   // the type modifier less 4, MaxVarchar without one
    RULE_CHAR_MAX_LONG_VARCHAR, // MaxLongVarchar
    RULE_CHAR_INTERVAL,         // the row's length, also as precision
    RULE_UNKNOWN                // an OID the table does not list
};

/// One row of PostgreSQLODBC/DataEngine/VUDColumnTypes.def.
struct VUDColumnTypeRow
{
    Oid oid;
    const char* name;
    VUDColumnRule rule;
    std::int32_t length; // CHAR_FIXED and CHAR_INTERVAL only
};

namespace VUDColumnTypes
{
/// Every row of the table, in OID order.
const VUDColumnTypeRow* Begin();
const VUDColumnTypeRow* End();

/// The row of the OID (the whole 32 bits), or the "unknown" row.
const VUDColumnTypeRow& Find(Oid in_oid);

/// A column's type metadata, owned by the caller, and whether it is one of the binary kinds (bytea, geometry,
/// geography, varbyte). The data-source type is the OID's low 16 bits; the full OID belongs to the caller.
struct Description
{
    Support::AutoPtr<Support::SqlTypeMetadata> metadata;
    bool isBinary = false;
};
Description Describe(Support::SqlTypeMetadataFactory& in_factory, Oid in_oid, std::int32_t in_typmod,
                     const VUDSettings& in_settings, bool in_odbc3);

/// The SQL type of character data of the OID and length: CHAR for "char" and bpchar, VARCHAR otherwise; long when
/// the length exceeds MaxVarchar; wide under UseUnicode.
std::int16_t CharacterSqlType(Oid in_oid, std::int32_t in_length, const VUDSettings& in_settings);

/// Character metadata (unsigned, attached buffer) of CharacterSqlType for a column of the OID and length.
Support::AutoPtr<Support::SqlTypeMetadata> CreateCharacterMetaData(Support::SqlTypeMetadataFactory& in_factory,
                                                                   Oid in_oid, std::int32_t in_length,
                                                                   const VUDSettings& in_settings);
} // namespace VUDColumnTypes
} // namespace PostgreSQLODBC
} // namespace Ovrin
