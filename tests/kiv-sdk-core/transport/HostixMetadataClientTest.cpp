// The resource client's fetch loop and the instance-metadata client's token state machine, region and endpoint
// choice, against the metadata fake.
#include "kiv-sdk-core/internal/HostixMetadataClient.h"

#include "kiv-endpoints/EndpointSettings.h"
#include "kiv-sdk-core/CapturingLogSystem.h"
#include "kiv-sdk-core/HttpLayerFixture.h"
#include "kiv-sdk-core/NorviaWebServiceResult.h"
#include "kiv-sdk-core/PrivateHome.h"
#include "kiv-sdk-core/ScopedEnvironment.h"
#include "kiv-sdk-core/client/ClientConfiguration.h"
#include "kiv-sdk-core/config/ConfigAndCredentialsCacheManager.h"
#include "kiv-sdk-core/http/HttpClientFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace hostix_metadata_client_test
{
using CloudTest::LoggedRequest;
using CloudTest::LoopbackFake;
using Kiv::Internal::HostixMetadataClient;

const char* const TOKEN_PATH = "/latest/api/token";
const char* const ROLES_PATH = "/latest/meta-data/kelm/security-credentials";
const char* const FIRST_ROLE_PATH = "/latest/meta-data/kelm/security-credentials/fake-role-one";
const char* const ZONE_PATH = "/latest/meta-data/placement/availability-zone";

// "PUT /latest/api/token token" for each logged request from the first-th on: method, path and the fake's verdict.
std::vector<std::string> Exchanges(const LoopbackFake& fake, size_t first = 0)
{
    std::vector<std::string> exchanges;
    std::vector<LoggedRequest> requests = fake.Requests();
    for (size_t i = first; i < requests.size(); ++i)
        exchanges.push_back(requests[i].method + " " + requests[i].path + " " + requests[i].verdict);
    return exchanges;
}

class KivHostixMetadataClient : public CloudTest::HttpLayerFixture
{
protected:
    void SetUp() override
    {
        HttpLayerFixture::SetUp();
        environment.Unset("KIV_HOSTIX_METADATA_V1_DISABLED");
    }

    std::shared_ptr<HostixMetadataClient> NewClient() const
    {
        return std::make_shared<HostixMetadataClient>(fake.Url().c_str());
    }

    CloudTest::ScopedEnvironment environment;
    LoopbackFake fake{"metadata"};
};

TEST_F(KivHostixMetadataClient, TheTokenProtocolUsesTheFirstRole)
{
    auto client = NewClient();
    const std::string credentials = client->GetDefaultCredentialsSecurely();
    EXPECT_NE(credentials.find("\"AccessKeyId\": \"AKFAKEMETADATA0001\""), std::string::npos) << credentials;
    EXPECT_EQ(Exchanges(fake), (std::vector<std::string>{"PUT " + std::string(TOKEN_PATH) + " token",
                                                         "GET " + std::string(ROLES_PATH) + " with-token",
                                                         "GET " + std::string(FIRST_ROLE_PATH) + " with-token"}));
    LoggedRequest tokenRequest = fake.RequestsTo(TOKEN_PATH).at(0);
    EXPECT_EQ(tokenRequest.HeaderValues("x-kiv-hostix-metadata-token-ttl-seconds"), std::vector<std::string>{"21600"});
    for (const LoggedRequest& request : fake.Requests())
    {
        EXPECT_FALSE(request.HasHeader("authorization")) << request.path;
        ASSERT_EQ(request.HeaderValues("user-agent").size(), 1u) << request.path;
        EXPECT_NE(request.HeaderValues("user-agent")[0].find(" cfg/retry-mode#default"), std::string::npos);
    }
}

TEST_F(KivHostixMetadataClient, TheTokenCallsFailuresDecideTheFallBack)
{
    const struct
    {
        const char* scenario;
        std::vector<std::string> exchanges; // of the first call
        bool credentials;                   // the first call gives credentials
        bool plainAfterwards;               // the next call starts on the plain path
    } cases[] = {
        {"token-400", {"PUT /latest/api/token token-400"}, false, false}, // no fall-back, the state stays
        {"token-403",
         {"PUT /latest/api/token token-403", "GET /latest/meta-data/kelm/security-credentials plain",
          "GET /latest/meta-data/kelm/security-credentials/fake-role-one plain"},
         true,
         true},
        {"token-500", // a retryable status: the fetch loop tries twice
         {"PUT /latest/api/token token-500", "PUT /latest/api/token token-500",
          "GET /latest/meta-data/kelm/security-credentials plain",
          "GET /latest/meta-data/kelm/security-credentials/fake-role-one plain"},
         true,
         true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.scenario);
        fake.Reset();
        fake.Scenario(c.scenario);
        auto client = NewClient();
        EXPECT_EQ(!client->GetDefaultCredentialsSecurely().empty(), c.credentials);
        EXPECT_EQ(Exchanges(fake), c.exchanges);

        EXPECT_EQ(!client->GetDefaultCredentialsSecurely().empty(), c.plainAfterwards);
        std::vector<std::string> next = Exchanges(fake, c.exchanges.size());
        ASSERT_FALSE(next.empty());
        EXPECT_EQ(next[0].rfind("PUT ", 0) != 0, c.plainAfterwards) << next[0];
    }
}

TEST_F(KivHostixMetadataClient, APlainRequestRefusedWith401SwitchesBackToTheToken)
{
    fake.Scenario("token-403");
    fake.Scenario("plain-401");
    auto client = NewClient();
    EXPECT_EQ(client->GetDefaultCredentialsSecurely(), "");
    EXPECT_EQ(Exchanges(fake), (std::vector<std::string>{"PUT /latest/api/token token-403",
                                                         "GET /latest/meta-data/kelm/security-credentials "
                                                         "plain-refused"}));
    fake.Reset();
    EXPECT_NE(client->GetDefaultCredentials(), ""); // the plain entry point takes the token protocol now
    EXPECT_EQ(Exchanges(fake).at(0), "PUT /latest/api/token token");
}

TEST_F(KivHostixMetadataClient, TheRegionIsTheTrimmedZoneCutAfterItsDigitsAndCachedOnceFound)
{
    auto client = NewClient();
    EXPECT_EQ(client->GetCurrentRegion(), "xx-west-2"); // from "  xx-west-2c\n"
    std::vector<LoggedRequest> zone = fake.RequestsTo(ZONE_PATH);
    ASSERT_EQ(zone.size(), 1u);
    EXPECT_EQ(zone[0].verdict, "with-token");
    const size_t requests = fake.Requests().size();
    EXPECT_EQ(client->GetCurrentRegion(), "xx-west-2");
    EXPECT_EQ(fake.Requests().size(), requests);

    fake.Scenario("zone-spaces");
    auto other = NewClient();
    EXPECT_EQ(other->GetCurrentRegion(), "");
    EXPECT_EQ(other->GetCurrentRegion(), ""); // an empty region is asked for again
    EXPECT_EQ(fake.RequestsTo(ZONE_PATH).size(), 3u);
}

// The user's switch against the token-less flow is honoured: no plain request ever leaves.
TEST_F(KivHostixMetadataClient, WithTheTokenLessFlowDisabledAFailedTokenGivesNothing)
{
    for (const char* where : {"environment", "profile"})
    {
        SCOPED_TRACE(where);
        CloudTest::PrivateHome home;
        if (std::string(where) == "environment")
        {
            home.Environment().Set("KIV_HOSTIX_METADATA_V1_DISABLED", "true");
        }
        else
        {
            home.Write(".kiv/config", "[default]\nhostix_metadata_v1_disabled = TRUE\n");
            Kiv::Config::InitConfigAndCredentialsCacheManager();
        }
        fake.Reset();
        fake.Scenario("token-403");
        auto client = NewClient();
        EXPECT_EQ(client->GetDefaultCredentialsSecurely(), "");
        EXPECT_EQ(client->GetDefaultCredentials(), "");
        EXPECT_EQ(client->GetCurrentRegion(), "");
        for (const LoggedRequest& request : fake.Requests())
            EXPECT_EQ(request.method + " " + request.verdict, "PUT token-403");
        Kiv::Config::CleanupConfigAndCredentialsCacheManager();
    }
}

TEST_F(KivHostixMetadataClient, ADefaultConfigurationWithoutARegionAsksTheMetadataService)
{
    environment.Unset("KIV_HOSTIX_METADATA_DISABLED");
    environment.Set("KIV_HOSTIX_METADATA_SERVICE_ENDPOINT", fake.Url());
    Kiv::Internal::InitHostixMetadataClient();
    EXPECT_EQ(Kiv::Client::ClientConfiguration().region, "xx-west-2");
    EXPECT_EQ(fake.RequestsTo(ZONE_PATH).size(), 1u);
    environment.Set("KIV_REGION", "kv-east-1");
    EXPECT_EQ(Kiv::Client::ClientConfiguration().region, "kv-east-1");
    environment.Unset("KIV_REGION");
    environment.Set("KIV_HOSTIX_METADATA_DISABLED", "TRUE"); // lower-cased before it is compared
    EXPECT_EQ(Kiv::Client::ClientConfiguration().region, Kiv::EndpointData::kDefaultRegion);
    EXPECT_EQ(fake.RequestsTo(ZONE_PATH).size(), 1u);
}

TEST_F(KivHostixMetadataClient, TheProcessWideClientsEndpoint)
{
    const struct
    {
        const char* endpoint; // KIV_HOSTIX_METADATA_SERVICE_ENDPOINT
        const char* mode;     // KIV_HOSTIX_METADATA_SERVICE_ENDPOINT_MODE
        std::string expected;
        bool error;
    } cases[] = {
        {"http://127.0.0.1:9/x", "ipv66", "http://127.0.0.1:9/x", false}, // the mode is not read
        {"", "", "http://192.0.2.254", false},
        {"", "IPv4", "http://192.0.2.254", false},
        {"", "IPV6", "http://[2001:db8::fe]", false},
        {"", "ipv66", "", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.endpoint) + " " + c.mode);
        environment.Set("KIV_HOSTIX_METADATA_SERVICE_ENDPOINT", c.endpoint);
        environment.Set("KIV_HOSTIX_METADATA_SERVICE_ENDPOINT_MODE", c.mode);
        CloudTest::ScopedCapturingLog log;
        Kiv::Internal::InitHostixMetadataClient();
        auto client = Kiv::Internal::GetHostixMetadataClient();
        ASSERT_NE(client, nullptr);
        EXPECT_EQ(client->GetEndpoint(), c.expected);
        EXPECT_EQ(log->AnyLineContains("KIV_HOSTIX_METADATA_SERVICE_ENDPOINT_MODE can only be set to ipv4 or ipv6, "
                                       "received: ipv66"),
                  c.error);
        Kiv::Internal::InitHostixMetadataClient(); // an existing client stays
        EXPECT_EQ(Kiv::Internal::GetHostixMetadataClient(), client);
        Kiv::Internal::CleanupHostixMetadataClient();
        EXPECT_EQ(Kiv::Internal::GetHostixMetadataClient(), nullptr);
    }
}

