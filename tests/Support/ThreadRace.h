// Threads started together on one call, for the tests of what is made once when several threads ask first.
#pragma once

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace OvrinTest
{
/// What each of in_threads threads, released at the same moment, got from the call.
inline std::vector<void*> RaceThreads(int in_threads, const std::function<void*()>& in_call)
{
    std::atomic<int> ready{0};
    std::vector<void*> seen(static_cast<std::size_t>(in_threads), nullptr);
    std::vector<std::thread> threads;
    for (int t = 0; t < in_threads; ++t)
    {
        threads.emplace_back(
            [&, t]
            {
                ++ready;
                while (ready.load() < in_threads)
                {
                }
                seen[static_cast<std::size_t>(t)] = in_call();
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    return seen;
}
} // namespace OvrinTest
