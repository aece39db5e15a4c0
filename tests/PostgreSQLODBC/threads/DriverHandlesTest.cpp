// The driver whole (its entry points linked into the test program, no driver manager) on one connection to the test
// service, with the steps of one thread steered in the windows a second thread's call meets only now and then (also
// under ThreadSanitizer): a catalog function cancelled after its engine was made gives the connection back, a
// statement freed while another thread's rollback closes its cursor counts that cursor closed once, an end of a
// transaction reaches a statement whose call runs on another thread, an end of a transaction is refused while another
// thread's SQLPutData or SQLParamData runs, and a statement's allocation and free answer only their own thread's
// warnings (the free none); the round trips of the main shapes of statement and of catalog functions, a catalog
// statement whose first message group failed prepared again (or, the session lost, not sent again), and a free that
// waits for no other exchange of the connection.
#include "DSI/DSITestSupport.h"
#include "ODBC/Connection/Connection.h"
#include "ODBC/Connection/ConnectionAttributes.h"
#include "ODBC/Driver/Driver.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "ODBC/Statement/Statement.h"
#include "ODBC/Statement/StatementState.h"
#include "PostgreSQLODBC/API/VUDClient.h"
#include "PostgreSQLODBC/Core/VUDConnection.h"
#include "PostgreSQLODBC/DataEngine/VUDResultSet.h"
#include "PostgreSQLODBC/service/ClientServiceSupport.h"
#include "Support/ComponentId.h"
#include "Support/DiagState.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace driver_handles_test
{
using namespace ClientServiceTest;

/// How long a statement may wait for the connection before it counts as waiting for ever.
constexpr std::chrono::seconds WAIT_BOUND{30};

/// The SQLSTATEs of the handle's records, joined by " " ("" when none).
std::string States(SQLSMALLINT in_type, SQLHANDLE in_handle)
{
    std::string states;
    for (SQLSMALLINT record = 1;; ++record)
    {
        SQLCHAR state[6] = {};
        SQLCHAR text[512] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        if (!SQL_SUCCEEDED(SQLGetDiagRec(in_type, in_handle, record, state, &native, text, sizeof(text), &length)))
            break;
        states += (states.empty() ? "" : " ") + std::string(reinterpret_cast<const char*>(state));
    }
    return states;
}

/// A result and the SQLSTATEs of the handle's records after it ("SUCCESS", "ERROR HY008").
std::string Answer(SQLRETURN in_rc, SQLSMALLINT in_type, SQLHANDLE in_handle)
{
    const char* code = SQL_SUCCESS == in_rc             ? "SUCCESS"
                       : SQL_SUCCESS_WITH_INFO == in_rc ? "SUCCESS_WITH_INFO"
                       : SQL_ERROR == in_rc             ? "ERROR"
                       : SQL_NO_DATA == in_rc           ? "NO_DATA"
                                                        : "OTHER";
    const std::string states = SQL_SUCCESS == in_rc ? std::string() : States(in_type, in_handle);
    return std::string(code) + (states.empty() ? "" : " " + states);
}

/// The hook's work: what the test gives it, run once, in the window the hook marks.
std::function<void()> g_inWindow;
std::atomic<bool> g_ran{false};

void RunInWindowOnce()
{
    if (!g_ran.exchange(true) && g_inWindow)
        g_inWindow();
}

/// Installs one of the driver's hooks for its scope, over in_work.
class WindowHook
{
public:
    WindowHook(std::atomic<void (*)()>& io_hook, std::function<void()> in_work) : m_hook(io_hook)
    {
        g_inWindow = std::move(in_work);
        g_ran = false;
        m_hook = &RunInWindowOnce;
    }
    ~WindowHook()
    {
        m_hook = nullptr;
        g_inWindow = nullptr;
    }
    bool Ran() const { return g_ran.load(); }

    WindowHook(const WindowHook&) = delete;
    WindowHook& operator=(const WindowHook&) = delete;

private:
    std::atomic<void (*)()>& m_hook;
};

/// Runs the call on a thread of its own and waits for it: another thread's call in the window of this one's.
template <typename Call> void OnAnotherThread(Call in_call)
{
    std::thread(in_call).join();
}

/// An ODBC 3 environment and a connection to the service's main listener through the driver's own entry points,
/// with the driver's message files; connect keys may be added.
class DriverHandles : public ClientService
{
protected:
    void SetUp() override
    {
        ClientService::SetUp();
        if (!m_haveService)
            return;
        const std::string ini = m_iniFolder.Path() + "driver.ini";
        OvrinTest::WriteFile(ini, "[Driver]\nERRORMESSAGESPATH=" +
                                      std::string(OvrinTest::BesideTestProgram(OVRIN_MESSAGE_FILES_DIR)) + "\n");
        m_iniVariable = std::make_unique<OvrinTest::ScopedEnv>("OVRIN_NORVIAZELVANE_ODBC_INI", ini);
        ASSERT_EQ(SQL_SUCCESS, SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_env));
        ASSERT_EQ(SQL_SUCCESS,
                  SQLSetEnvAttr(m_env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0));
    }

    void TearDown() override
    {
        for (SQLHSTMT stmt : m_statements)
            (void)SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        if (m_dbc != SQL_NULL_HANDLE)
        {
            (void)SQLDisconnect(m_dbc);
            EXPECT_EQ(SQL_SUCCESS, SQLFreeHandle(SQL_HANDLE_DBC, m_dbc));
        }
        if (m_env != SQL_NULL_HANDLE)
        {
            EXPECT_EQ(SQL_SUCCESS, SQLFreeHandle(SQL_HANDLE_ENV, m_env));
        }
        m_iniVariable.reset();
        ClientService::TearDown();
    }

    /// Connects with the service's keys and in_keys ("Key=value;...") after them.
    void Connect(const std::string& in_keys = std::string())
    {
        ASSERT_EQ(SQL_SUCCESS, SQLAllocHandle(SQL_HANDLE_DBC, m_env, &m_dbc));
        std::string text = "Driver=zelvane;Server=localhost;Port=" + Env("ZELVANE_PORT") +
                           ";Database=" + Env("ZELVANE_DATABASE") + ";UID=" + Env("ZELVANE_USER") + ";PWD={" +
                           Env("ZELVANE_PASSWORD") + "};SSLCertPath=" + Env("ZELVANE_CA_FILE") + ";" + in_keys;
        const SQLRETURN rc = SQLDriverConnect(m_dbc, nullptr, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS, nullptr,
                                              0, nullptr, SQL_DRIVER_NOPROMPT);
        ASSERT_TRUE(SQL_SUCCEEDED(rc)) << Answer(rc, SQL_HANDLE_DBC, m_dbc);
    }

    /// A new statement of the connection, freed by TearDown unless the test frees it (Forget).
    SQLHSTMT Statement()
    {
        SQLHSTMT stmt = SQL_NULL_HANDLE;
        EXPECT_EQ(SQL_SUCCESS, SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &stmt));
        m_statements.push_back(stmt);
        return stmt;
    }

    /// The statement leaves TearDown's list (the test freed it).
    void Forget(SQLHSTMT in_stmt) { std::erase(m_statements, in_stmt); }

    /// Frees the test's statements and ends the connection, each answering SQL_SUCCESS, so that the next Connect
    /// starts afresh.
    void Disconnect()
    {
        for (SQLHSTMT stmt : m_statements)
            EXPECT_EQ(SQL_SUCCESS, SQLFreeHandle(SQL_HANDLE_STMT, stmt));
        m_statements.clear();
        EXPECT_EQ(SQL_SUCCESS, SQLDisconnect(m_dbc));
        EXPECT_EQ(SQL_SUCCESS, SQLFreeHandle(SQL_HANDLE_DBC, m_dbc));
        m_dbc = SQL_NULL_HANDLE;
    }

    /// The driver's object behind the connection handle.
    Ovrin::ODBC::Connection& Connection()
    {
        Ovrin::ODBC::Connection* connection =
            Ovrin::ODBC::Driver::GetDriverUnchecked()->GetConnectionMap().MapHandle(m_dbc);
        EXPECT_NE(nullptr, connection);
        return *connection;
    }

    /// Executes the text on the statement and reads column 1 of every row ("7", "1,2,3"), or the failure.
    static std::string Rows(SQLHSTMT in_stmt, const std::string& in_sql)
    {
        std::string sql = in_sql;
        SQLRETURN rc = SQLExecDirect(in_stmt, reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS);
        if (!SQL_SUCCEEDED(rc))
            return Answer(rc, SQL_HANDLE_STMT, in_stmt);
        SQLSMALLINT columns = 0;
        (void)SQLNumResultCols(in_stmt, &columns);
        if (0 == columns)
            return std::string();
        std::string rows;
        while (SQL_SUCCEEDED(rc = SQLFetch(in_stmt)))
        {
            SQLCHAR value[64] = {};
            SQLLEN indicator = 0;
            (void)SQLGetData(in_stmt, 1, SQL_C_CHAR, value, sizeof(value), &indicator);
            rows += (rows.empty() ? "" : ",") + std::string(reinterpret_cast<const char*>(value));
        }
        if (SQL_NO_DATA != rc)
            return Answer(rc, SQL_HANDLE_STMT, in_stmt);
        (void)SQLFreeStmt(in_stmt, SQL_CLOSE);
        return rows;
    }

    OvrinTest::TempDir m_iniFolder;
    std::unique_ptr<OvrinTest::ScopedEnv> m_iniVariable;
    SQLHENV m_env = SQL_NULL_HANDLE;
    SQLHDBC m_dbc = SQL_NULL_HANDLE;
    std::vector<SQLHSTMT> m_statements;
};

