// The request loop: one invocation id per call, the retry-information header, bookkeeping, monitoring and the attempts
// metric, the region retry, clock-skew correction, the cancelled sleep, send tokens and the host check.
#include "kiv-sdk-core/client/KIVClient.h"

#include "kiv-sdk-core/CapturingLogSystem.h"
#include "kiv-sdk-core/PipelineClients.h"
#include "kiv-sdk-core/ScopedEnvironment.h"
#include "kiv-sdk-core/http/URI.h"
#include "kiv-sdk-core/tracing/TracingUtils.h"
#include "kiv-sdk-core/utils/DateTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <vector>

using CloudTest::ScriptedAnswer;
using Kiv::Client::CoreErrors;
using Kiv::Utils::DateFormat;
using Kiv::Utils::DateTime;

namespace RequestLoopTestHelpers
{
// The default target of Call. Its host is what the first attempt must use in the endpoint hint
// test below.
constexpr char kUri[] = "https://svc.kv-east-1.kiv.test/";
// An error the strategy retries, used where a test needs attempts to go on.
constexpr char kServiceUnavailable[] =
    "<ErrorResponse><Error><Code>ServiceUnavailable</Code><Message>busy</Message></Error></ErrorResponse>";
// An error the strategy does not retry. A second request after it must therefore come from the
// region or clock-skew handling.
constexpr char kForbidden[] =
    "<ErrorResponse><Error><Code>AccessDenied</Code><Message>no</Message></Error></ErrorResponse>";

/// A signer whose signing time is fixed, so that clock-skew distances are exact.
class FixedTimeSigner : public CloudTest::RecordingSigner
{
public:
    explicit FixedTimeSigner(DateTime signingTime) : m_signingTime(signingTime) {}
    // Returns the same instant however late the call is and whatever skew has been set, so the
    // distance to the server's date depends on the test's numbers alone.
    Kiv::Utils::DateTime GetSigningTimestamp() const override { return m_signingTime; }

private:
    DateTime m_signingTime;
};

/// A strategy that retries nothing and hands out a set number of send tokens.
class RationedStrategy : public Kiv::Client::DefaultRetryStrategy
{
public:
    RationedStrategy(long maxRetries, int tokens) : DefaultRetryStrategy(maxRetries, 1), m_tokens(tokens) {}
    // The old value is compared and then lowered. With one token the first call sees 1 and grants
    // it, the second sees 0 and refuses, and later calls see negative numbers and refuse too.
    bool HasSendToken() override { return m_tokens-- > 0; }

private:
    int m_tokens;
};

/// A strategy of long delays, to show that switching request processing off ends the sleep.
class SlowStrategy : public Kiv::Client::DefaultRetryStrategy
{
public:
    SlowStrategy() : DefaultRetryStrategy(2, 1) {}
    // The delay is 20 seconds whatever the error or attempt number, far above the time limits the
    // tests set, so a sleep that was not skipped or cut short shows up as a failed limit.
    long CalculateDelayBeforeNextRetry(const Kiv::Client::KIVError<CoreErrors>&, long) const override { return 20000; }
};
} // namespace RequestLoopTestHelpers

using namespace RequestLoopTestHelpers;

// These tests call AttemptExhaustively directly, below the protocol clients, so the outcome still
// carries the retry count. A test sets config, marshaller and queued answers first, then builds
// the client and calls it, and finally compares the recorded requests, signings, monitoring calls
// and metric values.
class RequestLoopTest : public CloudTest::PipelineFixture
{
protected:
    Kiv::Client::HttpResponseOutcome Call(const Kiv::Client::KIVClient& client, const char* uri = kUri)
    {
        return client.AttemptExhaustively(Kiv::Http::URI(uri), request, Kiv::Http::HttpMethod::HTTP_POST,
                                          Kiv::Auth::SIGKIV4_SIGNER);
    }
    // Gives the single recorded value, or -1 when there is none or more than one. A test expecting
    // 3 thus also checks that the metric was emitted once per call and not once per attempt.
    double AttemptsMetric() const
    {
        auto values =
            telemetry->Values(tamsel::components::tracing::TracingUtils::TAMSEL_CLIENT_SERVICE_ATTEMPTS_METRIC);
        return values.size() == 1 ? values[0] : -1;
    }

