// The thread pool: order, cancelling, worker creation, nested starts, the draining stop and posts to a stopped
// pool; Thread's double start.
#include "Support/PlatformAbstraction/Threading/ThreadPool.h"

#include "Support/AutoPtr.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/Threading/Thread.h"
#include "Support/SingletonWrapperT.h"
#include "Support/ovrin_wstring.h"

#include "ThreadingTestUtilities.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using Ovrin::Support::ITask;
using Ovrin::Support::ThreadPool;
using OvrinTest::Eventually;
using OvrinTest::Gate;

namespace
{
// Both counters outlive a single test and are changed on worker threads, so they are atomic and
// SetUp sets them back to 0.
std::atomic<int> g_startEvents{0};
std::atomic<int> g_endEvents{0};
Gate* g_laterWorkersGate = nullptr; // when set, every worker but the first waits here before its loop

// Runs on the worker threads. Each event other than the start is counted as an end.
void CountingHandler(Ovrin::Support::ThreadEventID in_event, void* in_null)
{
    EXPECT_EQ(nullptr, in_null);
    if (Ovrin::Support::THREAD_EVENT_START == in_event)
    {
        // The old value decides: the first worker sees 0 and goes on, the second sees 1 and waits
        // if a gate is set. The increment stands first in the condition, so starts are counted
        // without a gate too.
        if (g_startEvents++ > 0 && g_laterWorkersGate)
            g_laterWorkersGate->Wait();
    }
    else
        ++g_endEvents;
}

/// Appends its name to a shared list when run; may wait for a gate first.
class RecordingTask : public ITask
{
public:
    // Keeps references to the log and its mutex and a plain pointer to the gate, so all of them
    // must outlive the run. A null gate lets the task run at once.
    RecordingTask(std::string in_name, std::vector<std::string>& io_log, std::mutex& io_mutex, Gate* in_gate = nullptr)
        : m_name(std::move(in_name)), m_log(io_log), m_mutex(io_mutex), m_gate(in_gate)
    {
    }

    void Run() override
    {
        // Waits before taking the mutex; the other way round, a held task would block every call
        // of Log().
        if (m_gate)
            m_gate->Wait();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_log.push_back(m_name);
    }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
    std::mutex& m_mutex;
    Gate* m_gate;
};

/// The pool registered as the process pool (the workers' event handler looks it up there).
class ThreadPoolTest : public ::testing::Test
{
protected:
    // The handler is installed before a test can call Start, so that the first worker's start is
    // counted as well.
    void SetUp() override
    {
        g_startEvents = 0;
        g_endEvents = 0;
        g_laterWorkersGate = nullptr;
        Ovrin::Support::SingletonWrapperT<ThreadPool>::SetInstance(Ovrin::Support::AutoPtr<ThreadPool>(new ThreadPool()));
        // The singleton owns the pool; this pointer is valid until TearDown deletes the instance.
        pool = Ovrin::Support::SingletonWrapperT<ThreadPool>::GetInstance();
        pool->SetThreadEventHandler(&CountingHandler);
    }

    void TearDown() override
    {
        // A worker may reach its start event only now, on a slow machine: it must find the gate open and alive.
        laterWorkers.Open();
        // Stop on a pool that is not started ends the process, hence the check. One call is
        // enough, because the tests that return with a running pool have a single Start open.
        if (!pool->IsStopped())
            pool->Stop();
        Ovrin::Support::SingletonWrapperT<ThreadPool>::DeleteInstance();
    }

    std::vector<std::string> Log()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return log;
    }

    ThreadPool* pool = nullptr;
    Gate laterWorkers; // outlives every worker: TearDown opens it and joins the pool before it goes
    std::mutex mutex;
    std::vector<std::string> log;
};

// Turns the thrown ErrorException into its message key for comparison. Exceptions of other types
// are not caught here and reach the test framework.
std::string ErrorKey(const std::function<void()>& in_call)
{
    try
    {
        in_call();
    }
    catch (const Ovrin::Support::ErrorException& e)
    {
        return e.GetLocalizableDiagnostic().GetMessageKey().GetAsUTF8();
    }
    return "";
}
} // namespace

// One worker runs everything while the workers started for the later posts wait in their start event.
TEST_F(ThreadPoolTest, TasksRunFirstInFirstOut)
{
    // Holds the first worker inside its task until all four tasks are posted, so the order in the
    // log is the order of the queue.
    Gate busy;
    // Set before Start, so that no worker reads the pointer while it changes.
    g_laterWorkersGate = &laterWorkers;
    pool->Start();
    RecordingTask gate("busy", log, mutex, &busy), a("A", log, mutex), b("B", log, mutex), c("C", log, mutex);
    pool->PostTask(gate);
    pool->PostTask(a);
    pool->PostTask(b);
    pool->PostTask(c);
    busy.Open();
    EXPECT_TRUE(Eventually([&] { return Log().size() == 4; }));
    EXPECT_EQ((std::vector<std::string>{"busy", "A", "B", "C"}), Log());
    // Must come before Stop, which waits for the workers: one still held in its start event could
    // not finish.
    laterWorkers.Open();
    pool->Stop();
    EXPECT_EQ(g_startEvents.load(), g_endEvents.load()) << "every worker reports its end";
}