// Another thread's SQLCancel reaches a catalog function after its data engine was made (the engine's execution
// admitted to the connection) and before the function looks for a cancel: the function ends with HY008 and gives the
// connection back at once. The thread's next statement on another handle runs (it got HY014, the connection taken by
// the cancelled function for good), and so does another thread's (it waited for ever).
TEST_F(DriverHandles, ACatalogFunctionCancelledAfterItsEngineWasMadeGivesTheConnectionBack)
{
    Connect();
    SQLHSTMT catalog = Statement();
    SQLHSTMT next = Statement();
    SQLHSTMT other = Statement();
    SQLRETURN cancelled = SQL_ERROR;
    SQLRETURN rc = SQL_ERROR;
    {
        WindowHook hook(Ovrin::ODBC::StatementState::s_catalogEngineMadeHookForTesting,
                        [&] { OnAnotherThread([&] { cancelled = SQLCancel(catalog); }); });
        SQLCHAR schema[] = "pg_catalog";
        SQLCHAR table[] = "pg_am";
        rc = SQLTables(catalog, nullptr, 0, schema, SQL_NTS, table, SQL_NTS, nullptr, 0);
        ASSERT_TRUE(hook.Ran()) << "the catalog function made no engine";
    }
    EXPECT_EQ(SQL_SUCCESS, cancelled);
    EXPECT_EQ("ERROR HY008", Answer(rc, SQL_HANDLE_STMT, catalog));
    EXPECT_EQ("7", Rows(next, "select 7")) << "this thread's next statement";
    std::future<std::string> elsewhere = std::async(std::launch::async, [&] { return Rows(other, "select 8"); });
    if (elsewhere.wait_for(WAIT_BOUND) != std::future_status::ready)
    {
        // The cancelled function holds the connection: its statement's free gives it back, so that the wait ends.
        (void)SQLFreeHandle(SQL_HANDLE_STMT, catalog);
        Forget(catalog);
        elsewhere.wait();
        FAIL() << "another thread's statement waited for the cancelled catalog function";
    }
    EXPECT_EQ("8", elsewhere.get()) << "another thread's statement";
    // The cancelled statement runs its catalog function again.
    SQLCHAR schema[] = "pg_catalog";
    SQLCHAR table[] = "pg_am";
    EXPECT_EQ(SQL_SUCCESS, SQLTables(catalog, nullptr, 0, schema, SQL_NTS, table, SQL_NTS, nullptr, 0));
    EXPECT_EQ(SQL_SUCCESS, SQLFreeStmt(catalog, SQL_CLOSE));
}

