// The serverless client through libcurl, the real signer and the test CA against the warehouse fake over HTTPS, which
// checks every signature: GetCredentials with the fake's values and the exact JSON body and headers it saw, signed
// with long-term and with temporary keys; the service's errors by body and by header; an internal error retried
// until the pipeline gives up; and a successful answer whose body is not JSON.
#include "kiv-zelvane-serverless/ZelvaneServerlessClient.h"

#include "kiv-zelvane-serverless/ZelvaneServerlessErrors.h"
#include "kiv-zelvane-serverless/ZelvaneServerlessServiceClientModel.h"
#include "kiv-zelvane/ZelvaneFakeFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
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
} // namespace ZelvaneServerlessFakeTestHelpers

using namespace ZelvaneServerlessFakeTestHelpers;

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
