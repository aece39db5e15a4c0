// The data-at-execution states S8 to S10 through the statement's operations on the in-memory test driver: the whole
// sequence, every function in each need-data state with the data-store calls it makes, failures that end the sequence
// and the connection's count.
#include "ODBC/Statement/Statement.h"

#include "ODBC/Connection/Connection.h"
#include "ODBC/DmTextTestSupport.h"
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
#include "Support/Variant.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace NeedDataStateTestSupport
{
using Ovrin::ODBC::Statement;

using StatementTestSupport::FirstSqlState;
using StatementTestSupport::StateNumber;

class NeedDataStateTest : public StatementTestSupport::WithConnectedConnection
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

    /// A statement with parameter 1 bound as data at execution (VARCHAR of in_size), executed directly ("ECHO ?")
    /// or prepared and executed; it returns SQL_NEED_DATA in S8.
    Statement* InNeedData(bool in_prepared, unsigned long in_size = 10)
    {
        Statement* statement = AllocStatement();
        EXPECT_EQ(SQL_SUCCESS, statement->SQLBindParameter(1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, in_size, 0,
                                                           m_token, sizeof(m_token), &m_dataAtExec));
        DmTextTestSupport::DmText text("ECHO ?");
        if (in_prepared)
        {
            EXPECT_EQ(SQL_SUCCESS, statement->SQLPrepareW(text.Get(), SQL_NTS));
            EXPECT_EQ(SQL_NEED_DATA, statement->SQLExecute());
        }
        else
        {
            EXPECT_EQ(SQL_NEED_DATA, statement->SQLExecDirectW(text.Get(), SQL_NTS));
        }
        EXPECT_EQ(8, StateNumber(*statement));
        return statement;
    }

    /// S9 (in_state 9) or S10 (10) of a sequence begun by InNeedData.
    Statement* InState(int in_state, bool in_prepared = false)
    {
        Statement* statement = InNeedData(in_prepared);
        void* token = nullptr;
        if (in_state >= 9)
        {
            EXPECT_EQ(SQL_NEED_DATA, statement->SQLParamData(&token));
        }
        if (in_state >= 10)
        {
            EXPECT_EQ(SQL_SUCCESS, statement->SQLPutData(const_cast<char*>("ab"), 2));
        }
        EXPECT_EQ(in_state, StateNumber(*statement));
        return statement;
    }

    /// The first column of the first row of the statement's result, read with SQLFetch and SQLGetData.
    std::string FirstValue(Statement& in_statement)
    {
        EXPECT_EQ(SQL_SUCCESS, in_statement.SQLFetch());
        char value[32] = {};
        long length = 0;
        EXPECT_EQ(SQL_SUCCESS, in_statement.SQLGetData(1, SQL_C_CHAR, value, sizeof(value), &length));
        return value;
    }

    char m_token[16] = {};
    long m_dataAtExec = SQL_DATA_AT_EXEC;
};

// SQLExecDirect -> SQL_NEED_DATA, SQLParamData -> the token, two pieces, SQLParamData -> the execution's result (S5).
TEST_F(NeedDataStateTest, SequenceOfADirectExecutionEndsInTheResult)
{
    for (const bool prepared : {false, true})
    {
        SCOPED_TRACE(prepared ? "prepared" : "direct");
        Statement* statement = InNeedData(prepared);
        void* token = nullptr;
        EXPECT_EQ(SQL_NEED_DATA, statement->SQLParamData(&token));
        EXPECT_EQ(static_cast<void*>(m_token), token) << "the parameter's data pointer";
        EXPECT_EQ(9, StateNumber(*statement));
        EXPECT_EQ(SQL_SUCCESS, statement->SQLPutData(const_cast<char*>("ab"), 2));
        EXPECT_EQ(10, StateNumber(*statement));
        EXPECT_EQ(SQL_SUCCESS, statement->SQLPutData(const_cast<char*>("cd"), SQL_NTS));
        EXPECT_EQ(10, StateNumber(*statement));
        EXPECT_EQ(SQL_SUCCESS, statement->SQLParamData(&token));
        EXPECT_EQ(5, StateNumber(*statement));
        EXPECT_EQ("abcd", FirstValue(*statement));
    }
}

