// The libcurl client against the loopback fakes over HTTPS with the test CA: methods, headers and bodies on the wire,
// cookies across the requests of one client, redirects (https only; a POST's body never to another origin), the
// header list of each request, time-outs, certificate checks, proxies and transfer failures.
#include "DriverKelmSupport/Http/KelmCurlHttpClient.h"

#include "KelmTestSupport.h"
#include "Support/SettingsTestUtilities.h"
#include "Support/SupportTestDoubles.h"
#include "cloud/LoopbackFake.h"
#include "cloud/TestSupport.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace kelm_curl_http_client_test
{
using CloudTest::LoggedRequest;
using CloudTest::LoopbackFake;
using Kiv::Http::HttpMethod;
using Ovrin::DriverKelmSupport::FollowRedirects;
using Ovrin::DriverKelmSupport::HttpClientConfig;
using Ovrin::DriverKelmSupport::HttpResponse;
using Ovrin::DriverKelmSupport::KelmCurlHttpClient;
using Ovrin::DriverKelmSupport::KelmHttpClient;
using Headers = std::map<std::string, std::string>;

// The tests send requests through a client built from TrustingTestCa, usually with a setting or
// two changed, and compare both what the client returned and what the fake logged. Outcome folds a
// status and a raised connection error into one string, so a table can expect "200" in one row and
// a TransferError text in the next. Entries of the fake's log are read by index, so the order of
// the calls matters, and Reset starts a new count. Checks that depend on OpenSSL's process-wide
// configuration or on files beside the library run in a separate process through
// KelmTest::RunProbe.
LoopbackFake::Options Https(const char* in_certificate = "server")
{
    LoopbackFake::Options options;
    options.tls = true;
    options.certificate = in_certificate;
    return options;
}

/// A configuration that trusts the test CA and gives up after 10 s.
HttpClientConfig TrustingTestCa()
{
    HttpClientConfig config;
    config.m_caFile = CloudTest::TestCaFile();
    // In milliseconds. It bounds a transfer that hangs, so that a test fails instead of stalling
    // the run; the time-out test lowers it to 1000.
    config.m_timeout = 10000;
    return config;
}

// Takes the second half from the linked libcurl, so the expected text follows that library's
// wording instead of a copy of it.
std::string TransferError(CURLcode in_code)
{
    return std::string("Failed to authenticate server: ") + curl_easy_strerror(in_code);
}

/// The names of the request's headers that are among the given ones, in arrival order.
std::vector<std::string> NamesAmong(const LoggedRequest& in_request, const std::vector<std::string>& in_names)
{
    std::vector<std::string> names;
    for (const auto& header : in_request.headers)
    {
        // The comparison is case-sensitive and keeps duplicates: a header sent twice appears twice
        // and fails a comparison with the expected list. Headers that libcurl adds itself, such as
        // Host, drop out.
        if (std::find(in_names.begin(), in_names.end(), header.first) != in_names.end())
            names.push_back(header.first);
    }
    return names;
}

/// The status, or the text of the connection error the request raised.
std::string Outcome(const KelmHttpClient& in_client, const std::string& in_url, HttpMethod in_method,
                    const Headers& in_headers = {}, const std::string& in_body = "")
{
    // Filled inside the lambda, so it stays empty when the request raises.
    std::string status;
    const std::string error = KelmTest::ConnectionErrorOf(
        [&]
        { status = std::to_string(in_client.MakeHttpRequest(in_url, in_method, in_headers, in_body).m_responseCode); });
    // "<no error>" stands for a call that raised nothing, and only then is the status set. A 302
    // or 307 that is not followed is no error here: it comes back as "302" or "307".
    return error == "<no error>" ? status : error;
}

// Four requests of one client go to the same fake, and the log is read once after them. A second
// client without a user agent then adds a fifth.
TEST(KelmCurlHttpClient, MethodsHeadersAndBodiesReachTheServerAsGiven)
{
    LoopbackFake fake("transport", Https());
    HttpClientConfig config = TrustingTestCa();
    config.m_userAgent = "KelmTest/1.0";
    const KelmCurlHttpClient client(config);
    // The map sorts by byte value, where upper case comes before lower case, so the order on the
    // wire is A-Header, X-Zed, b-Header and not the order written here.
    const Headers headers = {{"b-Header", "2"}, {"A-Header", "1"}, {"X-Zed", "3"}};
    // The explicit length keeps all three bytes; without it the string would end at the NUL and
    // hold just "a". It catches a client that treats the body as a C string.
    const std::string binary("a\0b", 3);

    // The body handed to a GET must not reach the wire; the log check below expects nothing after
    // the last bar.
    const HttpResponse get = client.MakeHttpRequest(fake.Url("/echo?q=1"), HttpMethod::HTTP_GET, headers, "ignored");
    EXPECT_EQ(200, get.m_responseCode);
    EXPECT_EQ(100, get.m_clientErrorType);
    // Position 0 means the status line opens the header text, with nothing before it.
    EXPECT_EQ(0u, get.m_responseHeader.find("HTTP/1.1 200")) << "the raw header lines";
    EXPECT_NE(std::string::npos, get.m_responseHeader.find("\r\nContent-Type: application/json\r\n"));
    EXPECT_NE(std::string::npos, get.m_responseBody.find("\"method\": \"GET\""));

    const HttpResponse post = client.MakeHttpRequest(fake.Url("/echo"), HttpMethod::HTTP_POST, headers, binary);
    EXPECT_NE(std::string::npos, post.m_responseBody.find("\"body\": \"a\\u0000b\"")) << "the body byte for byte";
    const std::string form = KelmHttpClient::CreateHttpFormRequestBody({{"b", "x y"}, {"a", "1+1"}});
    const std::string json = KelmHttpClient::CreateHttpJsonRequestBody({});
    // No Content-Type is given here, so libcurl supplies its own; the next request gives one,
    // which must replace that default.
    client.MakeHttpRequest(fake.Url("/echo"), HttpMethod::HTTP_POST, {}, form);
    client.MakeHttpRequest(fake.Url("/echo"), HttpMethod::HTTP_POST, {{"Content-Type", "application/json"}}, json);

    const std::vector<LoggedRequest> received = fake.Requests();
    // An assertion that ends the test, since the indexes below would run past the end of a shorter
    // log.
    ASSERT_EQ(4u, received.size());
    EXPECT_EQ("GET|/echo?q=1|", received[0].method + "|" + received[0].target + "|" + received[0].body);
    EXPECT_EQ("POST", received[1].method);
    for (const LoggedRequest& request : {received[0], received[1]})
    {
        EXPECT_EQ((std::vector<std::string>{"A-Header", "X-Zed", "b-Header"}),
                  NamesAmong(request, {"A-Header", "X-Zed", "b-Header"}))
            << "in key order";
        EXPECT_EQ((std::vector<std::string>{"KelmTest/1.0"}), request.HeaderValues("User-Agent"));
    }
    // The pairs were given as b then a: the form comes out sorted by key, with the space as "+"
    // and the literal plus as "%2B", so that the two stay distinct.
    EXPECT_EQ("a=1%2B1&b=x+y", received[2].body);
    EXPECT_EQ((std::vector<std::string>{"application/x-www-form-urlencoded"}), received[2].HeaderValues("Content-Type"))
        << "libcurl's default for a POST";
    // An empty set of fields still gives a complete JSON object, closed on its own line and ended
    // with a line break.
    EXPECT_EQ("{\n}\n", received[3].body);
    EXPECT_EQ((std::vector<std::string>{"application/json"}), received[3].HeaderValues("Content-Type"));

    const KelmCurlHttpClient plain(TrustingTestCa());
    plain.MakeHttpRequest(fake.Url("/echo"), HttpMethod::HTTP_GET, {}, "");
    EXPECT_FALSE(fake.Requests().back().HasHeader("User-Agent")) << "no user agent unless configured";
}

// The cookie store belongs to the client object. The caller passes no Cookie header in any of
// these requests, so one that arrives can come only from the store.
TEST(KelmCurlHttpClient, CookiesOfOneAnswerGoWithTheClientsLaterRequestsOnly)
{
    LoopbackFake fake("transport", Https());
    const KelmCurlHttpClient client(TrustingTestCa());
    EXPECT_EQ(
        200,
        client.MakeHttpRequest(fake.Url("/cookie?name=sid&value=abc123"), HttpMethod::HTTP_GET, {}, "").m_responseCode);
    client.MakeHttpRequest(fake.Url("/echo"), HttpMethod::HTTP_POST, {}, "x=1");
    client.MakeHttpRequest(fake.Url("/echo"), HttpMethod::HTTP_GET, {}, "");
    const KelmCurlHttpClient other(TrustingTestCa());
    other.MakeHttpRequest(fake.Url("/echo"), HttpMethod::HTTP_GET, {}, "");

    // Copied before the refused request below, so the log holds four entries: the one that sets
    // the cookie, two later ones of the same client and one of the new client.
    const std::vector<LoggedRequest> received = fake.Requests();
    ASSERT_EQ(4u, received.size());
    EXPECT_EQ((std::vector<std::string>{"sid=abc123"}), received[1].HeaderValues("Cookie"));
    EXPECT_EQ((std::vector<std::string>{"sid=abc123"}), received[2].HeaderValues("Cookie"));
    EXPECT_FALSE(received[3].HasHeader("Cookie")) << "a new client starts without cookies";

    // Mend: the trace line of a failed status held the Set-Cookie value (and the whole body).
    const HttpResponse refused = client.MakeHttpRequest(fake.Url("/cookie?name=sid&value=SECRET-SESSION&status=401"),
                                                        HttpMethod::HTTP_GET, {}, "");
    // Records down to trace level, because the line under test is written at that level.
    OvrinTest::RecordingLogger log(Ovrin::Support::LOG_TRACE);
    EXPECT_EQ(
        "Login failed. Response code: 401",
        KelmTest::ConnectionErrorOf([&] { KelmHttpClient::CheckHttpResponseStatus(&log, refused, "Login failed."); }));
    ASSERT_EQ(1u, log.lines.size());
    // The name and the line breaks around it stay and only the value is masked, so the trace still
    // shows that a cookie was set.
    EXPECT_NE(std::string::npos, log.lines[0].find("\r\nSet-Cookie: *****\r\n")) << log.lines[0];
    // Searches the whole line, so the value is also found if it came in by way of the body.
    EXPECT_EQ(std::string::npos, log.lines[0].find("SECRET-SESSION")) << log.lines[0];
}

// Mend: without a list set on every request, the handle kept a pointer to the freed list of the request before
// (libcurl read freed memory; the sanitizer build reports it).
TEST(KelmCurlHttpClient, ARequestWithoutHeadersSendsNoneOfTheRequestBefore)
{
    LoopbackFake fake("transport", Https());
    const KelmCurlHttpClient client(TrustingTestCa());
    // Leaves something of each kind behind on the handle: a default header with another value, a
    // header of its own, the POST method and a body.
    client.MakeHttpRequest(fake.Url("/echo"), HttpMethod::HTTP_POST,
                           {{"Accept", "application/json"}, {"X-First-Request", "stale-if-sent"}}, "a=1");
    client.MakeHttpRequest(fake.Url("/echo"), HttpMethod::HTTP_GET, {}, "");
    const std::vector<LoggedRequest> received = fake.Requests();
    ASSERT_EQ(2u, received.size());
    EXPECT_TRUE(received[0].HasHeader("X-First-Request"));
    EXPECT_FALSE(received[1].HasHeader("X-First-Request"));
    // Compared by value and not by absence, because libcurl sends an Accept header of its own when
    // none is given.
    EXPECT_NE((std::vector<std::string>{"application/json"}), received[1].HeaderValues("Accept"));
    // The method and the body must be set anew as well; a handle still in POST mode would not log
    // "GET|".
    EXPECT_EQ("GET|", received[1].method + "|" + received[1].body);
}

// By default the caller sees the last answer of the chain. With NEVER the 302 itself is the
// result, and it becomes an error only when the caller passes it to CheckHttpResponseStatus.
TEST(KelmCurlHttpClient, RedirectsAreFollowedUnlessNeverAndTheStatusCheckFailsA302)
{
    LoopbackFake fake("transport", Https());
    const KelmCurlHttpClient following(TrustingTestCa());
    const HttpResponse followed =
        following.MakeHttpRequest(fake.Url("/redirect?code=302&to=/redirected"), HttpMethod::HTTP_GET, {}, "");
    EXPECT_EQ(200, followed.m_responseCode);
    // The body is that of the final answer alone, with no "moved" before it, while the header text
    // below gathers the lines of both answers.
    EXPECT_EQ("final", followed.m_responseBody);
    EXPECT_NE(std::string::npos, followed.m_responseHeader.find("X-Repeated: from-redirect"))
        << "the header lines of every response";

    HttpClientConfig config = TrustingTestCa();
    config.m_followRedirects = FollowRedirects::NEVER;
    const KelmCurlHttpClient never(config);
    for (HttpMethod method : {HttpMethod::HTTP_GET, HttpMethod::HTTP_POST})
    {
        const HttpResponse response =
            never.MakeHttpRequest(fake.Url("/redirect?code=302&to=/redirected"), method, {}, "a=1");
        EXPECT_EQ(302, response.m_responseCode);
        EXPECT_EQ("moved", response.m_responseBody);
        // The status is appended to the caller's message, and the check works without a logger.
        EXPECT_EQ("Sign-in failed. Response code: 302",
                  KelmTest::ConnectionErrorOf(
                      [&] { KelmHttpClient::CheckHttpResponseStatus(nullptr, response, "Sign-in failed."); }));
    }
    // Three requests asked for the redirect: one of the first client, and a GET and a POST of the
    // second. Had NEVER been ignored, the count would be above 1.
    EXPECT_EQ(1u, fake.RequestsTo("/redirected").size()) << "only the following client went on";
}

// Mend: redirects go to https only, and a POST's body (passwords, client secrets) never goes to another origin.
TEST(KelmCurlHttpClient, RedirectsStayOnHttpsAndAPostBodyStaysWithItsOrigin)
{
    // The port is part of an origin, so a second fake on another port counts as another origin
    // even on the same host.
    LoopbackFake first("transport", Https());
    LoopbackFake second("transport", Https());
    LoopbackFake plain("transport");
    const std::string elsewhere = second.Url("/echo");
    const std::string toHttp = plain.Url("/echo");
    // libcurl holds back a caller's Authorization and Cookie headers when a redirect leads to
    // another host or port, but passes other headers on. X-Custom shows that the header list
    // itself still travels.
    const Headers headers = {{"Authorization", "Bearer t"}, {"Cookie", "c=1"}, {"X-Custom", "kept"}};
    const std::string secret = "client_secret=s3cret";
    // One row for each redirect. A redirect that the client declines gives its own status as the
    // outcome, such as "307"; one to http is refused by libcurl as an unsupported protocol and
    // raises an error.
    const struct
    {
        const char* pins;
        HttpMethod method;
        std::string code;
        std::string to;
        std::string outcome;
        const LoopbackFake* reached; // where the request ends, null: nowhere past the first
        const char* arrives;         // method and body that arrive there
        bool credentialHeaders;      // Authorization and Cookie arrive too
    } cases[] = {
        {"a 307 to the same origin keeps method and body", HttpMethod::HTTP_POST, "307", "/echo", "200", &first,
         "POST|client_secret=s3cret", true},
        {"a 307 to another origin is not followed", HttpMethod::HTTP_POST, "307", elsewhere, "307", nullptr, "", false},
        {"a 308 to another origin is not followed", HttpMethod::HTTP_POST, "308", elsewhere, "308", nullptr, "", false},
        {"a 303 to another origin goes on as a GET without the body", HttpMethod::HTTP_POST, "303", elsewhere, "200",
         &second, "GET|", false},
        {"a 302 to the same origin goes on as a GET", HttpMethod::HTTP_POST, "302", "/echo", "200", &first, "GET|",
         true},
        {"a GET follows a 307 to another origin", HttpMethod::HTTP_GET, "307", elsewhere, "200", &second, "GET|",
         false},
        {"a GET is not redirected to http", HttpMethod::HTTP_GET, "302", toHttp,
         TransferError(CURLE_UNSUPPORTED_PROTOCOL), nullptr, "", false},
        {"a POST is not redirected to http", HttpMethod::HTTP_POST, "307", toHttp,
         TransferError(CURLE_UNSUPPORTED_PROTOCOL), nullptr, "", false},
        {"nor is its GET after a 303", HttpMethod::HTTP_POST, "303", toHttp, TransferError(CURLE_UNSUPPORTED_PROTOCOL),
         nullptr, "", false},
    };
    // Shared by all rows, so a refused redirect must not leave anything on the handle that changes
    // the next row's request.
    const KelmCurlHttpClient client(TrustingTestCa());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pins);
        for (const LoopbackFake* fake : {&first, &second, &plain})
            fake->Reset();
        // Asking for the count makes a connection of its own. If this reads 5 and nothing else
        // connects, the next reading is 6; a connection of the client in between would make it 7.
        // The request log alone would miss a client that connects and sends nothing.
        const int64_t secondConnections = second.Connections();
        const int64_t plainConnections = plain.Connections();
        EXPECT_EQ(c.outcome, Outcome(client, first.Url("/redirect?code=" + c.code + "&to=" + c.to), c.method, headers,
                                     c.method == HttpMethod::HTTP_POST ? secret : ""));
        // Rows that end at the second fake must connect to it, so the check applies to the others
        // only.
        if (c.reached != &second)
        {
            EXPECT_TRUE(second.Requests().empty());
            EXPECT_EQ(secondConnections + 1, second.Connections()) << "no connection but this count's own";
        }
        EXPECT_TRUE(plain.Requests().empty());
        EXPECT_EQ(plainConnections + 1, plain.Connections()) << "no connection but this count's own";
        // These rows have no arriving request to look at.
        if (c.reached == nullptr)
            continue;
        // Selecting by path leaves out the request to /redirect, which the first fake logs too
        // when the redirect leads back to it.
        const std::vector<LoggedRequest> arrived = c.reached->RequestsTo("/echo");
        ASSERT_EQ(1u, arrived.size());
        // After a 307 to the same origin this reads "POST|client_secret=s3cret"; after a 303 it
        // reads "GET|", the body being dropped with the method.
        EXPECT_EQ(c.arrives, arrived[0].method + "|" + arrived[0].body);
        EXPECT_EQ((std::vector<std::string>{"kept"}), arrived[0].HeaderValues("X-Custom"));
        EXPECT_EQ(c.credentialHeaders, arrived[0].HasHeader("Authorization"));
        EXPECT_EQ(c.credentialHeaders, arrived[0].HasHeader("Cookie"));
    }
}

