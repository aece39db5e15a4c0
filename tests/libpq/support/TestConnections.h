// Test harnesses: a connection object wired to one end of a socketpair, a scripted backend on a loopback port,
// and a scoped environment without the PG* variables.
#pragma once

#include "libpq/pq_conn.h"
#include "libpq/pq_conn_setup.h"
#include "libpq/pq_fe.h"
#include "libpq/pq_port.h"

#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace LibpqTest
{
inline void writeAll(int fd, const std::string& bytes)
{
    size_t off = 0;
    while (off < bytes.size())
    {
        ssize_t n = ::send(fd, bytes.data() + off, bytes.size() - off, MSG_NOSIGNAL);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN)
            {
                struct pollfd p
                {
                    fd, POLLOUT, 0
                };
                poll(&p, 1, 1000);
                continue;
            }
            return;
        }
        off += static_cast<size_t>(n);
    }
}

// Reads what is there within `waitMs` (stops once the peer is quiet for that long, or closed).
inline std::string readAvailable(int fd, int waitMs = 50)
{
    std::string out;
    char buf[65536];
    for (;;)
    {
        struct pollfd p
        {
            fd, POLLIN, 0
        };
        if (poll(&p, 1, waitMs) <= 0)
            break;
        ssize_t n = ::recv(fd, buf, sizeof(buf), 0);
        if (n <= 0)
            break;
        out.append(buf, static_cast<size_t>(n));
    }
    return out;
}

// Reads exactly `count` bytes, waiting at most `timeoutMs` in all; returns what arrived.
inline std::string readExactly(int fd, size_t count, int timeoutMs = 5000)
{
    std::string out;
    char buf[65536];
    while (out.size() < count)
    {
        struct pollfd p
        {
            fd, POLLIN, 0
        };
        if (poll(&p, 1, timeoutMs) <= 0)
            break;
        size_t want = count - out.size() < sizeof(buf) ? count - out.size() : sizeof(buf);
        ssize_t n = ::recv(fd, buf, want, 0);
        if (n <= 0)
            break;
        out.append(buf, static_cast<size_t>(n));
    }
    return out;
}

// A connection in CONNECTION_OK whose server end is a socket the test writes to and reads from.
class SocketPairConn
{
public:
    explicit SocketPairConn(const char* serverProtocolVersion = "0")
    {
        int fds[2];
        if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0)
            abort();
        conn = makeEmptyPGconn();
        conn->sock = fds[0];
        server = fds[1];
        pg_set_noblock(conn->sock);
        conn->status = CONNECTION_OK;
        conn->sigpipe_flag = true;
        conn->server_protocol_version = strdup(serverProtocolVersion);
        conn->nconnhost = 1;
        conn->connhost = static_cast<pg_conn_host*>(calloc(1, sizeof(pg_conn_host)));
        conn->connhost[0].host = strdup("socketpair");
        conn->whichhost = 0;
    }
    ~SocketPairConn()
    {
        PQfinish(conn);
        if (server >= 0)
            close(server);
    }
    SocketPairConn(const SocketPairConn&) = delete;
    SocketPairConn& operator=(const SocketPairConn&) = delete;

    void serverSends(const std::string& bytes) { writeAll(server, bytes); }
    std::string clientSent(int waitMs = 20) { return readAvailable(server, waitMs); }
    void closeServer()
    {
        close(server);
        server = -1;
    }

    pg_conn* conn;
    int server;
};

// Notices reaching a connection's notice processor.
struct NoticeLog
{
    std::vector<std::string> texts;
    static void processor(void* arg, const char* message) { static_cast<NoticeLog*>(arg)->texts.emplace_back(message); }
    void attach(pg_conn* conn) { PQsetNoticeProcessor(conn, &NoticeLog::processor, this); }
};

// A listening TCP socket on 127.0.0.1 whose connections a handler serves on a thread of their own.
class LoopbackServer
{
public:
    using Handler = std::function<void(int fd)>;

