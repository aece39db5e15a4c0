// CriticalSection: a recursive mutex; a failing lock or unlock ends the process.
#pragma once

#include <pthread.h>

namespace Ovrin
{
namespace Support
{
class CriticalSection
{
public:
    /// Throws std::bad_alloc when the system is out of resources, std::runtime_error on another failure.
    CriticalSection();
    virtual ~CriticalSection();

    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    /// The owning thread may enter again; each Enter needs a matching Leave.
    void Enter() const
    {
        if (pthread_mutex_lock(&m_criticalSection))
            AbortLockFailure();
    }

    void Leave() const
    {
        if (pthread_mutex_unlock(&m_criticalSection))
            AbortUnlockFailure();
    }

protected:
    /// The mutex itself, for a condition variable that waits on it.
    pthread_mutex_t* GetMutex() const { return &m_criticalSection; }

private:
    [[noreturn]] static void AbortLockFailure();
    [[noreturn]] static void AbortUnlockFailure();

    mutable pthread_mutex_t m_criticalSection;
};
} // namespace Support
} // namespace Ovrin
