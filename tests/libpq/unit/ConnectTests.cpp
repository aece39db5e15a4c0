// Connection establishment against scripted backends and an in-test HTTP CONNECT proxy on loopback.
#include "libpq/pq_conn.h"
#include "libpq/pq_fe.h"
#include "libpq/pq_port.h"
#include "libpq/pq_proxy.h"
#include "libpq/support/TestConnections.h"
#include "libpq/support/WireBuilder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace
{
using namespace LibpqTest;

// Kept in host byte order, so the word read off the wire has to go through ntohl before it is
// compared with this.
constexpr uint32_t SSL_REQUEST_CODE = 80877103;

// `body` is the start-up packet without its length word. A TLS request consists of nothing but the
// four-byte code, while a real start-up packet has its parameters after the version word, so the
// size test alone already tells most packets apart.
bool isSslRequest(const std::string& body)
{
    if (body.size() != 4)
        return false;
    uint32_t code;
    // Copied out instead of read through a cast pointer, because the string's buffer need not be
    // aligned for a uint32_t.
    memcpy(&code, body.data(), 4);
    return ntohl(code) == SSL_REQUEST_CODE;
}

// What a scripted backend saw.
struct Seen
{
    // Handlers fill the record while the test thread is still inside the connect, so their writes
    // take this lock. Tests that read without it mostly do so after the LoopbackServer has gone
    // out of scope.
    std::mutex lock;
    // The packet bodies without the length word: the protocol version comes first, then the
    // parameter pairs. A TLS request is counted in `sslRequests` and does not appear here.
    std::vector<std::string> startups;
    std::vector<std::string> clientBytes; // after the start-up, per connection
    int sslRequests = 0;
};

// A backend that refuses TLS, records the start-up packet, sends `reply` and then records what comes back.
LoopbackServer::Handler backend(Seen& seen, std::string reply)
{
    // `seen` is captured by reference and has to outlive the server, which is why tests declare
    // the Seen before the LoopbackServer. `reply` is copied, so a temporary may be passed.
    return [&seen, reply](int fd)
    {
        std::string body = readStartupPacket(fd);
        if (isSslRequest(body))
        {
            {
                std::lock_guard<std::mutex> g(seen.lock);
                seen.sslRequests++;
            }
            // The refusal is a bare byte with no length word. The client then carries on over the
            // same connection, so the packet read next is the real start-up packet, and that is
            // the one recorded.
            writeAll(fd, "N");
            body = readStartupPacket(fd);
        }
        {
            std::lock_guard<std::mutex> g(seen.lock);
            seen.startups.push_back(body);
        }
        writeAll(fd, reply);
        // Read before the lock is taken: waiting for the client's bytes while holding it would
        // block any other connection that shares the same Seen.
        std::string rest = readAvailable(fd, 300);
        std::lock_guard<std::mutex> g(seen.lock);
        seen.clientBytes.push_back(rest);
    };
}

// Expected after a refused TCP connect and after a failed proxy tunnel. Errors from a server that
// has already taken the connection, such as a login failure, come without it.
const char* const TCP_HINT = "\tIs the server running on that host and accepting TCP/IP connections?\n";

// The pairs are compared as one sequence, so a change in their order fails the test as much as a
// missing pair. `dbname` travels as "database", and `os_version`, given as an empty string, is not
// sent at all.
TEST(Connect, StartupPacketCarriesTheServiceParametersInOrder)
{
    Seen seen;
    {
        LoopbackServer server(backend(seen, loginOk()));
        pg_conn* conn = connectWith({{"host", "127.0.0.1"},
                                     {"port", server.portText()},
                                     {"user", "u"},
                                     {"dbname", "d"},
                                     {"client_protocol_version", "2"},
                                     {"driver_version", "1.0"},
                                     {"application_name", "a"},
                                     {"os_version", ""},
                                     {"sslmode", "disable"}});
        EXPECT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn);
        // A successful connect must leave no text behind, since callers may take a non-empty
        // message for a failure.
        EXPECT_STREQ(PQerrorMessage(conn), "");
        // This and the server version below are values the client has to pick out of the scripted
        // loginOk() reply, so they change together with that helper.
        EXPECT_EQ(conn->be_pid, 42);
        EXPECT_EQ(PQserverVersion(conn), 150000);
        PQfinish(conn);
    } // the server has recorded everything once it is gone
    ASSERT_EQ(seen.startups.size(), 1u);
    EXPECT_EQ(seen.sslRequests, 0);
    Pairs expected = {{"user", "u"},
                      {"database", "d"},
                      {"client_protocol_version", "2"},
                      {"driver_version", "1.0"},
                      {"application_name", "a"}};
    EXPECT_EQ(startupPairs(seen.startups[0]), expected);
    uint32_t version;
    // The first four bytes of the body are the protocol version in network byte order: major
    // number in the high half, minor in the low. Version 3.0 is 3 * 65536 + 0 = 196608.
    memcpy(&version, seen.startups[0].data(), 4);
    EXPECT_EQ(ntohl(version), 196608u);
    // Closing says goodbye with a Terminate message.
    auto sent = splitMessages(seen.clientBytes[0]);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, 'X');
}

