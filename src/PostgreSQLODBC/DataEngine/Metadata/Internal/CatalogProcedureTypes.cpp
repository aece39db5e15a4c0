// Internal: the procedure columns' type expressions, written from one table of the service's type names.
#include "PostgreSQLODBC/DataEngine/Metadata/Internal/CatalogProcedureTypes.h"

#include <array>
#include <string_view>

namespace Ovrin
{
namespace PostgreSQLODBC
{
namespace Internal
{
namespace
{
// One type name and its value in each column; null: not listed. Values beginning with "@" follow the settings. The
// arg* fields replace the return-branch value in the argument branch when set.
struct ProcedureType
{
    // Compared exactly with the text of format_type, so the double quotes of "char" belong to the
    // name. It is written between apostrophes unescaped and must not contain one.
    const char* name;
    const char* dataType;
    // A null pointer writes no WHEN at all, while the text "NULL" writes a WHEN that yields NULL.
    // The column is null either way; only the SQL text differs.
    const char* size;
    const char* length;
    const char* digits;
    const char* radix;
    const char* sqlDataType;
    const char* datetimeSub;
    const char* charOctet;
    // The defaults let most entries stop after charOctet. A null here means that the argument
    // branch uses the return-branch value, not that the column becomes null.
    const char* argSize = nullptr;
    const char* argLength = nullptr;
    const char* argDigits = nullptr;
};

// These names exist only in the argument branch's inner select. They may stand in the arg* fields
// but not in the fields before them, because the return branch has no such columns.
constexpr const char* BYTES = "COLUMN_BYTES";
constexpr const char* PRECISION = "NUMERIC_PRECISION";
// Keeps the same distance as the fixed values 38 and 40 of the decimal and numeric entries: a
// precision of 10 gives a length of 12.
constexpr const char* PRECISION2 = "(NUMERIC_PRECISION + 2)";
constexpr const char* SCALE = "NUMERIC_SCALE";

// Names listed with the varchar code and sizes 255 but no octet length.
#define VUD_PROC_VARCHAR_255(NAME)                                                                                     \
    {                                                                                                                  \
        NAME, "@varchar", "255", "255", nullptr, nullptr, "@varchar", nullptr, nullptr                                 \
    }

// The order here is the order of the WHEN clauses in the SQL. A CASE takes its first match, so a
// second entry with the same name would never be reached in a column that both list. Entries such
// as "timestamptz" or "bool" near the end have no type code and contribute only to the columns
// they fill.
constexpr ProcedureType PROCEDURE_TYPES[] = {
    {"text", "@text", "@textSize", "NULL", nullptr, nullptr, "@text", nullptr, "@textOctets", BYTES, BYTES},
    {"bit", "@bool", "1", nullptr, nullptr, nullptr, "@bool", nullptr, "1"},
    {"boolean", "@bool", "5", "5", nullptr, nullptr, "@bool", nullptr, "1"},
    {"varchar", "@varchar", "@maxVarchar", "NULL", nullptr, nullptr, "@varchar", nullptr, "@maxVarchar", BYTES, BYTES},
    {"character varying", "@varchar", "NULL", "NULL", nullptr, nullptr, "@varchar", nullptr, "@maxVarchar", BYTES,
     BYTES},
    {"nvarchar", "@varchar", "NULL", "NULL", nullptr, nullptr, "@varchar", nullptr, "@maxVarchar", BYTES, BYTES},
    {"char", "@char", nullptr, nullptr, nullptr, nullptr, "@char", nullptr, "@maxVarchar"},
    {"character", "@char", "NULL", "NULL", nullptr, nullptr, "@char", nullptr, "@maxVarchar", BYTES, BYTES},
    {"nchar", "@char", "NULL", "NULL", nullptr, nullptr, "@char", nullptr, "@maxVarchar", BYTES, BYTES},
    {"bpchar", "@char", "NULL", "NULL", nullptr, nullptr, "@char", nullptr, "@maxVarchar", BYTES, BYTES},
    {"date", "@date", "10", "6", nullptr, nullptr, "9", "1", "13"},
    {"timestamp", "@timestamp", "6", "6", nullptr, nullptr, "9", "3", "26"},
    {"timestamp with time zone", "@timestamp", "26", "16", "6", nullptr, "9", "3", "35"},
    {"timestamp without time zone", "@timestamp", "26", "16", "6", nullptr, "9", "3", "26"},
    {"time", "@time", "15", "6", "6", nullptr, "9", "2", "15"},
    {"time without time zone", "@time", "15", "6", "6", nullptr, "9", "2", "15"},
    {"timetz", "@time", "21", "6", "6", nullptr, "9", "2", "21"},
    {"time with time zone", "@time", "21", "6", "6", nullptr, "9", "2", "21"},
    {"smallint", "5", "5", "2", "0", "10", "5", nullptr, "5"},
    {"int2", "5", "5", "2", "0", nullptr, "5", nullptr, "5"},
    {"integer", "4", "10", "4", "0", "10", "4", nullptr, "10"},
    {"xid", "4", "10", "4", nullptr, nullptr, "4", nullptr, nullptr},
    {"int", "4", "10", "4", "0", nullptr, "4", nullptr, "10"},
    {"int4", "4", "10", "4", "0", nullptr, "4", nullptr, "10"},
    {"xid8", "-5", "19", "20", nullptr, nullptr, "-5", nullptr, nullptr},
    {"bigint", "-5", "19", "20", "0", "10", "-5", nullptr, "19"},
    {"int8", "-5", "19", "20", "0", nullptr, "-5", nullptr, "19"},
    {"decimal", "3", "38", "40", nullptr, nullptr, "3", nullptr, "7", PRECISION, PRECISION2, SCALE},
    {"real", "7", "7", "4", "8", "2", "7", nullptr, "8"},
    {"float4", "7", "7", "8", "8", "2", "7", nullptr, "8"},
    {"double precision", "6", "53", "8", "17", "2", "6", nullptr, "17"},
    {"float8", "6", "53", "8", "17", nullptr, "6", nullptr, "17"},
    {"float", "6", "53", "8", nullptr, nullptr, "6", nullptr, "17"},
    VUD_PROC_VARCHAR_255("oidvector"),
    VUD_PROC_VARCHAR_255("_aclitem"),
    VUD_PROC_VARCHAR_255("anyarray"),
    VUD_PROC_VARCHAR_255("anycompatiblearray"),
    VUD_PROC_VARCHAR_255("int2vector"),
    VUD_PROC_VARCHAR_255("_text"),
    VUD_PROC_VARCHAR_255("box"),
    VUD_PROC_VARCHAR_255("txid_snapshot"),
    VUD_PROC_VARCHAR_255("json"),
    VUD_PROC_VARCHAR_255("jsonb"),
    VUD_PROC_VARCHAR_255("jsonpath"),
    VUD_PROC_VARCHAR_255("daterange"),
    VUD_PROC_VARCHAR_255("int4range"),
    VUD_PROC_VARCHAR_255("int8range"),
    VUD_PROC_VARCHAR_255("numrange"),
    VUD_PROC_VARCHAR_255("tsrange"),
    VUD_PROC_VARCHAR_255("tstzrange"),
    VUD_PROC_VARCHAR_255("datemultirange"),
    VUD_PROC_VARCHAR_255("int4multirange"),
    VUD_PROC_VARCHAR_255("int8multirange"),
    VUD_PROC_VARCHAR_255("nummultirange"),
    VUD_PROC_VARCHAR_255("tsmultirange"),
    VUD_PROC_VARCHAR_255("tstzmultirange"),
    VUD_PROC_VARCHAR_255("circle"),
    VUD_PROC_VARCHAR_255("inet"),
    VUD_PROC_VARCHAR_255("lseg"),
    VUD_PROC_VARCHAR_255("macaddr"),
    VUD_PROC_VARCHAR_255("path"),
    VUD_PROC_VARCHAR_255("point"),
    VUD_PROC_VARCHAR_255("polygon"),
    {"_float4", "@varchar", "255", "255", nullptr, nullptr, "@varchar", nullptr, "8"},
    {"_int2", "@varchar", "255", "255", nullptr, nullptr, "@varchar", nullptr, "5"},
    {"_int4", "@varchar", "255", "255", nullptr, nullptr, "@varchar", nullptr, "10"},
    {"tsvector", "@varchar", "255", "255", nullptr, nullptr, "@varchar", nullptr, "@xmlOctets"},
    {"uuid", "-11", "37", "16", nullptr, nullptr, "-11", nullptr, nullptr},
    {"xml", "@text", "255", "255", nullptr, nullptr, "@text", nullptr, "@xmlOctets"},
    {"bytea", "@bytea", "@byteaSize", "@byteaSize", nullptr, nullptr, "@bytea", nullptr, nullptr},
    {"cidr", "@varchar", "50", "50", nullptr, nullptr, "@varchar", nullptr, nullptr},
    {"bit varying", "@varchar", "1", "1", nullptr, nullptr, "@varchar", nullptr, nullptr},
    {"numeric", "2", "38", "40", nullptr, "10", "2", nullptr, nullptr, PRECISION, PRECISION2, SCALE},
    {"interval", "@varchar", "255", "255", nullptr, nullptr, "10", nullptr, nullptr},
    {"money", "3", "10", "21", "2", "10", "3", nullptr, nullptr},
    {"oid", "4", "10", "4", nullptr, "10", "4", nullptr, "10"},
    {"geometry", "-4", "-4", "-4", nullptr, nullptr, "-4", nullptr, "-4"},
    {"varbyte", "-4", "-4", "-4", nullptr, nullptr, "-4", nullptr, "-4"},
    {"binary varying", "-4", "-4", "-4", nullptr, nullptr, "-4", nullptr, "-4"},
    {"geography", "-4", "16384000", "16384000", nullptr, nullptr, "-4", nullptr, "16384000"},
    {"super", "@super", "4194304", "4194304", nullptr, nullptr, "@super", nullptr, "4194304"},
    {"\"char\"", nullptr, "NULL", "NULL", nullptr, nullptr, nullptr, nullptr, nullptr, BYTES, BYTES},
    {"timestamptz", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "3", "35"},
    {"bool", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "1"},
    {"double", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "17"},
    {"string", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "16383"},
};
#undef VUD_PROC_VARCHAR_255

// Names that share one searched condition in the argument branch's CHAR_OCTET_LENGTH, written where the first of
// them stands in the table.
constexpr std::array<std::array<const char*, 5>, 10> OCTET_GROUPS = {{
    {"bit", "bool", "boolean"},
    {"time", "time without time zone"},
    {"timetz", "time with time zone"},
    {"timestamp", "timestamp without time zone"},
    {"smallint", "int2", "_int2"},
    {"integer", "int", "int4", "_int4"},
    {"bigint", "int8"},
    {"real", "float4", "_float4"},
    {"double", "double precision", "float8", "float"},
    {"timestamptz", "timestamp with time zone"},
}};

// Returns a pointer into OCTET_GROUPS itself, not to a copy, because the caller subtracts the
// start of the array to get the group's index. Null means that the name shares its condition with
// no other.
const std::array<const char*, 5>* GroupOf(std::string_view in_name)
{
    for (const auto& group : OCTET_GROUPS)
    {
        for (const char* member : group)
        {
            // Groups shorter than five names leave null slots at the end. The null test has to
            // come first, since a string_view cannot be compared with a null character pointer.
            if (nullptr != member && in_name == member)
            {
                return &group;
            }
        }
    }
    return nullptr;
}

// Turns a table value into SQL text under the current settings. It keeps a reference to the
// settings, so it must not outlive them.
struct Resolved
{
    const CatalogQuerySettings& s;
    std::int32_t maxBytea;

