// ODBCEscaper: the rewritten text and the replacer's calls (kind, parts, order) for every kind of construct,
// opaque literals and comments, nesting, open and unknown clauses, failures and bad input; every table through two
// rewriters on two threads that share the process's compiled patterns.
#include "Support/ODBCEscaper.h"

#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/SafeRegex.h"
#include "Support/qel-tools/ovrin_trace.h"
#include "SupportTestUtilities.h"
#include "TraceCapture.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using Ovrin::Support::ODBCEscaper;
using Ovrin::Support::ovrin_wstring;
using Ovrin::Support::PlainStringRule;
using Ovrin::Support::SafeRegex;
using OvrinTest::Utf8;

namespace
{
constexpr PlainStringRule STANDARD = PlainStringRule::STANDARD;
constexpr PlainStringRule BACKSLASH = PlainStringRule::BACKSLASH_ESCAPES;

ovrin_wstring Wide(const std::string& in_utf8)
{
    return ovrin_wstring::CreateFromUTF8(in_utf8);
}

/// Records each call as "KIND[part|part...]"; answers a marker with $1, $2, ... and a clause with "<" + record + ">".
class RecordingReplacer : public ODBCEscaper::IReplacer
{
public:
    std::vector<std::string> calls;
    ODBCEscaper::ESC_TYPE throwOn = ODBCEscaper::ESC_TYPE_COUNT;
    int markers = 0;

    ovrin_wstring operator()(ODBCEscaper::ESC_TYPE in_type, std::vector<ovrin_wstring>& io_args) override
    {
        std::string record = std::string(ODBCEscaper::type_name[in_type]) + "[";
        for (size_t i = 0; i < io_args.size(); ++i)
            record += (i ? "|" : "") + Utf8(io_args[i]);
        record += "]";
        calls.push_back(record);
        if (in_type == throwOn)
            throw std::runtime_error("replacer failed");
        if (ODBCEscaper::PARAM == in_type)
            return Wide("$" + std::to_string(++markers));
        return Wide("<" + record + ">");
    }
};

std::string Join(const std::vector<std::string>& in_calls)
{
    std::string joined;
    for (const std::string& call : in_calls)
        joined += call + "\n";
    return joined;
}

struct EscaperCase
{
    const char* query;
    const char* output;
    std::vector<std::string> calls;
};

/// The rewritten text and the replacer's calls of each case.
std::vector<std::pair<std::string, std::string>>
Rewrite(ODBCEscaper& in_escaper, const std::vector<EscaperCase>& in_cases, PlainStringRule in_rule)
{
    std::vector<std::pair<std::string, std::string>> answers;
    for (const EscaperCase& c : in_cases)
    {
        RecordingReplacer replacer;
        const ovrin_wstring output = in_escaper.Apply(replacer, Wide(c.query), in_rule);
        answers.emplace_back(Utf8(output), Join(replacer.calls));
    }
    return answers;
}

/// Every table runs through two rewriters at the same time, one of them on a second thread: both match through
/// the patterns the process compiled once, and neither compiles its own. The texts are read under the rule.
void RunCases(const std::vector<EscaperCase>& in_cases, PlainStringRule in_rule = STANDARD)
{
    ODBCEscaper escaper;
    const std::uint64_t compiled = SafeRegex::GetCompileCount();
    std::vector<std::pair<std::string, std::string>> there;
    std::thread second(
        [&]
        {
            ODBCEscaper other;
            there = Rewrite(other, in_cases, in_rule);
        });
    const std::vector<std::pair<std::string, std::string>> here = Rewrite(escaper, in_cases, in_rule);
    second.join();
    EXPECT_EQ(compiled, SafeRegex::GetCompileCount()) << "a rewriter compiled patterns of its own";
    ASSERT_EQ(in_cases.size(), there.size());
    for (size_t i = 0; i < in_cases.size(); ++i)
    {
        const EscaperCase& c = in_cases[i];
        const char* rule = BACKSLASH == in_rule ? " (backslash escapes)" : "";
        EXPECT_EQ(c.output, here[i].first) << "query: " << c.query << rule;
        EXPECT_EQ(Join(c.calls), here[i].second) << "query: " << c.query << rule;
        EXPECT_EQ(here[i], there[i]) << "the rewriter on the second thread, query: " << c.query;
        if (ODBCEscaper::LeavesUnchanged(Wide(c.query)))
        {
            EXPECT_TRUE(c.query == here[i].first && c.calls.empty()) << "a text said to need no rewrite: " << c.query;
        }
    }
}

TEST(ODBCEscaper, NullAndEmptyQueriesComeBackWithoutCalls)
{
    ODBCEscaper escaper;
    RecordingReplacer replacer;
    EXPECT_TRUE(escaper.Apply(replacer, ovrin_wstring(), STANDARD).IsNull());
    const ovrin_wstring empty = escaper.Apply(replacer, ovrin_wstring(L""), BACKSLASH);
    EXPECT_FALSE(empty.IsNull());
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_TRUE(replacer.calls.empty());
}

// Which texts a caller may send without the rewrite: only those it would give back unchanged.
TEST(ODBCEscaper, LeavesUnchangedOnlyTextsWithNothingToRewrite)
{
    const struct
    {
        const char* query;
        bool unchanged;
    } cases[] = {
        {"SELECT 1", true},                                       // the everyday statement
        {"select a, f(b), (c) from t where x = 1 -- note", true}, // , ( ) and a line comment
        {"INSERT INTO t VALUES (1, 2); DELETE FROM t", true},
        {"", true},                                  // empty comes back as it is
        {"SELECT * FROM likes", false},              // LIKE inside a word: not looked into further
        {"SELECT a FROM t WHERE b lIkE 'x'", false}, // LIKE in any case, a quote
        {"SELECT Convert(a, b)", false},             // CONVERT in any case
        {"SELECT ?", false},                         // a marker
        {"SELECT {fn NOW()}", false},                // a clause
        {"SELECT 'a'", false},                       // quotes of each kind
        {"SELECT \"a\"", false},
        {"SELECT `a`", false},
        {"SELECT $$a$$", false},     // a dollar quote
        {"SELECT 1 /* x */", false}, // a block comment
        {"SELECT 2 / 1", false},
        {"SELECT E\\", false}, // a backslash
        {"SELECT 1 }", false},
        {"SELECT \xc3\xa9", false}, // non-ASCII
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.unchanged, ODBCEscaper::LeavesUnchanged(Wide(c.query))) << c.query;
        for (const PlainStringRule rule : {STANDARD, BACKSLASH})
        {
            if (!c.unchanged)
                break;
            ODBCEscaper escaper;
            RecordingReplacer replacer;
            EXPECT_EQ(c.query, Utf8(escaper.Apply(replacer, Wide(c.query), rule)));
            EXPECT_TRUE(replacer.calls.empty()) << c.query;
        }
    }
    EXPECT_FALSE(ODBCEscaper::LeavesUnchanged(ovrin_wstring())) << "NULL";
}

