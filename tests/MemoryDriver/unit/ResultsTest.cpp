// The results of each command: columns known at prepare, rows, row counts, several results, and the errors and
// warnings a command asks for at its execution or at a row.
#include "DSI/Client/IColumn.h"
#include "DSI/Client/IResults.h"
#include "MemoryDriver/support/MemTestSupport.h"

#include <gtest/gtest.h>

using namespace Ovrin;
using namespace Ovrin::DSI;
using namespace Ovrin::Support;
using namespace OvrinTest;

namespace results_test
{
/// "NAME:TYPE" of every column (the concise SQL type code).
std::string Columns(IColumns* in_columns)
{
    // Commands without a result set have no column list at all, which is told apart from an empty
    // list: that would give an empty text.
    if (!in_columns)
        return "none";
    std::string text;
    for (std::uint16_t i = 0; i < in_columns->GetColumnCount(); ++i)
    {
        ovrin_wstring name;
        in_columns->GetColumn(i)->GetName(name);
        // Every entry ends with a blank, the last one included, so the expected texts below end
        // with one too.
        text += name.GetAsUTF8() + ":" + std::to_string(in_columns->GetColumn(i)->GetMetadata()->GetSqlType()) + " ";
    }
    return text;
}

} // namespace results_test

using namespace results_test;

class MemResultsTest : public MemDriverTest
{
protected:
    void SetUp() override
    {
        Start();
        Connect();
    }

    /// What each result of the execution is: "rows:<n>", "count:<n>" or "count:unknown", in order.
    std::string Results(const std::string& in_text)
    {
        // The executor is held in a local because results is a reference obtained from it and is
        // used until the loop ends.
        AutoPtr<IQueryExecutor> executor = Execute(in_text);
        IResults& results = *executor->GetResults();
        std::string text;
        // The first result is current before any call of Next, so the body has to run before the
        // first move; a plain while loop on Next would skip it.
        do
        {
            IResult* result = results.GetCurrentResult();
            if (DSI_RESULTSET == result->GetResultType())
            {
                text += "rows:" + std::to_string(Rows(*result).size()) + " ";
                // In a do-while loop, continue goes to the condition, so Next is still called and
                // the loop moves on to the following result.
                continue;
            }
            std::uint64_t count = 0;
            text += result->GetRowCount(count) ? "count:" + std::to_string(count) + " " : std::string("count:unknown ");
        } while (results.Next());
        return text;
    }
};

