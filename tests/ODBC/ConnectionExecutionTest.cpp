// The connection's execution functions against the in-memory test driver: SQLExecute, SQLExecDirectW and catalog
// calls in each connection state (result, SQLSTATE, whether the statement ran, transactions, following state), the
// refusal after a failed begin, cursors closed at disconnect, pending cancels, and the log lines of executions.
#include "ODBC/ConnectionStateTestSupport.h"
#include "ODBC/StatementTestSupport.h"

#include <gtest/gtest.h>

#include <sqlext.h>

using namespace Ovrin::ODBC;
using namespace Ovrin::Support;
using namespace ConnectionStateTestSupport;

namespace
{
/// How an execution case enters the connection.
enum class ExecOp
{
    EXECUTE,             // SQLExecute of "ROWCOUNT 3" prepared on the statement
    EXEC_DIRECT,         // SQLExecDirectW of "ROWCOUNT 3"
    EXEC_DIRECT_ROWS,    // SQLExecDirectW of "ROWS 2": a cursor opens
    EXEC_DIRECT_FAILING, // SQLExecDirectW of a command the data store refuses
    CATALOG              // ExecuteCatalogFunction(SQLTables)
};

/// in_prepare false: the statement of EXECUTE was prepared already.
SQLRETURN CallExecution(Connection& in_connection, Statement& in_statement, ExecOp in_op, bool in_prepare = true)
{
    DmText rowCount("ROWCOUNT 3");
    DmText rows("ROWS 2");
    DmText failing("ERROR 22012 division by zero");
    switch (in_op)
    {
    case ExecOp::EXECUTE:
        if (in_prepare)
        {
            EXPECT_EQ(SQL_SUCCESS, in_statement.SQLPrepareW(rowCount.Get(), SQL_NTS));
        }
        return in_connection.SQLExecute(&in_statement);
    case ExecOp::EXEC_DIRECT:
        return in_connection.SQLExecDirectW(&in_statement, rowCount.Get(), SQL_NTS);
    case ExecOp::EXEC_DIRECT_ROWS:
        return in_connection.SQLExecDirectW(&in_statement, rows.Get(), SQL_NTS);
    case ExecOp::EXEC_DIRECT_FAILING:
        return in_connection.SQLExecDirectW(&in_statement, failing.Get(), SQL_NTS);
    case ExecOp::CATALOG:
        return in_connection.ExecuteCatalogFunction(&in_statement, CATALOG_FUNCTION_TABLES,
                                                    {Variant(), Variant(), Variant(ovrin_wstring(L"%")), Variant()});
    }
    return SQL_INVALID_HANDLE;
}

TEST_F(ConnectionStateTest, ExecutionCellsOfTheStateTable)
{
    struct Case
    {
        int state;         // 2 to 6; 6 is a manual-commit transaction already open
        bool manualCommit; // autocommit off (states 5 and 6)
        ExecOp op;
        SQLRETURN code;        // returned through the connection
        const char* stmtState; // SQLSTATE on the statement the call was made with, "" for none
        bool executed;         // the statement ran
        unsigned begins;       // transactions the data store was asked to begin
        int stateAfter;
        const char* pins;
    };
    const Case cases[] = {
        {2, false, ExecOp::EXECUTE, SQL_INVALID_HANDLE, "", false, 0, 2, "C2: no statement can exist"},
        {2, false, ExecOp::EXEC_DIRECT, SQL_INVALID_HANDLE, "", false, 0, 2, "C2 direct"},
        {2, false, ExecOp::CATALOG, SQL_ERROR, "HY010", false, 0, 2,
         "C2 catalog: function sequence error, on the statement"},
        {3, false, ExecOp::EXECUTE, SQL_INVALID_HANDLE, "", false, 0, 3, "C3"},
        {3, false, ExecOp::EXEC_DIRECT, SQL_INVALID_HANDLE, "", false, 0, 3, "C3 direct"},
        {3, false, ExecOp::CATALOG, SQL_ERROR, "HY010", false, 0, 3, "C3 catalog"},
        {4, false, ExecOp::EXECUTE, SQL_INVALID_HANDLE, "", false, 0, 4, "C4"},
        {4, false, ExecOp::EXEC_DIRECT, SQL_INVALID_HANDLE, "", false, 0, 4, "C4 direct"},
        {4, false, ExecOp::CATALOG, SQL_ERROR, "HY010", false, 0, 4, "C4 catalog"},
        {5, false, ExecOp::EXECUTE, SQL_SUCCESS, "", true, 0, 5, "C5 autocommit: no transaction begins"},
        {5, false, ExecOp::EXEC_DIRECT, SQL_SUCCESS, "", true, 0, 5, "C5 autocommit direct"},
        {5, false, ExecOp::EXEC_DIRECT_ROWS, SQL_SUCCESS, "", true, 0, 6, "C5 autocommit: an open cursor is C6"},
        {5, false, ExecOp::EXEC_DIRECT_FAILING, SQL_ERROR, "22012", false, 0, 5,
         "the statement's failure is returned; its record stays on the statement"},
        {5, false, ExecOp::CATALOG, SQL_SUCCESS, "", true, 0, 6, "C5 autocommit catalog: its cursor is C6"},
        {5, true, ExecOp::EXECUTE, SQL_SUCCESS, "", true, 1, 6, "C5 manual commit: the execution begins one"},
        {5, true, ExecOp::EXEC_DIRECT, SQL_SUCCESS, "", true, 1, 6, "C5 manual commit direct"},
        {5, true, ExecOp::EXEC_DIRECT_FAILING, SQL_ERROR, "22012", false, 1, 6,
         "a failed execution leaves the begun transaction open"},
        {5, true, ExecOp::CATALOG, SQL_SUCCESS, "", true, 1, 6, "C5 manual commit catalog begins one too"},
        {6, true, ExecOp::EXECUTE, SQL_SUCCESS, "", true, 1, 6, "C6: the open transaction is used"},
        {6, true, ExecOp::EXEC_DIRECT, SQL_SUCCESS, "", true, 1, 6, "C6 direct"},
        {6, true, ExecOp::CATALOG, SQL_SUCCESS, "", true, 1, 6, "C6 catalog"},
    };
    for (const Case& c : cases)
    {
        const std::string pins = std::to_string(c.state) + " " + c.pins;
        CountingConnection* dsi = nullptr;
        Connection& connection = ConnectionIn(c.state >= 5 ? 4 : c.state, &dsi);
        Statement* statement = nullptr;
        if (c.state >= 5)
        {
            if (c.manualCommit)
            {
                ASSERT_EQ(SQL_SUCCESS, connection.SQLSetConnectAttr(SQL_ATTR_AUTOCOMMIT,
                                                                    reinterpret_cast<void*>(SQL_AUTOCOMMIT_OFF), 0));
            }
            statement = AllocStatementOn(connection);
            if (6 == c.state)
            {
                ASSERT_TRUE(connection.BeginTransaction()) << pins;
            }
        }
        else
        {
            // No statement of this connection can exist: one of another connection stands in.
            statement = AllocStatementOn(ConnectionIn(4));
        }
        ASSERT_NE(nullptr, statement) << pins;
        ASSERT_EQ(c.state, StateOf(connection)) << pins;
        EXPECT_EQ(c.code, CallExecution(connection, *statement, c.op)) << pins;
        EXPECT_EQ(c.stmtState, StatementTestSupport::FirstSqlState(*statement)) << pins;
        // A statement's call leaves the connection's records alone: they are the connection's next function's.
        EXPECT_EQ("", SqlState(connection)) << pins << ": " << Message(connection);
        EXPECT_EQ(c.executed, Executed(*statement)) << pins;
        EXPECT_EQ(c.begins, dsi->GetTransactionState().begins) << pins;
        EXPECT_EQ(c.stateAfter, StateOf(connection)) << pins;
        EXPECT_FALSE(connection.IsInCancelableFunction()) << pins << ": the execution flag is down again";
    }
}

TEST_F(ConnectionStateTest, AFailedBeginRefusesTheExecutionOnTheStatement)
{
    const ExecOp ops[] = {ExecOp::EXECUTE, ExecOp::EXEC_DIRECT, ExecOp::CATALOG};
    for (ExecOp op : ops)
    {
        const int pins = static_cast<int>(op);
        CountingConnection* dsi = nullptr;
        Connection& connection = ConnectionIn(4, &dsi);
        ASSERT_EQ(SQL_SUCCESS,
                  connection.SQLSetConnectAttr(SQL_ATTR_AUTOCOMMIT, reinterpret_cast<void*>(SQL_AUTOCOMMIT_OFF), 0));
        Statement* statement = AllocStatementOn(connection);
        if (ExecOp::EXECUTE == op)
        {
            // Preparing asks for a transaction too: it happens before the data store refuses to begin one.
            DmText rowCount("ROWCOUNT 3");
            ASSERT_EQ(SQL_SUCCESS, statement->SQLPrepareW(rowCount.Get(), SQL_NTS));
            ASSERT_TRUE(connection.IsTransactionInProgress());
            ASSERT_EQ(SQL_SUCCESS, connection.SQLEndTran(SQL_HANDLE_DBC, SQL_ROLLBACK, nullptr));
        }
        dsi->failBegin = true;
        EXPECT_EQ(SQL_ERROR, CallExecution(connection, *statement, op, false)) << pins;
        EXPECT_EQ(0, RecordCount(connection)) << pins << ": the reason is on the statement";
        SQLINTEGER count = 0;
        statement->GetDiagManager().SQLGetDiagFieldW(0, SQL_DIAG_NUMBER, &count, 0, nullptr);
        EXPECT_EQ(1, count) << pins;
        EXPECT_FALSE(Executed(*statement)) << pins << ": not executed";
        EXPECT_FALSE(connection.IsTransactionInProgress()) << pins;
        EXPECT_EQ(5, StateOf(connection)) << pins;
    }
}

TEST_F(ConnectionStateTest, DisconnectInAutocommitModeClosesTheOpenCursorsFirst)
{
    CountingConnection* dsi = nullptr;
    Connection& connection = ConnectionIn(4, &dsi);
    Statement* withCursor = AllocStatementOn(connection);
    Statement* withoutCursor = AllocStatementOn(connection);
    DmText rows("ROWS 2");
    ASSERT_EQ(SQL_SUCCESS, connection.SQLExecDirectW(withCursor, rows.Get(), SQL_NTS));
    ASSERT_EQ(6, StateOf(connection)) << "an open cursor in autocommit mode";
    ASSERT_TRUE(withCursor->HasCursor());
    ASSERT_FALSE(withoutCursor->HasCursor());

    connection.CloseOpenCursors();
    EXPECT_FALSE(withCursor->HasCursor());
    EXPECT_FALSE(connection.HasOpenCursors());
    EXPECT_EQ(5, StateOf(connection)) << "the cursors are closed; the statements stay";

    ASSERT_EQ(SQL_SUCCESS, connection.SQLExecDirectW(withCursor, rows.Get(), SQL_NTS));
    ASSERT_EQ(6, StateOf(connection));
    EXPECT_EQ(SQL_SUCCESS, connection.SQLDisconnect()) << SqlState(connection) << ": " << Message(connection);
    EXPECT_EQ(2, StateOf(connection)) << "closed, the statements deleted, disconnected";
    EXPECT_EQ(1, dsi->disconnects.load());
}
TEST_F(ConnectionStateTest, AnExecutionLeavesAPendingCancelPending)
{
    CountingConnection* dsi = nullptr;
    Connection& connection = ConnectionIn(4, &dsi);
    Statement* statement = AllocStatementOn(connection);
    ASSERT_EQ(SQL_SUCCESS, connection.SQLCancelHandle());
    EXPECT_EQ(0, dsi->onCancels.load()) << "nothing was running";
    DmText rowCount("ROWCOUNT 3");
    EXPECT_EQ(SQL_SUCCESS, connection.SQLExecDirectW(statement, rowCount.Get(), SQL_NTS));
    EXPECT_EQ(0, dsi->clearCancels.load()) << "an execution only raises the cancelable flag";
    SQLINTEGER value = 0;
    EXPECT_EQ(SQL_SUCCESS, connection.SQLGetInfoW(SQL_SCROLL_OPTIONS, &value, sizeof(value), nullptr));
    EXPECT_EQ(1, dsi->clearCancels.load()) << "the next section clears it";
}
} // namespace

