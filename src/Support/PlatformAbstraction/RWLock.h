// RWLock: a reader-writer lock (not recursive) and its scope guards.
#pragma once

#include <pthread.h>

namespace Ovrin
{
namespace Support
{
/// A thread holding the write side must take neither side again. Failures of the lock calls end the process.
class RWLock
{
public:
    /// Throws std::bad_alloc when the lock cannot be created.
    RWLock();
    ~RWLock();

    void AcquireRead() const
    {
        if (const int result = pthread_rwlock_rdlock(&m_lock))
            AbortOnFailure("pthread_rwlock_rdlock", result);
    }

    void AcquireWrite() const
    {
        if (const int result = pthread_rwlock_wrlock(&m_lock))
            AbortOnFailure("pthread_rwlock_wrlock", result);
    }

    void ReleaseRead() const { Release(); }
    void ReleaseWrite() const { Release(); }

    RWLock(const RWLock&) = delete;
    RWLock& operator=(const RWLock&) = delete;

private:
    void Release() const
    {
        if (const int result = pthread_rwlock_unlock(&m_lock))
            AbortOnFailure("pthread_rwlock_unlock", result);
    }

    /// Ends the process with "<call>() failed with <error number>".
    [[noreturn]] static void AbortOnFailure(const char* in_call, int in_error);

    mutable pthread_rwlock_t m_lock;
};

/// Holds the shared side for the scope.
class ReadSectionLock
{
public:
    explicit ReadSectionLock(const RWLock& in_lock) : m_lock(in_lock) { m_lock.AcquireRead(); }
    ~ReadSectionLock() { m_lock.ReleaseRead(); }
    ReadSectionLock(const ReadSectionLock&) = delete;
    ReadSectionLock& operator=(const ReadSectionLock&) = delete;

private:
    const RWLock& m_lock;
};

/// Holds the exclusive side for the scope.
class WriteSectionLock
{
public:
    explicit WriteSectionLock(const RWLock& in_lock) : m_lock(in_lock) { m_lock.AcquireWrite(); }
    ~WriteSectionLock() { m_lock.ReleaseWrite(); }
    WriteSectionLock(const WriteSectionLock&) = delete;
    WriteSectionLock& operator=(const WriteSectionLock&) = delete;

private:
    const RWLock& m_lock;
};
} // namespace Support
} // namespace Ovrin
