// Instance-profile credentials over the process-wide metadata client and the metadata fake: loading, refreshing,
// and the back-off after an expired or failed answer.
#include "kiv-sdk-core/auth/InstanceProfileCredentialsProvider.h"

#include "kiv-sdk-core/CapturingLogSystem.h"
#include "kiv-sdk-core/HttpLayerFixture.h"
#include "kiv-sdk-core/ScopedEnvironment.h"
#include "kiv-sdk-core/config/HostixInstanceProfileConfigLoader.h"
#include "kiv-sdk-core/internal/HostixMetadataClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace instance_profile_credentials_test
{
using CloudTest::LoopbackFake;
using Kiv::Auth::InstanceProfileCredentialsProvider;

const char* const CREDENTIALS_PATH = "/latest/meta-data/kelm/security-credentials/fake-role-one";

class KivInstanceProfileCredentials : public CloudTest::HttpLayerFixture
{
protected:
    void SetUp() override
    {
        HttpLayerFixture::SetUp();
        environment.Set("KIV_HOSTIX_METADATA_SERVICE_ENDPOINT", fake.Url());
    }

    // Past the provider's 1 ms refresh interval.
    static void LetTheIntervalPass() { std::this_thread::sleep_for(std::chrono::milliseconds(5)); }

    CloudTest::ScopedEnvironment environment;
    LoopbackFake fake{"metadata"};
};

TEST_F(KivInstanceProfileCredentials, LoadsAndRefreshesAfterTheInterval)
{
    InstanceProfileCredentialsProvider provider(60000);
    Kiv::Auth::KIVCredentials credentials = provider.GetKIVCredentials();
    EXPECT_EQ(credentials.GetKIVAccessKeyId(), "AKFAKEMETADATA0001");
    EXPECT_EQ(credentials.GetKIVSecretKey(), "fake-metadata-secret-1");
    EXPECT_EQ(credentials.GetSessionToken(), "fake-metadata-session-1");
    EXPECT_FALSE(credentials.IsExpired());
    EXPECT_EQ(provider.GetKIVCredentials().GetKIVAccessKeyId(), "AKFAKEMETADATA0001"); // within the interval
    // The region lookup that completes the first load runs the secure credential fetch once more (for its token).
    EXPECT_EQ(fake.RequestsTo(CREDENTIALS_PATH).size(), 2u);

    InstanceProfileCredentialsProvider quick(1); // the same process-wide client, its region known by now
    EXPECT_EQ(quick.GetKIVCredentials().GetKIVAccessKeyId(), "AKFAKEMETADATA0003");
    LetTheIntervalPass();
    EXPECT_EQ(quick.GetKIVCredentials().GetKIVAccessKeyId(), "AKFAKEMETADATA0004");
}

// An expired answer, or one carrying the service's internal error, leaves the last good credentials in place and no
// further call is made for 5 to 10 minutes.
TEST_F(KivInstanceProfileCredentials, ABadAnswerKeepsThePreviousCredentialsAndBacksOff)
{
    for (const char* scenario : {"past-expiration", "internal-service-exception"})
    {
        SCOPED_TRACE(scenario);
        fake.Reset();
        InstanceProfileCredentialsProvider provider(1);
        const std::string first = provider.GetKIVCredentials().GetKIVAccessKeyId();
        EXPECT_FALSE(first.empty());
        const size_t fetches = fake.RequestsTo(CREDENTIALS_PATH).size();
        fake.Scenario(scenario);
        CloudTest::ScopedCapturingLog log;
        for (int call = 0; call < 3; ++call)
        {
            LetTheIntervalPass();
            EXPECT_EQ(provider.GetKIVCredentials().GetKIVAccessKeyId(), first);
        }
        EXPECT_EQ(fake.RequestsTo(CREDENTIALS_PATH).size(), fetches + 1); // the bad answer, then nothing
        EXPECT_EQ(log->LinesContaining("Skipping Hostmeta call until ").size(), 2u);
    }
}

TEST_F(KivInstanceProfileCredentials, TheLoaderStoresTheRegionAndRefusesWhatItCannotRead)
{
    auto client = std::make_shared<Kiv::Internal::HostixMetadataClient>(fake.Url().c_str());
    Kiv::Config::HostixInstanceProfileConfigLoader loader(client);
    ASSERT_TRUE(loader.Load());
    const Kiv::Config::Profile& profile = loader.GetProfiles().at("InstanceProfile");
    EXPECT_EQ(profile.GetName(), "InstanceProfile");
    EXPECT_EQ(profile.GetRegion(), "xx-west-2");
    EXPECT_EQ(profile.GetCredentials().GetExpiration(), Kiv::Auth::KIVCredentials::NeverExpires());

    for (const char* scenario : {"non-json", "empty-credentials"})
    {
        SCOPED_TRACE(scenario);
        fake.Reset();
        fake.Scenario(scenario);
        CloudTest::ScopedCapturingLog log;
        EXPECT_FALSE(loader.Load());
        EXPECT_EQ(log->AnyLineContains("Failed to parse output from HostixMetadataService."),
                  std::string(scenario) == "non-json");
        EXPECT_EQ(loader.GetProfiles().at("InstanceProfile").GetCredentials().GetKIVAccessKeyId(),
                  "AKFAKEMETADATA0001");
    }
}
} // namespace instance_profile_credentials_test
