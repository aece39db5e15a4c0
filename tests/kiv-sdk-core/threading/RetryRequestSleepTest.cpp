// The interruptible retry sleep: switching request processing off from another thread ends every sleep on the client.
#include "kiv-sdk-core/http/HttpClient.h"

#include "kiv-sdk-core/ScriptedHttp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace
{
using std::chrono::milliseconds;
using std::chrono::steady_clock;

TEST(KivHttpClientSleep, DisablingFromAnotherThreadEndsEverySleep)
{
    CloudTest::ScriptedHttpClient client;
    std::vector<steady_clock::time_point> woken(4);
    std::vector<std::thread> sleepers;
    for (size_t i = 0; i < woken.size(); ++i)
        sleepers.emplace_back(
            [&client, &woken, i]
            {
                client.RetryRequestSleep(milliseconds(60000));
                woken[i] = steady_clock::now();
            });
    std::this_thread::sleep_for(milliseconds(100)); // the sleepers are waiting by now
    steady_clock::time_point disabled = steady_clock::now();
    client.DisableRequestProcessing();
    for (std::thread& sleeper : sleepers)
        sleeper.join();
    for (steady_clock::time_point wake : woken)
        EXPECT_LT(wake - disabled, milliseconds(50));
    EXPECT_FALSE(client.IsRequestProcessingEnabled());
}

TEST(KivHttpClientSleep, ASleepRunsItsTimeOnTheSteadyClockWhenNotDisabled)
{
    CloudTest::ScriptedHttpClient client;
    steady_clock::time_point start = steady_clock::now();
    client.RetryRequestSleep(milliseconds(30));
    EXPECT_GE(steady_clock::now() - start, milliseconds(30));
    EXPECT_TRUE(client.IsRequestProcessingEnabled());
}
} // namespace
