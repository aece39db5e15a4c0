// ConditionVariable: a condition that owns its critical section and counts its waiters and pending wake-ups.
#pragma once

#include "Support/PlatformAbstraction/CriticalSection.h"

#include <cstdint>
#include <ctime>

struct timeval;

namespace Ovrin
{
namespace Support
{
/// The caller holds the variable's own lock (a CriticalSectionLock on the variable) around every Wait, Notify and
/// NotifyAll and around the state the condition guards. A waiter returns only after consuming a wake-up issued
/// while it waited, so Wait never returns spuriously; a Notify with no waiter is lost. Callers still re-test their
/// own condition after each return. Failures of the underlying calls end the process.
class ConditionVariable : public CriticalSection
{
public:
    /// Throws std::bad_alloc when the condition cannot be created.
    ConditionVariable();

    /// Ends the process when threads still wait.
    ~ConditionVariable() override;

    /// Waits without limit until a wake-up issued for this waiter is consumed. Waits at least once, even when a
    /// pending wake-up is left over from an earlier waiter.
    void Wait() const;

    /// Waits at most in_milliseconds (0: without limit, then true). True when a wake-up was consumed, false when
    /// the deadline passed first.
    bool Wait(unsigned int in_milliseconds) const;

    /// Adds one pending wake-up when a waiter has none, then signals once.
    void Notify() const;

    /// Gives every current waiter a pending wake-up, then broadcasts.
    void NotifyAll() const;

    /// The absolute deadline in_milliseconds after the time of day in_now.
    static timespec ComputeDeadline(const timeval& in_now, unsigned int in_milliseconds);

    ConditionVariable(const ConditionVariable&) = delete;
    ConditionVariable& operator=(const ConditionVariable&) = delete;

private:
    mutable pthread_cond_t m_condVariable;
    mutable std::uint32_t m_waitCount;
    mutable std::uint32_t m_pendingWakeUps;
};
} // namespace Support
} // namespace Ovrin