// The same backend answers "N" in both blocks, so `sslmode` alone decides the outcome: "prefer"
// sends the start-up packet in clear on the same connection, "require" gives up with an error.
TEST(Connect, TlsRefusedByTheServer)
{
    {
        Seen seen;
        LoopbackServer server(backend(seen, loginOk()));
        pg_conn* conn =
            connectWith({{"host", "127.0.0.1"}, {"port", server.portText()}, {"user", "u"}, {"sslmode", "prefer"}});
        EXPECT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn); // "prefer" goes on without TLS
        PQfinish(conn);
        // Exactly one request: after the refusal the client must not ask again, neither on this
        // connection nor on a fresh one.
        EXPECT_EQ(seen.sslRequests, 1);
    }
    {
        Seen seen;
        LoopbackServer server(backend(seen, loginOk()));
        pg_conn* conn =
            connectWith({{"host", "127.0.0.1"}, {"port", server.portText()}, {"user", "u"}, {"sslmode", "require"}});
        EXPECT_EQ(PQstatus(conn), CONNECTION_BAD);
        EXPECT_EQ(std::string(PQerrorMessage(conn)),
                  hostPrefix(server.port()) + "Cannot enable SSL for the connection when connecting to a server that "
                                              "has not enabled SSL.\n");
        PQfinish(conn);
    }
}

// Plays one reply per case to a client that has just sent its start-up packet and compares the
// whole error text, so an extra line or a second attempt's message would fail the case as well.
TEST(Connect, ServerAnswersDuringLogin)
{
    struct Case
    {
        // In the first case 2001 is 4 for the length word plus 1997 bytes, so the message is
        // complete and its size is the reason for the refusal; its zero bytes would otherwise read
        // as authentication type 0, which is success. The lone "X" shows that a wrong type is
        // reported without a length. In "Eold-style failure" the bytes "old-" stand where the
        // length belongs and read as 1869374509, so the client has to treat them as text and put
        // them back in front of the message.
        std::string reply;
        Pairs extra;
        const char* text; // after the host prefix
    } cases[] = {
        {messageWithLength('R', 2001, std::string(1997, '\0')),
         {},
         "expected authentication request from server, but received R\n"},
        {"X", {}, "expected authentication request from server, but received X\n"},
        {authRequest(15), {}, "authentication method 15 not supported\n"},
        {authRequest(7), {}, "GSSAPI authentication not supported\n"},
        {authRequest(3), {}, "fe_sendauth: no password supplied\n"},
        {errorResponse({{'S', "FATAL"}, {'C', "28000"}, {'M', "no pg_hba.conf entry"}}),
         {},
         "FATAL:  no pg_hba.conf entry\n"},
        {std::string("Eold-style failure") + '\0', {}, "old-style failure\n"}, // length word out of range
        {authRequest(0) + errorResponse({{'S', "FATAL"}, {'C', "3D000"}, {'M', "no database"}}),
         {},
         "FATAL:  no database\n"},
        {authRequest(0) + commandComplete("SELECT 0") + readyForQuery(),
         {},
         "unexpected message from server during startup\n"},
    };
    // A new Seen and a new server for each case, so that nothing recorded or left unread by one
    // reply reaches the next.
    for (const Case& c : cases)
    {
        Seen seen;
        LoopbackServer server(backend(seen, c.reply));
        // TLS is switched off so that the scripted reply is the first thing the client reads; with
        // a TLS request in front, the connection would first go through the "N" exchange.
        Pairs pairs = {{"host", "127.0.0.1"}, {"port", server.portText()}, {"user", "u"}, {"sslmode", "disable"}};
        pg_conn* conn = connectWith(pairs);
        EXPECT_EQ(PQstatus(conn), CONNECTION_BAD) << c.text;
        EXPECT_EQ(std::string(PQerrorMessage(conn)), hostPrefix(server.port()) + c.text);
        PQfinish(conn);
    }
}

// Checks the exact bytes of the password message, so the backend is written out here: it has to
// stop after the request for a password, which the one-reply `backend` handler cannot do.
TEST(Connect, ClearTextPassword)
{
    Seen seen;
    // The scripted backend answers the password with a login once it has read it.
    LoopbackServer verifying(
        [&seen](int fd)
        {
            readStartupPacket(fd);
            writeAll(fd, authRequest(3));
            // Five bytes of header (type and length word) and seven of payload ("secret" and its
            // terminating NUL). Reading exactly that many lets the handler go on as soon as the
            // message is complete, without waiting for a pause.
            std::string answer = readExactly(fd, 5 + 7);
            std::lock_guard<std::mutex> g(seen.lock);
            // Stored before the login is sent, so the answer is already recorded when the connect
            // returns successfully.
            seen.clientBytes.push_back(answer);
            writeAll(fd, loginOk());
            readAvailable(fd, 200);
        },
        1);
    pg_conn* conn = connectWith({{"host", "127.0.0.1"},
                                 {"port", verifying.portText()},
                                 {"user", "u"},
                                 {"password", "secret"},
                                 {"sslmode", "disable"}});
    EXPECT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn);
    PQfinish(conn);
    // The server is still alive here. Its handler keeps this lock until it returns, so taking it
    // also waits for the handler to finish.
    std::lock_guard<std::mutex> g(seen.lock);
    ASSERT_EQ(seen.clientBytes.size(), 1u);
    // The length word counts itself and the payload but not the type byte: 4 + 7 = 11 = 0x0b. The
    // explicit size of 12 is needed because the literal contains NUL bytes, at the first of which
    // a plain conversion would stop.
    EXPECT_EQ(seen.clientBytes[0], std::string("p\0\0\0\x0bsecret\0", 12));
}

