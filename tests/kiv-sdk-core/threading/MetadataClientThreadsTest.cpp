// The process-wide metadata client, its endpoint and its region used for the first time from several threads at once,
// as configurations built on several threads do; ThreadSanitizer checks the locks.
#include "kiv-sdk-core/internal/HostixMetadataClient.h"

#include "kiv-sdk-core/HttpLayerFixture.h"
#include "kiv-sdk-core/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace metadata_client_threads_test
{
class KivMetadataClientThreads : public CloudTest::HttpLayerFixture
{
};

TEST_F(KivMetadataClientThreads, FirstUsesFromSeveralThreads)
{
    CloudTest::LoopbackFake fake("metadata");
    CloudTest::ScopedEnvironment environment;
    environment.Set("KIV_HOSTIX_METADATA_SERVICE_ENDPOINT", fake.Url());
    std::atomic<int> regions{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
    {
        threads.emplace_back(
            [&]
            {
                Kiv::Internal::InitHostixMetadataClient();
                std::shared_ptr<Kiv::Internal::HostixMetadataClient> client = Kiv::Internal::GetHostixMetadataClient();
                client->SetEndpoint(fake.Url());
                if (client->GetCurrentRegion() == "xx-west-2")
                    ++regions;
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(regions, 4);
}
} // namespace metadata_client_threads_test
