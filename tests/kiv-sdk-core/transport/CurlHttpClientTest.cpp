// The libcurl client against the loopback transport fake, over HTTP and HTTPS: what reaches the wire for each method,
// the headers libcurl must not add, redirects by policy, TLS verification, proxies, failures and connection reuse.
#include "kiv-sdk-core/http/curl/CurlHttpClient.h"

#include "kiv-sdk-core/CapturingLogSystem.h"
#include "kiv-sdk-core/HttpLayerFixture.h"
#include "kiv-sdk-core/ScopedEnvironment.h"
#include "kiv-sdk-core/http/HttpRequest.h"
#include "kiv-sdk-core/http/HttpResponse.h"
#include "kiv-sdk-core/monitoring/HttpClientMetrics.h"
#include "kiv-sdk-core/utils/CallDeadline.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace curl_http_client_test
{
using CloudTest::LoggedRequest;
using CloudTest::LoopbackFake;
using Kiv::Client::ClientConfiguration;
using Kiv::Client::CoreErrors;
using Kiv::Http::CurlHttpClient;
using Kiv::Http::HttpMethod;

class KivCurlHttpClient : public CloudTest::HttpLayerFixture
{
protected:
    std::shared_ptr<Kiv::Http::HttpResponse> Send(const ClientConfiguration& config,
                                                  const std::shared_ptr<Kiv::Http::HttpRequest>& request)
    {
        return CurlHttpClient(config).MakeRequest(request, nullptr, nullptr);
    }
};

// The only request the fake logged.
LoggedRequest OnlyRequest(const LoopbackFake& fake)
{
    std::vector<LoggedRequest> requests = fake.Requests();
    EXPECT_EQ(requests.size(), 1u);
    return requests.empty() ? LoggedRequest() : requests.front();
}

// A loopback port that nobody listens on.
uint16_t ClosedPort()
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

TEST_F(KivCurlHttpClient, EachMethodReachesTheWireAsTheTableSaysWithoutFramingHeadersOfLibcurl)
{
    const struct
    {
        HttpMethod method;
        const char* contentLength; // the request's content-length header, or none
        bool chunked;              // the request's transfer-encoding: chunked
        const char* body;          // the request body, or none
        const char* wireMethod;
        size_t wireBodyLength;
    } cases[] = {
        {HttpMethod::HTTP_GET, nullptr, false, nullptr, "GET", 0},
        {HttpMethod::HTTP_POST, "0", false, nullptr, "POST", 0},   // a custom POST without a body
        {HttpMethod::HTTP_POST, "5", false, "hello", "POST", 5},   //
        {HttpMethod::HTTP_PUT, "5", false, "hello", "PUT", 5},     // an upload
        {HttpMethod::HTTP_PUT, nullptr, true, "hello", "PUT", 5},  // an upload in HTTP chunks
        {HttpMethod::HTTP_PUT, nullptr, false, nullptr, "PUT", 0}, // no length: a custom PUT without a body
        {HttpMethod::HTTP_DELETE, nullptr, false, nullptr, "DELETE", 0},
        {HttpMethod::HTTP_HEAD, nullptr, false, nullptr, "HEAD", 0},
        {HttpMethod::HTTP_PATCH, "5", false, "hello", "PATCH", 5},
        {HttpMethod::HTTP_PATCH, nullptr, false, nullptr, "PATCH", 0},
        {HttpMethod::HTTP_OPTIONS, nullptr, false, nullptr, "GET", 0}, // every other method goes out as GET
        {HttpMethod::HTTP_CONNECT, nullptr, false, nullptr, "GET", 0},
        {HttpMethod::HTTP_TRACE, nullptr, false, nullptr, "GET", 0},
    };
    for (bool tls : {false, true})
    {
        LoopbackFake fake("transport", {.tls = tls});
        ClientConfiguration config = CloudTest::LoopbackConfiguration();
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(tls ? "https " : "http ") +
                         Kiv::Http::HttpMethodMapper::GetNameForHttpMethod(c.method) + " length " +
                         (c.contentLength ? c.contentLength : "none") + (c.chunked ? " chunked" : ""));
            fake.Reset();
            auto request = CloudTest::NewRequest(fake.Url("/echo"), c.method);
            if (c.body != nullptr)
                CloudTest::SetBody(*request, c.body, false);
            if (c.contentLength != nullptr)
                request->SetHeaderValue("content-length", c.contentLength);
            if (c.chunked)
                request->SetHeaderValue("transfer-encoding", "chunked");
            auto response = Send(config, request);
            EXPECT_FALSE(response->HasClientError()) << response->GetClientErrorMessage();
            EXPECT_EQ(response->GetResponseCode(), Kiv::Http::HttpResponseCode::OK);

            std::vector<LoggedRequest> logged = fake.RequestsTo("/echo");
            ASSERT_EQ(logged.size(), 1u);
            EXPECT_EQ(logged[0].method, c.wireMethod);
            EXPECT_EQ(logged[0].body.size(), c.wireBodyLength);
            EXPECT_EQ(logged[0].tls, tls);
            EXPECT_FALSE(logged[0].HasHeader("Content-Type")); // libcurl would add one for a POST
            EXPECT_EQ(logged[0].HeaderValues("Transfer-Encoding"),
                      c.chunked ? std::vector<std::string>{"chunked"} : std::vector<std::string>{});
            EXPECT_EQ(logged[0].HeaderValues("Content-Length"),
                      c.contentLength ? std::vector<std::string>{c.contentLength} : std::vector<std::string>{});
        }
    }
}

