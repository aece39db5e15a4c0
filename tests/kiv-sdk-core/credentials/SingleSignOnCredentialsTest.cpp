// Single sign-on over HTTPS through the routing factory, against the portal and OIDC fake: the token cache file named
// by SHA-1, the portal call with the bearer header, the refresh window and its 30-second gap, the rewritten file, the
// older profile layout, and the portal answers the provider cannot use.
#include "kiv-sdk-core/auth/SSOBearerTokenProvider.h"
#include "kiv-sdk-core/auth/SSOCredentialsProvider.h"

#include "kiv-sdk-core/CredentialsFixture.h"
#include "kiv-sdk-core/RoutingHttpClientFactory.h"
#include "kiv-sdk-core/utils/DateTime.h"
#include "kiv-sdk-core/utils/json/JsonSerializer.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace single_sign_on_credentials_test
{
using Kiv::Auth::KIVCredentials;
using Kiv::Auth::SSOBearerTokenProvider;
using Kiv::Auth::SSOCredentialsProvider;

// SHA-1 of the sso-session name "my-sso" and of the older profile's start URL, computed outside the SDK.
const char* const SESSION_CACHE = ".kiv/sso/cache/0ad374308c5a4e22f723adf10145eafad7c4031c.json";
const char* const LEGACY_CACHE = ".kiv/sso/cache/1a3885f2a344c6c563f21548189768341a33280b.json";
const char* const ACCESS_TOKEN = "cached-sso-access-token-0001";
const char* const REFRESH_TOKEN = "cached-sso-refresh-token-0001";
const char* const CLIENT_SECRET = "cached-sso-client-secret-0001";

const char* const SESSION_PROFILE = "[default]\n"
                                    "sso_session = my-sso\n"
                                    "sso_account_id = 111122223333\n"
                                    "sso_role_name = R+1\n"
                                    "[sso-session my-sso]\n"
                                    "sso_region = kv-central-1\n"
                                    "sso_start_url = https://start.example.test/session\n";

std::string Iso(std::chrono::seconds fromNow)
{
    return (Kiv::Utils::DateTime::Now() + fromNow).ToGmtString(Kiv::Utils::DateFormat::ISO_8601);
}

class KivSingleSignOn : public CloudTest::CredentialsFixture
{
protected:
    void SetUp() override
    {
        CredentialsFixture::SetUp();
        for (const char* secret : {ACCESS_TOKEN, REFRESH_TOKEN, CLIENT_SECRET, "fake-sso-secret-", "fake-sso-token-",
                                   "fake-sso-access-", "fake-sso-refresh-"})
            Secret(secret);
    }

    /// The session's cache file, as the login tool writes it (with a key the SDK does not know).
    std::string WriteSessionCache(std::chrono::seconds expiresIn)
    {
        return home.Write(SESSION_CACHE, std::string("{\"startUrl\": \"https://start.example.test/session\", "
                                                     "\"region\": \"kv-central-1\", \"accessToken\": \"") +
                                             ACCESS_TOKEN + "\", \"expiresAt\": \"" + Iso(expiresIn) +
                                             "\", \"clientId\": \"client-1\", \"clientSecret\": \"" + CLIENT_SECRET +
                                             "\", \"registrationExpiresAt\": \"2099-01-01T00:00:00Z\", "
                                             "\"refreshToken\": \"" +
                                             REFRESH_TOKEN + "\", \"toolVersion\": \"7\"}");
    }

    std::vector<CloudTest::LoggedRequest> PortalCalls() const { return fake.RequestsTo("/federation/credentials"); }
    std::vector<CloudTest::LoggedRequest> TokenCalls() const { return fake.RequestsTo("/token"); }

    CloudTest::LoopbackFake fake{"sso", {.tls = true}};
    CloudTest::ScopedRouting routing{{{"", "443", fake.Port()}}};
};

TEST_F(KivSingleSignOn, ASessionProfileAsksThePortalWithTheCachedBearerToken)
{
    WriteSharedFiles(SESSION_PROFILE);
    WriteSessionCache(std::chrono::hours(1));
    fake.Control(std::string("{\"command\":\"role\",\"accessToken\":\"") + ACCESS_TOKEN + "\"}");
    SSOCredentialsProvider provider("default", nullptr);
    const KIVCredentials credentials = provider.GetKIVCredentials();
    EXPECT_EQ(credentials.GetKIVAccessKeyId(), "FAKESSO1");
    EXPECT_EQ(credentials.GetKIVSecretKey(), "fake-sso-secret-1");
    EXPECT_EQ(credentials.GetSessionToken(), "fake-sso-token-1");
    EXPECT_GT(credentials.GetExpiration(), Kiv::Utils::DateTime::Now() + std::chrono::minutes(59));
    EXPECT_EQ(provider.GetKIVCredentials().GetKIVAccessKeyId(), "FAKESSO1"); // served from memory

    const auto calls = PortalCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].verdict, "role-credentials");
    EXPECT_TRUE(calls[0].tls);
    EXPECT_EQ(calls[0].HeaderValues("Host"), std::vector<std::string>{"portal.signon.kv-central-1.kiv.test"});
    EXPECT_EQ(calls[0].HeaderValues("x-nrv-sso_bearer_token"), std::vector<std::string>{ACCESS_TOKEN});
    EXPECT_EQ(calls[0].target, "/federation/credentials?account_id=111122223333&role_name=R%2B1");
    EXPECT_TRUE(TokenCalls().empty());
}

