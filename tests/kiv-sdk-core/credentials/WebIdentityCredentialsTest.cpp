// The web-identity provider against the token-service fake over HTTPS, reached through the routing factory: where its
// settings come from, the session name, the raw token, the specified-errors retry and the renewal before expiry.
#include "kiv-sdk-core/auth/VrelAssumeRoleWebIdentityCredentialsProvider.h"

#include "kiv-sdk-core/CredentialsFixture.h"
#include "kiv-sdk-core/RoutingHttpClientFactory.h"
#include "kiv-sdk-core/internal/HostixMetadataClient.h"
#include "kiv-sdk-core/utils/DateTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace web_identity_credentials_test
{
using Kiv::Auth::KIVCredentials;
using Kiv::Auth::VrelAssumeRoleWebIdentityCredentialsProvider;

// The fields of a form body, percent-decoded here (not with the SDK's own decoder).
std::map<std::string, std::string> FormFields(const std::string& body)
{
    std::map<std::string, std::string> fields;
    size_t start = 0;
    while (start <= body.size())
    {
        size_t end = body.find('&', start);
        if (end == std::string::npos)
            end = body.size();
        const std::string pair = body.substr(start, end - start);
        const size_t equals = pair.find('=');
        std::string value;
        const std::string raw = equals == std::string::npos ? "" : pair.substr(equals + 1);
        for (size_t i = 0; i < raw.size(); ++i)
        {
            if (raw[i] == '%' && i + 2 < raw.size() + 0 && i + 2 <= raw.size() - 1)
            {
                value.push_back(static_cast<char>(std::strtol(raw.substr(i + 1, 2).c_str(), nullptr, 16)));
                i += 2;
            }
            else
            {
                value.push_back(raw[i]);
            }
        }
        fields[pair.substr(0, equals)] = value;
        start = end + 1;
    }
    return fields;
}

class KivWebIdentityCredentials : public CloudTest::CredentialsFixture
{
protected:
    void SetUp() override
    {
        CredentialsFixture::SetUp();
        Secret("fake-secret-");
        Secret("fake-token-");
        Secret(TOKEN);
    }

    /// The exchanges the fake answered, as form fields.
    std::vector<std::map<std::string, std::string>> Exchanges() const
    {
        std::vector<std::map<std::string, std::string>> exchanges;
        for (const CloudTest::LoggedRequest& request : fake.Requests())
            if (request.method == "POST")
                exchanges.push_back(FormFields(request.body));
        return exchanges;
    }

    static constexpr char TOKEN[] = "eyJ.web-identity-token.sig";

    CloudTest::LoopbackFake fake{"vrel", {.tls = true}};
    CloudTest::ScopedRouting routing{{{"", "443", fake.Port()}}};
};

// One line per set of settings: where the role, the token file and the session name come from. "env:"/"profile:"
// name the token file written for that source; the expected session name "uuid" means a fresh 36-character UUID.
TEST_F(KivWebIdentityCredentials, TakesItsSettingsFromTheEnvironmentOrAllThreeFromTheProfile)
{
    const std::string envFile = home.Write("tokens/env", "env-token");
    const std::string profileFile = home.Write("tokens/profile", "profile-token");
    struct Case
    {
        const char* what;
        const char* envRole;
        const char* envFile; // "env" for the environment's file, "" for unset
        const char* envSession;
        const char* profile; // the [default] profile's lines
        bool initialized;
        const char* role;
        const char* token;
        const char* session; // "uuid" for a generated name
    } cases[] = {
        {"all from the environment", "qox:role/env", "env", "env-session", "", true, "qox:role/env", "env-token",
         "env-session"},
        {"role and file from the environment, no session name anywhere: a UUID, the profile's session unused",
         "qox:role/env", "env", "", "role_session_name = profile-session\n", true, "qox:role/env", "env-token", "uuid"},
        {"the token file only in the profile: the environment's role is replaced by the profile's", "qox:role/env", "",
         "env-session",
         "role_qox = qox:role/profile\nweb_identity_token_file = PROFILE_FILE\nrole_session_name = profile-session\n",
         true, "qox:role/profile", "profile-token", "profile-session"},
        {"the token file only in the profile, which has no role: inert although the environment had one",
         "qox:role/env", "", "", "web_identity_token_file = PROFILE_FILE\n", false, "", "", ""},
        {"a session name from the environment is replaced when the role is missing there", "", "env", "env-session",
         "role_qox = qox:role/profile\nweb_identity_token_file = PROFILE_FILE\n", true, "qox:role/profile",
         "profile-token", "uuid"},
        {"nothing anywhere: inert", "", "", "", "", false, "", "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        fake.Reset();
        CloudTest::ScopedEnvironment environment;
        environment.Set("KIV_ROLE_QOX", c.envRole);
        environment.Set("KIV_WEB_IDENTITY_TOKEN_FILE", std::string(c.envFile) == "env" ? envFile : "");
        environment.Set("KIV_ROLE_SESSION_NAME", c.envSession);
        std::string profile = c.profile;
        const size_t placeholder = profile.find("PROFILE_FILE");
        if (placeholder != std::string::npos)
            profile.replace(placeholder, 12, profileFile);
        WriteSharedFiles("[default]\n" + profile);

        VrelAssumeRoleWebIdentityCredentialsProvider provider;
        EXPECT_EQ(provider.IsInitialized(), c.initialized);
        const KIVCredentials credentials = provider.GetKIVCredentials();
        const auto exchanges = Exchanges();
        if (!c.initialized)
        {
            EXPECT_TRUE(credentials.IsEmpty());
            EXPECT_TRUE(exchanges.empty());
            continue;
        }
        EXPECT_EQ(credentials.GetKIVAccessKeyId().rfind("FAKEASSUMED", 0), 0u);
        ASSERT_EQ(exchanges.size(), 1u);
        EXPECT_EQ(exchanges[0].at("Action"), "AssumeRoleWithWebIdentity");
        EXPECT_EQ(exchanges[0].at("RoleQox"), c.role);
        EXPECT_EQ(exchanges[0].at("WebIdentityToken"), c.token);
        if (std::string(c.session) == "uuid")
        {
            EXPECT_EQ(exchanges[0].at("RoleSessionName").size(), 36u);
            EXPECT_EQ(exchanges[0].at("RoleSessionName"), provider.GetSessionName());
        }
        else
        {
            EXPECT_EQ(exchanges[0].at("RoleSessionName"), c.session);
        }
    }
}

class KivWebIdentityExchange : public KivWebIdentityCredentials
{
protected:
    void SetUp() override
    {
        KivWebIdentityCredentials::SetUp();
        environment.Set("KIV_ROLE_QOX", "qox:role/odbc");
        environment.Set("KIV_WEB_IDENTITY_TOKEN_FILE", home.Write("token", std::string(TOKEN) + "\n"));
        WriteSharedFiles("[default]\n");
    }

    CloudTest::ScopedEnvironment environment;
};

TEST_F(KivWebIdentityExchange, SendsTheTokenFileRawWithItsTrailingLineFeed)
{
    VrelAssumeRoleWebIdentityCredentialsProvider provider;
    const KIVCredentials credentials = provider.GetKIVCredentials();
    EXPECT_EQ(credentials.GetKIVAccessKeyId(), "FAKEASSUMED1");
    EXPECT_EQ(credentials.GetKIVSecretKey(), "fake-secret-1");
    EXPECT_EQ(credentials.GetSessionToken(), "fake-token-1");
    const auto requests = fake.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].body.find("&WebIdentityToken=eyJ.web-identity-token.sig%0A"), std::string::npos)
        << requests[0].body;
    EXPECT_EQ(FormFields(requests[0].body).at("WebIdentityToken"), std::string(TOKEN) + "\n");
    EXPECT_TRUE(requests[0].tls);
    EXPECT_EQ(requests[0].HeaderValues("Host"), std::vector<std::string>{"vrel.kv-central-1.kiv.test"});
    EXPECT_EQ(provider.GetKIVCredentials().GetKIVAccessKeyId(), "FAKEASSUMED1"); // an hour ahead: from memory
    EXPECT_EQ(fake.Requests().size(), 1u);
}