TEST_F(KivCurlHttpClient, AnEmptyValuedHeaderIsSentAsNameAndColon)
{
    LoopbackFake fake("transport");
    auto request = CloudTest::NewRequest(fake.Url("/echo"));
    request->SetHeaderValue("x-empty", "");
    request->SetHeaderValue("x-full", "  value with: colon  ");
    auto response = Send(CloudTest::LoopbackConfiguration(), request);
    ASSERT_EQ(response->GetResponseCode(), Kiv::Http::HttpResponseCode::OK);
    LoggedRequest logged = OnlyRequest(fake);
    EXPECT_EQ(logged.HeaderValues("x-empty"), std::vector<std::string>{""});
    EXPECT_EQ(logged.HeaderValues("x-full"), std::vector<std::string>{"value with: colon"});
    // The response's own headers: a value with colons keeps them, the content type is libcurl's final one.
    EXPECT_EQ(response->GetContentType(), "application/json");
}

TEST_F(KivCurlHttpClient, TheExpectHeaderIsLeftOutWhenDisabled)
{
    LoopbackFake fake("transport");
    const std::string body(2 * 1024 * 1024, 'x');
    for (bool disable : {false, true})
    {
        SCOPED_TRACE(disable);
        fake.Reset();
        ClientConfiguration config = CloudTest::LoopbackConfiguration();
        config.disableExpectHeader = disable;
        auto request = CloudTest::NewRequest(fake.Url("/echo"), HttpMethod::HTTP_PUT);
        CloudTest::SetBody(*request, body);
        auto response = Send(config, request);
        ASSERT_EQ(response->GetResponseCode(), Kiv::Http::HttpResponseCode::OK) << response->GetClientErrorMessage();
        LoggedRequest logged = OnlyRequest(fake);
        EXPECT_EQ(logged.body.size(), body.size());
        EXPECT_EQ(logged.HasHeader("Expect"), !disable);
    }
}

TEST_F(KivCurlHttpClient, RedirectsFollowThePolicyAndTheGlobalRegion)
{
    using Kiv::Client::FollowRedirectsPolicy;
    const struct
    {
        FollowRedirectsPolicy policy;
        const char* region;
        bool follows;
    } cases[] = {
        {FollowRedirectsPolicy::DEFAULT, "kiv-global", false}, // the global pseudo region stays put
        {FollowRedirectsPolicy::DEFAULT, "kv-central-1", true},
        {FollowRedirectsPolicy::ALWAYS, "kiv-global", true},
        {FollowRedirectsPolicy::NEVER, "kv-central-1", false},
    };
    for (bool tls : {false, true})
    {
        LoopbackFake fake("transport", {.tls = tls});
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(c.region) + " policy " + std::to_string(static_cast<int>(c.policy)) +
                         (tls ? " https" : " http"));
            ClientConfiguration config = CloudTest::LoopbackConfiguration();
            config.followRedirects = c.policy;
            config.region = c.region;
            auto response = Send(config, CloudTest::NewRequest(fake.Url("/redirect?code=301&to=/redirected")));
            ASSERT_FALSE(response->HasClientError()) << response->GetClientErrorMessage();
            if (!c.follows)
            {
                EXPECT_EQ(static_cast<int>(response->GetResponseCode()), 301);
                EXPECT_EQ(response->GetHeader("location"), "/redirected");
                EXPECT_EQ(response->GetContentType(), "text/x-redirect");
                continue;
            }
            EXPECT_EQ(response->GetResponseCode(), Kiv::Http::HttpResponseCode::OK);
            EXPECT_EQ(CloudTest::BodyOf(*response), "final");
            // A header both responses carry keeps the redirect's value; the content type is the final response's.
            EXPECT_EQ(response->GetHeader("x-repeated"), "from-redirect");
            EXPECT_EQ(response->GetContentType(), "application/x-final");
        }
    }
}