// A statement whose server cursor is open (UseDeclareFetch=1, manual commit, its rows read to their end) is freed while
// another thread's end of the transaction closes that cursor, in the window between the free's start and its taking
// the statement from the connection (the end's work on the statements after the server's ROLLBACK: the free holds the
// connection's section, which the end's entry would wait for). The cursor counts as closed once: the free succeeds
// and leaves no record on the connection, and the connection goes on (the free answered SQL_ERROR HY000 "An internal
// check failed" on the connection, its open-cursor count decremented twice).
TEST_F(DriverHandles, AStatementFreedBesideARollbackCountsItsCursorClosedOnce)
{
    for (const char* fetch : {"1", "7"})
    {
        SCOPED_TRACE(std::string("Fetch=") + fetch);
        Connect(std::string("UseDeclareFetch=1;Fetch=") + fetch);
        ASSERT_EQ(SQL_SUCCESS, SQLSetConnectAttr(m_dbc, SQL_ATTR_AUTOCOMMIT,
                                                 reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), SQL_IS_UINTEGER));
        SQLHSTMT freed = Statement();
        SQLCHAR sql[] = "select g from generate_series(1, 30) g";
        ASSERT_EQ(SQL_SUCCESS, SQLExecDirect(freed, sql, SQL_NTS));
        int rows = 0;
        while (SQL_SUCCESS == SQLFetch(freed))
            ++rows;
        EXPECT_EQ(30, rows);
        Ovrin::ODBC::Connection& connection = Connection();
        SQLRETURN rc = SQL_ERROR;
        {
            WindowHook hook(Ovrin::ODBC::Connection::s_statementListHookForTesting, [&]
                            { OnAnotherThread([&] { connection.EndStatementTransactions(SQL_ROLLBACK, false); }); });
            rc = SQLFreeHandle(SQL_HANDLE_STMT, freed);
            ASSERT_TRUE(hook.Ran());
        }
        Forget(freed);
        EXPECT_EQ("SUCCESS", Answer(rc, SQL_HANDLE_DBC, m_dbc)) << "the free";
        EXPECT_EQ("", States(SQL_HANDLE_DBC, m_dbc)) << "the connection's records after the free";
        EXPECT_FALSE(connection.HasOpenCursors());
        EXPECT_EQ(SQL_SUCCESS, SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_ROLLBACK));
        SQLHSTMT next = Statement();
        EXPECT_EQ("1,2,3", Rows(next, "select g from generate_series(1, 3) g"));
        EXPECT_EQ(SQL_SUCCESS, SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_COMMIT));
        EXPECT_EQ(SQL_SUCCESS, SQLFreeHandle(SQL_HANDLE_STMT, next));
        Forget(next);
        EXPECT_EQ(SQL_SUCCESS, SQLDisconnect(m_dbc));
        EXPECT_EQ(SQL_SUCCESS, SQLFreeHandle(SQL_HANDLE_DBC, m_dbc));
        m_dbc = SQL_NULL_HANDLE;
    }
}

// An end of a transaction reaches a statement whose call runs on another thread: a rollback (SQL_CB_CLOSE under
// UseDeclareFetch=1) that comes while SQLNumResultCols holds the statement, its cursor open after one row, closes
// that cursor as the call ends (the connection counts no open cursor when it returns), so that the statement answers as
// after a rollback on one thread (the fetch HY010, the close 24000) and executes again; a commit (SQL_CB_PRESERVE)
// leaves the rows to read on. (The rollback passed the statement over: its fetch answered 24000 "closed by a rollback"
// and its close SQL_SUCCESS, and a driver manager that applied SQL_CB_CLOSE itself refused the close while the driver
// refused the next execution.)
TEST_F(DriverHandles, AnEndOfATransactionReachesAStatementBusyOnAnotherThread)
{
    struct Case
    {
        SQLSMALLINT completion;
        const char* fetch; // the statement's next fetch after the end
        const char* close; // its SQLCloseCursor then
    };
    const Case cases[] = {
        {SQL_ROLLBACK, "ERROR HY010", "ERROR 24000"}, // the cursor closed, as the rollback behaviour says
        {SQL_COMMIT, "SUCCESS", "SUCCESS"},           // the cursor kept: row 2 is read
    };
    Connect("UseDeclareFetch=1;Fetch=7");
    ASSERT_EQ(SQL_SUCCESS, SQLSetConnectAttr(m_dbc, SQL_ATTR_AUTOCOMMIT,
                                             reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), SQL_IS_UINTEGER));
    SQLHSTMT stmt = Statement();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(SQL_ROLLBACK == c.completion ? "rollback" : "commit");
        SQLCHAR sql[] = "select g from generate_series(1, 30) g";
        ASSERT_EQ(SQL_SUCCESS, SQLExecDirect(stmt, sql, SQL_NTS));
        ASSERT_EQ(SQL_SUCCESS, SQLFetch(stmt));
        SQLRETURN ended = SQL_ERROR;
        SQLRETURN rc = SQL_ERROR;
        SQLSMALLINT columns = 0;
        {
            WindowHook hook(Ovrin::ODBC::Statement::s_frameBodyHookForTesting,
                            [&] { OnAnotherThread([&] { ended = SQLEndTran(SQL_HANDLE_DBC, m_dbc, c.completion); }); });
            rc = SQLNumResultCols(stmt, &columns);
            ASSERT_TRUE(hook.Ran());
        }
        EXPECT_EQ(SQL_SUCCESS, ended) << Answer(ended, SQL_HANDLE_DBC, m_dbc);
        EXPECT_EQ("SUCCESS", Answer(rc, SQL_HANDLE_STMT, stmt)) << "the call the end came in";
        EXPECT_EQ(1, columns);
        EXPECT_EQ(SQL_COMMIT == c.completion, Connection().HasOpenCursors()) << "the cursor as the call returned";
        EXPECT_EQ(c.fetch, Answer(SQLFetch(stmt), SQL_HANDLE_STMT, stmt)) << "the next fetch";
        EXPECT_EQ(c.close, Answer(SQLCloseCursor(stmt), SQL_HANDLE_STMT, stmt)) << "the close";
        EXPECT_EQ("5", Rows(stmt, "select 5")) << "the statement executes again";
        EXPECT_EQ(SQL_SUCCESS, SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_ROLLBACK));
    }
}

