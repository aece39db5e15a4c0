// The statement state table: every statement function in every state from S1 to S7, through the statement's
// operations on the in-memory test driver: the return code, the SQLSTATE of a refusal, the state that follows and the
// data-store calls made.
#include "ODBC/Statement/Statement.h"

#include "DSI/DSIConnPropertyKey.h"
#include "DSI/IConnection.h"
#include "ODBC/Connection/Connection.h"
#include "ODBC/DmTextTestSupport.h"
#include "ODBC/QueryManager/QueryManager.h"
#include "ODBC/Statement/StatementState1.h"
#include "ODBC/Statement/StatementState10.h"
#include "ODBC/Statement/StatementState2.h"
#include "ODBC/Statement/StatementState3.h"
#include "ODBC/Statement/StatementState4.h"
#include "ODBC/Statement/StatementState5.h"
#include "ODBC/Statement/StatementState6.h"
#include "ODBC/Statement/StatementState7.h"
#include "ODBC/Statement/StatementState8.h"
#include "ODBC/Statement/StatementState9.h"
#include "ODBC/StatementTestSupport.h"
#include "Support/AttributeData.h"
#include "Support/AutoPtr.h"
#include "Support/Variant.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace StatementStateTableTestSupport
{
using Ovrin::ODBC::Statement;

using StatementTestSupport::FirstSqlState;
using StatementTestSupport::StateNumber;

/// The text of the statement's first record.
std::string FirstMessage(Statement& in_statement)
{
    std::vector<unsigned char> state(6 * 4, 0);
    SQLINTEGER native = 0;
    std::vector<unsigned char> text(512 * 4, 0);
    SQLSMALLINT length = 0;
    in_statement.GetDiagManager().SQLGetDiagRecW(1, reinterpret_cast<wchar_t*>(state.data()), &native,
                                                 reinterpret_cast<wchar_t*>(text.data()), 512, &length);
    return DmTextTestSupport::DmText::Read(text);
}

class StatementStateTableTest : public StatementTestSupport::WithConnectedConnection
{
protected:
    /// The test driver keeps a journal of the data-store calls of each statement.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartEnvironment(
            SQL_OV_ODBC3_80, {{"DriverProperty2", "1"}, {"EnableODBCHandleValidation", "1"}, {"RecordCalls", "1"}}));
        m_connection = &NewConnection();
        ASSERT_NO_FATAL_FAILURE(Connect(*m_connection));
    }

    /// A statement driven through its operations into state n (1 to 7).
    Statement* StatementIn(int in_state, void** out_handle)
    {
        Statement* statement = AllocStatement(*m_connection, out_handle);
        DmTextTestSupport::DmText rowCount("ROWCOUNT 3");
        DmTextTestSupport::DmText rows("ROWS 5");
        switch (in_state)
        {
        case 2:
            EXPECT_EQ(SQL_SUCCESS, statement->SQLPrepareW(rowCount.Get(), SQL_NTS)) << FirstMessage(*statement);
            break;
        case 3:
            EXPECT_EQ(SQL_SUCCESS, statement->SQLPrepareW(rows.Get(), SQL_NTS)) << FirstMessage(*statement);
            break;
        case 4:
            EXPECT_EQ(SQL_SUCCESS, statement->SQLExecDirectW(rowCount.Get(), SQL_NTS));
            break;
        case 5:
        case 6:
        case 7:
            EXPECT_EQ(SQL_SUCCESS, statement->SQLExecDirectW(rows.Get(), SQL_NTS));
            if (6 == in_state)
            {
                EXPECT_EQ(SQL_SUCCESS, statement->SQLFetch());
            }
            if (7 == in_state)
            {
                unsigned long count = 0;
                unsigned short status[1] = {};
                EXPECT_EQ(SQL_SUCCESS, statement->SQLExtendedFetch(SQL_FETCH_NEXT, 0, &count, status));
            }
            break;
        default:
            break;
        }
        EXPECT_EQ(in_state, StateNumber(*statement)) << "set-up of state " << in_state;
        return statement;
    }
};