    // Values that begin with "@" are looked up one by one; a plain number, NULL or column name
    // passes through unchanged. A new "@" value needs its own test here, or the marker itself
    // would end up in the SQL.
    std::string operator()(std::string_view in_value) const
    {
        const bool u = s.useUnicode;
        if ("@char" == in_value)
            return u ? "-8" : "1";
        if ("@varchar" == in_value)
            return u ? "-9" : "12";
        // Two settings give four results: long text is -10 with Unicode and -1 without, other text
        // is -9 or 12, the same pair as for "@varchar".
        if ("@text" == in_value)
            return s.textAsLongVarchar ? (u ? "-10" : "-1") : (u ? "-9" : "12");
        // Follows useUnicode alone; textAsLongVarchar has no influence on this type.
        if ("@super" == in_value)
            return u ? "-10" : "-1";
        if ("@bool" == in_value)
            return s.boolsAsChar ? "12" : "-7";
        if ("@bytea" == in_value)
            return s.byteaAsLongVarBinary ? "-4" : "-3";
        // Date, time and timestamp codes differ between ODBC 2 and 3 in DATA_TYPE only. For
        // SQL_DATA_TYPE the table holds a fixed 9, and the subcode 1, 2 or 3 tells the three
        // apart.
        if ("@date" == in_value)
            return s.isODBC3 ? "91" : "9";
        if ("@time" == in_value)
            return s.isODBC3 ? "92" : "10";
        if ("@timestamp" == in_value)
            return s.isODBC3 ? "93" : "11";
        if ("@maxVarchar" == in_value)
            return std::to_string(s.maxVarchar);
        // Must test the same setting as "@text", so that the reported size belongs to the reported
        // type code.
        if ("@textSize" == in_value)
            return std::to_string(s.textAsLongVarchar ? s.maxLongVarchar : s.maxVarchar);
        if ("@textOctets" == in_value)
        {
            // The cast comes before the multiplication so that the doubling is done in 64 bits; 2
            // * 2000000000 would not fit in 32. Long text is doubled with or without Unicode,
            // other text only with it: a maxVarchar of 65535 gives 131070 with Unicode and 65535
            // without.
            const std::int64_t octets = s.textAsLongVarchar ? 2 * static_cast<std::int64_t>(s.maxLongVarchar)
                                        : u                 ? 2 * static_cast<std::int64_t>(s.maxVarchar)
                                                            : s.maxVarchar;
            return std::to_string(octets);
        }
        // Pairs with "@bytea": the long type reports 0, the other one the configured maximum.
        if ("@byteaSize" == in_value)
            return s.byteaAsLongVarBinary ? "0" : std::to_string(maxBytea);
        // Widened before doubling for the same reason as the text octets.
        if ("@xmlOctets" == in_value)
            return std::to_string(2 * static_cast<std::int64_t>(maxBytea));
        return std::string(in_value);
    }
};

// The entries of one column: " WHEN 'name' THEN value" for each listed name, in table order.
template <typename Pick> std::string Entries(const Resolved& in_resolve, Pick in_pick)
{
    std::string s;
    for (const ProcedureType& t : PROCEDURE_TYPES)
    {
        const char* value = in_pick(t);
        if (nullptr != value)
        {
            // The leading space lets the clauses follow the CASE subject directly. For smallint in
            // the size column this appends " WHEN 'smallint' THEN 5". If no entry listed a value
            // the result would be empty, and a CASE without a WHEN is not valid SQL.
            s += std::string(" WHEN '") + t.name + "' THEN " + in_resolve(value);
        }
    }
    return s;
}
} // namespace

// Both branches put out the same column names and differ in the CASE subject: the return branch
// formats p.prorettype, the argument branch reads an inner column that holds the type's name under
// the name of the column being produced.
ProcedureTypeExpressions BuildProcedureTypeExpressions(const CatalogQuerySettings& in_settings, bool in_argumentBranch)
{
    const Resolved resolve{in_settings, in_settings.maxBytea};
    const bool odbc3 = in_settings.isODBC3;
    // These four names must be spelled as in BuildProcedureColumnsQuery, which uses them as
    // aliases in the inner select and again in the outer list.
    const std::string sizeName = odbc3 ? "COLUMN_SIZE" : "PRECISION";
    const std::string lengthName = odbc3 ? "BUFFER_LENGTH" : "LENGTH";
    const std::string digitsName = odbc3 ? "DECIMAL_DIGITS" : "SCALE";
    const std::string radixName = odbc3 ? "NUM_PREC_RADIX" : "RADIX";
    const bool arg = in_argumentBranch;
    // For numeric the size is 38 in the return branch and NUMERIC_PRECISION in the argument
    // branch; for integer, which has no argSize, it is 10 in both.
    auto pick = [arg](const char* in_return, const char* in_argument)
    { return arg && nullptr != in_argument ? in_argument : in_return; };
    // Type codes, radix and datetime subcode have no argument variant and are read without pick.
    const std::string dataType = Entries(resolve, [](const ProcedureType& t) { return t.dataType; });
    const std::string size = Entries(resolve, [&](const ProcedureType& t) { return pick(t.size, t.argSize); });
    const std::string length = Entries(resolve, [&](const ProcedureType& t) { return pick(t.length, t.argLength); });
    const std::string digits = Entries(resolve, [&](const ProcedureType& t) { return pick(t.digits, t.argDigits); });
    const std::string radix = Entries(resolve, [](const ProcedureType& t) { return t.radix; });
    const std::string sqlDataType = Entries(resolve, [](const ProcedureType& t) { return t.sqlDataType; });
    const std::string datetimeSub = Entries(resolve, [](const ProcedureType& t) { return t.datetimeSub; });

    ProcedureTypeExpressions e;
    if (!arg)
    {
        const std::string subject = "pg_catalog.format_type(p.prorettype, NULL)";
        e.dataType = "CAST(CASE " + subject + dataType + " END AS SMALLINT) AS DATA_TYPE, ";
        // Only 'binary varying' is renamed; other names are reported as format_type wrote them,
        // including those absent from the table.
        e.typeName = "CAST (CASE " + subject + " WHEN 'binary varying' THEN 'varbyte' ELSE " + subject +
                     " END AS VARCHAR(128)) AS TYPE_NAME, ";
        // Size, length, digits and radix carry no trailing comma, unlike the other expressions;
        // the caller adds the separators and depends on this difference.
        e.size = "CASE " + subject + size + " END AS " + sizeName;
        e.length = "CASE " + subject + length + " END AS " + lengthName;
        e.digits = "CAST (CASE " + subject + digits + " ELSE NULL END AS SMALLINT) AS " + digitsName;
        e.radix = "CASE " + subject + radix + " END AS " + radixName;
        e.sqlDataType = "CAST(CASE  " + subject + sqlDataType + " END AS SMALLINT) AS SQL_DATA_TYPE, ";
        e.datetimeSub =
            "CAST(CASE  " + subject + " " + datetimeSub + " ELSE NULL  END AS SMALLINT) AS SQL_DATETIME_SUB, ";
        // A simple CASE with one WHEN per name is enough here, so the octet groups play no part in
        // this branch.
        e.charOctetLength = "CAST(CASE " + subject + " " +
                            Entries(resolve, [](const ProcedureType& t) { return t.charOctet; }) +
                            " ELSE NULL END AS INTEGER) AS CHAR_OCTET_LENGTH, ";
        return e;
    }
    // DATA_TYPE after CASE is the inner select's column, still a type name such as 'integer'; the
    // alias of the same name at the end is the number 4 that replaces it.
    e.dataType = "CAST(CASE DATA_TYPE" + dataType + " ELSE NULL END AS SMALLINT) AS DATA_TYPE, ";
    e.typeName = "CAST (CASE TYPE_NAME WHEN 'binary varying' THEN 'varbyte' ELSE TYPE_NAME END AS VARCHAR(128)) AS "
                 "TYPE_NAME, ";
    // The values mix literals with the computed COLUMN_BYTES and NUMERIC_PRECISION; the cast gives
    // the column one integer type.
    e.size = "CAST(CASE " + sizeName + size + " END AS INTEGER) AS " + sizeName;
    e.length = "CASE " + lengthName + length + " END AS " + lengthName;
    e.digits = "CAST (CASE " + digitsName + digits + " ELSE NULL END AS SMALLINT) AS " + digitsName;
    e.radix = "CASE " + radixName + radix + " END AS " + radixName;
    e.sqlDataType = "CAST(CASE SQL_DATA_TYPE" + sqlDataType + " END AS SMALLINT) AS SQL_DATA_TYPE, ";
    e.datetimeSub = "CAST(CASE SQL_DATETIME_SUB " + datetimeSub + " ELSE NULL  END AS SMALLINT) AS SQL_DATETIME_SUB, ";
    // Searched conditions; names that share a value share one condition.
    std::string octets;
    // One flag per group, at the same index as in OCTET_GROUPS, so that a group is written once
    // however many of its names the table lists.
    std::array<bool, OCTET_GROUPS.size()> written{};
    for (const ProcedureType& t : PROCEDURE_TYPES)
    {
        // Must be tested before the group lookup, so that an entry without an octet value cannot
        // mark its group as written.
        if (nullptr == t.charOctet)
        {
            continue;
        }
        const auto* group = GroupOf(t.name);
        if (nullptr == group)
        {
            octets += std::string(" WHEN CHAR_OCTET_LENGTH = '") + t.name + "' THEN " + resolve(t.charOctet);
            continue;
        }
        // The pointer difference is valid because GroupOf returns an element of this same array.
        const std::size_t index = static_cast<std::size_t>(group - OCTET_GROUPS.data());
        if (written[index])
        {
            continue;
        }
        written[index] = true;
        octets += " WHEN CHAR_OCTET_LENGTH in (";
        bool first = true;
        // Lists the whole group, not just the entry that was met. The group of "double precision"
        // is written at that entry's place as 'double', 'double precision', 'float8', 'float'.
        for (const char* member : *group)
        {
            if (nullptr != member)
            {
                octets += std::string(first ? "'" : ", '") + member + "'";
                first = false;
            }
        }
        // The value comes from the first entry met and those of the other members are not read, so
        // members of one group must have the same charOctet in the table, as with the 17 of the
        // floating-point names.
        octets += ") THEN " + resolve(t.charOctet);
    }
    // No subject follows CASE because each WHEN is a full condition; the IN lists could not be
    // written in the simple form used for the other columns.
    e.charOctetLength = "CAST( CASE" + octets + " ELSE NULL END AS INTEGER) AS CHAR_OCTET_LENGTH, ";
    return e;
}
} // namespace Internal
} // namespace PostgreSQLODBC
} // namespace Ovrin