// SQLEndTran of another thread, on the connection or on the environment, while a statement's SQLPutData or
// SQLParamData runs (held inside the call by the frame's hook), in each fetch mode: the end answers HY010 on its own
// handle and ends nothing, and the call answers as on one thread, with no record; the application then cancels the
// sequence (or completes it) and rolls back, and the insert made before it in the transaction is not stored. (The end
// answered SQL_SUCCESS and committed that insert, and was kept for the statement: its HY010 came into the call's
// records after the call's result was fixed, SQLPutData SUCCESS and SQLParamData NEED_DATA each with HY010.)
TEST_F(DriverHandles, AnEndOfATransactionIsRefusedWhileAnotherThreadSendsDataAtExecution)
{
    enum class Held
    {
        PUT_DATA,        // SQLPutData of parameter 1 (S9 to S10)
        PARAM_DATA_NEXT, // SQLParamData after parameter 1's piece: parameter 2 is asked for (S10 to S9)
        PARAM_DATA_LAST, // SQLParamData after both pieces: the execution runs (S10 to S4)
    };
    struct Case
    {
        const char* what;
        Held held;
        SQLSMALLINT endedHandleType;
        const char* call; // the held call's answer
    };
    const Case cases[] = {
        {"SQLPutData, connection", Held::PUT_DATA, SQL_HANDLE_DBC, "SUCCESS"},
        {"SQLPutData, environment", Held::PUT_DATA, SQL_HANDLE_ENV, "SUCCESS"},
        {"SQLParamData asking for more, connection", Held::PARAM_DATA_NEXT, SQL_HANDLE_DBC, "NEED_DATA"},
        {"SQLParamData asking for more, environment", Held::PARAM_DATA_NEXT, SQL_HANDLE_ENV, "NEED_DATA"},
        {"SQLParamData executing, connection", Held::PARAM_DATA_LAST, SQL_HANDLE_DBC, "SUCCESS"},
        {"SQLParamData executing, environment", Held::PARAM_DATA_LAST, SQL_HANDLE_ENV, "SUCCESS"},
    };
    for (const char* mode : {"", "UseDeclareFetch=1;Fetch=7", "SingleRowMode=1"})
    {
        SCOPED_TRACE(std::string("mode ") + mode);
        Connect(mode);
        SQLHSTMT other = Statement();
        EXPECT_EQ("", Rows(other, "create temporary table zv_ends (i int)"));
        ASSERT_EQ(SQL_SUCCESS, SQLSetConnectAttr(m_dbc, SQL_ATTR_AUTOCOMMIT,
                                                 reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), SQL_IS_UINTEGER));
        SQLHSTMT stmt = Statement();
        SQLLEN atExecution[2] = {SQL_DATA_AT_EXEC, SQL_DATA_AT_EXEC};
        for (SQLUSMALLINT parameter = 1; parameter <= 2; ++parameter)
        {
            ASSERT_EQ(SQL_SUCCESS,
                      SQLBindParameter(stmt, parameter, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 10, 0,
                                       reinterpret_cast<SQLPOINTER>(static_cast<std::uintptr_t>(parameter)), 0,
                                       &atExecution[parameter - 1]));
        }
        SQLCHAR insert[] = "insert into zv_ends values (cast(? as int)), (cast(? as int))";
        ASSERT_EQ(SQL_SUCCESS, SQLPrepare(stmt, insert, SQL_NTS));
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.what);
            EXPECT_EQ("", Rows(other, "truncate zv_ends"));
            ASSERT_EQ(SQL_SUCCESS, SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_COMMIT));
            EXPECT_EQ("", Rows(other, "insert into zv_ends values (1)")) << "the insert before the sequence";
            ASSERT_EQ(SQL_NEED_DATA, SQLExecute(stmt));
            SQLPOINTER token = nullptr;
            SQLCHAR piece[] = "2";
            ASSERT_EQ(SQL_NEED_DATA, SQLParamData(stmt, &token));
            if (Held::PUT_DATA != c.held)
            {
                ASSERT_EQ(SQL_SUCCESS, SQLPutData(stmt, piece, SQL_NTS));
            }
            if (Held::PARAM_DATA_LAST == c.held)
            {
                ASSERT_EQ(SQL_NEED_DATA, SQLParamData(stmt, &token));
                ASSERT_EQ(SQL_SUCCESS, SQLPutData(stmt, piece, SQL_NTS));
            }
            const SQLHANDLE ended = SQL_HANDLE_DBC == c.endedHandleType ? m_dbc : m_env;
            SQLRETURN end = SQL_SUCCESS;
            SQLRETURN rc = SQL_ERROR;
            {
                WindowHook hook(Ovrin::ODBC::Statement::s_frameBodyHookForTesting, [&]
                                { OnAnotherThread([&] { end = SQLEndTran(c.endedHandleType, ended, SQL_COMMIT); }); });
                rc = Held::PUT_DATA == c.held ? SQLPutData(stmt, piece, SQL_NTS) : SQLParamData(stmt, &token);
                ASSERT_TRUE(hook.Ran());
            }
            EXPECT_EQ("ERROR HY010", Answer(end, c.endedHandleType, ended)) << "the other thread's end";
            EXPECT_EQ(c.call, std::string(SQL_NEED_DATA == rc ? "NEED_DATA" : Answer(rc, SQL_HANDLE_STMT, stmt)))
                << "the held call";
            EXPECT_EQ("", States(SQL_HANDLE_STMT, stmt)) << "the held call's records";
            if (Held::PARAM_DATA_LAST != c.held)
            {
                EXPECT_EQ(SQL_SUCCESS, SQLCancel(stmt)) << "the application cancels the sequence";
            }
            EXPECT_EQ(SQL_SUCCESS, SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_ROLLBACK));
            EXPECT_EQ("0", Rows(other, "select count(*) from zv_ends")) << "nothing of the transaction is stored";
        }
        EXPECT_EQ(SQL_SUCCESS, SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_ROLLBACK));
        Disconnect();
    }
}

// A statement's allocation and free answer only the warnings their own thread posted, whatever another thread's call
// of the connection posts on the same records meanwhile (SQLSetConnectAttr's 01S02 as it ends while a free or an
// allocation of another thread runs: both answered SQL_SUCCESS_WITH_INFO for it), and SQLFreeHandle none at all (ODBC
// gives it SQL_SUCCESS or SQL_ERROR), its own thread's included (a log line it could not write). Each warning stays on
// the connection's records, which the connection's next function clears.
TEST_F(DriverHandles, AStatementsAllocationAndFreeAnswerOnlyTheirOwnWarnings)
{
    Connect();
    Ovrin::ODBC::Connection& connection = Connection();
    const auto postWarning = [&]
    {
        connection.GetDiagManager().PostWarning(Ovrin::Support::DIAG_OPT_VAL_CHANGED, Ovrin::Support::ODBC_ERROR,
                                                Ovrin::Msg::ODBC::OptAttrValChangedWarn, -1, -1);
    };
    struct Case
    {
        const char* what;
        bool free;        // SQLFreeHandle of a statement; otherwise SQLAllocHandle of one
        bool otherThread; // the warning comes from another thread; otherwise from the call's own
        SQLRETURN answer;
    };
    const Case cases[] = {
        {"allocation, another thread's warning", false, true, SQL_SUCCESS},
        {"allocation, its own thread's warning", false, false, SQL_SUCCESS_WITH_INFO},
        {"free, another thread's warning", true, true, SQL_SUCCESS},
        {"free, its own thread's warning", true, false, SQL_SUCCESS},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SQLHSTMT freed = c.free ? Statement() : SQL_NULL_HANDLE;
        SQLHSTMT allocated = SQL_NULL_HANDLE;
        SQLRETURN rc = SQL_ERROR;
        {
            WindowHook hook(Ovrin::ODBC::Connection::s_statementListHookForTesting,
                            [&]
                            {
                                if (c.otherThread)
                                    OnAnotherThread(postWarning);
                                else
                                    postWarning();
                            });
            rc = c.free ? SQLFreeHandle(SQL_HANDLE_STMT, freed) : SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &allocated);
            ASSERT_TRUE(hook.Ran());
        }
        if (c.free)
            Forget(freed);
        else
            m_statements.push_back(allocated);
        EXPECT_EQ(c.answer, rc) << Answer(rc, SQL_HANDLE_DBC, m_dbc);
        EXPECT_EQ("01S02", States(SQL_HANDLE_DBC, m_dbc)) << "the warning stays on the connection";
        SQLUINTEGER level = 0;
        EXPECT_EQ(SQL_SUCCESS, SQLGetConnectAttr(m_dbc, SQL_ATTR_TXN_ISOLATION, &level, 0, nullptr));
        EXPECT_EQ("", States(SQL_HANDLE_DBC, m_dbc)) << "the connection's next function clears the record";
    }
}