// Ports are paired with hosts by position in the two comma-separated lists. The same loopback
// address is given twice, so the ports are what tells the attempts apart.
TEST(Connect, HostsAreTriedInTurn)
{
    // Both refuse: the text holds each attempt after its own prefix.
    int p1 = refusedPort(), p2 = refusedPort();
    pg_conn* conn = connectWith({{"host", "127.0.0.1,127.0.0.1"},
                                 {"port", std::to_string(p1) + "," + std::to_string(p2)},
                                 {"user", "u"},
                                 {"sslmode", "disable"}});
    EXPECT_EQ(PQstatus(conn), CONNECTION_BAD);
    char refused[128];
    // The system's own text for the error is asked for at run time, because its wording depends on
    // the platform and the locale.
    std::string line = std::string(pg_strerror_r(ECONNREFUSED, refused, sizeof(refused))) + "\n" + TCP_HINT;
    EXPECT_EQ(std::string(PQerrorMessage(conn)), hostPrefix(p1) + line + hostPrefix(p2) + line);
    PQfinish(conn);

    // A server that cannot take connections now sends the connect on to the next host.
    Seen seen;
    // Both servers record into the same Seen, which works because its handlers lock it. The reply
    // carries SQLSTATE 57P03, the standard code for a server that cannot accept connections yet.
    LoopbackServer starting(backend(seen, errorResponse({{'S', "FATAL"}, {'C', "57P03"}, {'M', "starting up"}})));
    LoopbackServer ok(backend(seen, loginOk()));
    conn = connectWith({{"host", "127.0.0.1,127.0.0.1"},
                        {"port", starting.portText() + "," + ok.portText()},
                        {"user", "u"},
                        {"sslmode", "disable"}});
    EXPECT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn);
    // The first host's "starting up" error must be dropped once a later host succeeds.
    EXPECT_STREQ(PQerrorMessage(conn), "");
    EXPECT_STREQ(PQhost(conn), "127.0.0.1");
    PQfinish(conn);
}

// Two servers complete the start-up and differ in the parameters they report. The client has to
// leave the first one, although its login succeeded, and stay on the second.
TEST(Connect, ReadOnlySessionIsPassedOverForReadWrite)
{
    Seen seen;
    // Both parameters arrive before ReadyForQuery, so the client knows the session's state by the
    // time it is ready and needs no query to find out.
    std::string readOnly = authRequest(0) + parameterStatus("default_transaction_read_only", "on") +
                           parameterStatus("in_hot_standby", "on") + readyForQuery();
    std::string writable = authRequest(0) + parameterStatus("default_transaction_read_only", "off") +
                           parameterStatus("in_hot_standby", "off") + readyForQuery();
    std::string firstBytes;
    {
        // The two servers sit in an inner block so that they are gone, and their records complete,
        // before `firstSeen` is read without its lock.
        Seen firstSeen;
        {
            LoopbackServer first(backend(firstSeen, readOnly));
            LoopbackServer second(backend(seen, writable));
            pg_conn* conn = connectWith({{"host", "127.0.0.1,127.0.0.1"},
                                         {"port", first.portText() + "," + second.portText()},
                                         {"user", "u"},
                                         {"sslmode", "disable"},
                                         {"target_session_attrs", "read-write"}});
            EXPECT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn);
            PQfinish(conn);
        }
        ASSERT_EQ(firstSeen.clientBytes.size(), 1u);
        firstBytes = firstSeen.clientBytes[0];
    }
    auto sent = splitMessages(firstBytes);
    ASSERT_FALSE(sent.empty());
    // Being the first message after the start-up, the Terminate also proves that no query was sent
    // to find out whether the session is writable.
    EXPECT_EQ(sent[0].type, 'X'); // the read-only session was ended
    EXPECT_EQ(seen.startups.size(), 1u);
}