/// One statement function with fixed arguments.
struct Operation
{
    const char* name;
    std::function<SQLRETURN(Statement&)> call;
};

/// The buffers the calls write to.
struct Buffers
{
    std::int32_t value = 0;
    long indicator = 0;
    wchar_t text[64] = {};
    short shortValue = 0;
    unsigned long size = 0;
    long numeric = 0;
    unsigned short statuses[4] = {};
    unsigned long count = 0;
    void* token = nullptr;
};

Buffers g_buffers;

const std::vector<Operation>& Operations()
{
    static const std::vector<Operation> operations = {
        {"SQLBindCol", [](Statement& s)
         { return s.SQLBindCol(1, SQL_C_SLONG, &g_buffers.value, sizeof(std::int32_t), &g_buffers.indicator); }},
        {"SQLBindParameter",
         [](Statement& s)
         {
             return s.SQLBindParameter(1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &g_buffers.value, 0,
                                       &g_buffers.indicator);
         }},
        {"SQLCancel", [](Statement& s) { return s.SQLCancel(); }},
        {"SQLCloseCursor", [](Statement& s) { return s.SQLCloseCursor(); }},
        {"SQLColAttributeW", [](Statement& s)
         { return s.SQLColAttributeW(1, SQL_DESC_COUNT, nullptr, 0, &g_buffers.shortValue, &g_buffers.numeric); }},
        {"SQLDescribeColW",
         [](Statement& s)
         {
             return s.SQLDescribeColW(1, g_buffers.text, 64, &g_buffers.shortValue, &g_buffers.shortValue,
                                      &g_buffers.size, &g_buffers.shortValue, &g_buffers.shortValue);
         }},
        {"SQLDescribeParam",
         [](Statement& s)
         {
             return s.SQLDescribeParam(1, &g_buffers.shortValue, &g_buffers.size, &g_buffers.shortValue,
                                       &g_buffers.shortValue);
         }},
        {"EndTransaction", [](Statement& s) { return s.EndTransaction(SQL_COMMIT, false); }},
        {"SQLExecDirectW",
         [](Statement& s)
         {
             DmTextTestSupport::DmText text("ROWS 2");
             return s.SQLExecDirectW(text.Get(), SQL_NTS);
         }},
        {"SQLExecute", [](Statement& s) { return s.SQLExecute(); }},
        {"SQLExtendedFetch",
         [](Statement& s) { return s.SQLExtendedFetch(SQL_FETCH_NEXT, 0, &g_buffers.count, g_buffers.statuses); }},
        {"SQLFetch", [](Statement& s) { return s.SQLFetch(); }},
        {"SQLFetchScroll", [](Statement& s) { return s.SQLFetchScroll(SQL_FETCH_NEXT, 0); }},
        {"SQLFreeStmt(SQL_CLOSE)", [](Statement& s) { return s.SQLFreeStmt(SQL_CLOSE); }},
        {"SQLGetCursorNameW",
         [](Statement& s) { return s.SQLGetCursorNameW(g_buffers.text, 64, &g_buffers.shortValue); }},
        {"SQLGetData", [](Statement& s)
         { return s.SQLGetData(1, SQL_C_SLONG, &g_buffers.value, sizeof(std::int32_t), &g_buffers.indicator); }},
        {"SQLGetStmtAttrW(ROW_NUMBER)",
         [](Statement& s) { return s.SQLGetStmtAttrW(SQL_ATTR_ROW_NUMBER, &g_buffers.size, 0, nullptr); }},
        {"SQLMoreResults", [](Statement& s) { return s.SQLMoreResults(); }},
        {"SQLNumParams", [](Statement& s) { return s.SQLNumParams(&g_buffers.shortValue); }},
        {"SQLNumResultCols", [](Statement& s) { return s.SQLNumResultCols(&g_buffers.shortValue); }},
        {"SQLParamData", [](Statement& s) { return s.SQLParamData(&g_buffers.token); }},
        {"SQLPrepareW",
         [](Statement& s)
         {
             DmTextTestSupport::DmText text("ROWS 2");
             return s.SQLPrepareW(text.Get(), SQL_NTS);
         }},
        {"SQLPutData", [](Statement& s) { return s.SQLPutData(&g_buffers.value, 4); }},
        {"SQLRowCount", [](Statement& s) { return s.SQLRowCount(&g_buffers.numeric); }},
        {"SQLSetCursorNameW",
         [](Statement& s)
         {
             DmTextTestSupport::DmText name("CURSOR_A");
             return s.SQLSetCursorNameW(name.Get(), SQL_NTS);
         }},
        {"SQLSetPos", [](Statement& s) { return s.SQLSetPos(1, SQL_POSITION, SQL_LOCK_NO_CHANGE); }},
        {"ExecuteCatalogFunction(SQLTables)",
         [](Statement& s)
         {
             return s.ExecuteCatalogFunction(Ovrin::ODBC::CATALOG_FUNCTION_TABLES,
                                             {Ovrin::Support::Variant(), Ovrin::Support::Variant(),
                                              Ovrin::Support::Variant(Ovrin::Support::ovrin_wstring(L"%")),
                                              Ovrin::Support::Variant()});
         }},
        {"SQLSetStmtAttrW(CURSOR_TYPE)", [](Statement& s)
         { return s.SQLSetStmtAttrW(SQL_ATTR_CURSOR_TYPE, reinterpret_cast<void*>(SQL_CURSOR_FORWARD_ONLY), 0); }},
    };
    return operations;
}

