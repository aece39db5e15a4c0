// The bulk-fetch pool and its parts: the unbounded queue, the completion counter with its first failure, the
// workers' count, their survival of failing tasks and their end with the pool.
#include "DriverSupport/SizeBoundedThreadPool.h"
#include "DriverSupport/TaskCompletionCounter.h"
#include "PostgreSQLODBC/bulk/BulkTestSupport.h"
#include "Support/PlatformAbstraction/Threading/SynchronousQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

using Ovrin::DriverSupport::SizeBoundedThreadPool;
using Ovrin::DriverSupport::TaskCompletionCounter;
using Ovrin::Support::SynchronousQueue;

namespace pool_threading_test
{
// Many producers and consumers: every item arrives exactly once, and one producer's items in its order.
TEST(SynchronousQueue, EveryItemOnceAndInOrderPerProducer)
{
    constexpr int PRODUCERS = 3;
    constexpr int ITEMS = 2000;
    SynchronousQueue<int> queue;
    std::vector<std::vector<int>> taken(2);
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t)
    {
        threads.emplace_back(
            [&queue, &taken, t]
            {
                for (int i = 0; i < PRODUCERS * ITEMS / 2; ++i)
                {
                    int item = 0;
                    ASSERT_TRUE(queue.Dequeue(item));
                    taken[t].push_back(item);
                }
            });
    }
    for (int p = 0; p < PRODUCERS; ++p)
    {
        threads.emplace_back(
            [&queue, p]
            {
                for (int i = 0; i < ITEMS; ++i)
                    queue.Enqueue(p * ITEMS + i);
            });
    }
    for (std::thread& t : threads)
        t.join();
    std::vector<int> seen(PRODUCERS * ITEMS, 0);
    for (const std::vector<int>& items : taken)
    {
        std::vector<int> last(PRODUCERS, -1);
        for (int item : items)
        {
            ++seen[item];
            EXPECT_LT(last[item / ITEMS], item) << "out of order";
            last[item / ITEMS] = item;
        }
    }
    for (int i = 0; i < PRODUCERS * ITEMS; ++i)
        ASSERT_EQ(1, seen[i]) << i;
}

// A round that completes before the wait leaves no release behind for the next round, which still waits for its
// own task; a round of none does not wait.
TEST(TaskCompletionCounter, EachRoundWaitsForItsOwnTasks)
{
    TaskCompletionCounter counter;
    counter.SetPendingCount(0);
    counter.WaitForAll();

    counter.SetPendingCount(2);
    counter.OnTaskComplete();
    counter.OnTaskComplete();
    counter.WaitForAll();

    counter.SetPendingCount(1);
    std::atomic<bool> done{false};
    std::thread late(
        [&]
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            done = true;
            counter.OnTaskComplete();
        });
    counter.WaitForAll();
    EXPECT_TRUE(done);
    late.join();
}

// Only the first failure of a round is rethrown, and it does not outlive its round.
TEST(TaskCompletionCounter, FirstFailureOfTheRound)
{
    TaskCompletionCounter counter;
    counter.SetPendingCount(3);
    counter.OnTaskComplete(std::make_exception_ptr(std::runtime_error("first")));
    counter.OnTaskComplete();
    counter.OnTaskComplete(std::make_exception_ptr(std::runtime_error("second")));
    try
    {
        counter.WaitForAll();
        ADD_FAILURE() << "no failure rethrown";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ("first", e.what());
    }
    counter.SetPendingCount(1);
    counter.OnTaskComplete();
    EXPECT_NO_THROW(counter.WaitForAll());
}

/// Adds to a shared total, or throws when its value is negative.
struct SumTask
{
    std::atomic<long>* total;
    long value;
    void Run()
    {
        if (value < 0)
            throw std::runtime_error("task " + std::to_string(value));
        total->fetch_add(value);
    }
};

// The pool has the workers asked for while it lives, and none of its threads outlives it.
TEST(SizeBoundedThreadPool, WorkersLiveExactlyAsLongAsThePool)
{
    const int before = bulk_test::CountThreads();
    ASSERT_GT(before, 0);
    for (unsigned int workers : {0u, 1u, 3u, 8u})
    {
        {
            SizeBoundedThreadPool<SumTask> pool(workers);
            EXPECT_EQ(workers, pool.GetWorkerCount());
            EXPECT_EQ(before + static_cast<int>(workers),
                      bulk_test::CountThreadsSettledAt(before + static_cast<int>(workers)))
                << workers;
        }
        EXPECT_EQ(before, bulk_test::CountThreadsSettledAt(before)) << workers;
    }
}

// A pool without workers refuses a round of tasks instead of waiting for ever; a round of none runs.
TEST(SizeBoundedThreadPool, NoWorkersRefusesTasks)
{
    SizeBoundedThreadPool<SumTask> pool(0);
    std::atomic<long> total{0};
    pool.Run({});
    EXPECT_THROW(pool.Run({new SumTask{&total, 1}}), std::runtime_error);
    EXPECT_EQ(0, total.load());
}

// Failing tasks are counted and do not end their worker: with one worker, a round of failures is rethrown (the
// first in queue order) and the next rounds still run every task.
TEST(SizeBoundedThreadPool, AFailingTaskKeepsItsWorker)
{
    const int before = bulk_test::CountThreads();
    SizeBoundedThreadPool<SumTask> pool(1);
    std::atomic<long> total{0};
    for (int round = 0; round < 3; ++round)
    {
        std::vector<SumTask*> tasks = {new SumTask{&total, 1}, new SumTask{&total, -1}, new SumTask{&total, -2},
                                       new SumTask{&total, 10}};
        try
        {
            pool.Run(std::move(tasks));
            ADD_FAILURE() << "no failure rethrown";
        }
        catch (const std::runtime_error& e)
        {
            EXPECT_STREQ("task -1", e.what()) << round;
        }
        EXPECT_EQ(11 * (round + 1), total.load()) << round;
        EXPECT_EQ(before + 1, bulk_test::CountThreadsSettledAt(before + 1)) << round;
    }
    std::vector<SumTask*> tasks;
    for (int i = 0; i < 100; ++i)
        tasks.push_back(new SumTask{&total, 1});
    pool.Run(std::move(tasks));
    EXPECT_EQ(133, total.load());
}

// Many rounds of many tasks over several workers: every task of each round has run when Run returns.
TEST(SizeBoundedThreadPool, EveryRoundCompleteWhenRunReturns)
{
    SizeBoundedThreadPool<SumTask> pool(4);
    std::atomic<long> total{0};
    for (long round = 1; round <= 200; ++round)
    {
        std::vector<SumTask*> tasks;
        for (int i = 0; i < 7; ++i)
            tasks.push_back(new SumTask{&total, 1});
        pool.Run(std::move(tasks));
        ASSERT_EQ(7 * round, total.load()) << round;
    }
}
} // namespace pool_threading_test