TEST_F(MemResultsTest, EachCommandGivesItsResults)
{
    // Command words and type names are read in either case, as "rows 0 integer" shows. The MULTI
    // text has four commands and gives four results in the order they are written; its NOROWCOUNT
    // part stays unknown between two results with rows.
    const struct
    {
        const char* text;
        const char* results;
    } cases[] = {
        {"ROWS 3", "rows:3 "},
        {"rows 0 integer", "rows:0 "},
        {"FIXTURE types", "rows:3 "},
        {"FIXTURE EMPTY", "rows:0 "},
        {"ROWCOUNT 7", "count:7 "},
        {"ROWCOUNT 0", "count:0 "},
        // DDL-like: the count is not known, never 0 (an ODBC 3 application would take 0 for SQL_NO_DATA)
        {"NOROWCOUNT", "count:unknown "},
        {"SLEEP 1", "count:unknown "},
        {"WARN 01000 careful", "count:unknown "},
        {"TRANSACTION", "rows:1 "},
        {"MULTI ROWCOUNT 2; ROWS 4; NOROWCOUNT; FIXTURE LONG", "count:2 rows:4 count:unknown rows:3 "},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(entry.results, Results(entry.text)) << entry.text;
}

TEST_F(MemResultsTest, CommandsWithRowsHaveTheirColumnsAfterThePrepare)
{
    // isql prepares, then executes: a prepared statement without columns would end in 24000 at the first fetch
    const struct
    {
        // The numbers are the SQL type codes of ODBC: 4 is INTEGER, 12 VARCHAR, -5 BIGINT, -9
        // WVARCHAR, -11 GUID and 91 DATE. ROWS without a type list has an INTEGER and a VARCHAR
        // column.
        const char* text;
        // ECHO reports VARCHAR for both markers, since no parameter has been described at this
        // point. A MULTI text reports the columns of its first command, so it gives "none" when
        // that is a ROWCOUNT, even if rows follow later.
        const char* columns;
    } cases[] = {
        {"ROWS 5", "C1:4 C2:12 "},
        {"ROWS 5 BIGINT, wvarchar(20) GUID*", "C1:-5 C2:-9 C3:-11 "},
        {"FIXTURE LONG", "ID:4 NARROW:-1 WIDE:-10 WIDE_UTF8:-10 BLOB:-4 "},
        {"TRANSACTION", "STATE:12 BEGINS:4 COMMITS:4 ROLLBACKS:4 "},
        {"ECHO ?, ?", "P1:12 P2:12 "},
        {"MULTI ROWS 1 DATE; ROWCOUNT 1", "C1:91 "},
        {"ROWCOUNT 3", "none"},
        {"MULTI ROWCOUNT 1; ROWS 1", "none"},
    };
    // The executor is a temporary that lives to the end of the full expression, long enough for
    // Columns to copy names and types into a string of its own.
    for (const auto& entry : cases)
        EXPECT_EQ(entry.columns, Columns(Prepare(entry.text)->GetPrepareMetadata())) << entry.text;
}

TEST_F(MemResultsTest, GeneratedRowsFollowTheRowNumber)
{
    AutoPtr<IQueryExecutor> executor =
        Execute("ROWS 4 INTEGER CHAR(4) WVARCHAR BIT DOUBLE BINARY(2) DATE TIMESTAMP GUID INTERVAL_DAY SMALLINT*");
    const std::vector<std::vector<std::string>> rows = Rows(*executor->GetResults()->GetCurrentResult());
    // Stops the test before rows 0, 2 and 3 are indexed in a shorter list.
    ASSERT_EQ(4u, rows.size());
    // Row n holds n in the number columns and "r" plus n in the text columns, where CHAR(4) is
    // padded with blanks and WVARCHAR is not. BIT is 1 for the odd row here and 0 for the even
    // one, DOUBLE adds .25, and BINARY(2) puts n in its first byte. Row 1 has the date 2001-02-02:
    // the year is 2000 + n, month and day are n + 1.
    EXPECT_EQ(
        (std::vector<std::string>{"1", "r1  ", "r1", "1", "1.25", "0100", "2001-02-02", "2001-02-02 01:01:01.001000",
                                  "00000001-0000-0000-0000-000000000000", "1", "1"}),
        rows[0]);
    // every third row is NULL in a column marked *
    EXPECT_EQ("NULL", rows[2][10]);
    // Row 4 by the same pattern: the date is 2004-05-05, and hour, minute, second and milliseconds
    // are all 4. The last column has a value again after the NULL in row 3.
    EXPECT_EQ(
        (std::vector<std::string>{"4", "r4  ", "r4", "0", "4.25", "0400", "2004-05-05", "2004-05-05 04:04:04.004000",
                                  "00000004-0000-0000-0000-000000000000", "4", "4"}),
        rows[3]);
}

TEST_F(MemResultsTest, TheTypesFixtureReachesTheConvertersOfEveryType)
{
    AutoPtr<IQueryExecutor> executor = Execute("FIXTURE TYPES");
    IResult& result = *executor->GetResults()->GetCurrentResult();
    const std::vector<std::vector<std::string>> rows = Rows(result);
    ASSERT_EQ(3u, rows.size());
    // Column by column: the type, row 1 and row 3 as C CHAR text (the converters' formats). Row 2 is NULL throughout.
    const struct
    {
        // Entries are matched to columns by position, so they must stand in the order of the
        // fixture's columns. A column added to the fixture needs its entry at the same place.
        const char* column;
        const char* row1;
        // Row 3 mostly holds limits, such as -128 for TINYINT, and empty values, which must stay
        // different from NULL. Some literals are split before an "e" because a hex escape takes in
        // every hex digit that follows: "\x9F" and "e" in one literal would be read as one number.
        const char* row3;
    } cells[] = {
        {"CHAR", "abc       ", "0123456789"},
        {"VARCHAR", "hello",
         "Gr\xC3\xBC\xC3\x9F"
         "e"},
        {"LONGVARCHAR", "long text", ""}, // empty, not NULL
        {"WCHAR", "abc       ", "\xE6\x97\xA5\xE6\x9C\xAC       "},
        {"WVARCHAR", "hello",
         "Gr\xC3\xBC\xC3\x9F"
         "e \xF0\x9F\x98\x80"},
        {"WLONGVARCHAR", "long wide", ""},
        {"BIT", "1", "0"},
        {"BINARY", "000102030405060708090A0B0C0D0E0F", "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"},
        {"VARBINARY", "DEADBEEF", ""},
        {"LONGVARBINARY", "010203", "00"},
        {"NUMERIC", "12345.6789", "-.0001"},
        {"DECIMAL", "99999999999999.9999", "-1"},
        {"TINYINT", "42", "-128"},
        {"UTINYINT", "200", "255"},
        {"SMALLINT", "1234", "-32768"},
        {"USMALLINT", "65535", "0"},
        {"INTEGER", "123456", "-2147483648"},
        {"UINTEGER", "4000000000", "0"},
        {"BIGINT", "1234567890123", "-9223372036854775808"},
        {"UBIGINT", "18446744073709551615", "0"},
        {"REAL", "1.5", "-3.25e+010"},
        {"FLOAT", "2.5", "1e-300"},
        {"DOUBLE", "3.14159265358979", "-1.79769313486232e+308"}, // 15 digits
        {"DATE", "2024-02-29", "0001-01-01"},
        {"TIME", "12:34:56", "23:59:59"},
        {"TIMESTAMP", "2024-02-29 12:34:56.123456", "1900-01-01 00:00:00"},
        {"INTERVAL_YEAR", "12", "-99"},
        {"INTERVAL_MONTH", "11", "-1"},
        {"INTERVAL_DAY", "7", "-99"},
        {"INTERVAL_HOUR", "23", "0"},
        {"INTERVAL_MINUTE", "59", "-99"},
        {"INTERVAL_SECOND", "30.500000", "-99.999999"},
        {"INTERVAL_YEAR_TO_MONTH", "2-06", "-99-11"},
        {"INTERVAL_DAY_TO_HOUR", "3 04", "-99 23"},
        {"INTERVAL_DAY_TO_MINUTE", "3 04:05", "-99 23:59"},
        {"INTERVAL_DAY_TO_SECOND", "3 04:05:06.250000", "-99 23:59:59.999999"},
        {"INTERVAL_HOUR_TO_MINUTE", "10:20", "-99:59"},
        {"INTERVAL_HOUR_TO_SECOND", "10:20:30.000000", "-99:59:59.999999"},
        {"INTERVAL_MINUTE_TO_SECOND", "15:45.000000", "-99:59.999999"},
        {"GUID", "01234567-89AB-CDEF-0123-456789ABCDEF", "FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF"},
        {"NUMERIC_38_10", "1234567890123456789012345678.0123456789", "-9999999999999999999999999999.9999999999"},
        {"TIME_3", "12:34:56.789", "23:59:59.999"},
    };
    IColumns& columns = *result.GetSelectColumns();
    // This has to be an ASSERT: the loop runs over the fixture's columns and would read past the
    // end of cells if there were more of them than entries.
    ASSERT_EQ(std::size(cells), columns.GetColumnCount());
    for (std::uint16_t i = 0; i < columns.GetColumnCount(); ++i)
    {
        ovrin_wstring name;
        columns.GetColumn(i)->GetName(name);
        // Checks the name first, so a shifted column shows up as such and not just as a series of
        // wrong values.
        EXPECT_EQ(cells[i].column, name.GetAsUTF8());
        EXPECT_EQ(cells[i].row1, rows[0][i]) << cells[i].column;
        EXPECT_EQ("NULL", rows[1][i]) << cells[i].column;
        EXPECT_EQ(cells[i].row3, rows[2][i]) << cells[i].column;
    }
}

TEST_F(MemResultsTest, TextsThatAreNotCommandsFailAtThePrepare)
{
    const struct
    {
        const char* text;
        // SQLSTATE, native code and message, without the row or set number that ends a diagnostic.
        // An unknown command is 9003, a known one whose remaining text cannot be read is 9004, and
        // an unknown fixture is 9005 with 42S02. In "MULTI ROWS 1; " the empty text after the
        // semicolon is taken as a command of its own, hence 9003 with nothing after the colon.
        const char* error;
    } cases[] = {
        {"SELECT 1", "42000|9003|[MemoryStore][MemoryDriver] (9003) Unknown command: SELECT 1"},
        {"ROWS ten", "42000|9004|[MemoryStore][MemoryDriver] (9004) The command ROWS ten cannot be read: a number is "
                     "expected"},
        {"ROWS 3 TEXT", "42000|9004|[MemoryStore][MemoryDriver] (9004) The command ROWS 3 TEXT cannot be read: unknown "
                        "column type"},
        {"ROWS 3 VARCHAR(8", "42000|9004|[MemoryStore][MemoryDriver] (9004) The command ROWS 3 VARCHAR(8 cannot be "
                             "read: a closing parenthesis is expected"},
        {"ERROR 4200 short", "42000|9004|[MemoryStore][MemoryDriver] (9004) The command ERROR 4200 short cannot be "
                             "read: a SQLSTATE of five characters is expected"},
        {"ECHO", "42000|9004|[MemoryStore][MemoryDriver] (9004) The command ECHO cannot be read: parameter markers are "
                 "expected"},
        // a row event belongs to a result set, a parameter-set event to markers
        {"ROWCOUNT 3 ? AT ROW 2 ERROR 22000 x", "42000|9004|[MemoryStore][MemoryDriver] (9004) The command ROWCOUNT 3 "
                                                "? AT ROW 2 ERROR 22000 x cannot be read: AT SET is expected"},
        {"ROWCOUNT 3 AT SET 1 ERROR 22000 x", "42000|9004|[MemoryStore][MemoryDriver] (9004) The command ROWCOUNT 3 "
                                              "AT SET 1 ERROR 22000 x cannot be read: unexpected text at the end"},
        {"ROWS 3 AT ROW 0 WARN 01000 x", "42000|9004|[MemoryStore][MemoryDriver] (9004) The command ROWS 3 AT ROW 0 "
                                         "WARN 01000 x cannot be read: rows and parameter sets count from 1"},
        {"NOROWCOUNT 5", "42000|9004|[MemoryStore][MemoryDriver] (9004) The command NOROWCOUNT 5 cannot be read: "
                         "unexpected text at the end"},
        {"MULTI ROWS 1; ", "42000|9003|[MemoryStore][MemoryDriver] (9003) Unknown command: "},
        {"FIXTURE NOPE", "42S02|9005|[MemoryStore][MemoryDriver] (9005) Unknown fixture NOPE."},
    };
    // The lambda only prepares, so an error that came up no earlier than the execution would not
    // be seen here and the case would fail.
    for (const auto& entry : cases)
        EXPECT_EQ(entry.error, ErrorOf([&] { Prepare(entry.text); })) << entry.text;
}

TEST_F(MemResultsTest, ErrorsAndWarningsAtTheExecution)
{
    EXPECT_EQ("42S22|9001|[MemoryStore][MemoryDriver] (9001) Error requested by the command: no such column",
              ErrorOf([&] { Execute("ERROR 42S22 no such column"); }));
    // a MULTI text fails as a whole when one of its commands fails
    EXPECT_EQ("HY000|9001|[MemoryStore][MemoryDriver] (9001) Error requested by the command: late",
              ErrorOf([&] { Execute("MULTI ROWCOUNT 1; ERROR HY000 late"); }));
    // Both failures above came out of the call as errors; neither left an entry in the statement
    // diagnostics. This also makes sure that the list read after the next command holds that
    // command's warning alone.
    EXPECT_TRUE(Diagnostics().empty());
    // The returned executor is dropped at once; the warning outlives it in the fixture's
    // diagnostics. Its last field is -1 because it belongs to no row.
    Execute("WARN 01S02 value changed");
    EXPECT_EQ(
        std::vector<std::string>{"01S02|9002|[MemoryStore][MemoryDriver] (9002) Warning requested by the command: "
                                 "value changed|-1"},
        Diagnostics());
}

TEST_F(MemResultsTest, ErrorsAndWarningsAtARow)
{
    // The execution itself succeeds and rows 1 and 2 can be fetched; the error comes out of the
    // third Move.
    AutoPtr<IQueryExecutor> failing = Execute("ROWS 5 AT ROW 3 ERROR 22012 division by zero");
    IResult& rows = *failing->GetResults()->GetCurrentResult();
    EXPECT_TRUE(rows.Move(DSI_DIR_NEXT, 0));
    EXPECT_TRUE(rows.Move(DSI_DIR_NEXT, 0));
    EXPECT_EQ("22012|9001|[MemoryStore][MemoryDriver] (9001) Error requested by the command: division by zero",
              ErrorOf([&] { rows.Move(DSI_DIR_NEXT, 0); }));

    // An event fires when its row is reached. This fixture has no rows, so a warning at row 1
    // leaves no trace.
    AutoPtr<IQueryExecutor> warning = Execute("FIXTURE EMPTY AT ROW 1 WARN 01000 never reached");
    EXPECT_TRUE(Rows(*warning->GetResults()->GetCurrentResult()).empty());
    EXPECT_TRUE(Diagnostics().empty());

    // The warning does not cost the row: all three are returned. Rows has to run before the
    // diagnostics are read, since the warning is posted during the fetch, and its last field is
    // the row number 2.
    AutoPtr<IQueryExecutor> warned = Execute("FIXTURE TYPES AT ROW 2 WARN 01004 cut");
    EXPECT_EQ(3u, Rows(*warned->GetResults()->GetCurrentResult()).size());
    EXPECT_EQ(
        std::vector<std::string>{"01004|9002|[MemoryStore][MemoryDriver] (9002) Warning requested by the command: "
                                 "cut|2"},
        Diagnostics());
}