/// The protocol client of the fixture's connection.
Ovrin::PostgreSQLODBC::VUDClient& ClientOf(Ovrin::ODBC::Connection& in_connection)
{
    auto* connection = dynamic_cast<Ovrin::PostgreSQLODBC::VUDConnection*>(in_connection.GetDSIConnection());
    EXPECT_NE(nullptr, connection);
    EXPECT_NE(nullptr, connection->GetClient());
    return *connection->GetClient();
}

/// SQLPrepare of the text; "SUCCESS" or the failure.
std::string Prepare(SQLHSTMT in_stmt, const std::string& in_sql)
{
    std::string sql = in_sql;
    return Answer(SQLPrepare(in_stmt, reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS), SQL_HANDLE_STMT, in_stmt);
}

// The round trips of the main shapes of statement, counted by the protocol client (the message groups it sends, each
// answered before the next goes), straight against the driver in every fetch mode: a new text prepared and executed
// costs 2, SQLPrepare's Parse and Describe in one group (the close of the statement the handle had before at its
// head) and an execution that binds the statement it described; what SQLNumParams, SQLDescribeParam and
// SQLNumResultCols answer between them costs none; a repeated execution 1; a direct execution 1, with a parameter or
// without; a free none, and the query after it counts only the live statements, its group carrying the close first;
// a catalog function 1 per statement it runs, at its first use on the connection as later (SQLTables and SQLColumns
// run the external-schema check first), its columns described before a fetch.
// (Before: 6 for a new text, of which 3 at SQLPrepare, a Parse again at the first SQLExecute and the close of the
// statement replaced; 1 for the free; 3 for each catalog statement's first use, its Parse, its Describe and its
// execution apart.)
TEST_F(DriverHandles, RoundTripsOfTheMainShapes)
{
    struct Mode
    {
        const char* keys;
        unsigned long long select; // a SELECT's execution and the end of its rows
    };
    const Mode modes[] = {
        {"", 1},
        {"UseDeclareFetch=1;Fetch=7", 4}, // BEGIN, DECLARE, the first FETCH, then the cursor's CLOSE with its COMMIT
        {"SingleRowMode=1", 1},
        {"UseMultipleStatements=1", 1},
    };
    for (const Mode& mode : modes)
    {
        SCOPED_TRACE(std::string("keys ") + mode.keys);
        Connect(mode.keys);
        Ovrin::PostgreSQLODBC::VUDClient& client = ClientOf(Connection());
        pg_conn* conn = client.GetPGConn();
        SQLHSTMT setup = Statement();
        ASSERT_EQ("", Rows(setup, "create temp table rt_rows (v int, w text)"));
        SQLHSTMT stmt = Statement();
        SQLINTEGER value = 5;
        SQLLEN indicator = 0;
        ASSERT_EQ(SQL_SUCCESS,
                  SQLBindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &value, 0, &indicator));
        const auto execute = [&] { return Answer(SQLExecute(stmt), SQL_HANDLE_STMT, stmt); };
        const auto described = [&](SQLSMALLINT in_columns)
        {
            SQLSMALLINT params = 0;
            SQLSMALLINT columns = -1;
            SQLSMALLINT type = 0;
            SQLULEN size = 0;
            SQLSMALLINT digits = 0;
            SQLSMALLINT nullable = 0;
            EXPECT_EQ(SQL_SUCCESS, SQLNumParams(stmt, &params));
            EXPECT_EQ(1, params);
            EXPECT_EQ(SQL_SUCCESS, SQLDescribeParam(stmt, 1, &type, &size, &digits, &nullable));
            EXPECT_EQ(SQL_INTEGER, type);
            EXPECT_EQ(SQL_SUCCESS, SQLNumResultCols(stmt, &columns));
            EXPECT_EQ(in_columns, columns);
        };
        // SQLTables or SQLColumns of pg_catalog.pg_am on the setup handle: its columns before a fetch, its rows.
        const auto catalog = [&](bool in_columns)
        {
            SQLCHAR schema[] = "pg_catalog";
            SQLCHAR table[] = "pg_am";
            const SQLRETURN rc = in_columns ? SQLColumns(setup, nullptr, 0, schema, SQL_NTS, table, SQL_NTS, nullptr, 0)
                                            : SQLTables(setup, nullptr, 0, schema, SQL_NTS, table, SQL_NTS, nullptr, 0);
            EXPECT_EQ("SUCCESS", Answer(rc, SQL_HANDLE_STMT, setup));
            SQLSMALLINT columns = 0;
            EXPECT_EQ(SQL_SUCCESS, SQLNumResultCols(setup, &columns));
            EXPECT_EQ(in_columns ? 18 : 5, columns);
            SQLCHAR name[32] = {};
            SQLSMALLINT length = 0;
            SQLSMALLINT type = 0;
            SQLULEN size = 0;
            SQLSMALLINT digits = 0;
            SQLSMALLINT nullable = 0;
            EXPECT_EQ(SQL_SUCCESS,
                      SQLDescribeCol(setup, 3, name, sizeof(name), &length, &type, &size, &digits, &nullable));
            EXPECT_STREQ("TABLE_NAME", reinterpret_cast<const char*>(name));
            int rows = 0;
            while (SQL_SUCCESS == SQLFetch(setup))
                ++rows;
            EXPECT_EQ(in_columns ? 4 : 0, rows) << "oid, amname, amhandler, amtype; a system table is no table";
            EXPECT_EQ(SQL_SUCCESS, SQLCloseCursor(setup));
        };
        struct Shape
        {
            const char* what;
            std::function<void()> run;
            unsigned long long groups;
        };
        const Shape shapes[] = {
            {"a new text prepared, described and executed",
             [&]
             {
                 EXPECT_EQ("SUCCESS", Prepare(stmt, "insert into rt_rows values (?, 'v1')"));
                 described(0);
                 EXPECT_EQ("SUCCESS", execute());
             },
             2},
            {"another new text on the same handle",
             [&]
             {
                 EXPECT_EQ("SUCCESS", Prepare(stmt, "insert into rt_rows values (?, 'v2')"));
                 EXPECT_EQ("SUCCESS", execute());
             },
             2},
            {"a repeated execution", [&] { EXPECT_EQ("SUCCESS", execute()); }, 1},
            {"a new SELECT prepared, described and executed",
             [&]
             {
                 EXPECT_EQ("SUCCESS", Prepare(stmt, "select w from rt_rows where v = ? and w = 'v2'"));
                 described(1);
                 EXPECT_EQ("SUCCESS", execute());
                 SQLCHAR text[16] = {};
                 SQLLEN length = 0;
                 EXPECT_EQ(SQL_SUCCESS, SQLFetch(stmt));
                 EXPECT_EQ(SQL_SUCCESS, SQLGetData(stmt, 1, SQL_C_CHAR, text, sizeof(text), &length));
                 EXPECT_STREQ("v2", reinterpret_cast<const char*>(text));
                 EXPECT_EQ(SQL_SUCCESS, SQLFetch(stmt));
                 EXPECT_EQ(SQL_NO_DATA, SQLFetch(stmt));
                 EXPECT_EQ(SQL_SUCCESS, SQLCloseCursor(stmt));
             },
             1 + mode.select},
            {"a direct execution",
             [&]
             {
                 SQLCHAR sql[] = "insert into rt_rows values (9, 'x')";
                 EXPECT_EQ("SUCCESS", Answer(SQLExecDirect(stmt, sql, SQL_NTS), SQL_HANDLE_STMT, stmt));
             },
             1},
            {"a direct execution with a parameter",
             [&]
             {
                 SQLCHAR sql[] = "insert into rt_rows values (?, 'y')";
                 EXPECT_EQ("SUCCESS", Answer(SQLExecDirect(stmt, sql, SQL_NTS), SQL_HANDLE_STMT, stmt));
             },
             1},
            {"a prepared statement's handle freed",
             [&]
             {
                 EXPECT_EQ("SUCCESS", Prepare(stmt, "insert into rt_rows values (?, 'v3')"));
                 EXPECT_EQ("SUCCESS", execute());
                 const unsigned long long before = PQmessageGroupsSent(conn);
                 EXPECT_EQ(SQL_SUCCESS, SQLFreeHandle(SQL_HANDLE_STMT, stmt));
                 Forget(stmt);
                 EXPECT_EQ(before, PQmessageGroupsSent(conn)) << "the free sends nothing";
                 EXPECT_EQ(1u, client.GetWaitingCloseCount());
             },
             2},
            {"a query after the free",
             [&]
             {
                 EXPECT_EQ("0", Rows(setup, "select count(*) from pg_prepared_statements where name ~ "
                                            "'^PGODBCStmt-[0-9]+$'"))
                     << "the query's own group closed the freed statement first";
                 EXPECT_EQ(0u, client.GetWaitingCloseCount());
             },
             mode.select},
            // The external-schema check and the function's own statement, each prepared in the group of its first
            // execution (before: a Parse, a Describe and the execution, 3 each).
            {"a first SQLTables", [&] { catalog(false); }, 2},
            {"a repeated SQLTables", [&] { catalog(false); }, 2},
            {"a first SQLColumns (the check prepared before)", [&] { catalog(true); }, 2},
            {"a repeated SQLColumns", [&] { catalog(true); }, 2},
        };
        for (const Shape& shape : shapes)
        {
            const unsigned long long before = PQmessageGroupsSent(conn);
            shape.run();
            EXPECT_EQ(shape.groups, PQmessageGroupsSent(conn) - before) << shape.what;
        }
        Disconnect();
    }
}