/// One row of the table: per state 1 to 7 either a refusal's SQLSTATE (SQL_ERROR, the state unchanged) or
/// "<SQLRETURN>><next state>".
struct TableRow
{
    const char* operation;
    std::array<const char*, 7> cells;
};

// clang-format off
const TableRow TABLE[] = {
    //  operation                       S1         S2         S3         S4         S5         S6         S7
    {"SQLBindCol",                   {"0>1",     "0>2",     "0>3",     "0>4",     "0>5",     "0>6",     "0>7"}},
    {"SQLBindParameter",             {"0>1",     "0>2",     "0>3",     "0>4",     "0>5",     "0>6",     "0>7"}},
    // ODBC 3, nothing running: no state closes its cursor.
    {"SQLCancel",                    {"0>1",     "0>2",     "0>3",     "0>4",     "0>5",     "0>6",     "0>7"}},
    // R16: executed directly, so the cursor states close to S1.
    {"SQLCloseCursor",               {"24000",   "24000",   "24000",   "24000",   "0>1",     "0>1",     "0>1"}},
    // R19 answers the count in S2 and S4; R20 every field.
    {"SQLColAttributeW",             {"HY010",   "0>2",     "0>3",     "0>4",     "0>5",     "0>6",     "0>7"}},
    {"SQLDescribeColW",              {"HY010",   "07005",   "0>3",     "24000",   "0>5",     "0>6",     "0>7"}},
    // R21 reads the IPD record, which a statement without markers does not have.
    {"SQLDescribeParam",             {"HY010",   "07009",   "07009",   "HY010",   "HY010",   "HY010",   "HY010"}},
    // R17 with the driver's SQL_CB_CLOSE: S4 to S7 of a direct execution end in S1.
    {"EndTransaction",               {"0>1",     "0>2",     "0>3",     "0>1",     "0>1",     "0>1",     "0>1"}},
    // R1, R2; R3 refuses while the driver does not allow a cursor to be abandoned.
    {"SQLExecDirectW",               {"0>5",     "0>5",     "0>5",     "0>5",     "24000",   "24000",   "24000"}},
    // R7 by the prepared expectation; R8 and R9 refuse a query not prepared by SQLPrepare.
    {"SQLExecute",                   {"HY010",   "0>4",     "0>5",     "HY010",   "HY010",   "HY010",   "HY010"}},
    {"SQLExtendedFetch",             {"HY010",   "HY010",   "HY010",   "24000",   "0>7",     "HY010",   "0>7"}},
    {"SQLFetch",                     {"HY010",   "HY010",   "HY010",   "24000",   "0>6",     "0>6",     "HY010"}},
    {"SQLFetchScroll",               {"HY010",   "HY010",   "HY010",   "24000",   "0>6",     "0>6",     "HY010"}},
    // R15, R16.
    {"SQLFreeStmt(SQL_CLOSE)",       {"0>1",     "0>2",     "0>3",     "0>1",     "0>1",     "0>1",     "0>1"}},
    {"SQLGetCursorNameW",            {"0>1",     "0>2",     "0>3",     "0>4",     "0>5",     "0>6",     "0>7"}},
    // R24: S5 has not fetched yet.
    {"SQLGetData",                   {"HY010",   "HY010",   "HY010",   "24000",   "24000",   "0>6",     "0>7"}},
    // R25.
    {"SQLGetStmtAttrW(ROW_NUMBER)",  {"24000",   "24000",   "24000",   "24000",   "24000",   "0>6",     "0>7"}},
    // R18: one result only; not prepared by SQLPrepare, so S4 to S7 end in S1.
    {"SQLMoreResults",               {"100>1",   "100>2",   "100>3",   "100>1",   "100>1",   "100>1",   "100>1"}},
    {"SQLNumParams",                 {"HY010",   "0>2",     "0>3",     "0>4",     "0>5",     "0>6",     "0>7"}},
    {"SQLNumResultCols",             {"HY010",   "0>2",     "0>3",     "0>4",     "0>5",     "0>6",     "0>7"}},
    {"SQLParamData",                 {"HY010",   "HY010",   "HY010",   "HY010",   "HY010",   "HY010",   "HY010"}},
    // R4, R5; R6 refuses without cursor abandonment.
    {"SQLPrepareW",                  {"0>3",     "0>3",     "0>3",     "0>3",     "24000",   "24000",   "24000"}},
    {"SQLPutData",                   {"HY010",   "HY010",   "HY010",   "HY010",   "HY010",   "HY010",   "HY010"}},
    {"SQLRowCount",                  {"HY010",   "HY010",   "HY010",   "0>4",     "0>5",     "0>6",     "0>7"}},
    {"SQLSetCursorNameW",            {"0>1",     "0>2",     "0>3",     "24000",   "24000",   "24000",   "24000"}},
    // R22: a forward-only cursor never positions.
    {"SQLSetPos",                    {"HY010",   "HY010",   "HY010",   "24000",   "24000",   "HY109",   "HY109"}},
    // R26.
    // R10, R11; R12 refuses without cursor abandonment.
    {"ExecuteCatalogFunction(SQLTables)", {"0>5", "0>5",  "0>5",     "0>5",     "24000",   "24000",   "24000"}},
    {"SQLSetStmtAttrW(CURSOR_TYPE)", {"0>1",     "HY011",   "HY011",   "24000",   "24000",   "24000",   "24000"}},
};
// clang-format on

