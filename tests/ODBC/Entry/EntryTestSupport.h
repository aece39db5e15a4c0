// Test support of the entry-point suite: an environment and a connected connection made through the exports,
// probe task classes whose bodies the test steers, and the records of a handle read through SQLGetDiagRec.
#pragma once

#include "DSI/DSITestSupport.h"
#include "ODBC/CInterface/AsyncConfig.h"
#include "ODBC/CInterface/ConnectionStringTask.h"
#include "ODBC/CInterface/DoTask.h"
#include "ODBC/Driver/Driver.h"
#include "ODBC/Task/ODBCTask.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace EntryTestSupport
{
/// What a probe's body does once released.
enum class Behaviour
{
    RETURN,         // returns the chosen result
    THROW_FOREIGN,  // throws std::runtime_error("probe failure")
    THROW_BAD_ALLOC // throws std::bad_alloc
};

/// Steers the probes: bodies post a warning on the handle's diagnostics, wait until released, then behave.
struct ProbeControl
{
    std::mutex mutex;
    std::condition_variable changed;
    bool released = true;
    int entered = 0;
    std::atomic<int> constructed{0};
    Behaviour behaviour = Behaviour::RETURN;
    SQLRETURN result = SQL_SUCCESS;

    void Hold()
    {
        std::lock_guard<std::mutex> lock(mutex);
        released = false;
    }
    void Release()
    {
        std::lock_guard<std::mutex> lock(mutex);
        released = true;
        changed.notify_all();
    }
    void WaitEntered(int in_count)
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return entered >= in_count; });
    }

    SQLRETURN Body(Ovrin::ODBC::DiagManager& io_diagnostics)
    {
        io_diagnostics.PostWarning(Ovrin::Support::DIAG_GENERAL_WARNING, Ovrin::Support::ODBC_ERROR, L"GenErr", -1, -1);
        {
            std::unique_lock<std::mutex> lock(mutex);
            ++entered;
            changed.notify_all();
            changed.wait(lock, [&] { return released; });
        }
        if (Behaviour::THROW_FOREIGN == behaviour)
            throw std::runtime_error("probe failure");
        if (Behaviour::THROW_BAD_ALLOC == behaviour)
            throw std::bad_alloc();
        return result;
    }
};

/// A test-only task class over a connection or statement, posing as the class of ID at the configuration's INDEX.
template <typename HandleT, SQLUSMALLINT ID, Ovrin::ODBC::TaskIndex INDEX>
class ProbeTask : public Ovrin::ODBC::ODBCTask<HandleT, ProbeTask<HandleT, ID, INDEX>>
{
public:
    struct TaskParameters
    {
        ProbeControl* control;
    };
    static constexpr SQLUSMALLINT FUNCTION_ID = ID;
    static constexpr const char* CLASS_NAME = "ProbeTask";
    static constexpr Ovrin::ODBC::TaskIndex ASYNC_INDEX = INDEX;
    static constexpr bool ALWAYS_SYNCHRONOUS = false;
    static constexpr bool HAS_GET_RESULTS = false;

    ProbeTask(HandleT& in_handle, const TaskParameters& in_parameters)
        : Ovrin::ODBC::ODBCTask<HandleT, ProbeTask>(in_handle), m_parameters(in_parameters)
    {
        ++in_parameters.control->constructed;
    }
    static SQLRETURN DoSynchronously(HandleT& in_handle, const TaskParameters& in_parameters)
    {
        return in_parameters.control->Body(in_handle.GetDiagManager());
    }
    SQLRETURN RunBody() { return DoSynchronously(this->GetHandle(), m_parameters); }

private:
    TaskParameters m_parameters;
};

/// Posted when the configuration allows: poses as SQLDisconnect.
using AsyncProbe = ProbeTask<Ovrin::ODBC::Connection, SQL_API_SQLDISCONNECT, Ovrin::ODBC::TaskIndex::SQLDisconnectTask>;
/// Never posted: poses as SQLEndTran.
using SyncProbe = ProbeTask<Ovrin::ODBC::Connection, SQL_API_SQLENDTRAN, Ovrin::ODBC::TaskIndex::SQLEndTranTask>;
/// A statement's probe: poses as SQLExecute.
using StatementProbe = ProbeTask<Ovrin::ODBC::Statement, SQL_API_SQLEXECUTE, Ovrin::ODBC::TaskIndex::SQLExecuteTask>;