TEST_F(ThreadPoolTest, CancelledTaskNeverRuns)
{
    Gate busy;
    g_laterWorkersGate = &laterWorkers;
    pool->Start();
    RecordingTask gate("busy", log, mutex, &busy), x("X", log, mutex), y("Y", log, mutex);
    pool->PostTask(gate);
    pool->PostTask(x);
    pool->PostTask(y);
    // X is certain to be queued still: the only worker past its start event is inside the "busy"
    // task.
    EXPECT_TRUE(pool->CancelTask(x));
    EXPECT_FALSE(pool->CancelTask(x)) << "a cancelled task is no longer queued";
    busy.Open();
    EXPECT_TRUE(Eventually([&] { return Log().size() == 2; }));
    EXPECT_FALSE(pool->CancelTask(y)) << "a finished task is not found";
    EXPECT_EQ((std::vector<std::string>{"busy", "Y"}), Log());
    laterWorkers.Open();
}

TEST_F(ThreadPoolTest, IdleWorkerTakesThePostWithoutANewThread)
{
    pool->Start();
    RecordingTask first("1", log, mutex), second("2", log, mutex);
    pool->PostTask(first);
    EXPECT_TRUE(Eventually([&] { return Log().size() == 1; }));
    // The log entry appears while the task is still running. A post made before the worker is idle
    // again could start a second one, and the count below would be 2.
    OvrinTest::Settle(); // the worker goes back to wait for work
    pool->PostTask(second);
    EXPECT_TRUE(Eventually([&] { return Log().size() == 2; }));
    EXPECT_EQ(1, g_startEvents.load());
}

TEST_F(ThreadPoolTest, NestedStartsAndTheFinalStop)
{
    RecordingTask task("t", log, mutex);
    EXPECT_TRUE(pool->IsStopped());
    EXPECT_EQ("CannotPostTaskToInactiveThreadPool", ErrorKey([&] { pool->PostTask(task); })) << "never started";
    pool->Start();
    pool->Start();
    // Starts are counted: two Starts and one Stop leave one open, so the pool still takes the post
    // below. The next Stop closes the last one and drains the queue.
    pool->Stop();
    EXPECT_FALSE(pool->IsStopped());
    pool->PostTask(task);
    pool->Stop();
    EXPECT_TRUE(pool->IsStopped());
    EXPECT_EQ(1u, Log().size()) << "the stop drained the queue";
    EXPECT_EQ("CannotPostTaskToInactiveThreadPool", ErrorKey([&] { pool->PostTask(task); }));
    EXPECT_EQ(1u, Log().size());
    pool->Start(); // a stopped pool can be started again
    pool->PostTask(task);
    pool->Stop();
    EXPECT_EQ(2u, Log().size());
}

TEST_F(ThreadPoolTest, StopReturnsAfterEveryQueuedTaskRan)
{
    Gate busy;
    pool->Start();
    RecordingTask gate("busy", log, mutex, &busy);
    // The pool is given references to the tasks. When this vector grows it moves the pointers
    // only, so the tasks stay where they are.
    std::vector<std::unique_ptr<RecordingTask>> tasks;
    pool->PostTask(gate);
    for (int i = 0; i < 10; ++i)
    {
        tasks.push_back(std::make_unique<RecordingTask>(std::to_string(i), log, mutex));
        pool->PostTask(*tasks.back());
    }
    // Without this, Stop would wait forever for the "busy" task.
    busy.Open();
    pool->Stop();
    // The "busy" task and the ten numbered ones.
    EXPECT_EQ(11u, Log().size());
    EXPECT_EQ(g_startEvents.load(), g_endEvents.load());
}

TEST_F(ThreadPoolTest, ConcurrentPostersAllRun)
{
    pool->Start();
    constexpr int POSTERS = 4, EACH = 50;
    // All tasks exist before the first poster starts, so the threads only read the vector.
    std::vector<std::unique_ptr<RecordingTask>> tasks;
    for (int i = 0; i < POSTERS * EACH; ++i)
        tasks.push_back(std::make_unique<RecordingTask>("t", log, mutex));
    std::vector<std::thread> posters;
    for (int p = 0; p < POSTERS; ++p)
        posters.emplace_back([&, p] {
            // Each poster has its own range: p = 2 and i = 10 give task 110, and no task is posted
            // twice.
            for (int i = 0; i < EACH; ++i)
                pool->PostTask(*tasks[p * EACH + i]);
        });
    // Posting must be over before Stop, since a post to a stopped pool throws, and an exception
    // leaving a std::thread ends the process.
    for (auto& poster : posters)
        poster.join();
    pool->Stop();
    EXPECT_EQ(static_cast<size_t>(POSTERS * EACH), Log().size());
}

TEST(ThreadPoolDeathTest, StopWithoutStartEndsTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            ThreadPool pool;
            pool.Stop();
        },
        "m_startCount");
}

namespace
{
// A Gate cannot be closed again, so only a run begun before Open blocks; later runs pass straight
// through.
class BlockingThread : public Ovrin::Support::Thread
{
public:
    Gate gate;
    std::atomic<int> runs{0};

protected:
    void DoExecute() override
    {
        ++runs;
        gate.Wait();
    }
};
} // namespace

TEST(ThreadTest, StartingARunningThreadThrowsAndAFinishedOneRestarts)
{
    BlockingThread thread;
    thread.Start();
    // The first run cannot have finished yet, because the gate is still closed.
    EXPECT_EQ("ThreadAlreadyStarted", ErrorKey([&] { thread.Start(); }));
    thread.gate.Open();
    thread.Join();
    // Join comes first, so the earlier run is over and this Start is a restart. With the gate
    // open, the second run ends by itself.
    thread.Start();
    thread.Join();
    EXPECT_EQ(2, thread.runs.load());
    EXPECT_NE(0u, Ovrin::Support::Thread::GetThreadId());
}
