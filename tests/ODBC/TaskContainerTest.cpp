// The task container of the handles: the pending task with its started and finished notices, the refusal while a
// function runs synchronously, and the wake-up of a dispatcher waiting for a synchronous run to end.
#include "ODBC/Task/ODBCTaskContainer.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>

using namespace Ovrin::ODBC;
using namespace Ovrin::Support;

namespace TaskContainerTestSupport
{
/// A task that counts the live tasks.
class CountedTask : public IODBCTask
{
public:
    explicit CountedTask(std::atomic<int>& io_live) : m_live(io_live) { ++m_live; }
    ~CountedTask() override { --m_live; }
    void Run() override {}
    SQLUSMALLINT GetODBCFunctionID() const override { return SQL_API_SQLEXECUTE; }

private:
    std::atomic<int>& m_live;
};

/// A container that counts its notices and can refuse a start.
class CountingContainer : public ODBCTaskContainer
{
public:
    ILogger* GetLog() const override { return nullptr; }
    void OnTaskStarted() override
    {
        if (refuseStart)
            throw std::overflow_error("Too many async statements.");
        ++started;
    }
    void OnTaskFinished() override { ++finished; }

    int started = 0;
    int finished = 0;
    bool refuseStart = false;
};
} // namespace TaskContainerTestSupport

using namespace TaskContainerTestSupport;

namespace
{
TEST(TaskContainer, PendingTaskChangesAreNoticed)
{
    std::atomic<int> live{0};
    CountingContainer container;
    EXPECT_EQ(nullptr, container.GetTask());

    struct Step
    {
        bool newTask; // set a task (else none)
        int started;  // notices so far
        int finished;
        int live; // tasks alive afterwards
        const char* pins;
    };
    const Step steps[] = {
        {false, 0, 0, 0, "none to none: no notice"},
        {true, 1, 0, 1, "none to a task: started"},
        {true, 1, 0, 1, "a task to another: no notice, the first is deleted"},
        {false, 1, 1, 0, "a task to none: finished, the task is deleted"},
    };
    for (const Step& step : steps)
    {
        container.SetTask(step.newTask ? AutoPtr<IODBCTask>(new CountedTask(live)) : AutoPtr<IODBCTask>());
        EXPECT_EQ(step.started, container.started) << step.pins;
        EXPECT_EQ(step.finished, container.finished) << step.pins;
        EXPECT_EQ(step.live, live.load()) << step.pins;
        EXPECT_EQ(step.newTask, nullptr != container.GetTask()) << step.pins;
    }

    container.SetTask(AutoPtr<IODBCTask>(new CountedTask(live)));
    IODBCTask* pending = container.GetTask();
    container.SetOperationExecutingSynchronously(true);
    try
    {
        container.SetTask(AutoPtr<IODBCTask>());
        ADD_FAILURE() << "no assertion during a synchronous run";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("!m_operationExecutingSynchronously")) << e.what();
    }
    EXPECT_EQ(pending, container.GetTask()) << "unchanged";
    container.SetOperationExecutingSynchronously(false);
    container.SetTask(AutoPtr<IODBCTask>());

    container.refuseStart = true;
    EXPECT_THROW(container.SetTask(AutoPtr<IODBCTask>(new CountedTask(live))), std::overflow_error);
    EXPECT_EQ(nullptr, container.GetTask()) << "a refused start leaves no task";
    EXPECT_EQ(0, live.load()) << "and deletes the new one";
}

TEST(TaskContainer, EndOfASynchronousRunWakesTheWaiters)
{
    CountingContainer container;
    container.SetOperationExecutingSynchronously(true);
    std::atomic<bool> waited{false};
    std::thread waiter(
        [&]
        {
            CriticalSectionLock lock(container.GetTaskCondition());
            while (container.IsOperationExecutingSynchronously())
                container.GetTaskCondition().Wait();
            waited = true;
        });
    // The waiter either waits already or has not taken the lock yet; both see the flag cleared.
    container.SetOperationExecutingSynchronously(false);
    waiter.join();
    EXPECT_TRUE(waited.load());
}
} // namespace
