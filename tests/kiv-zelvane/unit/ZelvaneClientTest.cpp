// The management client through the scripted HTTP client with the real signer: each operation's signed form POST and
// result, the guards of the call path with their texts and levels, its span and histograms, a meter without
// histograms, and endpoint errors.
#include "kiv-zelvane/ZelvaneClient.h"

#include "kiv-sdk-core/GeneratedClientChecks.h"
#include "kiv-sdk-core/tracing/TracingUtils.h"
#include "kiv-zelvane/ZelvaneEndpointProvider.h"
#include "kiv-zelvane/ZelvaneServiceClientModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using CloudTest::ScriptedAnswer;
using Kiv::Zelvane::ZelvaneClient;
using Kiv::Zelvane::ZelvaneError;
using Kiv::Zelvane::ZelvaneErrors;
using tamsel::components::tracing::TracingUtils;
using namespace Kiv::Zelvane::Model;

namespace ZelvaneClientTestHelpers
{
// Wraps the inner text in the response and result elements of the action and adds a request id,
// "rid-" plus the action. The inner text goes in as it stands, so a caller must escape it as XML
// itself: the credentials case below writes the ampersand and the less-than sign as entities.
inline std::string Answer(const std::string& action, const std::string& inner)
{
    return "<" + action + "Response><" + action + "Result>" + inner + "</" + action + "Result><ResponseMetadata>" +
           "<RequestId>rid-" + action + "</RequestId></ResponseMetadata></" + action + "Response>";
}

class ZelvaneClientTest : public CloudTest::ScriptedClientTest
{
protected:
    // The client is built from the config as it stands at this moment, so a test that changes a
    // field of it, such as the telemetry provider, does so before calling this.
    std::unique_ptr<ZelvaneClient> MakeClient() { return std::make_unique<ZelvaneClient>(credentials, config); }
    // Bundles one operation, its name and this fixture's own HTTP script, telemetry, credentials
    // and config for the checks shared by generated clients. Because the recorders are the
    // fixture's, a test can make a call with its own client and then have the bundle check what
    // was recorded. The name must be that of the operation pointed to, since the checks compare
    // texts with it.
    CloudTest::GeneratedClientUnderTest<ZelvaneClient, Kiv::Client::KIVXMLClient,
                                        Kiv::Zelvane::Endpoint::ZelvaneEndpointProvider, DescribeClustersRequest,
                                        DescribeClustersResult, ZelvaneError>
    UnderTest() const
    {
        return {&ZelvaneClient::DescribeClusters, "DescribeClusters", http, telemetry, credentials, config};
    }
    // Static because the lambdas of the case table capture nothing and so have no test object
    // through which to call it.
    static GetClusterCredentialsRequest CredentialsRequest()
    {
        GetClusterCredentialsRequest request;
        request.SetDbUser("alice");
        request.SetClusterIdentifier("c1");
        return request;
    }
};
} // namespace ZelvaneClientTestHelpers

using namespace ZelvaneClientTestHelpers;