// Random texts over the characters and words that matter: every one the check lets pass comes back from the
// rewrite unchanged, without a call of the replacer and without an error.
TEST(ODBCEscaper, EveryTextLeftUnchangedComesBackAsItWas)
{
    const char* const pieces[] = {"a",  "Z", "1", " ", "\n",  ",",   "(",      ")",    "-",
                                  "--", "*", ";", "=", "lik", "ike", "conver", "LIKE", "convert",
                                  "?",  "{", "}", "'", "\"",  "$",   "/",      "E",    "\\"};
    std::srand(63);
    ODBCEscaper escaper;
    int passed = 0;
    for (int n = 0; n < 20000; ++n)
    {
        std::string query;
        const int count = 1 + std::rand() % 12;
        for (int k = 0; k < count; ++k)
            query += pieces[std::rand() % (sizeof(pieces) / sizeof(pieces[0]))];
        if (!ODBCEscaper::LeavesUnchanged(Wide(query)))
            continue;
        ++passed;
        const PlainStringRule rule = 0 == n % 2 ? STANDARD : BACKSLASH;
        RecordingReplacer replacer;
        std::string output;
        try
        {
            output = Utf8(escaper.Apply(replacer, Wide(query), rule));
        }
        catch (const std::exception& e)
        {
            ADD_FAILURE() << "a text said to need no rewrite failed: " << query << ": " << e.what();
            continue;
        }
        ASSERT_EQ(query, output);
        ASSERT_TRUE(replacer.calls.empty()) << query;
    }
    EXPECT_GT(passed, 1000);
}

TEST(ODBCEscaper, TextWithoutConstructsOrWithThemOnlyInsideOpaqueTextIsUnchanged)
{
    RunCases({
        // nothing of interest; $ , ( ) outside a clause are passed over
        {"SELECT f(a, b), $1 FROM t WHERE x = 1", "SELECT f(a, b), $1 FROM t WHERE x = 1", {}},
        // plain string literal
        {"SELECT '{fn x(?)} CONVERT(a, b) LIKE ''c'' ESCAPE ''!''' FROM t",
         "SELECT '{fn x(?)} CONVERT(a, b) LIKE ''c'' ESCAPE ''!''' FROM t",
         {}},
        // escape-string literal with a backslash-escaped quote inside
        {"SELECT E'it\\'s {?}', e'\\\\' FROM t", "SELECT E'it\\'s {?}', e'\\\\' FROM t", {}},
        // double-quoted and back-quoted identifiers
        {"SELECT \"a{?}\", `b{?}` FROM t", "SELECT \"a{?}\", `b{?}` FROM t", {}},
        // dollar-quoted literals, with and without a tag, across lines
        {"SELECT $${fn ucase('y')} ? CONVERT(a, b)$$, $q${d '2024-01-02'}\n?$q$ FROM t",
         "SELECT $${fn ucase('y')} ? CONVERT(a, b)$$, $q${d '2024-01-02'}\n?$q$ FROM t",
         {}},
        // line comment up to the line end
        {"SELECT 1 -- {?} CONVERT(a, b)\nFROM t", "SELECT 1 -- {?} CONVERT(a, b)\nFROM t", {}},
        // block comment with a slash and a star inside
        {"SELECT 1 /* a/b * {fn x(?)} */ FROM t", "SELECT 1 /* a/b * {fn x(?)} */ FROM t", {}},
        // CONVERT with a blank before its parenthesis, and words that only contain LIKE or CONVERT
        {"SELECT CONVERT (x, SQL_INTEGER), xCONVERT(y), LIKEx, unlike FROM t",
         "SELECT CONVERT (x, SQL_INTEGER), xCONVERT(y), LIKEx, unlike FROM t",
         {}},
    });
}

