// SynchronousQueue: an unbounded first-in first-out queue between threads; taking waits while it is empty.
#pragma once

#include "Support/PlatformAbstraction/CriticalSection.h"
#include "Support/PlatformAbstraction/Semaphore.h"

#include <deque>

namespace Ovrin
{
namespace Support
{
/// The lock guards the items, the semaphore counts them. Enqueue never waits.
template <typename T> class SynchronousQueue
{
public:
    SynchronousQueue() = default;
    SynchronousQueue(const SynchronousQueue&) = delete;
    SynchronousQueue& operator=(const SynchronousQueue&) = delete;

    /// Appends at the back, then wakes one taker. std::bad_alloc when the item cannot be stored (nothing queued).
    void Enqueue(const T& in_item)
    {
        m_lock.Enter();
        try
        {
            m_items.push_back(in_item);
        }
        catch (...)
        {
            m_lock.Leave();
            throw;
        }
        m_lock.Leave();
        m_count.Up();
    }

    /// Waits for an item and takes the one at the front; false (nothing taken) only when the wait fails.
    bool Dequeue(T& out_item)
    {
        if (!m_count.Down())
            return false;
        m_lock.Enter();
        out_item = m_items.front();
        m_items.pop_front();
        m_lock.Leave();
        return true;
    }

private:
    CriticalSection m_lock;
    Semaphore m_count;
    std::deque<T> m_items;
};
} // namespace Support
} // namespace Ovrin
