// The condition variable's wake-up accounting, the semaphore's counting and the recursive critical section with its
// try-enter.
#include "Support/PlatformAbstraction/ConditionVariable.h"

#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "Support/PlatformAbstraction/RWLock.h"
#include "Support/PlatformAbstraction/Semaphore.h"
#include "Support/PlatformAbstraction/TryableCriticalSection.h"

#include "ThreadingTestUtilities.h"

#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using Ovrin::Support::ConditionVariable;
using Ovrin::Support::CriticalSection;
using Ovrin::Support::CriticalSectionLock;
using OvrinTest::Eventually;
using OvrinTest::Settle;

namespace
{
/// Waits on the variable in a thread; `entered` is set under the lock just before the wait, so once the test can
/// take the lock after seeing it, the thread is inside the wait.
struct Waiter
{
    const ConditionVariable& condition;
    std::atomic<bool> entered{false};
    std::atomic<bool> returned{false};
    std::atomic<int> result{-1};
    std::atomic<pid_t> threadId{0};
    std::thread thread;

    Waiter(const ConditionVariable& in_condition, unsigned int in_milliseconds) : condition(in_condition)
    {
        thread = std::thread([this, in_milliseconds] {
            threadId = gettid();
            CriticalSectionLock lock(condition);
            entered = true;
            result = condition.Wait(in_milliseconds) ? 1 : 0;
            returned = true;
        });
        EXPECT_TRUE(Eventually([this] { return entered.load(); }));
        CriticalSectionLock lock(condition); // the waiter has released the lock: it waits
    }

    ~Waiter()
    {
        if (thread.joinable())
            thread.join();
    }
};

/// A condition variable whose lock word the test can name.
class ProbedCondition : public ConditionVariable
{
public:
    using ConditionVariable::GetMutex;
};

/// True when the thread sleeps in the kernel waiting for the lock word (a futex wait on the mutex itself, not on
/// the condition): a timed wait that has reached this point is over, and can only report its expiry.
bool WaitsForTheLockWord(pid_t in_threadId, const void* in_lockWord)
{
    std::ifstream file("/proc/self/task/" + std::to_string(in_threadId) + "/syscall");
    long number = -1;
    std::string address;
    file >> number >> address;
    return SYS_futex == number && 0 == address.rfind("0x", 0) &&
           std::stoull(address, nullptr, 16) == reinterpret_cast<std::uintptr_t>(in_lockWord);
}
} // namespace

TEST(ConditionVariableTest, UnlimitedWaitReturnsTrueWhenNotified)
{
    ConditionVariable condition;
    Waiter waiter(condition, 0);
    Settle();
    EXPECT_FALSE(waiter.returned) << "Wait(0) must block until notified";
    {
        CriticalSectionLock lock(condition);
        condition.Notify();
    }
    waiter.thread.join();
    EXPECT_EQ(1, waiter.result);
}

TEST(ConditionVariableTest, NotifyWithoutWaiterIsLost)
{
    ConditionVariable condition;
    CriticalSectionLock lock(condition);
    condition.Notify();
    condition.NotifyAll();
    EXPECT_FALSE(condition.Wait(10)) << "a notification issued while nobody waited must not be kept";
}

TEST(ConditionVariableTest, NotifyAllWakesEachCurrentWaiterOnce)
{
    ConditionVariable condition;
    std::vector<std::unique_ptr<Waiter>> waiters;
    for (int i = 0; i < 3; ++i)
        waiters.push_back(std::make_unique<Waiter>(condition, 0));
    {
        CriticalSectionLock lock(condition);
        condition.NotifyAll();
    }
    for (auto& waiter : waiters)
    {
        waiter->thread.join();
        EXPECT_EQ(1, waiter->result);
    }
    // A thread that starts waiting afterwards finds no wake-up meant for it.
    Waiter late(condition, 300);
    late.thread.join();
    EXPECT_EQ(0, late.result);
}

TEST(ConditionVariableTest, DeadlineCarriesIntoSeconds)
{
    struct
    {
        long seconds, micros;
        unsigned int milliseconds;
        long expectedSeconds, expectedNanos;
    } cases[] = {
        {12, 900000, 1500, 14, 400000000}, // 12.9 s + 1.5 s
        {0, 0, 1, 0, 1000000},
        {5, 999999, 999, 6, 998999000},    // the largest fraction stays below 2 * 10^9
        {7, 0, 4000000, 4007, 0},
    };
    for (const auto& c : cases)
    {
        timeval now;
        now.tv_sec = c.seconds;
        now.tv_usec = c.micros;
        const timespec deadline = ConditionVariable::ComputeDeadline(now, c.milliseconds);
        EXPECT_EQ(c.expectedSeconds, deadline.tv_sec) << c.seconds << "." << c.micros << " + " << c.milliseconds;
        EXPECT_EQ(c.expectedNanos, deadline.tv_nsec) << c.seconds << "." << c.micros << " + " << c.milliseconds;
    }
}

