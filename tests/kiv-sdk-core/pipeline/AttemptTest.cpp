// One attempt and the building of its HTTP request: status classification, embedded errors, signing failures, the
// trace header, header order and the user agent, body length, chunking, content MD5 and compression headers.
#include "kiv-sdk-core/client/KIVClient.h"

#include "kiv-sdk-core/CapturingLogSystem.h"
#include "kiv-sdk-core/PipelineClients.h"
#include "kiv-sdk-core/ScopedEnvironment.h"
#include "kiv-sdk-core/http/URI.h"
#include "kiv-sdk-core/http/standard/StandardHttpRequest.h"
#include "kiv-sdk-core/utils/HashingUtils.h"
#include "kiv-sdk-core/utils/crypto/Factories.h"

#include <gtest/gtest.h>

#include <ios>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

using CloudTest::ScriptedAnswer;
using Kiv::Client::CoreErrors;

namespace AttemptTestHelpers
{
// Runs a KIVClient against scripted HTTP answers and a signer whose result the tests choose,
// checking one attempt and the request it builds. Tests of the attempt queue an answer on http,
// set up the shared request and signer, then go through Attempt; tests of the building call the
// client's own methods on a new HTTP request and read its headers and body. Answers and request
// settings must be in place before the call that uses them. What a test sets on request or signer
// stays until it sets it again, which matters where a loop runs several cases.
constexpr char kAttemptUri[] = "https://svc.kv-east-1.kiv.test/";

// Returns a new object each time, because building a request writes headers into it; a reused one
// would carry them from one case into the next.
inline std::shared_ptr<Kiv::Http::HttpRequest> NewHttpRequest(Kiv::Http::HttpMethod method)
{
    return std::make_shared<Kiv::Http::Standard::StandardHttpRequest>(Kiv::Http::URI(kAttemptUri), method);
}
} // namespace AttemptTestHelpers

using namespace AttemptTestHelpers;

// googletest constructs a new fixture for each test, so request starts with its defaults in each
// one, but the cases of a loop inside a test share it.
class AttemptTest : public CloudTest::PipelineFixture
{
protected:
    // Sends a POST built from the request member as it stands at the call, so a test changes that
    // member first.
    Kiv::Client::HttpResponseOutcome Attempt(const Kiv::Client::KIVClient& client, const char* signerName)
    {
        return client.AttemptOneRequest(NewHttpRequest(Kiv::Http::HttpMethod::HTTP_POST), request, signerName, nullptr,
                                        nullptr);
    }
    CloudTest::TestServiceRequest request;
};

// The cases sit on both sides of each edge of the success range, so moving either bound by one
// breaks a case.
TEST_F(AttemptTest, StatusesOutside2xxTakeTheErrorPath)
{
    struct Case
    {
        int status;
        bool success;
    };
    const Case cases[] = {
        {199, false}, // just below the success range
        {200, true},  // its first value
        {299, true},  // its last value
        {300, false}, // just above it
    };
    auto client = MakeXmlClient();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.status);
        // One answer is queued for one attempt, which keeps the answers in step with the cases.
        http->Enqueue(ScriptedAnswer::Status(c.status, "<R/>"));
        auto outcome = Attempt(*client, Kiv::Auth::SIGKIV4_SIGNER);
        EXPECT_EQ(outcome.IsSuccess(), c.success);
        if (!c.success)
        {
            // The error carries the status that came in, so the answer 300 is expected back as 300
            // and not as a general failure code.
            EXPECT_EQ(static_cast<int>(outcome.GetError().GetResponseCode()), c.status);
        }
    }
}

TEST_F(AttemptTest, AnEmbeddedErrorIsBuiltByTheMarshaller)
{
    // The status below is 200, which alone would count as success; this flag makes the request
    // report an error in its body.
    request.embeddedError = true;
    http->Enqueue(ScriptedAnswer::Status(
        200, "<ErrorResponse><Error><Code>Throttling</Code><Message>slow</Message></Error></ErrorResponse>"));
    auto client = MakeXmlClient();
    auto outcome = Attempt(*client, Kiv::Auth::SIGKIV4_SIGNER);
    // An assertion and not an expectation, because the lines below read the error, which a
    // successful outcome does not have.
    ASSERT_FALSE(outcome.IsSuccess());
    EXPECT_EQ(outcome.GetError().GetExceptionName(), "Throttling");
    EXPECT_EQ(outcome.GetError().GetMessage(), "slow");
}

