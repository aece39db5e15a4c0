// The counting semaphore.
#include "kiv-sdk-core/utils/threading/Semaphore.h"

#include <algorithm>

namespace Kiv
{
namespace Utils
{
namespace Threading
{
// Keeps a count under a mutex: WaitOne sleeps on the condition variable until the count is
// positive, and Release raises it. A Release with no waiter is remembered, up to m_maxCount.
Semaphore::Semaphore(size_t initialCount, size_t maxCount) : m_count(initialCount), m_maxCount(maxCount) {}

void Semaphore::WaitOne()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_syncPoint.wait(lock, [this] { return m_count > 0; });
    --m_count;
}

void Semaphore::Release()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_count = std::min(m_count + 1, m_maxCount);
    m_syncPoint.notify_one();
}
} // namespace Threading
} // namespace Utils
} // namespace Kiv