// The time-out choice: a peer that takes the request and says nothing would otherwise hold the connect for ever.
TEST(KelmCurlHttpClient, APeerThatStaysSilentEndsTheRequestAfterTheTimeOut)
{
    LoopbackFake fake("transport", Https());
    HttpClientConfig config = TrustingTestCa();
    config.m_timeout = 1000;
    const KelmCurlHttpClient client(config);
    // The fake accepts the connection and then sends no answer, so the limit has to cover the wait
    // for the response and not just connecting.
    EXPECT_EQ(TransferError(CURLE_OPERATION_TIMEDOUT),
              Outcome(client, fake.Url("/silent?for=60"), HttpMethod::HTTP_GET));
    EXPECT_EQ(TransferError(CURLE_OPERATION_TIMEDOUT),
              Outcome(client, fake.Url("/silent?for=60"), HttpMethod::HTTP_POST, {}, "a=1"));
    EXPECT_EQ("200", Outcome(client, fake.Url("/echo"), HttpMethod::HTTP_GET)) << "the client stays usable";
}

// The rows vary the CA file, the host the certificate is for and the verify flag. An unknown
// issuer and a wrong host name give the same libcurl error, and turning verification off has to
// lift both checks.
TEST(KelmCurlHttpClient, CertificatesAreCheckedUnlessVerificationIsOff)
{
    LoopbackFake trusted("transport", Https());
    LoopbackFake wrongHost("transport", Https("wronghost"));
    const std::string refused = TransferError(CURLE_PEER_FAILED_VERIFICATION);
    const struct
    {
        const char* pins;
        const LoopbackFake* fake;
        const char* caFile; // null: the test CA
        bool verify;
        std::string outcome;
    } cases[] = {
        {"the test CA", &trusted, nullptr, true, "200"},
        {"a bundle without the test CA", &trusted, "/etc/ssl/certs/ca-certificates.crt", true, refused},
        {"an untrusted certificate with verification off", &trusted, "/etc/ssl/certs/ca-certificates.crt", false,
         "200"},
        {"another host's certificate", &wrongHost, nullptr, true, refused},
        {"another host's certificate with verification off", &wrongHost, nullptr, false, "200"},
    };
    for (const auto& c : cases)
    {
        HttpClientConfig config = TrustingTestCa();
        if (c.caFile != nullptr)
            config.m_caFile = c.caFile;
        config.m_verifySSL = c.verify;
        // Each row gets a client of its own, so no connection opened under another row's settings
        // can be reused and hide a failed check.
        EXPECT_EQ(c.outcome, Outcome(KelmCurlHttpClient(config), c.fake->Url("/echo"), HttpMethod::HTTP_GET)) << c.pins;
    }
}

