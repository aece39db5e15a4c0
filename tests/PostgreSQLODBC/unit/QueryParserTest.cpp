// VUDQueryParser: statement counts, the VALUES row of an INSERT and the text the scanner skips.
#include "PostgreSQLODBC/DataEngine/VUDQueryParser.h"
#include "Support/TraceCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using Ovrin::PostgreSQLODBC::VUDQueryParser;
using Ovrin::Support::ovrin_wstring;
using Ovrin::Support::PlainStringRule;

namespace query_parser_test
{
constexpr PlainStringRule STANDARD = PlainStringRule::STANDARD;
constexpr PlainStringRule BACKSLASH = PlainStringRule::BACKSLASH_ESCAPES;

struct ParseCase
{
    const char* sql;
    unsigned count;  // statements counted
    bool values;     // an INSERT with VALUES
    bool multiple;   // more than one row (or a nested parenthesis before a comma)
    const char* row; // the text from the row's "(" to its ")", "" when unset
    bool wholeTail;  // the row closes its own "(" and only fill follows it
};

std::string RowOf(const VUDQueryParser& in_parser, const std::u16string& in_text)
{
    const int open = in_parser.GetIndexOfFirstOpenBracketAfterInsertValues();
    const int close = in_parser.GetIndexOfFirstCloseBracketAfterInsertValues();
    if (open < 0 || close < open)
        return "";
    const std::u16string row =
        in_text.substr(static_cast<std::size_t>(open), static_cast<std::size_t>(close - open + 1));
    return std::string(row.begin(), row.end());
}

// Every line is one statement text and everything the scanner finds in it.
TEST(VUDQueryParser, FindingsTable)
{
    const std::vector<ParseCase> cases = {
        // single-row INSERTs
        {"INSERT INTO t VALUES (?, ?)", 1, true, false, "(?, ?)", true},
        {"insert into t (a, b) values (?, ?);", 1, true, false, "(?, ?)", true},           // lower case, final ';'
        {"INSERT INTO t VALUES (?, ?) ; -- done\n", 1, true, false, "(?, ?)", true},       // blanks, ';' and a comment
        {"INSERT INTO t VALUES (?, ?) /* c */ ;", 1, true, false, "(?, ?)", true},         // a block comment after
        {"INSERT INTO t VALUES (?, lower(?))", 1, true, false, "(?, lower(?))", true},     // call as the last value
        {"INSERT INTO t VALUES (?, ';', ',')", 1, true, false, "(?, ';', ',')", true},     // ';' ',' in literals
        {"INSERT INTO t VALUES (?, E'a\\';,b')", 1, true, false, "(?, E'a\\';,b')", true}, // escaped quote
        {"INSERT INTO t VALUES (? /* ; , ) */, ?)", 1, true, false, "(? /* ; , ) */, ?)", true}, // comment in row
        {"INSERT INTO t VALUES (?, ? -- ), ;\n)", 1, true, false, "(?, ? -- ), ;\n)", true},     // line comment
        {"INSERT INTO \"a;b,(\" VALUES (?)", 1, true, false, "(?)", true},                       // quoted name
        {"INSERT INTO t VALUES (ARRAY[?, ?], ?)", 1, true, false, "(ARRAY[?, ?], ?)", true},     // an array of markers
        {"INSERT INTO t VALUES ($$a);b,$$, ?)", 1, true, false, "($$a);b,$$, ?)", true},         // dollar quote
        {"INSERT INTO t VALUES ($q$ $$ ) $q$, ?)", 1, true, false, "($q$ $$ ) $q$, ?)", true},   // tagged, $$ inside
        {"INSERT INTO \"VALUES\" VALUES (?)", 1, true, false, "(?)", true},                      // quoted keyword
        // not batchable
        {"INSERT INTO t VALUES (?, ?), (?, ?)", 1, true, true, "(?, ?)", false},             // two rows
        {"INSERT INTO t VALUES (?, f(?), ?)", 1, true, true, "(?, f(?)", false},             // nested ')' then ','
        {"INSERT INTO t SELECT ?, ?", 1, false, false, "", false},                           // INSERT ... SELECT
        {"INSERT INTO t VALUES (SELECT 1)", 1, false, false, "", false},                     // SELECT inside VALUES
        {"INSERT INTO t DEFAULT VALUES", 1, false, false, "", false},                        // DEFAULT VALUES
        {"INSERT INTO t VALUES (?, DEFAULT)", 1, false, false, "", false},                   // DEFAULT in the row
        {"UPDATE t SET a = ? WHERE b = ?", 1, false, false, "", false},                      // not an INSERT
        {"INSERT INTO t VALUES (?); INSERT INTO t VALUES (?)", 2, true, false, "(?)", true}, // two: the count refuses
        {"INSERT INTO t VALUES (?) RETURNING id", 1, true, false, "(?)", false},             // text after the row
        {"INSERT INTO t VALUES (?) RETURNING (id)", 1, true, false, "(?) RETURNING (id)", false}, // ')' after
        {"INSERT INTO t VALUES (?) ON CONFLICT (a) DO NOTHING", 1, true, false, "(?) ON CONFLICT (a)", false},
        {"INSERT INTO t VALUES (?, ?", 1, true, false, "", false}, // row never closed
        {"INSERT INTO t VALUES ?", 1, true, false, "", false},     // no row
        // statement counts
        {"SELECT 1", 1, false, false, "", false},
        {"SELECT 1;", 1, false, false, "", false},  // a final ';' counts nothing
        {"SELECT 1;;", 2, false, false, "", false}, // ';' right after ';'
        {"SELECT 1; SELECT 2", 2, false, false, "", false},
        {"SELECT 1; SELECT 2;", 2, false, false, "", false},
        {";", 1, false, false, "", false},
        {";;;", 3, false, false, "", false},
        {"", 1, false, false, "", false},
        {"SELECT ';' -- ;\n /* ; */ \"a;\" $$;$$ $t$;$t$ E'\\';' e'\\';'", 1, false, false, "", false}, // skipped forms
        {"SELECT 'a' -- no end ; SELECT 2", 1, false, false, "", false}, // a line comment to the end
        {"SELECT 1; /* x */", 1, false, false, "", false},               // a comment after the last ';' is no statement
        {"SELECT 1; -- x", 1, false, false, "", false},
        // brackets are punctuation; a dollar quote closes only with its own tag, in its own case
        {"SELECT a[1]; SELECT [2]", 2, false, false, "", false},
        {"SELECT $a$;$A$; SELECT 2 $a$", 1, false, false, "", false},
        {"SELECT $1; SELECT x$$; SELECT 3", 3, false, false, "", false}, // $1 and x$$ open nothing
        // unclosed quotes and comments skip only their opening character
        {"SELECT $$a; SELECT 2", 2, false, false, "", false},
        {"SELECT $t$a; SELECT 2 $T$", 2, false, false, "", false},
        {"SELECT 'a; SELECT 2", 2, false, false, "", false},
        {"SELECT \"a; SELECT 2", 2, false, false, "", false},
        {"SELECT /*/ ; */ x", 1, false, false, "", false},       // "/*/" opens a comment, as for the service
        {"SELECT /**/ ; x", 2, false, false, "", false},         // "/**/" is a whole comment
        {"SELECT /* a /* b */ ; x", 2, false, false, "", false}, // an inner comment left open: no comment
        // block comments nest: the ';' ',' ')' inside the outer comment are its text
        {"SELECT /* a /* ; */ ; */ 1; SELECT 2", 2, false, false, "", false},
        {"SELECT /* /* /* ; */ ; */ ; */ 1", 1, false, false, "", false}, // three levels
        {"SELECT /* ; **/ ; /* ; */* ; x", 3, false, false, "", false},   // "**/" closes; "*/*" opens nothing
        {"INSERT INTO t VALUES (? /* ) /* , ) */ , */, ?)", 1, true, false, "(? /* ) /* , ) */ , */, ?)", true},
        {"SELECT 1; 2", 1, false, false, "", false},                 // digits are skipped: no second statement
        {"SELECT E'a\\'; SELECT 2", 2, false, false, "", false},     // unclosed E-string ends at its escaped quote
        {"SELECT E'a\\'; SELECT 'b\\'", 1, false, false, "", false}, // a closed one runs past escaped quotes
        // keywords glued to digits or names are no keywords
        {"1INSERT INTO t VALUES (?)", 1, false, false, "", false},
        {"SELECT 1; _INSERT VALUES (?)", 2, false, false, "", false},
    };
    VUDQueryParser parser;
    for (const ParseCase& c : cases)
    {
        const std::string sql = c.sql;
        parser.ProcessStatement(ovrin_wstring::CreateFromUTF8(sql), STANDARD);
        const std::u16string text(sql.begin(), sql.end());
        EXPECT_EQ(c.count, parser.GetQueryCount()) << sql;
        EXPECT_EQ(c.values, parser.IsInsertWithValuesStatement()) << sql;
        EXPECT_EQ(c.multiple, parser.IsInsertWithValuesWithMultipleRows()) << sql;
        EXPECT_EQ(c.row, RowOf(parser, text)) << sql;
        EXPECT_EQ(c.wholeTail, parser.IsRowTheWholeTail()) << sql;
    }
}

// Plain literals are read under the session's rule: with backslash escapes an escaped quote does not end one, without
// them a backslash is an ordinary character; an E'...' literal reads alike under both. One line per text and rule.
TEST(VUDQueryParser, PlainLiteralsFollowTheRule)
{
    const struct
    {
        ParseCase parse;
        PlainStringRule rule;
    } cases[] = {
        // the ';' and ',' after an escaped quote: inside the literal with escapes, a second statement without
        {{"INSERT INTO t VALUES (?, 'a\\';,b')", 1, true, false, "(?, 'a\\';,b')", true}, BACKSLASH},
        {{"INSERT INTO t VALUES (?, 'a\\';,b')", 2, true, false, "(?, 'a\\';,b')", true}, STANDARD},
        // a "), (" after an escaped quote: one row with escapes, two rows without
        {{"INSERT INTO t VALUES ('x\\'), (', ?)", 1, true, false, "('x\\'), (', ?)", true}, BACKSLASH},
        {{"INSERT INTO t VALUES ('x\\'), (', ?)", 1, true, true, "('x\\')", false}, STANDARD},
        // a literal ending in a backslash, as written for a session without escapes
        {{"SELECT 'C:\\', ';' AS x", 1, false, false, "", false}, STANDARD},
        {{"SELECT 'C:\\', ';' AS x", 2, false, false, "", false}, BACKSLASH},
        // ... and for one with escapes
        {{"SELECT 'C:\\\\'; SELECT 2", 2, false, false, "", false}, BACKSLASH},
        {{"SELECT 'a\\'; SELECT 2'", 1, false, false, "", false}, BACKSLASH},
        {{"SELECT 'a\\'; SELECT 2'", 2, false, false, "", false}, STANDARD},
        // doubled quotes and E'' literals alike under both
        {{"SELECT 'it''s;'; SELECT 2", 2, false, false, "", false}, BACKSLASH},
        {{"SELECT e'\\';' ; SELECT 2", 2, false, false, "", false}, STANDARD},
        {{"SELECT e'\\';' ; SELECT 2", 2, false, false, "", false}, BACKSLASH},
    };
    VUDQueryParser parser;
    for (const auto& c : cases)
    {
        const std::string sql = c.parse.sql;
        const char* rule = BACKSLASH == c.rule ? " (backslash escapes)" : " (standard)";
        parser.ProcessStatement(ovrin_wstring::CreateFromUTF8(sql), c.rule);
        const std::u16string text(sql.begin(), sql.end());
        EXPECT_EQ(c.parse.count, parser.GetQueryCount()) << sql << rule;
        EXPECT_EQ(c.parse.values, parser.IsInsertWithValuesStatement()) << sql << rule;
        EXPECT_EQ(c.parse.multiple, parser.IsInsertWithValuesWithMultipleRows()) << sql << rule;
        EXPECT_EQ(c.parse.row, RowOf(parser, text)) << sql << rule;
        EXPECT_EQ(c.parse.wholeTail, parser.IsRowTheWholeTail()) << sql << rule;
    }
}

TEST(VUDQueryParser, NothingAnalysedCountsOne)
{
    VUDQueryParser parser;
    EXPECT_EQ(1u, parser.GetQueryCount());
    EXPECT_FALSE(parser.IsInsertWithValuesStatement());
    EXPECT_EQ(-1, parser.GetIndexOfFirstOpenBracketAfterInsertValues());
    EXPECT_EQ(-1, parser.GetIndexOfFirstCloseBracketAfterInsertValues());
}

// Each analysis starts afresh: findings of an INSERT do not survive into the next text.
TEST(VUDQueryParser, EachStatementStartsFromTheInitialState)
{
    VUDQueryParser parser;
    parser.ProcessStatement(ovrin_wstring::CreateFromUTF8("INSERT INTO t VALUES (?); SELECT 1"), STANDARD);
    ASSERT_EQ(2u, parser.GetQueryCount());
    parser.ProcessStatement(ovrin_wstring::CreateFromUTF8("SELECT 2"), BACKSLASH);
    EXPECT_EQ(1u, parser.GetQueryCount());
    EXPECT_FALSE(parser.IsInsertWithValuesStatement());
    EXPECT_EQ(-1, parser.GetIndexOfFirstOpenBracketAfterInsertValues());
    EXPECT_FALSE(parser.IsRowTheWholeTail());
}

// Tokens of the scanner itself, with and without characters.
TEST(VUDQueryParser, ScannerTokens)
{
    struct TokenCase
    {
        const char* sql;
        bool characters;
        const char* tokens; // joined by '|'
    };
    const TokenCase cases[] = {
        {"select a1, b from t;", false, "SELECT|B|FROM|T"}, // A1 has a digit: no keyword
        {"select a1, b from t;", true, "SELECT|A1|,|B|FROM|T|;"},
        {"x$y _z 9q q9 \xC3\xA9t\xC3\xA9 abc", false, "ABC"}, // $, _, digits and non-ASCII glue or join words
        {"e'x' E'y' 'z' \"w\" $$v$$ $t$v$t$ --u\n/* s */ r", true, "R"}, // everything skipped
        {"a[(b)]", true, "A|(|B|)"},                                     // brackets are skipped characters
        {"xe'a'", true, "XE|A"}, // a quote after E that is not at a word boundary opens nothing
        {"f(1)", true, "F|(|)"},
    };
    for (const TokenCase& c : cases)
    {
        VUDQueryParser::KeywordScanner scanner(ovrin_wstring::CreateFromUTF8(c.sql), STANDARD);
        std::string token;
        std::string joined;
        while (scanner.Next(token, c.characters))
            joined += (joined.empty() ? "" : "|") + token;
        EXPECT_EQ(c.tokens, joined) << c.sql << " characters " << c.characters;
    }
}

// Non-ASCII letters keep their case: the scanner's indexes stay those of the statement even where full case
// mapping would change the length (a sharp s becomes two letters).
TEST(VUDQueryParser, IndexesStayThoseOfTheStatement)
{
    const std::string sql = "INSERT INTO stra\xC3\x9F\x65 VALUES (?, '\xC3\x9F\xC3\x9F')";
    VUDQueryParser parser;
    const ovrin_wstring text = ovrin_wstring::CreateFromUTF8(sql);
    parser.ProcessStatement(text, STANDARD);
    ASSERT_TRUE(parser.IsRowTheWholeTail());
    EXPECT_EQ(u'(', text.GetConstBuffer()[parser.GetIndexOfFirstOpenBracketAfterInsertValues()]);
    EXPECT_EQ(u')', text.GetConstBuffer()[parser.GetIndexOfFirstCloseBracketAfterInsertValues()]);
    EXPECT_EQ(text.GetLength() - 1, parser.GetIndexOfFirstCloseBracketAfterInsertValues());
}
/// Runs in a child process: scans a statement with the low-level trace at in_level; exits with 0 when every token
/// was a trace line ("Keyword: ..." for a word, "Character: ..." for one character) and in_written says so, or when no
/// token was and in_written says that.
[[noreturn]] void ScanWithTraceInChild(const char* in_level, bool in_written)
{
    const std::string text = OvrinTest::CaptureTrace(in_level,
                                                     []
                                                     {
                                                         VUDQueryParser::KeywordScanner scanner(
                                                             ovrin_wstring::CreateFromUTF8("select a1, b;"), STANDARD);
                                                         std::string token;
                                                         while (scanner.Next(token, true))
                                                         {
                                                         }
                                                     });
    bool all = true;
    bool any = false;
    for (const char* line : {"Keyword: SELECT", "Keyword: A1", "Character: ,", "Keyword: B", "Character: ;"})
    {
        const bool found = std::string::npos != text.find(line);
        all = all && found;
        any = any || found;
    }
    std::_Exit(in_written ? (all ? 0 : 1) : (any ? 2 : 0));
}

// Each token the scanner returns is a line of the low-level trace at its trace level (4), and none below it.
TEST(VUDQueryParserDeathTest, TokensAreTraceLinesAtTheTraceLevel)
{
    EXPECT_EXIT(ScanWithTraceInChild("4", true), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(ScanWithTraceInChild("3", false), ::testing::ExitedWithCode(0), "");
}
} // namespace query_parser_test