/// The data-store calls of the cells that make any, as the test driver's journal notes them; every other cell of
/// the table makes none.
struct CallsRow
{
    const char* operation;
    const char* states; // the states of the row (digits) whose cells make these calls
    const char* calls;
};

// clang-format off
const CallsRow CALLS[] = {
    // The driver's semantics hear of every binding, before the checks and once it is stored.
    {"SQLBindParameter",                  "1234567", "SqlBindParameterPreHook 1 1 -16 4 0 0 1 0 1, "
                                                     "SqlBindParameterPostHook 1 1 -16 4 0 0 0 0 4 0 -16"},
    // R20 lets the semantics see a numeric answer (R19 answers the count itself).
    {"SQLColAttributeW",                  "3567",    "SQLColAttributeNumericPostHook 1001 2 C1"},
    // R16: closing the cursor closes the result's cursor.
    {"SQLCloseCursor",                    "567",  "CloseCursor"},
    // R17 with SQL_CB_CLOSE.
    {"EndTransaction",                    "567",  "CloseCursor"},
    // R1, R2: the old query and its data engine are dropped, a new engine prepares and executes the text.
    {"SQLExecDirectW",                    "1234", "CreateDataEngine, Prepare, FinalizePushedParamData, Execute"},
    // R7: the prepared query executes (no value was pushed).
    {"SQLExecute",                        "23",   "FinalizePushedParamData, Execute"},
    // R13, R14: one row.
    {"SQLExtendedFetch",                  "57",   "MoveToNextRow"},
    {"SQLFetch",                          "56",   "MoveToNextRow"},
    {"SQLFetchScroll",                    "56",   "MoveToNextRow"},
    // R16.
    {"SQLFreeStmt(SQL_CLOSE)",            "567",  "CloseCursor"},
    // R24: the semantics see the target (column 1, INTEGER, into SQL_C_SLONG of 4 bytes), then the current row's cell.
    {"SQLGetData",                        "67",   "SqlGetDataPreHook 1 4 -16 4, RetrieveData"},
    // R18: moving to the next result closes the cursor first.
    {"SQLMoreResults",                    "567",  "CloseCursor"},
    // R4, R5: a new data engine prepares.
    {"SQLPrepareW",                       "1234", "CreateDataEngine, Prepare"},
    // R10, R11: a new data engine makes the catalog result.
    {"ExecuteCatalogFunction(SQLTables)", "1234", "CreateDataEngine, MakeNewMetadataTable"},
};
// clang-format on

