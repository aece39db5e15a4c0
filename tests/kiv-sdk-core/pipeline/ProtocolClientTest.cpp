// The JSON and XML protocol clients: parsed bodies, empty bodies, unparsable bodies, errors without the retry count,
// and the signing choice of a resolved endpoint.
#include "kiv-sdk-core/client/KIVJsonClient.h"
#include "kiv-sdk-core/client/KIVXMLClient.h"

#include "kiv-sdk-core/CapturingLogSystem.h"
#include "kiv-sdk-core/PipelineClients.h"
#include "kiv-sdk-core/endpoint/KIVEndpoint.h"
#include "kiv-sdk-core/http/URI.h"
#include "kiv-sdk-core/tracing/TracingUtils.h"

#include <gtest/gtest.h>

#include <string>

using CloudTest::ScriptedAnswer;
using Kiv::Client::CoreErrors;

namespace ProtocolClientTestHelpers
{
constexpr char kProtocolUri[] = "https://svc.kv-east-1.kiv.test/";
} // namespace ProtocolClientTestHelpers

using namespace ProtocolClientTestHelpers;

// The fixture sends one shared request through either protocol client. Answers queued on http are
// consumed by the pipeline in order, the protocol client turns the final response into its
// outcome, and signer and telemetry record what happened on the way. Both helpers name
// SIGKIV4_SIGNER and give no region or service name.
class ProtocolClientTest : public CloudTest::PipelineFixture
{
protected:
    Kiv::Client::XmlOutcome CallXml(const Kiv::Client::KIVXMLClient& client)
    {
        return client.MakeRequest(Kiv::Http::URI(kProtocolUri), request, Kiv::Http::HttpMethod::HTTP_POST,
                                  Kiv::Auth::SIGKIV4_SIGNER);
    }
    Kiv::Client::JsonOutcome CallJson(const Kiv::Client::KIVJsonClient& client)
    {
        return client.MakeRequest(Kiv::Http::URI(kProtocolUri), request, Kiv::Http::HttpMethod::HTTP_POST,
                                  Kiv::Auth::SIGKIV4_SIGNER);
    }
    CloudTest::TestServiceRequest request;
};

// One client handles four answers in turn, so a new answer must be queued directly before the call
// that is meant to use it.
TEST_F(ProtocolClientTest, JsonBodies)
{
    CloudTest::TestJsonClient client(config, signer);

    http->Enqueue(ScriptedAnswer::Status(200, R"({"a": 1})", {{"x-h", "v"}}));
    auto parsed = CallJson(client);
    ASSERT_TRUE(parsed.IsSuccess());
    EXPECT_EQ(parsed.GetResult().GetPayload().View().GetInteger("a"), 1);
    EXPECT_EQ(parsed.GetResult().GetResponseHeaders().at("x-h"), "v");
    EXPECT_EQ(parsed.GetResult().GetResponseCode(), Kiv::Http::HttpResponseCode::OK);

    // A body that is not JSON is a success whose value reports the failure.
    http->Enqueue(ScriptedAnswer::Status(200, "not json"));
    auto garbled = CallJson(client);
    ASSERT_TRUE(garbled.IsSuccess());
    // The call itself succeeded, so a caller has to ask the payload whether it parsed; checking
    // IsSuccess alone would miss this body.
    EXPECT_FALSE(garbled.GetResult().GetPayload().WasParseSuccessful());

    // No body: success with status 200 whatever the response said.
    http->Enqueue(ScriptedAnswer::Status(204, ""));
    auto empty = CallJson(client);
    ASSERT_TRUE(empty.IsSuccess());
    // The answer was queued as 204 but the result reports OK, so the real status cannot be read
    // from an empty success.
    EXPECT_EQ(empty.GetResult().GetResponseCode(), Kiv::Http::HttpResponseCode::OK);
    // An empty body counts as parsed, which tells it apart from the garbled one above.
    EXPECT_TRUE(empty.GetResult().GetPayload().WasParseSuccessful());

    // A JSON error: the __type and message through the JSON marshaller.
    http->Enqueue(ScriptedAnswer::Status(400, R"({"__type": "ValidationException", "message": "bad"})"));
    auto error = CallJson(client);
    ASSERT_FALSE(error.IsSuccess());
    EXPECT_EQ(error.GetError().GetExceptionName(), "ValidationException");
    EXPECT_EQ(error.GetError().GetMessage(), "bad");
}

