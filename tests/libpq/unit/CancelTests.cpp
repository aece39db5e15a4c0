// Cancel requests: the packet, direct and through the CONNECT proxy, and the caller's error buffer.
#include "libpq/pq_conn.h"
#include "libpq/pq_conn_setup.h"
#include "libpq/pq_fe.h"
#include "libpq/pq_port.h"
#include "libpq/support/TestConnections.h"
#include "libpq/support/WireBuilder.h"

#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <vector>

namespace
{
using namespace LibpqTest;

void pointAt(SockAddr* addr, int port)
{
    auto* in = reinterpret_cast<struct sockaddr_in*>(&addr->addr);
    memset(addr, 0, sizeof(*addr));
    in->sin_family = AF_INET;
    in->sin_port = htons(static_cast<uint16_t>(port));
    in->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr->salen = sizeof(struct sockaddr_in);
}

// The CancelRequest packet: length 16, code 80877102, process id, key.
std::string cancelPacket(int pid, int key)
{
    return Body().i32(16).i32(80877102).i32(pid).i32(key).bytes();
}

TEST(Cancel, NoCancelObjectAndSmallBuffers)
{
    char buf[64];
    EXPECT_EQ(PQcancel(nullptr, buf, sizeof(buf)), 0);
    EXPECT_STREQ(buf, "PQcancel() -- no cancel object supplied");
    EXPECT_EQ(PQcancel(nullptr, buf, 10), 0);
    EXPECT_STREQ(buf, "PQcancel("); // cut to the buffer
    EXPECT_EQ(PQgetCancel(nullptr), nullptr);
    pg_conn* closed = makeEmptyPGconn(); // no socket
    EXPECT_EQ(PQgetCancel(closed), nullptr);
    freePGconn(closed);
    PQfreeCancel(nullptr);
}

TEST(Cancel, PacketReachesTheServer)
{
    std::mutex lock;
    std::string received;
    // The first connection is the session, the second the cancel request.
    LoopbackServer server(
        [&](int fd)
        {
            std::string first = readStartupPacket(fd);
            if (first.size() == 12)
            {
                std::lock_guard<std::mutex> g(lock);
                received = first;
                return;
            }
            writeAll(fd, loginOk());
            readAvailable(fd, 1000);
        },
        2);
    pg_conn* conn =
        connectWith({{"host", "127.0.0.1"}, {"port", server.portText()}, {"user", "u"}, {"sslmode", "disable"}});
    ASSERT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn);
    pg_cancel* cancel = PQgetCancel(conn);
    ASSERT_NE(cancel, nullptr);
    char buf[256] = "untouched";
    errno = 4321;
    EXPECT_EQ(PQcancel(cancel, buf, sizeof(buf)), 1) << buf;
    EXPECT_EQ(errno, 4321); // the caller's error number survives
    PQfreeCancel(cancel);
    PQfinish(conn);
    std::lock_guard<std::mutex> g(lock);
    EXPECT_EQ(std::string(Body().i32(16).bytes()) + received, cancelPacket(42, 4242));
}

TEST(Cancel, RefusedServer)
{
    SocketPairConn pc;
    pointAt(&pc.conn->raddr, refusedPort());
    pc.conn->be_pid = 7;
    pc.conn->be_key = 8;
    pg_cancel* cancel = PQgetCancel(pc.conn);
    char buf[256];
    errno = 77;
    EXPECT_EQ(PQcancel(cancel, buf, sizeof(buf)), 0);
    EXPECT_EQ(errno, 77);
    EXPECT_EQ(std::string(buf), "PQcancel() -- connect() failed: error " + std::to_string(ECONNREFUSED) + "\n");
    PQfreeCancel(cancel);
}

// A proxy that answers the CONNECT request with `reply` and then takes the cancel packet.
struct CancelProxy
{
    std::mutex lock;
    std::vector<std::string> requests;
    std::vector<std::string> packets;

    LoopbackServer::Handler handler(std::string reply)
    {
        return [this, reply](int fd)
        {
            std::string request = readHttpRequest(fd);
            if (request.empty())
                return;
            writeAll(fd, reply);
            std::string packet = readExactly(fd, 16, 3000);
            std::lock_guard<std::mutex> g(lock);
            requests.push_back(request);
            packets.push_back(packet);
        };
    }
};

