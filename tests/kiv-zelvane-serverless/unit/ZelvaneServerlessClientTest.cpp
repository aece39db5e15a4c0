// The serverless client through the scripted HTTP client with the real signer: GetCredentials as a signed JSON 1.1
// POST read into its result, the guards of the call path, every operation refused under its own name after a
// shutdown, its span and histograms, a meter without histograms, the service's errors and endpoint errors.
#include "kiv-zelvane-serverless/ZelvaneServerlessClient.h"

#include "kiv-sdk-core/CapturingLogSystem.h"
#include "kiv-sdk-core/GeneratedClientChecks.h"
#include "kiv-zelvane-serverless/ZelvaneServerlessEndpointProvider.h"
#include "kiv-zelvane-serverless/ZelvaneServerlessServiceClientModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using CloudTest::ScriptedAnswer;
using Kiv::ZelvaneServerless::ZelvaneServerlessClient;
using Kiv::ZelvaneServerless::ZelvaneServerlessError;
using Kiv::ZelvaneServerless::ZelvaneServerlessErrors;
using tamsel::components::tracing::TracingUtils;
using namespace Kiv::ZelvaneServerless::Model;

namespace ZelvaneServerlessClientTestHelpers
{
// The expiration carries a half second and nextRefreshTime none, so one answer covers both number
// forms: 1700000000.5 seconds must come back as 1700000000500 milliseconds. The password holds &
// and <, which JSON leaves unescaped and the reader must hand on unchanged.
inline constexpr char kCredentialsAnswer[] =
    R"({"dbUser":"kelm:AKIDEXAMPLE","dbPassword":"pw&<","expiration":1700000000.5,"nextRefreshTime":1699999700})";

// Ties the shared scripted-client fixture to the serverless client. The tests either drive a
// client from MakeClient themselves or hand the same http, telemetry, credentials and config to
// the generated-client checks through UnderTest.
class ZelvaneServerlessClientTest : public CloudTest::ScriptedClientTest
{
protected:
    // Builds from config as it stands at the call, so a test that changes config has to do so
    // before it calls this.
    std::unique_ptr<ZelvaneServerlessClient> MakeClient()
    {
        return std::make_unique<ZelvaneServerlessClient>(credentials, config);
    }
    // Binds the generic checks to one operation, GetCredentials, by member pointer and by name;
    // the two must agree, since the checks get the name separately. It is built anew on each call,
    // from the fixture's current values.
    CloudTest::GeneratedClientUnderTest<ZelvaneServerlessClient, Kiv::Client::KIVJsonClient,
                                        Kiv::ZelvaneServerless::Endpoint::ZelvaneServerlessEndpointProvider,
                                        GetCredentialsRequest, GetCredentialsResult, ZelvaneServerlessError>
    UnderTest() const
    {
        return {&ZelvaneServerlessClient::GetCredentials, "GetCredentials", http, telemetry, credentials, config};
    }
    // Gives equal members each time, so a test can serialize a second request and compare it with
    // the body that was sent.
    static GetCredentialsRequest WorkgroupRequest()
    {
        GetCredentialsRequest request;
        request.SetWorkgroupName("wg1");
        request.SetDurationSeconds(900);
        return request;
    }
};
} // namespace ZelvaneServerlessClientTestHelpers

using namespace ZelvaneServerlessClientTestHelpers;