// Unlike the JSON client, the XML client turns a body it cannot parse into an error outcome, even
// when the status was 200.
TEST_F(ProtocolClientTest, XmlBodies)
{
    auto client = MakeXmlClient();

    http->Enqueue(ScriptedAnswer::Status(200, "<R><A>1</A></R>"));
    auto parsed = CallXml(*client);
    ASSERT_TRUE(parsed.IsSuccess());
    EXPECT_EQ(parsed.GetResult().GetPayload().GetRootElement().GetName(), "R");

    http->Enqueue(ScriptedAnswer::Status(202, ""));
    auto empty = CallXml(*client);
    ASSERT_TRUE(empty.IsSuccess());
    EXPECT_EQ(empty.GetResult().GetResponseCode(), Kiv::Http::HttpResponseCode::OK);

    // The capture starts after the two good calls, so the count below covers the truncated body
    // alone.
    CloudTest::ScopedCapturingLog log(Kiv::Utils::Logging::LogLevel::Error);
    // The closing R tag is missing, which makes the document malformed although the status is a
    // success.
    http->Enqueue(ScriptedAnswer::Status(200, "<R><A>1</A>"));
    auto truncated = CallXml(*client);
    ASSERT_FALSE(truncated.IsSuccess());
    EXPECT_EQ(truncated.GetError().GetErrorType(), CoreErrors::UNKNOWN);
    EXPECT_EQ(truncated.GetError().GetExceptionName(), "Xml Parse Error");
    EXPECT_FALSE(truncated.GetError().GetMessage().empty());
    // The service did answer 200, and the parse error is marked as not retryable.
    EXPECT_FALSE(truncated.GetError().ShouldRetry());
    EXPECT_EQ(log->LinesContaining("Xml parsing for error failed with message ").size(), 1u);
}

TEST_F(ProtocolClientTest, XmlErrorFormatsAndTheRetryCountIsNotCarried)
{
    // One error body together with the exception name and message that must be extracted from it.
    struct Case
    {
        const char* body;
        const char* exceptionName;
        const char* message;
    };
    const Case cases[] = {
        // the query protocol's ErrorResponse
        {"<ErrorResponse><Error><Code>Throttling</Code><Message>slow down</Message></Error></ErrorResponse>",
         "Throttling", "slow down"},
        // the Errors form
        {"<Response><Errors><Error><Code>Throttling</Code><Message>again</Message></Error></Errors></Response>",
         "Throttling", "again"},
    };
    auto client = MakeXmlClient();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.body);
        // The Throttling code is retried in spite of status 400, so one call uses three answers:
        // the first attempt and two retries.
        for (int i = 0; i < 3; ++i)
            http->Enqueue(ScriptedAnswer::Status(400, c.body));
        auto outcome = CallXml(*client);
        ASSERT_FALSE(outcome.IsSuccess());
        EXPECT_EQ(outcome.GetError().GetExceptionName(), c.exceptionName);
        EXPECT_EQ(outcome.GetError().GetMessage(), c.message);
        EXPECT_EQ(outcome.GetRetryCount(), 0); // two retries were made; the protocol outcome does not carry them
        // An empty queue proves that the three attempts took place, which the zero retry count
        // cannot show. It also keeps this case's answers out of the next one.
        EXPECT_EQ(http->PendingAnswers(), 0u);
    }
}

