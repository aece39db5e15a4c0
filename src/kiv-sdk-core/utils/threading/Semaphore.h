// A counting semaphore with a maximum count.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace Kiv
{
namespace Utils
{
namespace Threading
{
class Semaphore
{
public:
    Semaphore(size_t initialCount, size_t maxCount);

    /// Waits until the count is above 0, then takes one.
    void WaitOne();
    /// Adds one (never beyond the maximum) and wakes one waiter.
    void Release();

private:
    size_t m_count;
    const size_t m_maxCount;
    std::mutex m_mutex;
    std::condition_variable m_syncPoint;
};
} // namespace Threading
} // namespace Utils
} // namespace Kiv