TEST(Cancel, ThroughTheProxy)
{
    struct Case
    {
        std::string reply;
        int bufSize;
        int result;
        std::string text; // what the buffer holds after a failure
    } cases[] = {
        {"HTTP/1.1 200 Connection established\r\n\r\n", 256, 1, ""},
        {"HTTP/1.1 407 Proxy Authentication Required\r\n\r\n", 256, 0, "PQcancel() -- connect() failed: error 0\n"},
        {"HTTP/1.1 407 Proxy Authentication Required\r\n\r\n", 30, 0, "PQcancel() -- connect() faile"}, // cut short
    };
    for (const Case& c : cases)
    {
        CancelProxy proxy;
        {
            LoopbackServer server(proxy.handler(c.reply));
            SocketPairConn pc;
            pg_conn* conn = pc.conn;
            free(conn->connhost[0].host);
            conn->connhost[0].host = strdup("db.test");
            conn->connhost[0].port = strdup("5439");
            conn->proxyhost = strdup("127.0.0.1");
            conn->proxyport = strdup(server.portText().c_str());
            pointAt(&conn->proxy_addr, server.port());
            pointAt(&conn->raddr, 5439);
            conn->be_pid = 1234;
            conn->be_key = 5678;
            appendPQExpBufferStr(&conn->errorMessage, "earlier text\n");
            pg_cancel* cancel = PQgetCancel(conn);
            std::vector<char> buf(static_cast<size_t>(c.bufSize), 'x');
            EXPECT_EQ(PQcancel(cancel, buf.data(), c.bufSize), c.result) << buf.data();
            if (c.result == 0)
            {
                EXPECT_EQ(std::string(buf.data()), c.text);
            }
            PQfreeCancel(cancel);
            // The connection is only read.
            EXPECT_EQ(PQstatus(conn), CONNECTION_OK);
            EXPECT_STREQ(PQerrorMessage(conn), "earlier text\n");
        }
        std::lock_guard<std::mutex> g(proxy.lock);
        ASSERT_EQ(proxy.requests.size(), 1u);
        EXPECT_EQ(proxy.requests[0], "CONNECT db.test:5439 HTTP/1.1\r\nHost: db.test:5439\r\n\r\n");
        if (c.result == 1)
        {
            EXPECT_EQ(proxy.packets[0], cancelPacket(1234, 5678));
        }
    }
}

// A listening socket on 127.0.0.1 whose connections the kernel completes and nobody accepts or reads; with a full
// queue (a queue of 0 that connects of its own fill) it completes no further connect at all.
struct SilentListener
{
    explicit SilentListener(bool fullQueue)
    {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        struct sockaddr_in addr = {};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<struct sockaddr*>(&addr), sizeof(addr));
        socklen_t len = sizeof(addr);
        getsockname(fd, reinterpret_cast<struct sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
        listen(fd, fullQueue ? 0 : 8);
        for (int i = 0; fullQueue && i < 4; i++)
        {
            int s = socket(AF_INET, SOCK_STREAM, 0);
            pg_set_noblock(s);
            connect(s, reinterpret_cast<struct sockaddr*>(&addr), sizeof(addr));
            fillers.push_back(s);
        }
        usleep(100000);
    }
    ~SilentListener()
    {
        for (int s : fillers)
            close(s);
        close(fd);
    }
    int fd;
    int port;
    std::vector<int> fillers;
};

// What a cancel against a silent listener gave, and how long it took.
struct SilentOutcome
{
    int result;
    std::string text;
    double seconds;
};

// PQcancel of a connection whose server (or, through a proxy, whose proxy) is a silent listener.
SilentOutcome cancelAgainstSilentListener(bool fullQueue, bool throughProxy)
{
    SilentListener listener(fullQueue);
    SocketPairConn pc;
    pc.conn->be_pid = 7;
    pc.conn->be_key = 8;
    pointAt(&pc.conn->raddr, listener.port);
    if (throughProxy)
    {
        pc.conn->connhost[0].port = strdup("5439");
        pc.conn->proxyhost = strdup("127.0.0.1");
        pc.conn->proxyport = strdup(std::to_string(listener.port).c_str());
        pointAt(&pc.conn->proxy_addr, listener.port);
    }
    pg_cancel* cancel = PQgetCancel(pc.conn);
    char buf[256];
    const auto started = std::chrono::steady_clock::now();
    SilentOutcome outcome{PQcancel(cancel, buf, sizeof(buf)), buf, 0};
    outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    PQfreeCancel(cancel);
    return outcome;
}

// A server that takes the request and never answers or closes, one that completes no connect, and a proxy that
// never answers the CONNECT request (no connect_timeout set): each cancel is over within a few seconds. The cases
// run at the same time.
TEST(Cancel, ServerThatNeverAnswersHoldsTheCancelOnlyBriefly)
{
    const std::string timedOut = "PQcancel() -- connect() failed: error " + std::to_string(ETIMEDOUT) + "\n";
    struct Case
    {
        const char* what;
        bool fullQueue;    // the listener completes no connect
        bool throughProxy; // the listener is the connection's proxy
        int result;
        std::string text; // the buffer after a failure
    } cases[] = {
        {"the request taken, the socket never closed: sent", false, false, 1, ""},
        {"no connect completes", true, false, 0, timedOut},
        {"a proxy that never answers", false, true, 0, timedOut},
    };
    std::vector<std::future<SilentOutcome>> outcomes;
    for (const Case& c : cases)
        outcomes.push_back(std::async(std::launch::async, cancelAgainstSilentListener, c.fullQueue, c.throughProxy));
    for (size_t i = 0; i < outcomes.size(); i++)
    {
        SCOPED_TRACE(cases[i].what);
        const SilentOutcome outcome = outcomes[i].get();
        EXPECT_EQ(outcome.result, cases[i].result) << outcome.text;
        if (cases[i].result == 0)
        {
            EXPECT_EQ(outcome.text, cases[i].text);
        }
        EXPECT_LT(outcome.seconds, 8.0);
    }
}
} // namespace
