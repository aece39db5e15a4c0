// Counts a running operation for the life of the object; the last one to end wakes the waiters.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>

namespace Kiv
{
namespace Utils
{
class RAIICounter
{
public:
    /// Increments the count.
    RAIICounter(std::atomic<size_t>& count, std::condition_variable* cv = nullptr);
    /// Decrements it and, with a condition variable, notifies all waiters when it reaches 0.
    ~RAIICounter();
    RAIICounter(const RAIICounter&) = delete;
    RAIICounter& operator=(const RAIICounter&) = delete;

private:
    std::atomic<size_t>& m_count;
    std::condition_variable* m_cv;
};
} // namespace Utils
} // namespace Kiv
