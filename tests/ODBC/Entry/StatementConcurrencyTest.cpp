// Driver property 29 (increased statement concurrency) read from the driver's settings: at 1, the default, the
// statement operations that may skip the connection's lock (SQLPrepare among them) run while another thread holds
// it; at 0 they wait for it.
#include "ODBC/Entry/StatementExportSupport.h"

#include "ODBC/Connection/Connection.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>

namespace
{
using StatementExportSupport::WithExportedStatement;

class StatementConcurrency : public WithExportedStatement
{
protected:
    /// SQLPrepare on a second thread while this thread holds the connection's lock. in_holdUntilDone: the lock is
    /// let go once the prepare finished (at most 30 s), else after 100 ms. Gives whether the prepare finished only
    /// after the lock was let go.
    bool PrepareFinishedAfterTheLockWasLetGo(bool in_holdUntilDone)
    {
        std::atomic<bool> released{false};
        std::atomic<bool> done{false};
        bool sawReleased = false;
        Ovrin::Support::CriticalSection& lock = m_connection->GetCriticalSection();
        lock.Enter();
        std::thread preparer(
            [&]
            {
                SQLCHAR text[] = "ROWS 2";
                EXPECT_EQ(SQL_SUCCESS, SQLPrepare(m_stmt, text, SQL_NTS));
                sawReleased = released.load();
                done = true;
            });
        const auto until = std::chrono::steady_clock::now() +
                           (in_holdUntilDone ? std::chrono::seconds(30) : std::chrono::milliseconds(100));
        while (!done && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        released = true;
        lock.Leave();
        preparer.join();
        return sawReleased;
    }
};

class StatementConcurrencyOff : public StatementConcurrency
{
protected:
    std::map<std::string, std::string> ExtraSettings() const override { return {{"DriverProperty29", "0"}}; }
};

TEST_F(StatementConcurrency, PrepareRunsWhileAnotherThreadHoldsTheConnection)
{
    EXPECT_FALSE(PrepareFinishedAfterTheLockWasLetGo(true));
}

TEST_F(StatementConcurrencyOff, PrepareWaitsForTheConnection)
{
    EXPECT_TRUE(PrepareFinishedAfterTheLockWasLetGo(false));
}
} // namespace