// IDPCommunicationError is retried 3 times (4 calls in all), then the empty answer is cached and the next call tries
// again.
TEST_F(KivWebIdentityExchange, RetriesTheSpecifiedErrorsAtMostThreeTimes)
{
    fake.Scenario("IDPCommunicationError");
    VrelAssumeRoleWebIdentityCredentialsProvider provider;
    EXPECT_TRUE(provider.GetKIVCredentials().IsEmpty());
    std::vector<std::string> verdicts;
    for (const CloudTest::LoggedRequest& request : fake.Requests())
        verdicts.push_back(request.verdict);
    EXPECT_EQ(verdicts, (std::vector<std::string>{"IDPCommunicationError#1", "IDPCommunicationError#2",
                                                  "IDPCommunicationError#3", "IDPCommunicationError#4"}));
    for (const CloudTest::LoggedRequest& request : fake.Requests())
        EXPECT_EQ(FormFields(request.body).at("WebIdentityToken"), std::string(TOKEN) + "\n"); // each retry whole
    fake.Scenario("IDPCommunicationError", false);
    EXPECT_EQ(provider.GetKIVCredentials().GetKIVAccessKeyId(), "FAKEASSUMED1");
}

// Credentials that expire in less than 5000 ms are renewed on the next call; 10 s ahead they come from memory.
TEST_F(KivWebIdentityExchange, RenewsWhenLessThanFiveSecondsRemain)
{
    struct Case
    {
        const char* what;
        std::chrono::milliseconds ahead;
        size_t exchangesAfterTwoCalls;
    } cases[] = {
        {"4 s ahead: renewed", std::chrono::milliseconds(4000), 2},
        {"10 s ahead: kept", std::chrono::milliseconds(10000), 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        fake.Reset();
        const std::string expiration =
            (Kiv::Utils::DateTime::Now() + c.ahead).ToGmtString(Kiv::Utils::DateFormat::ISO_8601);
        fake.Script("/",
                    "[{\"status\": 200, \"headers\": {\"Content-Type\": \"text/xml\"}, \"body\": "
                    "\"<AssumeRoleWithWebIdentityResponse><AssumeRoleWithWebIdentityResult><Credentials>"
                    "<AccessKeyId>AKSHORT</AccessKeyId><SecretAccessKey>fake-secret-short</SecretAccessKey>"
                    "<SessionToken>fake-token-short</SessionToken><Expiration> " +
                        expiration +
                        " </Expiration></Credentials></AssumeRoleWithWebIdentityResult>"
                        "</AssumeRoleWithWebIdentityResponse>\"}]",
                    "POST");
        VrelAssumeRoleWebIdentityCredentialsProvider provider;
        EXPECT_EQ(provider.GetKIVCredentials().GetKIVAccessKeyId(), "AKSHORT");
        provider.GetKIVCredentials();
        EXPECT_EQ(fake.Requests().size(), c.exchangesAfterTwoCalls);
    }
}

TEST_F(KivWebIdentityExchange, ATokenFileThatCannotBeOpenedKeepsTheCredentialsAndSendsNothing)
{
    environment.Set("KIV_WEB_IDENTITY_TOKEN_FILE", (home.Path() / "missing").string());
    VrelAssumeRoleWebIdentityCredentialsProvider provider;
    EXPECT_TRUE(provider.GetKIVCredentials().IsEmpty());
    EXPECT_TRUE(log->AnyLineContains("Can't open token file: "));
    EXPECT_TRUE(fake.Requests().empty());
}
// Mend: the exchange's client is built for the region the provider resolved (its default region when nothing named
// one) without asking the instance-metadata service first, which outside the cloud kept every login waiting.
TEST_F(KivWebIdentityCredentials, ItsClientAsksNoMetadataServiceForTheRegion)
{
    CloudTest::LoopbackFake metadata{"metadata"};
    home.Environment()
        .Unset("KIV_HOSTIX_METADATA_DISABLED")
        .Set("KIV_HOSTIX_METADATA_SERVICE_ENDPOINT", metadata.Url())
        .Set("KIV_ROLE_QOX", "qox:kiv:kelm::100000000001:role/web")
        .Set("KIV_WEB_IDENTITY_TOKEN_FILE", home.Write("token", TOKEN));
    Kiv::Internal::InitHostixMetadataClient();
    const VrelAssumeRoleWebIdentityCredentialsProvider provider;
    Kiv::Internal::CleanupHostixMetadataClient();
    EXPECT_TRUE(metadata.Requests().empty());
}
} // namespace web_identity_credentials_test
