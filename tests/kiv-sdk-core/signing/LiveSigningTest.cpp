// Signed requests over the wire: requests signed by the SDK's signer and sent with the libcurl client reach the
// verifying loopback fake, over HTTP and HTTPS, with and without a session token; the fake recomputes every signature
// from the secret it knows and refuses a request changed after signing. With every log at Trace, no line holds a
// signature, the secret key or the session token.
#include "kiv-sdk-core/signing/WireSigningFixture.h"

#include "kiv-sdk-core/http/HttpResponse.h"
#include "kiv-sdk-core/http/curl/CurlHttpClient.h"
#include "kiv-sdk-core/utils/logging/CRTLogging.h"
#include "kiv-sdk-core/utils/logging/DefaultCRTLogSystem.h"

#include "kiv-sdk-core/CapturingLogSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace live_signing_test
{
using CloudTest::LoopbackFake;
using Kiv::Http::HttpMethod;
using Kiv::Http::HttpResponseCode;

// Signs requests and sends them to a loopback server that was given the same secret, so both ends
// work out each signature on their own. The one test nests three loops: plain or TLS, without or
// with a session token, then the request cases, which makes 2 x 2 x 3 = 12 requests. Signatures
// are collected along the way and searched for in the captured log after the loops, so capturing
// must start before the first request.
const char kAccessKeyId[] = "OVRINTESTKEYID0001";
const char kSecret[] = "ovrin-test-secret-0123456789abcdef";
const char kToken[] = "ovrin/live+session=token";

using KivLiveSigning = SdkSigningTest::WireSigningFixture;

// One request of the test: how it is made, and whether it is changed after signing.
struct LiveCase
{
    const char* pins;
    HttpMethod method;
    const char* path;
    const char* contentType;
    const char* body;
    bool changedAfterSigning;
};

TEST_F(KivLiveSigning, SignedRequestsAreAcceptedAndAChangedHeaderIsRefused)
{
    CloudTest::ScopedCapturingLog log;
    Kiv::Utils::Logging::InitializeCRTLogging(
        std::make_shared<Kiv::Utils::Logging::DefaultCRTLogSystem>(Kiv::Utils::Logging::LogLevel::Trace));
    // The PUT's query is out of name order and holds an encoded slash, so it is accepted only if
    // signer and fake agree on the order and encoding of the query.
    const LiveCase cases[] = {
        {"a form POST", HttpMethod::HTTP_POST, "/echo", "application/x-www-form-urlencoded",
         "Action=DescribeClusters&Version=2012-12-01", false},
        {"a request with a body and a query", HttpMethod::HTTP_PUT, "/echo?b=2&a=1&c=x%2Fy", "text/plain",
         "a body of the request", false},
        {"a header changed after signing", HttpMethod::HTTP_POST, "/echo", "application/x-www-form-urlencoded",
         "Action=GetClusterCredentials", true},
    };
    std::vector<std::string> signatures;
    for (bool tls : {false, true})
    {
        LoopbackFake::Options options;
        options.tls = tls;
        LoopbackFake fake("transport", options);
        // Each fake is new and must learn the key before the first request; the keys then have to
        // outlast the Reset made for each case.
        fake.Control(std::string("{\"command\":\"keys\",\"keys\":{\"") + kAccessKeyId + "\":\"" + kSecret + "\"}}");
        Kiv::Http::CurlHttpClient client(CloudTest::LoopbackConfiguration());
        for (const char* token : {"", kToken})
        {
            auto provider = std::make_shared<Kiv::Auth::SimpleKIVCredentialsProvider>(kAccessKeyId, kSecret, token);
            Kiv::Client::KIVAuthV4Signer signer(provider, "vrel", "xx-test-1");
            for (const LiveCase& c : cases)
            {
                SCOPED_TRACE(std::string(c.pins) + (tls ? " over HTTPS" : " over HTTP") +
                             (*token != '\0' ? " with a token" : ""));
                // Clears what earlier cases left behind, so that exactly one request is expected
                // below and entry 0 belongs to this case.
                fake.Reset();
                auto request = CloudTest::NewRequest(fake.Url(c.path), c.method);
                request->SetHeaderValue("content-type", c.contentType);
                CloudTest::SetBody(*request, c.body);
                ASSERT_TRUE(signer.SignRequest(*request));
                std::string authorization = request->GetHeaderValue("authorization");
                // The signature is the last field of the header, so the text after the last '=' is
                // the signature alone, without the credential and the signed header names.
                signatures.push_back(authorization.substr(authorization.rfind('=') + 1));
                // The signature was made over the form content type; sending another value under
                // it must make the fake's own result differ.
                if (c.changedAfterSigning)
                    request->SetHeaderValue("content-type", "text/plain");

                std::shared_ptr<Kiv::Http::HttpResponse> response = client.MakeRequest(request, nullptr, nullptr);
                // A 403 is still an answer, so this holds for the refused case too; only a failed
                // transfer stops the test here.
                ASSERT_FALSE(response->HasClientError()) << response->GetClientErrorMessage();
                std::vector<CloudTest::LoggedRequest> received = fake.Requests();
                ASSERT_EQ(received.size(), 1u);
                EXPECT_EQ(received[0].HasHeader("X-Nrv-Security-Token"), *token != '\0');
                if (c.changedAfterSigning)
                {
                    EXPECT_EQ(response->GetResponseCode(), HttpResponseCode::FORBIDDEN);
                    EXPECT_NE(CloudTest::BodyOf(*response).find("<Code>SignatureDoesNotMatch</Code>"),
                              std::string::npos);
                    EXPECT_EQ(received[0].verdict, "signature-mismatch: signature does not match");
                }
                else
                {
                    EXPECT_EQ(response->GetResponseCode(), HttpResponseCode::OK) << CloudTest::BodyOf(*response);
                    EXPECT_EQ(received[0].verdict, "echo");
                }
            }
        }
    }
    Kiv::Utils::Logging::ShutdownCRTLogging();

    // Shows that signing was really traced; with an empty log the searches below would pass
    // without proving anything.
    EXPECT_FALSE(log->LinesContaining("Canonical Request String: ").empty());
    // The token holds '/', '+' and '=', so its URL-encoded form is a different string that a
    // search for the plain token would miss.
    const std::string encodedToken = Kiv::Utils::StringUtils::URLEncode(kToken);
    for (const std::string& line : log->Lines())
    {
        // An empty signature would be found at position 0 of any line, so this also fails if the
        // extraction above yielded nothing.
        for (const std::string& signature : signatures)
            EXPECT_EQ(line.find(signature), std::string::npos) << line;
        EXPECT_EQ(line.find(kSecret), std::string::npos) << line;
        EXPECT_EQ(line.find(kToken), std::string::npos) << line;
        EXPECT_EQ(line.find(encodedToken), std::string::npos) << line;
    }
}
} // namespace live_signing_test