TEST_F(ZelvaneServerlessClientTest, GetCredentialsIsASignedJsonPostReadIntoItsResult)
{
    // The request id travels only in this header, not in the body, so reading "rid-7" from the
    // result shows that headers are read too.
    http->Enqueue(ScriptedAnswer::Status(200, kCredentialsAnswer, {{"x-nrvn-requestid", "rid-7"}}));
    auto client = MakeClient();
    auto outcome = client->GetCredentials(WorkgroupRequest());
    ASSERT_TRUE(outcome.IsSuccess()) << outcome.GetError().GetMessage();
    EXPECT_EQ(outcome.GetResult().GetDbUser(), "kelm:AKIDEXAMPLE");
    EXPECT_EQ(outcome.GetResult().GetDbPassword(), "pw&<");
    // Seconds times 1000: a reader that cut the value to whole seconds would give 1700000000000
    // and fail here.
    EXPECT_EQ(outcome.GetResult().GetExpiration().Millis(), 1700000000500);
    EXPECT_EQ(outcome.GetResult().GetNextRefreshTime().Millis(), 1699999700000);
    EXPECT_EQ(outcome.GetResult().GetRequestId(), "rid-7");

    auto requests = http->Requests();
    // An assertion that stops the test, because requests[0] below needs an element.
    ASSERT_EQ(requests.size(), 1u);
    const auto& sent = requests[0];
    EXPECT_EQ(sent.method, Kiv::Http::HttpMethod::HTTP_POST);
    EXPECT_EQ(sent.uri, "http://127.0.0.1:9");
    EXPECT_EQ(sent.body, WorkgroupRequest().SerializePayload());
    // The address has no path that names the operation; this header is what tells the service
    // which one is called.
    EXPECT_EQ(sent.headers.at("x-nrv-target"), "ZelvaneServerless.GetCredentials");
    EXPECT_EQ(sent.headers.at("content-type"), "application/x-nrv-json-1.1");
    EXPECT_EQ(sent.headers.at("x-nrv-api-version"), "2021-04-21");
    // Only the region, service and closing part of the signing scope are compared; on a mismatch
    // the whole header is printed.
    EXPECT_NE(sent.headers.at("authorization").find("/kv-east-1/zelvane-serverless/kiv4_request"), std::string::npos)
        << sent.headers.at("authorization");
    EXPECT_NE(sent.headers.at("user-agent").find("api/Zelvane_Serverless"), std::string::npos);
    EXPECT_EQ(client->OperationsInFlight(), 0u);
}

TEST_F(ZelvaneServerlessClientTest, EveryGuardFailsWithItsTextLevelAndError)
{
    UnderTest().ExpectEveryGuard();
}

// After a shutdown each operation fails at once with NOT_INITIALIZED and says so under its own name.
TEST_F(ZelvaneServerlessClientTest, AfterShutdownEveryOperationIsRefusedUnderItsOwnName)
{
    // Each operation has its own request and outcome type, but the error type is common to them,
    // so the calls fit one signature and one loop.
    struct Row
    {
        const char* operation;
        std::function<ZelvaneServerlessError(const ZelvaneServerlessClient&)> call;
    };
    // One row per entry of the operation table, each with an empty request, so an operation added
    // to the table is tested without a change here. The lambdas capture nothing and take the
    // client when the row is called.
    const Row rows[] = {
#define ZELVANE_SERVERLESS_OP(NAME, CLASSES, RESULT_MEMBERS)                                                           \
    {#NAME, [](const ZelvaneServerlessClient& client) { return client.NAME(NAME##Request()).GetError(); }},
#include "kiv-zelvane-serverless/ZelvaneServerlessOperations.def"
    };
    auto client = MakeClient();
    ZelvaneServerlessClient::ShutdownSdkClient(
        static_cast<Kiv::Client::ClientWithAsyncTemplateMethods<ZelvaneServerlessClient>*>(client.get()), -1);
    // Opened after the shutdown, so the lines logged while the client was built and ended are not
    // in the capture.
    CloudTest::ScopedCapturingLog log(Kiv::Utils::Logging::LogLevel::Trace);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.operation);
        const ZelvaneServerlessError error = row.call(*client);
        EXPECT_EQ(error.GetErrorType(), ZelvaneServerlessErrors::NOT_INITIALIZED);
        EXPECT_EQ(error.GetMessage(), "Client is not initialized or already terminated");
        // The operation's name is also the log tag. The capture is not cleared between rows, yet
        // the count stays 1 because each row looks for its own name.
        EXPECT_EQ(log->LinesAt("ERROR", row.operation,
                               std::string("Unable to call ") + row.operation +
                                   ": client is not initialized (or already terminated)")
                      .size(),
                  1u);
    }
    // Checked once after the loop: no row got as far as a request or a span.
    EXPECT_EQ(http->RequestCount(), 0u);
    EXPECT_TRUE(telemetry->Spans().empty());
}

