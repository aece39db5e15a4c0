// The local redirect listener against curl and raw loopback clients: the fixed pages byte for byte, the code and the
// SAML response it keeps, what it refuses, its time-out, the port it binds, its parser kept across connections, a peer
// that resets, and a host application holding more than 1024 descriptors. The listener reads in one-second windows:
// the tests wait for it, never time it.
#include "DriverKelmSupport/Http/WEBServer.h"

#include "DriverKelmSupport/KelmTestCommon.h"
#include "KelmListenerTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>

#include <cerrno>
#include <string>
#include <vector>

namespace kelm_listener_test
{
using KelmListenerTest::Connect;
using KelmListenerTest::Curl;
using KelmListenerTest::FAILURE_PAGE;
using KelmListenerTest::ReadToEnd;
using KelmListenerTest::Started;
using KelmListenerTest::SUCCESS_PAGE;
using Ovrin::DriverKelmSupport::WEBServer;

/// A listener expecting the state "xyz" on a port of the system's choice, for at most the seconds given.
struct Listener
{
    explicit Listener(const char* in_timeout, const char* in_port = "0") : timeout(in_timeout), port(in_port) {}

    std::string state = "xyz";
    std::string timeout;
    std::string port;
    WEBServer server{nullptr, state, port, timeout};
};

TEST(KelmListener, AFormPostGetsTheSuccessPageByteForByte)
{
    const std::string saml(10 * 1024, 'P'); // about six one-second windows to read
    const struct
    {
        std::string body;
        std::string code;
        std::string samlResponse;
        const char* pins;
    } cases[] = {
        {"code=abc&state=xyz", "abc", "", "the authorization code of the expected state"},
        {"code=abc&state=forged", "", "", "a post with another state completes but keeps no code"},
        {"SAMLResponse=" + saml + "%2B&RelayState=r", "", saml + "%2B", "a 10 KB SAML response, still encoded"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pins);
        Listener listener("120");
        const int port = Started(listener.server);
        EXPECT_NE(0, port) << "port 0 binds a port of the system's choice";
        EXPECT_EQ(SUCCESS_PAGE, Curl(port, c.body));
        listener.server.Join(); // ends after the first complete request, long before its time-out
        EXPECT_FALSE(listener.server.IsTimeout());
        EXPECT_EQ(c.code, listener.server.GetCode());
        EXPECT_EQ(c.samlResponse, listener.server.GetSamlResponse());
    }
}

TEST(KelmListener, RefusedRequestsGetTheFailurePageAndTheListenerGoesOn)
{
    Listener listener("120");
    const int port = Started(listener.server);
    EXPECT_EQ(FAILURE_PAGE, Curl(port, "", true)) << "a GET";
    EXPECT_EQ(FAILURE_PAGE, Curl(port, "code=abc&state=xyz", false, "/other/")) << "another path";
    EXPECT_EQ(SUCCESS_PAGE, Curl(port, "code=abc&state=xyz")) << "a refused request line leaves nothing behind";
    listener.server.Join();
    EXPECT_EQ("abc", listener.server.GetCode());
}

TEST(KelmListener, ARequestOverTheCapIsCutAndRefused)
{
    Listener listener("10");
    const int port = Started(listener.server);
    // With curl's head the request passes 16384 bytes in its ninth window, which reads its last bytes: the reply is
    // not lost to a reset for unread data.
    EXPECT_EQ(FAILURE_PAGE, Curl(port, "code=abc&state=xyz&pad=" + std::string(16300, 'x')));
    listener.server.Join();
    EXPECT_FALSE(listener.server.IsTimeout());
    EXPECT_EQ("", listener.server.GetCode());
}

TEST(KelmListener, ASilentConnectionIsClosedWithoutAReply)
{
    Listener listener("3");
    const int port = Started(listener.server);
    EXPECT_TRUE(KelmTest::TestPlugin(KelmTest::EmptyConfiguration()).WaitForServer(listener.server))
        << "already listening: at the first check";
    const int silent = Connect(port);
    ASSERT_NE(-1, silent);
    EXPECT_EQ("", ReadToEnd(silent)) << "closed after a window without a byte";
    close(silent);
    listener.server.Join();
    EXPECT_FALSE(listener.server.IsTimeout()) << "the connection was accepted";
    EXPECT_EQ("", listener.server.GetCode());
}

TEST(KelmListener, WithoutAConnectionItTimesOutAndOnlyLoopbackReachesIt)
{
    Listener listener("2");
    const int port = Started(listener.server);
    errno = 0;
    EXPECT_EQ(-1, Connect(port, "127.0.0.2")) << "bound to 127.0.0.1 only";
    EXPECT_EQ(ECONNREFUSED, errno);
    listener.server.Join();
    EXPECT_TRUE(listener.server.IsTimeout());
    EXPECT_EQ("", listener.server.GetCode());
    EXPECT_EQ("", listener.server.GetSamlResponse());
}

TEST(KelmListener, APortInUseNeverListens)
{
    const int taken = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    setsockopt(taken, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(0, bind(taken, reinterpret_cast<sockaddr*>(&address), sizeof(address)));
    ASSERT_EQ(0, listen(taken, 1));
    socklen_t length = sizeof(address);
    getsockname(taken, reinterpret_cast<sockaddr*>(&address), &length);

    Listener listener("30", std::to_string(ntohs(address.sin_port)).c_str());
    KelmTest::TestPlugin plugin(KelmTest::EmptyConfiguration());
    listener.server.LaunchServer();
    EXPECT_EQ("Server couldn't start listening.",
              KelmTest::ConnectionErrorOf([&] { plugin.WaitForServer(listener.server); }));
    listener.server.Join();
    EXPECT_FALSE(listener.server.IsListening());
    close(taken);
}

TEST(KelmListener, APeerResettingBeforeTheReplyLeavesTheProcessAlive)
{
    Listener listener("120");
    const int port = Started(listener.server);
    const int peer = Connect(port);
    ASSERT_NE(-1, peer);
    const std::string request = "POST /zelvane/ HTTP/1.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                                "Content-Length: 18\r\n\r\ncode=abc&state=xyz";
    ASSERT_EQ(static_cast<ssize_t>(request.size()), send(peer, request.data(), request.size(), MSG_NOSIGNAL));
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // read in the listener's first window
    const linger reset{1, 0};
    setsockopt(peer, SOL_SOCKET, SO_LINGER, &reset, sizeof(reset));
    close(peer); // a reset: the listener's reply goes to a connection that is gone
    listener.server.Join();
    EXPECT_EQ("abc", listener.server.GetCode()) << "the request was complete; the reply's failure raised no SIGPIPE";
}

TEST(KelmListener, AJunkConnectionFirstPoisonsTheParserForTheRest)
{
    // One parser serves the listener's whole life: a request that stops among its headers leaves it expecting header
    // lines, so the next request's request line is refused as a header line without a colon.
    Listener listener("6");
    const int port = Started(listener.server);
    const int junk = Connect(port);
    ASSERT_NE(-1, junk);
    const std::string partial = "POST /zelvane/ HTTP/1.1\r\nHost: x\r\n";
    send(junk, partial.data(), partial.size(), MSG_NOSIGNAL);
    shutdown(junk, SHUT_WR);
    EXPECT_EQ(FAILURE_PAGE, ReadToEnd(junk)) << "a request that ended early";
    close(junk);
    EXPECT_EQ(FAILURE_PAGE, Curl(port, "code=abc&state=xyz")) << "a good request after it is refused";
    listener.server.Join();
    EXPECT_EQ("", listener.server.GetCode());
}

TEST(KelmListener, ListensWhileTheApplicationHoldsMoreThan1024Descriptors)
{
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    if (limit.rlim_cur < 2048)
    {
        limit.rlim_cur = std::min<rlim_t>(2048, limit.rlim_max);
        ASSERT_EQ(0, setrlimit(RLIMIT_NOFILE, &limit));
    }
    std::vector<int> held;
    for (int i = 0; i < 1100; ++i)
        held.push_back(open("/dev/null", O_RDONLY | O_CLOEXEC));
    ASSERT_GT(held.back(), 1100);

    Listener listener("120");
    const int port = Started(listener.server);
    EXPECT_EQ(SUCCESS_PAGE, Curl(port, "code=abc&state=xyz"));
    listener.server.Join();
    EXPECT_EQ("abc", listener.server.GetCode());
    for (int descriptor : held)
        close(descriptor);
}
} // namespace kelm_listener_test