/// The calls CALLS gives the cell ("" for none).
std::string ExpectedCalls(const std::string& in_operation, int in_state)
{
    for (const CallsRow& row : CALLS)
    {
        if (in_operation == row.operation &&
            std::string(row.states).find(static_cast<char>('0' + in_state)) != std::string::npos)
            return row.calls;
    }
    return "";
}

/// The outcome of one call in the table's notation.
std::string Outcome(Statement& in_statement, SQLRETURN in_rc, int in_stateBefore)
{
    const int after = StateNumber(in_statement);
    if (SQL_ERROR == in_rc)
    {
        std::string sqlState = FirstSqlState(in_statement);
        if (after != in_stateBefore)
            sqlState += " (moved to " + std::to_string(after) + ")";
        return sqlState;
    }
    return std::to_string(in_rc) + ">" + std::to_string(after);
}

// Every cell of the table, each from a statement of its own driven into the state: the outcome and the data-store
// calls it makes.
TEST_F(StatementStateTableTest, EveryFunctionInEveryStateFollowsTheTable)
{
    ASSERT_EQ(Operations().size(), sizeof(TABLE) / sizeof(TABLE[0])) << "one row per operation";
    for (const CallsRow& calls : CALLS)
    {
        EXPECT_NE(std::end(TABLE), std::find_if(std::begin(TABLE), std::end(TABLE),
                                                [&](const TableRow& in_row)
                                                { return std::string(in_row.operation) == calls.operation; }))
            << "a calls row of an operation the table has: " << calls.operation;
    }
    for (std::size_t row = 0; row < Operations().size(); ++row)
    {
        const Operation& operation = Operations()[row];
        ASSERT_STREQ(operation.name, TABLE[row].operation);
        for (int state = 1; state <= 7; ++state)
        {
            void* handle = nullptr;
            Statement* statement = StatementIn(state, &handle);
            ASSERT_NE(nullptr, statement);
            StatementTestSupport::TakeCalls(*statement);
            const SQLRETURN rc = operation.call(*statement);
            EXPECT_EQ(TABLE[row].cells[state - 1], Outcome(*statement, rc, state))
                << operation.name << " in state " << state;
            EXPECT_EQ(ExpectedCalls(operation.name, state), StatementTestSupport::TakeCalls(*statement))
                << "data-store calls of " << operation.name << " in state " << state;
            EXPECT_EQ(SQL_SUCCESS, m_connection->SQLFreeHandle(SQL_HANDLE_STMT, handle));
        }
    }
}
// The frame refuses a text length that is neither positive nor SQL_NTS before the state is asked.
TEST_F(StatementStateTableTest, ExecDirectLengthZeroOrMinusOneIsHY090WithoutTheState)
{
    void* handle = nullptr;
    Statement* statement = StatementIn(5, &handle);
    DmTextTestSupport::DmText text("ROWS 1");
    for (const int length : {0, -1})
    {
        EXPECT_EQ(SQL_ERROR, statement->SQLExecDirectW(text.Get(), length)) << length;
        EXPECT_EQ("HY090", FirstSqlState(*statement)) << length;
        EXPECT_EQ(5, StateNumber(*statement)) << "the open cursor is not touched: " << length;
    }
}

