// ConditionVariable with wake-up accounting over a POSIX condition and the inherited recursive mutex.
#include "Support/PlatformAbstraction/ConditionVariable.h"

#include "Support/OvrinTypes.h"
#include "Support/abort_helper.h"
#include "Support/ovrin_throw.h"
#include "Support/qel-tools/crt.h"

#include <cerrno>
#include <new>
#include <sys/time.h>

namespace Ovrin
{
namespace Support
{
namespace ConditionVariableDetail
{
/// Counts the caller in for the scope; the count must neither wrap nor fall below zero.
class AutoIncDec
{
public:
    explicit AutoIncDec(std::uint32_t& in_toModify) : m_toModify(in_toModify)
    {
        OVRIN_ABORT_ASSERT(in_toModify != OVRIN_UINT32_MAX);
        ++m_toModify;
    }

    ~AutoIncDec()
    {
        OVRIN_ABORT_ASSERT(m_toModify);
        --m_toModify;
    }

    AutoIncDec(const AutoIncDec&) = delete;
    AutoIncDec& operator=(const AutoIncDec&) = delete;

private:
    std::uint32_t& m_toModify;
};
} // namespace ConditionVariableDetail
using namespace ConditionVariableDetail;

ConditionVariable::ConditionVariable() : m_waitCount(0), m_pendingWakeUps(0)
{
    // Null attributes leave the condition on the realtime clock, the one the gettimeofday()
    // deadlines of the timed wait are measured on.
    if (pthread_cond_init(&m_condVariable, nullptr))
    {
        OVRIN_TRACE(1, "pthread_cond_init() failed:");
        OVRIN_THROW(std::bad_alloc());
    }
}

ConditionVariable::~ConditionVariable()
{
    OVRIN_ABORT_ASSERT(!m_waitCount);
    OVRIN_ABORT_ASSERT(!pthread_cond_destroy(&m_condVariable));
}

// The caller must hold the mutex: it guards both counters, and the wait gives it up only while
// blocked.
void ConditionVariable::Wait() const
{
    AutoIncDec waiting(m_waitCount);
    for (;;)
    {
        const int result = pthread_cond_wait(&m_condVariable, GetMutex());
        if (result)
            OVRIN_ABORT("pthread_cond_wait() failed: (%d) %s", result, ovrin_strerror(result).c_str());
        // A return without a pending wake-up is spurious, so the loop waits again; otherwise this
        // thread uses up one.
        if (m_pendingWakeUps)
        {
            --m_pendingWakeUps;
            return;
        }
    }
}

timespec ConditionVariable::ComputeDeadline(const timeval& in_now, unsigned int in_milliseconds)
{
    // Microseconds within the second, scaled to nanoseconds; at most 1998999000, so 32 bits hold
    // it. With 1500 ms and tv_usec 900000 it is 1400000000: tv_sec grows by 1 + 1 and tv_nsec is
    // 400000000.
    const std::uint32_t frac =
        static_cast<std::uint32_t>(((in_milliseconds % 1000) * 1000 + static_cast<std::uint32_t>(in_now.tv_usec)) * 1000);
    timespec deadline;
    deadline.tv_sec = in_now.tv_sec + in_milliseconds / 1000 + frac / 1000000000U;
    deadline.tv_nsec = frac % 1000000000U;
    return deadline;
}

bool ConditionVariable::Wait(unsigned int in_milliseconds) const
{
    // Zero means no time limit, not a poll.
    if (0 == in_milliseconds)
    {
        Wait();
        return true;
    }
    timeval now;
    OVRIN_ABORT_ASSERT(!gettimeofday(&now, nullptr));
    // Absolute and computed once, so spurious wake-ups do not lengthen the total wait.
    const timespec deadline = ComputeDeadline(now, in_milliseconds);

    AutoIncDec waiting(m_waitCount);
    for (;;)
    {
        const int result = pthread_cond_timedwait(&m_condVariable, GetMutex(), &deadline);
        if (0 == result)
        {
            if (m_pendingWakeUps)
            {
                --m_pendingWakeUps;
                return true;
            }
            continue;
        }
        if (ETIMEDOUT == result)
            return false;
        OVRIN_ABORT("pthread_cond_timedwait() failed: (%d) %s", result, ovrin_strerror(result).c_str());
    }
}

void ConditionVariable::Notify() const
{
    // The cap drops a notification that has no waiter left to take it: with two waiters, three
    // calls in a row leave two pending.
    if (m_waitCount > m_pendingWakeUps)
        ++m_pendingWakeUps;
    OVRIN_ABORT_ASSERT(!pthread_cond_signal(&m_condVariable));
}

void ConditionVariable::NotifyAll() const
{
    // Assigned, not added: the waiters already owed a wake-up are part of m_waitCount and would be
    // counted twice.
    m_pendingWakeUps = m_waitCount;
    OVRIN_ABORT_ASSERT(!pthread_cond_broadcast(&m_condVariable));
}
} // namespace Support
} // namespace Ovrin