TEST_F(KivCurlHttpClient, TlsVerification)
{
    LoopbackFake good("transport", {.tls = true});
    LoopbackFake wrongHost("transport", {.tls = true, .certificate = "wronghost"});
    const struct
    {
        const char* what;
        const LoopbackFake& fake;
        bool trustTestCa;
        bool verifySSL;
        bool skipHostName;
        bool passes;
    } cases[] = {
        {"the test CA", good, true, true, false, true},
        {"no CA file", good, false, true, false, false},
        {"a certificate for another host", wrongHost, true, true, false, false},
        {"another host, host name unchecked", wrongHost, true, true, true, true},
        {"an unknown issuer, host name unchecked", wrongHost, false, true, true, false}, // the peer is still checked
        {"no verification", wrongHost, false, false, false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ClientConfiguration config = CloudTest::LoopbackConfiguration();
        if (!c.trustTestCa)
            config.caFile.clear();
        config.verifySSL = c.verifySSL;
        config.disableHostNameVerification = c.skipHostName;
        auto response = Send(config, CloudTest::NewRequest(c.fake.Url("/echo")));
        if (c.passes)
        {
            EXPECT_EQ(response->GetResponseCode(), Kiv::Http::HttpResponseCode::OK)
                << response->GetClientErrorMessage();
            continue;
        }
        EXPECT_EQ(response->GetResponseCode(), Kiv::Http::HttpResponseCode::REQUEST_NOT_MADE);
        EXPECT_EQ(response->GetClientErrorType(), CoreErrors::NETWORK_CONNECTION);
        EXPECT_EQ(response->GetClientErrorMessage().rfind("curlCode: 60, ", 0), 0u)
            << response->GetClientErrorMessage();
    }
}

TEST_F(KivCurlHttpClient, ProxyCredentialsExceptionsAndTheEnvironment)
{
    LoopbackFake upstream("transport");
    LoopbackFake secure("transport", {.tls = true});
    LoopbackFake proxy("proxy");
    const std::string port = std::to_string(upstream.Port());

    ClientConfiguration viaProxy = CloudTest::LoopbackConfiguration();
    viaProxy.proxyHost = "127.0.0.1";
    viaProxy.proxyPort = proxy.Port();
    viaProxy.proxyUserName = "user";
    // A user with an empty password still authenticates; the host name is resolved by the proxy.
    auto response = Send(viaProxy, CloudTest::NewRequest("http://svc.kv-central-1.kiv.test:" + port + "/echo?a=b"));
    ASSERT_EQ(response->GetResponseCode(), Kiv::Http::HttpResponseCode::OK) << response->GetClientErrorMessage();
    EXPECT_EQ(OnlyRequest(proxy).verdict, "auth=Basic dXNlcjo="); // base64 of "user:"
    EXPECT_EQ(OnlyRequest(upstream).target, "/echo?a=b");

    // HTTPS goes through a CONNECT tunnel with the same credentials.
    proxy.Reset();
    response = Send(viaProxy, CloudTest::NewRequest(secure.Url("/echo", "localhost")));
    ASSERT_EQ(response->GetResponseCode(), Kiv::Http::HttpResponseCode::OK) << response->GetClientErrorMessage();
    EXPECT_EQ(proxy.Requests().back().method, "CONNECT");
    EXPECT_EQ(proxy.Requests().back().verdict, "auth=Basic dXNlcjo=");

    // A host of nonProxyHosts is reached directly.
    viaProxy.nonProxyHosts = Kiv::Utils::Array<std::string>(2);
    viaProxy.nonProxyHosts[0] = "other.test";
    viaProxy.nonProxyHosts[1] = "127.0.0.1";
    const size_t proxied = proxy.Requests().size();
    response = Send(viaProxy, CloudTest::NewRequest(upstream.Url("/echo")));
    ASSERT_EQ(response->GetResponseCode(), Kiv::Http::HttpResponseCode::OK) << response->GetClientErrorMessage();
    EXPECT_EQ(proxy.Requests().size(), proxied);
    EXPECT_EQ(upstream.RequestsTo("/echo").size(), 2u);

    // An exported proxy is used only when the configuration allows the system's proxy.
    CloudTest::ScopedEnvironment environment;
    environment.Set("http_proxy", "http://127.0.0.1:" + std::to_string(proxy.Port()));
    for (bool allowSystemProxy : {false, true})
    {
        SCOPED_TRACE(allowSystemProxy);
        ClientConfiguration config = CloudTest::LoopbackConfiguration();
        config.allowSystemProxy = allowSystemProxy;
        const size_t before = proxy.Requests().size();
        response = Send(config, CloudTest::NewRequest(upstream.Url("/echo")));
        ASSERT_EQ(response->GetResponseCode(), Kiv::Http::HttpResponseCode::OK) << response->GetClientErrorMessage();
        EXPECT_EQ(proxy.Requests().size(), before + (allowSystemProxy ? 1 : 0));
    }
}

TEST_F(KivCurlHttpClient, SequentialRequestsShareOneConnection)
{
    for (bool tls : {false, true})
    {
        SCOPED_TRACE(tls);
        LoopbackFake fake("transport", {.tls = tls});
        CurlHttpClient client(CloudTest::LoopbackConfiguration());
        for (int i = 0; i < 2; ++i)
        {
            auto response = client.MakeRequest(CloudTest::NewRequest(fake.Url("/echo")), nullptr, nullptr);
            ASSERT_EQ(response->GetResponseCode(), Kiv::Http::HttpResponseCode::OK);
        }
        std::vector<LoggedRequest> logged = fake.Requests();
        ASSERT_EQ(logged.size(), 2u);
        EXPECT_EQ(logged[0].connection, logged[1].connection);
    }
}

TEST_F(KivCurlHttpClient, AStoppedTransferIsCancelledAndItsConnectionDropped)
{
    LoopbackFake fake("transport");
    CurlHttpClient client(CloudTest::LoopbackConfiguration());
    ASSERT_EQ(client.MakeRequest(CloudTest::NewRequest(fake.Url("/echo")), nullptr, nullptr)->GetResponseCode(),
              Kiv::Http::HttpResponseCode::OK);

    auto stopped = CloudTest::NewRequest(fake.Url("/echo"));
    stopped->SetContinueRequestHandler([](const Kiv::Http::HttpRequest*) { return false; });
    auto response = client.MakeRequest(stopped, nullptr, nullptr);
    EXPECT_EQ(response->GetClientErrorType(), Kiv::Http::REQUEST_CANCELLED_BY_CALLER);
    EXPECT_EQ(response->GetClientErrorMessage(), "Request cancelled by user's continuation handler");
    EXPECT_EQ(response->GetResponseCode(), Kiv::Http::HttpResponseCode::REQUEST_NOT_MADE);

    // The handle that carried the aborted transfer went with its connection: the next request connects anew.
    ASSERT_EQ(client.MakeRequest(CloudTest::NewRequest(fake.Url("/echo")), nullptr, nullptr)->GetResponseCode(),
              Kiv::Http::HttpResponseCode::OK);
    std::vector<LoggedRequest> logged = fake.Requests();
    ASSERT_EQ(logged.size(), 3u);
    EXPECT_EQ(logged[0].connection, logged[1].connection);
    EXPECT_NE(logged[2].connection, logged[1].connection);
}

TEST_F(KivCurlHttpClient, FailuresAreClientErrorsWithMetrics)
{
    LoopbackFake fake("transport");
    ClientConfiguration config = CloudTest::LoopbackConfiguration();
    config.requestTimeoutMs = 1000; // below 1 byte per second for one second aborts
    auto slow = CloudTest::NewRequest(fake.Url("/slow?stall=4"));
    auto response = Send(config, slow);
    EXPECT_EQ(response->GetClientErrorType(), CoreErrors::NETWORK_CONNECTION);
    EXPECT_EQ(response->GetClientErrorMessage().rfind("curlCode: 28, ", 0), 0u) << response->GetClientErrorMessage();
    EXPECT_EQ(response->GetResponseCode(), Kiv::Http::HttpResponseCode::REQUEST_NOT_MADE);
    EXPECT_EQ(slow->GetRequestMetrics().count(Kiv::Monitoring::HTTP_CLIENT_METRICS_REQUEST_LATENCY), 1u);

    auto refused = CloudTest::NewRequest("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/echo");
    response = Send(config, refused);
    EXPECT_EQ(response->GetClientErrorMessage().rfind("curlCode: 7, ", 0), 0u) << response->GetClientErrorMessage();
    EXPECT_EQ(refused->GetRequestMetrics().count(Kiv::Monitoring::HTTP_CLIENT_METRICS_REQUEST_LATENCY), 1u);
    EXPECT_EQ(refused->GetRequestMetrics().count(Kiv::Monitoring::HTTP_CLIENT_METRICS_DNS_LATENCY), 1u);

    auto fine = CloudTest::NewRequest(fake.Url("/echo"));
    Send(config, fine);
    for (const char* metric :
         {Kiv::Monitoring::HTTP_CLIENT_METRICS_DNS_LATENCY, Kiv::Monitoring::HTTP_CLIENT_METRICS_CONNECTION_LATENCY,
          Kiv::Monitoring::HTTP_CLIENT_METRICS_SSL_LATENCY, Kiv::Monitoring::HTTP_CLIENT_METRICS_THROUGHPUT,
          Kiv::Monitoring::HTTP_CLIENT_METRICS_DOWNLOAD_SPEED, Kiv::Monitoring::HTTP_CLIENT_METRICS_UPLOAD_SPEED,
          Kiv::Monitoring::HTTP_CLIENT_METRICS_REQUEST_LATENCY})
        EXPECT_EQ(fine->GetRequestMetrics().count(metric), 1u) << metric;
    EXPECT_EQ(fine->GetResolvedRemoteHost(), "127.0.0.1");
}

TEST_F(KivCurlHttpClient, AHeadAnswerWithALengthAndNoBodyPassesTheLengthCheck)
{
    LoopbackFake fake("transport");
    auto response =
        Send(CloudTest::LoopbackConfiguration(), CloudTest::NewRequest(fake.Url("/head"), HttpMethod::HTTP_HEAD));
    EXPECT_FALSE(response->HasClientError()) << response->GetClientErrorMessage();
    EXPECT_EQ(response->GetResponseCode(), Kiv::Http::HttpResponseCode::OK);
    EXPECT_EQ(response->GetHeader("content-length"), "1000");
}

// Header values that come from outside (tokens from files or the environment, the application id) must not be able
// to add header lines: such a request is refused before a connection is made.
TEST_F(KivCurlHttpClient, AHeaderHoldingALineBreakIsRefusedBeforeAnythingIsSent)
{
    LoopbackFake fake("transport");
    const struct
    {
        std::string name;
        std::string value;
    } cases[] = {
        {"x-session-token", "abc\r\nx-injected: 1"},
        {"x-lf", std::string("a\nb")},
        {"x-bad\r\nname", "v"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CloudTest::ScopedCapturingLog log;
        auto request = CloudTest::NewRequest(fake.Url("/echo"));
        request->SetHeaderValue(c.name, c.value);
        auto response = Send(CloudTest::LoopbackConfiguration(), request);
        EXPECT_EQ(response->GetClientErrorType(), CoreErrors::INVALID_PARAMETER_VALUE);
        EXPECT_EQ(response->GetResponseCode(), Kiv::Http::HttpResponseCode::REQUEST_NOT_MADE);
        EXPECT_EQ(log->LinesContaining("[ERROR]").size(), 1u);
        EXPECT_FALSE(log->AnyLineContains("abc")); // the value is never logged
    }
    EXPECT_TRUE(fake.Requests().empty());
    EXPECT_EQ(fake.Connections(), 1); // the stats command itself
}
TEST_F(KivCurlHttpClient, ATraceLogShowsNoCredentialValue)
{
    LoopbackFake upstream("transport");
    LoopbackFake proxy("proxy");
    ClientConfiguration config = CloudTest::LoopbackConfiguration();
    config.proxyHost = "127.0.0.1";
    config.proxyPort = proxy.Port();
    config.proxyUserName = "user";
    config.proxyPassword = "PROXYPASS9";
    auto request = CloudTest::NewRequest("http://svc.kv-central-1.kiv.test:" + std::to_string(upstream.Port()) +
                                         "/echo?X-Nrv-Security-Token=QUERYTOKEN5&x=1");
    request->SetHeaderValue("authorization", "KIV4-HMAC-SHA256 Credential=AKID/x, Signature=SIGVALUE1");
    request->SetHeaderValue("X-Nrv-Security-Token", "SECTOKEN2");
    request->SetHeaderValue("x-nrv-sso_bearer_token", "BEARER3");
    request->SetHeaderValue("x-kiv-hostix-metadata-token", "MDTOKEN4");

    CloudTest::ScopedCapturingLog log(Kiv::Utils::Logging::LogLevel::Trace);
    auto response = Send(config, request);
    ASSERT_EQ(response->GetResponseCode(), Kiv::Http::HttpResponseCode::OK) << response->GetClientErrorMessage();
    // The values did go out, and the log shows the headers and libcurl's outgoing text, values masked.
    EXPECT_EQ(OnlyRequest(upstream).HeaderValues("x-nrv-sso_bearer_token"), std::vector<std::string>{"BEARER3"});
    EXPECT_TRUE(log->AnyLineContains("authorization: *****"));
    EXPECT_TRUE(log->AnyLineContains("(HeaderOut) GET http://svc.kv-central-1.kiv.test:"));
    EXPECT_TRUE(log->AnyLineContains("X-Nrv-Security-Token=*****&x=1"));
    for (const char* secret : {"SIGVALUE1", "SECTOKEN2", "BEARER3", "MDTOKEN4", "QUERYTOKEN5", "PROXYPASS9",
                               "dXNlcjpQUk9YWVBBU1M5" /* user:PROXYPASS9 in base64 */})
        EXPECT_FALSE(log->AnyLineContains(secret)) << secret;
}
// A deadline in scope (a login's time-out) cuts a transfer that would wait longer to the time left, and past it the
// request is not sent at all; the handle's own limits come back for the next transfer. Scopes nest, the earliest
// holds, and another thread has none.
TEST_F(KivCurlHttpClient, ATransferGetsAtMostTheTimeItsCallersDeadlineLeaves)
{
    using Clock = std::chrono::steady_clock;
    LoopbackFake fake("transport");
    fake.Script("/slow", R"([{"status": 200, "delay": 30, "repeat": 10}])");
    ClientConfiguration config;
    config.requestTimeoutMs = 60000; // no limit of the client's own that would end the wait first
    CurlHttpClient client(config);
    const Clock::time_point start = Clock::now();
    {
        const Kiv::Utils::ScopedCallDeadline outer(start + std::chrono::seconds(30));
        const Kiv::Utils::ScopedCallDeadline inner(start + std::chrono::milliseconds(700));
        EXPECT_EQ(Kiv::Utils::ScopedCallDeadline::Current(), start + std::chrono::milliseconds(700));
        std::thread([] { EXPECT_FALSE(Kiv::Utils::ScopedCallDeadline::Current()); }).join();
        auto response = client.MakeRequest(CloudTest::NewRequest(fake.Url("/slow")), nullptr, nullptr);
        EXPECT_TRUE(response->HasClientError());
        EXPECT_GE(Clock::now(), start + std::chrono::milliseconds(700)) << "not before the deadline";
        EXPECT_LT(Clock::now(), start + std::chrono::seconds(5)) << "not the 30 s the answer takes";
        EXPECT_TRUE(Kiv::Utils::ScopedCallDeadline::HasPassed());
        const std::size_t sent = fake.Requests().size();
        response = client.MakeRequest(CloudTest::NewRequest(fake.Url("/echo")), nullptr, nullptr);
        EXPECT_EQ(response->GetClientErrorType(), Kiv::Client::CoreErrors::REQUEST_TIMEOUT);
        EXPECT_EQ(fake.Requests().size(), sent) << "past the deadline nothing is sent";
    }
    EXPECT_FALSE(Kiv::Utils::ScopedCallDeadline::Current());
    EXPECT_EQ(client.MakeRequest(CloudTest::NewRequest(fake.Url("/echo")), nullptr, nullptr)->GetResponseCode(),
              Kiv::Http::HttpResponseCode::OK)
        << "without a deadline the client's own limits";
}
} // namespace curl_http_client_test