TEST_F(AttemptTest, ASignerThatRefusesOrIsMissingSendsNothing)
{
    struct Case
    {
        const char* signerName;
        bool signerResult;
    };
    const Case cases[] = {
        {Kiv::Auth::SIGKIV4_SIGNER, false}, // the signer returns false
        {"", true},                         // an auth scheme that chose no signer: the registry has none
        {"NoSuchSigner", true},             // a name the registry does not hold
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.signerName);
        // Set in each case because the signer is shared: a false left from the first case would
        // let the later ones fail for that reason instead of for the missing name.
        signer->SetResult(c.signerResult);
        bool signedHandlerCalled = false;
        // The handler refers to a local variable of this pass of the loop, so it must be replaced
        // before the next attempt, as happens here at each pass.
        request.SetRequestSignedHandler([&](const Kiv::Http::HttpRequest&) { signedHandlerCalled = true; });
        auto client = MakeXmlClient();
        auto outcome = Attempt(*client, c.signerName);
        ASSERT_FALSE(outcome.IsSuccess());
        // The three causes give one and the same error, and it is not retryable.
        EXPECT_EQ(outcome.GetError().GetErrorType(), CoreErrors::CLIENT_SIGNING_FAILURE);
        EXPECT_EQ(outcome.GetError().GetMessage(), "SDK failed to sign the request");
        EXPECT_FALSE(outcome.GetError().ShouldRetry());
        EXPECT_FALSE(signedHandlerCalled);
    }
    // Counted once after the loop, so it covers the three cases together; no answer was queued for
    // them either.
    EXPECT_EQ(http->RequestCount(), 0u);
}

TEST_F(AttemptTest, TheSignedHandlerSeesTheSignedRequest)
{
    // The mark ends up in the authorization header, so a handler that reads "signed" there must
    // have run after the signing.
    signer->SetAuthorizationMark("signed");
    std::string seen;
    request.SetRequestSignedHandler([&](const Kiv::Http::HttpRequest& signedRequest)
                                    { seen = signedRequest.GetHeaderValue("authorization"); });
    http->Enqueue(ScriptedAnswer::Status(200, "<R/>"));
    auto client = MakeXmlClient();
    ASSERT_TRUE(Attempt(*client, Kiv::Auth::SIGKIV4_SIGNER).IsSuccess());
    EXPECT_EQ(seen, "signed");
    // Guards the index below and shows that one attempt signs once.
    ASSERT_EQ(signer->Signings().size(), 1u);
    // The test sets nothing about signing the body, so true is what a default request leads to.
    EXPECT_TRUE(signer->Signings()[0].signBody);
}