// A bad value has to give a CONNECTION_BAD object with a text that names the value or the option,
// not a null pointer or a silent default. The calls on a null connection at the end pin down what
// each accessor returns then.
TEST(Connect, BadConnectionOptionValues)
{
    struct Case
    {
        Pairs pairs;
        std::string text;
    } cases[] = {
        {{{"host", "127.0.0.1"}, {"connect_timeout", "abc"}},
         "invalid integer value \"abc\" for connection option \"connect_timeout\"\n"},
        {{{"host", "127.0.0.1"}, {"port", "70000"}}, "invalid port number: \"70000\"\n"},
        {{{"host", "127.0.0.1"}, {"port", "x"}}, "invalid integer value \"x\" for connection option \"port\"\n"},
        {{{"nonsense", "1"}}, "invalid connection option \"nonsense\"\n"},
    };
    for (const Case& c : cases)
    {
        Pairs pairs = c.pairs;
        pairs.push_back({"sslmode", "disable"});
        pairs.push_back({"user", "u"});
        // The timeout case names no port of its own. It gets one that refuses connections, so the
        // test cannot reach a server that happens to listen on the default port. The port cases
        // keep their bad port as it is.
        if (c.pairs[0].first == "host" && c.pairs.size() > 1 && c.pairs[1].first == "connect_timeout")
            pairs.push_back({"port", std::to_string(refusedPort())});
        pg_conn* conn = connectWith(pairs);
        EXPECT_EQ(PQstatus(conn), CONNECTION_BAD);
        std::string text = PQerrorMessage(conn);
        // Searched for instead of compared in full, so the case does not depend on whether the
        // error has a host prefix.
        EXPECT_NE(text.find(c.text), std::string::npos) << text;
        PQfinish(conn);
    }
    EXPECT_EQ(PQstatus(nullptr), CONNECTION_BAD);
    EXPECT_STREQ(PQerrorMessage(nullptr), "connection pointer is NULL\n");
    EXPECT_STREQ(PQsqlState(nullptr), "HY000");
    EXPECT_EQ(PQextendedProtocolVersion(nullptr), nullptr);
    EXPECT_EQ(PQtransactionStatus(nullptr), TRANS_UNKNOWN);
    // Must be accepted quietly, so that cleanup code can call it without a check of its own.
    PQfinish(nullptr);
}

// Reads from the client until it closes the connection (or `limitMs` passed).
void holdUntilClosed(int fd, int limitMs = 20000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    char buf[4096];
    while (std::chrono::steady_clock::now() < end)
    {
        // Waiting in slices of 100 ms brings the loop back to its deadline even when the client
        // stays quiet. recv is called only when poll reports something, since it could block
        // otherwise; 0 (closed) and -1 (error) both end the wait.
        struct pollfd p = {fd, POLLIN, 0};
        if (poll(&p, 1, 100) > 0 && recv(fd, buf, sizeof(buf), 0) <= 0)
            return;
    }
}

// After AuthenticationOk, ParameterStatus messages over 1,000 names, 100 values each, until the client closes the
// connection (or `limitMs` passed); never ReadyForQuery. They come faster than the client reads them: there is
// always more to read.
void floodParameters(int fd, int limitMs = 20000)
{
    std::string chunk;
    for (int round = 0; round < 100; round++)
    {
        for (int i = 0; i < 1000; i++)
            chunk += parameterStatus("flood_" + std::to_string(i), std::to_string(round));
    }
    writeAll(fd, authRequest(0));
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (std::chrono::steady_clock::now() < end)
    {
        // The chunk starts again from its beginning only after its last byte has gone out.
        // Restarting earlier would cut a message in two and the client would report a broken
        // stream instead of a time-out.
        size_t off = 0;
        while (off < chunk.size() && std::chrono::steady_clock::now() < end)
        {
            struct pollfd p = {fd, POLLOUT, 0};
            if (poll(&p, 1, 100) <= 0)
                continue;
            // A send may take just a part, hence the offset. MSG_NOSIGNAL turns a write to a
            // closed connection into an error return; without it SIGPIPE would end the whole test
            // process.
            ssize_t n = send(fd, chunk.data() + off, chunk.size() - off, MSG_NOSIGNAL);
            if (n <= 0)
                return;
            off += static_cast<size_t>(n);
        }
    }
}

// connect_timeout bounds the start-up on an address as a whole, from the connect to ReadyForQuery: it ends when
// the given seconds have passed (neither a second early nor late whatever happens on the way), once, on the one
// connection, also while the server keeps talking.
TEST(Connect, TimeOutBoundsTheWholeStartup)
{
    struct Case
    {
        const char* what;
        const char* sslmode;
        std::function<void(int fd)> backend; // runs after it has read the start-up packet
        // The TLS case would catch a timer restarted after the "N": with 2 s to go from there the
        // failure would come at 2.7 s, past the limit of 2.5 s. The flood gets a wider margin
        // because the client is busy reading when its time runs out.
        double maxLate;                      // seconds past the time-out the failure may come
    } cases[] = {
        {"a server that never answers the start-up packet", "disable", [](int fd) { holdUntilClosed(fd); }, 0.5},
        {"a server that refuses TLS after 0.7 s and then never answers", "prefer",
         [](int fd)
         {
             usleep(700000);
             writeAll(fd, "N");
             readStartupPacket(fd);
             holdUntilClosed(fd);
         },
         0.5},
        {"a server that reports parameters without end", "disable", [](int fd) { floodParameters(fd); }, 1.0},
    };
    for (const Case& c : cases)
    {
        // Counted on the server's side, where the handlers run, and read by the test thread;
        // therefore atomic.
        std::atomic<int> accepted{0};
        double seconds = 0;
        std::string text;
        int port = 0;
        {
            LoopbackServer server(
                [&](int fd)
                {
                    accepted++;
                    // Reads the first packet of the connection. With `sslmode` "prefer" that is
                    // the TLS request, which is why that case's backend reads a second one after
                    // its "N".
                    readStartupPacket(fd);
                    c.backend(fd);
                },
                2);
            // Copied out because the expected text is built after the server has gone.
            port = server.port();
            auto start = std::chrono::steady_clock::now();
            pg_conn* conn = connectWith({{"host", "127.0.0.1"},
                                         {"port", server.portText()},
                                         {"user", "u"},
                                         {"sslmode", c.sslmode},
                                         {"connect_timeout", "2"}});
            // Taken before PQfinish and before the server is torn down, so that neither adds to
            // the measured time.
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            EXPECT_EQ(PQstatus(conn), CONNECTION_BAD) << c.what;
            text = PQerrorMessage(conn);
            PQfinish(conn);
        }
        // Compared in full: a second attempt after the time-out would add its own prefix and text,
        // and the message must appear once.
        EXPECT_EQ(text, hostPrefix(port) + "timeout expired\n") << c.what;
        EXPECT_GE(seconds, 1.95) << c.what;
        EXPECT_LT(seconds, 2.0 + c.maxLate) << c.what;
        EXPECT_EQ(accepted.load(), 1) << c.what;
    }
}