TEST_F(ZelvaneClientTest, EveryOperationIsASignedFormPostReadIntoItsResult)
{
    struct Case
    {
        const char* action;
        std::string inner;                                         // the answer's result element's content
        // On failure the lambda returns the error's message instead of a result value, so the
        // comparison with the expected text prints why the call failed.
        std::function<std::string(const ZelvaneClient&)> callRead; // calls and returns one value of the result
        std::string expected;
    };
    const Case cases[] = {
        {"DescribeAuthenticationProfiles",
         "<AuthenticationProfiles><member><AuthenticationProfileName>p1</AuthenticationProfileName>"
         "<AuthenticationProfileContent>{\"a\":1}</AuthenticationProfileContent></member></AuthenticationProfiles>",
         [](const ZelvaneClient& c)
         {
             auto outcome = c.DescribeAuthenticationProfiles(DescribeAuthenticationProfilesRequest());
             return outcome.IsSuccess()
                        ? outcome.GetResult().GetAuthenticationProfiles().at(0).GetAuthenticationProfileContent()
                        : outcome.GetError().GetMessage();
         },
         "{\"a\":1}"},
        {"DescribeClusters",
         "<Clusters><Cluster><ClusterIdentifier>c1</ClusterIdentifier><Endpoint><Address>h1</Address>"
         "<Port>5439</Port></Endpoint></Cluster></Clusters>",
         [](const ZelvaneClient& c)
         {
             auto outcome = c.DescribeClusters(DescribeClustersRequest());
             return outcome.IsSuccess() ? outcome.GetResult().GetClusters().at(0).GetEndpoint().GetAddress()
                                        : outcome.GetError().GetMessage();
         },
         "h1"},
        {"GetClusterCredentials",
         "<DbUser>IAM:alice</DbUser><DbPassword>p&amp;&lt;w</DbPassword><Expiration>2030-01-01T00:00:00Z</Expiration>",
         [](const ZelvaneClient& c)
         {
             // Both values are joined with a space, so one comparison covers the user and the
             // unescaped password: the entities in the answer must come back as "p&<w".
             auto outcome = c.GetClusterCredentials(CredentialsRequest());
             return outcome.IsSuccess() ? outcome.GetResult().GetDbUser() + " " + outcome.GetResult().GetDbPassword()
                                        : outcome.GetError().GetMessage();
         },
         "IAM:alice p&<w"},
        {"GetClusterCredentialsWithKelm",
         "<DbUser>kelm:AKID</DbUser><DbPassword>pw</DbPassword><Expiration>2030-01-01T00:00:00Z</Expiration>"
         "<NextRefreshTime>2029-12-31T23:55:00Z</NextRefreshTime>",
         [](const ZelvaneClient& c)
         {
             // The request is sent with no field set. The user compared comes from the scripted
             // answer alone.
             auto outcome = c.GetClusterCredentialsWithKelm(GetClusterCredentialsWithKelmRequest());
             return outcome.IsSuccess() ? outcome.GetResult().GetDbUser() : outcome.GetError().GetMessage();
         },
         "kelm:AKID"},
    };
    // One client serves all the cases, so the in-flight count checked at the end of each round
    // would also show a call left over from an earlier round.
    auto client = MakeClient();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.action);
        // The answer is queued before the call, because the call runs to its end inside callRead
        // and takes the answer there.
        http->Enqueue(ScriptedAnswer::Status(200, Answer(c.action, c.inner)));
        EXPECT_EQ(c.callRead(*client), c.expected);
        auto requests = http->Requests();
        ASSERT_FALSE(requests.empty());
        // The last recorded request is the one this case has just sent.
        const auto& sent = requests.back();
        EXPECT_EQ(sent.method, Kiv::Http::HttpMethod::HTTP_POST);
        EXPECT_EQ(sent.uri, "http://127.0.0.1:9");
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test: Action must be the first form field. The "&" ends the name, so a body for
        // GetClusterCredentialsWithKelm would not pass as GetClusterCredentials.
        EXPECT_EQ(sent.body.rfind(std::string("Action=") + c.action + "&", 0), 0u) << sent.body;
        EXPECT_EQ(sent.headers.at("content-type"), "application/x-www-form-urlencoded");
        EXPECT_EQ(sent.headers.at("x-nrv-api-version"), "2012-12-01");
        // The credential scope is checked in two pieces, the key id here and the region with the
        // service next, which leaves out whatever stands between them.
        EXPECT_NE(sent.headers.at("authorization").find("Credential=AKIDEXAMPLE/"), std::string::npos);
        EXPECT_NE(sent.headers.at("authorization").find("/kv-east-1/zelvane/kiv4_request"), std::string::npos)
            << sent.headers.at("authorization");
        EXPECT_NE(sent.headers.at("user-agent").find("api/Zelvane"), std::string::npos);
        // The count must be back at zero once the outcome has been returned, on success as here.
        EXPECT_EQ(client->OperationsInFlight(), 0u);
    }
    // Four answers were queued and none may be left, so no case got its value without using up an
    // answer.
    EXPECT_EQ(http->PendingAnswers(), 0u);
}