// A catalog statement whose first message group failed, at its execution after the server took its Parse (a temporary
// view in front of the service's view of the external schemas, which SQLTables reads first, fails as it is planned;
// in autocommit, or in a transaction that the failure aborted and a rollback ended: the statement outlives it) or at
// the Parse itself (a failed statement aborted the application's transaction), answers the server's state; the
// function's next call prepares it again in the group of its execution, with the close of whatever the server kept
// under the name at that group's head, in every fetch mode, and the session then holds it once. (Prepared again
// without that close, a statement whose execution failed was refused its name, 42P05.)
TEST_F(DriverHandles, ACatalogStatementWhoseFirstGroupFailedIsPreparedAgain)
{
    struct Case
    {
        const char* what;
        const char* before;        // on another handle, before the call that fails
        bool manualCommit;         // SQL_ATTR_AUTOCOMMIT off
        const char* failure;       // the answer of the call that fails
        const char* after;         // on the other handle after it (none: a rollback)
        unsigned long long groups; // the next call's message groups
    };
    const Case cases[] = {
        {"its execution failed",
         "create temporary view svv_external_schemas as select 'x'::name as schemaname where 1 / 0 = 1", false,
         "ERROR 22012", "drop view svv_external_schemas", 2},
        // The statement the server took stays after the rollback of the transaction that the failure aborted.
        {"its execution failed inside a transaction",
         "create temporary view svv_external_schemas as select 'x'::name as schemaname where 1 / 0 = 1", true,
         "ERROR 22012", nullptr, 3},
        // The rollback's group, then the transaction's BEGIN and the two statements.
        {"its Parse was refused", "select 1 / 0", true, "ERROR 25P02", nullptr, 3},
    };
    for (const char* mode : {"", "UseDeclareFetch=1;Fetch=7", "SingleRowMode=1"})
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(c.what) + ", mode " + mode);
            Connect(mode);
            pg_conn* conn = ClientOf(Connection()).GetPGConn();
            SQLHSTMT other = Statement();
            SQLHSTMT stmt = Statement();
            if (c.manualCommit)
            {
                ASSERT_EQ(SQL_SUCCESS,
                          SQLSetConnectAttr(m_dbc, SQL_ATTR_AUTOCOMMIT,
                                            reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), SQL_IS_UINTEGER));
            }
            (void)Rows(other, c.before);
            SQLCHAR schema[] = "pg_catalog";
            SQLCHAR table[] = "pg_am";
            const auto tables = [&] {
                return Answer(SQLTables(stmt, nullptr, 0, schema, SQL_NTS, table, SQL_NTS, nullptr, 0), SQL_HANDLE_STMT,
                              stmt);
            };
            EXPECT_EQ(c.failure, tables()) << "the first call";
            const unsigned long long before = PQmessageGroupsSent(conn);
            if (c.after != nullptr)
                EXPECT_EQ("", Rows(other, c.after));
            else
                EXPECT_EQ(SQL_SUCCESS, SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_ROLLBACK));
            EXPECT_EQ("SUCCESS", tables()) << "the next call";
            EXPECT_EQ(SQL_NO_DATA, SQLFetch(stmt)) << "a system table is no table";
            EXPECT_EQ(SQL_SUCCESS, SQLCloseCursor(stmt));
            EXPECT_EQ(1 + c.groups, PQmessageGroupsSent(conn) - before) << "the next call's groups";
            EXPECT_EQ("1", Rows(other, "select count(*) from pg_prepared_statements where name = "
                                       "'PGODBCStmt-ExternalSchema'"));
            if (c.manualCommit)
            {
                EXPECT_EQ(SQL_SUCCESS, SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_ROLLBACK));
            }
            Disconnect();
        }
    }
}

