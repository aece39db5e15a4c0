// Test harnesses: a connection object wired to one end of a socketpair, a scripted backend on a loopback port,
// and a scoped environment without the PG* variables.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

struct pg_conn;

namespace LibpqTest
{
// Writes all bytes (waiting while the socket is full); stops quietly when the peer went away.
void writeAll(int fd, const std::string& bytes);
// Reads what is there within `waitMs` (stops once the peer is quiet for that long, or closed).
std::string readAvailable(int fd, int waitMs = 50);
// Reads exactly `count` bytes, waiting at most `timeoutMs` in all; returns what arrived.
std::string readExactly(int fd, size_t count, int timeoutMs = 5000);

// A connection in CONNECTION_OK whose server end is a socket the test writes to and reads from.
class SocketPairConn
{
public:
    explicit SocketPairConn(const char* serverProtocolVersion = "0");
    ~SocketPairConn();
    SocketPairConn(const SocketPairConn&) = delete;
    SocketPairConn& operator=(const SocketPairConn&) = delete;

    void serverSends(const std::string& bytes) { writeAll(server, bytes); }
    std::string clientSent(int waitMs = 20) { return readAvailable(server, waitMs); }
    void closeServer();

    pg_conn* conn;
    int server;
};

// Notices reaching a connection's notice processor.
struct NoticeLog
{
    std::vector<std::string> texts;
    static void processor(void* arg, const char* message);
    void attach(pg_conn* conn);
};

// A listening TCP socket on 127.0.0.1 whose connections a handler serves on a thread of their own.
class LoopbackServer
{
public:
    using Handler = std::function<void(int fd)>;

    explicit LoopbackServer(Handler handler, int maxConnections = 1);
    ~LoopbackServer();
    int port() const { return m_port; }
    std::string portText() const { return std::to_string(m_port); }
    int served() const { return m_served; }

private:
    Handler m_handler;
    int m_listen;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_served{0};
    std::thread m_thread;
};

// Reads a start-up packet (or an SSL request); returns its body after the length word.
std::string readStartupPacket(int fd);
// The name/value pairs of a start-up packet body, in order.
std::vector<std::pair<std::string, std::string>> startupPairs(const std::string& body);
// Reads an HTTP request up to the blank line after its headers; empty when the client went away first.
std::string readHttpRequest(int fd);
// A port on 127.0.0.1 where nothing listens (bound, then closed).
int refusedPort();

using Pairs = std::vector<std::pair<std::string, std::string>>;

// PQconnectdbParams over keyword/value pairs (expand_dbname set); the caller finishes the connection.
pg_conn* connectWith(const Pairs& pairs);
// `base` with `changes` applied: each change replaces the option of its name; an empty value drops the option.
Pairs withChanges(Pairs base, const Pairs& changes);
// The prefix a failed attempt at 127.0.0.1 puts before its reason.
std::string hostPrefix(int port, const std::string& host = "127.0.0.1");

// Clears every PG* variable and sets HOME to a fresh temporary directory; restores both when it goes.
class CleanEnvironment
{
public:
    CleanEnvironment();
    ~CleanEnvironment();
    const std::string& home() const { return m_home; }

    // Writes a file under the temporary home with the given mode; returns its path.
    std::string writeFile(const std::string& name, const std::string& contents, mode_t mode = 0600) const;

private:
    std::map<std::string, std::string> m_saved;
    std::string m_oldHome;
    std::string m_home;
};
} // namespace LibpqTest
