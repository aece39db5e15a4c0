// The installed HTTP client factory and the free functions that ask it, the HTTP client's switch and continuation
// check, and the scripted doubles later cloud tests inject faults with.
#include "kiv-sdk-core/http/HttpClientFactory.h"
#include "kiv-sdk-core/http/HttpClient.h"
#include "kiv-sdk-core/utils/stream/ResponseStream.h"

#include "kiv-sdk-core/CapturingLogSystem.h"
#include "kiv-sdk-core/RecordingSigner.h"
#include "kiv-sdk-core/ScriptedHttp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>

namespace
{
using CloudTest::ScopedHttpClientFactory;
using CloudTest::ScriptedAnswer;
using CloudTest::ScriptedHttpClientFactory;
using Kiv::Http::HttpMethod;

TEST(KivHttpClientFactory, WithoutAFactoryEveryCreationIsEmptyAndLoggedAtFatal)
{
    // Installs an empty factory for this scope, so the creation functions find nothing to ask.
    ScopedHttpClientFactory none(nullptr);
    CloudTest::ScopedCapturingLog log;
    EXPECT_FALSE(Kiv::Http::CreateHttpClient(Kiv::Client::ClientConfiguration()));
    // One fatal line and one line with the message: a failed creation is logged once, and the
    // caller gets an empty pointer.
    EXPECT_EQ(log->LinesContaining("[FATAL]").size(), 1u);
    EXPECT_EQ(log->LinesContaining("Initializing Http Client failed!").size(), 1u);

    // Drops the client's line, so the counts below belong to the two request creations alone.
    log->Clear();
    EXPECT_FALSE(Kiv::Http::CreateHttpRequest(std::string("https://h/p"), HttpMethod::HTTP_GET,
                                              Kiv::Utils::Stream::DefaultResponseStreamFactoryMethod));
    // The text and the URI overload each log one fatal line of their own, which makes two in
    // total.
    EXPECT_FALSE(Kiv::Http::CreateHttpRequest(Kiv::Http::URI("https://h/p"), HttpMethod::HTTP_GET,
                                              Kiv::Utils::Stream::DefaultResponseStreamFactoryMethod));
    EXPECT_EQ(log->LinesContaining("[FATAL]").size(), 2u);
    EXPECT_EQ(log->LinesContaining("HttpClientFactory").size(), 2u);
}

TEST(KivHttpClientFactory, AFactoryThatMakesNoClientIsLoggedAtFatal)
{
    // The factory itself is present but has no client to hand out, so this failure comes one step
    // later than a missing factory.
    auto factory = std::make_shared<ScriptedHttpClientFactory>(nullptr);
    ScopedHttpClientFactory installed(factory);
    CloudTest::ScopedCapturingLog log;
    EXPECT_FALSE(Kiv::Http::CreateHttpClient(Kiv::Client::ClientConfiguration()));
    // A count of 1 shows that the factory was really asked. The log message is the same as without
    // a factory, so the text alone would not tell the two cases apart.
    EXPECT_EQ(factory->ClientsCreated(), 1);
    std::vector<std::string> lines = log->LinesContaining("Initializing Http Client failed!");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("[FATAL]"), std::string::npos);
}

TEST(KivHttpClientFactory, CreationGoesThroughTheInstalledFactory)
{
    auto factory = std::make_shared<ScriptedHttpClientFactory>();
    ScopedHttpClientFactory installed(factory);
    CloudTest::ScopedCapturingLog log;
    // Compares pointers: the caller gets the very client the factory holds, which is how a test
    // can script it beforehand and inspect it afterwards.
    EXPECT_EQ(Kiv::Http::CreateHttpClient(Kiv::Client::ClientConfiguration()), factory->Client());
    EXPECT_TRUE(log->LinesContaining("[FATAL]").empty());

    auto fromText = Kiv::Http::CreateHttpRequest(std::string("https://h.test:8443/a?b=1"), HttpMethod::HTTP_PUT,
                                                 Kiv::Utils::Stream::DefaultResponseStreamFactoryMethod);
    auto fromUri = Kiv::Http::CreateHttpRequest(Kiv::Http::URI("https://h.test:8443/a?b=1"), HttpMethod::HTTP_PUT,
                                                Kiv::Utils::Stream::DefaultResponseStreamFactoryMethod);
    // Both overloads must build equal requests, so the same checks run over each.
    for (const auto& request : {fromText, fromUri})
    {
        ASSERT_TRUE(request);
        EXPECT_EQ(request->GetMethod(), HttpMethod::HTTP_PUT);
        EXPECT_EQ(request->GetUri().GetURIString(true), "https://h.test:8443/a?b=1");
        // The host header is already set at creation and keeps the port because 8443 is not the
        // default for https. With a default port it is the bare host, as "h" in the scripted test
        // below.
        EXPECT_EQ(request->GetHeaderValue("host"), "h.test:8443");
        EXPECT_TRUE(request->GetResponseStreamFactory());
    }
}