/// A TLS server of the openssl program that speaks TLS 1.1 at most, on a fixed port of the test's own network
/// namespace; stopped with the scope.
class Tls11Server
{
public:
    // Fixed so that Url() can be static. Two servers cannot listen on it at the same time.
    static constexpr uint16_t PORT = 40443;

    // Returns only once the port accepts connections, so a test can connect right after the
    // declaration.
    Tls11Server()
    {
        const std::string ca = CloudTest::TestCaDirectory();
        // OpenSSL's stricter security levels rule out TLS 1.1, hence level 0. With -www the server
        // answers with a status page, so a client that wrongly completed the handshake would get a
        // response instead of waiting.
        std::vector<std::string> arguments = {"/usr/bin/openssl",
                                              "s_server",
                                              "-quiet",
                                              "-www",
                                              "-tls1_1",
                                              "-cipher",
                                              "DEFAULT@SECLEVEL=0",
                                              "-accept",
                                              "127.0.0.1:" + std::to_string(PORT),
                                              "-cert",
                                              ca + "/server.crt",
                                              "-key",
                                              ca + "/server.key"};
        // Holds pointers into the strings above, which must neither move nor be changed before the
        // spawn. posix_spawn takes pointers to non-const characters, hence data().
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        // The argument list must end with a null pointer.
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Discards the server's standard output only; its error messages still reach the test's
        // output.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        // Returns the error number itself and 0 on success. The path is absolute because
        // posix_spawn does not search PATH.
        const int spawned = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0)
            throw std::runtime_error("cannot start openssl s_server");
        WaitUntilListening();
    }
    // Waits for the process after the signal, so that it leaves no zombie and has given up the
    // port when the scope ends.
    ~Tls11Server()
    {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    // A copy would signal and wait for the same process a second time.
    Tls11Server(const Tls11Server&) = delete;
    Tls11Server& operator=(const Tls11Server&) = delete;

    static std::string Url() { return "https://127.0.0.1:" + std::to_string(PORT) + "/"; }

private:
    void WaitUntilListening() const
    {
        // 500 attempts with a pause of 20 ms make the 10 s named in the error below.
        for (int attempt = 0; attempt < 500; ++attempt)
        {
            // A new socket for each attempt, because one whose connect failed cannot portably be
            // used again.
            const int probe = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(PORT);
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            const bool listening = 0 == connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address));
            close(probe);
            if (listening)
                return;
            // With WNOHANG the call gives 0 while the server runs and its id once it has ended,
            // for example because the port was taken. This ends the wait early.
            if (waitpid(m_pid, nullptr, WNOHANG) == m_pid)
                throw std::runtime_error("openssl s_server ended before it listened");
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        throw std::runtime_error("openssl s_server did not listen within 10 s");
    }

    // Holds -1 until the spawn sets it. A failed spawn throws from the constructor, so the
    // destructor does not run and kill never gets -1, which would address every process the user
    // may signal.
    pid_t m_pid = -1;
};