// A plain '...' literal as the session reads it. With backslash escapes (standard_conforming_strings off) a backslash
// takes the character after it into the literal, a quote too; without them (on) it is an ordinary character and the
// literal ends at the next quote. E'...' literals, dollar quotes, quoted identifiers and comments read alike under
// both rules. Each text is rewritten under both; the case names what it pins.
TEST(ODBCEscaper, PlainLiteralsAreReadUnderTheSessionsRule)
{
    const struct
    {
        const char* query;
        EscaperCase standard;  // output and calls without backslash escapes
        EscaperCase backslash; // and with them
    } cases[] = {
        // a backslash-quoted quote before a marker: one literal with escapes, the marker inside it
        {"SELECT 'it\\'s ?', ?",
         {"", "SELECT 'it\\'s $1', $2", {"PARAM[]", "PARAM[]"}},
         {"", "SELECT 'it\\'s ?', $1", {"PARAM[]"}}},
        // ... before a scalar function
        {"SELECT 'don\\'t {fn LCASE(ABC)} me'",
         {"", "SELECT 'don\\'t <FN[LCASE|ABC]> me'", {"FN[LCASE|ABC]"}},
         {"", "SELECT 'don\\'t {fn LCASE(ABC)} me'", {}}},
        // ... before a brace that would be an unknown clause, which stops all rewriting after it
        {"SELECT 'O\\'Hara {d 2024-01-02}', ?",
         {"", "SELECT 'O\\'Hara {d 2024-01-02}', ?", {}},
         {"", "SELECT 'O\\'Hara {d 2024-01-02}', $1", {"PARAM[]"}}},
        // ... before LIKE: the keyword is the literal's text
        {"insert into t values (5, 'I don\\'t like it')",
         {"", "insert into t values (5, 'I don\\'t LIKE it')", {}},
         {"", "insert into t values (5, 'I don\\'t like it')", {}}},
        // a LIKE pattern holding an escaped quote, and the classic {escape '\'} that only the standard rule closes
        {"n LIKE 'a\\'%' ESCAPE '!'",
         {"", "n LIKE 'a\\'%' ESCAPE '!'", {}},
         {"", "n LIKE <LIKEESCAPE['a\\'%'|'!']>", {"LIKEESCAPE['a\\'%'|'!']"}}},
        {"n LIKE 'a\\_b' {escape '\\'} AND m = ?",
         {"", "n LIKE <LIKEESCAPE['a\\_b'|'\\']> AND m = $1", {"LIKEESCAPE['a\\_b'|'\\']", "PARAM[]"}},
         {"", "n LIKE 'a\\_b' {escape '\\'} AND m = ?", {}}},
        // a clause's literal is read under the rule too
        {"SELECT {d '2024-01-02'}, {escape '\\\\'}",
         {"", "SELECT <DATE['2024-01-02']>, <ESCAPE['\\\\']>", {"DATE['2024-01-02']", "ESCAPE['\\\\']"}},
         {"", "SELECT <DATE['2024-01-02']>, <ESCAPE['\\\\']>", {"DATE['2024-01-02']", "ESCAPE['\\\\']"}}},
        // a procedure's arguments: the comma inside the escaped literal splits them only without escapes
        {"{call p('a\\',b', ?)}",
         {"", "<CALL[p|'a\\'|b'|$1]>", {"PARAM[p|'a\\'|b'| ]", "CALL[p|'a\\'|b'|$1]"}},
         {"", "<CALL[p|'a\\',b'|$1]>", {"PARAM[p|'a\\',b'| ]", "CALL[p|'a\\',b'|$1]"}}},
        // doubled quotes read alike
        {"SELECT 'it''s ?', ?", {"", "SELECT 'it''s ?', $1", {"PARAM[]"}}, {"", "SELECT 'it''s ?', $1", {"PARAM[]"}}},
        // a literal ending in a backslash, written for each rule: the marker after it is one
        {"SELECT 'C:\\', ?", {"", "SELECT 'C:\\', $1", {"PARAM[]"}}, {"", "SELECT 'C:\\', $1", {"PARAM[]"}}},
        {"SELECT 'C:\\\\', ?", {"", "SELECT 'C:\\\\', $1", {"PARAM[]"}}, {"", "SELECT 'C:\\\\', $1", {"PARAM[]"}}},
        // ... and the text after it: a literal to one rule, the rest of the first literal to the other
        {"SELECT 'C:\\', '?'", {"", "SELECT 'C:\\', '?'", {}}, {"", "SELECT 'C:\\', '$1'", {"PARAM[]"}}},
        // a backslash at the end of an open literal
        {"SELECT 'abc\\", {"", "SELECT 'abc\\", {}}, {"", "SELECT 'abc\\", {}}},
        // E'' literals, dollar quotes, quoted identifiers and comments: as before, whatever the rule
        {"SELECT E'it\\'s ?', e'\\\\', ?",
         {"", "SELECT E'it\\'s ?', e'\\\\', $1", {"PARAM[]"}},
         {"", "SELECT E'it\\'s ?', e'\\\\', $1", {"PARAM[]"}}},
        {"SELECT $$it\\'s ?$$, $q$\\$q$, ?",
         {"", "SELECT $$it\\'s ?$$, $q$\\$q$, $1", {"PARAM[]"}},
         {"", "SELECT $$it\\'s ?$$, $q$\\$q$, $1", {"PARAM[]"}}},
        {"SELECT \"a\\\", `b\\`, ?",
         {"", "SELECT \"a\\\", `b\\`, $1", {"PARAM[]"}},
         {"", "SELECT \"a\\\", `b\\`, $1", {"PARAM[]"}}},
        {"SELECT 1 -- it\\'s ?\n, /* \\' ? */ ?",
         {"", "SELECT 1 -- it\\'s ?\n, /* \\' ? */ $1", {"PARAM[]"}},
         {"", "SELECT 1 -- it\\'s ?\n, /* \\' ? */ $1", {"PARAM[]"}}},
    };
    std::vector<EscaperCase> standard;
    std::vector<EscaperCase> backslash;
    for (const auto& c : cases)
    {
        standard.push_back({c.query, c.standard.output, c.standard.calls});
        backslash.push_back({c.query, c.backslash.output, c.backslash.calls});
    }
    RunCases(standard, STANDARD);
    RunCases(backslash, BACKSLASH);
}