// One line per remaining lifetime of the cached token: whether the OIDC endpoint is asked before the portal.
TEST_F(KivSingleSignOn, RefreshesTheTokenFromTenMinutesBeforeItsExpiry)
{
    struct Case
    {
        const char* what;
        std::chrono::seconds expiresIn;
        size_t tokenCalls;
        const char* bearer; // what the portal then receives
    } cases[] = {
        {"10 min + 2 s ahead: used as it is", std::chrono::seconds(602), 0, ACCESS_TOKEN},
        {"10 min ahead: refreshed", std::chrono::seconds(600), 1, "fake-sso-access-"},
        {"5 min ahead: refreshed", std::chrono::seconds(300), 1, "fake-sso-access-"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        fake.Reset();
        WriteSharedFiles(SESSION_PROFILE);
        WriteSessionCache(c.expiresIn);
        SSOCredentialsProvider provider("default", nullptr);
        EXPECT_FALSE(provider.GetKIVCredentials().IsEmpty());
        EXPECT_EQ(TokenCalls().size(), c.tokenCalls);
        ASSERT_EQ(PortalCalls().size(), 1u);
        EXPECT_EQ(PortalCalls()[0].HeaderValues("x-nrv-sso_bearer_token").at(0).rfind(c.bearer, 0), 0u);
    }
}

// After a refresh the file holds the new tokens, what was read besides, and no unknown key; it is a new file of mode
// 0600 that replaced the old one whole.
TEST_F(KivSingleSignOn, ASuccessfulRefreshRewritesTheCacheFile)
{
    WriteSharedFiles(SESSION_PROFILE);
    const std::string path = WriteSessionCache(std::chrono::seconds(120));
    chmod(path.c_str(), 0644);
    SSOBearerTokenProvider provider("default", nullptr);
    const Kiv::Auth::KIVBearerToken token = provider.GetKIVBearerToken();
    EXPECT_EQ(token.GetToken().rfind("fake-sso-access-", 0), 0u);
    EXPECT_GT(token.GetExpiration(), Kiv::Utils::DateTime::Now() + std::chrono::hours(7));

    const auto calls = TokenCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].HeaderValues("Host"), std::vector<std::string>{"oidc.signon.kv-central-1.kiv.test"});
    const Kiv::Utils::Json::JsonValue sent(calls[0].body);
    EXPECT_EQ(sent.View().GetString("clientId"), "client-1");
    EXPECT_EQ(sent.View().GetString("clientSecret"), CLIENT_SECRET);
    EXPECT_EQ(sent.View().GetString("grantType"), "refresh_token");
    EXPECT_EQ(sent.View().GetString("refreshToken"), REFRESH_TOKEN);

    const Kiv::Utils::Json::JsonValue written(CloudTest::PrivateHome::Read(path));
    ASSERT_TRUE(written.WasParseSuccessful());
    const Kiv::Utils::Json::JsonView file = written.View();
    EXPECT_EQ(file.GetString("accessToken"), token.GetToken());
    EXPECT_EQ(file.GetString("expiresAt"), token.GetExpiration().ToGmtString(Kiv::Utils::DateFormat::ISO_8601));
    EXPECT_EQ(file.GetString("refreshToken").rfind("fake-sso-refresh-", 0), 0u);
    EXPECT_EQ(file.GetString("clientId"), "client-1");
    EXPECT_EQ(file.GetString("clientSecret"), CLIENT_SECRET);
    EXPECT_EQ(file.GetString("registrationExpiresAt"), "2099-01-01T00:00:00Z");
    EXPECT_EQ(file.GetString("region"), "kv-central-1");
    EXPECT_EQ(file.GetString("startUrl"), "https://start.example.test/session");
    EXPECT_FALSE(file.KeyExists("toolVersion"));
    struct stat status
    {
    };
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home.Path() / ".kiv/sso/cache"),
                            std::filesystem::directory_iterator()),
              1); // no temporary file left beside it
}