TEST_F(AttemptTest, TheTraceHeaderOfTheServerlessEnvironment)
{
    struct Case
    {
        const char* functionName; // nullptr: unset
        const char* traceId;      // nullptr: unset
        const char* existing;     // a value the request already has, or nullptr
        const char* expected;     // nullptr: no header
    };
    const Case cases[] = {
        {"fn", "Root=1-abc", nullptr, "Root=1-abc"}, // printable ASCII kept
        {"fn", "a\nb", nullptr, "a%0Ab"},            // a line feed escaped
        {"fn", "\xc3\xa9", nullptr, "%C3%A9"},       // bytes above 0x7E escaped, upper-case digits
        {"fn", "a b~", nullptr, "a b~"},             // space and tilde are printable
        {nullptr, "Root=1-abc", nullptr, nullptr},   // no function name: no header
        {"", "Root=1-abc", nullptr, nullptr},        // an empty one counts as unset
        {"fn", nullptr, nullptr, nullptr},           // no trace id: no header
        {"fn", "Root=1-abc", "kept", "kept"},        // a header already there stays
    };
    for (const Case& c : cases)
    {
        // A null pointer is shown as "(unset)", which keeps the unset function name apart from the
        // empty one in a failure message.
        SCOPED_TRACE(testing::Message() << (c.functionName ? c.functionName : "(unset)") << " / "
                                        << (c.traceId ? c.traceId : "(unset)"));
        // Both variables are set or unset in each case, so neither the environment the tests run
        // in nor the case before can decide the result.
        CloudTest::ScopedEnvironment environment;
        if (c.functionName)
            environment.Set("KIV_RUNLET_FUNCTION_NAME", c.functionName);
        else
            environment.Unset("KIV_RUNLET_FUNCTION_NAME");
        if (c.traceId)
            environment.Set("_X_NRVN_TRACE_ID", c.traceId);
        else
            environment.Unset("_X_NRVN_TRACE_ID");
        auto httpRequest = NewHttpRequest(Kiv::Http::HttpMethod::HTTP_GET);
        // The value has to be there before the call below, since the last case checks that the
        // call leaves it alone.
        if (c.existing)
            httpRequest->SetHeaderValue(Kiv::Http::X_NRVN_TRACE_ID_HEADER, c.existing);
        Kiv::Client::KIVClient::AppendRecursionDetectionHeader(httpRequest);
        // Compares presence first and stops the test on a difference, so the value is read only
        // where a header is there.
        ASSERT_EQ(httpRequest->HasHeader(Kiv::Http::X_NRVN_TRACE_ID_HEADER), c.expected != nullptr);
        if (c.expected)
        {
            EXPECT_EQ(httpRequest->GetHeaderValue(Kiv::Http::X_NRVN_TRACE_ID_HEADER), c.expected);
        }
    }
    // Only the first request of a call carries it.
    CloudTest::ScopedEnvironment environment;
    // The variables stay set during both requests, so the header missing from the second one is
    // the client's decision and not the environment's.
    environment.Set("KIV_RUNLET_FUNCTION_NAME", "fn").Set("_X_NRVN_TRACE_ID", "t1");
    // The 503 makes the client try again, which gives the two requests compared below.
    http->Enqueue(ScriptedAnswer::Status(503, ""));
    http->Enqueue(ScriptedAnswer::Status(200, "<R/>"));
    auto client = MakeXmlClient();
    // Goes through AttemptExhaustively because Attempt makes one attempt only and would not show
    // the retry.
    ASSERT_TRUE(client
                    ->AttemptExhaustively(Kiv::Http::URI(kAttemptUri), request, Kiv::Http::HttpMethod::HTTP_POST,
                                          Kiv::Auth::SIGKIV4_SIGNER)
                    .IsSuccess());
    auto requests = http->Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].headers.count("x-nrvn-trace-id"), 1u);
    EXPECT_EQ(requests[1].headers.count("x-nrvn-trace-id"), 0u);
}

TEST_F(AttemptTest, HeadersAndTheUserAgentThatCannotBeOverridden)
{
    // The header names overlap with the custom ones below in another case, "x-both" against
    // "X-Both", so the test also shows that they count as the same header.
    request.headers = {{"user-agent", "mine"}, {"x-both", "request"}, {"x-own", "1"}};
    request.SetAdditionalCustomHeaderValue("User-Agent", "custom");
    request.SetAdditionalCustomHeaderValue("X-Both", "  custom  ");
    auto client = MakeXmlClient();
    auto httpRequest = NewHttpRequest(Kiv::Http::HttpMethod::HTTP_POST);
    // Builds without signing or sending, so no answer is queued in this test.
    client->BuildHttpRequest(request, httpRequest);
    // Neither "mine" from the request nor "custom" from the caller survives.
    EXPECT_EQ(httpRequest->GetHeaderValue("user-agent"), client->GetUserAgent());
    // Keeps the comparison above from passing with two empty strings.
    EXPECT_NE(client->GetUserAgent().find("api/TestService"), std::string::npos);
    EXPECT_EQ(httpRequest->GetHeaderValue("x-both"), "custom"); // the caller's header wins, trimmed
    EXPECT_EQ(httpRequest->GetHeaderValue("x-own"), "1");
}

