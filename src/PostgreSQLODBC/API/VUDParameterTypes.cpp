// VUDParameterTypes: the parameter tables and the date-time text rules.
#include "PostgreSQLODBC/API/VUDParameterTypes.h"

#include "PostgreSQLODBC/Core/VUDSettings.h"
#include "PostgreSQLODBC/DataEngine/VUDColumnTypes.h"
#include "TypedDataWrapper/TDWTimestamp.h"

#include <sqlext.h>

#include <array>
#include <cstring>

namespace Ovrin
{
namespace PostgreSQLODBC
{
namespace
{
// The macro must be defined before the include, which expands it once per row of the .def file.
// NAME is stored as text, while RENDERING and HINTS must name enumerators, so a misspelt one does
// not compile. FindSqlType hands out pointers into this table.
constexpr VUDParamSqlType SQL_TYPE_ROWS[] = {
#define VUD_PARAM_SQL_TYPE(NAME, SQL_TYPE, RENDERING, OID, HINTS)                                                      \
    {#NAME, SQL_TYPE, VUDParamRendering::RENDERING, OID, VUDParamHints::HINTS},
#include "PostgreSQLODBC/API/VUDParameterSqlTypes.def"
};
// Adding or removing a row in the .def file stops the build here until the count is changed with
// it.
static_assert(std::size(SQL_TYPE_ROWS) == 25, "25 SQL types can be sent");

/// How a described OID is registered (rows of VUDParameterOids.def).
enum class OidKind
{
    // Also the kind DescribeOid uses for an OID that has no row.
    KIND_VARCHAR_MAX,
    KIND_BOOL,
    KIND_BYTEA,
    KIND_BIGINT,
    KIND_SMALLINT,
    KIND_INTEGER,
    KIND_TEXT,
    KIND_XML,
    KIND_REAL,
    KIND_FLOAT,
    KIND_DECIMAL,
    KIND_BPCHAR,
    KIND_TYPE_DATE,
    KIND_TYPE_TIME,
    KIND_TYPE_TIMESTAMP,
    KIND_TIMETZ,
    KIND_NUMERIC,
    KIND_GUID,
    KIND_LONGVARBINARY,
    KIND_LONG_DOCUMENT,
    KIND_INTERVAL,
};

struct OidRow
{
    Oid oid;
    OidKind kind;
};

// The second column is pasted behind KIND_, so a row with BOOL becomes OidKind::KIND_BOOL and a
// kind missing from the enumeration does not compile.
constexpr OidRow OID_ROWS[] = {
#define VUD_PARAM_OID(OID, KIND) {OID, OidKind::KIND_##KIND},
#include "PostgreSQLODBC/API/VUDParameterOids.def"
};
static_assert(std::size(OID_ROWS) == 26, "26 types described otherwise than as character data");

/// The interval type, whose parameters are described as its result columns are.
constexpr Oid INTERVAL_OID = 1186;

/// The JSON-like statement types that a character parameter follows.
bool IsCharacterHint(Oid in_oid)
{
    return in_oid == 114 || in_oid == 3802 || in_oid == 4072;
}

// The wide type changes only what is reported to the application; the lengths passed along with it
// are the same for both.
std::int16_t VaryingCharacter(const VUDSettings& in_settings)
{
    return in_settings.m_useUnicode ? SQL_WVARCHAR : SQL_VARCHAR;
}

std::int16_t LongCharacter(const VUDSettings& in_settings)
{
    return in_settings.m_useUnicode ? SQL_WLONGVARCHAR : SQL_LONGVARCHAR;
}

// Without a length it stores -1, for the kinds whose case in Describe supplies none. Precision and
// scale keep the record's defaults unless the caller sets them afterwards.
VUDParamDescription Described(std::int16_t in_sqlType, std::int64_t in_length = -1)
{
    VUDParamDescription description;
    description.sqlType = in_sqlType;
    description.length = in_length;
    return description;
}

// Turns a kind into the description under the current settings, so the same OID can be described
// differently on two connections.
VUDParamDescription Describe(OidKind in_kind, const VUDSettings& in_settings)
{
    switch (in_kind)
    {
    case OidKind::KIND_VARCHAR_MAX:
        return Described(VaryingCharacter(in_settings), in_settings.m_maxVarchar);
    case OidKind::KIND_BOOL:
        // The character form is SQL_VARCHAR even with m_useUnicode set, as it does not go through
        // VaryingCharacter.
        return in_settings.m_boolsAsChar ? Described(SQL_VARCHAR, 5) : Described(SQL_BIT);
    case OidKind::KIND_BYTEA:
        // The long form has the size of the driver's other long type, as text has: a client that sizes its buffers
        // by the description (parameter arrays) can allocate it, where a size of 0 left it nothing to write into.
        return in_settings.m_byteaAsLongVarBinary ? Described(SQL_LONGVARBINARY, in_settings.m_maxLongVarchar)
                                                  : Described(SQL_VARBINARY, in_settings.m_maxBytea);
    case OidKind::KIND_BIGINT:
        return Described(SQL_BIGINT);
    case OidKind::KIND_SMALLINT:
        return Described(SQL_SMALLINT);
    case OidKind::KIND_INTEGER:
        return Described(SQL_INTEGER);
    case OidKind::KIND_TEXT:
        return in_settings.m_textAsLongVarchar ? Described(LongCharacter(in_settings), in_settings.m_maxLongVarchar)
                                               : Described(VaryingCharacter(in_settings), in_settings.m_maxVarchar);
    case OidKind::KIND_XML:
        return Described(LongCharacter(in_settings), in_settings.m_maxVarchar);
    case OidKind::KIND_REAL:
        return Described(SQL_REAL);
    case OidKind::KIND_FLOAT:
        return Described(SQL_FLOAT);
    case OidKind::KIND_DECIMAL:
        return Described(SQL_DECIMAL);
    case OidKind::KIND_BPCHAR:
        return Described(in_settings.m_useUnicode ? SQL_WCHAR : SQL_CHAR, in_settings.m_maxVarchar);
    case OidKind::KIND_TYPE_DATE:
        return Described(SQL_TYPE_DATE);
    case OidKind::KIND_TYPE_TIME:
        return Described(SQL_TYPE_TIME);
    case OidKind::KIND_TYPE_TIMESTAMP:
        return Described(SQL_TYPE_TIMESTAMP);
    case OidKind::KIND_TIMETZ:
        return in_settings.m_timetzAsVarchar ? Described(VaryingCharacter(in_settings), in_settings.m_maxVarchar)
                                             : Described(SQL_TYPE_TIME);
    case OidKind::KIND_NUMERIC:
    {
        VUDParamDescription description = Described(SQL_NUMERIC);
        // Fixed values, since an OID alone carries no precision: 28 digits with 6 after the point
        // leave 22 before it.
        description.precision = 28;
        description.scale = 6;
        return description;
    }
    case OidKind::KIND_GUID:
        return Described(SQL_GUID);
    case OidKind::KIND_LONGVARBINARY:
        return Described(SQL_LONGVARBINARY, 0);
    case OidKind::KIND_LONG_DOCUMENT:
        // A fixed length of 4 * 1024 * 1024, which the configured maximum lengths do not change.
        return Described(LongCharacter(in_settings), 4194304);
    case OidKind::KIND_INTERVAL:
    {
        // The length comes from the column table and also takes part in choosing the type, so
        // parameter and result column stay in step when that table changes.
        const std::int32_t length = VUDColumnTypes::Find(INTERVAL_OID).length;
        return Described(VUDColumnTypes::CharacterSqlType(INTERVAL_OID, length, in_settings), length);
    }
    }
    return Described(SQL_VARCHAR);
}

// Returns a view into the caller's buffer, valid only as long as that buffer. A null text gives an
// empty view whatever the length says, and only spaces are cut, not tabs or line breaks.
std::string_view Trimmed(const char* in_text, std::size_t in_length)
{
    std::string_view text(in_text != nullptr ? in_text : "", in_text != nullptr ? in_length : 0);
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

/// The text inside the escape when the text is longer than in_minimum and enclosed in it.
bool Unwrap(std::string_view& io_text, std::string_view in_opening, std::size_t in_minimum)
{
    // The size test must stay first: it guarantees that the last two characters exist, where
    // substr would otherwise throw. On false the view is unchanged, so the caller can try another
    // opening.
    if (io_text.size() <= in_minimum || io_text.substr(0, in_opening.size()) != in_opening ||
        io_text.substr(io_text.size() - 2) != "'}")
        return false;
    // For "{d '2024-01-31'}" the size is 16, and 16 - 4 - 2 leaves the 10 characters of the date.
    io_text = io_text.substr(in_opening.size(), io_text.size() - in_opening.size() - 2);
    return true;
}
} // namespace

// The pointer leads into a constant table and stays valid for the whole run; null means the type
// has no row, which callers must test.
const VUDParamSqlType* VUDParameterTypes::FindSqlType(std::int16_t in_sqlType)
{
    for (const VUDParamSqlType& row : SQL_TYPE_ROWS)
        if (row.sqlType == in_sqlType)
            return &row;
    return nullptr;
}

Oid VUDParameterTypes::DeclaredOid(std::int16_t in_sqlType, Oid in_hint, Oid in_procType)
{
    const VUDParamSqlType* row = FindSqlType(in_sqlType);
    // A type without a row is declared with OID 25 and both hints are ignored.
    if (row == nullptr)
        return 25;
    switch (row->hints)
    {
    case VUDParamHints::CHARACTER:
        // The procedure's type wins over the statement's hint, and only for CHARACTER rows;
        // LONG_CHARACTER rows do not look at it.
        if (in_procType == 1790)
            return 1790;
        return IsCharacterHint(in_hint) ? in_hint : row->oid;
    case VUDParamHints::LONG_CHARACTER:
        // Long character rows follow one hint more than the others, 4000; any other hint falls
        // back to the row's own OID.
        return IsCharacterHint(in_hint) || in_hint == 4000 ? in_hint : row->oid;
    case VUDParamHints::NONE:
        break;
    }
    return row->oid;
}

bool VUDParameterTypes::IsHexBinaryHint(Oid in_oid)
{
    return in_oid == 3000 || in_oid == 3001;
}

VUDParamDescription VUDParameterTypes::DescribeOid(Oid in_oid, const VUDSettings& in_settings)
{
    for (const OidRow& row : OID_ROWS)
        if (row.oid == in_oid)
            return Describe(row.kind, in_settings);
    return Describe(OidKind::KIND_VARCHAR_MAX, in_settings);
}

// Trims the text, takes it out of an ODBC escape that fits the rendering, and rewrites only
// escaped timestamps. Text in no recognised escape comes back trimmed but otherwise as given.
std::string VUDParameterTypes::RenderDateTime(VUDParamRendering in_rendering, const char* in_text,
                                              std::size_t in_length)
{
    std::string_view text = Trimmed(in_text, in_length);
    switch (in_rendering)
    {
    case VUDParamRendering::DATE:
        // Each minimum is one less than the shortest full escape: 4 + 10 + 2 = 16 for a date, 4 +
        // 8 + 2 = 14 for a time and 5 + 19 + 2 = 26 for a timestamp. A timestamp escape is
        // accepted for a date too, and its time part stays in the text.
        if (!Unwrap(text, "{d '", 15))
            Unwrap(text, "{ts '", 25);
        break;
    case VUDParamRendering::TIME:
        if (!Unwrap(text, "{t '", 13))
            Unwrap(text, "{ts '", 25);
        break;
    case VUDParamRendering::TIMESTAMP:
        if (Unwrap(text, "{ts '", 25))
        {
            Support::TDWTimestamp timestamp;
            // The view is not null-terminated, as the closing quote and brace still follow it in
            // the buffer, so the size has to be passed.
            timestamp.Set(text.data(), text.size(), false);
            // A text that does not parse is not refused here: it leaves the switch and is returned
            // without its escape.
            if (timestamp.IsValid())
                return timestamp.ToString(9, true);
        }
        break;
    default:
        break;
    }
    // Copies the characters, so the result no longer depends on the caller's buffer.
    return std::string(text);
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