    explicit LoopbackServer(Handler handler, int maxConnections = 1) : m_handler(std::move(handler))
    {
        m_listen = socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
        struct sockaddr_in addr
        {
        };
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        bind(m_listen, reinterpret_cast<struct sockaddr*>(&addr), sizeof(addr));
        socklen_t len = sizeof(addr);
        getsockname(m_listen, reinterpret_cast<struct sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        listen(m_listen, 8);
        m_thread = std::thread(
            [this, maxConnections]
            {
                for (int i = 0; i < maxConnections && !m_stop; i++)
                {
                    struct pollfd p
                    {
                        m_listen, POLLIN, 0
                    };
                    int rc;
                    while ((rc = poll(&p, 1, 100)) == 0 && !m_stop)
                    {
                    }
                    if (rc <= 0 || m_stop)
                        return;
                    int fd = accept(m_listen, nullptr, nullptr);
                    if (fd < 0)
                        return;
                    m_handler(fd);
                    close(fd);
                    m_served++;
                }
            });
    }
    ~LoopbackServer()
    {
        m_stop = true;
        m_thread.join();
        close(m_listen);
    }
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
inline std::string readStartupPacket(int fd)
{
    std::string len = readExactly(fd, 4);
    if (len.size() != 4)
        return {};
    uint32_t n;
    memcpy(&n, len.data(), 4);
    return readExactly(fd, ntohl(n) - 4);
}

// The name/value pairs of a start-up packet body, in order.
inline std::vector<std::pair<std::string, std::string>> startupPairs(const std::string& body)
{
    std::vector<std::pair<std::string, std::string>> out;
    size_t pos = 4;
    while (pos < body.size() && body[pos] != '\0')
    {
        std::string name(body.c_str() + pos);
        pos += name.size() + 1;
        std::string value(body.c_str() + pos);
        pos += value.size() + 1;
        out.emplace_back(name, value);
    }
    return out;
}

// Reads an HTTP request up to the blank line after its headers; empty when the client went away first.
inline std::string readHttpRequest(int fd)
{
    std::string request;
    while (request.find("\r\n\r\n") == std::string::npos)
    {
        std::string more = readExactly(fd, 1, 3000);
        if (more.empty())
            return {};
        request += more;
    }
    return request;
}

// A port on 127.0.0.1 where nothing listens (bound, then closed).
inline int refusedPort()
{
    int s = socket(AF_INET, SOCK_STREAM, 0);
    struct sockaddr_in addr
    {
    };
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<struct sockaddr*>(&addr), sizeof(addr));
    socklen_t len = sizeof(addr);
    getsockname(s, reinterpret_cast<struct sockaddr*>(&addr), &len);
    close(s);
    return ntohs(addr.sin_port);
}

using Pairs = std::vector<std::pair<std::string, std::string>>;

// PQconnectdbParams over keyword/value pairs (expand_dbname set); the caller finishes the connection.
inline pg_conn* connectWith(const Pairs& pairs)
{
    std::vector<const char*> keys, values;
    for (const auto& p : pairs)
    {
        keys.push_back(p.first.c_str());
        values.push_back(p.second.c_str());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    return PQconnectdbParams(keys.data(), values.data(), 1);
}

// `base` with `changes` applied: each change replaces the option of its name; an empty value drops the option.
inline Pairs withChanges(Pairs base, const Pairs& changes)
{
    for (const auto& change : changes)
    {
        for (auto it = base.begin(); it != base.end(); ++it)
        {
            if (it->first == change.first)
            {
                base.erase(it);
                break;
            }
        }
        if (!change.second.empty())
            base.push_back(change);
    }
    return base;
}

// The prefix a failed attempt at 127.0.0.1 puts before its reason.
inline std::string hostPrefix(int port, const std::string& host = "127.0.0.1")
{
    return "connection to server at \"" + host + "\", port " + std::to_string(port) + " failed: ";
}

// Clears every PG* variable and sets HOME to a fresh temporary directory; restores both when it goes.
class CleanEnvironment
{
public:
    CleanEnvironment()
    {
        for (char** e = environ; *e != nullptr; e++)
        {
            std::string entry(*e);
            if (entry.rfind("PG", 0) == 0)
            {
                size_t eq = entry.find('=');
                m_saved[entry.substr(0, eq)] = entry.substr(eq + 1);
            }
        }
        for (const auto& kv : m_saved)
            unsetenv(kv.first.c_str());
        const char* home = getenv("HOME");
        m_oldHome = home != nullptr ? home : "";
        char tmpl[] = "/tmp/ovrin-libpq-home-XXXXXX";
        m_home = mkdtemp(tmpl);
        setenv("HOME", m_home.c_str(), 1);
    }
    ~CleanEnvironment()
    {
        for (char** e = environ; *e != nullptr;)
        {
            std::string entry(*e);
            if (entry.rfind("PG", 0) == 0)
            {
                unsetenv(entry.substr(0, entry.find('=')).c_str());
                e = environ;
                continue;
            }
            e++;
        }
        for (const auto& kv : m_saved)
            setenv(kv.first.c_str(), kv.second.c_str(), 1);
        setenv("HOME", m_oldHome.c_str(), 1);
        std::string cmd = "rm -rf '" + m_home + "'";
        (void)system(cmd.c_str());
    }
    const std::string& home() const { return m_home; }

    // Writes a file under the temporary home with the given mode; returns its path.
    std::string writeFile(const std::string& name, const std::string& contents, mode_t mode = 0600) const
    {
        std::string path = m_home + "/" + name;
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, mode);
        if (write(fd, contents.data(), contents.size()) != static_cast<ssize_t>(contents.size()))
            abort();
        close(fd);
        chmod(path.c_str(), mode);
        return path;
    }

private:
    std::map<std::string, std::string> m_saved;
    std::string m_oldHome;
    std::string m_home;
};
} // namespace LibpqTest
