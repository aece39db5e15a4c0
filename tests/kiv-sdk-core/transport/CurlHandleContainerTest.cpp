// The curl handle pool: lazy growth in steps, the maximum, waiting for a released handle, replacement after a failure
// and a destructor that waits for lent handles.
#include "kiv-sdk-core/http/curl/CurlHandleContainer.h"

#include "kiv-sdk-core/CapturingLogSystem.h"
#include "kiv-sdk-core/HttpLayerFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace curl_handle_container_test
{
using Kiv::Http::CurlHandleContainer;

std::unique_ptr<CurlHandleContainer> NewPool(uint32_t maxSize)
{
    return std::make_unique<CurlHandleContainer>(maxSize, 0, 1000, true, 30000, 3000, 1,
                                                 Kiv::Http::Version::HTTP_VERSION_2TLS);
}

// The sizes of the growth steps the pool logged, in order.
std::vector<std::string> GrowthSteps(const CloudTest::CapturingLogSystem& log)
{
    const std::string marker = "Pool grown by ";
    std::vector<std::string> steps;
    for (const std::string& line : log.LinesContaining(marker))
    {
        const size_t start = line.find(marker) + marker.size();
        steps.push_back(line.substr(start, line.find_first_not_of("0123456789", start) - start));
    }
    return steps;
}

class KivCurlHandleContainer : public CloudTest::HttpLayerFixture
{
};

TEST_F(KivCurlHandleContainer, GrowsInStepsUpToTheMaximum)
{
    CloudTest::ScopedCapturingLog log;
    auto pool = NewPool(25);
    std::set<void*> handles;
    for (int i = 0; i < 25; ++i)
        handles.insert(pool->AcquireCurlHandle());
    EXPECT_EQ(handles.size(), 25u);
    EXPECT_EQ(handles.count(nullptr), 0u);
    EXPECT_EQ(GrowthSteps(*log), (std::vector<std::string>{"2", "4", "12", "7"})); // 2, 6, 18, then 25
    for (void* handle : handles)
        pool->ReleaseCurlHandle(handle);
}

TEST_F(KivCurlHandleContainer, TheMostRecentlyReturnedHandleGoesOutFirst)
{
    auto pool = NewPool(4);
    void* first = pool->AcquireCurlHandle();
    void* second = pool->AcquireCurlHandle();
    pool->ReleaseCurlHandle(first);
    pool->ReleaseCurlHandle(second);
    EXPECT_EQ(pool->AcquireCurlHandle(), second);
    EXPECT_EQ(pool->AcquireCurlHandle(), first);
    pool->ReleaseCurlHandle(first);
    pool->ReleaseCurlHandle(second);
}

TEST_F(KivCurlHandleContainer, AtTheMaximumAWaiterGetsTheNextReleasedHandle)
{
    CloudTest::ScopedCapturingLog log;
    auto pool = NewPool(1);
    void* only = pool->AcquireCurlHandle();
    EXPECT_EQ(GrowthSteps(*log), std::vector<std::string>{"1"});

    std::promise<void> waiting;
    auto waiter = std::async(std::launch::async,
                             [&]
                             {
                                 waiting.set_value();
                                 return pool->AcquireCurlHandle();
                             });
    waiting.get_future().wait();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    pool->ReleaseCurlHandle(only);
    ASSERT_EQ(waiter.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(waiter.get(), only);
    EXPECT_EQ(log->LinesContaining("Pool cannot be grown any further, already at max size.").size(), 1u);
    // Released within the first second of the wait: no complaint.
    EXPECT_FALSE(log->AnyLineContains("Unable to Acquire a curl handle within 1 second."));

    // A wait past its first round (a second in use, 20 ms here) is reported once, and the waiter still gets the
    // handle.
    pool->SetHandleWaitForTesting(20);
    auto longWaiter = std::async(std::launch::async, [&] { return pool->AcquireCurlHandle(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    pool->ReleaseCurlHandle(only);
    ASSERT_EQ(longWaiter.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(longWaiter.get(), only);
    EXPECT_EQ(log->LinesContaining("Unable to Acquire a curl handle within 1 second.").size(), 1u);
    pool->ReleaseCurlHandle(only);
}

// A pool of at most 0 handles could never serve anyone: every acquisition would wait for ever.
TEST_F(KivCurlHandleContainer, AMaximumOfZeroIsTakenAsOne)
{
    // Should the acquisition hang, the waiting thread keeps the pool: both are left behind rather than freed under it.
    CurlHandleContainer* pool = NewPool(0).release();
    auto acquired = std::make_shared<std::promise<void*>>();
    std::future<void*> handle = acquired->get_future();
    std::thread([pool, acquired] { acquired->set_value(pool->AcquireCurlHandle()); }).detach();
    ASSERT_EQ(handle.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    void* acquiredHandle = handle.get();
    EXPECT_NE(acquiredHandle, nullptr);
    pool->ReleaseCurlHandle(acquiredHandle);
    delete pool;
}

TEST_F(KivCurlHandleContainer, AFailedHandleIsReplaced)
{
    auto pool = NewPool(1);
    void* failed = pool->AcquireCurlHandle();
    pool->DestroyCurlHandle(failed);
    auto acquired = std::async(std::launch::async, [&] { return pool->AcquireCurlHandle(); });
    ASSERT_EQ(acquired.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    void* replacement = acquired.get();
    EXPECT_NE(replacement, nullptr);
    pool->ReleaseCurlHandle(replacement);
    pool->ReleaseCurlHandle(nullptr); // ignored
    pool->DestroyCurlHandle(nullptr);
}

TEST_F(KivCurlHandleContainer, DestructionWaitsForLentHandles)
{
    auto pool = NewPool(2);
    CurlHandleContainer* raw = pool.get();
    void* lent = raw->AcquireCurlHandle();
    std::atomic<bool> returned{false};
    std::thread borrower(
        [raw, lent, &returned]
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            returned = true;
            raw->ReleaseCurlHandle(lent);
        });
    pool.reset();
    EXPECT_TRUE(returned);
    borrower.join();
}
} // namespace curl_handle_container_test