// Block comments nest as the service reads them: "/*" opens a level, "*/" closes the innermost, and nothing inside
// the outermost comment is a marker or a clause.
TEST(ODBCEscaper, NestedBlockCommentsAreOneComment)
{
    RunCases({
        // the marker after the nested comment is the only one
        {"select /* ? /* nested ? */ ? */ ?", "select /* ? /* nested ? */ ? */ $1", {"PARAM[]"}},
        // three levels, with clauses, CONVERT and LIKE inside
        {"SELECT /* a /* b /* {fn x(?)} */ CONVERT(a, b) */ LIKE '?' ESCAPE '!' */ {d '2024-01-02'}",
         "SELECT /* a /* b /* {fn x(?)} */ CONVERT(a, b) */ LIKE '?' ESCAPE '!' */ <DATE['2024-01-02']>",
         {"DATE['2024-01-02']"}},
        // quotes and a line comment inside a comment are its text: the "*/" after them still closes
        {"a = ? /* ' -- \" $$ */ AND b = ?", "a = $1 /* ' -- \" $$ */ AND b = $2", {"PARAM[]", "PARAM[]"}},
        // "/*/" opens a comment; "**/" and "*/*" close one, the star after the slash is text
        {"a = ? /*/ ? */ ? /**/ ? /* ? **/ ? /* ? */* ?",
         "a = $1 /*/ ? */ $2 /**/ $3 /* ? **/ $4 /* ? */* $5",
         {"PARAM[]", "PARAM[]", "PARAM[]", "PARAM[]", "PARAM[]"}},
        // a comment inside a clause's arguments, nested, is one blank of the argument: the , ? ) } in it split
        // nothing
        {"{fn f(a /* , ? /* ) */ } */, ?)}", "<FN[f|a  |$1]>", {"PARAM[f|a  | ]", "FN[f|a  |$1]"}},
        // an inner comment left open leaves the outer one open: the rest of the text is ordinary, so the service
        // refuses it; the markers in it are answered
        {"select /* a /* b */ ?", "select /* a /* b */ $1", {"PARAM[]"}},
        // a comment in a string or a line comment opens nothing
        {"a = '/*' AND b = ? -- /*\n AND c = ?", "a = '/*' AND b = $1 -- /*\n AND c = $2", {"PARAM[]", "PARAM[]"}},
    });
}

