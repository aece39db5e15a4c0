// The locations of the shared files, the current profile, the profile provider's reload interval, the config-file
// cache and the retry settings read through it.
#include "kiv-sdk-core/auth/ProfileConfigFileKIVCredentialsProvider.h"
#include "kiv-sdk-core/client/RetryStrategy.h"
#include "kiv-sdk-core/config/ConfigAndCredentialsCacheManager.h"

#include "kiv-sdk-core/CapturingLogSystem.h"
#include "kiv-sdk-core/PrivateHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace
{
using Kiv::Auth::KIVCredentials;
using Kiv::Auth::ProfileConfigFileKIVCredentialsProvider;

TEST(KivSharedFileLocations, PathsBelowTheHomeUnlessTheEnvironmentNamesThem)
{
    CloudTest::PrivateHome home;
    std::string base = home.Path().string();
    home.Environment().Set("HOME", base); // no final slash: exactly one is added
    EXPECT_EQ(Kiv::Auth::GetConfigProfileFilename(), base + "/.kiv/config");
    EXPECT_EQ(ProfileConfigFileKIVCredentialsProvider::GetCredentialsProfileFilename(), base + "/.kiv/credentials");
    EXPECT_EQ(ProfileConfigFileKIVCredentialsProvider::GetProfileDirectory(), base + "/.kiv");

    home.Environment().Set("KIV_CONFIG_FILE", "").Set("KIV_SHARED_CREDENTIALS_FILE", "/etc/shared/creds");
    EXPECT_EQ(Kiv::Auth::GetConfigProfileFilename(), base + "/.kiv/config"); // empty means unset
    EXPECT_EQ(ProfileConfigFileKIVCredentialsProvider::GetCredentialsProfileFilename(), "/etc/shared/creds");
    EXPECT_EQ(ProfileConfigFileKIVCredentialsProvider::GetProfileDirectory(), "/etc/shared");
    home.Environment().Set("KIV_SHARED_CREDENTIALS_FILE", "creds-here");
    EXPECT_EQ(ProfileConfigFileKIVCredentialsProvider::GetProfileDirectory(), "");
}

TEST(KivSharedFileLocations, TheCurrentProfile)
{
    CloudTest::PrivateHome home;
    EXPECT_EQ(Kiv::Auth::GetConfigProfileName(), "default");
    home.Environment().Set("KIV_PROFILE", "from-profile");
    EXPECT_EQ(Kiv::Auth::GetConfigProfileName(), "from-profile");
    home.Environment().Set("KIV_DEFAULT_PROFILE", " from default ");
    EXPECT_EQ(Kiv::Auth::GetConfigProfileName(), " from default "); // wins, and is taken unchanged
    home.Environment().Set("KIV_DEFAULT_PROFILE", "").Set("KIV_PROFILE", "");
    EXPECT_EQ(Kiv::Auth::GetConfigProfileName(), "default");
}

TEST(KivProfileCredentialsProvider, SeesARewrittenFileOnlyAfterItsInterval)
{
    CloudTest::PrivateHome home;
    home.Write(".kiv/credentials", "[work]\nkiv_access_key_id = OLD\nkiv_secret_access_key = OLDSECRET\n");
    CloudTest::ScopedCapturingLog log;
    ProfileConfigFileKIVCredentialsProvider provider("work", 100);
    EXPECT_EQ(log->LinesContaining("Setting provider to read credentials from " + home.Path().string() +
                                   "/.kiv/credentials for credentials file and " + home.Path().string() +
                                   "/.kiv/config for the config file , for use with profile work")
                  .size(),
              1u);

    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(provider.GetKIVCredentials(), KIVCredentials("OLD", "OLDSECRET", ""));
    home.Write(".kiv/credentials", "[work]\nkiv_access_key_id = NEW\nkiv_secret_access_key = NEWSECRET\n");
    KIVCredentials early = provider.GetKIVCredentials();
    if (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(100))
    {
        EXPECT_EQ(early.GetKIVAccessKeyId(), "OLD"); // served from memory within the interval
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(provider.GetKIVCredentials(), KIVCredentials("NEW", "NEWSECRET", ""));
    EXPECT_FALSE(log->AnyLineContains("SECRET"));
}

TEST(KivProfileCredentialsProvider, MissingFilesAndProfilesGiveEmptyCredentials)
{
    CloudTest::PrivateHome home;
    home.Environment().Set("KIV_DEFAULT_PROFILE", "only-in-config");
    home.Write(".kiv/config", "[profile only-in-config]\nkiv_access_key_id = A\nkiv_secret_access_key = S\n");
    ProfileConfigFileKIVCredentialsProvider current(0);
    EXPECT_TRUE(current.GetKIVCredentials().IsEmpty()); // no credentials file, and the config file is not read

    home.Write(".kiv/credentials",
               "[other]\nkiv_access_key_id = A\nkiv_secret_access_key = S\n[keyless]\nregion = r\n");
    EXPECT_TRUE(current.GetKIVCredentials().IsEmpty()); // the profile is not in it
    ProfileConfigFileKIVCredentialsProvider keyless("keyless", 0);
    EXPECT_TRUE(keyless.GetKIVCredentials().IsEmpty());
    ProfileConfigFileKIVCredentialsProvider other("other", 0);
    EXPECT_EQ(other.GetKIVCredentials(), KIVCredentials("A", "S", ""));
}

class KivConfigCache : public ::testing::Test
{
protected:
    void TearDown() override { Kiv::Config::CleanupConfigAndCredentialsCacheManager(); }
    CloudTest::PrivateHome home;
};

TEST_F(KivConfigCache, AnswersFromTheFilesAsReadUntilAskedToReload)
{
    home.Write(".kiv/config", "[default]\nregion = first\nempty =\n[profile other]\nregion = o\n");
    home.Write(".kiv/credentials", "[credentials-only]\nregion = c\n");
    Kiv::Config::InitConfigAndCredentialsCacheManager();
    Kiv::Config::ConfigAndCredentialsCacheManager* cache = Kiv::Config::s_configManager;
    ASSERT_NE(cache, nullptr);
    Kiv::Config::InitConfigAndCredentialsCacheManager(); // a second call keeps the instance
    EXPECT_EQ(Kiv::Config::s_configManager, cache);

    EXPECT_EQ(Kiv::Config::GetCachedConfigValue("default", "region"), "first");
    EXPECT_EQ(Kiv::Config::GetCachedConfigValue("default", "empty"), "");
    EXPECT_EQ(Kiv::Config::GetCachedConfigValue("default", "missing"), "");
    EXPECT_EQ(Kiv::Config::GetCachedConfigValue("nowhere", "region"), "");
    EXPECT_EQ(Kiv::Config::GetCachedConfigProfile("other").GetRegion(), "o");
    EXPECT_EQ(Kiv::Config::GetCachedConfigProfile("credentials-only").GetName(), ""); // only the config file answers

    // A new KIV_CONFIG_FILE is read only at the next ReloadConfigFile.
    std::string moved = home.Write("elsewhere/config", "[default]\nregion = second\n");
    home.Environment().Set("KIV_CONFIG_FILE", moved);
    EXPECT_EQ(Kiv::Config::GetCachedConfigValue("default", "region"), "first");
    cache->ReloadCredentialsFile();
    EXPECT_EQ(Kiv::Config::GetCachedConfigValue("default", "region"), "first");
    cache->ReloadConfigFile();
    EXPECT_EQ(Kiv::Config::GetCachedConfigValue("default", "region"), "second");
    EXPECT_EQ(cache->GetConfig("other", "region"), "");
}

// Objects that outlive the SDK's shutdown may still look settings up: without a cache they get the empty value.
TEST_F(KivConfigCache, LookupsWithoutACacheAreEmpty)
{
    home.Write(".kiv/config", "[default]\nregion = r\n");
    Kiv::Config::CleanupConfigAndCredentialsCacheManager(); // without an instance: nothing happens
    EXPECT_EQ(Kiv::Config::s_configManager, nullptr);
    EXPECT_EQ(Kiv::Config::GetCachedConfigValue("default", "region"), "");
    Kiv::Config::InitConfigAndCredentialsCacheManager();
    EXPECT_EQ(Kiv::Config::GetCachedConfigValue("default", "region"), "r");
    Kiv::Config::CleanupConfigAndCredentialsCacheManager();
    EXPECT_EQ(Kiv::Config::GetCachedConfigValue("default", "region"), "");
    EXPECT_EQ(Kiv::Config::GetCachedConfigProfile("default").GetRegion(), "");
    // A retry policy built after shutdown reads no profile either.
    EXPECT_STREQ(Kiv::Client::InitRetryStrategy()->GetStrategyName(), "default");
}

TEST_F(KivConfigCache, RetrySettingsFromTheArgumentTheEnvironmentAndTheProfile)
{
    home.Write(".kiv/config",
               "[default]\nretry_mode = adaptive\nmax_attempts = 7\n[profile other]\nretry_mode = standard\n");
    Kiv::Config::InitConfigAndCredentialsCacheManager();

    // The profile's mode and attempts.
    std::shared_ptr<Kiv::Client::RetryStrategy> strategy = Kiv::Client::InitRetryStrategy();
    EXPECT_STREQ(strategy->GetStrategyName(), "adaptive");
    EXPECT_EQ(strategy->GetMaxAttempts(), 7);
    // The environment beats the profile, the argument beats the environment.
    home.Environment().Set("KIV_RETRY_MODE", "standard").Set("KIV_MAX_ATTEMPTS", "5");
    EXPECT_STREQ(Kiv::Client::InitRetryStrategy()->GetStrategyName(), "standard");
    EXPECT_EQ(Kiv::Client::InitRetryStrategy()->GetMaxAttempts(), 5);
    EXPECT_STREQ(Kiv::Client::InitRetryStrategy("adaptive")->GetStrategyName(), "adaptive");

    // "0" is 0 attempts: no retry at all.
    home.Environment().Set("KIV_MAX_ATTEMPTS", "0");
    strategy = Kiv::Client::InitRetryStrategy();
    EXPECT_EQ(strategy->GetMaxAttempts(), 0);
    EXPECT_FALSE(strategy->ShouldRetry(
        Kiv::Client::KIVError<Kiv::Client::CoreErrors>(Kiv::Client::CoreErrors::SERVICE_UNAVAILABLE, true), 0));

    // A value that is no number means the default: the Info line, and 3 attempts.
    CloudTest::ScopedCapturingLog log;
    home.Environment().Set("KIV_MAX_ATTEMPTS", "abc");
    EXPECT_EQ(Kiv::Client::InitRetryStrategy()->GetMaxAttempts(), 3);
    std::vector<std::string> lines = log->LinesContaining("Retry Strategy will use the default max attempts.");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("[INFO]"), std::string::npos);
    EXPECT_NE(lines[0].find("ClientConfiguration"), std::string::npos);

    // Any other mode, a differently cased one included, is the default policy with 11 attempts.
    for (const char* mode : {"Standard", "legacy", "ADAPTIVE"})
    {
        strategy = Kiv::Client::InitRetryStrategy(mode);
        EXPECT_STREQ(strategy->GetStrategyName(), "default") << mode;
        EXPECT_EQ(strategy->GetMaxAttempts(), 11) << mode;
    }

    // The current profile decides which profile's keys are read.
    home.Environment().Unset("KIV_RETRY_MODE").Unset("KIV_MAX_ATTEMPTS").Set("KIV_PROFILE", "other");
    strategy = Kiv::Client::InitRetryStrategy();
    EXPECT_STREQ(strategy->GetStrategyName(), "standard");
    EXPECT_EQ(strategy->GetMaxAttempts(), 3);
}
} // namespace
