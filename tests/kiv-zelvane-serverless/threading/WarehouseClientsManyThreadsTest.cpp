// Both warehouse clients built on many threads at once (also under ThreadSanitizer): each rule set is parsed once
// per process and the parsed rules are shared, read-only, by every client's endpoint resolution.
#include "kiv-zelvane-serverless/ZelvaneServerlessClient.h"
#include "kiv-zelvane/ZelvaneClient.h"

#include "kiv-zelvane-serverless/ZelvaneServerlessServiceClientModel.h"
#include "kiv-zelvane/ZelvaneFakeFixture.h"
#include "kiv-zelvane/ZelvaneServiceClientModel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace warehouse_clients_many_threads_test
{
class WarehouseClientsManyThreads : public CloudTest::ZelvaneFakeFixture
{
};

// Eight threads each build and destroy both clients and resolve through each: every call reaches the fake.
TEST_F(WarehouseClientsManyThreads, ShareTheParsedRulesWhileTheyAreBuilt)
{
    constexpr int THREADS = 8;
    constexpr int ROUNDS = 5;
    std::atomic<int> answered{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
    {
        threads.emplace_back(
            [&]
            {
                for (int round = 0; round < ROUNDS; ++round)
                {
                    const Kiv::Zelvane::ZelvaneClient management(staticKeys, config);
                    Kiv::Zelvane::Model::GetClusterCredentialsRequest request;
                    request.SetDbUser("alice");
                    request.SetClusterIdentifier("zelvane-test");
                    answered += management.GetClusterCredentials(request).IsSuccess() ? 1 : 0;
                    const Kiv::ZelvaneServerless::ZelvaneServerlessClient serverless(staticKeys, config);
                    Kiv::ZelvaneServerless::Model::GetCredentialsRequest credentials;
                    credentials.SetWorkgroupName("zelvane-wg");
                    answered += serverless.GetCredentials(credentials).IsSuccess() ? 1 : 0;
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(2 * THREADS * ROUNDS, answered.load());
}
} // namespace warehouse_clients_many_threads_test