// A wake-up issued after a timed wait expired, while the waiter is still counted, stays pending; a later Wait
// still waits for a signal of its own (unlike a predicate wait, which would return at once). The notifier holds the
// lock until the expired waiter is seen asking for it again, so the wake-up always comes after the expiry.
TEST(ConditionVariableTest, WakeUpAtExpiryStaysPendingAndLaterWaitStillBlocks)
{
    ProbedCondition condition;
    Waiter timed(condition, 20);
    {
        CriticalSectionLock lock(condition);
        ASSERT_TRUE(Eventually([&] { return WaitsForTheLockWord(timed.threadId, condition.GetMutex()); }))
            << "the timed waiter never came back for the lock after its deadline";
        condition.Notify();
    }
    timed.thread.join();
    ASSERT_EQ(0, timed.result) << "the deadline passed before the wake-up";

    Waiter later(condition, 0);
    Settle();
    EXPECT_FALSE(later.returned) << "a pending wake-up must not let a new waiter through";
    {
        CriticalSectionLock lock(condition);
        condition.Notify();
    }
    later.thread.join();
    EXPECT_EQ(1, later.result);
}

TEST(SemaphoreTest, CountsItsUnits)
{
    Ovrin::Support::Semaphore semaphore(3);
    EXPECT_EQ(3, semaphore.GetCount());
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(semaphore.Down());
    EXPECT_EQ(0, semaphore.GetCount());
    std::atomic<bool> passed{false};
    std::thread fourth(
        [&]
        {
            EXPECT_TRUE(semaphore.Down());
            passed = true;
        });
    Settle();
    EXPECT_FALSE(passed) << "the fourth Down must wait for an Up";
    semaphore.Up();
    fourth.join();
    EXPECT_TRUE(passed);
    EXPECT_EQ(0, semaphore.GetCount()) << "the Up went to the waiter";
}

TEST(CriticalSectionTest, ReleasedForOthersOnlyAfterTheLastLeave)
{
    CriticalSection section;
    section.Enter();
    section.Enter();
    std::atomic<bool> entered{false};
    std::thread other(
        [&]
        {
            CriticalSectionLock lock(section);
            entered = true;
        });
    section.Leave();
    Settle();
    EXPECT_FALSE(entered) << "one Leave of two must keep the section";
    section.Leave();
    other.join();
    EXPECT_TRUE(entered);
}

// TryEnter: the owner enters again, another thread is turned away without waiting while the section is held, and
// gets it once the owner's last Leave has run.
TEST(CriticalSectionTest, TryEnterTurnsAwayOnlyOtherThreadsWhileHeld)
{
    Ovrin::Support::TryableCriticalSection section;
    ASSERT_TRUE(section.TryEnter()) << "free";
    EXPECT_TRUE(section.TryEnter()) << "the owner enters again";
    auto tryFromAnotherThread = [&]
    {
        bool entered = false;
        std::thread other(
            [&]
            {
                entered = section.TryEnter();
                if (entered)
                    section.Leave();
            });
        other.join();
        return entered;
    };
    EXPECT_FALSE(tryFromAnotherThread()) << "held twice";
    section.Leave();
    EXPECT_FALSE(tryFromAnotherThread()) << "still held once";
    section.Leave();
    EXPECT_TRUE(tryFromAnotherThread()) << "released";
}

TEST(RWLockTest, ReadersShareWritersExclude)
{
    Ovrin::Support::RWLock lock;
    lock.AcquireRead();
    std::atomic<bool> readerIn{false}, writerIn{false};
    std::thread reader(
        [&]
        {
            Ovrin::Support::ReadSectionLock shared(lock);
            readerIn = true;
        });
    reader.join();
    EXPECT_TRUE(readerIn);
    std::thread writer(
        [&]
        {
            Ovrin::Support::WriteSectionLock exclusive(lock);
            writerIn = true;
        });
    Settle();
    EXPECT_FALSE(writerIn);
    lock.ReleaseRead();
    writer.join();
    EXPECT_TRUE(writerIn);
}
