// Test harnesses: a connection object wired to one end of a socketpair, a scripted backend on a loopback port,
// and a scoped environment without the PG* variables.
#include "libpq/support/TestConnections.h"

#include "libpq/pq_conn.h"
#include "libpq/pq_conn_setup.h"
#include "libpq/pq_fe.h"
#include "libpq/pq_port.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

// Gives tests the server side of a libpq connection without a real database, and shields them from
// the caller's settings. A test either plays the server itself over a socketpair, or hands a
// handler to a loopback listener that runs it on a background thread while the test connects. The
// socket helpers wait with poll and return early or short on trouble. The environment guard
// changes process-wide state, so it must be in place before a connection reads its defaults.
extern char** environ;

namespace LibpqTest
{
void writeAll(int fd, const std::string& bytes)
{
    size_t off = 0;
    while (off < bytes.size())
    {
        // send may accept only part of the data, so off advances by what it took. MSG_NOSIGNAL
        // turns a vanished peer into an error result instead of a SIGPIPE that would kill the
        // process.
        ssize_t n = ::send(fd, bytes.data() + off, bytes.size() - off, MSG_NOSIGNAL);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN)
            {
                struct pollfd p = {fd, POLLOUT, 0};
                poll(&p, 1, 1000);
                continue;
            }
            return;
        }
        off += static_cast<size_t>(n);
    }
}

std::string readAvailable(int fd, int waitMs)
{
    std::string out;
    char buf[65536];
    for (;;)
    {
        struct pollfd p = {fd, POLLIN, 0};
        // The wait starts afresh after each chunk, so waitMs measures silence, not total time. A
        // closed peer also wakes poll, and recv then gives 0.
        if (poll(&p, 1, waitMs) <= 0)
            break;
        ssize_t n = ::recv(fd, buf, sizeof(buf), 0);
        if (n <= 0)
            break;
        out.append(buf, static_cast<size_t>(n));
    }
    return out;
}

std::string readExactly(int fd, size_t count, int timeoutMs)
{
    std::string out;
    char buf[65536];
    while (out.size() < count)
    {
        struct pollfd p = {fd, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0)
            break;
        // Asking only for what is still missing leaves later bytes in the socket for the next
        // reader. timeoutMs applies to each poll separately.
        size_t want = count - out.size() < sizeof(buf) ? count - out.size() : sizeof(buf);
        ssize_t n = ::recv(fd, buf, want, 0);
        if (n <= 0)
            break;
        out.append(buf, static_cast<size_t>(n));
    }
    return out;
}

SocketPairConn::SocketPairConn(const char* serverProtocolVersion)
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

SocketPairConn::~SocketPairConn()
{
    PQfinish(conn);
    if (server >= 0)
        close(server);
}

void SocketPairConn::closeServer()
{
    close(server);
    server = -1;
}

void NoticeLog::processor(void* arg, const char* message)
{
    static_cast<NoticeLog*>(arg)->texts.emplace_back(message);
}

void NoticeLog::attach(pg_conn* conn)
{
    // The connection keeps a bare pointer to this log, so the log must stay alive while notices
    // can arrive.
    PQsetNoticeProcessor(conn, &NoticeLog::processor, this);
}

// Listening starts before the thread does, so a client can connect as soon as the constructor
// returns. The thread serves connections one after another, up to maxConnections. The handler only
// borrows the descriptor and must not close it, because the thread does so afterwards.
LoopbackServer::LoopbackServer(Handler handler, int maxConnections) : m_handler(std::move(handler))
{
    m_listen = socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    struct sockaddr_in addr = {};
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
                struct pollfd p = {m_listen, POLLIN, 0};
                int rc;
                // The 100 ms timeout lets the thread notice m_stop while no client comes; a
                // blocking accept would leave the destructor stuck in join.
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

LoopbackServer::~LoopbackServer()
{
    m_stop = true;
    // This also waits for a running handler, so one that never returns hangs here. The listening
    // socket closes only after the thread has stopped polling it.
    m_thread.join();
    close(m_listen);
}

std::string readStartupPacket(int fd)
{
    std::string len = readExactly(fd, 4);
    if (len.size() != 4)
        return {};
    uint32_t n;
    memcpy(&n, len.data(), 4);
    return readExactly(fd, ntohl(n) - 4);
}

std::vector<std::pair<std::string, std::string>> startupPairs(const std::string& body)
{
    std::vector<std::pair<std::string, std::string>> out;
    // The first 4 bytes are the protocol version. With user=bob after them, the name starts at 4,
    // the value at 9, and a zero byte at 13 ends the list.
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

std::string readHttpRequest(int fd)
{
    std::string request;
    while (request.find("\r\n\r\n") == std::string::npos)
    {
        // Reading single bytes stops right after the blank line, so a request body stays in the
        // socket.
        std::string more = readExactly(fd, 1, 3000);
        if (more.empty())
            return {};
        request += more;
    }
    return request;
}

int refusedPort()
{
    int s = socket(AF_INET, SOCK_STREAM, 0);
    struct sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<struct sockaddr*>(&addr), sizeof(addr));
    socklen_t len = sizeof(addr);
    getsockname(s, reinterpret_cast<struct sockaddr*>(&addr), &len);
    close(s);
    return ntohs(addr.sin_port);
}

pg_conn* connectWith(const Pairs& pairs)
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

// Removes the first entry of the same name and appends the new one, so the order can change:
// host=a, port=1 with the change host=b becomes port=1, host=b.
Pairs withChanges(Pairs base, const Pairs& changes)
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

std::string hostPrefix(int port, const std::string& host)
{
    return "connection to server at \"" + host + "\", port " + std::to_string(port) + " failed: ";
}

CleanEnvironment::CleanEnvironment()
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
    // Unsetting waits until the scan is done, because unsetenv moves entries within environ and
    // the loop could skip some.
    for (const auto& kv : m_saved)
        unsetenv(kv.first.c_str());
    const char* home = getenv("HOME");
    m_oldHome = home != nullptr ? home : "";
    char tmpl[] = "/tmp/ovrin-libpq-home-XXXXXX";
    m_home = mkdtemp(tmpl);
    setenv("HOME", m_home.c_str(), 1);
}

CleanEnvironment::~CleanEnvironment()
{
    for (char** e = environ; *e != nullptr;)
    {
        std::string entry(*e);
        if (entry.rfind("PG", 0) == 0)
        {
            unsetenv(entry.substr(0, entry.find('=')).c_str());
            // unsetenv has shifted the array, so the scan starts again from the front. This pass
            // also removes PG variables set during the test, before the saved ones return.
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

std::string CleanEnvironment::writeFile(const std::string& name, const std::string& contents, mode_t mode) const
{
    std::string path = m_home + "/" + name;
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, mode);
    if (write(fd, contents.data(), contents.size()) != static_cast<ssize_t>(contents.size()))
        abort();
    close(fd);
    // open applies the umask and ignores the mode of an existing file; chmod sets the exact bits
    // in both cases.
    chmod(path.c_str(), mode);
    return path;
}
} // namespace LibpqTest