// A comment anywhere in a clause, its head included, reads as a blank: the clause is rewritten as it is with a blank
// in the comment's place (comments in a clause's head once left the clause unrecognised, sent with its braces, and one
// in an argument the replacer reads, CONVERT's type, left the call as written). Block comments nest; a line comment
// runs to its line's end. Outside clauses comments stay as written.
TEST(ODBCEscaper, CommentsInAClauseReadAsBlanks)
{
    std::vector<EscaperCase> cases = {
        // in a function's arguments and head
        {"{fn CONVERT(?, /* c */ SQL_VARCHAR)}",
         "<FN[CONVERT|$1|SQL_VARCHAR]>",
         {"PARAM[CONVERT|]", "FN[CONVERT|$1|SQL_VARCHAR]"}},
        {"{fn CONVERT(?, SQL_VARCHAR /* c */)}",
         "<FN[CONVERT|$1|SQL_VARCHAR  ]>",
         {"PARAM[CONVERT|]", "FN[CONVERT|$1|SQL_VARCHAR  ]"}},
        {"{fn /* c */ UCASE('a')}", "<FN[UCASE|'a']>", {"FN[UCASE|'a']"}},
        {"{ /* c */ fn UCASE /* d /* nested */ */ ('a')}", "<FN[UCASE|'a']>", {"FN[UCASE|'a']"}},
        {"CONVERT(?, /* c */ SQL_INTEGER)",
         "<FUNC[CONVERT|$1|SQL_INTEGER]>",
         {"PARAM[CONVERT|]", "FUNC[CONVERT|$1|SQL_INTEGER]"}},
        // in a literal clause, before and after its literal
        {"{d /* c */ '2024-01-02'}", "<DATE['2024-01-02']>", {"DATE['2024-01-02']"}},
        {"{ts '2024-01-02 03:04:05' /* c */}",
         "<TIMESTAMP['2024-01-02 03:04:05'        ]>",
         {"TIMESTAMP['2024-01-02 03:04:05'        ]"}},
        {"{/* c */ t '03:04:05'}", "<TIME['03:04:05']>", {"TIME['03:04:05']"}},
        {"{escape /* c */ '\\'}", "<ESCAPE['\\']>", {"ESCAPE['\\']"}},
        {"{interval /* c */ '1' /* d */ day}", "<INTERVAL['1'         day]>", {"INTERVAL['1'         day]"}},
        // a literal's own text is no comment, nor a comment's quote a literal
        {"{d '/* x */'}", "<DATE['/* x */']>", {"DATE['/* x */']"}},
        {"{d /* ' */ '2024-01-02'}", "<DATE['2024-01-02']>", {"DATE['2024-01-02']"}},
        // procedure calls: before the keyword, between keyword and name, between name and parenthesis
        {"{ /* a */ call p(?, ?)}", "<CALL[p|$1|$2]>", {"PARAM[p|]", "PARAM[p|$1| ]", "CALL[p|$1|$2]"}},
        {"{call /* a */ p(?, ?)}", "<CALL[p|$1|$2]>", {"PARAM[p|]", "PARAM[p|$1| ]", "CALL[p|$1|$2]"}},
        {"{call p /* a */ (?, ?)}", "<CALL[p|$1|$2]>", {"PARAM[p|]", "PARAM[p|$1| ]", "CALL[p|$1|$2]"}},
        {"{call \"s/*x*/\" /* a */ . p}", "<CALL[\"s/*x*/\"         . p]>", {"CALL[\"s/*x*/\"         . p]"}},
        {"{call p(?) /* after */}", "<CALL[p|$1]>  ", {"PARAM[p|]", "CALL[p|$1]"}},
        {"{? /* c */ = call f(?)}", "<RESULT[f|$1]>", {"PARAM[f|]", "RESULT[f|$1]"}},
        {"{? = /* c */ call f(?)}", "<RESULT[f|$1]>", {"PARAM[f|]", "RESULT[f|$1]"}},
        {"{/* c */ ? = call f(?)}", "<RESULT[f|$1]>", {"PARAM[f|]", "RESULT[f|$1]"}},
        {"{? = call f /* c */ (?)}", "<RESULT[f|$1]>", {"PARAM[f|]", "RESULT[f|$1]"}},
        // an outer join's body
        {"{oj /* c */ a LEFT OUTER JOIN b ON a.x = b.x /* d */}",
         "<OUTERJOIN[a LEFT OUTER JOIN b ON a.x = b.x  ]>",
         {"OUTERJOIN[a LEFT OUTER JOIN b ON a.x = b.x  ]"}},
        // LIKE's brace escape
        {"x LIKE 'a!%' {escape /* c */ '!'}", "x LIKE 'a!%' <ESCAPE['!']>", {"ESCAPE['!']"}},
        // line comments alike
        {"{fn CONVERT(?, -- c\n SQL_VARCHAR)}",
         "<FN[CONVERT|$1|SQL_VARCHAR]>",
         {"PARAM[CONVERT|]", "FN[CONVERT|$1|SQL_VARCHAR]"}},
        {"{d -- c }\n '2024-01-02'}", "<DATE['2024-01-02']>", {"DATE['2024-01-02']"}},
        {"{call -- a\n p(?)}", "<CALL[p|$1]>", {"PARAM[p|]", "CALL[p|$1]"}},
        {"{? -- c\n = call f(?)}", "<RESULT[f|$1]>", {"PARAM[f|]", "RESULT[f|$1]"}},
        // an unclosed comment is no comment: the clause is not one
        {"{d /* '2024-01-02'}", "{d /* '2024-01-02'}", {}},
        // outside clauses comments are copied as written
        {"SELECT /* c */ {fn UCASE('a')} -- d\n", "SELECT /* c */ <FN[UCASE|'a']> -- d\n", {"FN[UCASE|'a']"}},
    };
    RunCases(cases, STANDARD);
    // A plain literal in a clause's head read with backslash escapes: "\'" is inside it, and so is the comment's text
    // after it; after the literal a comment is one.
    RunCases({{"{d '\\' /* x */ '}", "<DATE['\\' /* x */ ']>", {"DATE['\\' /* x */ ']"}},
              {"{d '2024\\'-01' /* x */}", "<DATE['2024\\'-01'        ]>", {"DATE['2024\\'-01'        ]"}}},
             BACKSLASH);
}

