// Every operation of the management client, from the operation table, against the warehouse fake over HTTPS: the
// signed form POST it sends, its canned answer read into its result (an operation without a result reads nothing),
// the service's error, a body that is not XML and an empty answer, each with a new result; a retried call's outcome;
// and no log line holding a request's body.
#include "kiv-zelvane/ZelvaneClient.h"

#include "kiv-sdk-core/CapturingLogSystem.h"
#include "kiv-zelvane/ModelDump.h"
#include "kiv-zelvane/ZelvaneErrors.h"
#include "kiv-zelvane/ZelvaneFakeFixture.h"
#include "kiv-zelvane/ZelvaneServiceClientModel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using Kiv::Zelvane::ZelvaneClient;
using namespace Kiv::Zelvane::Model;

namespace ZelvaneOperationsFakeTestHelpers
{
/// What a call gave back.
struct CallSummary
{
    bool success = false;
    int errorType = -1;
    std::string exceptionName;
    std::string message;
    std::string requestId; // of the result's response metadata ("" without a result)
    bool newResult = true; // the result as a new one (always for an operation without a result)
    int retryCount = -1;
};

template <typename Outcome> CallSummary Summarize(const Outcome& outcome)
{
    CallSummary summary;
    summary.success = outcome.IsSuccess();
    summary.errorType = static_cast<int>(outcome.GetError().GetErrorType());
    summary.exceptionName = outcome.GetError().GetExceptionName();
    summary.message = outcome.GetError().GetMessage();
    summary.retryCount = outcome.GetRetryCount();
    using Result = std::decay_t<decltype(outcome.GetResult())>;
    if constexpr (!std::is_same_v<Result, Kiv::NoResult>)
    {
        summary.requestId = outcome.GetResult().GetResponseMetadata().GetRequestId();
        summary.newResult = Dump(outcome.GetResult()) == Dump(Result());
    }
    return summary;
}

// The members a request gets: the bags one text and one list, the typed requests what the fake needs.
void Fill(Kiv::Zelvane::ZelvaneParameterRequest& request)
{
    request.AddParameter("ClusterIdentifier", "zelvane-test");
    request.AddListParameter("TagKeys", {"k 1", "k/2"});
}
void Fill(DescribeAuthenticationProfilesRequest&) {}
void Fill(DescribeClustersRequest& request)
{
    request.SetClusterIdentifier("zelvane-test");
}
void Fill(GetClusterCredentialsRequest& request)
{
    request.SetDbUser("alice");
    request.SetClusterIdentifier("zelvane-test");
}
void Fill(GetClusterCredentialsWithKelmRequest& request)
{
    request.SetClusterIdentifier("zelvane-test");
}
const char* const kBagBody = "ClusterIdentifier=zelvane-test&TagKeys.member.1=k%201&TagKeys.member.2=k%2F2&";

struct Operation
{
    const char* name;
    bool hasResult;
    bool typedRequest; // one of the four the driver calls, answered by the fake itself
    CallSummary (*call)(const ZelvaneClient& client);
};

#define ZV_IS_Result true
#define ZV_IS_NoResult false
#define ZV_IS_Members true
#define ZV_IS_Parameters false
#define ZELVANE_OP(NAME, RESULT_KIND, REQUEST_KIND)                                                                    \
    {#NAME, ZV_IS_##RESULT_KIND, ZV_IS_##REQUEST_KIND,                                                                 \
     [](const ZelvaneClient& client)                                                                                   \
     {                                                                                                                 \
         NAME##Request request;                                                                                        \
         Fill(request);                                                                                                \
         return Summarize(client.NAME(request));                                                                       \
     }},
const Operation kOperations[] = {
#include "kiv-zelvane/ZelvaneOperations.def"
};

class ZelvaneOperationsFakeTest : public CloudTest::ZelvaneFakeFixture
{
protected:
    std::unique_ptr<ZelvaneClient> MakeClient() { return std::make_unique<ZelvaneClient>(staticKeys, config); }
};
} // namespace ZelvaneOperationsFakeTestHelpers

using namespace ZelvaneOperationsFakeTestHelpers;

