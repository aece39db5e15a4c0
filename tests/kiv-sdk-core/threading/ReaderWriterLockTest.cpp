// The writer-preferring reader-writer lock: readers share, a waiting writer keeps out later readers, the upgrade of
// a reader guard; and the semaphore under it.
#include "kiv-sdk-core/utils/threading/ReaderWriterLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace Kiv::Utils::Threading;
using namespace std::chrono_literals;

// Events in the order they happened, from several threads.
class Journal
{
public:
    void Note(const std::string& event)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_events.push_back(event);
    }
    std::vector<std::string> Events()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_events;
    }

private:
    std::mutex m_lock;
    std::vector<std::string> m_events;
};

// Polls until the condition holds (up to five seconds).
template <typename Condition> bool eventually(Condition condition)
{
    for (int i = 0; i < 5000 && !condition(); ++i)
        std::this_thread::sleep_for(1ms);
    return condition();
}

TEST(KivReaderWriterLock, AWaitingWriterGoesBeforeLaterReaders)
{
    ReaderWriterLock lock;
    Journal journal;
    lock.LockReader();
    lock.LockReader(); // two readers hold the lock together

    std::atomic<bool> writerStarted{false};
    std::thread writer(
        [&]
        {
            writerStarted = true;
            lock.LockWriter();
            journal.Note("writer");
            lock.UnlockWriter();
        });
    ASSERT_TRUE(eventually([&] { return writerStarted.load(); }));
    std::this_thread::sleep_for(50ms); // the writer is now waiting for the two readers

    std::atomic<bool> readerStarted{false};
    std::thread lateReader(
        [&]
        {
            readerStarted = true;
            lock.LockReader();
            journal.Note("late reader");
            lock.UnlockReader();
        });
    ASSERT_TRUE(eventually([&] { return readerStarted.load(); }));
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(journal.Events().empty()) << "neither the writer nor the late reader may run yet";

    lock.UnlockReader();
    std::this_thread::sleep_for(20ms);
    EXPECT_TRUE(journal.Events().empty()) << "one reader still holds the lock";
    lock.UnlockReader(); // the last reader lets the writer in

    writer.join();
    lateReader.join();
    EXPECT_EQ(journal.Events(), (std::vector<std::string>{"writer", "late reader"}));
}

TEST(KivReaderWriterLock, WritersExcludeEachOtherAndReaders)
{
    ReaderWriterLock lock;
    int counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            [&]
            {
                for (int i = 0; i < 1000; ++i)
                {
                    if (i % 4 == 0)
                    {
                        WriterLockGuard guard(lock);
                        ++counter;
                    }
                    else
                    {
                        ReaderLockGuard guard(lock);
                        EXPECT_GE(counter, 0);
                    }
                }
            });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(counter, 4 * 250);
}

TEST(KivReaderWriterLock, AnUpgradedReaderGuardReleasesTheWriterSide)
{
    ReaderWriterLock lock;
    int value = 0;
    {
        ReaderLockGuard guard(lock);
        guard.UpgradeToWriterLock();
        value = 1; // written under the writer side
    }
    // Had the guard released the reader side instead, this writer would wait forever.
    std::atomic<bool> written{false};
    std::thread writer(
        [&]
        {
            WriterLockGuard guard(lock);
            value = 2;
            written = true;
        });
    ASSERT_TRUE(eventually([&] { return written.load(); }));
    writer.join();
    ReaderLockGuard reader(lock);
    EXPECT_EQ(value, 2);
}

TEST(KivSemaphore, CountsUpToItsMaximum)
{
    Semaphore semaphore(0, 1);
    semaphore.Release();
    semaphore.Release(); // capped at 1
    semaphore.WaitOne();
    std::atomic<bool> passed{false};
    std::thread waiter(
        [&]
        {
            semaphore.WaitOne();
            passed = true;
        });
    std::this_thread::sleep_for(30ms);
    EXPECT_FALSE(passed.load()) << "the second release was lost at the maximum";
    semaphore.Release();
    waiter.join();
    EXPECT_TRUE(passed.load());
}
} // namespace