TEST(ODBCEscaper, MarkersLiteralsAndCalls)
{
    RunCases({
        // markers are answered left to right
        {"a = ? AND b = ?", "a = $1 AND b = $2", {"PARAM[]", "PARAM[]"}},
        // a literal clause takes the blanks after its brace with it
        {"WHERE d = {d '2024-01-02'} AND x", "WHERE d = <DATE['2024-01-02']>AND x", {"DATE['2024-01-02']"}},
        // a blank keeps the answer apart from the word before it
        {"SELECT{fn NOW()}", "SELECT <FN[NOW|]>", {"FN[NOW|]"}},
        {"{call p}", "<CALL[p]>", {"CALL[p]"}},
        {"{call s.p(?, 'a')}", "<CALL[s.p|$1|'a']>", {"PARAM[s.p|]", "CALL[s.p|$1|'a']"}},
        {"{?=call p(?)}", "<RESULT[p|$1]>", {"PARAM[p|]", "RESULT[p|$1]"}},
        {"{ ? = call \"s\" . [p] ( ) }", "<RESULT[\"s\" . [p]|]> ", {"RESULT[\"s\" . [p]|]"}},
        // parentheses inside an argument stay; arguments lose leading blanks only
        {"{fn f((a), b )}", "<FN[f|(a)|b ]>", {"FN[f|(a)|b ]"}},
        // text between the closing parenthesis and the brace follows the answer unchanged
        {"{fn f(a) x}", "<FN[f|a]> x", {"FN[f|a]"}},
        {"{fn f(a) ?}", "<FN[f|a]> ?", {"FN[f|a]"}},
        {"{oj a LEFT OUTER JOIN b ON a.k = b.k}",
         "<OUTERJOIN[a LEFT OUTER JOIN b ON a.k = b.k]>",
         {"OUTERJOIN[a LEFT OUTER JOIN b ON a.k = b.k]"}},
        {"{interval -'1 02:03' DAY TO MINUTE}",
         "<INTERVAL[-'1 02:03' DAY TO MINUTE]>",
         {"INTERVAL[-'1 02:03' DAY TO MINUTE]"}},
        // the literal keeps its sign, its qualifier and the blanks before the brace
        {"{interval -'1 02:03' DAY TO MINUTE }",
         "<INTERVAL[-'1 02:03' DAY TO MINUTE ]>",
         {"INTERVAL[-'1 02:03' DAY TO MINUTE ]"}},
        // keywords in any case; ts before t
        {"{FN UCASE(x)}", "<FN[UCASE|x]>", {"FN[UCASE|x]"}},
        {"{D '2024-01-02'}", "<DATE['2024-01-02']>", {"DATE['2024-01-02']"}},
        {"{Ts '2024-01-02 00:00:00'}", "<TIMESTAMP['2024-01-02 00:00:00']>", {"TIMESTAMP['2024-01-02 00:00:00']"}},
        {"{t '10:00:00'}", "<TIME['10:00:00']>", {"TIME['10:00:00']"}},
        {"{ts '2024-01-02 10:00:00'}", "<TIMESTAMP['2024-01-02 10:00:00']>", {"TIMESTAMP['2024-01-02 10:00:00']"}},
        {"{guid 'a-b'}", "<GUID['a-b']>", {"GUID['a-b']"}},
        {"SELECT {escape '\\'}", "SELECT <ESCAPE['\\']>", {"ESCAPE['\\']"}},
    });
}

// Square brackets are array constructors and subscripts: markers and clauses inside them are rewritten. A dollar
// quote ends only at its own tag, written in the same case; a "$" that opens no quote is ordinary text.
TEST(ODBCEscaper, BracketsAreOrdinaryTextAndDollarQuotesAreOpaque)
{
    RunCases({
        {"SELECT ARRAY[?::int, ?::int]", "SELECT ARRAY[$1::int, $2::int]", {"PARAM[]", "PARAM[]"}},
        {"SELECT (ARRAY[1,2,3])[?]", "SELECT (ARRAY[1,2,3])[$1]", {"PARAM[]"}},
        {"SELECT a[{fn abs(?)}]", "SELECT a[<FN[abs|$1]>]", {"PARAM[abs|]", "FN[abs|$1]"}},
        // a marker after a dollar-quoted literal is still a marker
        {"SELECT $$?$$ || ?", "SELECT $$?$$ || $1", {"PARAM[]"}},
        // $1, a "$" inside a word and a lone "$" open nothing
        {"SELECT $1, a$$b, x$y$ ?, $ ?", "SELECT $1, a$$b, x$y$ $1, $ $2", {"PARAM[]", "PARAM[]"}},
        // a tag closes only in its own case; a $$ inside a tagged quote is text
        {"SELECT $a$ ? $A$ ? $$ ? $a$ ?", "SELECT $a$ ? $A$ ? $$ ? $a$ $1", {"PARAM[]"}},
        // a tag is a word: $1$ and $-$ open nothing
        {"SELECT $1$ ?", "SELECT $1$ $1", {"PARAM[]"}},
        // an unterminated dollar quote is ordinary text from its "$" on
        {"SELECT $$ ? {fn ucase('y')}", "SELECT $$ $1 <FN[ucase|'y']>", {"PARAM[]", "FN[ucase|'y']"}},
        // inside a clause's arguments a dollar-quoted comma and parenthesis do not split or close
        {"{fn f($$a, b)$$, ?)}", "<FN[f|$$a, b)$$|$1]>", {"PARAM[f|$$a, b)$$| ]", "FN[f|$$a, b)$$|$1]"}},
        // non-ASCII tags
        {"SELECT $é$?$é$, ?", "SELECT $é$?$é$, $1", {"PARAM[]"}},
    });
}

