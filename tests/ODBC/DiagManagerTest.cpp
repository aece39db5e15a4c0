// The diagnostic manager of a handle, under both wide encodings of the driver managers: every post form, ODBC 2
// SQLSTATEs, ranks and order, the boundaries of SQLGetDiagRecW and SQLGetDiagFieldW, truncation, the shared
// truncation text, copying, header fields, the record pool, the bound on the server's notices and the record of a
// log's write failure.
#include "DSI/Client/ExecutedSQLInfo.h"
#include "DSI/Client/IResult.h"
#include "DiagTestSupport.h"
#include "ODBC/ODBCDiagnostics/Exceptions/DataWarningOrError.h"
#include "Support/AttributeData.h"
#include "Support/AutoPtr.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/LocalizableDiagnosticBuilder.h"
#include "Support/SupportTestDoubles.h"
#include "TypedDataWrapper/TDWTime.h"

#include <sqlext.h>

#include <functional>

using namespace Ovrin::ODBC;
using namespace Ovrin::Support;
using namespace OvrinTest;

namespace
{
// The three keys are looked up in the message files, which supply both the native number and the
// text. CURSOR_TYPE needs exactly one parameter to fill its text, so the forms without parameters
// are tested with the other two keys.
const ovrin_wstring CURSOR_TYPE(L"CursorTypeNotSupported");  // DSI, one parameter
const ovrin_wstring FUNC_NOT_SUPPORTED(L"FuncNotSupported"); // DSI, no parameter
const ovrin_wstring TRUNCATION(L"StrRightTruncWarn");        // ODBC, no parameter
// The message number stands twice in a full record, once as the native error and once inside the
// text: "01004|1001|[Ovrin][ODBC] (1001) String data, right truncated."
const std::string TRUNCATION_TEXT = "[Ovrin][ODBC] (1001) String data, right truncated.";

/// A result whose type, row count and statement kind the test sets.
class FixedResult : public Ovrin::DSI::IResult
{
public:
    // The flag is separate from the count, so that a test can hand over a count together with the
    // statement that it is not known.
    FixedResult(Ovrin::DSI::DSIResultType in_type, std::uint64_t in_rowCount, bool in_hasRowCount)
        : m_type(in_type), m_rowCount(in_rowCount), m_hasRowCount(in_hasRowCount)
    {
    }
    // The fetch, cursor and column members give fixed neutral answers. The tests read back only
    // what follows from the type, the count and its flag, and the executed statement kind.
    unsigned long BulkFetch(unsigned long, const std::vector<Ovrin::DSI::IBulkProcessor*>&) override { return 0; }
    void CloseCursor() override {}
    void SetDataNeeded(std::uint16_t, bool) override {}
    bool GetDataNeeded(std::uint16_t) override { return false; }
    void MarkCell(std::uint16_t) override {}
    Ovrin::DSI::DSIResultType GetResultType() override { return m_type; }
    bool HasRowCount() override { return m_hasRowCount; }
    std::uint64_t GetRowCount() override { return m_rowCount; }
    Ovrin::DSI::IColumns* GetSelectColumns() override { return nullptr; }
    bool IsBulkFetchSupported(std::set<std::uint32_t>&) override { return false; }
    void SetCursorType(Ovrin::DSI::DSICursorType) override {}
    void SetFetchRowsetSize(unsigned long) override {}
    bool Move(Ovrin::DSI::DSIDirection, long) override { return false; }
    // Refers to a shared constant rather than to a member, so the reference stays valid after the
    // result is gone. It is what the header fields show as function code 19 and the name "DELETE
    // WHERE".
    const Ovrin::DSI::ExecutedSQLInfo& GetExecutedSQLInfo() const override
    {
        return Ovrin::DSI::ExecutedSQLInfo::DELETE_WHERE;
    }

private:
    Ovrin::DSI::DSIResultType m_type;
    std::uint64_t m_rowCount;
    bool m_hasRowCount;
};

// SQLGetDiagFieldW takes its buffer length in bytes, unlike SQLGetDiagRecW, so the 20 characters
// are multiplied by the size of a unit of the encoding. Both possible answers, "ISO 9075" and
// "ODBC 3.0", need 9 units with the terminator and fit.
std::string SubclassOrigin(DiagManager& in_manager, SQLSMALLINT in_recNumber, EncodingType in_encoding)
{
    WideBuffer origin(20, in_encoding);
    SQLSMALLINT length = 0;
    in_manager.SQLGetDiagFieldW(in_recNumber, SQL_DIAG_SUBCLASS_ORIGIN, origin.Get(),
                                static_cast<SQLSMALLINT>(20 * WideBuffer::Unit(in_encoding)), &length);
    return origin.Text();
}

// Each form is posted into a manager of its own and read back through the ODBC calls, so one table
// pins the SQLSTATE, native number, text, error or warning flag and origin of every form.
TEST_P(DiagTest, EveryPostFormGivesItsStateSqlStateAndText)
{
    const std::vector<ovrin_wstring> seven{ovrin_wstring(L"7")};
    const std::string cursorSeven = "[Ovrin][DSI] (2011) Cursor type 7 is not supported.";
    const std::string funcText = "[Ovrin][DSI] (2005) The function is not supported.";
    struct Case
    {
        const char* form;
        std::function<void(DiagManager&)> post;
        std::string expected; // SQLSTATE|native|text
        bool isError;
        const char* subclassOrigin; // from the record's diagnostic state
    };
    // The subclass origin follows the diagnostic state and not the SQLSTATE text. The exception
    // that carries HZ777 is posted with DIAG_OPT_VAL_CHANGED: the record keeps the exception's
    // HZ777 but takes "ODBC 3.0" from the state. With 01W00 it is the other way round, the
    // SQLSTATE coming from the call and the state from the exception.
    const Case cases[] = {
        {"state, key, parameters",
         [&](DiagManager& m) { m.PostError(DIAG_INVALID_CURSOR_STATE, DSI_ERROR, CURSOR_TYPE, seven, 2, 3); },
         "24000|2011|" + cursorSeven, true, "ISO 9075"},
        {"state, key",
         [&](DiagManager& m) { m.PostError(DIAG_COMM_LINK_FAILURE, DSI_ERROR, FUNC_NOT_SUPPORTED, -1, -1); },
         "08S01|2005|" + funcText, true, "ODBC 3.0"},
        {"SQLSTATE, key, parameters",
         [&](DiagManager& m) { m.PostError(SQLState("HZ123"), DSI_ERROR, CURSOR_TYPE, seven, -1, -1); },
         "HZ123|2011|" + cursorSeven, true, "ISO 9075"},
        {"SQLSTATE, key",
         [&](DiagManager& m) { m.PostError(SQLState("HZ124"), DSI_ERROR, FUNC_NOT_SUPPORTED, -1, -1); },
         "HZ124|2005|" + funcText, true, "ISO 9075"},
        {"exception",
         [&](DiagManager& m)
         {
             // The two parameters go into the text in order, here as column 1 and row 2. They are
             // only message text and do not set the row of the record.
             m.PostError(ErrorException(DIAG_NUM_VAL_OUT_OF_RANGE, SUPPORT_ERROR,
                                        ovrin_wstring(L"NumericValOutOfRange"),
                                        {ovrin_wstring(L"1"), ovrin_wstring(L"2")}));
         },
         "22003|3006|[Ovrin][Support] (3006) Numeric value out of range in column 1, row 2.", true, "ISO 9075"},
        {"pre-formatted error, state",
         [&](DiagManager& m)
         { m.PostPreformattedError(DIAG_COMM_LINK_FAILURE, 77, ovrin_wstring(L"link down"), -1, -1); },
         "08S01|77|link down", true, "ODBC 3.0"},
        {"pre-formatted error, SQLSTATE",
         [&](DiagManager& m) { m.PostPreformattedError(SQLState("58000"), 78, ovrin_wstring(L"custom"), -1, -1); },
         "58000|78|custom", true, "ISO 9075"},
        {"pre-formatted warning, state",
         [&](DiagManager& m)
         { m.PostPreformattedWarning(DIAG_OPT_VAL_CHANGED, 79, ovrin_wstring(L"changed"), -1, -1); },
         "01S02|79|changed", false, "ODBC 3.0"},
        {"pre-formatted warning, SQLSTATE",
         [&](DiagManager& m) { m.PostPreformattedWarning(SQLState("01X00"), 80, ovrin_wstring(L"w"), -1, -1); },
         "01X00|80|w", false, "ISO 9075"},
        {"warning, state, key",
         [&](DiagManager& m) { m.PostWarning(DIAG_STR_RIGHT_TRUNC_WARNING, ODBC_ERROR, TRUNCATION, -1, -1); },
         "01004|1001|" + TRUNCATION_TEXT, false, "ISO 9075"},
        {"warning, SQLSTATE, key",
         [&](DiagManager& m) { m.PostWarning(SQLState("01Z00"), ODBC_ERROR, TRUNCATION, -1, -1); },
         "01Z00|1001|" + TRUNCATION_TEXT, false, "ISO 9075"},
        {"warning, state, key, parameters",
         [&](DiagManager& m) { m.PostWarning(DIAG_OPT_VAL_CHANGED, DSI_ERROR, CURSOR_TYPE, seven, -1, -1); },
         "01S02|2011|" + cursorSeven, false, "ODBC 3.0"},
        {"warning, the shared truncation text",
         [&](DiagManager& m) { m.PostWarning(DIAG_STR_RIGHT_TRUNC_WARNING, ODBC_ERROR, TRUNCATION, {}, -1, -1); },
         "01004|1001|" + TRUNCATION_TEXT, false, "ISO 9075"},
        {"warning, SQLSTATE, key, parameters",
         [&](DiagManager& m) { m.PostWarning(SQLState("01Y00"), DSI_ERROR, CURSOR_TYPE, seven, -1, -1); },
         "01Y00|2011|" + cursorSeven, false, "ISO 9075"},
        {"warning from an exception, state",
         [&](DiagManager& m)
         { m.PostWarning(ErrorException(DIAG_GENERAL_ERROR, DSI_ERROR, FUNC_NOT_SUPPORTED), DIAG_OPT_VAL_CHANGED); },
         "01S02|2005|" + funcText, false, "ODBC 3.0"},
        {"warning from an exception with its own SQLSTATE, state",
         [&](DiagManager& m)
         { m.PostWarning(ErrorException(SQLState("HZ777"), DSI_ERROR, FUNC_NOT_SUPPORTED), DIAG_OPT_VAL_CHANGED); },
         "HZ777|2005|" + funcText, false, "ODBC 3.0"},
        {"warning from an exception, SQLSTATE",
         [&](DiagManager& m)
         { m.PostWarning(ErrorException(DIAG_OPT_VAL_CHANGED, DSI_ERROR, FUNC_NOT_SUPPORTED), SQLState("01W00")); },
         "01W00|2005|" + funcText, false, "ODBC 3.0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.form);
        // A fresh manager makes the post under test record 1, or record 1 would depend on the rank
        // of earlier cases, and flags left by them would hide a wrong one.
        std::unique_ptr<DiagManager> manager = NewManager();
        c.post(*manager);
        EXPECT_EQ(c.expected, Record(*manager, 1));
        // Exactly one of the two flags may be set by a post: a warning must not raise the error
        // flag, nor an error the warning flag.
        EXPECT_EQ(c.isError, manager->HasError());
        EXPECT_EQ(!c.isError, manager->HasWarning());
        EXPECT_EQ(c.subclassOrigin, SubclassOrigin(*manager, 1, Encoding()));
    }
}

// The translation to a 2.x SQLSTATE happens in the post and is stored with the record. Changing
// the version later leaves earlier records as they are, so one manager can hold 37000 and 42000
// for the same diagnostic state.
TEST_P(DiagTest, OdbcTwoSqlStatesAreFixedWhenPosted)
{
    m_manager->SetODBCVersion(SQL_OV_ODBC2);
    m_manager->PostError(DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION, DSI_ERROR, FUNC_NOT_SUPPORTED, -1, -1);
    m_manager->PostError(DIAG_TRANSACTION_INTEG_CONSTRAINT_VIOLATION, DSI_ERROR, FUNC_NOT_SUPPORTED, -1, -1);
    m_manager->SetODBCVersion(SQL_OV_ODBC3);
    m_manager->PostError(DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION, DSI_ERROR, FUNC_NOT_SUPPORTED, -1, -1);
    std::vector<std::string> states;
    for (SQLSMALLINT i = 1; i <= 3; ++i)
        states.push_back(Record(i).substr(0, 5));
    // The records are read in rank order, not in post order. Sorting the states keeps this test
    // independent of the ranks, which have tests of their own.
    std::sort(states.begin(), states.end());
    EXPECT_EQ((std::vector<std::string>{"37000", "40002", "42000"}), states)
        << "42000 became 37000 in ODBC 2 mode, 40002 has no 2.x pair, the later post is 3.x";
    // Under version 3 the match is the third record, which was posted as 42000.
    EXPECT_TRUE(m_manager->HasRecordWithODBC3xState(SQLState("42000")));
    m_manager->SetODBCVersion(SQL_OV_ODBC2);
    // The state asked for is translated by the version now set, so 42000 is sought as 37000 and
    // the first record matches.
    EXPECT_TRUE(m_manager->HasRecordWithODBC3xState(SQLState("42000"))) << "compared as 37000";

    try
    {
        // Only known ODBC versions are accepted. The refusal must leave the earlier version in
        // force, which the two checks after the handler prove: still at least 2, not yet 3.
        m_manager->SetODBCVersion(1);
        ADD_FAILURE() << "version 1 was accepted";
    }
    catch (const ErrorException& e)
    {
        EXPECT_STREQ("HY024", SQLState(e.GetStateKey()).c_str());
    }
    EXPECT_TRUE(m_manager->IsAtLeastODBCVersion(SQL_OV_ODBC2));
    EXPECT_FALSE(m_manager->IsAtLeastODBCVersion(SQL_OV_ODBC3));
}

// The rank decides which record of a row is read first, the higher one winning. It comes from two
// inputs: the class of the stored SQLSTATE, and the diagnostic state, which tells ODBC-specific
// states and transaction states apart.
TEST(DiagRecordRank, FollowsClassTransactionAndOdbcSpecificStates)
{
    struct Case
    {
        DiagState state;
        const char* sqlState;
        int rank;
    };
    // An ODBC-specific state ranks one below its ISO neighbour: 200 against 201 for errors, 250
    // against 251 for transaction states. Class 02 gets 100 and an ISO warning 1, so 01S02 with
    // 200 is read before any record of class 02 in the same row.
    const Case cases[] = {
        {DIAG_STR_RIGHT_TRUNC_WARNING, "01004", 1},             // an ISO warning
        {DIAG_OPT_VAL_CHANGED, "01S02", 200},                   // an ODBC-specific warning ranks with errors
        {DIAG_GENERAL_WARNING, "01ABC", 1},                     // a warning posted with its own class-01 SQLSTATE
        {DIAG_GENERAL_ERROR, "02ABC", 100},                     // class 02, whatever the state
        {DIAG_GENERAL_ERROR, "HY000", 201},                     //
        {DIAG_COMM_LINK_FAILURE, "08S01", 200},                 //
        {DIAG_TRANSACTION_STATE_UNKNOWN, "25S01", 250},         // ODBC-specific transaction state
        {DIAG_TRANSACTION_SERIALIZATION_FAILURE, "40001", 251}, // ISO transaction state
        {DIAG_INVALID_TRANSACTION_OPCODE, "S1012", 251},        // the class test reads the stored (2.x) SQLSTATE
    };
    for (const Case& c : cases)
    {
        // The record is filled by hand, so UpdateRank has to come after both fields are set, since
        // it computes the rank from them.
        DiagRecord record;
        record.m_diagState = c.state;
        record.m_sqlState = SQLState(c.sqlState);
        record.UpdateRank();
        EXPECT_EQ(c.rank, record.m_rank) << c.sqlState;
    }
}

// The row is the first key, ascending, with -1 (no row) in front; the rank is the second,
// descending. The natives are posted as 1, 2, 3, 4 and read as 4, 1, 3, 2. The 251 of row 3 still
// comes after the 201 of row 1, because the row counts first.
TEST_P(DiagTest, RecordsAreReadInRowThenRankOrder)
{
    m_manager->PostPreformattedWarning(DIAG_STR_RIGHT_TRUNC_WARNING, 1, ovrin_wstring(L"row -1 rank 1"), -1, -1);
    m_manager->PostPreformattedError(DIAG_TRANSACTION_SERIALIZATION_FAILURE, 2, ovrin_wstring(L"row 3 rank 251"), 3, 1);
    m_manager->PostPreformattedError(DIAG_GENERAL_ERROR, 3, ovrin_wstring(L"row 1 rank 201"), 1, 1);
    m_manager->PostPreformattedError(DIAG_TRANSACTION_STATE_UNKNOWN, 4, ovrin_wstring(L"row -1 rank 250"), -1, -1);
    const std::vector<std::string> expected = {"25S01|4|row -1 rank 250", "01004|1|row -1 rank 1",
                                               "HY000|3|row 1 rank 201", "40001|2|row 3 rank 251"};
    for (SQLSMALLINT i = 1; i <= 4; ++i)
        EXPECT_EQ(expected[i - 1], Record(i));
}

TEST_P(DiagTest, AnswersTheRecordAndHeaderBoundaries)
{
    // Without records even record 1 is "no data" and not an error. Null output pointers are
    // allowed, which lets a caller probe for a record.
    EXPECT_EQ(SQL_NO_DATA, m_manager->SQLGetDiagRecW(1, nullptr, nullptr, nullptr, 0, nullptr));
    m_manager->PostPreformattedError(DIAG_GENERAL_ERROR, 5, ovrin_wstring(L"only"), -1, -1);
    // Record numbers start at 1 for this call; 0 and negative numbers are errors, while a number
    // past the last record is the normal end of the reading loop.
    EXPECT_EQ(SQL_ERROR, m_manager->SQLGetDiagRecW(0, nullptr, nullptr, nullptr, 0, nullptr));
    EXPECT_EQ(SQL_ERROR, m_manager->SQLGetDiagRecW(-1, nullptr, nullptr, nullptr, 0, nullptr));
    EXPECT_EQ(SQL_NO_DATA, m_manager->SQLGetDiagRecW(2, nullptr, nullptr, nullptr, 0, nullptr));
    WideBuffer text(20, Encoding());
    EXPECT_EQ(SQL_ERROR, m_manager->SQLGetDiagRecW(1, nullptr, nullptr, text.Get(), -1, nullptr))
        << "a negative buffer length";

    SQLINTEGER number = 0;
    // SQL_DIAG_NUMBER is a header field, so the record number is not looked at: negative numbers
    // and numbers beyond the last record succeed too.
    for (const SQLSMALLINT recNumber : {0, -5, 1, 7})
    {
        EXPECT_EQ(SQL_SUCCESS, m_manager->SQLGetDiagFieldW(recNumber, SQL_DIAG_NUMBER, &number, 0, nullptr));
        EXPECT_EQ(1, number);
    }
    // The start value 99 shows that the field was really written; without a result the row count
    // reads 0.
    SQLLEN rowCount = 99;
    EXPECT_EQ(SQL_SUCCESS, m_manager->SQLGetDiagFieldW(-5, SQL_DIAG_ROW_COUNT, &rowCount, 0, nullptr));
    EXPECT_EQ(0, rowCount);
    SQLINTEGER returnCode = 0;
    // The driver answers the return code with an error, for the header as well as for a record,
    // since in ODBC that field belongs to the driver manager.
    EXPECT_EQ(SQL_ERROR, m_manager->SQLGetDiagFieldW(0, SQL_DIAG_RETURNCODE, &returnCode, 0, nullptr));
    EXPECT_EQ(SQL_ERROR, m_manager->SQLGetDiagFieldW(1, SQL_DIAG_RETURNCODE, &returnCode, 0, nullptr));
    // A record field, unlike a header field, does look at the record number: only one record
    // exists, so number 2 gives no data.
    EXPECT_EQ(SQL_NO_DATA, m_manager->SQLGetDiagFieldW(2, SQL_DIAG_NATIVE, &returnCode, 0, nullptr));
    EXPECT_EQ(SQL_ERROR, m_manager->SQLGetDiagFieldW(1, SQL_DIAG_MESSAGE_TEXT, text.Get(), -1, nullptr))
        << "a negative buffer length for a string field";
    EXPECT_EQ(SQL_SUCCESS, m_manager->SQLGetDiagFieldW(1, SQL_DIAG_NUMBER, &number, 0, nullptr));
    EXPECT_EQ(1, number) << "failed reads post nothing";
    // The length is 40 bytes, which is 20 UTF-16 units or 10 UTF-32 units. "ISO 9075" takes 9 with
    // its terminator and so fits under both encodings.
    EXPECT_EQ(SQL_SUCCESS, m_manager->SQLGetDiagFieldW(1, SQL_DIAG_CLASS_ORIGIN, text.Get(), 40, nullptr));
    EXPECT_EQ("ISO 9075", text.Text());
}

// Record numbers travel as SQLSMALLINT, which ends at 32767, so the count reported is capped below
// that and an application that counts up until "no data" does not overflow its counter.
TEST_P(DiagTest, ReportsAtMostThirtyTwoThousandSevenHundredSixtySixRecords)
{
    // Each warning has its own row, so the reading order equals the post order and record n
    // carries native n - 1. That makes the last readable record, 32766, the one with native 32765.
    for (int i = 0; i < 40000; ++i)
        m_manager->PostPreformattedWarning(DIAG_GENERAL_WARNING, i, ovrin_wstring(L"w"), i, -1);
    SQLINTEGER number = 0;
    EXPECT_EQ(SQL_SUCCESS, m_manager->SQLGetDiagFieldW(0, SQL_DIAG_NUMBER, &number, 0, nullptr));
    EXPECT_EQ(32766, number);
    SQLINTEGER native = -1;
    EXPECT_EQ(SQL_SUCCESS, m_manager->SQLGetDiagRecW(32766, nullptr, &native, nullptr, 0, nullptr));
    EXPECT_EQ(32765, native);
    EXPECT_EQ(SQL_NO_DATA, m_manager->SQLGetDiagRecW(32767, nullptr, &native, nullptr, 0, nullptr));
}

// Six characters need 7 units with the terminator. With 6 units the text is cut to "abcde" and
// with 1 unit only the terminator is left; both return SQL_SUCCESS_WITH_INFO, and the text is
// terminated in every case.
TEST_P(DiagTest, TruncatesStringFieldsInCharactersOrBytes)
{
    m_manager->PostPreformattedError(DIAG_GENERAL_ERROR, 1, ovrin_wstring(L"abcdef"), -1, -1);
    const SQLSMALLINT unit = static_cast<SQLSMALLINT>(WideBuffer::Unit(Encoding()));
    struct Case
    {
        bool field; // SQLGetDiagFieldW (bytes) or SQLGetDiagRecW (characters)
        SQLSMALLINT units;
        SQLRETURN result;
        const char* text;
    };
    const Case cases[] = {
        {false, 7, SQL_SUCCESS, "abcdef"},       {false, 6, SQL_SUCCESS_WITH_INFO, "abcde"},
        {false, 1, SQL_SUCCESS_WITH_INFO, ""},   {true, 7, SQL_SUCCESS, "abcdef"},
        {true, 4, SQL_SUCCESS_WITH_INFO, "abc"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.field ? "field, " : "record, ") + std::to_string(c.units) + " units");
        // The buffer is larger than any length passed in, so a write beyond the stated length
        // lands in the buffer and shows up as a wrong text.
        WideBuffer text(10, Encoding());
        SQLSMALLINT length = 0;
        // The same number of units is passed as bytes to the field call and as characters to the
        // record call. For 4 units that is 8 bytes in UTF-16 and 16 in UTF-32.
        const SQLRETURN result =
            c.field ? m_manager->SQLGetDiagFieldW(1, SQL_DIAG_MESSAGE_TEXT, text.Get(), c.units * unit, &length)
                    : m_manager->SQLGetDiagRecW(1, nullptr, nullptr, text.Get(), c.units, &length);
        EXPECT_EQ(c.result, result);
        EXPECT_EQ(c.text, text.Text());
        // The length is that of the full text without terminator, also when the text was cut, so
        // the caller can allocate and ask again. It is 6 characters for a record, and 12 or 24
        // bytes for a field.
        EXPECT_EQ(c.field ? 6 * unit : 6, length) << "the whole length";
    }
}

// Truncation is the one warning that may come once per cell, so its text is fetched once and
// shared by the records. The test covers the single post, the batch of cells and the change of
// locale.
TEST_P(DiagTest, TruncationWarningsShareOneTextPerLocale)
{
    m_manager->PostWarning(DIAG_STR_RIGHT_TRUNC_WARNING, ODBC_ERROR, TRUNCATION, {}, 1, 1);
    // A cell is given as row, then column. Together with the post for row 1 this makes three
    // records in rows 1, 2 and 3.
    const DiagManager::CellCoordinate cells[] = {{2, 1}, {3, 2}};
    m_manager->PostTruncationWarnings(cells, 2);
    const ovrin_wstring* shared = &m_manager->GetCachedTruncationWarning();
    for (SQLSMALLINT i = 1; i <= 3; ++i)
        EXPECT_EQ("01004|1001|" + TRUNCATION_TEXT, Record(i));
    EXPECT_EQ(TRUNCATION_TEXT, shared->GetAsUTF8());

    // A locale without message files: the fallback text is cached and posted once as a warning of its own.
    m_manager->Clear();
    // A new locale makes the cached text stale, so the next truncation post looks the text up
    // again, in this case without success.
    m_manager->SetLocale("fr-FR");
    m_manager->PostWarning(DIAG_STR_RIGHT_TRUNC_WARNING, ODBC_ERROR, TRUNCATION, {}, 1, 1);
    // The second post finds the fallback text already cached and adds no further fallback warning,
    // or the count would be 4 instead of 3.
    m_manager->PostWarning(DIAG_STR_RIGHT_TRUNC_WARNING, ODBC_ERROR, TRUNCATION, {}, 2, 1);
    SQLINTEGER number = 0;
    m_manager->SQLGetDiagFieldW(0, SQL_DIAG_NUMBER, &number, 0, nullptr);
    EXPECT_EQ(3, number) << "two truncation records and one fallback warning";
    EXPECT_NE(std::string::npos, Record(1).find("An error occurred while attempting to retrieve the error message"))
        << "the fallback warning has no row and comes first";
}

// The copy adds to what the target already holds. Records and flags go over, the header fields
// stay behind, and a truncation record takes the text of the target's locale instead of the
// source's.
TEST_P(DiagTest, CopiesRecordsAndFlagsButNotHeaderFields)
{
    std::unique_ptr<DiagManager> target = NewManager();
    m_manager->CopyDiagnosticsTo(*target);
    EXPECT_FALSE(target->HasWarning() || target->HasError()) << "an empty source copies nothing";

    // Gives the source a row count of 5, so that the 0 read from the target at the end proves that
    // header fields are left out.
    FixedResult result(Ovrin::DSI::DSI_ROWCOUNT, 5, true);
    m_manager->OnNewResult(result);
    m_manager->PostWarning(DIAG_STR_RIGHT_TRUNC_WARNING, ODBC_ERROR, TRUNCATION, {}, 1, 1);
    m_manager->PostPreformattedError(DIAG_GENERAL_ERROR, 9, ovrin_wstring(L"own"), 2, 1);
    // The locale must be set before the copy. It has no message files, so the target has to make
    // its own fallback text, which differs from the source's and shows whose text the copied
    // record uses.
    target->SetLocale("fr-FR");
    m_manager->CopyDiagnosticsTo(*target);
    EXPECT_TRUE(target->HasWarning() && target->HasError());
    SQLINTEGER number = 0;
    target->SQLGetDiagFieldW(0, SQL_DIAG_NUMBER, &number, 0, nullptr);
    EXPECT_EQ(3, number) << "the target's own fallback warning and the two copies";
    bool truncationFound = false;
    for (SQLSMALLINT i = 1; i <= number; ++i)
    {
        // The truncation record is found by its SQLSTATE and not by position, as the target's own
        // fallback warning shares the list. The text is the part after the last bar.
        const std::string record = Record(*target, i);
        if (0 == record.find("01004"))
        {
            truncationFound = true;
            EXPECT_EQ(target->GetCachedTruncationWarning().GetAsUTF8(), record.substr(record.rfind('|') + 1))
                << "the target's truncation text";
        }
    }
    EXPECT_TRUE(truncationFound);
    SQLLEN rowCount = 99;
    target->SQLGetDiagFieldW(0, SQL_DIAG_ROW_COUNT, &rowCount, 0, nullptr);
    EXPECT_EQ(0, rowCount) << "header fields are not copied";
}

// One manager serves all cases in turn, so each new result must overwrite what the one before it
// left. -1 stands for a count that is not known or does not apply to the type of result.
TEST_P(DiagTest, SetsHeaderFieldsFromResults)
{
    struct Case
    {
        Ovrin::DSI::DSIResultType type;
        std::uint64_t count;
        bool known;
        SQLLEN rowCount;
        SQLLEN cursorRowCount;
    };
    // Only one of the two counts is filled: the affected rows for a row count result, the cursor's
    // rows for a result set. Counts that do not fit a signed 64-bit number become -1; 1 << 63 is
    // one more than the largest such number.
    const Case cases[] = {
        {Ovrin::DSI::DSI_ROWCOUNT, 5, true, 5, -1},
        {Ovrin::DSI::DSI_RESULTSET, 7, true, -1, 7},
        {Ovrin::DSI::DSI_RESULTSET, 0, false, -1, -1},                           // count not known
        {Ovrin::DSI::DSI_ROWCOUNT, Ovrin::DSI::ROW_COUNT_UNKNOWN, true, -1, -1}, // all ones
        {Ovrin::DSI::DSI_ROWCOUNT, std::uint64_t(1) << 63, true, -1, -1},        // beyond a signed count
    };
    for (const Case& c : cases)
    {
        FixedResult result(c.type, c.count, c.known);
        m_manager->OnNewResult(result);
        // The variables start at 0, a value that no case expects, so a field that is not written
        // fails the test.
        SQLLEN rowCount = 0;
        SQLLEN cursorRowCount = 0;
        SQLINTEGER code = 0;
        m_manager->SQLGetDiagFieldW(0, SQL_DIAG_ROW_COUNT, &rowCount, 0, nullptr);
        m_manager->SQLGetDiagFieldW(0, SQL_DIAG_CURSOR_ROW_COUNT, &cursorRowCount, 0, nullptr);
        m_manager->SQLGetDiagFieldW(0, SQL_DIAG_DYNAMIC_FUNCTION_CODE, &code, 0, nullptr);
        EXPECT_EQ(c.rowCount, rowCount);
        EXPECT_EQ(c.cursorRowCount, cursorRowCount);
        EXPECT_EQ(19, code) << "DELETE WHERE";
    }
    WideBuffer function(20, Encoding());
    EXPECT_EQ(SQL_SUCCESS,
              m_manager->SQLGetDiagFieldW(0, SQL_DIAG_DYNAMIC_FUNCTION, function.Get(),
                                          static_cast<SQLSMALLINT>(20 * WideBuffer::Unit(Encoding())), nullptr));
    EXPECT_EQ("DELETE WHERE", function.Text());
    // Without a result the fields go back to 0 and not to -1, which keeps "nothing was executed"
    // apart from "count not known". The 9s below show that both are written.
    m_manager->OnNoResult();
    SQLLEN rowCount = 9;
    SQLINTEGER code = 9;
    m_manager->SQLGetDiagFieldW(0, SQL_DIAG_ROW_COUNT, &rowCount, 0, nullptr);
    m_manager->SQLGetDiagFieldW(0, SQL_DIAG_DYNAMIC_FUNCTION_CODE, &code, 0, nullptr);
    EXPECT_EQ(0, rowCount);
    EXPECT_EQ(0, code);
}

// A manager reads the driver's locale setting only when asked before one is set (a handle made under another takes
// that one's at once), and the names handles leave empty read as empty texts.
TEST_P(DiagTest, TheLocaleSetFirstWinsAndEmptyNamesReadEmpty)
{
    // This must be the first use of the locale on this manager, since setting one earlier would
    // hide the default.
    EXPECT_EQ("en-US", m_manager->GetLocale()) << "the setting's default, read on first use";
    std::unique_ptr<DiagManager> child = NewManager();
    child->SetLocale("fr-FR");
    EXPECT_EQ("fr-FR", child->GetLocale());
    // The second value differs from the first, so a later call still replaces the locale that was
    // set before.
    child->SetLocale("en-US");
    EXPECT_EQ("en-US", child->GetLocale());

    // The names are record fields, so a record has to exist; otherwise the reads would answer "no
    // data".
    m_manager->PostPreformattedWarning(DIAG_GENERAL_WARNING, 1, ovrin_wstring(L"w"), -1, -1);
    for (const SQLSMALLINT field : {SQL_DIAG_SERVER_NAME, SQL_DIAG_CONNECTION_NAME})
    {
        WideBuffer name(8, Encoding());
        // An empty name is a success with length 0 and an empty, terminated text. The 99 would
        // remain if the length were not written.
        SQLSMALLINT length = 99;
        EXPECT_EQ(SQL_SUCCESS,
                  m_manager->SQLGetDiagFieldW(1, field, name.Get(),
                                              static_cast<SQLSMALLINT>(8 * WideBuffer::Unit(Encoding())), &length))
            << field;
        EXPECT_EQ("", name.Text()) << field;
        EXPECT_EQ(0, length) << field;
    }
}

// Clear moves the records into a pool, and later posts take them from there. Ten posts in each of
// three rounds therefore leave 10 pooled records and not 20 or 30, so repeated calls on one handle
// need no new records.
TEST_P(DiagTest, ClearKeepsRecordsForReuse)
{
    for (int round = 0; round < 3; ++round)
    {
        for (int i = 0; i < 10; ++i)
            m_manager->PostPreformattedWarning(DIAG_GENERAL_WARNING, i, ovrin_wstring(L"w"), -1, -1);
        m_manager->Clear();
        EXPECT_FALSE(m_manager->HasWarning());
        EXPECT_EQ(10u, m_manager->GetPooledRecordCount()) << "no new record after the first round";
    }
    // Pooled records are no longer visible to the application.
    EXPECT_EQ(SQL_NO_DATA, m_manager->SQLGetDiagRecW(1, nullptr, nullptr, nullptr, 0, nullptr));
}

// A mapper turns the row of a parameter set as the data source counts it into the application's
// row. The truncation cells are left as they are while it is registered.
TEST_P(DiagTest, MapsParameterSetRowsWhileAMapperIsRegistered)
{
    struct PlusHundred : ParameterSetMapper
    {
        long MapDSIIParameterSetToApplicationParameterSet(long in_row) const override { return in_row + 100; }
    } mapper;
    m_manager->RegisterParameterSetMapper(mapper);
    // One mapper at a time: registering again throws even for the same object, and so does
    // unregistering when none is registered.
    EXPECT_THROW(m_manager->RegisterParameterSetMapper(mapper), std::runtime_error);
    m_manager->PostPreformattedError(DIAG_GENERAL_ERROR, 1, ovrin_wstring(L"mapped"), 3, 1);
    const DiagManager::CellCoordinate cell{4, 1};
    m_manager->PostTruncationWarnings(&cell, 1);
    // The mapper lives on this function's stack while the manager belongs to the fixture, so it is
    // unregistered before the function ends. The rows are read after this, which shows that the
    // mapping happens when a record is posted.
    m_manager->UnregisterParameterSetMapper(mapper);
    EXPECT_THROW(m_manager->UnregisterParameterSetMapper(mapper), std::runtime_error);
    SQLLEN first = 0;
    SQLLEN second = 0;
    m_manager->SQLGetDiagFieldW(1, SQL_DIAG_ROW_NUMBER, &first, 0, nullptr);
    m_manager->SQLGetDiagFieldW(2, SQL_DIAG_ROW_NUMBER, &second, 0, nullptr);
    // The mapped row also decides the order. The error was posted for row 3 but is stored as 103,
    // so the truncation in row 4 is read first.
    EXPECT_EQ(4, first) << "truncation rows are not mapped";
    EXPECT_EQ(103, second);
}

// One class carries both outcomes of a cell conversion, and its first argument decides which flag
// is raised. Both posts are for row 1, so the rank puts the later error in front of the warning.
TEST_P(DiagTest, PostsCellWarningsAndErrors)
{
    m_manager->PostDataWarningOrError(DataWarningOrError(false, DIAG_STR_RIGHT_TRUNC_WARNING, TRUNCATION, 1, 2));
    EXPECT_TRUE(m_manager->HasWarning());
    EXPECT_FALSE(m_manager->HasError());
    m_manager->PostDataWarningOrError(DataWarningOrError(true, DIAG_STR_RIGHT_TRUNC_ERR, TRUNCATION, 1, 3));
    EXPECT_TRUE(m_manager->HasError());
    EXPECT_EQ("22001|1001|" + TRUNCATION_TEXT, Record(1));
    EXPECT_EQ("01004|1001|" + TRUNCATION_TEXT, Record(2));
}

// A refused argument or operation reaches the application as what was refused, never as a source file and line.
TEST_P(DiagTest, RefusedArgumentsAndOperationsNameNoSourceFileOrLine)
{
    struct Case
    {
        const char* provoked;
        std::function<void()> call;
        std::string expected; // SQLSTATE|native|text
    };
    // A refused operation gives 3035 with the name of the operation, a refused argument 3033
    // without any detail. Both arrive as the general error HY000.
    const Case cases[] = {
        {"an attribute read with the getter of another type",
         []
         {
             AutoPtr<AttributeData> value(AttributeData::MakeNewInt16AttributeData(1));
             (void)value->GetWStringValue();
         },
         "HY000|3035|[Ovrin][Support] (3035) Invalid operation GetWStringValue."},
        {"a spent diagnostic builder",
         []
         {
             // A builder can build only once: the first call uses it up and the second must throw.
             LocalizableDiagnosticBuilder builder(1, ovrin_wstring(L"Key"), 0);
             (void)builder.Build(false);
             (void)builder.Build(false);
         },
         "HY000|3035|[Ovrin][Support] (3035) Invalid operation LocalizableDiagnosticBuilder::Build."},
        {"a time as text with ten fraction digits", [] { (void)TDWTime("01:02:03", 8, true).ToString(10, false); },
         "HY000|3033|[Ovrin][Support] (3033) Invalid argument."},
        {"an invalid time as text",
         []
         {
             // An hour of 25 can be stored in the field; the check comes when the time is turned
             // into text.
             TDWTime time;
             time.Hour = 25;
             (void)time.ToString(0, false);
         },
         "HY000|3035|[Ovrin][Support] (3035) Invalid operation ToString."},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<DiagManager> manager = NewManager();
        try
        {
            c.call();
            ADD_FAILURE() << c.provoked << ": nothing thrown";
        }
        catch (const ErrorException& e)
        {
            manager->PostError(e);
        }
        const std::string record = Record(*manager, 1);
        EXPECT_EQ(c.expected, record) << c.provoked;
        // These marks would betray a path or a source position in the text. The expected texts
        // contain none of them, so the loop guards against additions to a message as well.
        for (const char* mark : {".cpp", ".h", "line", "/"})
            EXPECT_EQ(std::string::npos, record.find(mark)) << c.provoked << ": " << record;
    }
}

// The server's notices of one call are kept up to the bound, then counted in one record; errors and other warnings
// are never dropped, and the next call starts a new count.
TEST_P(DiagTest, NoticesBeyondTheBoundAreCountedInOneRecord)
{
    const std::uint32_t bound = DiagManager::MAX_NOTICE_RECORDS;
    // The second round repeats the first after Clear and expects the same records, so neither the
    // count of dropped notices nor the counting record may survive a Clear.
    for (int round = 0; round < 2; ++round)
    {
        m_manager->Clear();
        // Posts 250 notices more than are kept. Notices 1 to the bound become records of their own
        // and the rest only raise the number in the counting record.
        for (std::uint32_t i = 1; i <= bound + 250; ++i)
        {
            m_manager->PostPreformattedWarning(DIAG_GENERAL_WARNING, 0,
                                               ovrin_wstring(("NOTICE:  n" + std::to_string(i)).c_str()), -1, -1);
            // The error comes when 100 notices have already been dropped, so it shows that a full
            // list of notices still lets errors in.
            if (i == bound + 100)
                m_manager->PostPreformattedError(DIAG_GENERAL_ERROR, 7, ovrin_wstring(L"an error"), -1, -1);
        }
        m_manager->PostWarning(DIAG_STR_RIGHT_TRUNC_WARNING, ODBC_ERROR, TRUNCATION, -1, -1);
        SQLLEN count = 0;
        ASSERT_EQ(SQL_SUCCESS, m_manager->SQLGetDiagFieldW(0, SQL_DIAG_NUMBER, &count, 0, nullptr));
        EXPECT_EQ(static_cast<SQLLEN>(bound) + 3, count) << "the kept notices, the counting record, the error and "
                                                            "the truncation";
        EXPECT_EQ("HY000|7|an error", Record(1)) << "errors rank first and are never dropped";
        // Records of equal row and rank keep their post order. The error takes place 1, so notice
        // n is record n + 1, and the counting record, made when the first notice was dropped,
        // comes after the last kept one and before the later truncation.
        EXPECT_EQ("01000|0|NOTICE:  n1", Record(2));
        EXPECT_EQ("01000|0|NOTICE:  n" + std::to_string(bound), Record(static_cast<SQLSMALLINT>(bound + 1)));
        EXPECT_EQ("01000|1919|[Ovrin][ODBC] (1919) 250 more notices of the server came in this call than the " +
                      std::to_string(bound) + " kept.",
                  Record(static_cast<SQLSMALLINT>(bound + 2)))
            << "posted without word of a log: no claim about one";
        EXPECT_EQ("01004|1001|" + TRUNCATION_TEXT, Record(static_cast<SQLSMALLINT>(bound + 3)));
    }
}

/// A log with a file whose name it counts being asked for, and a write failure the test arms.
class FileLog : public OvrinTest::RecordingLogger
{
public:
    FileLog(LogLevel in_level, const std::string& in_file) : OvrinTest::RecordingLogger(in_level), file(in_file) {}
    // Counts the calls, which is why the counter is mutable: the method is const, and the tests
    // check that the name is asked for only once per call.
    std::string GetLogFile() const override
    {
        ++fileAsked;
        return file;
    }
    bool HasWriteFailure() const override { return failure; }
    // Hands the failure over and clears it, so a second call returns false and leaves both outputs
    // untouched. HasWriteFailure only looks and clears nothing.
    bool TakeWriteFailure(std::string& out_file, std::string& out_error) override
    {
        if (!failure)
            return false;
        failure = false;
        out_file = file;
        out_error = "No space left on device";
        return true;
    }
    std::string file;
    mutable int fileAsked = 0;
    bool failure = false;
};

// The record that counts the notices past the bound says only what is true of every one of them: that the log's
// file has them all (naming it), how many it did not write, or that the log's level keeps none and which level
// would (naming the setting); a notice posted without word of the log, or a log without a file, gets no claim. The
// log's file is asked for once per call.
TEST_P(DiagTest, TheCountingRecordSaysWhatTheLogDidWithTheDroppedNotices)
{
    const std::uint32_t bound = DiagManager::MAX_NOTICE_RECORDS;
    // A format string whose two places take the same code: the native error and the number inside
    // the message. The code tells the outcomes apart: 1916 all written, 1917 kept out by the
    // level, 1918 some not written, 1919 no claim.
    const std::string head = "01000|%d|[Ovrin][ODBC] (%d) 250 more notices of the server came in this call than the " +
                             std::to_string(bound) + " kept";
    const struct
    {
        const char* pins;
        LogLevel level;          // the log's level
        const char* file;        // its file ("" for none)
        std::uint32_t unwritten; // of the 250 dropped ones, these were not written
        bool oneWithoutWord;     // one of them comes through PostPreformattedWarning
        bool reposted;           // every notice passed on by a listener that stands in (Repost)
        int code;
        std::string tail;
    } cases[] = {
        {"logging off", LOG_OFF, "/logs/c.log", 250, false, false, 1917,
         ", and they were not logged: the connection's LogLevel is 0 (Off); LogLevel 4 (Info) or higher writes every "
         "notice into the connection's log."},
        {"a level below the notices'", LOG_ERROR, "/logs/c.log", 250, false, false, 1917,
         ", and they were not logged: the connection's LogLevel is 2 (Error); LogLevel 4 (Info) or higher writes "
         "every notice into the connection's log."},
        {"every one written", LOG_INFO, "/logs/c.log", 0, false, false, 1916,
         "; the connection's log /logs/c.log has every notice."},
        {"a level above the notices'", LOG_TRACE, "/logs/c.log", 0, false, false, 1916,
         "; the connection's log /logs/c.log has every notice."},
        {"some not written", LOG_INFO, "/logs/c.log", 3, false, false, 1918,
         "; 3 of them were not written to the connection's log /logs/c.log."},
        {"none written (a file that never opened)", LOG_DEBUG, "/logs/c.log", 250, false, false, 1918,
         "; 250 of them were not written to the connection's log /logs/c.log."},
        {"a log without a file", LOG_INFO, "", 0, false, false, 1919, "."},
        {"one without word of the log", LOG_INFO, "/logs/c.log", 0, true, false, 1919, "."},
        {"passed on by a listener that stands in", LOG_INFO, "/logs/c.log", 2, false, true, 1918,
         "; 2 of them were not written to the connection's log /logs/c.log."},
    };
    for (const auto& c : cases)
    {
        // A new log for each case starts the counter of file requests at 0.
        FileLog log(c.level, c.file);
        m_manager->Clear();
        for (std::uint32_t i = 1; i <= bound + 250; ++i)
        {
            const ovrin_wstring text(("NOTICE:  n" + std::to_string(i)).c_str());
            // The running number among the dropped notices, 0 while notices are still kept; the
            // notice at bound + 100 gets 100.
            const std::uint32_t dropped = i > bound ? i - bound : 0;
            // A single dropped notice without word of the log is enough to take away the claim for
            // all 250, so the result is 1919 although the other 249 were written.
            if (c.oneWithoutWord && 100 == dropped)
            {
                m_manager->PostPreformattedWarning(DIAG_GENERAL_WARNING, 0, text, -1, -1);
                continue;
            }
            // The first dropped notices are the unwritten ones. With 3 unwritten, numbers 1 to 3
            // count as not written and 4 to 250 as written. Below LOG_INFO nothing is written,
            // whatever the case says.
            const bool written = c.level >= LOG_INFO && (0 == dropped || dropped > c.unwritten);
            const NoticeLogging logging{LOG_INFO, c.level, written, &log};
            // The listener that stands in must pass the logging details on with the post. Without
            // them the manager would know nothing of the log and answer 1919 instead of 1918.
            if (c.reposted)
                ForwardingWarningListener::Repost(*m_manager,
                                                  WarningListenerPost{false, true, DIAG_GENERAL_WARNING, nullptr, 0,
                                                                      text, nullptr, -1, -1, &logging});
            else
                m_manager->PostNotice(text, logging);
        }
        char expectedHead[256];
        std::snprintf(expectedHead, sizeof(expectedHead), head.c_str(), c.code, c.code);
        // No error is posted here, so notice n is record n and the counting record follows
        // directly at bound + 1.
        EXPECT_EQ("01000|0|NOTICE:  n" + std::to_string(bound), Record(static_cast<SQLSMALLINT>(bound))) << c.pins;
        EXPECT_EQ(expectedHead + c.tail, Record(static_cast<SQLSMALLINT>(bound + 1))) << c.pins;
        // The name is fetched once and not for each of the 250 dropped notices, and this also
        // holds when the final text does not name the file.
        EXPECT_EQ(1, log.fileAsked) << c.pins;
    }
}

// A log's write failure becomes one 01000 record of the next diagnostics that ask, with the file and the system's
// error; it is taken once, and a handle without a log asks nothing.
TEST_P(DiagTest, ALogWriteFailureIsOneRecordOnce)
{
    FileLog log(LOG_INFO, "/logs/c.log");
    // Neither a log without a failure nor a missing log may leave a record.
    m_manager->PostLogWriteFailure(&log);
    m_manager->PostLogWriteFailure(nullptr);
    EXPECT_FALSE(m_manager->HasWarning()) << "nothing failed";
    log.failure = true;
    m_manager->PostLogWriteFailure(&log);
    ASSERT_TRUE(m_manager->HasWarning());
    EXPECT_EQ("01000|1920|[Ovrin][ODBC] (1920) A line could not be written to the log file /logs/c.log: No space left "
              "on device. The log may miss lines from here on; the work goes on.",
              Record(1));
    m_manager->Clear();
    // The first report took the failure from the log, so after Clear there is nothing left to
    // post.
    m_manager->PostLogWriteFailure(&log);
    EXPECT_FALSE(m_manager->HasWarning()) << "reported once";
}

// Runs every TEST_P above once per encoding, with Utf16 or Utf32 in the test name. The rank test
// is a plain TEST and runs once, since it involves no text buffers.
INSTANTIATE_TEST_SUITE_P(DriverManagerEncodings, DiagTest, ::testing::Values(ENC_UTF_16LE, ENC_UTF_32LE),
                         [](const ::testing::TestParamInfo<EncodingType>& in_info)
                         { return ENC_UTF_16LE == in_info.param ? std::string("Utf16") : std::string("Utf32"); });
} // namespace
