// VUDReplacer: dispatch by escape kind, the scalar-function table and its forms, the unit and type rules.
#include "PostgreSQLODBC/DataEngine/VUDReplacer.h"

#include "PostgreSQLODBC/VUDMessageKeys.h"
#include "Support/ErrorException.h"
#include "Support/ovrin_throw.h"

#include <cstdio>
#include <iterator>

namespace Ovrin
{
namespace PostgreSQLODBC
{
using Support::ODBCEscaper;
using Support::ovrin_wstring;
using namespace VUDReplacerText;

namespace
{
constexpr VUDReplacer::FunctionRow SCALAR_FUNCTIONS[] = {
#define VUD_SCALAR_FUNCTION(NAME, MIN_ARGS, MAX_ARGS, RULE, FORM, OTHER_FORM)                                          \
    {#NAME, MIN_ARGS, MAX_ARGS, VUDReplacer::RULE, FORM, OTHER_FORM},
#include "PostgreSQLODBC/DataEngine/VUDScalarFunctions.def"
};

/// A unit of TIMESTAMPDIFF (after its SQL_TSI_ prefix) and the server's unit of DATEDIFF.
struct DiffUnit
{
    const char* unit;
    const char* head;
};
constexpr DiffUnit DIFF_UNITS[] = {
    {"SECOND", "DATEDIFF(second,"},
    {"MINUTE", "DATEDIFF(minute,"},
    {"HOUR", "DATEDIFF(hour,"},
    {"DAY", "DATEDIFF(day,"},
    {"WEEK", "DATEDIFF(week,"},
    {"MONTH", "DATEDIFF(month,"},
    {"YEAR", "DATEDIFF(year,"},
    {"QUARTER", "DATEDIFF(qtr,"},
    {"FRAC_SECOND", "DATEDIFF(microsecond,"}, // the fraction is counted in microseconds
};

/// An ODBC type name (after its SQL_ prefix) and the server's type that a cast to it uses.
struct ConvertTypeName
{
    const char* odbc;
    const char* server;
};
/// Tested before a TYPE_ prefix is dropped.
constexpr ConvertTypeName CONVERT_TYPES_FIRST[] = {
    {"BINARY", "BYTEA"},
    {"DOUBLE", "DOUBLE PRECISION"},
    {"LONGVARCHAR", "TEXT"},
};
/// Tested when neither those nor the TYPE_ prefix matched. A character type named without a length keeps the whole
/// value: the server's CHAR alone is a character(1), which would cut it to its first character.
constexpr ConvertTypeName CONVERT_TYPES_THEN[] = {
    {"VARBINARY", "BYTEA"},   // a byte string
    {"CHAR", "VARCHAR"},      // no fixed length
    {"WCHAR", "VARCHAR"},     // no fixed length
    {"WLONGVARCHAR", "TEXT"}, // as the narrow form
    {"WVARCHAR", "VARCHAR"},  // as the narrow form
};

constexpr const char* TSI_PREFIX = "SQL_TSI_"; // the prefix of a TIMESTAMPADD or TIMESTAMPDIFF unit
constexpr const char* TYPE_PREFIX = "SQL_";    // the prefix of a CONVERT type

/// Whether the text starts with the ASCII prefix, ignoring case.
bool HasPrefix(const ovrin_wstring& in_text, const char* in_prefix)
{
    const ovrin_wstring prefix(in_prefix);
    return in_text.GetLength() >= prefix.GetLength() && strequal(in_text.Substr(0, prefix.GetLength()), prefix);
}

const ovrin_wstring& Arg(const std::vector<ovrin_wstring>& in_args, std::size_t in_index)
{
    return in_index < in_args.size() ? in_args[in_index] : ovrin_wstring::Empty();
}

/// The arguments [1..] joined by ", ", each cast to text when asked.
ovrin_wstring JoinArgs(const std::vector<ovrin_wstring>& in_args, bool in_asText)
{
    ovrin_wstring result("");
    for (std::size_t i = 1; i < in_args.size(); ++i)
    {
        if (1 < i)
            result += ovrin_wstring(", ");
        result += in_asText ? CastAsText(in_args[i]) : in_args[i];
    }
    return result;
}

/// A form of the table with its placeholders filled in (see VUDScalarFunctions.def).
ovrin_wstring ExpandForm(const char* in_form, const std::vector<ovrin_wstring>& in_args)
{
    ovrin_wstring result("");
    const char* literal = in_form;
    const char* p = in_form;
    for (; *p; ++p)
    {
        if ('{' != *p)
            continue;
        const char* close = p + 1;
        while (*close && '}' != *close)
            ++close;
        if (p > literal)
            result += ovrin_wstring(literal, static_cast<int>(p - literal));
        const std::string token(p + 1, close);
        if ("*" == token)
            result += JoinArgs(in_args, false);
        else if ("T*" == token)
            result += JoinArgs(in_args, true);
        else if ("N" == token)
            result += Arg(in_args, 0);
        else if ('T' == token[0])
            result += CastAsText(Arg(in_args, static_cast<std::size_t>(token[1] - '0')));
        else
            result += Arg(in_args, static_cast<std::size_t>(token[0] - '0'));
        p = *close ? close : close - 1;
        literal = p + 1;
    }
    if (p > literal)
        result += ovrin_wstring(literal, static_cast<int>(p - literal));
    return result;
}

/// The unit of a TIMESTAMPADD or TIMESTAMPDIFF call: the first argument right-trimmed in place, without its SQL_TSI_
/// prefix; NULL when the prefix is missing (the call then stays as written).
ovrin_wstring TimestampUnit(std::vector<ovrin_wstring>& io_args)
{
    io_args[1].RTrim();
    if (!HasPrefix(io_args[1], TSI_PREFIX))
        return ovrin_wstring();
    return io_args[1].Substr(ovrin_wstring(TSI_PREFIX).GetLength());
}

ovrin_wstring TimestampDiff(std::vector<ovrin_wstring>& io_args)
{
    const ovrin_wstring unit = TimestampUnit(io_args);
    if (unit.IsNull())
        return CallForm(io_args);
    for (const DiffUnit& row : DIFF_UNITS)
    {
        if (strequal(unit, ovrin_wstring(row.unit)))
            return ovrin_wstring(row.head) + io_args[2] + ovrin_wstring(",") + io_args[3] + ovrin_wstring(")");
    }
    return CallForm(io_args);
}

ovrin_wstring TimestampAdd(std::vector<ovrin_wstring>& io_args)
{
    ovrin_wstring unit = TimestampUnit(io_args);
    if (unit.IsNull())
        return CallForm(io_args);
    if (strequal(unit, ovrin_wstring("FRAC_SECOND")))
        unit = ovrin_wstring("microsecond");
    else
        unit.ToLower();
    return ovrin_wstring("DATEADD(") + unit + ovrin_wstring(",") + io_args[2] + ovrin_wstring(",") + io_args[3] +
           ovrin_wstring(")");
}

/// The server's type for an ODBC type name without its SQL_ prefix.
ovrin_wstring ServerType(ovrin_wstring in_type)
{
    for (const ConvertTypeName& row : CONVERT_TYPES_FIRST)
    {
        if (strequal(in_type, ovrin_wstring(row.odbc)))
            return ovrin_wstring(row.server);
    }
    if (HasPrefix(in_type, "TYPE_"))
        return in_type.Substr(5);
    for (const ConvertTypeName& row : CONVERT_TYPES_THEN)
    {
        if (strequal(in_type, ovrin_wstring(row.odbc)))
            return ovrin_wstring(row.server);
    }
    if (HasPrefix(in_type, "INTERVAL"))
        in_type.Replace(ovrin_wstring("_"), ovrin_wstring(" "));
    return in_type;
}

ovrin_wstring Convert(std::vector<ovrin_wstring>& io_args)
{
    io_args[2].RTrim();
    if (!HasPrefix(io_args[2], TYPE_PREFIX))
        return CallForm(io_args);
    const ovrin_wstring type = ServerType(io_args[2].Substr(ovrin_wstring(TYPE_PREFIX).GetLength()));
    return ovrin_wstring("CAST(") + io_args[1] + ovrin_wstring(" AS ") + type + ovrin_wstring(" )");
}

/// The replacement of a function found in the table with an accepted argument count.
ovrin_wstring ApplyRow(const VUDReplacer::FunctionRow& in_row, std::vector<ovrin_wstring>& io_args)
{
    const std::size_t count = io_args.size() - 1;
    switch (in_row.rule)
    {
    case VUDReplacer::ALWAYS:
        return ExpandForm(in_row.form, io_args);
    case VUDReplacer::A1_EMPTY:
        return ExpandForm(io_args[1].IsEmpty() ? in_row.form : in_row.otherForm, io_args);
    case VUDReplacer::A1_TIME_TEXT:
        return ExpandForm(DoesRequireCastToTime(io_args[1]) ? in_row.form : in_row.otherForm, io_args);
    case VUDReplacer::A3_ONE:
        if (3 == count)
            io_args[3].Trim();
        return ExpandForm(2 == count || strequal(io_args[3], ovrin_wstring("1")) ? in_row.form : in_row.otherForm,
                          io_args);
    case VUDReplacer::TIMESTAMPDIFF:
        return TimestampDiff(io_args);
    case VUDReplacer::TIMESTAMPADD:
        return TimestampAdd(io_args);
    case VUDReplacer::CONVERT:
        return Convert(io_args);
    }
    return CallForm(io_args);
}
} // namespace

const VUDReplacer::FunctionRow* VUDReplacer::GetScalarFunctions(std::size_t& out_count)
{
    out_count = std::size(SCALAR_FUNCTIONS);
    return SCALAR_FUNCTIONS;
}

VUDReplacer::~VUDReplacer() = default;

void VUDReplacer::Reset()
{
    m_numParams = 0;
    m_oneOutputParamOnly = false;
    m_replaceParams = true;
}

ovrin_wstring VUDReplacer::operator()(ODBCEscaper::ESC_TYPE in_type, std::vector<ovrin_wstring>& io_args)
{
    switch (in_type)
    {
    case ODBCEscaper::PARAM:
    {
        if (!m_replaceParams)
            return ovrin_wstring("?");
        // The protocol numbers parameters with 16 bits; more markers cannot be sent.
        if (UINT16_MAX == m_numParams)
            OVRIN_THROW(Support::ErrorException(Support::DIAG_GENERAL_ERROR, VUD_ERROR,
                                                Msg::PostgreSQLODBC::VUDTooManyParameters));
        ++m_numParams;
        char marker[16];
        std::snprintf(marker, sizeof marker, "($%u)", static_cast<unsigned>(m_numParams));
        return ovrin_wstring(marker);
    }
    case ODBCEscaper::FUNC:
        return CallForm(io_args);
    case ODBCEscaper::LIKEESCAPE:
        return Arg(io_args, 0) + ovrin_wstring(" ESCAPE ") + Arg(io_args, 1);
    case ODBCEscaper::DATE:
        return ovrin_wstring("DATE ") + Arg(io_args, 0);
    case ODBCEscaper::ESCAPE:
        return ovrin_wstring("ESCAPE ") + Arg(io_args, 0);
    case ODBCEscaper::TIME:
        return ovrin_wstring("TIME ") + Arg(io_args, 0);
    case ODBCEscaper::TIMESTAMP:
        return ovrin_wstring("TIMESTAMP ") + Arg(io_args, 0);
    case ODBCEscaper::GUID:
        return Arg(io_args, 0) + ovrin_wstring("::UUID ");
    case ODBCEscaper::INTERVAL:
        return IntervalLiteral(Arg(io_args, 0));
    case ODBCEscaper::OUTERJOIN:
        return ovrin_wstring("(") + ovrin_wstring::Join(io_args.begin(), io_args.end(), ovrin_wstring(" ")) +
               ovrin_wstring(")");
    case ODBCEscaper::CALL:
    case ODBCEscaper::RESULT:
        m_oneOutputParamOnly = ODBCEscaper::RESULT == in_type;
        return ovrin_wstring("CALL ") + RewriteFunction(io_args);
    case ODBCEscaper::FN:
        return RewriteFunction(io_args);
    default:
        break;
    }
    const int kind = static_cast<int>(in_type);
    return ovrin_wstring("VUDReplacer undefined case: ") +
           ovrin_wstring(0 <= kind && kind < ODBCEscaper::ESC_TYPE_COUNT ? ODBCEscaper::type_name[kind] : "");
}

ovrin_wstring VUDReplacer::RewriteFunction(std::vector<ovrin_wstring>& io_args)
{
    if (io_args.empty())
        return ovrin_wstring("");
    if (1 == io_args.size())
        return io_args[0];
    const std::size_t count = io_args.size() - 1;
    for (const VUDReplacer::FunctionRow& row : SCALAR_FUNCTIONS)
    {
        if (!strequal(io_args[0], ovrin_wstring(row.name)))
            continue;
        if ((0 != row.minArgs && count < row.minArgs) || (0 != row.maxArgs && count > row.maxArgs))
            return CallForm(io_args);
        return ApplyRow(row, io_args);
    }
    return CallForm(io_args);
}

namespace VUDReplacerText
{
bool strequal(const ovrin_wstring& in_a, const ovrin_wstring& in_b)
{
    return in_a.GetLength() == in_b.GetLength() && in_a.IsEqual(in_b, false);
}

ovrin_wstring CastAsText(const ovrin_wstring& in_text)
{
    return ovrin_wstring("(") + in_text + ovrin_wstring(")::text");
}

ovrin_wstring CastPart(const ovrin_wstring& in_text, const ovrin_wstring& in_part)
{
    return ovrin_wstring("CAST(EXTRACT(") + in_part + ovrin_wstring(" FROM ") + in_text +
           ovrin_wstring(") AS INTEGER)");
}

bool DoesRequireCastToTime(const ovrin_wstring& in_text)
{
    const int length = in_text.GetLength();
    if (0 < length && u'\'' == in_text.GetConstBuffer()[0] && u'\'' == in_text.GetConstBuffer()[length - 1])
        return true;
    return strequal(in_text, ovrin_wstring("null"));
}

ovrin_wstring CallForm(const std::vector<ovrin_wstring>& in_args)
{
    return Arg(in_args, 0) + ovrin_wstring("(") + JoinArgs(in_args, false) + ovrin_wstring(")");
}
} // namespace VUDReplacerText
} // namespace PostgreSQLODBC
} // namespace Ovrin