TEST_F(ZelvaneClientTest, EveryGuardFailsWithItsTextLevelAndError)
{
    UnderTest().ExpectEveryGuard();
}

TEST_F(ZelvaneClientTest, ACallOpensItsSpanAndRecordsBothDurationsInWholeMicroseconds)
{
    // An empty cluster list is enough for a successful outcome; this test looks only at the
    // telemetry.
    http->Enqueue(ScriptedAnswer::Status(200, Answer("DescribeClusters", "<Clusters/>")));
    auto client = MakeClient();
    // A failed call stops the test here, so the telemetry check below is made only for a
    // successful one.
    ASSERT_TRUE(client->DescribeClusters(DescribeClustersRequest()).IsSuccess());
    // The check reads the recordings of exactly one call, so no other call may be made through
    // this telemetry before it.
    UnderTest().ExpectTelemetryOfOneCall("Zelvane");
}

// A meter that makes no histograms costs a call nothing but the log lines: the timings hand the call's own outcome on,
// an endpoint error as much as issued credentials.
TEST_F(ZelvaneClientTest, AMeterWithoutHistogramsLeavesEveryOutcomeAsThePipelineGaveIt)
{
    UnderTest().ExpectNoHistogramsToLeaveTheResolutionError();
    // The provider is replaced before MakeClient, so the new client gets the meter without
    // histograms. It still records into the same telemetry object, which the last line of the test
    // reads.
    config.telemetryProvider = CloudTest::MakeRecordingTelemetry(telemetry, CloudTest::MeterMode::NoHistograms);
    http->Enqueue(ScriptedAnswer::Status(
        200, Answer("GetClusterCredentials",
                    "<DbUser>u</DbUser><DbPassword>pw</DbPassword><Expiration>2030-01-01T00:00:00Z</Expiration>")));
    auto client = MakeClient();
    // Installed before the call and kept until the end of the test, so that it catches the lines
    // the call logs. The level is Trace, so the ERROR lines looked for are not filtered out.
    CloudTest::ScopedCapturingLog log(Kiv::Utils::Logging::LogLevel::Trace);
    auto outcome = client->GetClusterCredentials(CredentialsRequest());
    ASSERT_TRUE(outcome.IsSuccess()) << outcome.GetError().GetMessage();
    EXPECT_EQ(outcome.GetResult().GetDbPassword(), "pw");
    // At least two lines, one for each of the two durations a call records; further histograms
    // that could not be made do not fail the test.
    EXPECT_GE(log->LinesAt("ERROR", "TracingUtil", "Failed to create histogram").size(), 2u);
    EXPECT_TRUE(telemetry->Values(TracingUtils::TAMSEL_CLIENT_DURATION_METRIC).empty());
}

TEST_F(ZelvaneClientTest, EndpointErrorsEndTheCallUnderTheOperationsName)
{
    UnderTest().ExpectEndpointErrorsUnderTheOperationsName();
}

// A region written with "fips-" before it or "-fips" after it asks for the FIPS host; the request is signed for the
// region without the mark (the signer region drops either).
TEST_F(ZelvaneClientTest, AFipsMarkedRegionReachesTheFipsHost)
{
    for (const char* region : {"fips-kv-east-1", "kv-east-1-fips"})
    {
        SCOPED_TRACE(region);
        // Each round changes its own copy, so the fixture's config keeps its region and its
        // endpoint for the next round.
        Kiv::Client::ClientConfiguration regional = config;
        regional.region = region;
        regional.endpointOverride = "";
        // The rule set is first asked directly and then through a client. If only the second part
        // fails, the fault lies in how the client passes on the region, not in the rules.
        Kiv::Zelvane::Endpoint::ZelvaneEndpointProvider provider;
        provider.InitBuiltInParameters(regional);
        auto endpoint = provider.ResolveEndpoint({});
        ASSERT_TRUE(endpoint.IsSuccess()) << endpoint.GetError().GetMessage();
        EXPECT_EQ(endpoint.GetResult().GetURL(), "https://zelvane-fips.kv-east-1.kiv.test");

        // The scripted HTTP client answers whatever host the rule set chose.
        http->Enqueue(ScriptedAnswer::Status(200, Answer("DescribeClusters", "<Clusters/>")));
        // MakeClient is not used here because it would take the fixture's config and not the
        // regional copy.
        auto client = std::make_unique<ZelvaneClient>(credentials, regional);
        auto outcome = client->DescribeClusters(DescribeClustersRequest());
        ASSERT_TRUE(outcome.IsSuccess()) << outcome.GetError().GetMessage();
        EXPECT_EQ(http->Requests().back().uri, "https://zelvane-fips.kv-east-1.kiv.test");
        // The slash before the region makes this exact: a scope with "/fips-kv-east-1/" or
        // "/kv-east-1-fips/" in it does not contain the text searched for, so a mark left in the
        // signing region fails the test.
        EXPECT_NE(http->Requests().back().headers.at("authorization").find("/kv-east-1/zelvane/"), std::string::npos);
    }
}