/// One statement function and what it gives in S8, S9 and S10 (a SQLSTATE: SQL_ERROR and the state unchanged;
/// "<SQLRETURN>><state>" otherwise), and the data-store calls it makes there (the test driver's journal; every
/// refusal makes none).
struct NeedDataRow
{
    const char* operation;
    std::function<SQLRETURN(Statement&)> call;
    std::array<const char*, 3> cells;
    std::array<const char*, 3> calls = {"", "", ""};
};

TEST_F(NeedDataStateTest, EveryFunctionInEachNeedDataState)
{
    static std::int32_t value = 0;
    static long indicator = 0;
    static wchar_t text[64] = {};
    static short shortValue = 0;
    static unsigned long size = 0;
    static long numeric = 0;
    static void* token = nullptr;
    static unsigned short statuses[2] = {};
    static unsigned long count = 0;
    // clang-format off
    const std::vector<NeedDataRow> rows = {
        {"SQLBindCol", [](Statement& s) { return s.SQLBindCol(1, SQL_C_SLONG, &value, 4, &indicator); },
         {"HY010", "HY010", "HY010"}},
        {"SQLBindParameter", [](Statement& s) { return s.SQLBindParameter(2, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &value, 0, &indicator); },
         {"HY010", "HY010", "HY010"}},
        // Nothing runs: the execution waiting for data is cancelled, back to S1 after a direct execution.
        {"SQLCancel", [](Statement& s) { return s.SQLCancel(); }, {"0>1", "0>1", "0>1"},
         {"CancelExecute", "CancelExecute", "CancelExecute"}},
        {"SQLCloseCursor", [](Statement& s) { return s.SQLCloseCursor(); }, {"HY010", "HY010", "HY010"}},
        {"SQLColAttributeW", [](Statement& s) { return s.SQLColAttributeW(1, SQL_DESC_COUNT, nullptr, 0, &shortValue, &numeric); },
         {"HY010", "HY010", "HY010"}},
        {"SQLDescribeColW", [](Statement& s) { return s.SQLDescribeColW(1, text, 64, &shortValue, &shortValue, &size, &shortValue, &shortValue); },
         {"HY010", "HY010", "HY010"}},
        {"SQLDescribeParam", [](Statement& s) { return s.SQLDescribeParam(1, &shortValue, &size, &shortValue, &shortValue); },
         {"HY010", "HY010", "HY010"}},
        // A transaction ended by other means than SQLEndTran (which is refused meanwhile) leaves the sequence alone,
        // with no record on a statement that called nothing.
        {"EndTransaction", [](Statement& s) { return s.EndTransaction(SQL_COMMIT, false); }, {"0>8", "0>9", "0>10"}},
        {"EndTransaction(SQL_ROLLBACK)", [](Statement& s) { return s.EndTransaction(SQL_ROLLBACK, false); }, {"0>8", "0>9", "0>10"}},
        {"SQLExecDirectW", [](Statement& s) { DmTextTestSupport::DmText t("ROWS 1"); return s.SQLExecDirectW(t.Get(), SQL_NTS); },
         {"HY010", "HY010", "HY010"}},
        {"SQLExecute", [](Statement& s) { return s.SQLExecute(); }, {"HY010", "HY010", "HY010"}},
        {"SQLExtendedFetch", [](Statement& s) { return s.SQLExtendedFetch(SQL_FETCH_NEXT, 0, &count, statuses); },
         {"HY010", "HY010", "HY010"}},
        {"SQLFetch", [](Statement& s) { return s.SQLFetch(); }, {"HY010", "HY010", "HY010"}},
        {"SQLFetchScroll", [](Statement& s) { return s.SQLFetchScroll(SQL_FETCH_NEXT, 0); }, {"HY010", "HY010", "HY010"}},
        {"SQLFreeStmt(SQL_CLOSE)", [](Statement& s) { return s.SQLFreeStmt(SQL_CLOSE); }, {"HY010", "HY010", "HY010"}},
        {"SQLGetCursorNameW", [](Statement& s) { return s.SQLGetCursorNameW(text, 64, &shortValue); }, {"0>8", "0>9", "0>10"}},
        {"SQLGetData", [](Statement& s) { return s.SQLGetData(1, SQL_C_SLONG, &value, 4, &indicator); }, {"HY010", "HY010", "HY010"}},
        {"SQLGetStmtAttrW", [](Statement& s) { return s.SQLGetStmtAttrW(SQL_ATTR_QUERY_TIMEOUT, &size, 0, nullptr); },
         {"HY010", "HY010", "HY010"}},
        {"SQLMoreResults", [](Statement& s) { return s.SQLMoreResults(); }, {"HY010", "HY010", "HY010"}},
        {"SQLNumParams", [](Statement& s) { return s.SQLNumParams(&shortValue); }, {"HY010", "HY010", "HY010"}},
        {"SQLNumResultCols", [](Statement& s) { return s.SQLNumResultCols(&shortValue); }, {"HY010", "HY010", "HY010"}},
        // S8 names the parameter; S9 waits for data; S10 has every value and executes (ECHO: a result set).
        {"SQLParamData", [](Statement& s) { return s.SQLParamData(&token); }, {"99>9", "HY010", "0>5"},
         {"", "", "FinalizePushedParamData, Execute"}},
        {"SQLPrepareW", [](Statement& s) { DmTextTestSupport::DmText t("ROWS 1"); return s.SQLPrepareW(t.Get(), SQL_NTS); },
         {"HY010", "HY010", "HY010"}},
        // Each piece is pushed at once.
        {"SQLPutData", [](Statement& s) { return s.SQLPutData(const_cast<char*>("x"), 1); }, {"HY010", "0>10", "0>10"},
         {"", "PushParamData", "PushParamData"}},
        {"SQLRowCount", [](Statement& s) { return s.SQLRowCount(&numeric); }, {"HY010", "HY010", "HY010"}},
        {"SQLSetCursorNameW", [](Statement& s) { DmTextTestSupport::DmText t("C1"); return s.SQLSetCursorNameW(t.Get(), SQL_NTS); },
         {"HY010", "HY010", "HY010"}},
        {"SQLSetPos", [](Statement& s) { return s.SQLSetPos(1, SQL_POSITION, SQL_LOCK_NO_CHANGE); }, {"HY010", "HY010", "HY010"}},
        {"ExecuteCatalogFunction(SQLTables)", [](Statement& s) { return s.ExecuteCatalogFunction(Ovrin::ODBC::CATALOG_FUNCTION_TABLES, {Ovrin::Support::Variant(), Ovrin::Support::Variant(), Ovrin::Support::Variant(Ovrin::Support::ovrin_wstring(L"%")), Ovrin::Support::Variant()}); },
         {"HY010", "HY010", "HY010"}},
        // Not prepared by SQLPrepare: HY010 even for a cursor attribute.
        {"SQLSetStmtAttrW(CURSOR_TYPE)", [](Statement& s) { return s.SQLSetStmtAttrW(SQL_ATTR_CURSOR_TYPE, reinterpret_cast<void*>(SQL_CURSOR_FORWARD_ONLY), 0); },
         {"HY010", "HY010", "HY010"}},
    };
    // clang-format on
    for (const NeedDataRow& row : rows)
    {
        for (int state = 8; state <= 10; ++state)
        {
            Statement* statement = InState(state);
            StatementTestSupport::TakeCalls(*statement);
            const SQLRETURN rc = row.call(*statement);
            EXPECT_EQ(row.calls[state - 8], StatementTestSupport::TakeCalls(*statement))
                << "data-store calls of " << row.operation << " in state " << state;
            const int after = StateNumber(*statement);
            std::string outcome;
            if (SQL_ERROR == rc)
                outcome =
                    FirstSqlState(*statement) + (after == state ? "" : " (moved to " + std::to_string(after) + ")");
            else
                outcome = std::to_string(rc) + ">" + std::to_string(after);
            EXPECT_EQ(row.cells[state - 8], outcome) << row.operation << " in state " << state;
            EXPECT_EQ(SQL_SUCCESS, statement->SQLCancel()) << "the sequence can always be left";
        }
    }
}

