// TaskCompletionCounter: lets one thread wait until a set number of tasks on other threads have completed, and keeps
// the first failure among them.
#pragma once

#include "Support/PlatformAbstraction/CriticalSection.h"
#include "Support/PlatformAbstraction/Semaphore.h"

#include <cstdint>
#include <exception>

namespace Ovrin
{
namespace DriverSupport
{
/// One round at a time: SetPendingCount, the tasks each call OnTaskComplete once, WaitForAll.
class TaskCompletionCounter
{
public:
    TaskCompletionCounter() = default;
    TaskCompletionCounter(const TaskCompletionCounter&) = delete;
    TaskCompletionCounter& operator=(const TaskCompletionCounter&) = delete;

    /// The tasks of the next round; before the first of them is handed out. Forgets an earlier failure.
    void SetPendingCount(std::uint32_t in_count);

    /// A task has ended, failed (in_failure set) or not; the last of the round wakes the waiter. Only the first
    /// failure of a round is kept. Pass the failure moved: the caller must hold no reference to it after the call.
    void OnTaskComplete(std::exception_ptr in_failure = nullptr);

    /// Waits until every task of the round has completed (at once for a round of none), then rethrows the round's
    /// first failure as it was thrown on its thread.
    void WaitForAll();

private:
    Support::Semaphore m_done;
    Support::CriticalSection m_lock;
    std::uint32_t m_pending = 0;
    std::uint32_t m_roundSize = 0; // the round's task count until it is waited for
    std::exception_ptr m_failure;
};
} // namespace DriverSupport
} // namespace Ovrin