    CloudTest::TestServiceRequest request;
};

TEST_F(RequestLoopTest, AFirstSuccessReturnsAfterOneAttempt)
{
    http->Enqueue(ScriptedAnswer::Status(200, "<R/>"));
    auto client = MakeXmlClient();
    auto outcome = Call(*client);
    ASSERT_TRUE(outcome.IsSuccess());
    EXPECT_EQ(outcome.GetRetryCount(), 0);
    auto requests = http->Requests();
    ASSERT_EQ(requests.size(), 1u);
    // regex_match must cover the whole header, so the id has to be upper-case hex in groups of 8,
    // 4, 4, 4 and 12 digits with nothing around it.
    EXPECT_TRUE(std::regex_match(requests[0].headers.at("nrv-sdk-invocation-id"),
                                 std::regex("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}")))
        << requests[0].headers.at("nrv-sdk-invocation-id");
    // The first attempt has no error behind it, and its header holds neither a ttl nor a max part.
    EXPECT_EQ(requests[0].headers.at("nrv-sdk-request"), "attempt=1");
    EXPECT_EQ(AttemptsMetric(), 1);
    EXPECT_EQ(MonitoringCalls(), (std::vector<std::string>{"started", "succeeded", "finish"}));
}

// Two 503 answers and a 200 give three attempts, so the retry count is 2 while the attempts metric
// is 3. The header numbers attempts from 1.
TEST_F(RequestLoopTest, TwoFailuresThenSuccessCarryTheRetryInformation)
{
    // The current time serves as the server's date: it gives the loop a date for the ttl while
    // staying well inside the four minutes at which clock-skew correction would step in.
    const std::string serverDate = DateTime::Now().ToGmtString(DateFormat::RFC822);
    http->Enqueue(ScriptedAnswer::Status(503, kServiceUnavailable, {{"date", serverDate}}));
    http->Enqueue(ScriptedAnswer::Status(503, kServiceUnavailable));
    http->Enqueue(ScriptedAnswer::Status(200, "<R/>"));
    auto client = MakeXmlClient();
    auto outcome = Call(*client);
    ASSERT_TRUE(outcome.IsSuccess()) << outcome.GetError().GetMessage();
    EXPECT_EQ(outcome.GetRetryCount(), 2);

    auto requests = http->Requests();
    ASSERT_EQ(requests.size(), 3u);
    // The first error carried a date: the second request has a ttl part; the second error did not, so the ttl
    // stays from before.
    EXPECT_TRUE(
        std::regex_match(requests[1].headers.at("nrv-sdk-request"), std::regex("ttl=\\d{8}T\\d{6}Z; attempt=2; max=3")))
        << requests[1].headers.at("nrv-sdk-request");
    EXPECT_TRUE(
        std::regex_match(requests[2].headers.at("nrv-sdk-request"), std::regex("ttl=\\d{8}T\\d{6}Z; attempt=3; max=3")))
        << requests[2].headers.at("nrv-sdk-request");
    // The id belongs to the call, not to the attempt, so the retries must repeat the first
    // request's id.
    for (const auto& recorded : requests)
        EXPECT_EQ(recorded.headers.at("nrv-sdk-invocation-id"), requests[0].headers.at("nrv-sdk-invocation-id"));
    EXPECT_EQ(AttemptsMetric(), 3);
    EXPECT_EQ(MonitoringCalls(),
              (std::vector<std::string>{"started", "failed", "retry", "failed", "retry", "succeeded", "finish"}));
}