// A cursor attribute of a query prepared by SQLPrepare is HY011 during the sequence.
TEST_F(NeedDataStateTest, CursorAttributeOfAPreparedQueryIsHY011)
{
    Statement* statement = InNeedData(true);
    EXPECT_EQ(SQL_ERROR,
              statement->SQLSetStmtAttrW(SQL_ATTR_CURSOR_TYPE, reinterpret_cast<void*>(SQL_CURSOR_FORWARD_ONLY), 0));
    EXPECT_EQ("HY011", FirstSqlState(*statement));
    EXPECT_EQ(8, StateNumber(*statement));
}

// SQLCancel of a prepared query's sequence returns to the prepared state; a new SQLExecute starts a new sequence.
TEST_F(NeedDataStateTest, CancelReturnsToThePreparedQuery)
{
    Statement* statement = InState(10, true);
    EXPECT_EQ(SQL_SUCCESS, statement->SQLCancel());
    EXPECT_EQ(3, StateNumber(*statement)) << "ECHO describes a result set";
    EXPECT_EQ(SQL_NEED_DATA, statement->SQLExecute());
    EXPECT_EQ(8, StateNumber(*statement));
}

// A piece the pushed-data conversion refuses (a second piece of a C SLONG value) fails SQLPutData and ends
// the sequence as a cancel does: S1 after a direct execution, the prepared query's state (S3 for a result set, S2 for
// a row count) after SQLExecute, which then starts a new sequence. (The prepares leave the parameter undescribed:
// the driver would describe it as VARCHAR, whose pieces pass unconverted.)
TEST_F(NeedDataStateTest, ConversionErrorInPutDataEndsTheSequence)
{
    struct Case
    {
        bool prepared;
        const char* text;
        int stateAfter;
    };
    const Case cases[] = {
        {false, "ECHO ?", 1},
        {true, "ECHO ?", 3},
        {true, "ROWCOUNT 1 ?", 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.prepared ? "prepared " : "direct ") + c.text);
        Statement* statement = AllocStatement();
        ASSERT_EQ(SQL_SUCCESS,
                  statement->SQLSetStmtAttrW(SQL_ATTR_ENABLE_AUTO_IPD, reinterpret_cast<void*>(SQL_FALSE), 0));
        ASSERT_EQ(SQL_SUCCESS, statement->SQLBindParameter(1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, m_token,
                                                           sizeof(m_token), &m_dataAtExec));
        DmTextTestSupport::DmText text(c.text);
        if (c.prepared)
        {
            ASSERT_EQ(SQL_SUCCESS, statement->SQLPrepareW(text.Get(), SQL_NTS));
            ASSERT_EQ(SQL_NEED_DATA, statement->SQLExecute());
        }
        else
        {
            ASSERT_EQ(SQL_NEED_DATA, statement->SQLExecDirectW(text.Get(), SQL_NTS));
        }
        void* token = nullptr;
        ASSERT_EQ(SQL_NEED_DATA, statement->SQLParamData(&token));
        std::int32_t pieces[] = {1, 2};
        ASSERT_EQ(SQL_SUCCESS, statement->SQLPutData(&pieces[0], sizeof(pieces[0])));
        EXPECT_EQ(SQL_ERROR, statement->SQLPutData(&pieces[1], sizeof(pieces[1])));
        EXPECT_EQ("HY019", FirstSqlState(*statement));
        EXPECT_EQ(c.stateAfter, StateNumber(*statement));
        EXPECT_FALSE(statement->GetCurrentState()->IsNeedDataState());
        if (c.prepared)
        {
            EXPECT_EQ(SQL_NEED_DATA, statement->SQLExecute()) << "the prepared query starts a new sequence";
            EXPECT_EQ(SQL_SUCCESS, statement->SQLCancel());
        }
    }
}