// A catalog statement whose first message group lost the session (the server took its Parse, and its execution ended
// the session: a temporary view in front of the service's view of the external schemas terminates its own backend as
// it is read) answers the server's end of the session; the function's next call answers the loss and sends nothing,
// neither the statement again nor a close of what the lost session held, in every fetch mode, and the connection ends
// cleanly.
TEST_F(DriverHandles, ACatalogStatementWhoseFirstGroupLostTheSessionIsNotSentAgain)
{
    for (const char* mode : {"", "UseDeclareFetch=1;Fetch=7", "SingleRowMode=1"})
    {
        SCOPED_TRACE(std::string("mode ") + mode);
        Connect(mode);
        Ovrin::PostgreSQLODBC::VUDClient& client = ClientOf(Connection());
        pg_conn* conn = client.GetPGConn();
        SQLHSTMT other = Statement();
        SQLHSTMT stmt = Statement();
        EXPECT_EQ("", Rows(other, "create temporary view svv_external_schemas as select case when "
                                  "pg_terminate_backend(pg_backend_pid()) then 'x'::name end as schemaname"));
        SQLCHAR schema[] = "pg_catalog";
        SQLCHAR table[] = "pg_am";
        const auto tables = [&] {
            return Answer(SQLTables(stmt, nullptr, 0, schema, SQL_NTS, table, SQL_NTS, nullptr, 0), SQL_HANDLE_STMT,
                          stmt);
        };
        EXPECT_EQ("ERROR 57P01", tables()) << "the first call: the server's own end of the session";
        const unsigned long long before = PQmessageGroupsSent(conn);
        EXPECT_EQ("ERROR 08S01", tables()) << "the next call";
        EXPECT_EQ(before, PQmessageGroupsSent(conn)) << "the next call sends nothing";
        EXPECT_EQ(0u, client.GetWaitingCloseCount());
        Disconnect();
    }
}

/// The first value of the text's first row on a client of its own, as an execution of the number; "<none>" without.
std::string ClientScalar(Ovrin::PostgreSQLODBC::VUDClient& in_client, const std::string& in_sql, std::int32_t in_number)
{
    Ovrin::PostgreSQLODBC::VUDResultSetPtr rows = in_client.ExecuteDirect(in_sql, in_number, false);
    const pg_result* result = rows ? rows->GetPGResult() : nullptr;
    const std::string value = result != nullptr && PQntuples(result) > 0 ? PQgetvalue(result, 0, 0) : "<none>";
    rows.reset();
    in_client.DiscardPendingResults(in_number);
    in_client.FinishExecution(in_number);
    return value;
}

/// Looks from the holder's session every 10 ms, for at most 30 s, until a backend waits for the advisory lock of the
/// key (the exchange of another session has reached it on the server): "1" then, else the last count. in_number
/// counts the holder's executions.
std::string AwaitLockWaiter(Ovrin::PostgreSQLODBC::VUDClient& in_holder, const char* in_key, std::int32_t& io_number)
{
    std::string waiters = "0";
    for (int look = 0; look < 3000 && waiters == "0"; ++look)
    {
        waiters = ClientScalar(in_holder,
                               std::string("select count(*) from pg_locks where locktype = 'advisory' and not "
                                           "granted and objid = ") +
                                   in_key,
                               ++io_number);
        if (waiters == "0")
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return waiters;
}

// A free never waits for another exchange of the connection: while another thread's statement, or a command of the
// session, waits for the server (for an advisory lock a second session holds), SQLFreeHandle of a prepared statement's
// handle returns at once and sends nothing; the close waits, and goes at the head of the next message group once that
// exchange has ended, so that the query after it counts only the live statements. The same while a third thread's
// SQLSetConnectAttr of a setting the session sends (the isolation level, the access mode) waits behind that command,
// holding the connection's attributes. (The free took the connection's exchange when no execution held the
// connection, and waited there for the whole command; a race let it meet an execution's exchange the same way. A
// statement's free waited for the set's whole exchange: its attributes left the connection's list of listeners under
// the lock the set holds until the server has answered.)
TEST_F(DriverHandles, AFreeWaitsForNoExchange)
{
    constexpr const char* LOCK_KEY = "930933";
    Connect();
    Ovrin::PostgreSQLODBC::VUDClient& client = ClientOf(Connection());
    Ovrin::PostgreSQLODBC::VUDClient holder(m_settings, &m_log, nullptr);
    SQLHSTMT setup = Statement();
    ASSERT_EQ("", Rows(setup, "create temp table rt_freed (v int)"));
    struct Case
    {
        const char* what;
        std::function<std::string()> waits; // runs on another thread until the holder lets the lock go
        SQLINTEGER setting;                 // a connection attribute set behind it on a third thread, or 0
        SQLULEN value;                      // the setting's value
    };
    SQLHSTMT waiting = Statement();
    const auto command = [&]
    {
        (void)client.ExecuteTransaction(std::string("select pg_advisory_xact_lock(") + LOCK_KEY + ")");
        return std::string("7");
    };
    const Case cases[] = {
        {"another statement's execution",
         [&] { return Rows(waiting, std::string("select 7 from pg_advisory_xact_lock(") + LOCK_KEY + ")"); }, 0, 0},
        {"a command of the session", command, 0, 0},
        {"the isolation level set behind a command", command, SQL_ATTR_TXN_ISOLATION, SQL_TXN_SERIALIZABLE},
        {"the access mode set behind a command", command, SQL_ATTR_ACCESS_MODE, SQL_MODE_READ_WRITE},
    };
    std::int32_t number = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SQLHSTMT freed = Statement();
        ASSERT_EQ("SUCCESS", Prepare(freed, "insert into rt_freed values (1)"));
        ASSERT_EQ(SQL_SUCCESS, SQLExecute(freed));
        ASSERT_EQ("t", ClientScalar(holder, std::string("select pg_try_advisory_lock(") + LOCK_KEY + ")", ++number));
        std::future<std::string> exchange = std::async(std::launch::async, c.waits);
        // The other exchange is under way once the server has it waiting for the lock.
        ASSERT_EQ("1", AwaitLockWaiter(holder, LOCK_KEY, number)) << "the other exchange never reached the server";
        // The set holds the connection's attributes from the hook on until its own exchange, after the command's.
        std::promise<void> holding;
        WindowHook hook(Ovrin::ODBC::ConnectionAttributes::s_dataSourceSetHookForTesting, [&] { holding.set_value(); });
        std::future<SQLRETURN> setting;
        if (0 != c.setting)
        {
            setting = std::async(std::launch::async,
                                 [&] {
                                     return SQLSetConnectAttr(m_dbc, c.setting, reinterpret_cast<SQLPOINTER>(c.value),
                                                              SQL_IS_UINTEGER);
                                 });
            ASSERT_TRUE(holding.get_future().wait_for(WAIT_BOUND) == std::future_status::ready)
                << "the set never reached the data source";
        }
        std::future<SQLRETURN> freeing =
            std::async(std::launch::async, [&] { return SQLFreeHandle(SQL_HANDLE_STMT, freed); });
        const bool returned = freeing.wait_for(WAIT_BOUND) == std::future_status::ready;
        EXPECT_TRUE(returned) << "the free waited for the other exchange";
        EXPECT_EQ(1u, client.GetWaitingCloseCount()) << "the close waits for the next message group";
        EXPECT_EQ("t", ClientScalar(holder, std::string("select pg_advisory_unlock(") + LOCK_KEY + ")", ++number));
        EXPECT_EQ("7", exchange.get());
        if (0 != c.setting)
        {
            const SQLRETURN set = setting.get();
            EXPECT_EQ(SQL_SUCCESS, set) << Answer(set, SQL_HANDLE_DBC, m_dbc);
        }
        EXPECT_EQ(SQL_SUCCESS, freeing.get());
        Forget(freed);
        EXPECT_EQ("0", Rows(setup, "select count(*) from pg_prepared_statements where name ~ '^PGODBCStmt-[0-9]+$'"));
        EXPECT_EQ(0u, client.GetWaitingCloseCount());
    }
}