TEST_F(KivHostixMetadataClient, TheResourceClientsFetchLoop)
{
    Kiv::Internal::KIVHttpResourceClient resources(
        Kiv::Internal::KIVHttpResourceClient::MakeDefaultHttpResourceClientConfiguration("test"), "ResourceTest");
    const struct
    {
        const char* path;
        const char* script; // answers of the fake for the path
        const char* authToken;
        int code;
        size_t attempts;
        std::string payload;
    } cases[] = {
        {"/a", R"([{"status":500,"repeat":2}])", nullptr, 500, 2, ""}, // retried once, without a pause
        {"/b", R"([{"status":404}])", nullptr, 404, 1, ""},            // not retryable
        {"/c", R"([{"status":200,"body":""}])", "", 200, 1, ""},       // an empty success
        {"/d", R"([{"status":200,"body":"x"}])", "tok", 200, 1, "x"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        fake.Script(c.path, c.script);
        Kiv::NorviaWebServiceResult<std::string> result =
            resources.GetResourceWithKIVWebServiceResult(fake.Url().c_str(), c.path, c.authToken);
        EXPECT_EQ(static_cast<int>(result.GetResponseCode()), c.code);
        EXPECT_EQ(result.GetPayload(), c.payload);
        std::vector<LoggedRequest> logged = fake.RequestsTo(c.path);
        ASSERT_EQ(logged.size(), c.attempts);
        // A null token sends no authorization header; an empty one sends an empty header.
        EXPECT_EQ(logged[0].HeaderValues("authorization"),
                  c.authToken ? std::vector<std::string>{c.authToken} : std::vector<std::string>{});
    }
}
// Without InitAPI no HTTP client factory is installed, so there is no request to send: every fetch fails with the
// fetch loop's missing-client error (one Fatal line each) instead of using the missing request. The token call
// fails, the plain role list fails too, and the region is not found: both answers are empty.
TEST(KivHostixMetadataClientWithoutInitApi, EveryFetchFailsWithTheMissingClientError)
{
    ASSERT_EQ(Kiv::Http::GetHttpClientFactory(), nullptr) << "a factory left installed by an earlier test";
    CloudTest::PrivateHome home;
    CloudTest::ScopedEnvironment environment;
    environment.Unset("KIV_HOSTIX_METADATA_V1_DISABLED");
    CloudTest::ScopedCapturingLog log(Kiv::Utils::Logging::LogLevel::Fatal);
    HostixMetadataClient client("http://127.0.0.1:9");
    const char* const missing = "Unable to get a response: missing http client!";
    EXPECT_EQ(client.GetDefaultCredentialsSecurely(), "");
    EXPECT_EQ(log->LinesContaining(missing).size(), 2u); // the token, then the plain role list
    EXPECT_EQ(client.GetCurrentRegion(), "");
    EXPECT_EQ(log->LinesContaining(missing).size(), 3u);
}
} // namespace hostix_metadata_client_test
