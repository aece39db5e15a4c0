// The column attribute expressions of the columns query: CASE items that map a server type name to an ODBC value.
#include "PostgreSQLODBC/DataEngine/Metadata/Internal/CatalogColumnParts.h"

#include <initializer_list>

namespace Ovrin
{
namespace PostgreSQLODBC
{
namespace Internal
{
namespace
{
using Names = std::initializer_list<const char*>;

constexpr Names VARCHAR_NAMES = {"varchar", "character varying", "nvarchar"};
constexpr Names CHAR_NAMES = {"char", "character", "nchar", "bpchar", "\"char\""};
constexpr Names SMALLINT_NAMES = {"smallint", "int2", "_int2"};
constexpr Names INTEGER_NAMES = {"integer", "int", "int4", "_int4", "oid"};
constexpr Names BIGINT_NAMES = {"bigint", "int8"};
constexpr Names REAL_NAMES = {"real", "float4", "_float4"};
constexpr Names DOUBLE_NAMES = {"float", "float8", "_float8", "double precision", "double"};
constexpr Names DECIMAL_NAMES = {"decimal", "numeric"};

// T IN ('a', 'b'), with the separator given.
std::string In(const std::string& T, Names in_names, const char* in_separator = ", ")
{
    std::string s = T + " IN (";
    bool first = true;
    for (const char* n : in_names)
    {
        s += (first ? "'" : std::string(in_separator) + "'") + n + "'";
        first = false;
    }
    return s + ")";
}

std::string Is(const std::string& T, const char* in_name)
{
    return T + " = '" + in_name + "'";
}

std::string Left(const std::string& T, int in_length, const char* in_name)
{
    return "left(" + T + ", " + std::to_string(in_length) + ") = '" + in_name + "'";
}

std::string When(const std::string& in_test, const std::string& in_result)
{
    return " WHEN " + in_test + " THEN " + in_result;
}

// The length of a character column from its metadata.
std::string Lc(const std::string& M)
{
    return " CASE WHEN character_maximum_length is null THEN COALESCE(character_maximum_length, " + M +
           ") WHEN character_maximum_length > 0 THEN character_maximum_length ELSE " + M + " END ";
}

// Its length in bytes.
std::string Lo(const std::string& V, const std::string& W, const std::string& M, bool in_rowMetadata)
{
    if (!in_rowMetadata)
    {
        return M + " * " + W;
    }
    return " CASE WHEN character_maximum_length is null THEN " + V +
           " WHEN character_maximum_length > 0 THEN character_maximum_length * " + W + " ELSE " + M + " * " + W +
           " END ";
}

// The first digits at or after character n of the type text, or X without a parenthesis; the digits times W when
// given.
std::string P(const std::string& T, int n, const std::string& X, const std::string& W = std::string())
{
    const std::string at = std::to_string(n);
    return "CASE WHEN regexp_instr(" + T + ", '\\\\(', " + at + ") = 0 THEN " + X + " ELSE regexp_substr(" + T +
           ", '[0-9]+', " + at + ")::INTEGER" + (W.empty() ? std::string() : " * " + W) + " END";
}

// The precision of a decimal type text (plus 2 when asked), or 0 without a comma.
std::string Pp(const std::string& T, bool in_plusTwo)
{
    return "CASE WHEN regexp_instr(" + T + ", ',', 7) = 0 THEN 0 ELSE regexp_substr(" + T + ", '[0-9]+', 7)::INTEGER" +
           (in_plusTwo ? " + 2" : "") + " END";
}

// The scale of a decimal type text, or 0 without a comma.
std::string Ps(const std::string& T)
{
    return "CASE WHEN regexp_instr(" + T + ", ',', 7) = 0 THEN 0 ELSE regexp_substr(" + T +
           ", '[0-9]+', regexp_instr(" + T + ", ',', 7))::INTEGER END";
}

// The character result of DATA_TYPE: long varchar above the maximum.
std::string CharResult(const std::string& M, const std::string& in_code, const std::string& longVarcharCode)
{
    return " CASE WHEN COALESCE(character_maximum_length, " + M + ") <= " + M + " THEN " + in_code + " ELSE " +
           longVarcharCode + " END";
}
} // namespace

std::string BuildDataTypeQuery(const std::string& T, const std::string& boolCode, const std::string& charCode,
                               const std::string& dateCode, const std::string& datetimeCode,
                               const std::string& textCode, const std::string& timeCode, const std::string& timetzCode,
                               const std::string& timestampCode, const std::string& timetzDatetimeCode,
                               const std::string& varcharCode, const std::string& longVarcharCode, const std::string& M,
                               bool in_dataType)
{
    std::string s = " CAST(CASE " + T;
    auto each = [&](Names in_names, const std::string& in_result)
    {
        for (const char* n : in_names)
        {
            s += std::string(" WHEN '") + n + "' THEN " + in_result;
        }
    };
    each(VARCHAR_NAMES, CharResult(M, varcharCode, longVarcharCode));
    each(CHAR_NAMES, CharResult(M, charCode, longVarcharCode));
    each({"text"}, textCode);
    each({"super"}, longVarcharCode);
    each({"bit", "bool", "boolean"}, boolCode);
    each(SMALLINT_NAMES, "5");
    each(INTEGER_NAMES, "4");
    each(BIGINT_NAMES, "-5");
    each(REAL_NAMES, "7");
    each(DOUBLE_NAMES, "6");
    each(DECIMAL_NAMES, "2");
    each({"time", "time without time zone"}, in_dataType ? timeCode : datetimeCode);
    each({"timetz", "time with time zone"}, in_dataType ? timetzCode : timetzDatetimeCode);
    each({"timestamp", "timestamp without time zone", "timestamptz", "timestamp with time zone"},
         in_dataType ? timestampCode : datetimeCode);
    each({"date"}, in_dataType ? dateCode : datetimeCode);
    each({"geography", "geometry", "varbyte", "binary varying"}, "-4");
    each({"ARRAY"}, "2003");
    return s + " ELSE " + varcharCode + " END AS SMALLINT) AS " + (in_dataType ? "DATA_TYPE" : "SQL_DATA_TYPE") + ", ";
}

std::string BuildColumnSizeQuery(const std::string& alias, const std::string& T, const std::string& N,
                                 const std::string& boolSize, const std::string& geographySize,
                                 const std::string& superSize, const std::string& textSize,
                                 const std::string& timetzSize, const std::string& M, bool in_rowMetadata)
{
    const std::string chars = in_rowMetadata ? Lc(M) : M;
    std::string s = " CASE ";
    s += When(In(T, VARCHAR_NAMES), chars) + When(In(T, CHAR_NAMES), chars);
    s += When(Is(T, "text"), textSize) + When(Is(T, "super"), superSize);
    for (const auto& [n, name] : {std::pair{7, "varchar"},
                                  {17, "character varying"},
                                  {4, "char"},
                                  {9, "character"},
                                  {5, "nchar"},
                                  {6, "bpchar"},
                                  {8, "nvarchar"}})
    {
        s += When(Left(T, n, name), P(T, n, chars));
    }
    s += When(Is(T, "bit"), "1") + When(In(T, {"bool", "boolean"}), boolSize);
    s += When(In(T, SMALLINT_NAMES), "5") + When(In(T, INTEGER_NAMES), "10") + When(In(T, BIGINT_NAMES), "19");
    s += When(In(T, REAL_NAMES), "9") + When(In(T, DOUBLE_NAMES), "17");
    s += When(In(T, DECIMAL_NAMES), in_rowMetadata ? "COALESCE(numeric_precision, 38)" : "38");
    s += When(Left(T, 7, "decimal"), Pp(T, false)) + When(Left(T, 7, "numeric"), Pp(T, false));
    s += When(In(T, {"time", "time without time zone"}), "15") +
         When(In(T, {"timetz", "time with time zone"}), timetzSize);
    s += When(In(T, {"timestamp", "timestamp without time zone"}), "29");
    s += When(In(T, {"timestamptz", "timestamp with time zone"}), "35");
    s += When(Is(T, "date"), "13") + When(Is(T, "geography"), geographySize) + When(Is(T, "geometry"), N);
    const std::string binary = in_rowMetadata ? "COALESCE(character_maximum_length, " + N + ")" : "-4";
    s += When(Is(T, "varbyte"), binary) + When(Is(T, "binary varying"), binary);
    s += When(Left(T, 7, "varbyte"), P(T, 7, N)) + When(Left(T, 14, "binary varying"), P(T, 14, N));
    return s + " ELSE " + M + " END AS " + alias + ", ";
}

namespace
{
// The clauses that BUFFER_LENGTH and CHAR_OCTET_LENGTH share for character types.
std::string OctetCharacterClauses(const std::string& T, const std::string& W, const std::string& V,
                                  const std::string& superSize, const std::string& textOctetLength,
                                  const std::string& M, bool in_rowMetadata)
{
    const std::string octets = Lo(V, W, M, in_rowMetadata);
    std::string s = When(In(T, VARCHAR_NAMES), octets) + When(In(T, CHAR_NAMES), octets);
    s += When(Is(T, "text"), textOctetLength) + When(Is(T, "string"), "16383") + When(Is(T, "super"), superSize);
    for (const auto& [n, name] : {std::pair{7, "varchar"},
                                  {17, "character varying"},
                                  {8, "nvarchar"},
                                  {4, "char"},
                                  {9, "character"},
                                  {5, "nchar"},
                                  {6, "bpchar"}})
    {
        s += When(Left(T, n, name), P(T, n, octets, W));
    }
    return s;
}

// The clauses that BUFFER_LENGTH and CHAR_OCTET_LENGTH share for spatial and binary types.
std::string OctetBinaryClauses(const std::string& T, const std::string& N, const std::string& geographySize,
                               bool in_rowMetadata)
{
    const std::string binary = in_rowMetadata ? "COALESCE(character_maximum_length, " + N + ")" : "-4";
    return When(Is(T, "geography"), geographySize) + When(Is(T, "geometry"), N) + When(Is(T, "varbyte"), binary) +
           When(Is(T, "binary varying"), binary) + When(Left(T, 7, "varbyte"), P(T, 7, N)) +
           When(Left(T, 14, "binary varying"), P(T, 14, N));
}
} // namespace

std::string BuildBufferLengthQuery(const std::string& alias, const std::string& T, const std::string& W,
                                   const std::string& N, const std::string& boolSize, const std::string& V,
                                   const std::string& geographySize, const std::string& superSize,
                                   const std::string& textOctetLength, const std::string& timetzBufferLength,
                                   const std::string& M, bool in_rowMetadata)
{
    std::string s = " CASE " + OctetCharacterClauses(T, W, V, superSize, textOctetLength, M, in_rowMetadata);
    s += When(Is(T, "bit"), "1") + When(In(T, {"bool", "boolean"}), boolSize);
    s += When(In(T, SMALLINT_NAMES), "2") + When(In(T, INTEGER_NAMES), "4") + When(In(T, BIGINT_NAMES), "8");
    s += When(In(T, REAL_NAMES), "4") + When(In(T, DOUBLE_NAMES), "8");
    s += When(In(T, DECIMAL_NAMES), in_rowMetadata ? "COALESCE(numeric_precision + 2, 40)" : "40");
    s += When(Left(T, 7, "decimal"), Pp(T, true)) + When(Left(T, 7, "numeric"), Pp(T, true));
    s += When(In(T, {"time", "time without time zone"}, ","), "6");
    s += When(In(T, {"timetz", "time with time zone"}, ","), timetzBufferLength);
    s += When(In(T, {"timestamp", "timestamp without time zone"}, ","), "16");
    s += When(In(T, {"timestamptz", "timestamp with time zone"}, ","), "16");
    s += When(Is(T, "date"), "6") + OctetBinaryClauses(T, N, geographySize, in_rowMetadata);
    return s + " ELSE " + M + " * " + W + " END AS " + alias + ", ";
}

std::string BuildCharOctetLengthQuery(const std::string& T, const std::string& W, const std::string& N,
                                      const std::string& V, const std::string& geographySize,
                                      const std::string& superSize, const std::string& textOctetLength,
                                      const std::string& timetzOctetLength, const std::string& M, bool in_rowMetadata)
{
    std::string s = " CASE " + OctetCharacterClauses(T, W, V, superSize, textOctetLength, M, in_rowMetadata);
    s += OctetBinaryClauses(T, N, geographySize, in_rowMetadata);
    s += When(In(T, {"timetz", "time with time zone"}), timetzOctetLength);
    return s + " ELSE NULL END AS CHAR_OCTET_LENGTH, ";
}

std::string BuildDecimalDigitsQuery(const std::string& alias, const std::string& T,
                                    const std::string& timetzDecimalDigits, bool in_rowMetadata)
{
    const std::string S = in_rowMetadata ? "COALESCE(numeric_scale, 0)" : "0";
    std::string s = " CAST(CASE";
    s += When(In(T, SMALLINT_NAMES), S) + When(In(T, INTEGER_NAMES), S) + When(In(T, BIGINT_NAMES), S);
    s += When(In(T, {"time", "time without time zone"}), "6");
    s += When(In(T, {"timetz", "time with time zone"}), timetzDecimalDigits);
    s += When(In(T, {"timestamp", "timestamp without time zone"}), "6");
    s += When(In(T, {"timestamptz", "timestamp with time zone"}), "6");
    s += When(In(T, DECIMAL_NAMES), S) + When(Left(T, 7, "decimal"), Ps(T)) + When(Left(T, 7, "numeric"), Ps(T));
    return s + " ELSE NULL END AS SMALLINT) AS " + alias + ", ";
}

std::string BuildNumRadixQuery(const std::string& alias, const std::string& T)
{
    std::string s = " CAST(CASE";
    for (const Names names : {SMALLINT_NAMES, INTEGER_NAMES, BIGINT_NAMES, REAL_NAMES, DOUBLE_NAMES, DECIMAL_NAMES})
    {
        s += When(In(T, names), "10");
    }
    s += When(Left(T, 7, "numeric"), "10") + When(Left(T, 7, "decimal"), "10");
    return s + " ELSE NULL END AS SMALLINT) AS " + alias + ", ";
}

std::string BuildDateTimeSubQuery(const std::string& T, const std::string& dateSub, const std::string& timeSub,
                                  const std::string& timestampSub, const std::string& timetzSub)
{
    std::string s = " CAST(CASE " + T + " WHEN 'date' THEN " + dateSub;
    for (const char* n : {"time", "time without time zone"})
    {
        s += std::string(" WHEN '") + n + "' THEN " + timeSub;
    }
    for (const char* n : {"timetz", "time with time zone"})
    {
        s += std::string(" WHEN '") + n + "' THEN " + timetzSub;
    }
    for (const char* n : {"timestamp", "timestamp without time zone", "timestamptz", "timestamp with time zone"})
    {
        s += std::string(" WHEN '") + n + "' THEN " + timestampSub;
    }
    return s + " ELSE NULL  END AS SMALLINT) AS SQL_DATETIME_SUB, ";
}
} // namespace Internal
} // namespace PostgreSQLODBC
} // namespace Ovrin