namespace
{
/// ConnectionStateTest with every record of the log written (level 6).
class ConnectionStateLoggingTest : public ConnectionStateTest
{
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartEnvironment(SQL_OV_ODBC3, {{"LogLevel", "6"}})); }

    std::string LogText() const
    {
        std::string text;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_logs.Path()))
        {
            if (!entry.is_regular_file())
                continue;
            std::ifstream file(entry.path());
            std::stringstream content;
            content << file.rdbuf();
            text += content.str();
        }
        return text;
    }
};

// A catalog call's information record names the function and lists its arguments: strings quoted, a null string
// NULL, numbers bare, a NUL inside a string written as backslash and zero.
TEST_F(ConnectionStateLoggingTest, CatalogCallsAreLoggedWithTheirArguments)
{
    Connection& connection = ConnectionIn(4);
    Statement* statement = AllocStatementOn(connection);
    ASSERT_NE(nullptr, statement);
    connection.ExecuteCatalogFunction(statement, CATALOG_FUNCTION_TABLES,
                                      {Variant(ovrin_wstring(L"cat")), Variant(ovrin_wstring()), Variant(short{5}),
                                       Variant(ovrin_wstring(L"a\0b", 3))});
    EXPECT_NE(std::string::npos, LogText().find("SQLTables(\"cat\", NULL, 5, \"a\\0b\")")) << LogText();
}

// C5 and C6 write their own entry line before the shared execution's.
TEST_F(ConnectionStateLoggingTest, ExecutionsEnterThroughTheCurrentState)
{
    Connection& connection = ConnectionIn(4);
    Statement* statement = AllocStatementOn(connection);
    ASSERT_NE(nullptr, statement);
    DmText rows("ROWS 2");
    ASSERT_EQ(SQL_SUCCESS, connection.SQLExecDirectW(statement, rows.Get(), SQL_NTS));
    ASSERT_EQ(6, StateOf(connection)) << "an open cursor";
    DmText count("ROWCOUNT 1");
    Statement* second = AllocStatementOn(connection);
    ASSERT_NE(nullptr, second);
    ASSERT_EQ(SQL_SUCCESS, connection.SQLExecDirectW(second, count.Get(), SQL_NTS));
    const std::string log = LogText();
    for (const char* state : {"ConnectionState5", "ConnectionState6"})
    {
        const std::size_t entry = log.find(std::string(state) + "::SQLExecDirectW: +++++ enter");
        EXPECT_NE(std::string::npos, entry) << state << "\n" << log;
    }
}
} // namespace
