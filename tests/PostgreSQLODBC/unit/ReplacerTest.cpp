// VUDReplacer behind the escape rewriter: every row of the scalar-function table, the unit and type rules, the
// clauses, the interval literals and the numbering of parameter markers.
#include "PostgreSQLODBC/DataEngine/VUDReplacer.h"
#include "PostgreSQLODBC/VUDMessageKeys.h"
#include "Support/ErrorException.h"
#include "Support/ODBCEscaper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Ovrin;
using namespace Ovrin::PostgreSQLODBC;
using Ovrin::Support::ODBCEscaper;
using Ovrin::Support::ovrin_wstring;

namespace replacer_test
{
struct RewriteCase
{
    const char* sql;
    const char* expected;
};

std::string Rewrite(VUDReplacer& io_replacer, const char* in_sql)
{
    ODBCEscaper escaper;
    return escaper.Apply(io_replacer, ovrin_wstring::CreateFromUTF8(in_sql), Ovrin::Support::PlainStringRule::STANDARD)
        .GetAsUTF8();
}

std::string Rewrite(const char* in_sql)
{
    VUDReplacer replacer;
    return Rewrite(replacer, in_sql);
}

void ExpectRewrites(const std::vector<RewriteCase>& in_cases)
{
    for (const RewriteCase& c : in_cases)
        EXPECT_EQ(c.expected, Rewrite(c.sql)) << c.sql;
}

// The whole function table, row by row in its order, each with the replacement of a typical call: a row added,
// removed, moved or changed shows here.
TEST(VUDReplacerFunctions, EveryRowOfTheTable)
{
    struct Row
    {
        const char* name;
        const char* sql;
        const char* expected;
    };
    const Row rows[] = {
        {"CEILING", "{fn CEILING(x)}", "CEIL(x)"},
        {"CHAR", "{fn char(65)}", "CHR(65)"},
        {"CHARACTER_LENGTH", "{fn character_length(s)}", "character_length((s)::text)"},
        {"ASCII", "{fn ASCII(s)}", "ASCII((s)::text)"},
        {"LENGTH", "{fn length(x)}", "length((x)::text)"},
        {"LTRIM", "{fn LTrim(s)}", "LTrim((s)::text)"},
        {"RTRIM", "{fn RTRIM(s)}", "RTRIM((s)::text)"},
        {"CONCAT", "{fn CONCAT(a, b)}", "TEXTCAT((a)::text, (b)::text)"},
        {"CURRENT_TIME", "{fn CURRENT_TIME(3)}", "CURRENT_TIME(3)"},
        {"CURRENT_TIMESTAMP", "{fn CURRENT_TIMESTAMP(2)}", "CURRENT_TIMESTAMP(2)"},
        {"CURTIME", "{fn CURTIME()}", "CURRENT_TIME"},
        {"IFNULL", "{fn IFNULL(a, 0)}", "COALESCE(a, 0)"},
        {"LCASE", "{fn lcase(n)}", "LOWER(n)"},
        {"UCASE", "{fn ucase(name)}", "UPPER(name)"},
        {"LEFT", "{fn LEFT(s, 3)}", "substring(s::text, 1 ,3)"},
        {"LOCATE", "{fn LOCATE('x', s)}", "POSITION(('x')::text IN (s)::text)"},
        {"LOG10", "{fn LOG10(x)}", "LOG(x)"},
        {"LOG", "{fn LOG(x)}", "LN(x)"},
        {"POWER", "{fn POWER(2, 8)}", "POW(2, 8)"},
        {"RIGHT", "{fn RIGHT(s, 2)}", "substring((s)::text, length((s)::text) - 2 +1)"},
        {"SUBSTRING", "{fn SUBSTRING(s, 2, 3)}", "SUBSTRING((s)::text, 2, 3)"},
        {"TRUNCATE", "{fn TRUNCATE(x, 2)}", "TRUNC(x, 2)"},
        {"DATABASE", "{fn DATABASE()}", "CURRENT_DATABASE()"},
        {"USER", "{fn USER()}", "CURRENT_USER"},
        {"RAND", "{fn RAND(5)}", "(SELECT random FROM (SELECT SETSEED(5), RANDOM()) AS RAND)"},
        {"SPACE", "{fn SPACE(4)}", "REPEAT(' ',4)"},
        {"CURRENT_DATE", "{fn CURRENT_DATE()}", "CURRENT_DATE"},
        {"CURDATE", "{fn CURDATE()}", "CURRENT_DATE"},
        {"DAYNAME", "{fn DAYNAME(d)}", "TO_CHAR((d), 'Day')"},
        {"MONTHNAME", "{fn MONTHNAME(d)}", "TO_CHAR((d)::DATE, 'Month')"},
        {"DAYOFMONTH", "{fn DAYOFMONTH(d)}", "CAST(EXTRACT(DAY FROM (d)::DATE) AS INTEGER)"},
        {"DAYOFWEEK", "{fn DAYOFWEEK(d)}", "CAST(EXTRACT(DOW FROM (d)::DATE) AS INTEGER)+1"},
        {"DAYOFYEAR", "{fn DAYOFYEAR(d)}", "CAST(EXTRACT(DOY FROM (d)::DATE) AS INTEGER)"},
        {"HOUR", "{fn HOUR('10:30:00')}", "CAST(EXTRACT(HOUR FROM ('10:30:00')::TIME) AS INTEGER)"},
        {"MINUTE", "{fn minute(c)}", "CAST(EXTRACT(MINUTE FROM (c)) AS INTEGER)"},
        {"SECOND", "{fn SECOND(NULL)}", "CAST(EXTRACT(SECOND FROM (NULL)::TIME) AS INTEGER)"},
        {"MONTH", "{fn month(d)}", "CAST(EXTRACT(MONTH FROM (d)::DATE) AS INTEGER)"},
        {"QUARTER", "{fn QUARTER(d)}", "CAST(EXTRACT(QUARTER FROM (d)::DATE) AS INTEGER)"},
        {"WEEK", "{fn WEEK(d)}", "CAST(EXTRACT(WEEK FROM (d)::DATE) AS INTEGER)"},
        {"YEAR", "{fn YEAR(d)}", "CAST(EXTRACT(YEAR FROM (d)::DATE) AS INTEGER)"},
        {"INSERT", "{fn INSERT(s, 2, 3, 'ab')}",
         "SUBSTRING((s)::text FROM 1 FOR (2)-1) || 'ab' || SUBSTRING((s)::text FROM (2) + (3))"},
        {"TIMESTAMPDIFF", "{fn TIMESTAMPDIFF(SQL_TSI_QUARTER, a, b)}", "DATEDIFF(qtr,a,b)"},
        {"TIMESTAMPADD", "{fn TIMESTAMPADD(SQL_TSI_DAY, 1, t)}", "DATEADD(day,1,t)"},
        {"CONVERT", "{fn CONVERT(x, SQL_TYPE_TIMESTAMP)}", "CAST(x AS TIMESTAMP )"},
    };
    std::size_t count = 0;
    const VUDReplacer::FunctionRow* table = VUDReplacer::GetScalarFunctions(count);
    ASSERT_EQ(std::size(rows), count);
    for (std::size_t i = 0; i < count; ++i)
    {
        EXPECT_STREQ(rows[i].name, table[i].name) << "row " << i;
        EXPECT_EQ(rows[i].expected, Rewrite(rows[i].sql)) << rows[i].sql;
    }
}

// The conditions of the rows: the other form, the argument counts that keep the call as written, and the names the
// table does not hold.
TEST(VUDReplacerFunctions, ConditionsAndFallbacks)
{
    ExpectRewrites({
        {"{fn NOW()}", "NOW()"},                           // not in the table: the call form
        {"{fn CURDATE}", "CURDATE"},                       // no parentheses: the name alone, even for a known one
        {"{fn CURRENT_TIME()}", "CURRENT_TIME"},           // empty first argument
        {"{fn CURRENT_TIMESTAMP()}", "CURRENT_TIMESTAMP"}, // empty first argument
        {"{fn RAND()}", "RANDOM()"},                       // no seed
        {"{fn USER(x)}", "CURRENT_USER"},                  // arguments dropped
        {"{fn CURTIME(1)}", "CURRENT_TIME"},               // arguments dropped
        {"{fn DAYNAME(d, e)}", "TO_CHAR((d), 'Day')"},     // only the first argument is used
        {"{fn LEFT(s)}", "LEFT(s)"},                       // one argument: as written
        {"{fn left(s, 1, 2)}", "left(s, 1, 2)"},           // three: as written, the spelling kept
        {"{fn RIGHT(s)}", "RIGHT(s)"},                     // one argument: as written
        {"{fn SUBSTRING(s, 2)}", "SUBSTRING(s, 2)"},       // two arguments: no cast
        {"{fn substring(s, 2, 3)}", "substring((s)::text, 2, 3)"},         // the spelling kept
        {"{fn INSERT(s, 1, 2)}", "INSERT(s, 1, 2)"},                       // three arguments: as written
        {"{fn LOCATE('x')}", "LOCATE('x')"},                               // one argument: as written
        {"{fn LOCATE('x', s, 1 )}", "POSITION(('x')::text IN (s)::text)"}, // a start of 1, trimmed
        {"{fn LOCATE('x', s, 5)}",
         "CASE WHEN 5 <= 1 THEN POSITION(('x')::text IN (s)::text) WHEN POSITION(('x')::text IN SUBSTRING( (s)::text "
         "FROM 5)) = 0 THEN 0 ELSE 5 + POSITION(('x')::text IN SUBSTRING( (s)::text FROM 5)) - 1 END"},
        {"{fn TIMESTAMPADD(SQL_TSI_DAY, 1)}", "TIMESTAMPADD(SQL_TSI_DAY, 1)"},         // two arguments: as written
        {"{fn CONVERT(x)}", "CONVERT(x)"},                                             // one argument: as written
        {"{fn HOUR(c)}", "CAST(EXTRACT(HOUR FROM (c)) AS INTEGER)"},                   // a column: no cast to time
        {"{fn hour('10:00')}", "CAST(EXTRACT(HOUR FROM ('10:00')::TIME) AS INTEGER)"}, // the part in upper case
        {"{fn HOUR(null)}", "CAST(EXTRACT(HOUR FROM (null)::TIME) AS INTEGER)"},       // NULL in any case
        {"{fn UCASE({fn LCASE(x)})}", "UPPER(LOWER(x))"},                              // nested clauses
        {"{fn length(?)}", "length((($1))::text)"},                                    // a marker inside
    });
}

// Every unit of TIMESTAMPDIFF and TIMESTAMPADD, and the units without their SQL_TSI_ prefix, which stay as written
// instead of being cut from their ninth character on.
TEST(VUDReplacerFunctions, TimestampUnits)
{
    ExpectRewrites({
        {"{fn TIMESTAMPDIFF(SQL_TSI_SECOND, a, b)}", "DATEDIFF(second,a,b)"},
        {"{fn TIMESTAMPDIFF(SQL_TSI_MINUTE, a, b)}", "DATEDIFF(minute,a,b)"},
        {"{fn TIMESTAMPDIFF(SQL_TSI_HOUR, a, b)}", "DATEDIFF(hour,a,b)"},
        {"{fn TIMESTAMPDIFF(SQL_TSI_DAY, a, b)}", "DATEDIFF(day,a,b)"},
        {"{fn TIMESTAMPDIFF(SQL_TSI_WEEK, a, b)}", "DATEDIFF(week,a,b)"},
        {"{fn TIMESTAMPDIFF(SQL_TSI_MONTH, a, b)}", "DATEDIFF(month,a,b)"},
        {"{fn TIMESTAMPDIFF(SQL_TSI_YEAR, a, b)}", "DATEDIFF(year,a,b)"},
        {"{fn TIMESTAMPDIFF(SQL_TSI_QUARTER, a, b)}", "DATEDIFF(qtr,a,b)"},
        {"{fn TIMESTAMPDIFF(SQL_TSI_FRAC_SECOND, a, b)}", "DATEDIFF(microsecond,a,b)"},
        {"{fn timestampdiff(sql_tsi_day , a, b)}", "DATEDIFF(day,a,b)"}, // case ignored, unit right-trimmed
        {"{fn TIMESTAMPDIFF(SQL_TSI_CENTURY, a, b)}", "TIMESTAMPDIFF(SQL_TSI_CENTURY, a, b)"}, // unknown unit
        {"{fn TIMESTAMPADD(SQL_TSI_FRAC_SECOND, 5, t)}", "DATEADD(microsecond,5,t)"},
        {"{fn TIMESTAMPADD(SQL_TSI_QUARTER, 1, t)}", "DATEADD(quarter,1,t)"},
        {"{fn TIMESTAMPADD(SQL_TSI_Hour, 2, t)}", "DATEADD(hour,2,t)"}, // any unit passes, in lower case
        // Without the prefix the call stays as the application wrote it.
        {"{fn TIMESTAMPADD(DAY, 1, t)}", "TIMESTAMPADD(DAY, 1, t)"},
        {"{fn TIMESTAMPDIFF(DAY, a, b)}", "TIMESTAMPDIFF(DAY, a, b)"},
        {"{fn TIMESTAMPADD(SQL_TSI, 1, t)}", "TIMESTAMPADD(SQL_TSI, 1, t)"},
        {"{fn TIMESTAMPDIFF(XXXXXXXXDAY, a, b)}", "TIMESTAMPDIFF(XXXXXXXXDAY, a, b)"},
    });
}

// The type rules of {fn CONVERT}, the bare call (kept as a call), and the types without their SQL_ prefix, which stay
// as written.
TEST(VUDReplacerFunctions, ConvertTypes)
{
    ExpectRewrites({
        {"{fn CONVERT(x, SQL_BINARY)}", "CAST(x AS BYTEA )"},
        {"{fn CONVERT(x, SQL_DOUBLE)}", "CAST(x AS DOUBLE PRECISION )"},
        {"{fn CONVERT(x, SQL_LONGVARCHAR)}", "CAST(x AS TEXT )"},
        {"{fn CONVERT(x, SQL_TYPE_DATE)}", "CAST(x AS DATE )"},
        {"{fn CONVERT(x, SQL_TYPE_TIMESTAMP)}", "CAST(x AS TIMESTAMP )"},
        {"{fn CONVERT(x, SQL_VARBINARY)}", "CAST(x AS BYTEA )"},
        // The character types without a length are of no fixed length: the server's CHAR alone is character(1).
        {"{fn CONVERT(x, SQL_CHAR)}", "CAST(x AS VARCHAR )"},
        {"{fn CONVERT(x, sql_char)}", "CAST(x AS VARCHAR )"},
        {"{fn CONVERT(x, SQL_WCHAR)}", "CAST(x AS VARCHAR )"},
        {"{fn CONVERT(x, SQL_VARCHAR)}", "CAST(x AS VARCHAR )"},
        {"{fn CONVERT(x, SQL_WLONGVARCHAR)}", "CAST(x AS TEXT )"},
        {"{fn CONVERT(x, SQL_WVARCHAR)}", "CAST(x AS VARCHAR )"},
        {"{fn CONVERT(x, SQL_INTERVAL_YEAR_TO_MONTH)}", "CAST(x AS INTERVAL YEAR TO MONTH )"},
        {"{fn CONVERT(x, SQL_INTERVAL_DAY_TO_SECOND)}", "CAST(x AS INTERVAL DAY TO SECOND )"},
        {"{fn CONVERT(x, SQL_INTEGER)}", "CAST(x AS INTEGER )"},
        {"{fn CONVERT(x, sql_varchar )}", "CAST(x AS varchar )"}, // case ignored and kept, right-trimmed
        {"{fn CONVERT(x, SQL_)}", "CAST(x AS  )"},                // nothing after the prefix
        {"SELECT CONVERT(a, SQL_BIGINT) FROM t", "SELECT CONVERT(a, SQL_BIGINT) FROM t"}, // bare: the call form
        // Without the prefix the call stays as the application wrote it.
        {"{fn CONVERT(x, INT)}", "CONVERT(x, INT)"},
        {"{fn CONVERT(x, SQL)}", "CONVERT(x, SQL)"},
        {"{fn CONVERT(x, XXXXINTEGER)}", "CONVERT(x, XXXXINTEGER)"},
    });
}

// The clauses other than {fn}.
TEST(VUDReplacerClauses, Literals)
{
    ExpectRewrites({
        {"SELECT {d '2024-02-29'}", "SELECT DATE '2024-02-29'"},
        {"SELECT {t '10:20:30'}", "SELECT TIME '10:20:30'"},
        {"SELECT {ts '2024-02-29 10:20:30.5'}", "SELECT TIMESTAMP '2024-02-29 10:20:30.5'"},
        {"SELECT {guid '12345678-1234-1234-1234-123456789012'}",
         "SELECT '12345678-1234-1234-1234-123456789012'::UUID "}, // the trailing blank stays
        {"SELECT * FROM {oj a LEFT OUTER JOIN b ON a.i = b.i}", "SELECT * FROM (a LEFT OUTER JOIN b ON a.i = b.i)"},
        {"{call p(1)}", "CALL p(1)"},
        {"{call p}", "CALL p"},
        {"{?=call f(1, 2)}", "CALL f(1, 2)"},
        {"{call p(?, ?)}", "CALL p(($1), ($2))"},
        {"WHERE a LIKE 'x\\%' ESCAPE '\\'", "WHERE a LIKE 'x\\%' ESCAPE '\\'"},
        {"WHERE a LIKE 'x!%' {escape '!'}", "WHERE a LIKE 'x!%' ESCAPE '!'"},
    });
}

TEST(VUDReplacerClauses, ProcedureCallFlag)
{
    VUDReplacer replacer;
    Rewrite(replacer, "{?=call f(1)}");
    EXPECT_TRUE(replacer.GetOneOutputParamOnly());
    Rewrite(replacer, "{call p(1)}");
    EXPECT_FALSE(replacer.GetOneOutputParamOnly());
    Rewrite(replacer, "{?=call f(1)}");
    replacer.Reset();
    EXPECT_FALSE(replacer.GetOneOutputParamOnly());
}

// A kind the replacer does not know yields a text naming it and throws nothing.
TEST(VUDReplacerClauses, UndefinedKind)
{
    VUDReplacer replacer;
    std::vector<ovrin_wstring> args{ovrin_wstring("x")};
    EXPECT_EQ("VUDReplacer undefined case: UNKNOWN", replacer(ODBCEscaper::UNKNOWN, args).GetAsUTF8());
}

TEST(VUDReplacerClauses, Intervals)
{
    ExpectRewrites({
        {"{interval '1-2' YEAR TO MONTH}", "interval '1 YEAR 2 MONTH'"},
        {"{interval '3 10:20:30.5' DAY TO SECOND(2,1)}", "interval '3 DAY 10 HOUR 20 MINUTE 30.5 SECOND'"},
        {"{interval -'5' DAY}", "interval '-5 DAY'"},                                       // the minus moves inside
        {"{interval '10:20:30' HOUR TO SECOND}", "interval '10 HOUR 20 MINUTE 30 SECOND'"}, // MINUTE filled in
        {"{interval '7' DAY(3)}", "interval '7 DAY'"}, // the leading precision goes
        {"{interval '12.25' SECOND(4)}", "interval '12.25 SECOND'"},
        {"{interval '3 4' DAY TO HOUR}", "interval '3 DAY 4 HOUR'"},
        {"{interval '20:30' MINUTE TO SECOND (2, 1)}", "interval '20 MINUTE 30 SECOND'"},
        // A negative value is negative in every field: -'1-2' is minus fourteen months, not minus ten.
        {"{interval -'1-2' YEAR TO MONTH}", "interval '-1 YEAR -2 MONTH'"},
        {"{interval -'3 10:20' DAY TO MINUTE}", "interval '-3 DAY -10 HOUR -20 MINUTE'"},
        {"{interval '-1-2' YEAR TO MONTH}", "interval '-1 YEAR -2 MONTH'"}, // the sign inside the quotes
        {"{interval '5' day}", "interval '5' day"},                         // no unit word in upper case: as written
        {"{interval '5' DAY TO HOUR}", "interval '5' DAY TO HOUR"},         // no separator in the value: as written
    });
}

// Markers become ($1), ($2), ... counted by the replacer; with replacement off they stay ? and uncounted; Reset
// starts again from 1 with replacement on.
TEST(VUDReplacerMarkers, Numbering)
{
    VUDReplacer replacer;
    EXPECT_EQ("SELECT ($1), ($2)", Rewrite(replacer, "SELECT ?, ?"));
    EXPECT_EQ(2, replacer.GetNumParams());
    EXPECT_EQ("SELECT ($3)", Rewrite(replacer, "SELECT ?")); // the count goes on without Reset
    EXPECT_EQ(3, replacer.GetNumParams());

    replacer.Reset();
    replacer.SetParameterReplacer(false);
    EXPECT_EQ("SELECT ?, '?', ?", Rewrite(replacer, "SELECT ?, '?', ?"));
    EXPECT_EQ(0, replacer.GetNumParams());

    replacer.Reset();
    EXPECT_EQ("INSERT INTO t VALUES (($1), UPPER(($2)))", Rewrite(replacer, "INSERT INTO t VALUES (?, {fn UCASE(?)})"));
    EXPECT_EQ(2, replacer.GetNumParams());
}

// The protocol carries at most 65535 parameters: the marker after that many is refused, and the count never wraps
// to 0 (which would send ($0) and reuse numbers).
TEST(VUDReplacerMarkers, MoreThanTheProtocolCarries)
{
    std::string sql = "SELECT ?";
    for (int i = 1; i < 65535; ++i)
        sql += ",?";
    VUDReplacer replacer;
    const std::string rewritten = Rewrite(replacer, sql.c_str());
    EXPECT_EQ(65535, replacer.GetNumParams());
    EXPECT_NE(std::string::npos, rewritten.find(",($65535)"));

    replacer.Reset();
    sql += ",?";
    try
    {
        Rewrite(replacer, sql.c_str());
        FAIL() << "a statement with 65536 markers was accepted";
    }
    catch (const Ovrin::Support::ErrorException& e)
    {
        EXPECT_EQ(VUD_ERROR, e.GetComponentId());
        EXPECT_EQ("VUDTooManyParameters", e.GetLocalizableDiagnostic().GetMessageKey().GetAsUTF8());
    }

    // With replacement off nothing is numbered and nothing is refused.
    replacer.Reset();
    replacer.SetParameterReplacer(false);
    EXPECT_EQ(sql, Rewrite(replacer, sql.c_str()));
}

TEST(VUDReplacerText, Helpers)
{
    using namespace VUDReplacerText;
    EXPECT_TRUE(strequal(ovrin_wstring("Abc"), ovrin_wstring("aBC")));
    EXPECT_FALSE(strequal(ovrin_wstring("Abc"), ovrin_wstring("Abcd")));
    EXPECT_EQ("(x)::text", CastAsText(ovrin_wstring("x")).GetAsUTF8());
    EXPECT_EQ("CAST(EXTRACT(DOW FROM d) AS INTEGER)", CastPart(ovrin_wstring("d"), ovrin_wstring("DOW")).GetAsUTF8());
    struct Case
    {
        const char* text;
        bool expected;
    };
    const Case cases[] = {
        {"'10:00'", true},                 // a quoted literal
        {"'", true},                       // one quote is both the first and the last character
        {"NULL", true},                    // NULL in any case
        {"Null", true},      {"c", false}, // a column
        {"'a' || b", false}, {"", false},  {"NULLS", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, DoesRequireCastToTime(ovrin_wstring(c.text))) << c.text;
}
} // namespace replacer_test
