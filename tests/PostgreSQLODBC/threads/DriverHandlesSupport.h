// The fixture of the tests of the driver whole on one connection to the test service (its entry points linked into the
// test program, no driver manager): a connection, its statements, the hooks that steer a thread's steps, and a
// call's answer as text.
#pragma once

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
inline std::string States(SQLSMALLINT in_type, SQLHANDLE in_handle)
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
inline std::string Answer(SQLRETURN in_rc, SQLSMALLINT in_type, SQLHANDLE in_handle)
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
inline std::function<void()> g_inWindow;
inline std::atomic<bool> g_ran{false};

inline void RunInWindowOnce()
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

/// The protocol client of the fixture's connection.
inline Ovrin::PostgreSQLODBC::VUDClient& ClientOf(Ovrin::ODBC::Connection& in_connection)
{
    auto* connection = dynamic_cast<Ovrin::PostgreSQLODBC::VUDConnection*>(in_connection.GetDSIConnection());
    EXPECT_NE(nullptr, connection);
    EXPECT_NE(nullptr, connection->GetClient());
    return *connection->GetClient();
}

/// SQLPrepare of the text; "SUCCESS" or the failure.
inline std::string Prepare(SQLHSTMT in_stmt, const std::string& in_sql)
{
    std::string sql = in_sql;
    return Answer(SQLPrepare(in_stmt, reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS), SQL_HANDLE_STMT, in_stmt);
}

/// The first value of the text's first row on a client of its own, as an execution of the number; "<none>" without.
inline std::string ClientScalar(Ovrin::PostgreSQLODBC::VUDClient& in_client, const std::string& in_sql,
                                std::int32_t in_number)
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
inline std::string AwaitLockWaiter(Ovrin::PostgreSQLODBC::VUDClient& in_holder, const char* in_key,
                                   std::int32_t& io_number)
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
} // namespace driver_handles_test