// EndTransaction does not clear the statement's records.
TEST_F(StatementStateTableTest, EndTransactionKeepsTheDiagnostics)
{
    void* handle = nullptr;
    Statement* statement = StatementIn(1, &handle);
    ASSERT_EQ(SQL_ERROR, statement->SQLExecute());
    ASSERT_EQ("HY010", FirstSqlState(*statement));
    EXPECT_EQ(SQL_SUCCESS, statement->EndTransaction(SQL_COMMIT, false));
    EXPECT_EQ("HY010", FirstSqlState(*statement));
}

// R16: a query prepared by SQLPrepare closes back to S3 and executes again; R8: SQLExecute in S4 of a prepared
// query executes it again.
TEST_F(StatementStateTableTest, CloseCursorOfAPreparedQueryReturnsToS3)
{
    void* handle = nullptr;
    Statement* statement = StatementIn(3, &handle);
    ASSERT_EQ(SQL_SUCCESS, statement->SQLExecute());
    ASSERT_EQ(5, StateNumber(*statement));
    ASSERT_EQ(SQL_SUCCESS, statement->SQLFetch());
    EXPECT_EQ(SQL_SUCCESS, statement->SQLCloseCursor());
    EXPECT_EQ(3, StateNumber(*statement));
    EXPECT_EQ(SQL_SUCCESS, statement->SQLExecute());
    EXPECT_EQ(5, StateNumber(*statement));

    Statement* counted = StatementIn(2, &handle);
    ASSERT_EQ(SQL_SUCCESS, counted->SQLExecute());
    ASSERT_EQ(4, StateNumber(*counted));
    EXPECT_EQ(SQL_SUCCESS, counted->SQLExecute()) << "prepared by SQLPrepare: executes again";
    EXPECT_EQ(4, StateNumber(*counted));
    long rows = 0;
    EXPECT_EQ(SQL_SUCCESS, counted->SQLRowCount(&rows));
    EXPECT_EQ(3, rows);
    EXPECT_EQ(SQL_SUCCESS, counted->SQLFreeStmt(SQL_CLOSE));
    EXPECT_EQ(2, StateNumber(*counted)) << "R15: back to the prepared query";
}

// R18: each result decides the state; after the last one a direct execution ends in S1, a prepared one in S2 or S3.
TEST_F(StatementStateTableTest, MoreResultsWalksTheResults)
{
    for (const bool prepared : {false, true})
    {
        SCOPED_TRACE(prepared ? "prepared" : "direct");
        void* handle = nullptr;
        Statement* statement = AllocStatement(*m_connection, &handle);
        DmTextTestSupport::DmText text("MULTI ROWS 2; ROWCOUNT 3; ROWS 1");
        if (prepared)
        {
            ASSERT_EQ(SQL_SUCCESS, statement->SQLPrepareW(text.Get(), SQL_NTS));
            ASSERT_EQ(SQL_SUCCESS, statement->SQLExecute());
        }
        else
        {
            ASSERT_EQ(SQL_SUCCESS, statement->SQLExecDirectW(text.Get(), SQL_NTS));
        }
        EXPECT_EQ(5, StateNumber(*statement));
        EXPECT_EQ(SQL_SUCCESS, statement->SQLMoreResults());
        EXPECT_EQ(4, StateNumber(*statement)) << "a row count";
        long rows = 0;
        EXPECT_EQ(SQL_SUCCESS, statement->SQLRowCount(&rows));
        EXPECT_EQ(3, rows);
        EXPECT_EQ(SQL_SUCCESS, statement->SQLMoreResults());
        EXPECT_EQ(5, StateNumber(*statement)) << "a result set";
        EXPECT_EQ(SQL_NO_DATA, statement->SQLMoreResults());
        EXPECT_EQ(prepared ? 3 : 1, StateNumber(*statement));
    }
}