// The connection counts a statement in need data until the sequence ends, also when the statement is freed in
// between.
TEST_F(NeedDataStateTest, ConnectionCountsTheSequenceOverAStatementFree)
{
    void* handle = nullptr;
    Statement* statement = AllocStatement(*m_connection, &handle);
    long dae = SQL_DATA_AT_EXEC;
    char buffer[8] = {};
    ASSERT_EQ(SQL_SUCCESS, statement->SQLBindParameter(1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 8, 0, buffer,
                                                       sizeof(buffer), &dae));
    DmTextTestSupport::DmText text("ECHO ?");
    ASSERT_EQ(SQL_NEED_DATA, statement->SQLExecDirectW(text.Get(), SQL_NTS));
    std::uint32_t async = 0;
    std::uint32_t needData = 0;
    EXPECT_TRUE(m_connection->HasStatementsInAsyncOrNeedData(async, needData));
    EXPECT_EQ(1u, needData);
    EXPECT_EQ(SQL_SUCCESS, m_connection->SQLFreeHandle(SQL_HANDLE_STMT, handle));
    needData = 0;
    EXPECT_FALSE(m_connection->HasStatementsInAsyncOrNeedData(async, needData));
    EXPECT_EQ(0u, needData);
}
} // namespace NeedDataStateTestSupport