TEST_F(ZelvaneOperationsFakeTest, EveryOperationSendsItsSignedFormAndReadsItsCannedAnswer)
{
    ASSERT_EQ(std::size(kOperations), 139u);
    auto client = MakeClient();
    CloudTest::ScopedCapturingLog log(Kiv::Utils::Logging::LogLevel::Debug);
    for (const Operation& operation : kOperations)
    {
        SCOPED_TRACE(operation.name);
        fake.Reset();
        log->Clear();
        const CallSummary summary = operation.call(*client);
        ASSERT_TRUE(summary.success) << summary.exceptionName << ": " << summary.message;
        EXPECT_EQ(summary.errorType, 0);
        EXPECT_EQ(summary.retryCount, 0);
        const auto requests = fake.Requests();
        ASSERT_EQ(requests.size(), 1u);
        const auto& request = requests[0];
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.target, "/");
        EXPECT_EQ(request.HeaderValues("Content-Type"),
                  (std::vector<std::string>{"application/x-www-form-urlencoded"}));
        EXPECT_EQ(request.HeaderValues("x-nrv-api-version"), (std::vector<std::string>{"2012-12-01"}));
        EXPECT_EQ(request.signingService, "zelvane"); // the fake checked the signature
        EXPECT_EQ(request.body.rfind(std::string("Action=") + operation.name + "&", 0), 0u) << request.body;
        EXPECT_TRUE(request.body.ends_with("&Version=2012-12-01")) << request.body;
        const auto requestIdLines = log->LinesContaining("x-nrvn-request-id: ");
        if (operation.typedRequest)
        {
            EXPECT_EQ(request.verdict, operation.name);
            EXPECT_FALSE(summary.requestId.empty());
            continue;
        }
        EXPECT_EQ(request.verdict, "canned");
        EXPECT_EQ(request.body, std::string("Action=") + operation.name + "&" + kBagBody + "Version=2012-12-01");
        if (operation.hasResult)
        {
            EXPECT_EQ(summary.requestId, std::string("canned-") + operation.name);
            ASSERT_EQ(requestIdLines.size(), 1u);
            EXPECT_NE(requestIdLines[0].find(std::string(" Kiv::Zelvane::Model::") + operation.name + "Result "),
                      std::string::npos)
                << requestIdLines[0];
        }
        else
        {
            EXPECT_TRUE(requestIdLines.empty()); // the answer is never read
        }
    }
}

TEST_F(ZelvaneOperationsFakeTest, EveryFailureAndAnEmptyAnswerLeaveTheResultNew)
{
    auto client = MakeClient();
    for (const Operation& operation : kOperations)
    {
        SCOPED_TRACE(operation.name);
        fake.Reset();
        fake.Scenario("ClusterNotFound");
        CallSummary summary = operation.call(*client);
        EXPECT_FALSE(summary.success);
        EXPECT_EQ(summary.errorType, 141);
        EXPECT_EQ(summary.exceptionName, "ClusterNotFound");
        EXPECT_EQ(summary.message, "Cluster not found (scenario)");
        EXPECT_TRUE(summary.newResult);
        EXPECT_EQ(summary.retryCount, 0);

        fake.Reset();
        fake.Scenario("garbled");
        summary = operation.call(*client);
        EXPECT_FALSE(summary.success);
        EXPECT_EQ(summary.errorType, 100);
        EXPECT_EQ(summary.exceptionName, "Xml Parse Error");
        EXPECT_TRUE(summary.newResult);
    }

    // An empty 200 answer for each operation the fake answers from its canned folder.
    fake.Reset();
    const std::filesystem::path empty = sharedDirectory + "/empty-canned";
    std::filesystem::create_directories(empty / "zelvane");
    for (const Operation& operation : kOperations)
        std::ofstream(empty / "zelvane" / (std::string(operation.name) + ".xml"));
    fake.Control("{\"command\":\"role\",\"canned\":\"" + empty.string() + "\"}");
    for (const Operation& operation : kOperations)
    {
        if (operation.typedRequest)
            continue;
        SCOPED_TRACE(operation.name);
        const CallSummary summary = operation.call(*client);
        EXPECT_TRUE(summary.success) << summary.message;
        EXPECT_TRUE(summary.newResult);
        EXPECT_EQ(summary.requestId, "");
    }
    EXPECT_EQ(Verdicts(), std::vector<std::string>(135, "canned"));
}

// The pipeline retries a 503; the operation's outcome still counts no retry.
TEST_F(ZelvaneOperationsFakeTest, ARetriedCallsOutcomeCountsNoRetry)
{
    auto client = MakeClient();
    fake.Scenario("503-once");
    CreateClusterRequest request;
    const auto outcome = client->CreateCluster(request);
    ASSERT_TRUE(outcome.IsSuccess()) << outcome.GetError().GetMessage();
    EXPECT_EQ(outcome.GetResult().GetResponseMetadata().GetRequestId(), "canned-CreateCluster");
    EXPECT_EQ(Verdicts(), (std::vector<std::string>{"503-once", "canned"}));
    EXPECT_EQ(outcome.GetRetryCount(), 0);
}

// A request's members may be secrets (a master password): no layer logs a body, even at the most verbose level.
TEST_F(ZelvaneOperationsFakeTest, NoLogLineHoldsARequestsMembers)
{
    auto client = MakeClient();
    CloudTest::ScopedCapturingLog log(Kiv::Utils::Logging::LogLevel::Trace);
    CreateClusterRequest request;
    request.AddParameter("MasterUserPassword", "Pw71-secret");
    request.AddListParameter("KelmRoles", {"role71-secret"});
    ASSERT_TRUE(client->CreateCluster(request).IsSuccess());
    ASSERT_EQ(fake.Requests().size(), 1u);
    EXPECT_NE(fake.Requests()[0].body.find("MasterUserPassword=Pw71-secret"), std::string::npos);
    EXPECT_FALSE(log->Lines().empty());
    EXPECT_FALSE(log->AnyLineContains("Pw71-secret"));
    EXPECT_FALSE(log->AnyLineContains("role71-secret"));
}