// The counterpart of the test above: no answer carried a date, so the ttl part is left out and the
// header starts with the attempt number.
TEST_F(RequestLoopTest, WithoutADateTheRetryHeaderHasNoTtl)
{
    http->Enqueue(ScriptedAnswer::Status(503, kServiceUnavailable));
    http->Enqueue(ScriptedAnswer::Status(200, "<R/>"));
    auto client = MakeXmlClient();
    ASSERT_TRUE(Call(*client).IsSuccess());
    EXPECT_EQ(http->Requests()[1].headers.at("nrv-sdk-request"), "attempt=2; max=3");
}

TEST_F(RequestLoopTest, ARetryExhaustedCallReturnsTheLastError)
{
    // Three answers match the limit of max=3: the first attempt and two retries.
    for (int i = 0; i < 3; ++i)
        http->Enqueue(ScriptedAnswer::Status(503, kServiceUnavailable));
    auto client = MakeXmlClient();
    auto outcome = Call(*client);
    ASSERT_FALSE(outcome.IsSuccess());
    EXPECT_EQ(outcome.GetRetryCount(), 2);
    EXPECT_EQ(outcome.GetError().GetResponseCode(), Kiv::Http::HttpResponseCode::SERVICE_UNAVAILABLE);
    EXPECT_EQ(http->RequestCount(), 3u);
    EXPECT_EQ(AttemptsMetric(), 3);
    // A call that used up its retries still closes its monitoring with finish, just like a
    // successful one.
    EXPECT_EQ(MonitoringCalls().back(), "finish");
}

TEST_F(RequestLoopTest, TheRegionRetryOnlyForTheGlobalPseudoRegion)
{
    struct Case
    {
        const char* clientRegion;
        size_t expectedRequests;
        const char* secondSigningRegion; // "" when there is no second request
    };
    const Case cases[] = {
        // the global pseudo-region retries once, signed for the hinted region, although 403 is not retryable
        {"kiv-global", 2, "kv-west-2"},
        // any other region: the strategy decides, and a 403 is not retried
        {"kv-east-1", 1, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.clientRegion);
        http->Enqueue(ScriptedAnswer::Status(403, kForbidden));
        http->Enqueue(ScriptedAnswer::Status(200, "<R/>"));
        // The hint is given in both cases, so the client's own region is the one thing that
        // differs between them.
        marshaller->region = "kv-west-2";
        config.region = c.clientRegion;
        config.retryStrategy = std::make_shared<SlowStrategy>(); // a sleep would take 20 s
        // A new signer per case lets its signings be counted from zero, whereas http is shared and
        // needs the difference from before.
        auto mySigner = std::make_shared<CloudTest::RecordingSigner>();
        CloudTest::TestXmlClient client(config, mySigner, marshaller);
        const size_t before = http->RequestCount();
        const auto start = std::chrono::steady_clock::now();
        (void)Call(client);
        EXPECT_EQ(http->RequestCount() - before, c.expectedRequests);
        auto signings = mySigner->Signings();
        ASSERT_EQ(signings.size(), c.expectedRequests);
        // Call passes no region, so the first attempt is signed with an empty one; the hint can
        // only affect the attempt after the error.
        EXPECT_EQ(signings[0].region, "");
        if (c.expectedRequests == 2)
        {
            EXPECT_EQ(signings[1].region, c.secondSigningRegion);
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)); // no sleep
        }
        // When the 403 is not retried, the 200 is still queued and would be taken as the next
        // case's first answer. Extra calls use it up once the checks are done.
        while (http->PendingAnswers() > 0) // drop what the case left
            (void)Call(client);
    }
}

