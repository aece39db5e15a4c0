// VUDParameterTypes: how parameter values are sent by SQL type, which type OIDs a direct execution declares, and
// how a described parameter of a prepared statement is registered by its OID.
#pragma once

#include "libpq/pq_fe.h"

#include <cstdint>
#include <string>

namespace Ovrin
{
namespace PostgreSQLODBC
{
struct VUDSettings;

/// How a parameter's value is sent (rows of VUDParameterSqlTypes.def).
enum class VUDParamRendering
{
    TEXT,
    CHARACTER,
    BIT,
    BINARY,
    DATE,
    TIME,
    TIMESTAMP
};

/// Which statement types may change the declared OID of a character parameter.
enum class VUDParamHints
{
    NONE,
    CHARACTER,
    LONG_CHARACTER
};

/// One row of VUDParameterSqlTypes.def.
struct VUDParamSqlType
{
    const char* name;
    std::int16_t sqlType;
    VUDParamRendering rendering;
    Oid oid;
    VUDParamHints hints;
};

/// How a described parameter is registered: its SQL type and, where set, length, precision and scale.
struct VUDParamDescription
{
    std::int16_t sqlType = 0;
    std::int64_t length = -1;    // -1: not set
    std::int16_t precision = -1; // -1: not set
    std::int16_t scale = -1;     // -1: not set
};

/// All static.
class VUDParameterTypes
{
public:
    /// The row of the SQL type, or null for a type that cannot be sent.
    static const VUDParamSqlType* FindSqlType(std::int16_t in_sqlType);

    /// The OID a direct execution declares for a non-NULL parameter of the SQL type. in_hint is the type the
    /// current statement itself has at that position (0: none), in_procType the procedure argument type there
    /// (0: none). Types without a row declare 25.
    static Oid DeclaredOid(std::int16_t in_sqlType, Oid in_hint, Oid in_procType);

    /// Whether a binary value goes as upper-case hexadecimal text because the statement's type there is 3000 or
    /// 3001.
    static bool IsHexBinaryHint(Oid in_oid);

    /// The registration of a described parameter of that OID under the settings; an OID without a row is character
    /// data (VARCHAR_MAX), whose text the server converts to the parameter's type.
    static VUDParamDescription DescribeOid(Oid in_oid, const VUDSettings& in_settings);

    /// Date, time and timestamp texts as they are sent: trimmed of blanks (0x20) at both ends, then unwrapped from
    /// an ODBC escape of their kind when long enough; a timestamp escape of at least 26 characters with a valid
    /// timestamp inside is re-rendered with nine fraction digits.
    static std::string RenderDateTime(VUDParamRendering in_rendering, const char* in_text, std::size_t in_length);
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
