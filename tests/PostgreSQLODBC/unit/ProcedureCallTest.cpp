// The analysis of procedure-call texts: the called name, the arguments and markers, the catalog's modes and types,
// the rewritten call and the errors of a call that does not fit its procedure.
#include "PostgreSQLODBC/DataEngine/VUDProcedureCall.h"

#include "PostgreSQLODBC/VUDMessageKeys.h"
#include "Support/ErrorException.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Ovrin;
using namespace Ovrin::PostgreSQLODBC;

namespace procedure_call_test
{
// Writes the marker positions as one text, so that a whole list is compared, and shown on a
// failure, in one expectation. The values 0 and 2 give "0,2", and an empty list gives the empty
// text, which is what a call without markers expects.
std::string Joined(const std::vector<std::uint16_t>& in_values)
{
    std::string text;
    for (std::uint16_t value : in_values)
        text += (text.empty() ? "" : ",") + std::to_string(value);
    return text;
}

// The same text for type OIDs. They need their own overload because a vector of 16-bit values does
// not convert to one of 32-bit values, and because OIDs such as 70000 or 4294967295 must come out
// whole.
std::string Joined(const std::vector<std::uint32_t>& in_values)
{
    std::string text;
    // std::to_string never yields an empty text, so the text is empty for the first value alone,
    // and that value is the one written without a comma before it.
    for (std::uint32_t value : in_values)
        text += (text.empty() ? "" : ",") + std::to_string(value);
    return text;
}

// The name as written (quotes kept, letter case kept) and the argument text after its "(".
TEST(VUDProcedureCall, NamesAndArgumentTexts)
{
    // One call text with what the parser must return and fill in. A name part the text does not
    // have is expected as the empty string, not as null.
    struct Case
    {
        const char* text;
        // The parser's return value. True says that the word was found, not that a name was read:
        // "CALL p" returns true with all three name parts empty and " p", its leading blank
        // included, as the argument text.
        bool found;
        const char* catalog;
        const char* schema;
        const char* procedure;
        // What follows the first "(" outside a quoted name. The closing parenthesis stays in it,
        // so "p(1)" gives "1)" and "c()" gives ")".
        const char* arguments;
        const char* pins;
    };
    // The last row shows how loosely the word is matched. In "select x from recall where y = ($1)"
    // the search stops at the last four letters of "recall", the text from there to the "("
    // becomes the procedure name "where y = " with its trailing blank, and "$1)" is left as the
    // arguments. A change that demands a whole word alters this row's expected result.
    const Case cases[] = {
        {"CALL p(($1), ($2))", true, "", "", "p", "($1), ($2))", "the escape's rewrite"},
        {"call S.MyProc(($1))", true, "", "S", "MyProc", "($1))", "letter case of unquoted names kept"},
        {"CaLl \"My Proc\"(($1))", true, "", "", "\"My Proc\"", "($1))", "call in any case; quoted name kept"},
        {"/* lead */ CALL db.\"Sch\".p(1)", true, "db", "\"Sch\"", "p", "1)", "catalog, schema, procedure"},
        {"-- line\nCALL a.b.c.d(1)", true, "a", "b", "c", "1)", "further parts ignored"},
        {"CALL p (($1))", true, "", "", "p ", "($1))", "a blank before ( belongs to the name"},
        {"CALL \"a.b\".c()", true, "", "\"a.b\"", "c", ")", "a dot inside quotes is part of the name"},
        {"CALL p", true, "", "", "", " p", "no parenthesis: the unfinished part is dropped"},
        {"select 1 where ($1) = 1", false, "", "", "", "", "no call: nothing assigned"},
        {"select x from recall where y = ($1)", true, "", "", "where y = ", "$1)", "letters call anywhere"},
    };
    for (const Case& c : cases)
    {
        // Both outputs start empty for each case because the parser leaves them alone when it
        // finds no call. Shared across the loop, the arguments " p" of the "CALL p" row would
        // still be there in the "select 1" row, which expects nothing.
        VUDCallName name;
        std::string arguments;
        // This call fills the name and the arguments that the four expectations below read, so it
        // has to stay ahead of them.
        EXPECT_EQ(c.found, VUDProcedureCall::ParseProcedureCall(c.text, name, arguments)) << c.pins;
        EXPECT_EQ(c.catalog, name.catalog) << c.pins;
        EXPECT_EQ(c.schema, name.schema) << c.pins;
        EXPECT_EQ(c.procedure, name.procedure) << c.pins;
        EXPECT_EQ(c.arguments, arguments) << c.pins;
    }
}

// Blanks and comments before the text go; the text is kept from fewer than three characters on.
TEST(VUDProcedureCall, LeadingComments)
{
    // A text and what must be left of it once the leading blanks and comments are gone.
    struct Case
    {
        const char* text;
        const char* left;
        const char* pins;
    };
    const Case cases[] = {
        {"  \t\r\nx = 1", "x = 1", "the four blanks"},
        {"/* a */ /* b */x", "x", "two block comments"},
        {"/* a /* b */ c */ xyz", "xyz", "a nested block comment is one comment"},
        {"/* a /* b */ x", "", "an inner comment left open leaves the outer one unclosed"},
        {"-- a\r\n-- b\nxyz", "xyz", "line comments end at the line feed"},
        {"-- a\rxyz", "xyz", "or at a carriage return"},
        {"/* open", "", "an unclosed comment empties the text"},
        {"-- only", "", "a last line comment empties the text"},
        {" x", " x", "fewer than three characters: unchanged"},
        {"   ab", "ab", "blanks go, then fewer than three are left"},
    };
    for (const Case& c : cases)
    {
        // A copy that can be changed, since the function shortens the string it is given as well
        // as returning the result.
        std::string text = c.text;
        // The returned text is checked here and the argument itself on the next line. The order
        // matters, because this call is what changes the argument.
        EXPECT_EQ(c.left, VUDProcedureCall::RemoveLeadingComments(text)) << c.pins;
        EXPECT_EQ(c.left, text) << c.pins;
    }
}

// The names the catalog is asked for: quoted ones as written, unquoted ones folded (ASCII letters only).
TEST(VUDProcedureCall, CatalogNames)
{
    EXPECT_EQ("myproc", VUDProcedureCall::CatalogName("MyProc"));
    // The quotes are taken off and the letters inside are not folded, so a quoted name and its
    // unquoted spelling lead to different catalog names.
    EXPECT_EQ("MyProc", VUDProcedureCall::CatalogName("\"MyProc\""));
    // The two bytes are one UTF-8 letter with a lower-case form that must not be used; just the
    // ASCII X is folded. A hex escape in a C++ literal takes in every hex digit that follows,
    // which x and X are not. A letter from a to f in that place would become part of the escape.
    EXPECT_EQ("\xC3\x84x", VUDProcedureCall::CatalogName("\xC3\x84X")); // non-ASCII letters stay
    EXPECT_EQ("o'b\\", VUDProcedureCall::CatalogName("O'B\\"));         // quotes and backslashes stay as they are
    EXPECT_EQ("", VUDProcedureCall::CatalogName(""));
    // A lone quote is the first and the last character at once. It is no pair, so it must be kept,
    // and removing one character at each end without a length check would go wrong here.
    EXPECT_EQ("\"", VUDProcedureCall::RemoveDoubleQuotes("\""));
    EXPECT_EQ("x", VUDProcedureCall::RemoveDoubleQuotes("\"x\""));
}

// A call text with the procedure's catalog row: the rewritten call, the marker positions, the types of the markers
// sent, the output count, or the error text.
TEST(VUDProcedureCall, RewritesAndErrors)
{
    // One analysis from call text to result. For a row that expects an error, the rewritten text,
    // positions, types and output count are placeholders that are not compared.
    struct Case
    {
        const char* text;
        // True for the {? = call ...} form. The text holds no marker for the return value, so the
        // analysis has to count one slot more than the text shows: "CALL p(($1))" then fills two
        // slots, 0 for the return value and 1 for ($1).
        bool returnValueForm;
        // The modes, the types of all arguments, and the types of the input arguments, as the
        // catalog writes them: the first two as arrays in braces, the third as a list separated by
        // blanks. A procedure with IN arguments alone has no modes, and its types are then taken
        // from the third text.
        VUDProcedureRow row;
        const char* rewritten; // the text after analysis (unchanged when the call is not rewritten)
        // For each marker, the return value's included, the zero-based argument of the procedure
        // it stands for. Literals take up a slot without being listed: with the return value in
        // slot 0 and 'x' in slot 1, the marker in "CALL p('x', ($1))" gets 2, so the list is
        // "0,2".
        const char* positions;
        // The type OIDs of the markers that remain in the sent text, in their new order. For
        // "{o,i}" with "{23,25}" the first marker is dropped, the second becomes $1, and the list
        // is "25" although there are two positions. A 0 stands for a type left open.
        const char* sentTypes;
        // Counts OUT and INOUT arguments alike, so "{i,b,o}" gives 2 even though the OUT argument
        // is missing from the rewritten call.
        std::uint16_t outputs;
        const char* error; // the reason of "VUDPrepareError", null for none
        const char* pins;
        // Last and with a default, so that a row may leave it out. A member added after it would
        // force the rows that set it to be looked at again, as the rows are filled in by position.
        Support::PlainStringRule rule = Support::PlainStringRule::STANDARD; // how the session reads '...'
    };
    // Takes precedence over the argument count. The row with "{o,o,i}" supplies two slots, the
    // return value and ($1), for three arguments, and still this text is expected rather than the
    // one about the number of parameters.
    const char* const overOne = "Only one output parameter is allowed if the syntax {? = call "
                                "procedure_name([parameter][,[parameter]]...)} is used.";
    const char* const outFirst = "The OUT parameter has to be declared first in the stored procedure signature if the "
                                 "syntax {? = call procedure_name([parameter][,[parameter]]...)} is used.";
    // The blank at the end belongs to the message and is compared with it.
    const char* const count = "The number of parameters does not match the number of arguments of the stored "
                              "procedure. ";
    // The answer to an empty argument wherever it stands. A call with nothing but a blank between
    // its parentheses is no such case: it has no arguments at all.
    const char* const defaults = "Default parameter is not yet supported in procedure calls.";
    // A rewritten call is recognisable by its form: no blank after the separating commas and a
    // closing ";". Rows without modes expect their text back exactly as given. In "CALL p(($1),
    // $$a, b$$, ($2))" the comma inside the dollar quote must not split, which leaves three
    // arguments with the markers in 0 and 2. The third is OUT and goes, so the call ends after the
    // quote, with type 23 sent and two outputs counted.
    const Case cases[] = {
        {"CALL p(($1), ($2))",
         false,
         {"", "", "23 25"},
         "CALL p(($1), ($2))",
         "0,1",
         "23,25",
         0,
         nullptr,
         "only IN arguments: no rewrite, both markers typed"},
        {"CALL p(($1), ($2))",
         false,
         {"", "", "23 70000"},
         "CALL p(($1), ($2))",
         "0,1",
         "23,70000",
         0,
         nullptr,
         "a user type above 65535 is read whole"},
        {"CALL p(($1), ($2))",
         false,
         {"", "", "23"},
         "CALL p(($1), ($2))",
         "0,1",
         "23,0",
         0,
         nullptr,
         "a marker beyond the known types is left to the server"},
        {"CALL p(($1), ($2))",
         false,
         {"{i,o}", "{23,25}", ""},
         "CALL p(($1));",
         "0,1",
         "23",
         1,
         nullptr,
         "an OUT argument is left out, its marker not sent"},
        {"CALL p(($1), ($2))",
         false,
         {"{o,i}", "{23,25}", ""},
         "CALL p(($1));",
         "0,1",
         "25",
         1,
         nullptr,
         "markers renumbered from 1"},
        {"CALL p(($1), ($2))",
         false,
         {"{b,b}", "{23,4294967295}", ""},
         "CALL p(($1),($2));",
         "0,1",
         "23,4294967295",
         2,
         nullptr,
         "INOUT arguments kept, a 32-bit type"},
        {"CALL p('AbC', ($1))",
         false,
         {"{i,b}", "{25,25}", ""},
         "CALL p('AbC',($1));",
         "1",
         "25",
         1,
         nullptr,
         "a literal keeps its letter case"},
        {"CALL p('it''s, (x)', ($1))",
         false,
         {"{i,b}", "{25,25}", ""},
         "CALL p('it''s, (x)',($1));",
         "1",
         "25",
         1,
         nullptr,
         "doubled quotes, a comma and parentheses inside a literal"},
        {"CALL p(TRUE, ($1)::int, ($2))",
         false,
         {"{i,b,o}", "{16,23,23}", ""},
         "CALL p(TRUE,($1));",
         "1,2",
         "23",
         2,
         nullptr,
         "a bare value; a cast after a marker is dropped"},
        {"CALL \"MyS\".\"MyP\"(($1), ($2))",
         false,
         {"{i,o}", "{23,23}", ""},
         "CALL \"MyS\".\"MyP\"(($1));",
         "0,1",
         "23",
         1,
         nullptr,
         "quoted names kept with their quotes"},
        {"CALL cat.s.p(($1))",
         false,
         {"{b}", "{23}", ""},
         "CALL cat.s.p(($1));",
         "0",
         "23",
         1,
         nullptr,
         "catalog and schema written back"},
        {"CALL p(/* c */ ($1) -- x\n)",
         false,
         {"{b}", "{23}", ""},
         "CALL p(($1));",
         "0",
         "23",
         1,
         nullptr,
         "comments between arguments"},
        {"CALL p(($1))",
         true,
         {"{o,i}", "{23,25}", ""},
         "CALL p(($1));",
         "0,1",
         "25",
         1,
         nullptr,
         "{? = call}: the return value's slot is position 0 and not sent"},
        {"CALL p('x', ($1))",
         true,
         {"{o,i,i}", "{23,25,25}", ""},
         "CALL p('x',($1));",
         "0,2",
         "25",
         1,
         nullptr,
         "{? = call} with a literal before the marker"},
        {"CALL p(($1))",
         true,
         {"", "", "25"},
         "CALL p(($1))",
         "0,1",
         "25",
         0,
         nullptr,
         "{? = call} of a procedure with IN arguments only: the argument keeps its own type"},
        {"CALL p(($1))", true, {"{i,o}", "{25,23}", ""}, "", "", "", 0, outFirst, "E.1: the OUT argument not first"},
        {"CALL p(($1))", true, {"{o,o,i}", "{23,23,25}", ""}, "", "", "", 0, overOne, "E.1: two outputs"},
        {"CALL p(($1))",
         false,
         {"{i,o}", "{23,25}", ""},
         "",
         "",
         "",
         0,
         count,
         "E.2: fewer arguments than the procedure"},
        {"CALL p(($1), 1, 2)", false, {"{i,o}", "{23,25}", ""}, "", "", "", 0, count, "E.2: more arguments"},
        {"CALL p(($1), , ($2))", false, {"{i,i,o}", "{23,23,23}", ""}, "", "", "", 0, defaults, "an empty argument"},
        {"CALL p(, ($1))", false, {"", "", "23 23"}, "", "", "", 0, defaults, "an empty first argument"},
        // An empty last argument: once a blank before the parenthesis made it a value written as a marker the
        // application never bound ("CALL p(($1),($2));"), more blanks or a comment dropped it.
        {"CALL p(($1), )", false, {"{i,b}", "{23,23}", ""}, "", "", "", 0, defaults, "a blank after the last comma"},
        {"CALL p(($1),    )", false, {"", "", "23 23"}, "", "", "", 0, defaults, "blanks after the last comma"},
        {"CALL p(($1), /* x */)", false, {"", "", "23 23"}, "", "", "", 0, defaults, "a comment after it"},
        {"CALL p(($1), ", false, {"{i,b}", "{23,23}", ""}, "", "", "", 0, defaults, "a text that ends after it"},
        {"CALL p( )", false, {"", "", ""}, "CALL p( )", "", "", 0, nullptr, "a blank alone: no arguments"},
        {"CALL p('a'::text, , ($1))",
         false,
         {"{i,i,b}", "{25,25,23}", ""},
         "",
         "",
         "",
         0,
         defaults,
         "an empty argument after a literal with a cast"},
        {"CALL p('a'::text, ($1))",
         false,
         {"{i,b}", "{25,23}", ""},
         "CALL p('a'::text,($1));",
         "1",
         "23",
         1,
         nullptr,
         "a cast after a literal is kept"},
        {"CALL p('a\\',b', ($1))",
         false,
         {"{i,b}", "{25,23}", ""},
         "CALL p('a\\',b',($1));",
         "1",
         "23",
         1,
         nullptr,
         "with backslash escapes an escaped quote and the comma after it stay in the literal",
         Support::PlainStringRule::BACKSLASH_ESCAPES},
        {"CALL p('a\\',b', ($1))",
         false,
         {"{i,b}", "{25,23}", ""},
         "",
         "",
         "",
         0,
         count,
         "without them the literal ends at that quote: three arguments"},
        {"CALL p('C:\\', ($1))",
         false,
         {"{i,b}", "{25,23}", ""},
         "CALL p('C:\\',($1));",
         "1",
         "23",
         1,
         nullptr,
         "without them a literal may end in a backslash"},
        {"CALL p('C:\\\\', ($1))",
         false,
         {"{i,b}", "{25,23}", ""},
         "CALL p('C:\\\\',($1));",
         "1",
         "23",
         1,
         nullptr,
         "with them a doubled backslash ends it",
         Support::PlainStringRule::BACKSLASH_ESCAPES},
        // The other literals and nesting end an argument as the service reads them, whatever the plain rule; each
        // once split at its comma (a wrong argument count, or the marker's type taken from another argument).
        {"CALL p(E'a,b', ($1))",
         false,
         {"{i,b}", "{25,23}", ""},
         "CALL p(E'a,b',($1));",
         "1",
         "23",
         1,
         nullptr,
         "a comma inside an E'' string"},
        {"CALL p(e'it\\'s, x', ($1))",
         false,
         {"{i,b}", "{25,23}", ""},
         "CALL p(e'it\\'s, x',($1));",
         "1",
         "23",
         1,
         nullptr,
         "an E'' string takes backslash escapes under the standard rule too"},
        {"CALL p(($1), $$a, b$$, ($2))",
         false,
         {"{b,i,o}", "{23,25,1700}", ""},
         "CALL p(($1),$$a, b$$);",
         "0,2",
         "23",
         2,
         nullptr,
         "a dollar quote; the markers keep their own arguments' types"},
        {"CALL p($t$a,$$,')$t$::text, ($1))",
         false,
         {"{i,b}", "{25,23}", ""},
         "CALL p($t$a,$$,')$t$::text,($1));",
         "1",
         "23",
         1,
         nullptr,
         "a tagged dollar quote holding $$, a quote and a parenthesis, with a cast"},
        {"CALL p(coalesce(NULL, 1), ARRAY[1, 2], ($1))",
         false,
         {"{i,i,b}", "{23,1007,23}", ""},
         "CALL p(coalesce(NULL, 1),ARRAY[1, 2],($1));",
         "2",
         "23",
         1,
         nullptr,
         "commas inside parentheses and brackets"},
        {"CALL p(\"a,b\"(1), ($1))",
         false,
         {"{i,b}", "{23,23}", ""},
         "CALL p(\"a,b\"(1),($1));",
         "1",
         "23",
         1,
         nullptr,
         "a comma inside a quoted name"},
        {"CALL p(E'a\\'b', ($1))",
         false,
         {"{i,b}", "{25,23}", ""},
         "CALL p(E'a\\'b',($1));",
         "1",
         "23",
         1,
         nullptr,
         "a plain literal's rule leaves an E'' string alone",
         Support::PlainStringRule::BACKSLASH_ESCAPES},
        {"CALL p(x$$a, ($1))",
         false,
         {"{i,b}", "{25,23}", ""},
         "CALL p(x$$a,($1));",
         "1",
         "23",
         1,
         nullptr,
         "$$ inside a word opens no dollar quote: the comma after it ends the argument"},
    };
    // The rows do not depend on one another, as the name, the arguments, the analysis and the text
    // are all made anew for each.
    for (const Case& c : cases)
    {
        VUDCallName name;
        std::string arguments;
        // A failure here ends the whole test, not just this row, since the analysis below would
        // have no name or arguments to work on.
        ASSERT_TRUE(VUDProcedureCall::ParseProcedureCall(c.text, name, arguments)) << c.pins;
        VUDProcedureCall call(c.returnValueForm, c.rule);
        // The analysis reads the arguments and writes its result into this copy. Starting from the
        // full call text is what lets a row without a rewrite expect its own text back.
        std::string text = c.text;
        try
        {
            call.ApplyProcedureRow(c.row, arguments, name, text);
            // Reached when the call was accepted, so a row that expects an error fails at this
            // point.
            EXPECT_EQ(nullptr, c.error) << c.pins;
            EXPECT_EQ(c.rewritten, text) << c.pins;
            EXPECT_EQ(c.positions, Joined(call.GetPositions())) << c.pins;
            EXPECT_EQ(c.sentTypes, Joined(call.SentMarkerTypes())) << c.pins;
            EXPECT_EQ(c.outputs, call.GetOutputCount()) << c.pins;
        }
        catch (const Support::ErrorException& e)
        {
            // The counterpart for a refusal: a row that expects none stops the test here and shows
            // the message that came instead.
            ASSERT_NE(nullptr, c.error) << c.pins << ": " << e.ToString().GetAsUTF8();
            EXPECT_EQ(Support::DIAG_GENERAL_ERROR, e.GetStateKey()) << c.pins;
            EXPECT_EQ("VUDPrepareError", e.GetMessageKeyOrText().GetAsUTF8()) << c.pins;
            // Fatal on purpose of the next line, which reads the first parameter and must not do
            // so on an empty list.
            ASSERT_EQ(1u, e.GetMessageParams().size()) << c.pins;
            // The reason carries the SQLSTATE in its own text, in front of the message, in
            // addition to the state key checked above.
            EXPECT_EQ(std::string("[SQLState HY000] ") + c.error, e.GetMessageParams()[0].GetAsUTF8()) << c.pins;
        }
    }
}

// An empty argument is refused whatever it holds and wherever it stands: every filler of blanks and comments, first,
// between two arguments and last, against a procedure of IN and of INOUT arguments. A comment followed by exactly
// one blank before the last ")" was once read as a value, which the call wrote as a marker nobody bound
// ("CALL p(($1),($2));").
TEST(VUDProcedureCall, EmptyArgumentsAreRefusedWhateverTheyHold)
{
    // Every line comment in the list brings its own line end, a line feed or a carriage return.
    // Without one it would run on over the comma or the parenthesis behind it, and the text would
    // test an unfinished call instead of an empty argument.
    const char* const fillers[] = {"",         " ",       "   ",       "\t\n",           "/* c */",
                                   "/* c */ ", "/**/ ",   " /* c */ ", "/* c */  ",      "-- c\n",
                                   "-- c\n ",  " -- c\r", "-- c\n\t",  "/* a */-- b\n ", "/* /* n */ */ "};
    // Both rows describe three arguments, as many as each text has slots, so the refusal cannot
    // come from a wrong count. The first takes the path without modes, where an accepted call is
    // not rewritten, and the second the path that rewrites it.
    const VUDProcedureRow rows[] = {{"", "", "23 23 23"}, {"{i,b,b}", "{23,23,23}", ""}};
    for (const char* filler : fillers)
    {
        const std::string empty = filler;
        const std::string texts[] = {"CALL p(" + empty + ", ($1), ($2))", "CALL p(($1)," + empty + ", ($2))",
                                     "CALL p(($1), ($2)," + empty + ")"};
        for (const std::string& text : texts)
        {
            for (const VUDProcedureRow& row : rows)
            {
                VUDCallName name;
                std::string arguments;
                ASSERT_TRUE(VUDProcedureCall::ParseProcedureCall(text, name, arguments)) << text;
                VUDProcedureCall call(false, Support::PlainStringRule::STANDARD);
                std::string sent = text;
                try
                {
                    call.ApplyProcedureRow(row, arguments, name, sent);
                    // Does not end the test, so one run lists every combination that was accepted,
                    // together with the text it would have sent.
                    ADD_FAILURE() << text << " (" << row.modes << ") was taken: " << sent;
                }
                catch (const Support::ErrorException& e)
                {
                    // Ends the test if the list is empty, because the comparison that follows
                    // reads its first entry.
                    ASSERT_EQ(1u, e.GetMessageParams().size()) << text;
                    EXPECT_EQ("[SQLState HY000] Default parameter is not yet supported in procedure calls.",
                              e.GetMessageParams()[0].GetAsUTF8())
                        << text;
                }
            }
        }
    }
}

// The several-rows error of an overloaded name.
TEST(VUDProcedureCall, OverloadedName)
{
    try
    {
        VUDProcedureCall::ThrowOverloaded();
        // Reached if the function returns instead of throwing; without it the test would then pass
        // without having compared anything.
        FAIL();
    }
    catch (const Support::ErrorException& e)
    {
        EXPECT_EQ("[SQLState HY000] There is more than one procedures of different argument types but share the same "
                  "name.",
                  e.GetMessageParams()[0].GetAsUTF8());
    }
}

// Directions of the catalog's modes, and the count of output arguments.
TEST(VUDProcedureCall, ModesAndTypes)
{
    // The splitting steps are called directly on one object here, without a call text, so that
    // modes and types are checked apart from the rewriting.
    VUDProcedureCall call(false, Support::PlainStringRule::STANDARD);
    // Of the six letters, o and b are outputs, which gives the count of 2 below. The letters v and
    // t count as input, and so does x, a letter with no direction of its own.
    call.SplitParamTypes("{i,o,b,v,t,x}", ',');
    const std::vector<DSI::DSIParameterType> expected = {DSI::DSI_PARAM_INPUT,        DSI::DSI_PARAM_OUTPUT,
                                                         DSI::DSI_PARAM_INPUT_OUTPUT, DSI::DSI_PARAM_INPUT,
                                                         DSI::DSI_PARAM_INPUT,        DSI::DSI_PARAM_INPUT};
    EXPECT_EQ(expected, call.GetDirections());
    EXPECT_EQ(2, call.GetOutputCount());
    call.SplitParamDataTypes("{1,4294967295}", ',', true);
    // An empty list neither adds an entry nor clears those already read: the two types from the
    // line above are still there in the comparison that follows.
    call.SplitParamDataTypes("", ' ', false);
    EXPECT_EQ("1,4294967295", Joined(call.GetArgumentTypes()));
    // One more than the largest 32-bit value. It must be refused, since cut to 32 bits it would
    // become 0, which elsewhere stands for a type left open.
    EXPECT_ANY_THROW(call.SplitParamDataTypes("4294967296", ' ', false)); // the number-conversion error
}
} // namespace procedure_call_test