// The limit is inclusive at 240000 ms in both directions. With a signing time 1 ms after the whole
// second and a server date 240 s after it, the distance is 239999 ms and the 403 is returned after
// one request.
TEST_F(RequestLoopTest, ClockSkewOfFourMinutesIsCorrectedWithoutSleep)
{
    struct Case
    {
        // The RFC822 date has whole seconds only, so the odd millisecond has to be on the signer's
        // side.
        long long signingOffsetMs; // the signing time after a whole second
        long long serverOffsetS;   // the server's date in whole seconds from that second
        bool corrected;            // the signer's skew set and the call retried
    };
    const Case cases[] = {
        {0, 240, true},    // the server four minutes ahead: corrected
        {0, -240, true},   // four minutes behind: corrected
        {1, 240, false},   // 239999 ms ahead: nothing
        {-1, -240, false}, // 239999 ms behind: nothing
    };
    // A multiple of 1000 ms, so formatting the server's date drops no fraction and the distances
    // stay exact.
    const DateTime wholeSecond(static_cast<long long>(1700000000000));
    // AccessDenied is not retryable, and every delay would be 20 s: a retry that comes at once did not sleep.
    config.retryStrategy = std::make_shared<SlowStrategy>();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.signingOffsetMs << " ms, " << c.serverOffsetS << " s");
        // The signer is new for each case because a skew set by an earlier one would otherwise
        // still be there when the offset is checked.
        auto skewSigner = std::make_shared<FixedTimeSigner>(wholeSecond + std::chrono::milliseconds(c.signingOffsetMs));
        const std::string serverDate =
            (wholeSecond + std::chrono::seconds(c.serverOffsetS)).ToGmtString(DateFormat::RFC822);
        http->Enqueue(ScriptedAnswer::Status(403, kForbidden, {{"x-nrv-date", serverDate}}));
        http->Enqueue(ScriptedAnswer::Status(200, "<R/>"));
        CloudTest::TestXmlClient client(config, skewSigner, marshaller);
        const size_t before = http->RequestCount();
        const auto start = std::chrono::steady_clock::now();
        auto outcome = Call(client);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)); // no sleep
        EXPECT_EQ(outcome.IsSuccess(), c.corrected);
        EXPECT_EQ(http->RequestCount() - before, c.corrected ? 2u : 1u);
        // A non-zero offset is the trace of a correction; in the two cases just below the limit it
        // must remain zero.
        EXPECT_EQ(skewSigner->GetClockSkewOffset().count() != 0, c.corrected);
        while (http->PendingAnswers() > 0)
            (void)Call(client);
    }
}

TEST_F(RequestLoopTest, WithClockSkewCorrectionOffNothingIsAdjustedOrLogged)
{
    // Set before MakeXmlClient, so that the client is built with the switch off.
    config.enableClockSkewAdjustment = false;
    const std::string ahead =
        (DateTime::Now() + std::chrono::minutes(10)).ToGmtString(DateFormat::RFC822); // far beyond four minutes
    http->Enqueue(ScriptedAnswer::Status(403, kForbidden, {{"date", ahead}}));
    // Captures from the Trace level up, so that a skew message of low severity would be seen as
    // well.
    CloudTest::ScopedCapturingLog log(Kiv::Utils::Logging::LogLevel::Trace);
    auto client = MakeXmlClient();
    auto outcome = Call(*client);
    EXPECT_FALSE(outcome.IsSuccess());
    EXPECT_EQ(http->RequestCount(), 1u);
    EXPECT_EQ(signer->GetClockSkewOffset().count(), 0);
    EXPECT_TRUE(log->LinesContaining("time skew").empty());
}