// Mend: the client asked for TLS 1.0 or later. Even with OpenSSL's own floor lowered for the process (security level
// 0, which permits TLS 1.0 and 1.1), a server that speaks no TLS 1.2 is refused.
TEST(KelmCurlHttpClient, AServerWithoutTls12IsRefused)
{
    Tls11Server server;
    CloudTest::TemporaryDirectory folder;
    // Under this name the probe finds the test CA as its default file, so a refusal cannot come
    // from a missing CA.
    std::filesystem::copy_file(CloudTest::TestCaFile(), folder.Path() / "cacerts.pem");
    const std::filesystem::path lowFloor = folder.Path() / "openssl.cnf";
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the commands below read it.
    std::ofstream(lowFloor) << "openssl_conf = openssl_init\n[openssl_init]\nssl_conf = ssl_section\n"
                               "[ssl_section]\nsystem_default = system_default_section\n"
                               "[system_default_section]\nMinProtocol = TLSv1\nCipherString = DEFAULT@SECLEVEL=0\n";
    // Given to the probe alone: OpenSSL reads this variable when a process initialises the
    // library, so setting it in the running test could come too late.
    const std::vector<std::string> environment = {"OPENSSL_CONF=" + lowFloor.string()};

    // The control: under the same configuration the openssl client does complete a TLS 1.1
    // handshake. Without it, the refusal below could just as well come from OpenSSL's own floor or
    // a broken server.
    const CloudTest::CommandResult handshake = CloudTest::RunCommand(
        "OPENSSL_CONF=" + lowFloor.string() + " /usr/bin/openssl s_client -brief -tls1_1 -connect 127.0.0.1:" +
        std::to_string(Tls11Server::PORT) + " </dev/null 2>&1");
    ASSERT_NE(std::string::npos, handshake.output.find("Protocol version: TLSv1.1")) << "the server speaks TLS 1.1\n"
                                                                                     << handshake.output;
    // With OpenSSL's floor out of the way, the failed handshake shows the minimum that the client
    // sets itself.
    EXPECT_EQ("error=" + TransferError(CURLE_SSL_CONNECT_ERROR) + "\n",
              KelmTest::RunProbe(folder.Path(), {"get=" + Tls11Server::Url()}, environment));
}