// What connect_timeout left of the start-up on the address the session opened on, for the caller's first commands:
// counted from the connect to that address (an earlier address that held its own time-out does not count), none
// without a time-out.
TEST(Connect, TimeLeftOfTheAddressTheSessionOpenedOn)
{
    struct Case
    {
        const char* what;
        const char* timeout; // connect_timeout (null: none)
        int answerAfterMs;   // how long the server waits before it completes the start-up
        bool firstHolds;     // an address before it accepts and never answers
        // For the third case 3 s minus the 1 s wait leaves at most 2000 ms. In the fourth the
        // first address uses up its own 2 s; were the count kept from the very start, nothing
        // would be left, while a count from the second address gives close to 2000 ms. Without a
        // time-out the answer is -1.
        long long min, max;  // the time left right after the connect, in milliseconds
    } cases[] = {
        {"no time-out", nullptr, 0, false, -1, -1},
        {"a start-up completed at once", "3", 0, false, 2500, 3000},
        {"a start-up completed after 1 s", "3", 1000, false, 1500, 2000},
        {"the second address, after the first held its 2 s", "2", 0, true, 1500, 2000},
    };
    for (const Case& c : cases)
    {
        Seen seen;
        LoopbackServer holding(
            [](int fd)
            {
                readStartupPacket(fd);
                holdUntilClosed(fd);
            });
        LoopbackServer server(
            [&seen, &c](int fd)
            {
                // The wait comes before the start-up packet is read. The TCP connect can already
                // be complete by then, so the delay counts as part of the start-up and not as a
                // slow connect.
                usleep(static_cast<useconds_t>(c.answerAfterMs) * 1000);
                // Builds the usual handler and runs it at once on this connection.
                backend(seen, loginOk())(fd);
            });
        Pairs options = {{"host", c.firstHolds ? "127.0.0.1,127.0.0.1" : "127.0.0.1"},
                         {"port", c.firstHolds ? holding.portText() + "," + server.portText() : server.portText()},
                         {"user", "u"},
                         {"sslmode", "disable"}};
        if (c.timeout != nullptr)
            options.emplace_back("connect_timeout", c.timeout);
        pg_conn* conn = connectWith(options);
        // Read before the status is checked, so that the checks do not eat into the time left.
        const long long left = PQconnectTimeLeft(conn);
        EXPECT_EQ(PQstatus(conn), CONNECTION_OK) << c.what << ": " << PQerrorMessage(conn);
        EXPECT_GE(left, c.min) << c.what;
        EXPECT_LE(left, c.max) << c.what;
        PQfinish(conn);
    }
    EXPECT_EQ(PQconnectTimeLeft(nullptr), -1);
}

// Server parameters are kept in time linear in their number: 100,000 distinct ones at the start-up leave the
// connect well inside its time-out; a later report of a name replaces the earlier one and an empty value forgets it.
TEST(Connect, ManyParameterReportsAtStartup)
{
    std::string reply = authRequest(0) + parameterStatus("a", "1") + parameterStatus("b", "1") +
                        parameterStatus("a", "2") + parameterStatus("c", "x") + parameterStatus("c", "");
    for (int i = 0; i < 100000; i++)
        reply += parameterStatus("p" + std::to_string(i), "v" + std::to_string(i));
    reply += parameterStatus("p0", "again") + parameterStatus("server_version", "15.3") + backendKeyData(42, 4242) +
             readyForQuery('I');
    Seen seen;
    LoopbackServer server(backend(seen, reply));
    pg_conn* conn = connectWith({{"host", "127.0.0.1"},
                                 {"port", server.portText()},
                                 {"user", "u"},
                                 {"sslmode", "disable"},
                                 {"connect_timeout", "10"}});
    ASSERT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn);
    struct Expected
    {
        const char* name;
        const char* value; // null: not kept
    } expected[] = {
        {"a", "2"},           // the later report wins
        {"b", "1"},           // an earlier name the later ones leave alone
        {"c", nullptr},       // an empty value forgets the name
        {"p0", "again"},      // reported again after 100,000 others
        {"p1", "v1"},         // one of those, untouched
        {"p99999", "v99999"}, // and the last
        {"p100000", nullptr}, // never reported
    };
    for (const Expected& e : expected)
    {
        const char* value = PQparameterStatus(conn, e.name);
        if (e.value == nullptr)
            EXPECT_EQ(value, nullptr) << e.name;
        else
            EXPECT_STREQ(value, e.value) << e.name;
    }
    // "15.3" becomes 15 * 10000 + 3 = 150003.
    EXPECT_EQ(PQserverVersion(conn), 150003);
    PQfinish(conn);
}