// R17: a completion type other than commit and rollback is refused except in S1.
TEST_F(StatementStateTableTest, EndTransactionRefusesAnUnknownCompletionType)
{
    for (int state = 1; state <= 7; ++state)
    {
        void* handle = nullptr;
        Statement* statement = StatementIn(state, &handle);
        const SQLRETURN rc = statement->EndTransaction(5, false);
        EXPECT_EQ(1 == state ? "0>1" : "HY000", Outcome(*statement, rc, state)) << "state " << state;
        EXPECT_EQ(SQL_SUCCESS, m_connection->SQLFreeHandle(SQL_HANDLE_STMT, handle));
    }
}

// R23: an ODBC 2 application's SQLCancel on an idle cursor closes it (S1 after a direct execution).
TEST_F(StatementStateTableTest, CancelClosesTheCursorOfAnOdbc2Application)
{
    for (int state = 5; state <= 7; ++state)
    {
        void* handle = nullptr;
        Statement* statement = StatementIn(state, &handle);
        statement->GetDiagManager().SetODBCVersion(SQL_OV_ODBC2);
        const SQLRETURN rc = statement->SQLCancel();
        EXPECT_TRUE(SQL_SUCCESS == rc || SQL_SUCCESS_WITH_INFO == rc) << rc;
        EXPECT_EQ(1, StateNumber(*statement)) << "state " << state;
        EXPECT_FALSE(statement->HasCursor());
        EXPECT_EQ(SQL_SUCCESS, m_connection->SQLFreeHandle(SQL_HANDLE_STMT, handle));
    }
}
// R5: a failed argument check of SQLPrepare keeps S2 and S3 with their query; in S4 it leaves the statement in S1.
TEST_F(StatementStateTableTest, PrepareArgumentChecksKeepAPreparedQuery)
{
    struct Case
    {
        int state;
        bool nullText;    // else length 0
        const char* want; // the outcome in the table's notation
    };
    const Case cases[] = {
        {2, true, "HY009"},               // null text: S2 and its query stay
        {3, false, "HY090"},              // length 0: S3 and its query stay
        {4, true, "HY009 (moved to 1)"},  // S4 posts the failure itself and drops the query
        {4, false, "HY090 (moved to 1)"}, // likewise
    };
    for (const Case& c : cases)
    {
        void* handle = nullptr;
        Statement* statement = StatementIn(c.state, &handle);
        DmTextTestSupport::DmText text("ROWS 1");
        const SQLRETURN rc = statement->SQLPrepareW(c.nullText ? nullptr : text.Get(), c.nullText ? SQL_NTS : 0);
        EXPECT_EQ(c.want, Outcome(*statement, rc, c.state)) << "state " << c.state;
        if (c.state < 4)
        {
            EXPECT_EQ(SQL_SUCCESS, statement->SQLExecute()) << "the prepared query is still there";
        }
        EXPECT_EQ(SQL_SUCCESS, m_connection->SQLFreeHandle(SQL_HANDLE_STMT, handle));
    }
}

