// A small store of exclusively owned resources: released resources are handed out again last-in first-out, a caller
// waits a bounded time for one, and a shutdown collects them all once every borrowed one has come back.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

namespace Kiv
{
namespace Utils
{
/// RESOURCE_TYPE's value-initialised form (null for a pointer) means "none".
template <typename RESOURCE_TYPE> class ExclusiveOwnershipResourceManager
{
public:
    ExclusiveOwnershipResourceManager() = default;
    ExclusiveOwnershipResourceManager(const ExclusiveOwnershipResourceManager&) = delete;
    ExclusiveOwnershipResourceManager& operator=(const ExclusiveOwnershipResourceManager&) = delete;

    /// Puts a new or a borrowed resource (back) on top of the store and wakes one waiter.
    void Release(RESOURCE_TYPE resource)
    {
        {
            std::lock_guard<std::mutex> locker(m_queueLock);
            m_resources.push_back(resource);
        }
        m_semaphore.notify_one();
    }

    /// The most recently released resource; waits at most the time-out for one. None when the wait ran out or the
    /// store is shut down.
    RESOURCE_TYPE TryAcquire(long timeoutMs)
    {
        std::unique_lock<std::mutex> locker(m_queueLock);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        m_semaphore.wait_until(locker, deadline, [this] { return m_shutdown || !m_resources.empty(); });
        if (m_shutdown || m_resources.empty())
            return RESOURCE_TYPE();
        RESOURCE_TYPE resource = m_resources.back();
        m_resources.pop_back();
        return resource;
    }

    bool HasFreeResource() const
    {
        std::lock_guard<std::mutex> locker(m_queueLock);
        return !m_shutdown && !m_resources.empty();
    }

    bool IsShutdown() const
    {
        std::lock_guard<std::mutex> locker(m_queueLock);
        return m_shutdown;
    }

    /// Hands out nothing from now on; waits until the store holds exactly resourceCount resources and returns them.
    std::vector<RESOURCE_TYPE> ShutdownAndCollect(size_t resourceCount)
    {
        std::unique_lock<std::mutex> locker(m_queueLock);
        m_shutdown = true;
        m_semaphore.notify_all();
        m_semaphore.wait(locker, [this, resourceCount] { return m_resources.size() == resourceCount; });
        std::vector<RESOURCE_TYPE> collected;
        collected.swap(m_resources);
        m_semaphore.notify_one();
        return collected;
    }

private:
    std::vector<RESOURCE_TYPE> m_resources; // used as a stack
    mutable std::mutex m_queueLock;
    std::condition_variable m_semaphore;
    bool m_shutdown = false;
};
} // namespace Utils
} // namespace Kiv