// An HTTP CONNECT proxy: records the request, answers with the given pieces (each written apart), and when
// `thenBackend` is set speaks the protocol itself as the server behind the tunnel.
struct ProxyScript
{
    std::vector<std::string> replyPieces;
    // When false, the handler returns right after the pieces and the tunnel ends there, which is
    // how the refused replies are played.
    bool thenBackend = true;
    bool silent = false;           // never answers
    bool sslAnsweredEarly = false; // the reply pieces carry the server's answer to the TLS request
};

struct ProxyLog
{
    std::mutex lock;
    std::vector<std::string> requests;
    std::vector<std::string> startups;
};

// One handler plays both the proxy and the server behind it, so nothing has to listen on the
// address named in the CONNECT request. The log is held by reference and must outlive the server;
// the script is copied.
LoopbackServer::Handler proxy(ProxyLog& log, ProxyScript script)
{
    return [&log, script](int fd)
    {
        std::string request = readHttpRequest(fd);
        // A client that leaves without a full request adds nothing to the log. Tests for refused
        // requests rely on that when they expect the log to be empty.
        if (request.empty())
            return;
        {
            std::lock_guard<std::mutex> g(log.lock);
            log.requests.push_back(request);
        }
        if (script.silent)
        {
            // Keeps the connection open without an answer. Returning at once would show the client
            // a closed proxy, which is a different error from a time-out.
            readAvailable(fd, 4000);
            return;
        }
        for (const std::string& piece : script.replyPieces)
        {
            writeAll(fd, piece);
            // The pause lets the client read one piece before the next is written; otherwise TCP
            // could deliver them together and the split would go untested.
            usleep(50000);
        }
        if (!script.thenBackend)
            return;
        std::string body = readStartupPacket(fd);
        if (isSslRequest(body))
        {
            // If the "N" already came with the proxy's reply, a second one would be taken for the
            // first byte of the login answer.
            if (!script.sslAnsweredEarly)
                writeAll(fd, "N");
            body = readStartupPacket(fd);
        }
        {
            std::lock_guard<std::mutex> g(log.lock);
            log.startups.push_back(body);
        }
        writeAll(fd, loginOk());
        readAvailable(fd, 300);
    };
}

// The host and port name the target that goes into the CONNECT line, while `proxyport` is where
// the test server really listens. With "prefer" the client first asks for TLS through the tunnel,
// which the handler refuses.
Pairs proxied(const LoopbackServer& proxyServer, Pairs extra = {})
{
    Pairs pairs = {{"host", "127.0.0.1"}, {"port", "5439"},           {"user", "u"},
                   {"sslmode", "prefer"}, {"proxyhost", "127.0.0.1"}, {"proxyport", proxyServer.portText()}};
    pairs.insert(pairs.end(), extra.begin(), extra.end());
    return pairs;
}

// The first piece ends a line but not the headers, so a client that took one read for the whole
// reply would start the session too early. No `proxyauthtype` is given, so the expected header
// also shows that the scheme defaults to Basic and that the credentials are sent as they were
// given.
TEST(ProxyTunnel, RequestAndSplitReply)
{
    ProxyLog log;
    // The reply's status line and its blank line arrive in two writes.
    {
        LoopbackServer server(proxy(log, {{"HTTP/1.1 200 Connection established\r\n", "Via: test\r\n\r\n"}}));
        pg_conn* conn = connectWith(proxied(server, {{"proxycredentials", "abc"}}));
        EXPECT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn);
        PQfinish(conn);
    }
    ASSERT_EQ(log.requests.size(), 1u);
    EXPECT_EQ(log.requests[0], "CONNECT 127.0.0.1:5439 HTTP/1.1\r\nHost: 127.0.0.1:5439\r\n"
                               "Proxy-Authorization: Basic abc\r\n\r\n");
    ASSERT_EQ(log.startups.size(), 1u);
    EXPECT_EQ(startupPairs(log.startups[0])[0], std::make_pair(std::string("user"), std::string("u")));
}