// The two probe runs differ only in whether their folder holds cacerts.pem.
TEST(KelmCurlHttpClient, WithoutACaFileTheDefaultBesideTheLibraryIsUsedElseTheSystemBundle)
{
    LoopbackFake fake("transport", Https());
    CloudTest::TemporaryDirectory withTestCa;
    std::filesystem::copy_file(CloudTest::TestCaFile(), withTestCa.Path() / "cacerts.pem");
    EXPECT_EQ("status=200\n", KelmTest::RunProbe(withTestCa.Path(), {"get=" + fake.Url("/echo")}));

    CloudTest::TemporaryDirectory withoutFile;
    EXPECT_EQ("error=" + TransferError(CURLE_PEER_FAILED_VERIFICATION) + "\n",
              KelmTest::RunProbe(withoutFile.Path(), {"get=" + fake.Url("/echo")}))
        << "the system bundle does not trust the test CA";
    // Only the first run's request arrives; the second ends in the handshake, before any HTTP is
    // sent.
    EXPECT_EQ(1u, fake.Requests().size());
}

TEST(KelmCurlHttpClient, AProxyIsUsedOnlyWhenConfigured)
{
    LoopbackFake fake("transport", Https());
    LoopbackFake::Options proxyOptions;
    // Read as a signed 16-bit number, 40000 would turn into -25536.
    proxyOptions.port = 40000; // above 32767: the port reaches libcurl whole
    LoopbackFake proxy("proxy", proxyOptions);
    {
        const std::string proxyUrl = "http://127.0.0.1:" + std::to_string(proxy.Port());
        // libcurl consults these variables for an https address when no proxy is set on the
        // handle, so all three spellings point at the fake proxy. They last until the end of the
        // block.
        OvrinTest::ScopedEnv https("https_proxy", proxyUrl);
        OvrinTest::ScopedEnv upper("HTTPS_PROXY", proxyUrl);
        OvrinTest::ScopedEnv all("ALL_PROXY", proxyUrl);
        EXPECT_EQ("200", Outcome(KelmCurlHttpClient(TrustingTestCa()), fake.Url("/echo"), HttpMethod::HTTP_GET));
        EXPECT_TRUE(proxy.Requests().empty()) << "an empty proxy host ignores the environment's proxies";
    }

    // Drops the direct request above, so that the last count covers only what came through the
    // proxy.
    fake.Reset();
    HttpClientConfig config = TrustingTestCa();
    config.m_httpsProxyHost = "127.0.0.1";
    config.m_httpsProxyPort = 40000;
    config.m_httpsProxyUserName = "proxyuser";
    config.m_httpsProxyPassword = "proxypass";
    EXPECT_EQ("200", Outcome(KelmCurlHttpClient(config), fake.Url("/echo"), HttpMethod::HTTP_POST, {}, "a=1"));
    const std::vector<LoggedRequest> tunnelled = proxy.Requests();
    ASSERT_EQ(1u, tunnelled.size());
    // The proxy sees just the host and port to connect to; the path and the body travel encrypted
    // inside the tunnel.
    EXPECT_EQ("CONNECT 127.0.0.1:" + std::to_string(fake.Port()), tunnelled[0].method + " " + tunnelled[0].target);
    EXPECT_EQ("auth=Basic cHJveHl1c2VyOnByb3h5cGFzcw==", tunnelled[0].verdict) << "proxyuser:proxypass";
    EXPECT_EQ(1u, fake.Requests().size()) << "through the tunnel";
}

TEST(KelmCurlHttpClient, AFailedTransferRaisesLibcurlsText)
{
    // A port just given back by the kernel: nothing listens there.
    const int socketFd = socket(AF_INET, SOCK_STREAM, 0);
    // Zero-initialised, so the port is 0 and bind lets the kernel choose a free one.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ASSERT_EQ(0, bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof(address)));
    // Writes the chosen port back into the address, in network byte order; ntohs turns it round
    // for the URL.
    ASSERT_EQ(0, getsockname(socketFd, reinterpret_cast<sockaddr*>(&address), &length));
    close(socketFd);
    const std::string url = "https://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/echo";

    const KelmCurlHttpClient client(TrustingTestCa());
    EXPECT_EQ(TransferError(CURLE_COULDNT_CONNECT), Outcome(client, url, HttpMethod::HTTP_GET));
    EXPECT_EQ(TransferError(CURLE_COULDNT_CONNECT), Outcome(client, url, HttpMethod::HTTP_POST, {}, "a=1"));
}
} // namespace kelm_curl_http_client_test