TEST(ODBCEscaper, ConvertAndLike)
{
    RunCases({
        // bare CONVERT: "CONVERT" as written, arguments keep trailing blanks
        {"SELECT CONVERT(x , SQL_INTEGER) FROM t",
         "SELECT <FUNC[CONVERT|x |SQL_INTEGER]> FROM t",
         {"FUNC[CONVERT|x |SQL_INTEGER]"}},
        {"SELECT convert(f(a, b), SQL_CHAR)",
         "SELECT <FUNC[convert|f(a, b)|SQL_CHAR]>",
         {"FUNC[convert|f(a, b)|SQL_CHAR]"}},
        // CONVERT inside a clause is rewritten first
        {"{fn UCASE(CONVERT(x, SQL_VARCHAR))}",
         "<FN[UCASE|<FUNC[CONVERT|x|SQL_VARCHAR]>]>",
         {"FUNC[CONVERT|x|SQL_VARCHAR]", "FN[UCASE|<FUNC[CONVERT|x|SQL_VARCHAR]>]"}},
        // LIKE and the blanks after it stay in front of the answer
        {"name LIKE 'a\\_%' ESCAPE '\\'", "name LIKE <LIKEESCAPE['a\\_%'|'\\']>", {"LIKEESCAPE['a\\_%'|'\\']"}},
        // ... in either escape form; the blanks after the brace stay
        {"name like ? {escape '!'} AND y = ?",
         "name like <LIKEESCAPE[$1|'!']> AND y = $2",
         {"PARAM[]", "LIKEESCAPE[$1|'!']", "PARAM[]"}},
        {"n LIKE 'a''b' ESCAPE ?", "n LIKE <LIKEESCAPE['a''b'|$1]>", {"PARAM[]", "LIKEESCAPE['a''b'|$1]"}},
        // a blank between two quoted parts ends the pattern: no match, the keyword alone
        {"n LIKE 'a' 'b' ESCAPE ?", "n LIKE 'a' 'b' ESCAPE $1", {"PARAM[]"}},
        // LIKE without an escape part: the keyword in upper case, the rest scanned as usual
        {"name like 'abc' AND y = ?", "name LIKE 'abc' AND y = $1", {"PARAM[]"}},
        // LIKE inside an argument list ends its nested step right after the construct
        {"{fn f(a LIKE 'x' ESCAPE '!', b)}",
         "<FN[f|a LIKE <LIKEESCAPE['x'|'!']>|b]>",
         {"LIKEESCAPE['x'|'!']", "FN[f|a LIKE <LIKEESCAPE['x'|'!']>|b]"}},
    });
}

TEST(ODBCEscaper, NestedClausesAreAnsweredInnerFirst)
{
    RunCases({
        {"{fn CONCAT('a', {fn UCASE(?)})}",
         "<FN[CONCAT|'a'|<FN[UCASE|$1]>]>",
         {"PARAM[UCASE|]", "FN[UCASE|$1]", "FN[CONCAT|'a'|<FN[UCASE|$1]>]"}},
        // a literal inside an argument list, then a marker that sees the parts collected so far
        {"{fn f({d '2024-01-02'}, ?)}",
         "<FN[f|<DATE['2024-01-02']>|$1]>",
         {"DATE['2024-01-02']", "PARAM[f|<DATE['2024-01-02']>| ]", "FN[f|<DATE['2024-01-02']>|$1]"}},
        // clauses and markers inside an outer join
        {"{oj t LEFT JOIN u ON {fn UCASE(t.a)} = ?}",
         "<OUTERJOIN[t LEFT JOIN u ON <FN[UCASE|t.a]> = $1]>",
         {"FN[UCASE|t.a]", "PARAM[t LEFT JOIN u ON <FN[UCASE|t.a]> = ]",
          "OUTERJOIN[t LEFT JOIN u ON <FN[UCASE|t.a]> = $1]"}},
        // CONVERT inside an outer-join body joins the body
        {"{oj t JOIN u ON CONVERT(t.a, SQL_CHAR) = u.b}",
         "<OUTERJOIN[t JOIN u ON <FUNC[CONVERT|t.a|SQL_CHAR]> = u.b]>",
         {"FUNC[CONVERT|t.a|SQL_CHAR]", "OUTERJOIN[t JOIN u ON <FUNC[CONVERT|t.a|SQL_CHAR]> = u.b]"}},
    });
}

TEST(ODBCEscaper, UnknownOpenAndUnterminatedText)
{
    RunCases({
        // an unknown clause: everything from its brace on is copied, later markers included
        {"x = {bogus 1} AND y = ?", "x = {bogus 1} AND y = ?", {}},
        // an unterminated string is ordinary text from its quote on
        {"a = 'abc ? {", "a = 'abc $1 {", {"PARAM[]"}},
        {"a = \"b ? /* c ?", "a = \"b $1 /* c $2", {"PARAM[]", "PARAM[]"}},
        // a clause that the text leaves open goes out as written instead of being dropped
        {"DELETE FROM t {oj x", "DELETE FROM t {oj x", {}},
        {"SELECT {fn f(a, ?", "SELECT {fn f(a, ?", {"PARAM[f|a| ]"}},
        {"SELECT CONVERT(a, b", "SELECT CONVERT(a, b", {}},
        // an unknown clause inside a known one leaves the outer one as written
        {"SELECT {fn f({bogus})} x", "SELECT {fn f({bogus})} x", {}},
    });
}

TEST(ODBCEscaper, ConvertAfterAnUnbalancedClauseRaisesTheRoundAssertion)
{
    ODBCEscaper escaper;
    RecordingReplacer replacer;
    EXPECT_TRUE(OvrinTest::ThrowsAssertion([&] { escaper.Apply(replacer, Wide("{fn f((a} CONVERT(x, y)"), STANDARD); },
                                           "round == 0"));
    // the rewriter forgot the failed query and serves the next one
    RecordingReplacer next;
    EXPECT_EQ("<FN[g|]>", Utf8(escaper.Apply(next, Wide("{fn g()}"), STANDARD)));
}

TEST(ODBCEscaper, ReplacerExceptionPassesThroughAndTheRewriterStaysUsable)
{
    ODBCEscaper escaper;
    RecordingReplacer failing;
    failing.throwOn = ODBCEscaper::FN;
    EXPECT_THROW(escaper.Apply(failing, Wide("SELECT {fn f(?)}"), STANDARD), std::runtime_error);
    EXPECT_EQ((std::vector<std::string>{"PARAM[f|]", "FN[f|$1]"}), failing.calls);

    RecordingReplacer replacer;
    EXPECT_EQ("x = $1", Utf8(escaper.Apply(replacer, Wide("x = ?"), STANDARD)));
}