TEST(ProxyTunnel, AcceptedAndRefusedReplies)
{
    struct Case
    {
        // "HTTP/1.1 20" is one byte short of the 12 that "HTTP/1.1 200" takes, so it holds no
        // complete status code. A 200 whose headers never reach the blank line is refused too. The
        // error quotes the reply as received, line ends included, and adds one "\n", which
        // explains the "\r\n\r\n\n".
        std::vector<std::string> pieces;
        bool accepted;
        const char* errorStart; // after the host prefix
    } cases[] = {
        {{"HTTP/1.0 200 Connection established\r\n\r\n"}, true, ""}, // HTTP/1.0 is fine
        {{"HTTP/1.1 204 No Content\n\n"}, true, ""},                 // any 2xx, bare line feeds
        {{"HTTP/1.1 407 Proxy Authentication Required\r\n\r\n"},
         false,
         "Proxy returned error: HTTP/1.1 407 Proxy Authentication Required\r\n\r\n\n"},  // not 2xx
        {{"HTTP/1.1 20"}, false, "Proxy returned error: HTTP/1.1 20\n"},                 // 11 bytes, then closed
        {{}, false, "Proxy returned error: \n"},                                         // closed without a word
        {{"HTTP/1.1 200 OK\r\n"}, false, "Proxy returned error: HTTP/1.1 200 OK\r\n\n"}, // headers never ended
        {{"SSH-2.0-OpenSSH_9.2p1\r\n\r\n"}, false, "Proxy returned error: SSH-2.0-OpenSSH_9.2p1\r\n\r\n\n"},
    };
    for (const Case& c : cases)
    {
        ProxyLog log;
        // The second member is `thenBackend`: the server behind the tunnel speaks only in the
        // cases where the reply should be accepted.
        LoopbackServer server(proxy(log, {c.pieces, c.accepted}));
        pg_conn* conn = connectWith(proxied(server, {{"proxyauthtype", "Bearer"}}));
        if (c.accepted)
        {
            EXPECT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn);
        }
        else
        {
            EXPECT_EQ(PQstatus(conn), CONNECTION_BAD);
            // Written out because hostPrefix(server.port()) would name the proxy's port, whereas
            // the error names the target of the connect.
            std::string expected =
                "connection to server at \"127.0.0.1\", port 5439 failed: " + std::string(c.errorStart) + TCP_HINT;
            EXPECT_EQ(std::string(PQerrorMessage(conn)), expected);
        }
        PQfinish(conn);
        ASSERT_EQ(log.requests.size(), 1u);
        // No credentials: no Proxy-Authorization line, whatever the scheme.
        EXPECT_EQ(log.requests[0], "CONNECT 127.0.0.1:5439 HTTP/1.1\r\nHost: 127.0.0.1:5439\r\n\r\n");
    }
}

// The proxy takes the request and then says nothing, so the wait for its reply has to be ended by
// `connect_timeout`.
TEST(ProxyTunnel, SilentProxyTimesOut)
{
    ProxyLog log;
    ProxyScript script;
    script.silent = true;
    LoopbackServer server(proxy(log, script));
    auto start = std::chrono::steady_clock::now();
    pg_conn* conn = connectWith(proxied(server, {{"connect_timeout", "2"}}));
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(PQstatus(conn), CONNECTION_BAD);
    char timedOut[128];
    // The time-out line is followed by the tunnel's own message, and the system text for ETIMEDOUT
    // joins it with no space between.
    EXPECT_EQ(std::string(PQerrorMessage(conn)),
              "connection to server at \"127.0.0.1\", port 5439 failed: timeout expired\n"
              "could not receive data from proxy server." +
                  std::string(pg_strerror_r(ETIMEDOUT, timedOut, sizeof(timedOut))) + "\n" + TCP_HINT);
    EXPECT_GE(seconds, 1.0);
    EXPECT_LT(seconds, 6.0);
    PQfinish(conn);
}

// Runs the check through a full connect with the credentials as the bad text. The empty log shows
// that the proxy got no request, not merely that the client reported an error.
TEST(ProxyTunnel, LineBreaksInRequestTextsAreRefused)
{
    ProxyLog log;
    LoopbackServer server(proxy(log, {{"HTTP/1.1 200 OK\r\n\r\n"}}));
    pg_conn* conn = connectWith(proxied(server, {{"proxycredentials", "abc\r\nX-Injected: 1"}}));
    EXPECT_EQ(PQstatus(conn), CONNECTION_BAD);
    EXPECT_NE(std::string(PQerrorMessage(conn)).find("could not send data to proxy server."), std::string::npos);
    PQfinish(conn);
    EXPECT_TRUE(log.requests.empty());
}

// A CR or LF in any text of the request would let it add headers of its own: the tunnel refuses it before a
// byte is sent, whichever text holds it.
TEST(ProxyTunnel, LineBreaksInAnyRequestTextAreRefused)
{
    struct Case
    {
        const char* what;
        // Each case spoils one text, with CR LF together as well as LF and CR alone. The last has
        // no credentials, so no Proxy-Authorization line would be written, yet its port must still
        // be checked.
        PqProxyRequest request;
    } cases[] = {
        {"host", {"db.test\r\nX-Injected: 1", "5439", "Basic", "abc", 5}},
        {"port", {"db.test", "5439\r\nX-Injected: 1", "Basic", "abc", 5}},
        {"authentication type", {"db.test", "5439", "Basic\nX-Injected: 1", "abc", 5}},
        {"credentials", {"db.test", "5439", "Basic", "abc\rX-Injected: 1", 5}},
        {"port without credentials", {"db.test", "5439\n", "Basic", "", 5}},
    };
    for (const Case& c : cases)
    {
        // Filled by the handler and read after the server's block has ended, so it needs no lock.
        std::string received;
        {
            LoopbackServer proxy([&received](int fd) { received = readAvailable(fd, 1000); });
            // The tunnel function is called directly on a plain socket, so that host and port
            // texts reach it as they are; the connection options would be checked first on the way
            // through a normal connect.
            int sock = socket(AF_INET, SOCK_STREAM, 0);
            struct sockaddr_in addr = {};
            addr.sin_family = AF_INET;
            addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            addr.sin_port = htons(static_cast<uint16_t>(proxy.port()));
            PQExpBufferData err;
            initPQExpBuffer(&err);
            // Starts at -1 so that the 0 expected below proves the function set it. Zero says that
            // no system call failed: the request was refused for its content.
            int sysErrno = -1;
            EXPECT_EQ(pqProxyTunnel(sock, reinterpret_cast<struct sockaddr*>(&addr), sizeof(addr), c.request, &err,
                                    &sysErrno),
                      -1)
                << c.what;
            EXPECT_STREQ(err.data, "could not send data to proxy server.") << c.what;
            EXPECT_EQ(sysErrno, 0) << c.what;
            termPQExpBuffer(&err);
            // Closed inside the block, so that the handler sees the end of the connection and the
            // server can finish before `received` is checked.
            close(sock);
        }
        EXPECT_EQ(received, "") << c.what;
    }
}