TEST_F(AttemptTest, TheBodyAndItsLengthHeaders)
{
    struct Case
    {
        Kiv::Http::HttpMethod method;
        const char* body;           // nullptr: no body
        const char* presetLength;   // a content-length the request already had, or nullptr
        bool chunked;               // isChunked of the call
        const char* expectedLength; // nullptr: no content-length
        bool expectedChunked;       // transfer-encoding: chunked
    };
    // The preset "99" does not fit the three bytes of "abc" on purpose: a length computed again
    // would show up as "3".
    const Case cases[] = {
        {Kiv::Http::HttpMethod::HTTP_POST, nullptr, nullptr, false, "0", false}, // POST without body: "0"
        {Kiv::Http::HttpMethod::HTTP_PUT, nullptr, nullptr, false, "0", false},  // PUT likewise
        {Kiv::Http::HttpMethod::HTTP_GET, nullptr, "12", false, nullptr, false}, // GET: none, even when set
        {Kiv::Http::HttpMethod::HTTP_POST, "0123456789abcdefg", nullptr, false, "17", false}, // computed by seeking
        {Kiv::Http::HttpMethod::HTTP_POST, "abc", "99", false, "99", false},                  // a set length stays
        {Kiv::Http::HttpMethod::HTTP_POST, "abc", nullptr, true, nullptr, true}, // chunked: no length computed
        {Kiv::Http::HttpMethod::HTTP_POST, "abc", "3", true, "3", false},        // chunked with a length: no TE
    };
    auto client = MakeXmlClient();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.method) << " " << (c.body ? c.body : "(none)"));
        auto httpRequest = NewHttpRequest(c.method);
        if (c.presetLength)
            httpRequest->SetHeaderValue("content-length", c.presetLength);
        // Stays null where the case has no body, which is not the same as a stream without bytes.
        std::shared_ptr<std::iostream> body;
        if (c.body)
            body = std::make_shared<std::stringstream>(c.body);
        // The third argument asks for the content MD5, off here so that only the length and
        // encoding headers are at stake.
        client->AddContentBodyToRequest(httpRequest, body, false, c.chunked);
        ASSERT_EQ(httpRequest->HasHeader("content-length"), c.expectedLength != nullptr);
        if (c.expectedLength)
        {
            EXPECT_EQ(httpRequest->GetHeaderValue("content-length"), c.expectedLength);
        }
        EXPECT_EQ(httpRequest->HasHeader("transfer-encoding"), c.expectedChunked);
        if (body)
        {
            // Finding the length by seeking moves the position; a stream left at its end would
            // give the sender nothing. tellg returns -1 on a failed stream, so that is caught too.
            EXPECT_EQ(body->tellg(), 0); // the read position is back at the start
        }
    }
}

TEST_F(AttemptTest, ContentMd5IsComputedOnceAndNeverReplaced)
{
    auto client = MakeXmlClient();
    auto httpRequest = NewHttpRequest(Kiv::Http::HttpMethod::HTTP_POST);
    auto body = std::make_shared<std::stringstream>("The quick brown fox jumps over the lazy dog");
    // Here the third argument is true, which asks for the digest, and the body is not chunked.
    client->AddContentBodyToRequest(httpRequest, body, true, false);
    // RFC 1321's digest of that text, in Base64: 24 characters.
    EXPECT_EQ(httpRequest->GetHeaderValue("content-md5"), "nhB9nTcrtoJr2B01QqQZ1g==");

    auto preset = NewHttpRequest(Kiv::Http::HttpMethod::HTTP_POST);
    // "given" is no MD5 value, so finding it unchanged shows that it was not computed again.
    preset->SetHeaderValue("content-md5", "given");
    client->AddContentBodyToRequest(preset, std::make_shared<std::stringstream>("x"), true, false);
    EXPECT_EQ(preset->GetHeaderValue("content-md5"), "given");
}