TEST_F(ZelvaneClientTest, ServiceErrorsKeepTheServicesCodeAndAnEmptyResult)
{
    http->Enqueue(ScriptedAnswer::Status(
        400, "<ErrorResponse><Error><Type>Sender</Type><Code>ClusterNotFound</Code><Message>Cluster c9 not found."
             "</Message></Error><RequestId>rid-9</RequestId></ErrorResponse>"));
    auto client = MakeClient();
    auto outcome = client->DescribeClusters(DescribeClustersRequest());
    ASSERT_FALSE(outcome.IsSuccess());
    EXPECT_EQ(outcome.GetError().GetErrorType(), ZelvaneErrors::CLUSTER_NOT_FOUND_FAULT);
    // The number is pinned beside the enumerator, so renumbering the enumeration fails here even
    // though the name would still match.
    EXPECT_EQ(static_cast<int>(outcome.GetError().GetErrorType()), 141);
    EXPECT_EQ(outcome.GetError().GetMessage(), "Cluster c9 not found.");
    EXPECT_EQ(outcome.GetError().GetRequestId(), "rid-9");
    EXPECT_EQ(outcome.GetError().GetResponseCode(), Kiv::Http::HttpResponseCode::BAD_REQUEST);
    // The result of a failed outcome can still be read and is empty. The request id "rid-9" is
    // found on the error only, not in the result's metadata.
    EXPECT_TRUE(outcome.GetResult().GetClusters().empty());
    EXPECT_TRUE(outcome.GetResult().GetResponseMetadata().GetRequestId().empty());
}

// Every operation runs the same path: an operation without a result and one that stands out of name order fail their
// guards and endpoint errors with their own names in the texts and tags.
TEST_F(ZelvaneClientTest, AnOperationWithoutAResultAndOneOutOfNameOrderPassTheSameGuards)
{
    using Kiv::Zelvane::Endpoint::ZelvaneEndpointProvider;
    // The result type is Kiv::NoResult, so this runs the shared checks on an operation whose
    // success carries no data.
    CloudTest::GeneratedClientUnderTest<ZelvaneClient, Kiv::Client::KIVXMLClient, ZelvaneEndpointProvider,
                                        DeleteTagsRequest, Kiv::NoResult, ZelvaneError>
        deleteTags{&ZelvaneClient::DeleteTags, "DeleteTags", http, telemetry, credentials, config};
    deleteTags.ExpectEveryGuard();
    deleteTags.ExpectEndpointErrorsUnderTheOperationsName();
    // This operation has a result again; the function pointer, the name and the request and result
    // types must all belong to the same operation.
    CloudTest::GeneratedClientUnderTest<ZelvaneClient, Kiv::Client::KIVXMLClient, ZelvaneEndpointProvider,
                                        CreateZelvaneVuskApplicationRequest, CreateZelvaneVuskApplicationResult,
                                        ZelvaneError>
        application{&ZelvaneClient::CreateZelvaneVuskApplication,
                    "CreateZelvaneVuskApplication",
                    http,
                    telemetry,
                    credentials,
                    config};
    application.ExpectEveryGuard();
    application.ExpectEndpointErrorsUnderTheOperationsName();
}
