// Generated handle maps used from many threads at once: every live number maps to its own object, never to another
// kind's, and every number is handed out to one object at a time.
#include "ODBC/Handles/GeneratedHandleMap.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

using namespace Ovrin::ODBC;
using namespace Ovrin::Support;

namespace HandleMapConcurrencySupport
{
struct KindA : ObjectWithHandle
{
};
struct KindB : ObjectWithHandle
{
};
} // namespace HandleMapConcurrencySupport

using namespace HandleMapConcurrencySupport;

namespace
{
TEST(HandleMapConcurrency, ThreadsGenerateLookUpAndRemoveWithoutMixingObjects)
{
    constexpr int THREADS = 4;
    constexpr int ROUNDS = 2000;
    HandleGenerator<void*> generator;
    GeneratedHandleMap<KindA> mapA(&generator);
    GeneratedHandleMap<KindB> mapB(&generator);
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
    {
        threads.emplace_back(
            [&]
            {
                KindA a;
                KindB b;
                for (int round = 0; round < ROUNDS; ++round)
                {
                    void* const handleA = mapA.GenerateHandle(&a);
                    void* const handleB = mapB.GenerateHandle(&b);
                    if (mapA.MapHandle(handleA) != &a || mapB.MapHandle(handleB) != &b)
                        ++failures;
                    if (mapB.MapHandle(handleA) || mapA.MapHandle(handleB))
                        ++failures; // a number of one kind never maps in the other kind's map
                    mapA.RemoveHandle(handleA);
                    mapB.RemoveHandle(handleB);
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(0, failures.load());
    // Reuse kept the numbers as small as the most handles alive at once.
    KindA probe;
    EXPECT_LE(reinterpret_cast<std::uintptr_t>(mapA.GenerateHandle(&probe)), 2u * THREADS);
}
} // namespace
