// A writer-preferring reader-writer lock from two counters and two counting semaphores: once a writer waits, readers
// that arrive after it block until it has unlocked, so a stream of readers cannot starve it. Unlike
// std::shared_mutex on glibc, it prefers writers, and a reader guard can be upgraded to the writer side.
#pragma once

#include "kiv-sdk-core/utils/threading/Semaphore.h"

#include <atomic>
#include <cstdint>
#include <mutex>

namespace Kiv
{
namespace Utils
{
namespace Threading
{
class ReaderWriterLock
{
public:
    ReaderWriterLock();

    void LockReader();
    void UnlockReader();
    /// Writers are serialised; a writer waits for the readers that hold the lock.
    void LockWriter();
    /// Lets in the readers that arrived while the writer held or waited for the lock.
    void UnlockWriter();

    /// Up to 2^31 - 1 concurrent readers.
    static constexpr int64_t MaxReaders = 2147483647;

private:
    std::atomic<int64_t> m_readers;
    std::atomic<int64_t> m_holdouts;
    Semaphore m_readerSem;
    Semaphore m_writerSem;
    std::mutex m_writerLock;
};

/// Holds the reader side; after UpgradeToWriterLock it holds the writer side instead, and releases that.
class ReaderLockGuard
{
public:
    explicit ReaderLockGuard(ReaderWriterLock& rwl) : m_rwlock(rwl), m_upgraded(false) { m_rwlock.LockReader(); }
    ~ReaderLockGuard()
    {
        if (m_upgraded)
            m_rwlock.UnlockWriter();
        else
            m_rwlock.UnlockReader();
    }
    ReaderLockGuard(const ReaderLockGuard&) = delete;
    ReaderLockGuard& operator=(const ReaderLockGuard&) = delete;

    /// Leaves the reader side and waits for the writer side; other writers may get in between.
    void UpgradeToWriterLock()
    {
        m_rwlock.UnlockReader();
        m_rwlock.LockWriter();
        m_upgraded = true;
    }

private:
    ReaderWriterLock& m_rwlock;
    bool m_upgraded;
};

/// Holds the writer side.
class WriterLockGuard
{
public:
    explicit WriterLockGuard(ReaderWriterLock& rwl) : m_rwlock(rwl) { m_rwlock.LockWriter(); }
    ~WriterLockGuard() { m_rwlock.UnlockWriter(); }
    WriterLockGuard(const WriterLockGuard&) = delete;
    WriterLockGuard& operator=(const WriterLockGuard&) = delete;

private:
    ReaderWriterLock& m_rwlock;
};
} // namespace Threading
} // namespace Utils
} // namespace Kiv