// The tunnel reads the proxy's reply only up to the blank line that ends its headers: the server's first byte,
// sent in the same segment as the headers, is still there for the session (here, the answer to the TLS request).
TEST(ProxyTunnel, ServerBytesBehindTheHeadersStayForTheSession)
{
    ProxyLog log;
    ProxyScript script;
    // A single piece, so the byte is written in the same call as the headers.
    script.replyPieces = {"HTTP/1.1 200 Connection established\r\nVia: test\r\n\r\nN"};
    script.sslAnsweredEarly = true;
    {
        LoopbackServer server(proxy(log, script));
        pg_conn* conn = connectWith(proxied(server, {{"connect_timeout", "3"}}));
        EXPECT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn);
        EXPECT_FALSE(conn->ssl_in_use);
        PQfinish(conn);
    }
    ASSERT_EQ(log.startups.size(), 1u);
    Pairs pairs = startupPairs(log.startups[0]);
    ASSERT_FALSE(pairs.empty());
    EXPECT_EQ(pairs[0], std::make_pair(std::string("user"), std::string("u")));
}

// The port that refuses is the proxy's, yet the expected error names the target's address and
// port, followed by the plain system text without any words about a proxy.
TEST(ProxyTunnel, RefusedProxyConnect)
{
    int port = refusedPort();
    pg_conn* conn = connectWith({{"host", "127.0.0.1"},
                                 {"port", "5439"},
                                 {"user", "u"},
                                 {"proxyhost", "127.0.0.1"},
                                 {"proxyport", std::to_string(port)},
                                 {"connect_timeout", "5"}});
    EXPECT_EQ(PQstatus(conn), CONNECTION_BAD);
    char refused[128];
    EXPECT_EQ(std::string(PQerrorMessage(conn)),
              "connection to server at \"127.0.0.1\", port 5439 failed: " +
                  std::string(pg_strerror_r(ECONNREFUSED, refused, sizeof(refused))) + "\n" + TCP_HINT);
    PQfinish(conn);
}
} // namespace

namespace
{
using namespace LibpqTest;

// A proxy whose accept queue is full never completes the TCP connect: connect_timeout bounds the wait.
TEST(ProxyTunnel, ProxyConnectIsBoundedByConnectTimeout)
{
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    struct sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<struct sockaddr*>(&addr), sizeof(addr)), 0);
    socklen_t len = sizeof(addr);
    // The address was bound with port 0, so the kernel chose a free port; it is read back here for
    // the fillers and for the `proxyport` option.
    getsockname(listener, reinterpret_cast<struct sockaddr*>(&addr), &len);
    ASSERT_EQ(listen(listener, 0), 0);
    std::vector<int> fillers;
    // With a backlog of 0 a few pending connections fill the queue. The fillers are non-blocking
    // because the ones that find no room would otherwise hang the test itself in connect.
    for (int i = 0; i < 4; i++)
    {
        int s = socket(AF_INET, SOCK_STREAM, 0);
        pg_set_noblock(s);
        connect(s, reinterpret_cast<struct sockaddr*>(&addr), sizeof(addr));
        fillers.push_back(s);
    }
    // Gives the fillers' handshakes time to finish, so that the queue is full before the measured
    // connect starts.
    usleep(100000);

    auto start = std::chrono::steady_clock::now();
    const char* keys[] = {"host", "port", "user", "proxyhost", "proxyport", "connect_timeout", nullptr};
    std::string port = std::to_string(ntohs(addr.sin_port));
    // Matched with `keys` by position and ended by a null like it. `port` has to stay alive
    // through the call, as the array holds just a pointer into it.
    const char* values[] = {"127.0.0.1", "5439", "u", "127.0.0.1", port.c_str(), "2", nullptr};
    pg_conn* conn = PQconnectdbParams(keys, values, 0);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(PQstatus(conn), CONNECTION_BAD);
    std::string text = PQerrorMessage(conn);
    EXPECT_NE(text.find("failed: timeout expired\n"), std::string::npos) << text;
    // Far below any system limit on a TCP connect, so a wait in this range was ended by the
    // option. The bounds are loose to allow for a coarse timer and a busy machine.
    EXPECT_GE(seconds, 1.0);
    EXPECT_LT(seconds, 6.0);
    PQfinish(conn);
    // The fillers stay open until the connect has failed, so that they hold their places in the
    // queue during the whole wait.
    for (int s : fillers)
        close(s);
    close(listener);
}
} // namespace