// R3, R6, R9: a driver that lets a cursor be abandoned executes and prepares over an open cursor.
TEST_F(StatementStateTableTest, AbandonedCursorIsReplaced)
{
    m_connection->GetDSIConnection()->SetProperty(Ovrin::DSI::DSI_CONN_ALLOW_CURSOR_ABANDONMENT,
                                                  Ovrin::Support::AutoPtr<Ovrin::Support::AttributeData>(
                                                      Ovrin::Support::AttributeData::MakeNewUInt32AttributeData(1)));
    void* handle = nullptr;
    Statement* statement = StatementIn(6, &handle);
    DmTextTestSupport::DmText rows("ROWS 3");
    EXPECT_EQ(SQL_SUCCESS, statement->SQLExecDirectW(rows.Get(), SQL_NTS));
    EXPECT_EQ(5, StateNumber(*statement)) << "R3: the new result's cursor";
    EXPECT_EQ(SQL_SUCCESS, statement->SQLPrepareW(rows.Get(), SQL_NTS));
    EXPECT_EQ(3, StateNumber(*statement)) << "R6";
    EXPECT_EQ(SQL_SUCCESS, statement->SQLExecute());
    EXPECT_EQ(SQL_SUCCESS, statement->SQLFetch());
    EXPECT_EQ(SQL_SUCCESS, statement->SQLExecute()) << "R9: executed again over the open cursor";
    EXPECT_EQ(5, StateNumber(*statement));
    std::int32_t value = 0;
    long indicator = 0;
    EXPECT_EQ(SQL_SUCCESS, statement->SQLFetch());
    EXPECT_EQ(SQL_SUCCESS, statement->SQLGetData(1, SQL_C_SLONG, &value, sizeof(value), &indicator));
    EXPECT_EQ(1, value) << "the new result starts at its first row";
}
// SQLTables' three special forms list catalogs, schemas and table types unless SQL_ATTR_METADATA_ID is on; the
// catalog result is fetched through the cursor of S5 and has no table names.
TEST_F(StatementStateTableTest, SqlTablesSpecialFormsAreReclassified)
{
    using Ovrin::Support::ovrin_wstring;
    using Ovrin::Support::Variant;
    const std::vector<std::vector<Variant>> cases = {
        // catalogs: "%", "", ""
        {Variant(ovrin_wstring(L"%")), Variant(ovrin_wstring(L"")), Variant(ovrin_wstring(L"")), Variant()},
        // schemas: "", "%", ""
        {Variant(ovrin_wstring(L"")), Variant(ovrin_wstring(L"%")), Variant(ovrin_wstring(L"")), Variant()},
        // table types: "", "", "", "%"
        {Variant(ovrin_wstring(L"")), Variant(ovrin_wstring(L"")), Variant(ovrin_wstring(L"")),
         Variant(ovrin_wstring(L"%"))},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        void* handle = nullptr;
        Statement* statement = StatementIn(1, &handle);
        EXPECT_EQ(SQL_SUCCESS, statement->ExecuteCatalogFunction(Ovrin::ODBC::CATALOG_FUNCTION_TABLES, cases[i]))
            << "case " << i << ": " << FirstMessage(*statement);
        EXPECT_EQ(5, StateNumber(*statement)) << "case " << i;
        short columns = 0;
        EXPECT_EQ(SQL_SUCCESS, statement->SQLNumResultCols(&columns));
        EXPECT_EQ(5, columns) << "case " << i << ": the columns of SQLTables";
        EXPECT_EQ(SQL_SUCCESS, statement->SQLFetch()) << "case " << i << ": the special form has rows";
        char value[64] = {};
        long indicator = 0;
        EXPECT_EQ(SQL_SUCCESS, statement->SQLGetData(3, SQL_C_CHAR, value, sizeof(value), &indicator));
        EXPECT_EQ(SQL_NULL_DATA, indicator) << "case " << i << ": no table name, got " << value;
        EXPECT_EQ(SQL_SUCCESS, m_connection->SQLFreeHandle(SQL_HANDLE_STMT, handle));
    }
}
} // namespace StatementStateTableTestSupport
