// SQLGetData's direct path (the setting "SqlGetDataCanBeCancelledOrRunAsynchronously" off): refused without a record
// while a task is pending or a synchronous call runs on the statement, whether or not the driver reports an
// asynchronous mode; the statement's task-container lock is taken only where a task can exist (an asynchronous mode
// reported, or the statement's functions running asynchronously), so with none a thread holding it never delays it.
#include "ODBC/Entry/StatementExportSupport.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
using namespace EntryTestSupport;
using namespace StatementExportSupport;
using namespace Ovrin::ODBC;

/// What runs on the statement while SQLGetData is called.
enum class Other
{
    NOTHING,          // the statement is idle
    SYNCHRONOUS_CALL, // another thread's dispatched call runs synchronously (held in its body)
    PENDING_TASK      // a posted task runs (held in its body) and is not collected
};

struct Case
{
    const char* pins;
    bool statementAsynchronous; // SQL_ATTR_ASYNC_ENABLE of the statement, set on the container
    Other other;
    SQLRETURN rc;                // of SQLGetData
    bool waitsForContainerLock;  // it returns only once another thread lets the container's lock go
};

std::ostream& operator<<(std::ostream& io_stream, const Case& in_case)
{
    return io_stream << in_case.pins;
}

/// Each case reads column 1 of a fresh "ROWS 2" on its first row; the driver's asynchronous mode comes from the
/// fixture's DriverProperty2 (SQL_ASYNC_MODE).
class GetDataDirectPath : public WithExportedStatement
{
protected:
    void TearDown() override
    {
        if (m_statement)
            m_statement->SetExecutionModeAtomic(false);
        WithExportedStatement::TearDown();
    }

    /// SQLGetData of column 1 as text while another thread holds the statement's task-container lock for 150 ms
    /// (in_holdUntilDone: until the call returned, at most 30 s); gives its result and whether it returned only after
    /// the lock was let go.
    std::pair<SQLRETURN, bool> GetDataWhileTheContainerIsLocked(bool in_holdUntilDone)
    {
        std::atomic<bool> locked{false};
        std::atomic<bool> done{false};
        std::atomic<bool> released{false};
        std::thread holder(
            [&]
            {
                Ovrin::Support::CriticalSectionLock lock(m_statement->GetTaskCondition());
                locked = true;
                const auto until = std::chrono::steady_clock::now() + (in_holdUntilDone ? std::chrono::seconds(30)
                                                                                         : std::chrono::milliseconds(150));
                while (!done && std::chrono::steady_clock::now() < until)
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                released = true;
            });
        while (!locked)
            std::this_thread::yield();
        char text[16] = {};
        SQLLEN indicator = 0;
        const SQLRETURN rc = SQLGetData(m_stmt, 1, SQL_C_CHAR, text, sizeof(text), &indicator);
        const bool afterRelease = released;
        done = true;
        holder.join();
        return {rc, afterRelease};
    }

    void Run(const Case* in_begin, const Case* in_end)
    {
        for (const Case* c = in_begin; c != in_end; ++c)
        {
            SCOPED_TRACE(*c);
            SQLFreeStmt(m_stmt, SQL_CLOSE);
            ASSERT_EQ(SQL_SUCCESS, ExecDirect("ROWS 2"));
            ASSERT_EQ(SQL_SUCCESS, SQLFetch(m_stmt));
            m_statement->SetExecutionModeAtomic(c->statementAsynchronous);
            std::thread synchronous;
            if (Other::SYNCHRONOUS_CALL == c->other)
            {
                m_control.Hold();
                synchronous = std::thread([&] { EXPECT_EQ(SQL_SUCCESS, Call<StatementProbe>(m_stmt)); });
                m_control.WaitEntered(++m_entered);
            }
            else if (Other::PENDING_TASK == c->other)
            {
                m_control.Hold();
                ASSERT_EQ(SQL_STILL_EXECUTING, Call<StatementProbe>(m_stmt));
                m_control.WaitEntered(++m_entered);
            }
            const std::vector<std::pair<std::string, std::string>> before = Records(SQL_HANDLE_STMT, m_stmt);
            const std::pair<SQLRETURN, bool> result = GetDataWhileTheContainerIsLocked(!c->waitsForContainerLock);
            EXPECT_EQ(c->rc, result.first);
            EXPECT_EQ(c->waitsForContainerLock, result.second);
            if (SQL_ERROR == c->rc)
            {
                EXPECT_EQ(before, Records(SQL_HANDLE_STMT, m_stmt)) << "a refusal leaves the records as they were";
            }
            m_control.Release();
            if (synchronous.joinable())
                synchronous.join();
            if (Other::PENDING_TASK == c->other)
            {
                EXPECT_EQ(SQL_SUCCESS, Collect<StatementProbe>(m_stmt));
            }
            m_statement->SetExecutionModeAtomic(false);
        }
    }

    /// Calls the statement probe (posing as SQLExecute) on the statement as an export does.
    template <typename ProbeT> SQLRETURN Call(SQLHANDLE in_handle)
    {
        typename ProbeT::TaskParameters parameters{&m_control};
        return DoTask<ProbeT>("Probe", in_handle, parameters);
    }

    template <typename ProbeT> SQLRETURN Collect(SQLHANDLE in_handle)
    {
        SQLRETURN rc;
        while (SQL_STILL_EXECUTING == (rc = Call<ProbeT>(in_handle)))
            std::this_thread::yield();
        return rc;
    }

    int m_entered = 0; // the probe bodies entered so far
};

/// The data-store driver reports no asynchronous mode.
class GetDataDirectPathNoAsyncMode : public GetDataDirectPath
{
protected:
    std::map<std::string, std::string> ExtraSettings() const override { return {{"DriverProperty2", "0"}}; }
};

TEST_F(GetDataDirectPathNoAsyncMode, RefusalsWithoutTheContainerLockWhereNoTaskCanExist)
{
    const Case cases[] = {
        {"idle: the cell, no container lock", false, Other::NOTHING, SQL_SUCCESS, false},
        {"a synchronous call runs: refused at once", false, Other::SYNCHRONOUS_CALL, SQL_ERROR, false},
        {"statement asynchronous: the lock again", true, Other::NOTHING, SQL_SUCCESS, true},
        {"a task pending: refused", true, Other::PENDING_TASK, SQL_ERROR, true},
    };
    Run(std::begin(cases), std::end(cases));
}

TEST_F(GetDataDirectPath, RefusalsUnderTheContainerLockWhereTasksCanExist)
{
    const Case cases[] = {
        {"idle: the cell under the lock", false, Other::NOTHING, SQL_SUCCESS, true},
        {"a synchronous call runs: refused", false, Other::SYNCHRONOUS_CALL, SQL_ERROR, true},
        {"a task pending: refused", true, Other::PENDING_TASK, SQL_ERROR, true},
    };
    Run(std::begin(cases), std::end(cases));
}
} // namespace
