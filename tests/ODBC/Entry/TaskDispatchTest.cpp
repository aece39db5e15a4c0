// The dispatcher and its posted tasks: polling and collecting, another function refused, failures as the one
// record, a refused post, waiters after a synchronous run, and freeing a handle whose task is pending.
#include "ODBC/Entry/EntryTestSupport.h"

#include "Support/SingletonWrapperT.h"

#include <chrono>
#include <thread>

namespace
{
using namespace EntryTestSupport;
using namespace Ovrin::ODBC;

using TaskDispatch = WithExportedConnection;

TEST_F(TaskDispatch, PostedTaskIsPolledThenCollectedWithItsRecords)
{
    m_connection->SetExecutionModeAtomic(true);
    m_control.Hold();
    m_control.result = SQL_SUCCESS_WITH_INFO;
    ASSERT_EQ(SQL_STILL_EXECUTING, Call<AsyncProbe>(m_dbc));
    m_control.WaitEntered(1);
    // Another function while the task is pending: SQL_ERROR and no record, the task stays.
    EXPECT_EQ(SQL_ERROR, Call<SyncProbe>(m_dbc));
    EXPECT_EQ(SQL_STILL_EXECUTING, Call<AsyncProbe>(m_dbc));
    m_control.Release();
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, Collect<AsyncProbe>(m_dbc));
    EXPECT_EQ(nullptr, m_connection->GetTask());
    // The warning the body posted on the pool thread is still there after the collection.
    const auto records = Records(SQL_HANDLE_DBC, m_dbc);
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ("01000", records[0].first);
    EXPECT_EQ(1, m_control.constructed.load());
    // The next call starts a new task.
    EXPECT_EQ(SQL_STILL_EXECUTING, Call<AsyncProbe>(m_dbc));
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, Collect<AsyncProbe>(m_dbc));
}

TEST_F(TaskDispatch, FailuresBecomeTheOnlyRecordOnBothPaths)
{
    struct Case
    {
        Behaviour behaviour;
        bool posted;
        const char* state;
        const char* text; // a part of the message
    };
    const Case cases[] = {
        {Behaviour::THROW_FOREIGN, true, "HY000", "probe failure"},  // foreign exception on the pool: GenErr1
        {Behaviour::THROW_FOREIGN, false, "HY000", "probe failure"}, // the same on the caller's thread
        {Behaviour::THROW_BAD_ALLOC, true, "HY001", "Memory allocation error."},  // allocation failure: HY001
        {Behaviour::THROW_BAD_ALLOC, false, "HY001", "Memory allocation error."}, // the full mapping when run at once
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.state) + (c.posted ? " posted" : " synchronous"));
        m_control.behaviour = c.behaviour;
        m_connection->SetExecutionModeAtomic(c.posted);
        const SQLRETURN rc = c.posted ? Collect<AsyncProbe>(m_dbc) : Call<AsyncProbe>(m_dbc);
        EXPECT_EQ(SQL_ERROR, rc);
        // The warning the body posted before it failed is gone: one record.
        const auto records = Records(SQL_HANDLE_DBC, m_dbc);
        ASSERT_EQ(1u, records.size());
        EXPECT_EQ(c.state, records[0].first);
        EXPECT_NE(std::string::npos, records[0].second.find(c.text)) << records[0].second;
    }
}

TEST_F(TaskDispatch, RefusedPostLeavesTheHandleIdle)
{
    using Pool = Ovrin::Support::SingletonWrapperT<Ovrin::Support::ThreadPool>;
    m_connection->SetExecutionModeAtomic(true);
    // A pool that was never started refuses every task.
    Ovrin::Support::AutoPtr<Ovrin::Support::ThreadPool> running = Pool::TakeInstance();
    Pool::SetInstance(Ovrin::Support::AutoPtr<Ovrin::Support::ThreadPool>(new Ovrin::Support::ThreadPool()));
    const SQLRETURN refused = Call<AsyncProbe>(m_dbc);
    Pool::SetInstance(std::move(running));
    EXPECT_EQ(SQL_ERROR, refused);
    const auto records = Records(SQL_HANDLE_DBC, m_dbc);
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ("HY000", records[0].first);
    // Nothing stays pending: the next call posts again and completes.
    EXPECT_EQ(nullptr, m_connection->GetTask());
    EXPECT_EQ(SQL_STILL_EXECUTING, Call<AsyncProbe>(m_dbc));
    EXPECT_EQ(SQL_SUCCESS, Collect<AsyncProbe>(m_dbc));
}

