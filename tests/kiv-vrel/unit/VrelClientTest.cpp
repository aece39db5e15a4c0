// The token-service client through the scripted HTTP client with the real signer: results, the error mapping,
// endpoint errors, timing, operations after shutdown and the SDK's termination of live clients.
#include "kiv-vrel/VrelClient.h"

#include "kiv-vrel/VrelClientFixture.h"

#include "kiv-sdk-core/CapturingLogSystem.h"
#include "kiv-sdk-core/PipelineStartup.h"
#include "kiv-sdk-core/RecordingTelemetry.h"
#include "kiv-sdk-core/ScriptedHttp.h"
#include "kiv-sdk-core/auth/SimpleKIVCredentialsProvider.h"
#include "kiv-sdk-core/client/DefaultRetryStrategy.h"
#include "kiv-sdk-core/tracing/TracingUtils.h"
#include "kiv-vrel/VrelEndpointProvider.h"
#include "kiv-vrel/VrelErrorMarshaller.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <thread>

using CloudTest::ScriptedAnswer;
using Kiv::Vrel::VrelErrors;
using namespace Kiv::Vrel::Model;

using namespace VrelClientTestHelpers;

TEST_F(VrelClientTest, AssumeRoleIsASignedFormPost)
{
    http->Enqueue(ScriptedAnswer::Status(200, kAssumeRoleAnswer));
    auto client = MakeClient();
    auto outcome = client->AssumeRole(RoleRequest());
    ASSERT_TRUE(outcome.IsSuccess()) << outcome.GetError().GetMessage();
    EXPECT_EQ(outcome.GetResult().GetCredentials().GetAccessKeyId(), "AKID2");
    EXPECT_EQ(outcome.GetResult().GetResponseMetadata().GetRequestId(), "rid");

    auto requests = http->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, Kiv::Http::HttpMethod::HTTP_POST);
    EXPECT_EQ(requests[0].uri, "http://127.0.0.1:9");
    EXPECT_EQ(requests[0].body, "Action=AssumeRole&RoleQox=r1&RoleSessionName=odbc-s&Version=2011-06-15");
    EXPECT_EQ(requests[0].headers.at("content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(requests[0].headers.at("x-nrv-api-version"), "2011-06-15");
    EXPECT_EQ(requests[0].headers.at("x-nrv-security-token"), "TOKENEXAMPLE");
    const std::string& authorization = requests[0].headers.at("authorization");
    EXPECT_NE(authorization.find("Credential=AKIDEXAMPLE/"), std::string::npos) << authorization;
    EXPECT_NE(authorization.find("/kv-east-1/vrel/"), std::string::npos) << authorization;
    EXPECT_NE(requests[0].headers.at("user-agent").find("api/Vrel"), std::string::npos);

    // Two histogram values of the operation itself: the endpoint resolution and the whole call.
    using tamsel::components::tracing::TracingUtils;
    EXPECT_EQ(telemetry->Values(TracingUtils::TAMSEL_CLIENT_ENDPOINT_RESOLUTION_METRIC).size(), 1u);
    EXPECT_EQ(telemetry->Values(TracingUtils::TAMSEL_CLIENT_DURATION_METRIC).size(), 1u);
}

TEST_F(VrelClientTest, ErrorNamesMapByTheServiceTableThenTheCore)
{
    struct Case
    {
        const char* code;
        int status;
        int32_t expectedType;
        bool retryable;
    };
    const Case cases[] = {
        {"ExpiredTokenException", 400, 129, false},
        {"InvalidAuthorizationMessageException", 400, 130, false},
        {"InvalidIdentityToken", 400, 131, false},
        {"IDPCommunicationError", 400, 132, false},
        {"IDPRejectedClaim", 403, 133, false},
        {"MalformedPolicyDocument", 400, 134, false},
        {"PackedPolicyTooLarge", 400, 135, false},
        {"RegionDisabledException", 403, 136, false},
        {"AccessDenied", 403, static_cast<int32_t>(VrelErrors::ACCESS_DENIED), false}, // a core name
    };
    auto client = MakeClient();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.code);
        http->Enqueue(ScriptedAnswer::Status(c.status, ErrorDocument(c.code)));
        auto outcome = client->AssumeRole(RoleRequest());
        ASSERT_FALSE(outcome.IsSuccess());
        EXPECT_EQ(static_cast<int32_t>(outcome.GetError().GetErrorType()), c.expectedType);
        EXPECT_EQ(outcome.GetError().ShouldRetry(), c.retryable);
        EXPECT_EQ(outcome.GetError().GetExceptionName(), c.code);
        EXPECT_EQ(outcome.GetError().GetMessage(), "m");
        EXPECT_EQ(http->PendingAnswers(), 0u);
    }
    // Throttling is the core's, retryable: three attempts.
    for (int i = 0; i < 3; ++i)
        http->Enqueue(ScriptedAnswer::Status(400, ErrorDocument("Throttling")));
    auto throttled = client->AssumeRole(RoleRequest());
    ASSERT_FALSE(throttled.IsSuccess());
    EXPECT_EQ(throttled.GetError().GetErrorType(), VrelErrors::THROTTLING);
    EXPECT_EQ(http->PendingAnswers(), 0u);
}

