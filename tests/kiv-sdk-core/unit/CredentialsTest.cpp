// Credentials, the provider base's refresh rule, and the environment, fixed and anonymous providers.
#include "kiv-sdk-core/auth/AnonymousKIVCredentialsProvider.h"
#include "kiv-sdk-core/auth/EnvironmentKIVCredentialsProvider.h"
#include "kiv-sdk-core/auth/KIVCredentials.h"
#include "kiv-sdk-core/auth/SimpleKIVCredentialsProvider.h"

#include "kiv-sdk-core/CapturingLogSystem.h"
#include "kiv-sdk-core/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace
{
using Kiv::Auth::KIVCredentials;
using Kiv::Utils::DateTime;

TEST(KivCredentials, EmptyAndExpired)
{
    const DateTime past = DateTime::Now() - std::chrono::milliseconds(1000);
    const DateTime future = DateTime::Now() + std::chrono::milliseconds(600000);
    const struct
    {
        const char* pins;
        const char* id;
        const char* secret;
        const char* token;
        DateTime expiration;
        bool empty;
        bool expired;
    } cases[] = {
        {"all empty", "", "", "", KIVCredentials::NeverExpires(), true, false},
        {"a token alone is still empty", "", "", "tok", KIVCredentials::NeverExpires(), true, false},
        {"an id alone is not empty", "AK", "", "", KIVCredentials::NeverExpires(), false, false},
        {"a secret alone is not empty", "", "SK", "", KIVCredentials::NeverExpires(), false, false},
        {"expired in the past", "AK", "SK", "", past, false, true},
        {"valid in the future", "AK", "SK", "", future, false, false},
        {"the epoch is past", "AK", "SK", "", DateTime(0LL), false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pins);
        KIVCredentials credentials(c.id, c.secret, c.token);
        credentials.SetExpiration(c.expiration);
        EXPECT_EQ(credentials.IsEmpty(), c.empty);
        EXPECT_EQ(credentials.IsExpired(), c.expired);
        EXPECT_EQ(credentials.IsExpiredOrEmpty(), c.empty || c.expired);
    }

    KIVCredentials defaults;
    EXPECT_TRUE(defaults.IsEmpty());
    EXPECT_EQ(defaults.GetExpiration(), KIVCredentials::NeverExpires());
    EXPECT_GT(KIVCredentials::NeverExpires(), DateTime::Now() + std::chrono::hours(24 * 365 * 100));
    KIVCredentials three("AK", "SK", "TK");
    EXPECT_EQ(three.GetExpiration(), KIVCredentials::NeverExpires());
    KIVCredentials copy = three;
    EXPECT_EQ(copy, three);
    copy.SetSessionToken("other");
    EXPECT_NE(copy, three);
}

// Exposes the base's refresh rule and reload for the test.
class RefreshProbe : public Kiv::Auth::KIVCredentialsProvider
{
public:
    KIVCredentials GetKIVCredentials() override { return KIVCredentials(); }
    using KIVCredentialsProvider::IsIntervalOver;
    using KIVCredentialsProvider::IsTimeToRefresh;
    using KIVCredentialsProvider::Reload;
};

TEST(KivCredentialsProvider, RefreshIsDueOnlyAfterMoreThanTheInterval)
{
    RefreshProbe provider;
    EXPECT_TRUE(provider.IsTimeToRefresh(300000)); // nothing loaded yet
    provider.Reload();
    EXPECT_FALSE(provider.IsTimeToRefresh(300000));
    EXPECT_TRUE(provider.IsTimeToRefresh(-1)); // a negative frequency is always due

    const int64_t load = 1700000000000;
    EXPECT_FALSE(RefreshProbe::IsIntervalOver(load + 299999, load, 300000));
    EXPECT_FALSE(RefreshProbe::IsIntervalOver(load + 300000, load, 300000)); // exactly the interval: not yet
    EXPECT_TRUE(RefreshProbe::IsIntervalOver(load + 300001, load, 300000));
}

TEST(KivEnvironmentCredentialsProvider, ReadsTheVariablesOnEveryCall)
{
    CloudTest::ScopedEnvironment environment;
    environment.Unset("KIV_ACCESS_KEY_ID").Unset("KIV_SECRET_ACCESS_KEY").Unset("KIV_SESSION_TOKEN");
    Kiv::Auth::EnvironmentKIVCredentialsProvider provider;
    EXPECT_TRUE(provider.GetKIVCredentials().IsEmpty());

    // A secret without an id gives empty credentials.
    environment.Set("KIV_SECRET_ACCESS_KEY", "secret-value");
    EXPECT_EQ(provider.GetKIVCredentials(), KIVCredentials());

    // An id without a secret: the id alone.
    environment.Unset("KIV_SECRET_ACCESS_KEY").Set("KIV_ACCESS_KEY_ID", "AKID");
    KIVCredentials idOnly = provider.GetKIVCredentials();
    EXPECT_EQ(idOnly.GetKIVAccessKeyId(), "AKID");
    EXPECT_EQ(idOnly.GetKIVSecretKey(), "");
    EXPECT_FALSE(idOnly.IsEmpty());

    // All three; never expiring, token or not; the secret and the token are not logged.
    CloudTest::ScopedCapturingLog log;
    environment.Set("KIV_SECRET_ACCESS_KEY", "secret-value").Set("KIV_SESSION_TOKEN", "token-value");
    KIVCredentials all = provider.GetKIVCredentials();
    EXPECT_EQ(all, KIVCredentials("AKID", "secret-value", "token-value"));
    EXPECT_FALSE(all.IsExpired());
    EXPECT_EQ(all.GetExpiration(), KIVCredentials::NeverExpires());
    EXPECT_EQ(log->LinesContaining("Found credential in environment with access key id AKID").size(), 1u);
    EXPECT_EQ(log->LinesContaining("Found secret key").size(), 1u);
    EXPECT_EQ(log->LinesContaining("Found sessionToken").size(), 1u);
    EXPECT_FALSE(log->AnyLineContains("secret-value"));
    EXPECT_FALSE(log->AnyLineContains("token-value"));

    // An empty variable is an unset one.
    environment.Set("KIV_ACCESS_KEY_ID", "");
    EXPECT_TRUE(provider.GetKIVCredentials().IsEmpty());
}

TEST(KivSimpleAndAnonymousProviders, FixedAndEmptyCredentials)
{
    Kiv::Auth::SimpleKIVCredentialsProvider fromStrings("AK", "SK", "TK");
    EXPECT_EQ(fromStrings.GetKIVCredentials(), KIVCredentials("AK", "SK", "TK"));
    EXPECT_EQ(fromStrings.GetKIVCredentials().GetExpiration(), KIVCredentials::NeverExpires());

    KIVCredentials expiring("AK2", "SK2", "");
    expiring.SetExpiration(DateTime(1000LL));
    Kiv::Auth::SimpleKIVCredentialsProvider fromRecord(expiring);
    EXPECT_EQ(fromRecord.GetKIVCredentials(), expiring); // handed out as given, expired or not

    Kiv::Auth::AnonymousKIVCredentialsProvider anonymous;
    KIVCredentials none = anonymous.GetKIVCredentials();
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_EQ(none.GetSessionToken(), "");
    EXPECT_EQ(none.GetExpiration(), KIVCredentials::NeverExpires());
}
} // namespace
