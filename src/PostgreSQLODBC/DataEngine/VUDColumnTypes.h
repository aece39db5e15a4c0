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

/// The widest text of a numeric column without a declared precision: its most digits before and after the point.
struct NumericDigits
{
    std::uint32_t integral = 0;
    std::uint32_t fraction = 0;
};

/// The size of a column whose values have not all arrived (rows that stream, a statement described before it runs):
/// the service's widest declared numeric, 1,000 digits, 500 on either side of the point, a width a client can
/// allocate per cell. A longer value still arrives whole: in parts through SQLGetData, with its whole length where a
/// bound buffer is too short.
inline constexpr NumericDigits UNSEEN_NUMERIC_DIGITS = {500, 500};

/// Whether the column's description depends on its values: a numeric without a declared precision.
bool IsSizedByValues(Oid in_oid, std::int32_t in_typmod);

/// The widest of the column's texts among the rows of the protocol result (NULLs, NaN and the infinities count no
/// digit). A column in binary format gives UNSEEN_NUMERIC_DIGITS.
NumericDigits WidestNumeric(const pg_result* in_result, int in_column);

/// A column's type metadata, owned by the caller, and whether it is one of the binary kinds (bytea, geometry,
/// geography, varbyte). The data-source type is the OID's low 16 bits; the full OID belongs to the caller.
struct Description
{
    Support::AutoPtr<Support::SqlTypeMetadata> metadata;
    bool isBinary = false;
};

/// A numeric without a declared precision is described from in_numericDigits (ignored by every other type): scale
/// the most fraction digits and precision the most integral digits plus the scale, never less than 6 and 28; the
/// column size and LENGTH are that precision, the display size and octet length two more (sign and point), while
/// PRECISION, a 16-bit field, stops at 32,767. Times and timestamps have the fraction digits of their type (6
/// without a declared precision) and, as dates, a column size and display size that hold every text the service
/// writes for them under DateStyle ISO (years BC and of six digits, offsets with seconds).
Description Describe(Support::SqlTypeMetadataFactory& in_factory, Oid in_oid, std::int32_t in_typmod,
                     const VUDSettings& in_settings, bool in_odbc3, const NumericDigits& in_numericDigits);

/// Whether the description is that of a result column of the service's interval type (character data named
/// "interval" of data-source type 1186; a user type whose OID only shares its low 16 bits is "unknown").
bool IsIntervalColumn(const Support::SqlTypeMetadata& in_metadata);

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