/// Answers every clause with its name, so that deep nesting gives a short result.
class NameReplacer : public ODBCEscaper::IReplacer
{
public:
    int calls = 0;
    ovrin_wstring operator()(ODBCEscaper::ESC_TYPE, std::vector<ovrin_wstring>& io_args) override
    {
        ++calls;
        return io_args.empty() ? ovrin_wstring(L"?") : io_args[0];
    }
};

TEST(ODBCEscaper, DeepNestingNeedsNoMachineStack)
{
    const int depth = 200000;
    std::string query;
    for (int i = 0; i < depth; ++i)
        query += "{fn f(";
    query += "x";
    for (int i = 0; i < depth; ++i)
        query += ")}";
    ODBCEscaper escaper;
    NameReplacer replacer;
    EXPECT_EQ("f", Utf8(escaper.Apply(replacer, Wide(query), STANDARD)));
    EXPECT_EQ(depth, replacer.calls);
}

/// What the call returns, computed in a child process that may run at most in_seconds; a child still running then is
/// killed and the result says so. A search that never ends fails its test instead of reaching CTest's time limit.
std::string RunInChildWithDeadline(int in_seconds, const std::function<std::string()>& in_call)
{
    int fds[2];
    if (0 != pipe(fds))
        return "<no pipe>";
    const pid_t child = fork();
    if (0 == child)
    {
        close(fds[0]);
        const std::string text = in_call();
        const ssize_t written = write(fds[1], text.data(), text.size());
        std::_Exit(written == static_cast<ssize_t>(text.size()) ? 0 : 1);
    }
    close(fds[1]);
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(in_seconds);
    bool finished = false;
    while (!finished)
    {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd readable = {fds[0], POLLIN, 0};
        if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) <= 0)
            break;
        char chunk[256];
        const ssize_t count = read(fds[0], chunk, sizeof chunk);
        if (count > 0)
            text.append(chunk, static_cast<size_t>(count));
        finished = count <= 0;
    }
    close(fds[0]);
    if (!finished)
        kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (!finished)
        return "<still running after " + std::to_string(in_seconds) + " s>";
    return text;
}

/// The ErrorException Apply raises for the query, as its key and parameters; "<no error>" when it raises none.
std::string ApplyError(const std::string& in_query)
{
    ODBCEscaper escaper;
    RecordingReplacer replacer;
    try
    {
        escaper.Apply(replacer, Wide(in_query), STANDARD);
    }
    catch (const Ovrin::Support::ErrorException& e)
    {
        std::string text = Utf8(e.GetMessageKeyOrText());
        for (const ovrin_wstring& parameter : e.GetMessageParams())
            text += " " + Utf8(parameter);
        return text;
    }
    return "<no error>";
}

TEST(ODBCEscaper, ExplodingBacktrackingEndsWithTheRegexErrorInsteadOfRunningOn)
{
    // Each text makes one of the expressions backtrack exponentially; the search's time bound ends it with the
    // regular-expression error. Without the bound the search would run for ages: the child is stopped long before.
    const std::string backslashes(80, '\\');
    std::string dottedName = "{call ";
    for (int i = 0; i < 80; ++i)
        dottedName += "a.";
    dottedName += "a!";
    const struct
    {
        std::string query;
        const char* function;
    } cases[] = {
        {"SELECT E'" + backslashes, "uregex_find"}, // the escape-string alternative of the skip expression
        {dottedName, "uregex_lookingAt"},           // the dotted name of the clause expression
    };
    for (const auto& c : cases)
    {
        const std::string outcome = RunInChildWithDeadline(30, [&] { return ApplyError(c.query); });
        EXPECT_EQ(std::string("ICUError ") + c.function + " U_REGEX_TIME_OUT", outcome) << c.query;
    }
}

/// Runs in a child process: exits with the number of failed checks.
[[noreturn]] void CheckTracingChangesNothingInChild()
{
    const char* queries[] = {"{fn CONCAT('a', {fn UCASE(?)})} LIKE ? {escape '!'}", "x = {bogus} ?",
                             "SELECT CONVERT(a, b) FROM t WHERE d = {d '2024-01-02'}"};
    OvrinTest::ChildChecks checks;
    ODBCEscaper escaper;
    std::vector<std::string> plain;
    for (const char* query : queries)
    {
        RecordingReplacer replacer;
        plain.push_back(Utf8(escaper.Apply(replacer, Wide(query), STANDARD)));
    }
    std::vector<std::string> traced;
    const std::string text = OvrinTest::CaptureTrace("4",
                                                     [&]
                                                     {
                                                         for (const char* query : queries)
                                                         {
                                                             RecordingReplacer replacer;
                                                             traced.push_back(
                                                                 Utf8(escaper.Apply(replacer, Wide(query), STANDARD)));
                                                         }
                                                     });
    CHILD_CHECK(checks, plain == traced);
    CHILD_CHECK(checks, std::string::npos != text.find("unknown escape type: [{bogus} ?]"));
    CHILD_CHECK(checks, std::string::npos != text.find("-- state=args"));
    CHILD_CHECK(checks, std::string::npos != text.find("< FN result:["));
    checks.Exit();
}

TEST(ODBCEscaperDeathTest, TracingChangesNothing)
{
    EXPECT_EXIT(CheckTracingChangesNothingInChild(), ::testing::ExitedWithCode(0), "");
}
} // namespace
