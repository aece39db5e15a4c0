// The thread-per-task executor: tasks run on their own threads, finished ones remove themselves, submissions after
// the stop are refused, and destruction waits for running tasks.
#include "kiv-sdk-core/utils/threading/Executor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace
{
using namespace Kiv::Utils::Threading;
using namespace std::chrono_literals;

TEST(KivDefaultExecutor, RunsTasksOnThreadsOfTheirOwn)
{
    std::atomic<int> ran{0};
    std::thread::id caller = std::this_thread::get_id();
    std::atomic<bool> otherThread{true};
    {
        DefaultExecutor executor;
        for (int i = 0; i < 8; ++i)
            EXPECT_TRUE(executor.SubmitToThread(
                [&]
                {
                    if (std::this_thread::get_id() == caller)
                        otherThread = false;
                    ++ran;
                }));
    }
    EXPECT_EQ(ran.load(), 8);
    EXPECT_TRUE(otherThread.load());
}

TEST(KivDefaultExecutor, DestructionWaitsForASleepingTask)
{
    std::atomic<bool> finished{false};
    {
        DefaultExecutor executor;
        ASSERT_TRUE(executor.SubmitToThread(
            [&]
            {
                std::this_thread::sleep_for(100ms);
                finished = true;
            }));
    }
    EXPECT_TRUE(finished.load());
}

TEST(KivDefaultExecutor, NothingRunsAfterTheStop)
{
    auto executor = std::make_unique<DefaultExecutor>();
    executor->WaitUntilStopped();
    executor->WaitUntilStopped(); // a second stop returns at once
    std::atomic<bool> ran{false};
    EXPECT_FALSE(executor->SubmitToThread([&] { ran = true; }));
    executor.reset(); // returns without waiting on the state
    EXPECT_FALSE(ran.load());
}
} // namespace
