// TaskCompletionCounter: the pending count under a lock, one semaphore release per round.
#include "DriverSupport/TaskCompletionCounter.h"

#include <utility>

namespace Ovrin
{
namespace DriverSupport
{
void TaskCompletionCounter::SetPendingCount(std::uint32_t in_count)
{
    m_lock.Enter();
    m_pending = in_count;
    m_roundSize = in_count;
    m_failure = nullptr;
    m_lock.Leave();
}

void TaskCompletionCounter::OnTaskComplete(std::exception_ptr in_failure)
{
    m_lock.Enter();
    if (in_failure && !m_failure)
        m_failure = std::move(in_failure);
    // The task's hold on its failure ends under the lock, before the waiter can wake: the failure is never
    // released on this thread while the waiter handles it.
    in_failure = nullptr;
    const bool last = 1 == m_pending;
    if (0 != m_pending)
        --m_pending;
    m_lock.Leave();
    if (last)
        m_done.Up();
}

void TaskCompletionCounter::WaitForAll()
{
    // The last task releases the semaphore exactly once per round of at least one task, even when the round
    // completed before the wait began.
    m_lock.Enter();
    const bool none = 0 == m_roundSize;
    m_roundSize = 0;
    m_lock.Leave();
    if (!none)
    {
        while (!m_done.Down())
        {
        }
    }
    m_lock.Enter();
    std::exception_ptr failure = m_failure;
    m_failure = nullptr;
    m_lock.Leave();
    if (failure)
        std::rethrow_exception(failure);
}
} // namespace DriverSupport
} // namespace Ovrin