TEST_F(ZelvaneServerlessClientTest, ACallOpensItsSpanAndRecordsBothDurationsInWholeMicroseconds)
{
    http->Enqueue(ScriptedAnswer::Status(200, kCredentialsAnswer));
    auto client = MakeClient();
    ASSERT_TRUE(client->GetCredentials(WorkgroupRequest()).IsSuccess());
    // Runs after the call, as it examines what that single call left in the telemetry record.
    UnderTest().ExpectTelemetryOfOneCall("Zelvane Serverless");
}

// Issued credentials survive a meter that makes no histograms: the timings hand the call's own outcome on.
TEST_F(ZelvaneServerlessClientTest, AMeterWithoutHistogramsLeavesEveryOutcomeAsThePipelineGaveIt)
{
    UnderTest().ExpectNoHistogramsToLeaveTheResolutionError();
    // Has to come before MakeClient, which hands config to the new client.
    config.telemetryProvider = CloudTest::MakeRecordingTelemetry(telemetry, CloudTest::MeterMode::NoHistograms);
    http->Enqueue(ScriptedAnswer::Status(200, kCredentialsAnswer));
    auto client = MakeClient();
    CloudTest::ScopedCapturingLog log(Kiv::Utils::Logging::LogLevel::Trace);
    auto outcome = client->GetCredentials(WorkgroupRequest());
    ASSERT_TRUE(outcome.IsSuccess()) << outcome.GetError().GetMessage();
    EXPECT_EQ(outcome.GetResult().GetDbPassword(), "pw&<");
    // A lower bound, not an exact count: the call records two durations, and each one's histogram
    // fails to be made.
    EXPECT_GE(log->LinesAt("ERROR", "TracingUtil", "Failed to create histogram").size(), 2u);
}

// A failed call's result stays new (an outcome built from an error holds a new result); its request id is the
// error's.
TEST_F(ZelvaneServerlessClientTest, ServiceErrorsKeepTheirCodeStatusAndRetryableKind)
{
    // The attempts field serves twice: as the number of answers queued and as the number of
    // requests expected.
    struct Case
    {
        const char* what;
        int status;
        std::string body;
        int attempts;
        int type;
        bool retryable;
    };
    // The names come with an "ns#" prefix that must not hinder the match. The first two map to the
    // service's own codes, the third to a core code; only the internal error is sent again, three
    // requests in all.
    const Case cases[] = {
        {"a conflict", 400, R"({"__type":"ns#ConflictException","message":"busy"})", 1, 129, false},
        {"an internal error, retried", 500, R"({"__type":"ns#InternalServerException","message":"down"})", 3, 131,
         true},
        {"a core name", 400, R"({"__type":"ns#ValidationException","message":"bad"})", 1,
         static_cast<int>(ZelvaneServerlessErrors::VALIDATION), false},
    };
    auto client = MakeClient();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Client and HTTP script are shared by the cases, so requests are counted from here: the
        // totals run 1, 4 and 5, the differences 1, 3 and 1.
        const size_t before = http->RequestCount();
        for (int i = 0; i < c.attempts; ++i)
            http->Enqueue(ScriptedAnswer::Status(c.status, c.body, {{"x-nrvn-requestid", "rid-e"}}));
        auto outcome = client->GetCredentials(WorkgroupRequest());
        ASSERT_FALSE(outcome.IsSuccess());
        EXPECT_EQ(static_cast<int>(outcome.GetError().GetErrorType()), c.type);
        EXPECT_EQ(outcome.GetError().ShouldRetry(), c.retryable);
        EXPECT_EQ(static_cast<int>(outcome.GetError().GetResponseCode()), c.status);
        EXPECT_EQ(outcome.GetError().GetRequestId(), "rid-e");
        EXPECT_EQ(http->RequestCount() - before, static_cast<size_t>(c.attempts));
        EXPECT_TRUE(outcome.GetResult().GetDbUser().empty());
        EXPECT_TRUE(outcome.GetResult().GetRequestId().empty());
        EXPECT_EQ(outcome.GetResult().GetExpiration().Millis(), 0);
    }
    // An answer left over would mean that a case made fewer attempts than it queued, and the next
    // case would have read it.
    EXPECT_EQ(http->PendingAnswers(), 0u);
}

TEST_F(ZelvaneServerlessClientTest, EndpointErrorsEndTheCallUnderTheOperationsName)
{
    UnderTest().ExpectEndpointErrorsUnderTheOperationsName();
}