TEST_F(RequestLoopTest, SwitchingRequestProcessingOffEndsTheSleep)
{
    config.retryStrategy = std::make_shared<SlowStrategy>();
    http->Enqueue(ScriptedAnswer::Status(503, kServiceUnavailable));
    // The attempt made after the interrupted sleep needs an answer of its own.
    http->Enqueue(ScriptedAnswer::Status(503, kServiceUnavailable));
    auto client = MakeXmlClient();
    std::thread stopper(
        [&]
        {
            // Gives the call time to receive its first 503 and enter the 20 second delay before
            // processing is switched off.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            client->DisableRequestProcessing();
        });
    const auto start = std::chrono::steady_clock::now();
    auto outcome = Call(*client);
    // Joined before the checks and before client goes out of scope: the thread uses client by
    // reference, and destroying a joinable std::thread would terminate the program.
    stopper.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_FALSE(outcome.IsSuccess());
    // The loop still made the next attempt and ended at its failure check.
    EXPECT_EQ(http->RequestCount(), 2u);
}

TEST_F(RequestLoopTest, RunningOutOfSendTokensGivesSlowDown)
{
    // Two retries are allowed but there is one token. The first attempt takes it; the retry is
    // announced to monitoring and then refused a token, so the second request is not sent.
    config.retryStrategy = std::make_shared<RationedStrategy>(2, 1);
    http->Enqueue(ScriptedAnswer::Status(503, kServiceUnavailable));
    auto client = MakeXmlClient();
    auto outcome = Call(*client);
    ASSERT_FALSE(outcome.IsSuccess());
    EXPECT_EQ(outcome.GetError().GetErrorType(), CoreErrors::SLOW_DOWN);
    EXPECT_EQ(outcome.GetError().GetMessage(), "Unable to acquire enough send tokens to execute request.");
    EXPECT_EQ(http->RequestCount(), 1u);
    // No OnFinish and no attempts metric after SLOW_DOWN.
    EXPECT_EQ(MonitoringCalls(), (std::vector<std::string>{"started", "failed", "retry"}));
    EXPECT_EQ(AttemptsMetric(), -1);
}

// The host check comes before the loop's bookkeeping, so not even a started call is recorded. An
// underscore, a bracketed IPv6 address and a leading hyphen are each refused with the same error.
TEST_F(RequestLoopTest, AnInvalidHostFailsWithoutTrafficOrMonitoring)
{
    const char* uris[] = {"https://bad_host.kiv.test/", "https://[::1]:8443/", "https://-x.kiv.test/"};
    auto client = MakeXmlClient();
    for (const char* uri : uris)
    {
        SCOPED_TRACE(uri);
        auto outcome = Call(*client, uri);
        ASSERT_FALSE(outcome.IsSuccess());
        EXPECT_EQ(outcome.GetError().GetErrorType(), CoreErrors::VALIDATION);
        EXPECT_EQ(outcome.GetError().GetMessage(), "Invalid DNS Label found in URI host");
    }
    EXPECT_EQ(http->RequestCount(), 0u);
    EXPECT_TRUE(MonitoringCalls().empty());
    EXPECT_EQ(AttemptsMetric(), -1);
}

TEST_F(RequestLoopTest, TheBodyIsRewoundAndTheEndpointHintChangesOnlyTheNextHost)
{
    request.payload = "Action=Again&Version=1";
    // Both 503 answers carry this hint, so the second and third requests go to the new host, while
    // the first was sent before there was an error to take a hint from.
    marshaller->endpoint = "other.kiv.test";
    http->Enqueue(ScriptedAnswer::Status(503, kServiceUnavailable));
    http->Enqueue(ScriptedAnswer::Status(503, kServiceUnavailable));
    http->Enqueue(ScriptedAnswer::Status(200, "<R/>"));
    auto client = MakeXmlClient();
    ASSERT_TRUE(Call(*client).IsSuccess());
    auto requests = http->Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].uri, "https://svc.kv-east-1.kiv.test");
    EXPECT_EQ(requests[1].uri, "https://other.kiv.test");
    EXPECT_EQ(requests[2].uri, "https://other.kiv.test");
    // A stream read to its end by one attempt would leave nothing for the next, so finding the
    // full payload in each request shows that it was sent from the start again.
    for (const auto& recorded : requests)
        EXPECT_EQ(recorded.body, "Action=Again&Version=1");
}
