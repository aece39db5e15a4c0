// The token-service client and the request loop through libcurl and the real signer against the token-service fake
// at 127.0.0.1, which checks every signature: the three role assumptions, the service's errors, retries of 503 and
// closed connections, clock-skew correction, the retry quota, and the error and body formats.
#include "kiv-vrel/VrelClient.h"

#include "kiv-sdk-core/PipelineClients.h"
#include "kiv-sdk-core/auth/KIVAuthV4Signer.h"
#include "kiv-sdk-core/auth/SimpleKIVCredentialsProvider.h"
#include "kiv-sdk-core/client/DefaultRetryStrategy.h"
#include "kiv-sdk-core/client/RetryQuotaContainer.h"
#include "kiv-sdk-core/client/StandardRetryStrategy.h"
#include "kiv-sdk-core/http/HttpClientFactory.h"
#include "kiv-sdk-core/http/URI.h"
#include "kiv-vrel/VrelFakeFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Kiv::Vrel::VrelErrors;
using namespace Kiv::Vrel::Model;

namespace VrelFakeTestHelpers
{
inline std::vector<std::string> Verdicts(const CloudTest::LoopbackFake& fake)
{
    std::vector<std::string> verdicts;
    for (const auto& request : fake.Requests())
        verdicts.push_back(request.verdict);
    return verdicts;
}
} // namespace VrelFakeTestHelpers

using namespace VrelFakeTestHelpers;

class VrelFakeTest : public CloudTest::VrelFakeFixture
{
protected:
    std::unique_ptr<Kiv::Vrel::VrelClient> MakeClient()
    {
        return std::make_unique<Kiv::Vrel::VrelClient>(credentials, config);
    }

    std::shared_ptr<Kiv::Auth::KIVCredentialsProvider> credentials =
        std::make_shared<Kiv::Auth::SimpleKIVCredentialsProvider>(ACCESS_KEY_ID, SECRET, "fake-session-token");
};

TEST_F(VrelFakeTest, TheThreeRoleAssumptionsSucceedWithValidSignatures)
{
    auto client = MakeClient();
    auto role = client->AssumeRole(RoleRequest());
    ASSERT_TRUE(role.IsSuccess()) << role.GetError().GetMessage();
    EXPECT_EQ(role.GetResult().GetCredentials().GetAccessKeyId(), "FAKEASSUMED1");
    EXPECT_TRUE(role.GetResult().GetCredentials().GetExpiration().WasParseSuccessful());
    EXPECT_EQ(role.GetResult().GetAssumedRoleUser().GetQox(), "qox:kiv:role/odbc/odbc-s");

    AssumeRoleWithSAMLRequest saml;
    saml.SetRoleQox("qox:kiv:role/saml");
    saml.SetPrincipalQox("qox:kiv:idp/fake");
    saml.SetSAMLAssertion("PHNhbWw+PC9zYW1sPg==");
    auto samlOutcome = client->AssumeRoleWithSAML(saml);
    ASSERT_TRUE(samlOutcome.IsSuccess()) << samlOutcome.GetError().GetMessage();
    EXPECT_EQ(samlOutcome.GetResult().GetIssuer(), "fake-idp");

    AssumeRoleWithWebIdentityRequest web;
    web.SetRoleQox("qox:kiv:role/web");
    web.SetRoleSessionName("web-s");
    web.SetWebIdentityToken("header.payload.signature");
    auto webOutcome = client->AssumeRoleWithWebIdentity(web);
    ASSERT_TRUE(webOutcome.IsSuccess()) << webOutcome.GetError().GetMessage();
    EXPECT_EQ(webOutcome.GetResult().GetProvider(), "fake-idp");

    EXPECT_EQ(Verdicts(fake),
              (std::vector<std::string>{"AssumeRole", "AssumeRoleWithSAML", "AssumeRoleWithWebIdentity"}));
    for (const auto& request : fake.Requests())
        EXPECT_TRUE(request.HasHeader("authorization"));
}

TEST_F(VrelFakeTest, TheServiceErrors)
{
    struct Case
    {
        const char* scenario;
        int32_t type;
        bool retryable;
        size_t requests; // how many the loop sent
    };
    const Case cases[] = {
        {"ExpiredTokenException", 129, false, 1},
        {"InvalidIdentityToken", 131, false, 1},
        {"IDPCommunicationError", 132, false, 1},
        {"Throttling", static_cast<int32_t>(VrelErrors::THROTTLING), true, 3},
        {"500", static_cast<int32_t>(VrelErrors::INTERNAL_FAILURE), true, 3},
    };
    auto client = MakeClient();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.scenario);
        fake.Reset();
        fake.Scenario(c.scenario);
        auto outcome = client->AssumeRole(RoleRequest());
        ASSERT_FALSE(outcome.IsSuccess());
        EXPECT_EQ(static_cast<int32_t>(outcome.GetError().GetErrorType()), c.type);
        EXPECT_EQ(outcome.GetError().ShouldRetry(), c.retryable);
        EXPECT_EQ(fake.Requests().size(), c.requests);
    }
    EXPECT_EQ(Verdicts(fake).back(), "500");
}