// The endpoint overload of MakeRequest takes signing region and service name from the endpoint's
// auth scheme. In the second case signingRegion is r1 and signingRegionSet holds r2, so the signer
// must record r2 with service s1.
TEST_F(ProtocolClientTest, TheEndpointsAuthSchemeChoosesSignerRegionAndService)
{
    struct Case
    {
        const char* properties; // "" for an endpoint without attributes
        const char* region;
        const char* service;
    };
    const Case cases[] = {
        // no attributes: the caller's (none given)
        {"", "", ""},
        // signing region and region set: the set wins
        {R"({"authSchemes":[{"name":"sigkiv4","signingRegion":"r1","signingRegionSet":["r2"],"signingName":"s1"}]})",
         "r2", "s1"},
        // the signing region alone
        {R"({"authSchemes":[{"name":"sigkiv4","signingRegion":"r1"}]})", "r1", ""},
    };
    auto client = MakeXmlClient();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.properties);
        Kiv::Endpoint::KIVEndpoint endpoint;
        endpoint.SetURI(Kiv::Http::URI(kProtocolUri));
        // Tests the first character: for an empty string SetAttributes is skipped, so the endpoint
        // has no attributes at all instead of attributes built from empty JSON.
        if (*c.properties)
            endpoint.SetAttributes(
                Kiv::Internal::Endpoint::EndpointAttributes::BuildEndpointAttributesFromJson(c.properties));
        http->Enqueue(ScriptedAnswer::Status(200, "<R/>"));
        // The signer is shared by the three cases and its list keeps growing, so the check is on
        // the increase.
        const size_t before = signer->Signings().size();
        ASSERT_TRUE(client->MakeRequest(request, endpoint, Kiv::Http::HttpMethod::HTTP_POST, Kiv::Auth::SIGKIV4_SIGNER)
                        .IsSuccess());
        auto signings = signer->Signings();
        // This has to be an ASSERT: it guarantees a non-empty list before back() is read, and that
        // the last entry belongs to this case.
        ASSERT_EQ(signings.size(), before + 1);
        EXPECT_EQ(signings.back().region, c.region);
        EXPECT_EQ(signings.back().serviceName, c.service);
    }
}

// The caller names SIGKIV4_SIGNER here too, yet the call fails: the endpoint's scheme replaces the
// caller's choice, with no fallback to it.
TEST_F(ProtocolClientTest, AnAuthSchemeWithoutSignerGivesTheSigningFailure)
{
    // "none" leaves the chosen scheme's name empty; the registry holds no signer of that name.
    Kiv::Endpoint::KIVEndpoint endpoint;
    endpoint.SetURI(Kiv::Http::URI(kProtocolUri));
    endpoint.SetAttributes(Kiv::Internal::Endpoint::EndpointAttributes::BuildEndpointAttributesFromJson(
        R"({"authSchemes":[{"name":"none"}]})"));
    auto client = MakeXmlClient();
    auto outcome = client->MakeRequest(request, endpoint, Kiv::Http::HttpMethod::HTTP_POST, Kiv::Auth::SIGKIV4_SIGNER);
    ASSERT_FALSE(outcome.IsSuccess());
    EXPECT_EQ(outcome.GetError().GetErrorType(), CoreErrors::CLIENT_SIGNING_FAILURE);
    // Signing comes before sending, so a failure there produces no traffic, and no answer needs to
    // be queued.
    EXPECT_EQ(http->RequestCount(), 0u);
}

// A single successful attempt must leave exactly one value under each of the four metrics. A retry
// could add further signing or service call values, so the queued answer is a plain 200.
TEST_F(ProtocolClientTest, ASuccessfulCallIsTimed)
{
    using tamsel::components::tracing::TracingUtils;
    http->Enqueue(ScriptedAnswer::Status(200, "<R/>"));
    auto client = MakeXmlClient();
    ASSERT_TRUE(CallXml(*client).IsSuccess());
    // The metric name is streamed into the failure message because the loop would otherwise not
    // show which of the four is wrong.
    for (const char* metric :
         {TracingUtils::TAMSEL_CLIENT_SERIALIZATION_METRIC, TracingUtils::TAMSEL_CLIENT_SIGNING_METRIC,
          TracingUtils::TAMSEL_CLIENT_SERVICE_CALL_METRIC, TracingUtils::TAMSEL_CLIENT_DESERIALIZATION_METRIC})
        EXPECT_EQ(telemetry->Values(metric).size(), 1u) << metric;
}
