// The serverless client through libcurl, the real signer and the test CA against the warehouse fake over HTTPS, which
// checks every signature: GetCredentials with the fake's values and the exact JSON body and headers it saw, signed
// with long-term and with temporary keys; every operation of the table as one signed POST read into its result; the
// service's errors by body and by header; an internal error retried until the pipeline gives up; and a successful
// answer whose body is not JSON.
#include "kiv-zelvane-serverless/ZelvaneServerlessClient.h"

#include "kiv-sdk-core/RecordingTelemetry.h"
#include "kiv-zelvane-serverless/ModelDump.h"
#include "kiv-zelvane-serverless/ZelvaneServerlessErrors.h"
#include "kiv-zelvane-serverless/ZelvaneServerlessServiceClientModel.h"
#include "kiv-zelvane/ZelvaneFakeFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

using Kiv::ZelvaneServerless::ZelvaneServerlessClient;
using Kiv::ZelvaneServerless::ZelvaneServerlessErrors;
using namespace Kiv::ZelvaneServerless::Model;

namespace ZelvaneServerlessFakeTestHelpers
{
class ZelvaneServerlessFakeTest : public CloudTest::ZelvaneFakeFixture
{
protected:
    void SetUp() override
    {
        ZelvaneFakeFixture::SetUp();
        fake.Control(R"({"command":"role","workgroups":["wg1"]})");
    }
    std::unique_ptr<ZelvaneServerlessClient> MakeClient(const std::shared_ptr<Kiv::Auth::KIVCredentialsProvider>& keys)
    {
        return std::make_unique<ZelvaneServerlessClient>(keys, config);
    }
    static GetCredentialsRequest WorkgroupRequest()
    {
        GetCredentialsRequest request;
        request.SetWorkgroupName("wg1");
        request.SetDurationSeconds(900);
        return request;
    }
};

/// What one call of an operation gave: its success, error and result's dump.
struct OperationCall
{
    bool success;
    int errorType;
    bool retryable;
    std::string message;
    std::string dump;
    std::string requestId;
};

/// Each row of the operation table called with an empty request (GetCredentials with the fake's workgroup).
struct OperationCaller
{
    const char* operation;
    const char* resultMembers;
    std::function<OperationCall(const ZelvaneServerlessClient&)> call;
};

template <typename RequestT> RequestT RequestFor()
{
    RequestT request;
    if constexpr (std::is_same_v<RequestT, GetCredentialsRequest>)
        request.SetWorkgroupName("wg1");
    return request;
}

template <typename OutcomeT> OperationCall Seen(const OutcomeT& outcome)
{
    return {outcome.IsSuccess(),
            static_cast<int>(outcome.GetError().GetErrorType()),
            outcome.GetError().ShouldRetry(),
            outcome.GetError().GetMessage(),
            Dump(outcome.GetResult()),
            outcome.GetResult().GetRequestId()};
}

const OperationCaller OPERATION_CALLERS[] = {
#define ZELVANE_SERVERLESS_OP(NAME, CLASSES, RESULT_MEMBERS)                                                           \
    {#NAME, #RESULT_MEMBERS,                                                                                           \
     [](const ZelvaneServerlessClient& client) { return Seen(client.NAME(RequestFor<NAME##Request>())); }},
#include "kiv-zelvane-serverless/ZelvaneServerlessOperations.def"
};
} // namespace ZelvaneServerlessFakeTestHelpers

using namespace ZelvaneServerlessFakeTestHelpers;

// One signed JSON 1.1 POST per operation, whatever its result: the canned answer read into the result (a list's page
// token kept, never followed), the request id from its header in the case the fake sends it, the operation's span.
TEST_F(ZelvaneServerlessFakeTest, EveryOperationIsOneSignedPostReadIntoItsResult)
{
    auto telemetry = std::make_shared<CloudTest::TelemetryRecord>();
    config.telemetryProvider = CloudTest::MakeRecordingTelemetry(telemetry);
    auto client = MakeClient(temporaryKeys);
    EXPECT_EQ(std::size(OPERATION_CALLERS), 56u);
    for (const OperationCaller& row : OPERATION_CALLERS)
    {
        SCOPED_TRACE(row.operation);
        const std::string operation = row.operation;
        fake.Reset();
        telemetry->Clear();
        const OperationCall seen = row.call(*client);
        ASSERT_TRUE(seen.success) << seen.message;

        auto requests = fake.Requests();
        ASSERT_EQ(requests.size(), 1u); // one page: a nextToken in the answer sends no second request
        const auto& sent = requests[0];
        EXPECT_EQ(sent.verdict, operation == "GetCredentials" ? "GetCredentials" : "canned");
        EXPECT_EQ(sent.method, "POST");
        EXPECT_EQ(sent.target, "/");
        EXPECT_TRUE(sent.tls);
        EXPECT_EQ(sent.signingService, "zelvane-serverless");
        EXPECT_TRUE(sent.signedWithToken);
        EXPECT_EQ(sent.HeaderValues("X-Nrv-Target"), (std::vector<std::string>{"ZelvaneServerless." + operation}));
        EXPECT_EQ(sent.HeaderValues("Content-Type"), (std::vector<std::string>{"application/x-nrv-json-1.1"}));
        EXPECT_EQ(sent.HeaderValues("x-nrv-api-version"), (std::vector<std::string>{"2021-04-21"}));
        if (operation != "GetCredentials")
        {
            EXPECT_EQ(sent.body, "{\n}\n");
        }

        EXPECT_EQ(seen.requestId.size(), 36u);
        // The text each answer holds: its request id alone, the issued user, or (in every canned answer) the
        // operation's name in one member of its record; a list's page token.
        std::vector<std::string> expected;
        if (std::string(row.resultMembers) == "ZVS_REQUEST_ID_ONLY")
            EXPECT_EQ(seen.dump, "RequestId = \"" + seen.requestId + "\"\n"); // the body is not read
        else if (operation == "GetCredentials")
            expected.push_back("DbUser = \"kelm:" + std::string(TEMPORARY_KEY_ID) + "\"\n");
        else
            expected.push_back(" = \"" + operation + "\"");
        if (operation.starts_with("List") && operation != "ListTagsForResource")
            expected.push_back("NextToken = \"next-" + operation + "\"\n");
        for (const std::string& text : expected)
            EXPECT_NE(seen.dump.find(text), std::string::npos) << text << " in:\n" << seen.dump;

        auto spans = telemetry->Spans();
        ASSERT_EQ(spans.size(), 1u);
        EXPECT_EQ(spans[0].name, "Zelvane Serverless." + operation);
        EXPECT_EQ(spans[0].attributes.at("rpc.method"), operation);
    }
}

// A service error names itself in the x-nrvn-ErrorType header or in the body's "__type": the service's names give
// 129 to 135 (InsufficientCapacity and InternalServer retried until the pipeline gives up), the core's their core
// codes, another name the core's UNKNOWN.
TEST_F(ZelvaneServerlessFakeTest, EveryServiceErrorByHeaderAndByBody)
{
    struct Case
    {
        const char* name;
        int type;
        bool retryable;
    };
    const Case cases[] = {
        {"ConflictException", 129, false},
        {"InsufficientCapacityException", 130, true},
        {"InternalServerException", 131, true},
        {"InvalidPaginationException", 132, false},
        {"Ipv6CidrBlockNotFoundException", 133, false},
        {"ServiceQuotaExceededException", 134, false},
        {"TooManyTagsException", 135, false},
        {"ValidationException", static_cast<int>(ZelvaneServerlessErrors::VALIDATION), false},
        {"NoSuchThingException", static_cast<int>(ZelvaneServerlessErrors::UNKNOWN), false},
    };
    auto client = MakeClient(staticKeys);
    for (const Case& c : cases)
        for (const char* scenario : {"service-error", "error-type-header"})
        {
            SCOPED_TRACE(std::string(c.name) + " by " + scenario);
            fake.Reset();
            fake.Control(std::string(R"({"command":"role","serviceError":")") + c.name + "\"}");
            fake.Scenario(scenario);
            const OperationCall seen = OPERATION_CALLERS[40].call(*client); // ListWorkgroups
            ASSERT_STREQ(OPERATION_CALLERS[40].operation, "ListWorkgroups");
            ASSERT_FALSE(seen.success);
            EXPECT_EQ(seen.errorType, c.type);
            EXPECT_EQ(seen.retryable, c.retryable);
            EXPECT_EQ(Verdicts(), std::vector<std::string>(c.retryable ? 3 : 1, scenario));
            EXPECT_TRUE(seen.requestId.empty()); // a failed call's result stays new
        }
}

TEST_F(ZelvaneServerlessFakeTest, GetCredentialsReturnsTheFakesValuesWithEitherKindOfKey)
{
    for (const auto& keys : {staticKeys, temporaryKeys})
    {
        SCOPED_TRACE(keys == staticKeys ? "long-term key" : "temporary key");
        fake.Reset();
        auto client = MakeClient(keys);
        auto outcome = client->GetCredentials(WorkgroupRequest());
        ASSERT_TRUE(outcome.IsSuccess()) << outcome.GetError().GetMessage();

        const auto issued = Issued().back();
        const GetCredentialsResult& result = outcome.GetResult();
        EXPECT_EQ(result.GetDbUser(), std::string("kelm:") + (keys == staticKeys ? STATIC_KEY_ID : TEMPORARY_KEY_ID));
        EXPECT_EQ(result.GetDbPassword(), issued.View().GetString("dbPassword"));
        EXPECT_EQ(result.GetExpiration().ToGmtString("%Y-%m-%dT%H:%M:%SZ"), issued.View().GetString("expiration"));
        EXPECT_EQ(result.GetExpiration().Millis() % 1000, 0);
        EXPECT_EQ(result.GetExpiration().Millis() - result.GetNextRefreshTime().Millis(), 300000);
        EXPECT_EQ(result.GetRequestId().size(), 36u); // the fake's request id header

        auto requests = fake.Requests();
        ASSERT_EQ(requests.size(), 1u);
        const auto& seen = requests[0];
        EXPECT_EQ(seen.verdict, "GetCredentials");
        EXPECT_TRUE(seen.tls);
        EXPECT_EQ(seen.signingService, "zelvane-serverless");
        EXPECT_EQ(seen.signingRegion, "kv-central-1");
        EXPECT_EQ(seen.signedWithToken, keys == temporaryKeys);
        // The body: the set members in declaration order, printed readable.
        EXPECT_EQ(Kiv::Utils::Json::JsonValue(seen.body).View().WriteCompact(),
                  R"({"durationSeconds":900,"workgroupName":"wg1"})");
        EXPECT_EQ(seen.body, WorkgroupRequest().SerializePayload());
        EXPECT_EQ(seen.HeaderValues("X-Nrv-Target"), (std::vector<std::string>{"ZelvaneServerless.GetCredentials"}));
        EXPECT_EQ(seen.HeaderValues("Content-Type"), (std::vector<std::string>{"application/x-nrv-json-1.1"}));
        EXPECT_EQ(seen.HeaderValues("x-nrv-api-version"), (std::vector<std::string>{"2021-04-21"}));
    }
}

TEST_F(ZelvaneServerlessFakeTest, ServiceErrorsAndRetries)
{
    struct Case
    {
        const char* scenario;
        int attempts; // the requests the fake counted
        int type;
        bool retryable;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"ConflictException", 1, 129, false, 400, "Conflict (scenario)"}, // "__type": "ns#ConflictException"
        {"error-type-header", 1, 129, false, 400, "Conflict (scenario)"}, // x-nrvn-ErrorType names it
        {"500", 3, 131, true, 500, "the fake failed"},                    // retried, then given up
    };
    auto client = MakeClient(staticKeys);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.scenario);
        fake.Reset();
        fake.Scenario(c.scenario);
        auto outcome = client->GetCredentials(WorkgroupRequest());
        ASSERT_FALSE(outcome.IsSuccess());
        EXPECT_EQ(static_cast<int>(outcome.GetError().GetErrorType()), c.type);
        EXPECT_EQ(outcome.GetError().ShouldRetry(), c.retryable);
        EXPECT_EQ(static_cast<int>(outcome.GetError().GetResponseCode()), c.status);
        EXPECT_EQ(outcome.GetError().GetMessage(), c.message);
        EXPECT_EQ(outcome.GetError().GetRequestId().size(), 36u);
        EXPECT_TRUE(outcome.GetResult().GetDbUser().empty());
        EXPECT_EQ(Verdicts(), std::vector<std::string>(c.attempts, c.scenario));
    }
    // An unknown workgroup is the core's ResourceNotFoundException.
    fake.Reset();
    GetCredentialsRequest unknown;
    unknown.SetWorkgroupName("no-such-workgroup");
    auto outcome = client->GetCredentials(unknown);
    ASSERT_FALSE(outcome.IsSuccess());
    EXPECT_EQ(outcome.GetError().GetErrorType(), ZelvaneServerlessErrors::RESOURCE_NOT_FOUND);
    EXPECT_EQ(outcome.GetError().GetMessage(), "Workgroup no-such-workgroup not found.");
}

// A successful answer whose body is not JSON is a success as far as the protocol goes: the result's texts stay
// empty, which the caller has to notice.
TEST_F(ZelvaneServerlessFakeTest, ASuccessfulAnswerThatIsNotJsonGivesEmptyTexts)
{
    fake.Scenario("garbled");
    auto client = MakeClient(staticKeys);
    auto outcome = client->GetCredentials(WorkgroupRequest());
    ASSERT_TRUE(outcome.IsSuccess()) << outcome.GetError().GetMessage();
    EXPECT_TRUE(outcome.GetResult().GetDbUser().empty());
    EXPECT_TRUE(outcome.GetResult().GetDbPassword().empty());
    EXPECT_EQ(outcome.GetResult().GetExpiration().Millis(), 0);
    EXPECT_EQ(outcome.GetResult().GetRequestId().size(), 36u);
    EXPECT_EQ(Verdicts(), (std::vector<std::string>{"garbled"}));
}