TEST_F(KivSingleSignOn, AReplyWithoutRefreshTokenKeepsTheOldOne)
{
    WriteSharedFiles(SESSION_PROFILE);
    const std::string path = WriteSessionCache(std::chrono::seconds(120));
    fake.Scenario("no-refresh-token");
    SSOBearerTokenProvider provider("default", nullptr);
    EXPECT_EQ(provider.GetKIVBearerToken().GetToken().rfind("fake-sso-access-", 0), 0u);
    const Kiv::Utils::Json::JsonValue written(CloudTest::PrivateHome::Read(path));
    EXPECT_EQ(written.View().GetString("refreshToken"), REFRESH_TOKEN);
}

// A refresh the OIDC endpoint refuses leaves the shared file byte for byte as it was and the old token in use; the
// next attempt waits 30 seconds.
TEST_F(KivSingleSignOn, AFailedRefreshLeavesTheFileUntouchedAndWaitsThirtySeconds)
{
    WriteSharedFiles(SESSION_PROFILE);
    const std::string path = WriteSessionCache(std::chrono::seconds(120));
    const std::string before = CloudTest::PrivateHome::Read(path);
    fake.Scenario("invalid_grant");
    SSOBearerTokenProvider provider("default", nullptr);
    EXPECT_EQ(provider.GetKIVBearerToken().GetToken(), ACCESS_TOKEN);
    EXPECT_EQ(provider.GetKIVBearerToken().GetToken(), ACCESS_TOKEN);
    EXPECT_EQ(TokenCalls().size(), 1u);
    EXPECT_EQ(TokenCalls()[0].verdict, "invalid_grant");
    EXPECT_EQ(CloudTest::PrivateHome::Read(path), before);
}

// The refresh reads the file again first; when that read fails nothing is asked and nothing written, and the token in
// memory stays in use. The token is loaded 10 min + 2 s before its expiry and refreshed once 3 s later.
TEST_F(KivSingleSignOn, AFailedReReadLeavesTheFileUntouched)
{
    WriteSharedFiles(SESSION_PROFILE);
    const std::string path = WriteSessionCache(std::chrono::seconds(602));
    SSOBearerTokenProvider provider("default", nullptr);
    EXPECT_EQ(provider.GetKIVBearerToken().GetToken(), ACCESS_TOKEN);
    EXPECT_TRUE(TokenCalls().empty());

    const std::string unreadable = std::string("{\"accessToken\": \"") + ACCESS_TOKEN + "\", \"refreshToken\": ";
    home.Write(SESSION_CACHE, unreadable);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    EXPECT_EQ(provider.GetKIVBearerToken().GetToken(), ACCESS_TOKEN);
    EXPECT_TRUE(log->AnyLineContains("Failed to parse token file: " + path));
    EXPECT_TRUE(TokenCalls().empty());
    EXPECT_EQ(CloudTest::PrivateHome::Read(path), unreadable);
}

// Without its directory the cache file cannot be rewritten: the new token is dropped and the old one kept; the
// directory is never created.
TEST_F(KivSingleSignOn, WithoutTheCacheDirectoryNothingIsCreated)
{
    WriteSharedFiles(SESSION_PROFILE);
    SSOBearerTokenProvider provider("default", nullptr);
    EXPECT_EQ(provider.GetKIVBearerToken().GetToken(), "");
    EXPECT_TRUE(log->AnyLineContains("Unable to open token file on path: "));
    EXPECT_TRUE(log->AnyLineContains("SSOBearerTokenProvider is unable to provide a token"));
    EXPECT_FALSE(std::filesystem::exists(home.Path() / ".kiv/sso"));
}