// A body the compression cannot read (its first read fails) is sent uncompressed, rewound: its length is its whole
// length and it reads from its first byte, not from where the compression stopped with the stream failed.
TEST_F(AttemptTest, AFailedCompressionSendsTheWholeBodyRewound)
{
    // A text buffer whose first read fails.
    class FailingOnce : public std::stringbuf
    {
    public:
        // The text is handed to the base class, which does the normal reading; this class adds
        // only the failure.
        explicit FailingOnce(const std::string& text) : std::stringbuf(text) {}

    protected:
        // Called when the buffer has no characters ready. The exception does not reach a caller of
        // istream's read functions by default: they catch it and set badbit, so the compression
        // sees a failed stream.
        int_type underflow() override
        {
            if (m_failed)
                return std::stringbuf::underflow();
            // Set before the throw, so later calls work normally; otherwise the final read of the
            // body, which goes straight to the buffer, would throw as well.
            m_failed = true;
            throw std::ios_base::failure("the device failed");
        }

    private:
        bool m_failed = false;
    };
    // Hands out a stream the test made itself, in place of one built from payload.
    struct OwnBodyRequest : CloudTest::TestServiceRequest
    {
        std::shared_ptr<std::iostream> body;
        // Returns the same stream at each call, so its position and error flags are shared by
        // those who ask for it.
        std::shared_ptr<std::iostream> GetBody() const override { return body; }
    };
    const std::string text(1000, 'a');
    // The iostream below does not own this buffer, so the buffer is declared before the objects
    // that hold the stream and is destroyed after them.
    FailingOnce buffer(text);
    OwnBodyRequest flaky;
    flaky.compression = Kiv::Client::CompressionAlgorithm::GZIP;
    flaky.body = std::make_shared<std::iostream>(&buffer);
    auto client = MakeXmlClient();
    CloudTest::ScopedCapturingLog log(Kiv::Utils::Logging::LogLevel::Error);

    auto httpRequest = NewHttpRequest(Kiv::Http::HttpMethod::HTTP_POST);
    client->BuildHttpRequest(flaky, httpRequest);
    // Shows that compression was tried and failed, and not merely skipped.
    EXPECT_EQ(log->LinesContaining("Failed to compress request, submitting uncompressed").size(), 1u);
    EXPECT_FALSE(httpRequest->HasHeader("content-encoding"));
    EXPECT_EQ(httpRequest->GetHeaderValue("content-length"), "1000");
    const std::shared_ptr<std::iostream> sent = httpRequest->GetContentBody();
    ASSERT_TRUE(sent);
    // These iterators read from the buffer's current position without seeking, so a body that was
    // not rewound would come out short.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(*sent), std::istreambuf_iterator<char>()), text);
}

TEST_F(AttemptTest, CompressionAddsItsEncodingAfterAnExistingOne)
{
    request.compression = Kiv::Client::CompressionAlgorithm::GZIP;
    request.payload = std::string(1000, 'a');
    auto client = MakeXmlClient();

    auto httpRequest = NewHttpRequest(Kiv::Http::HttpMethod::HTTP_POST);
    // Must be set before the build, which appends to it.
    httpRequest->SetHeaderValue("content-encoding", "identity");
    client->BuildHttpRequest(request, httpRequest);
    EXPECT_EQ(httpRequest->GetHeaderValue("content-encoding"), "identity,gzip");
    // The exact size depends on the compressor, so only its bounds are checked: above zero and
    // below the 1000 bytes of the payload.
    const long long compressedLength = std::stoll(httpRequest->GetHeaderValue("content-length"));
    EXPECT_GT(compressedLength, 0);
    EXPECT_LT(compressedLength, 1000);

    // The same service request with a new HTTP request: "identity" does not come back, so it
    // belonged to the first HTTP request alone.
    auto fresh = NewHttpRequest(Kiv::Http::HttpMethod::HTTP_POST);
    client->BuildHttpRequest(request, fresh);
    EXPECT_EQ(fresh->GetHeaderValue("content-encoding"), "gzip");
}