TEST_F(VrelFakeTest, TheLoopRetriesAndCorrectsTheClock)
{
    struct Case
    {
        const char* scenario;
        bool success;
        std::vector<std::string> verdicts;
    };
    const std::vector<Case> cases = {
        // 503 then 200: retried
        {"503-once", true, {"503-once", "AssumeRole"}},
        // a Date five minutes ahead: the signer is corrected and the second request passes the signature check
        {"date-ahead-once", true, {"date-ahead-once", "AssumeRole"}},
        // the same through X-Nrv-Date
        {"nrv-date-ahead-once", true, {"nrv-date-ahead-once", "AssumeRole"}},
        // a closed connection: NETWORK_CONNECTION, retried until the attempts run out
        {"close", false, {"close", "close", "close"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.scenario);
        fake.Reset();
        fake.Scenario(c.scenario);
        auto client = MakeClient(); // a fresh signer without skew
        auto outcome = client->AssumeRole(RoleRequest());
        EXPECT_EQ(outcome.IsSuccess(), c.success) << outcome.GetError().GetMessage();
        if (!c.success)
        {
            EXPECT_EQ(outcome.GetError().GetErrorType(), VrelErrors::NETWORK_CONNECTION);
        }
        EXPECT_EQ(Verdicts(fake), c.verdicts);
        auto requests = fake.Requests();
        if (requests.size() >= 2)
        {
            EXPECT_EQ(requests[1].HeaderValues("nrv-sdk-invocation-id"),
                      requests[0].HeaderValues("nrv-sdk-invocation-id"));
        }
    }
}

TEST_F(VrelFakeTest, ThrottlingCountsAgainstTheRetryQuota)
{
    auto strategy = std::make_shared<Kiv::Client::StandardRetryStrategy>(2);
    config.retryStrategy = strategy;
    const int before = strategy->GetRetryQuotaContainer()->GetRetryQuota();
    fake.Scenario("Throttling");
    auto client = MakeClient();
    auto outcome = client->AssumeRole(RoleRequest());
    ASSERT_FALSE(outcome.IsSuccess());
    EXPECT_EQ(fake.Requests().size(), 2u);
    EXPECT_LT(strategy->GetRetryQuotaContainer()->GetRetryQuota(), before);
}

TEST_F(VrelFakeTest, ErrorAndBodyFormatsThroughTheProtocolClients)
{
    config.retryStrategy = std::make_shared<Kiv::Client::DefaultRetryStrategy>(0, 1); // one attempt each
    auto signer = std::make_shared<Kiv::Client::KIVAuthV4Signer>(credentials, "vrel", "kv-east-1");
    CloudTest::TestXmlClient xmlClient(config, signer, std::make_shared<Kiv::Client::XmlErrorMarshaller>());
    CloudTest::TestJsonClient jsonClient(config, signer);
    CloudTest::TestServiceRequest request;
    const Kiv::Http::URI uri(fake.Url());

    struct Case
    {
        const char* scenario;
        bool json; // through the JSON client
        bool success;
        const char* exceptionName;
    };
    const Case cases[] = {
        {"xml-error-response", false, false, "Throttling"}, {"xml-errors", false, false, "ExpiredTokenException"},
        {"json-error", true, false, "ValidationException"}, {"empty", false, true, ""},
        {"truncated-xml", false, false, "Xml Parse Error"}, {"non-json", true, true, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.scenario);
        fake.Reset();
        fake.Scenario(c.scenario);
        if (c.json)
        {
            auto outcome = jsonClient.MakeRequest(uri, request, Kiv::Http::HttpMethod::HTTP_POST, "SignatureV4");
            ASSERT_EQ(outcome.IsSuccess(), c.success);
            if (c.success)
            {
                EXPECT_FALSE(outcome.GetResult().GetPayload().WasParseSuccessful()); // a garbled 200 is a success
            }
            else
            {
                EXPECT_EQ(outcome.GetError().GetExceptionName(), c.exceptionName);
            }
        }
        else
        {
            auto outcome = xmlClient.MakeRequest(uri, request, Kiv::Http::HttpMethod::HTTP_POST, "SignatureV4");
            ASSERT_EQ(outcome.IsSuccess(), c.success);
            if (c.success)
            {
                EXPECT_EQ(outcome.GetResult().GetResponseCode(), Kiv::Http::HttpResponseCode::OK);
            }
            else
            {
                EXPECT_EQ(outcome.GetError().GetExceptionName(), c.exceptionName);
            }
        }
    }
}

TEST_F(VrelFakeTest, FipsWithAnOverrideAndShutdownSendNothing)
{
    config.useFIPS = true;
    auto fipsClient = MakeClient();
    auto fips = fipsClient->AssumeRole(RoleRequest());
    ASSERT_FALSE(fips.IsSuccess());
    EXPECT_EQ(static_cast<int>(fips.GetError().GetErrorType()), 103);
    EXPECT_EQ(fips.GetError().GetMessage(), "Invalid Configuration: FIPS and custom endpoint are not supported");

    config.useFIPS = false;
    auto client = MakeClient();
    Kiv::Vrel::VrelClient::ShutdownSdkClient(
        static_cast<Kiv::Client::ClientWithAsyncTemplateMethods<Kiv::Vrel::VrelClient>*>(client.get()));
    auto afterShutdown = client->AssumeRole(RoleRequest());
    EXPECT_EQ(static_cast<int>(afterShutdown.GetError().GetErrorType()), 25);
    EXPECT_TRUE(fake.Requests().empty());
}