TEST(KivHttpClient, ContinuationAndTheSwitch)
{
    CloudTest::ScriptedHttpClient client;
    Kiv::Http::Standard::StandardHttpRequest request(Kiv::Http::URI("https://h/p"), HttpMethod::HTTP_GET);
    // Without a handler the answer is to continue, so a request has to opt in to being stopped.
    EXPECT_TRUE(client.ContinueRequest(request)); // no handler
    // Filled in by the handler, so the test can tell that it received the address of this very
    // request and not of a copy.
    const Kiv::Http::HttpRequest* asked = nullptr;
    request.SetContinueRequestHandler(
        [&asked](const Kiv::Http::HttpRequest* r)
        {
            asked = r;
            return false;
        });
    // The handler's false is passed through as the client's answer.
    EXPECT_FALSE(client.ContinueRequest(request));
    EXPECT_EQ(asked, &request);

    EXPECT_TRUE(client.SupportsChunkedTransferEncoding());
    EXPECT_TRUE(client.IsRequestProcessingEnabled());
    client.RetryRequestSleep(std::chrono::milliseconds(0)); // returns at once
    // Nothing in this test turns processing on again, so every check after this call sees a
    // disabled client.
    client.DisableRequestProcessing();
    EXPECT_FALSE(client.IsRequestProcessingEnabled());
    // A disabled client never sleeps: an hour's sleep returns at once (the test's time-out catches a hang).
    client.RetryRequestSleep(std::chrono::hours(1));
    client.DisableRequestProcessing(); // stays disabled
    EXPECT_FALSE(client.IsRequestProcessingEnabled());
}

TEST(KivScriptedHttp, AnswersInOrderAndRecordsEveryRequest)
{
    auto factory = std::make_shared<ScriptedHttpClientFactory>();
    ScopedHttpClientFactory installed(factory);
    auto client = factory->Client();
    // Answers are taken in the order they were queued, so the 503 goes to the first request and
    // the client error to the second.
    client->Enqueue(ScriptedAnswer::Status(503, "busy", {{"X-Nrvn-RequestId", "r-1"}}));
    client->Enqueue(ScriptedAnswer::ClientError(Kiv::Client::CoreErrors::NETWORK_CONNECTION, "refused"));

    auto request = Kiv::Http::CreateHttpRequest(std::string("https://h/p"), HttpMethod::HTTP_POST,
                                                Kiv::Utils::Stream::DefaultResponseStreamFactoryMethod);
    // The test keeps its own pointer to the body stream, so it can look at the read position after
    // the client has used it.
    auto body = std::make_shared<std::stringstream>("Action=Call");
    request->AddContentBody(body);

    auto first = client->MakeRequest(request, nullptr, nullptr);
    EXPECT_EQ(first->GetResponseCode(), Kiv::Http::HttpResponseCode::SERVICE_UNAVAILABLE);
    // The header was queued in mixed case and is found by its lower-case name.
    EXPECT_EQ(first->GetHeader("x-nrvn-requestid"), "r-1");
    std::ostringstream firstBody;
    firstBody << first->GetResponseBody().rdbuf();
    EXPECT_EQ(firstBody.str(), "busy");
    // Without the rewind, a second attempt with the same request would start at the end of the
    // stream and send nothing.
    EXPECT_EQ(body->tellg(), 0); // the body is rewound for the next attempt

    auto second = client->MakeRequest(request, nullptr, nullptr);
    EXPECT_TRUE(second->HasClientError());
    EXPECT_EQ(second->GetClientErrorMessage(), "refused");
    // A client error means that no HTTP answer exists, so the code is the "not made" value rather
    // than a status, and the message holds the reason.
    EXPECT_EQ(second->GetResponseCode(), Kiv::Http::HttpResponseCode::REQUEST_NOT_MADE);

    // Running out of answers gives an ordinary client error response, not a null pointer, so a
    // caller that retries too often fails with a readable message.
    auto third = client->MakeRequest(request, nullptr, nullptr); // the script is used up
    EXPECT_TRUE(third->HasClientError());
    EXPECT_EQ(third->GetClientErrorMessage(), "no scripted answer left");

    std::vector<CloudTest::RecordedRequest> requests = client->Requests();
    // The third request is recorded although no answer was left for it. The count therefore shows
    // how many attempts were made, not how many were answered.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].method, HttpMethod::HTTP_POST);
    EXPECT_EQ(requests[0].uri, "https://h/p");
    EXPECT_EQ(requests[0].body, "Action=Call");
    // https on its default port leaves the port out of the host header.
    EXPECT_EQ(requests[0].headers.at("host"), "h");
    EXPECT_EQ(client->PendingAnswers(), 0u);
}