/// (SQLSTATE, message) of each record of the handle, through the ANSI export.
inline std::vector<std::pair<std::string, std::string>> Records(SQLSMALLINT in_type, SQLHANDLE in_handle)
{
    std::vector<std::pair<std::string, std::string>> records;
    for (SQLSMALLINT i = 1;; ++i)
    {
        SQLCHAR state[6] = {};
        SQLCHAR text[512] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        const SQLRETURN rc = SQLGetDiagRec(in_type, in_handle, i, state, &native, text, sizeof(text), &length);
        if (!SQL_SUCCEEDED(rc))
            break;
        records.emplace_back(reinterpret_cast<char*>(state), reinterpret_cast<char*>(text));
    }
    return records;
}

/// An environment (ODBC 3) and a connection connected to the test driver through the exports; the probe classes'
/// configuration entries allow posting while the fixture lives and are put back after.
class WithExportedConnection : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::map<std::string, std::string> settings = ExtraSettings();
        settings["LogPath"] = m_logs.Path();
        settings["ERRORMESSAGESPATH"] = std::string(OvrinTest::BesideTestProgram(OVRIN_MEMORY_DRIVER_MESSAGES_DIR));
        m_ini = std::make_unique<OvrinTest::PrivateIni>(settings);
        m_savedConfig = Ovrin::ODBC::AsyncConfig::s_asyncConfig;
        ASSERT_EQ(SQL_SUCCESS, SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_env));
        ASSERT_EQ(SQL_SUCCESS,
                  SQLSetEnvAttr(m_env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0));
        ASSERT_EQ(SQL_SUCCESS, SQLAllocHandle(SQL_HANDLE_DBC, m_env, &m_dbc));
        SQLCHAR in[] = "DRIVER=x;Database=main";
        ASSERT_TRUE(
            SQL_SUCCEEDED(SQLDriverConnect(m_dbc, nullptr, in, SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT)));
        m_connection = Ovrin::ODBC::Driver::GetDriverUnchecked()->GetConnectionMap().MapHandle(m_dbc);
        ASSERT_NE(nullptr, m_connection);
        Ovrin::ODBC::AsyncConfig::s_asyncConfig[static_cast<std::size_t>(Ovrin::ODBC::TaskIndex::SQLDisconnectTask)] =
            Ovrin::ODBC::AsyncConfig::ALLOW_ASYNC;
    }

    void TearDown() override
    {
        m_control.Release();
        Ovrin::ODBC::AsyncConfig::s_asyncConfig = m_savedConfig;
        if (m_dbc)
        {
            SQLDisconnect(m_dbc);
            EXPECT_EQ(SQL_SUCCESS, SQLFreeHandle(SQL_HANDLE_DBC, m_dbc));
        }
        if (m_env)
        {
            EXPECT_EQ(SQL_SUCCESS, SQLFreeHandle(SQL_HANDLE_ENV, m_env));
        }
        m_ini.reset();
    }

    /// Driver settings beside the log and message paths.
    virtual std::map<std::string, std::string> ExtraSettings() const { return {}; }

    /// Calls the probe's function on the connection as an export does.
    template <typename ProbeT> SQLRETURN Call(SQLHANDLE in_handle)
    {
        typename ProbeT::TaskParameters parameters{&m_control};
        return Ovrin::ODBC::DoTask<ProbeT>("Probe", in_handle, parameters);
    }

    /// Polls the probe's function until it no longer answers SQL_STILL_EXECUTING.
    template <typename ProbeT> SQLRETURN Collect(SQLHANDLE in_handle)
    {
        SQLRETURN rc;
        while (SQL_STILL_EXECUTING == (rc = Call<ProbeT>(in_handle)))
            std::this_thread::yield();
        return rc;
    }

    OvrinTest::TempDir m_logs;
    std::unique_ptr<OvrinTest::PrivateIni> m_ini;
    std::array<std::uint32_t, Ovrin::ODBC::AsyncConfig::TASK_CLASS_COUNT> m_savedConfig{};
    SQLHENV m_env = SQL_NULL_HANDLE;
    SQLHDBC m_dbc = SQL_NULL_HANDLE;
    Ovrin::ODBC::Connection* m_connection = nullptr;
    ProbeControl m_control;
};
} // namespace EntryTestSupport