TEST_F(VrelClientTest, EndpointErrorsEndTheOperation)
{
    CloudTest::GeneratedClientUnderTest<Kiv::Vrel::VrelClient, Kiv::Client::KIVXMLClient,
                                        Kiv::Vrel::Endpoint::VrelEndpointProvider, AssumeRoleRequest, AssumeRoleResult,
                                        Kiv::Vrel::VrelError>{
        &Kiv::Vrel::VrelClient::AssumeRole, "AssumeRole", http, telemetry, credentials, config}
        .ExpectEndpointErrorsUnderTheOperationsName();
}

TEST_F(VrelClientTest, AfterShutdownEveryOperationFailsAndSendsNothing)
{
    auto client = MakeClient();
    Kiv::Vrel::VrelClient::ShutdownSdkClient(
        static_cast<Kiv::Client::ClientWithAsyncTemplateMethods<Kiv::Vrel::VrelClient>*>(client.get()));
    Kiv::Vrel::VrelClient::ShutdownSdkClient(
        static_cast<Kiv::Client::ClientWithAsyncTemplateMethods<Kiv::Vrel::VrelClient>*>(
            client.get())); // returns at once
    CloudTest::ScopedCapturingLog log(Kiv::Utils::Logging::LogLevel::Error);
    auto role = client->AssumeRole(RoleRequest());
    ASSERT_FALSE(role.IsSuccess());
    EXPECT_EQ(static_cast<int>(role.GetError().GetErrorType()), 25);
    EXPECT_EQ(role.GetError().GetExceptionName(), "NOT_INITIALIZED");
    EXPECT_EQ(role.GetError().GetMessage(), "Client is not initialized or already terminated");
    EXPECT_EQ(
        log->LinesContaining("Unable to call AssumeRole: client is not initialized (or already terminated)").size(),
        1u);
    auto saml = client->AssumeRoleWithSAML(AssumeRoleWithSAMLRequest());
    EXPECT_EQ(static_cast<int>(saml.GetError().GetErrorType()), 25);
    EXPECT_EQ(log->LinesContaining("Unable to call AssumeRoleWithSAML:").size(), 1u);
    EXPECT_EQ(http->RequestCount(), 0u);
}

TEST_F(VrelClientTest, TheSdkShutdownTerminatesLiveClients)
{
    auto client = MakeClient();
    Kiv::Utils::ComponentRegistry::TerminateAllComponents();
    EXPECT_FALSE(client->IsInitialized());
    EXPECT_EQ(static_cast<int>(client->GetSessionToken(GetSessionTokenRequest()).GetError().GetErrorType()), 25);
}