// A free never waits for another thread's end of a transaction: while a COMMIT waits on the server (the deferred
// constraint trigger of the session's table waits for an advisory lock a second session holds), sent by SQLEndTran on
// the connection or on the environment or by the switch to autocommit, SQLFreeHandle and SQLFreeStmt(SQL_DROP) of
// another statement of the connection return at once with SQL_SUCCESS, in every fetch mode: a prepared statement's (its
// close waits for the next message group) and an executed one's whose rows were read to their end, its cursor open.
// Once the lock goes the end answers SQL_SUCCESS, the row is committed and the connection runs on. (The free waited for
// the end's whole exchange: the connection's state it asks for read the transaction manager's flags under the lock the
// end holds through its COMMIT.)
TEST_F(DriverHandles, AFreeWaitsForNoEndOfATransaction)
{
    constexpr const char* LOCK_KEY = "930934";
    struct End
    {
        const char* what;
        std::function<SQLRETURN()> run; // sends the COMMIT, and waits with it
        SQLSMALLINT answerType;         // the handle whose records tell a failure
    };
    const End ends[] = {
        {"SQLEndTran on the connection", [&] { return SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_COMMIT); }, SQL_HANDLE_DBC},
        {"SQLEndTran on the environment", [&] { return SQLEndTran(SQL_HANDLE_ENV, m_env, SQL_COMMIT); },
         SQL_HANDLE_ENV},
        {"the switch to autocommit",
         [&]
         {
             return SQLSetConnectAttr(m_dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON),
                                      SQL_IS_UINTEGER);
         },
         SQL_HANDLE_DBC},
    };
    struct Freed
    {
        const char* what;
        const char* sql; // prepared, or executed and read to its end
        bool executed;   // executed, its rows read, its cursor left open
        bool drop;       // SQLFreeStmt(SQL_DROP); otherwise SQLFreeHandle
    };
    const Freed frees[] = {
        {"SQLFreeHandle of a prepared statement", "select 1 from fl_ends", false, false},
        {"SQL_DROP of a statement whose rows were read", "select g from generate_series(1, 30) g", true, true},
    };
    for (const char* mode : {"", "UseDeclareFetch=1;Fetch=7", "SingleRowMode=1"})
    {
        SCOPED_TRACE(std::string("mode ") + mode);
        Connect(mode);
        Ovrin::PostgreSQLODBC::VUDClient holder(m_settings, &m_log, nullptr);
        std::int32_t number = 0;
        SQLHSTMT setup = Statement();
        ASSERT_EQ("", Rows(setup, "create temp table fl_ends (v int)"));
        ASSERT_EQ("", Rows(setup, std::string("create function pg_temp.fl_wait() returns trigger language plpgsql as "
                                              "$$ begin perform pg_advisory_xact_lock(") +
                                      LOCK_KEY + "); return null; end $$"));
        ASSERT_EQ("", Rows(setup, "create constraint trigger fl_wait after insert on fl_ends deferrable initially "
                                  "deferred for each row execute function pg_temp.fl_wait()"));
        int committed = 0;
        for (const End& end : ends)
        {
            for (const Freed& freed : frees)
            {
                SCOPED_TRACE(std::string(end.what) + ", " + freed.what);
                ASSERT_EQ(SQL_SUCCESS,
                          SQLSetConnectAttr(m_dbc, SQL_ATTR_AUTOCOMMIT,
                                            reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), SQL_IS_UINTEGER));
                ASSERT_EQ("", Rows(setup, "insert into fl_ends values (1)")) << "the COMMIT runs the trigger";
                SQLHSTMT stmt = Statement();
                if (freed.executed)
                {
                    std::string sql = freed.sql;
                    ASSERT_EQ(SQL_SUCCESS, SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS));
                    int rows = 0;
                    while (SQL_SUCCESS == SQLFetch(stmt))
                        ++rows;
                    EXPECT_EQ(30, rows);
                }
                else
                {
                    ASSERT_EQ("SUCCESS", Prepare(stmt, freed.sql));
                }
                ASSERT_EQ("t",
                          ClientScalar(holder, std::string("select pg_try_advisory_lock(") + LOCK_KEY + ")", ++number));
                std::future<SQLRETURN> ending = std::async(std::launch::async, end.run);
                ASSERT_EQ("1", AwaitLockWaiter(holder, LOCK_KEY, number)) << "the COMMIT never reached the server";
                std::future<SQLRETURN> freeing = std::async(
                    std::launch::async,
                    [&] { return freed.drop ? SQLFreeStmt(stmt, SQL_DROP) : SQLFreeHandle(SQL_HANDLE_STMT, stmt); });
                const bool returned = freeing.wait_for(WAIT_BOUND) == std::future_status::ready;
                EXPECT_TRUE(returned) << "the free waited for the end of the transaction";
                EXPECT_EQ("t",
                          ClientScalar(holder, std::string("select pg_advisory_unlock(") + LOCK_KEY + ")", ++number));
                const SQLRETURN ended = ending.get();
                EXPECT_EQ(SQL_SUCCESS, ended)
                    << Answer(ended, end.answerType, SQL_HANDLE_ENV == end.answerType ? m_env : m_dbc);
                EXPECT_EQ(SQL_SUCCESS, freeing.get());
                Forget(stmt);
                EXPECT_EQ(std::to_string(++committed), Rows(setup, "select count(*) from fl_ends"))
                    << "the row is committed and the connection runs on";
                EXPECT_EQ(SQL_SUCCESS, SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_ROLLBACK));
            }
        }
        EXPECT_EQ(SQL_SUCCESS, SQLSetConnectAttr(m_dbc, SQL_ATTR_AUTOCOMMIT,
                                                 reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), SQL_IS_UINTEGER));
        Disconnect();
    }
}
} // namespace driver_handles_test
