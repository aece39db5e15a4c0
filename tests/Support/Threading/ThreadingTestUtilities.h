// Helpers of the concurrency tests: a one-shot gate and waiting for a condition with a generous bound.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace OvrinTest
{
/// Threads wait until it is opened.
class Gate
{
public:
    void Open()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_condition.notify_all();
    }

    void Wait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_condition.wait(lock, [this] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_condition;
    bool m_open = false;
};

/// Polls the condition for up to ten seconds (a hang guard, not a timing assertion).
template <typename Predicate>
bool Eventually(Predicate&& in_predicate)
{
    for (int i = 0; i < 10000; ++i)
    {
        if (in_predicate())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return in_predicate();
}

/// Lets other threads run into a blocking call before the test checks that they are still blocked.
inline void Settle()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}
} // namespace OvrinTest