// The older layout: start URL and region in the profile, the file named by the start URL's SHA-1, two keys read.
TEST_F(KivSingleSignOn, AnOlderProfileReadsTheFileNamedByItsStartUrl)
{
    const std::string legacy = "[default]\n"
                               "sso_start_url = https://start.example.test/legacy\n"
                               "sso_region = kv-central-1\n"
                               "sso_account_id = 111122223333\n"
                               "sso_role_name = reader\n";
    struct Case
    {
        const char* what;
        std::string file;
        bool portalCalled;
        const char* reason; // the Trace reason of a refused file ("" when accepted)
    } cases[] = {
        {"token and expiry",
         std::string("{\"accessToken\": \"") + ACCESS_TOKEN + "\", \"expiresAt\": \"" + Iso(std::chrono::seconds(30)) +
             "\"}",
         true, ""},
        {"no expiresAt", std::string("{\"accessToken\": \"") + ACCESS_TOKEN + "\"}", false,
         "failed to parse expiration"},
        {"an empty access token", "{\"accessToken\": \"\", \"expiresAt\": \"" + Iso(std::chrono::hours(1)) + "\"}",
         false, "AccessToken was empty "},
        {"an expired token",
         std::string("{\"accessToken\": \"") + ACCESS_TOKEN + "\", \"expiresAt\": \"2001-01-01T00:00:00Z\"}", false,
         ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        fake.Reset();
        log->Clear();
        WriteSharedFiles(legacy);
        home.Write(LEGACY_CACHE, c.file);
        SSOCredentialsProvider provider("default", nullptr);
        EXPECT_EQ(provider.GetKIVCredentials().IsEmpty(), !c.portalCalled);
        EXPECT_EQ(PortalCalls().size(), c.portalCalled ? 1u : 0u);
        if (*c.reason != '\0')
        {
            EXPECT_TRUE(log->AnyLineContains("The SSO session associated with this profile has expired"));
            EXPECT_TRUE(log->AnyLineContains(std::string("Token cache file failed because ") + c.reason));
        }
        EXPECT_TRUE(TokenCalls().empty()); // never refreshed
    }
}

// One line per portal answer the provider cannot use: empty credentials, the portal asked as often as the retry
// strategy allows, and no secret of a body that almost parsed in the log.
TEST_F(KivSingleSignOn, PortalAnswersWithoutUsableCredentialsGiveEmptyCredentials)
{
    struct Case
    {
        const char* scenario;
        size_t portalCalls;
        const char* logged;
    } cases[] = {
        {"429", 4, "Can not retrieve resource from "},          // TooManyRequestsException: 3 retries
        {"401", 1, "Can not retrieve resource from "},          // not retried
        {"no-role-credentials", 1, "holds no roleCredentials"}, // checked before it is read
        {"no-expiration", 1, "hold no expiration"},
        {"not-json", 1, "Failed to load credential from running. Error: status 200, a body of "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.scenario);
        fake.Reset();
        log->Clear();
        fake.Scenario(c.scenario);
        WriteSharedFiles(SESSION_PROFILE);
        WriteSessionCache(std::chrono::hours(1));
        SSOCredentialsProvider provider("default", nullptr);
        EXPECT_TRUE(provider.GetKIVCredentials().IsEmpty());
        EXPECT_EQ(PortalCalls().size(), c.portalCalls);
        EXPECT_TRUE(log->AnyLineContains(c.logged));
    }
}

// Each reload makes a new portal client and the failed answer's empty credentials make the next call reload.
TEST_F(KivSingleSignOn, EmptyCredentialsAreAskedForAgain)
{
    WriteSharedFiles(SESSION_PROFILE);
    WriteSessionCache(std::chrono::hours(1));
    fake.Scenario("401");
    SSOCredentialsProvider provider("default", nullptr);
    EXPECT_TRUE(provider.GetKIVCredentials().IsEmpty());
    fake.Scenario("401", false);
    EXPECT_EQ(provider.GetKIVCredentials().GetKIVAccessKeyId(), "FAKESSO1");
    EXPECT_EQ(log->LinesContaining("Creating SSO ResourceClient with endpoint: "
                                   "https://portal.signon.kv-central-1.kiv.test/federation/credentials")
                  .size(),
              2u);
}
} // namespace single_sign_on_credentials_test