TEST(KivScriptedHttp, TheRecordingSignerNotesWhatItSigns)
{
    CloudTest::RecordingSigner signer;
    // The mark is written to the request's authorization header on signing, which lets a later
    // check see that signing took place.
    signer.SetAuthorizationMark("signed");
    Kiv::Http::Standard::StandardHttpRequest request(Kiv::Http::URI("https://h/p"), HttpMethod::HTTP_GET);
    EXPECT_STREQ(signer.GetName(), "SignatureV4");
    // This overload loses the region on its way to the plain one, so the first recorded region is
    // "" although "xx-test-1" was passed.
    EXPECT_TRUE(signer.SignRequest(request, "xx-test-1", true)); // the base funnels into SignRequest(request)
    // This overload does arrive with its region, service name and body flag, and they are recorded
    // as given.
    EXPECT_TRUE(signer.SignRequest(request, "xx-test-1", "vrel", false));
    // Only changes what the signer returns. The presign call that now reports false is still
    // recorded, hence three signings.
    signer.SetResult(false);
    EXPECT_FALSE(signer.PresignRequest(request, 60));

    std::vector<CloudTest::RecordingSigner::Signing> signings = signer.Signings();
    ASSERT_EQ(signings.size(), 3u);
    EXPECT_EQ(signings[0].region, "");
    EXPECT_EQ(signings[1].region, "xx-test-1");
    EXPECT_EQ(signings[1].serviceName, "vrel");
    EXPECT_FALSE(signings[1].signBody);
    // Headers are noted as they stood when signing began, so the second entry shows the mark left
    // by the first on the same request.
    EXPECT_EQ(signings[1].headers.at("authorization"), "signed"); // marked by the first signing
    EXPECT_TRUE(signings[2].presign);
    EXPECT_EQ(signings[2].expirationInSeconds, 60);
}

TEST(KivAuthSigner, TheClockSkewMovesTheSigningTimestamp)
{
    CloudTest::RecordingSigner signer;
    EXPECT_EQ(signer.GetClockSkewOffset().count(), 0);
    // -300000 ms is five minutes back: a signer asked at 12:00:00 must give 11:55:00.
    signer.SetClockSkew(std::chrono::milliseconds(-300000));
    EXPECT_EQ(signer.GetClockSkewOffset().count(), -300000);
    Kiv::Utils::DateTime before = Kiv::Utils::DateTime::Now();
    // Taken between the two clock readings, so its unshifted time lies between before and after.
    // That bounds the result without assuming how fast the test runs.
    Kiv::Utils::DateTime signing = signer.GetSigningTimestamp();
    Kiv::Utils::DateTime after = Kiv::Utils::DateTime::Now();
    // Differences are truncated to whole milliseconds: one more either way.
    EXPECT_LE((before - signing).count(), 300000 + 1);
    // The more time passes before the signing time is read, the smaller the difference gets. If
    // before and after are 2 ms apart, it may be as low as 300000 - 2 - 1 = 299997.
    EXPECT_GE((before - signing).count(), 300000 - (after - before).count() - 1);
}
} // namespace