TEST_F(TaskDispatch, WaitersExamineThePendingTaskAfterASynchronousRun)
{
    m_connection->SetExecutionModeAtomic(true);
    m_control.Hold();
    // A synchronous run holds the handle; two threads then call the posted function and wait for it.
    std::thread synchronous([&] { EXPECT_EQ(SQL_SUCCESS, Call<SyncProbe>(m_dbc)); });
    m_control.WaitEntered(1);
    SQLRETURN first = SQL_SUCCESS;
    SQLRETURN second = SQL_SUCCESS;
    std::thread waiter1([&] { first = Call<AsyncProbe>(m_dbc); });
    std::thread waiter2([&] { second = Call<AsyncProbe>(m_dbc); });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    m_control.Release();
    synchronous.join();
    waiter1.join();
    waiter2.join();
    // The first to wake posted the task; the second found it pending and did not replace it: it answered
    // SQL_STILL_EXECUTING, or collected the task when it had completed already.
    EXPECT_EQ(1, m_control.constructed.load());
    const bool collected = SQL_SUCCESS == first || SQL_SUCCESS == second;
    EXPECT_TRUE(SQL_STILL_EXECUTING == first || SQL_STILL_EXECUTING == second);
    EXPECT_TRUE(SQL_STILL_EXECUTING == first || SQL_SUCCESS == first) << first;
    EXPECT_TRUE(SQL_STILL_EXECUTING == second || SQL_SUCCESS == second) << second;
    if (!collected)
    {
        EXPECT_EQ(SQL_SUCCESS, Collect<AsyncProbe>(m_dbc));
    }
    EXPECT_EQ(nullptr, m_connection->GetTask());
}

TEST_F(TaskDispatch, FreeingAHandleWithAPendingTaskIsRefused)
{
    SQLHSTMT stmt = SQL_NULL_HANDLE;
    ASSERT_EQ(SQL_SUCCESS, SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &stmt));
    Statement* statement = Driver::GetDriverUnchecked()->GetStatement(stmt);
    ASSERT_NE(nullptr, statement);
    statement->SetExecutionModeAtomic(true);
    m_control.Hold();
    ASSERT_EQ(SQL_STILL_EXECUTING, Call<StatementProbe>(stmt));
    m_control.WaitEntered(1);
    // The statement and its connection are refused with HY010 while the task runs (and until it is collected).
    EXPECT_EQ(SQL_ERROR, SQLFreeHandle(SQL_HANDLE_STMT, stmt));
    ASSERT_FALSE(Records(SQL_HANDLE_STMT, stmt).empty());
    EXPECT_EQ("HY010", Records(SQL_HANDLE_STMT, stmt)[0].first);
    EXPECT_EQ(SQL_ERROR, SQLFreeHandle(SQL_HANDLE_DBC, m_dbc));
    ASSERT_FALSE(Records(SQL_HANDLE_DBC, m_dbc).empty());
    EXPECT_EQ("HY010", Records(SQL_HANDLE_DBC, m_dbc)[0].first);
    m_control.Release();
    EXPECT_EQ(SQL_SUCCESS, Collect<StatementProbe>(stmt));
    EXPECT_EQ(SQL_SUCCESS, SQLFreeHandle(SQL_HANDLE_STMT, stmt));
}

TEST_F(TaskDispatch, SynchronousModeRunsAtOnce)
{
    // Asynchronous mode off (the default): no task object, the function's own result.
    m_control.result = SQL_NO_DATA;
    EXPECT_EQ(SQL_NO_DATA, Call<AsyncProbe>(m_dbc));
    EXPECT_EQ(0, m_control.constructed.load());
    // A task class the configuration keeps synchronous runs at once in asynchronous mode too.
    m_connection->SetExecutionModeAtomic(true);
    EXPECT_EQ(SQL_NO_DATA, Call<SyncProbe>(m_dbc));
    EXPECT_EQ(0, m_control.constructed.load());
}
} // namespace
