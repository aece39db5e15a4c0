// The HTTP CONNECT tunnel that puts a proxy in front of every server connection.
#include "libpq/pq_proxy.h"

#include "libpq/pq_buffers.h"
#include "libpq/pq_conn.h"
#include "libpq/pq_port.h"
#include "libpq/pq_secret.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>

namespace
{
// Sets up an HTTP CONNECT tunnel in three stages on one non-blocking socket: connect to the proxy,
// send the request, read the reply headers. pqProxyRequestFor fills the request from the
// connection, and connect_by_proxy either runs pqProxyTunnel with it or connects straight to the
// server. Each stage takes a deadline of its own from the request, and every wait goes through
// waitSocket. Failures travel two ways: text appended to the error buffer, and a system error
// number that connect_by_proxy puts back into errno.
constexpr size_t PROXY_BUFFER_SIZE = 4096;

// The end of a wait of the tunnel that starts now: the request's time-out from now, but not beyond its deadline.
time_t deadlineFrom(const PqProxyRequest& request)
{
    // With the clock at 1000 and a time-out of 10, the result is 1010; a request deadline of 1005
    // lowers it to 1005. Without either limit it stays -1, which means waiting without end.
    time_t deadline = request.timeoutSecs > 0 ? time(nullptr) + request.timeoutSecs : static_cast<time_t>(-1);
    if (request.deadline != static_cast<time_t>(-1) &&
        (deadline == static_cast<time_t>(-1) || request.deadline < deadline))
        deadline = request.deadline;
    return deadline;
}

// Waits for the socket; 1 ready, 0 time-out, -1 failure (errno set).
int waitSocket(int sock, bool forRead, time_t deadline)
{
    // The deadline is a point in time, not a duration, so a poll repeated after a signal does not
    // lengthen the wait.
    int rc;
    do
        rc = pqSocketPoll(sock, forRead ? 1 : 0, forRead ? 0 : 1, deadline);
    while (rc < 0 && errno == EINTR);
    return rc > 0 ? 1 : rc;
}

bool hasLineBreak(const char* text)
{
    return strpbrk(text, "\r\n") != nullptr;
}

// The position just behind the blank line that ends the headers, or 0 when it is not there yet.
size_t headerEnd(const char* buf, size_t len)
{
    // The scan accepts bare line feeds as well as CRLF. In "HTTP/1.1 200 OK\r\n\r\n" the line feed
    // at index 16 is followed by CRLF, so the result is 19. A real end is at least 2, which leaves
    // 0 free to mean "not yet".
    for (size_t i = 0; i < len; i++)
    {
        if (buf[i] != '\n')
            continue;
        if (i + 1 < len && buf[i + 1] == '\n')
            return i + 2;
        if (i + 2 < len && buf[i + 1] == '\r' && buf[i + 2] == '\n')
            return i + 3;
    }
    return 0;
}

// A status line "HTTP/x.y NNN ..." with a 2xx code.
bool isSuccessReply(const char* reply, size_t len)
{
    // Twelve bytes is the length of "HTTP/1.1 200", the shortest text that can hold a version and
    // a code.
    if (len < 12 || strncmp(reply, "HTTP/", 5) != 0)
        return false;
    const char* sp = static_cast<const char*>(memchr(reply, ' ', len));
    // The space and three digits must lie inside the reply: with the space at index 8, 8 + 4 = 12
    // bytes are needed.
    if (sp == nullptr || static_cast<size_t>(sp - reply) + 4 > len)
        return false;
    for (int i = 1; i <= 3; i++)
    {
        if (sp[i] < '0' || sp[i] > '9')
            return false;
    }
    return sp[1] == '2';
}

// errno is stored before any text is appended, since the append could change it. Only a time-out
// gets its text here; other failures are left to the caller through *sysErrno.
int connectToProxy(int sock, const struct sockaddr* addr, socklen_t len, time_t deadline, PQExpBuffer errorMessage,
                   int* sysErrno)
{
    if (pqConnectByDeadline(sock, addr, len, deadline) == 0)
        return 0;
    *sysErrno = errno;
    if (errno == ETIMEDOUT)
        appendPQExpBufferStr(errorMessage, "timeout expired\n");
    return -1;
}

// One deadline covers the whole transfer, however many waits it takes. MSG_NOSIGNAL turns a write
// to a closed connection into an EPIPE error instead of a SIGPIPE that could end the process.
bool sendAll(int sock, const char* data, size_t len, time_t deadline, int* sysErrno)
{
    while (len > 0)
    {
        ssize_t n = send(sock, data, len, MSG_NOSIGNAL);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            // The socket's send buffer is full. After the wait the same bytes are tried again, as
            // nothing was taken from them.
            if (errno == EAGAIN || errno == EWOULDBLOCK)
            {
                int rc = waitSocket(sock, false, deadline);
                if (rc > 0)
                    continue;
                *sysErrno = rc == 0 ? ETIMEDOUT : errno;
                return false;
            }
            *sysErrno = errno;
            return false;
        }
        // send may accept only a part: of 100 bytes with 60 taken, the next round sends the
        // remaining 40.
        data += n;
        len -= static_cast<size_t>(n);
    }
    return true;
}
} // namespace

// The socket stays the caller's on every path; nothing here closes it. *sysErrno starts at 0 and
// keeps that value when the request cannot be built or the proxy refuses.
int pqProxyTunnel(int sock, const struct sockaddr* proxyAddr, socklen_t proxyAddrLen, const PqProxyRequest& request,
                  PQExpBuffer errorMessage, int* sysErrno)
{
    *sysErrno = 0;
    if (connectToProxy(sock, proxyAddr, proxyAddrLen, deadlineFrom(request), errorMessage, sysErrno) != 0)
        return -1;

    // The texts go into the request unchanged; one holding a line break would smuggle in headers of its own.
    // The request carries the credentials: its storage is wiped when it has gone.
    bool sent = false;
    if (!hasLineBreak(request.host) && !hasLineBreak(request.port) && !hasLineBreak(request.authtype) &&
        !hasLineBreak(request.credentials))
    {
        char* text = static_cast<char*>(malloc(PROXY_BUFFER_SIZE));
        // Stays -1 when the allocation fails, so the length test below rejects the request before
        // anything is sent.
        int textlen = -1;
        if (text != nullptr && request.credentials[0] != '\0')
            textlen = pg_snprintf(
                text, PROXY_BUFFER_SIZE, "CONNECT %s:%s HTTP/1.1\r\nHost: %s:%s\r\nProxy-Authorization: %s %s\r\n\r\n",
                request.host, request.port, request.host, request.port, request.authtype, request.credentials);
        else if (text != nullptr)
            textlen = pg_snprintf(text, PROXY_BUFFER_SIZE, "CONNECT %s:%s HTTP/1.1\r\nHost: %s:%s\r\n\r\n",
                                  request.host, request.port, request.host, request.port);
        // A length of 4096 or more means the text did not fit with its terminator. Such a request
        // is dropped whole, not sent cut off.
        sent = textlen >= 0 && static_cast<size_t>(textlen) < PROXY_BUFFER_SIZE &&
               sendAll(sock, text, static_cast<size_t>(textlen), deadlineFrom(request), sysErrno);
        pqFreeSecret(text, PROXY_BUFFER_SIZE);
    }
    if (!sent)
    {
        appendPQExpBufferStr(errorMessage, "could not send data to proxy server.");
        return -1;
    }

    // Read the reply up to the blank line that ends its headers, taking nothing of what follows.
    char buf[PROXY_BUFFER_SIZE];
    // Taken once for the whole reply, so a proxy that sends a few bytes at a time cannot extend
    // the wait.
    time_t deadline = deadlineFrom(request);
    size_t len = 0;
    bool complete = false;
    // One byte is kept for the terminator. A reply that fills the buffer without a blank line
    // leaves the loop with complete still false and is treated as an error.
    while (len < sizeof(buf) - 1)
    {
        int rc = waitSocket(sock, true, deadline);
        if (rc == 0)
        {
            appendPQExpBufferStr(errorMessage, "timeout expired\n");
            appendPQExpBufferStr(errorMessage, "could not receive data from proxy server.");
            *sysErrno = ETIMEDOUT;
            return -1;
        }
        if (rc < 0)
        {
            *sysErrno = errno;
            appendPQExpBufferStr(errorMessage, "could not receive data from proxy server.");
            return -1;
        }
        // Peeking leaves the bytes in the socket until the end of the headers is known. Bytes
        // behind the blank line already belong to the server's stream and must remain there for
        // its reader.
        ssize_t n = recv(sock, buf + len, sizeof(buf) - 1 - len, MSG_PEEK);
        if (n < 0)
        {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                continue;
            *sysErrno = errno;
            appendPQExpBufferStr(errorMessage, "could not receive data from proxy server.");
            return -1;
        }
        if (n == 0)
            break; // the proxy closed the connection
        size_t end = headerEnd(buf, len + static_cast<size_t>(n));
        // The end counts from the start of buf, so the bytes already taken are subtracted. With
        // len 10, 30 bytes peeked and the end at 25, 15 are taken and 15 stay in the socket.
        size_t take = end > 0 ? end - len : static_cast<size_t>(n);
        ssize_t got;
        do
            got = recv(sock, buf + len, take, 0);
        while (got < 0 && errno == EINTR);
        if (got < 0)
        {
            *sysErrno = errno;
            appendPQExpBufferStr(errorMessage, "could not receive data from proxy server.");
            return -1;
        }
        len += static_cast<size_t>(got);
        // The read may return less than was asked for; then the loop peeks again and finds the
        // same end.
        if (end > 0 && len >= end)
        {
            complete = true;
            break;
        }
    }
    // The reply is printed with %s below, also when it is partial or empty.
    buf[len] = '\0';
    if (!complete || !isSuccessReply(buf, len))
    {
        appendPQExpBuffer(errorMessage, "Proxy returned error: %s", buf);
        return -1;
    }
    return 0;
}

void pqProxyRequestFor(const pg_conn* conn, PqProxyRequest* request)
{
    // The request names the server of the host entry in use.
    const pg_conn_host* ch = &conn->connhost[conn->whichhost];
    // A given address wins over the host name. An entry that has neither an address nor the host
    // name type is named "localhost", as seen from the proxy.
    if (ch->hostaddr != nullptr && ch->hostaddr[0] != '\0')
        request->host = ch->hostaddr;
    else if (ch->type == CHT_HOST_NAME)
        request->host = ch->host;
    else
        request->host = "localhost";
    request->port = (ch->port != nullptr && ch->port[0] != '\0') ? ch->port : DEF_PGPORT_STR;
    request->authtype =
        (conn->proxyauthtype != nullptr && conn->proxyauthtype[0] != '\0') ? conn->proxyauthtype : "Basic";
    request->credentials = conn->proxycredentials != nullptr ? conn->proxycredentials : "";
    request->timeoutSecs = 0;
    request->deadline = static_cast<time_t>(-1);
    if (conn->connect_timeout != nullptr)
    {
        // An invalid value is reported by the connect loop; here it only means no limit.
        char* end;
        long t = strtol(conn->connect_timeout, &end, 10);
        // A limit of 1 is raised to 2, and 30 stays 30. Zero, negative, non-numeric or huge values
        // leave the 0 set above.
        if (end != conn->connect_timeout && t > 0 && t < 100000000)
            request->timeoutSecs = t < 2 ? 2 : static_cast<int>(t);
    }
}

int pqConnectByDeadline(int sock, const struct sockaddr* addr, socklen_t len, time_t deadline)
{
    if (connect(sock, addr, len) == 0)
        return 0;
    // After EINPROGRESS or EINTR the attempt goes on in the background, so the code waits for its
    // end and does not call connect again.
    if (errno != EINPROGRESS && errno != EINTR)
        return -1;
    const int rc = waitSocket(sock, false, deadline);
    if (rc <= 0)
    {
        if (rc == 0)
            errno = ETIMEDOUT;
        return -1;
    }
    int optval = 0;
    socklen_t optlen = sizeof(optval);
    // A writable socket only shows that the attempt has ended. SO_ERROR holds its outcome, for
    // example a refused connection, and that becomes errno.
    if (getsockopt(sock, SOL_SOCKET, SO_ERROR, &optval, &optlen) == -1)
        return -1;
    if (optval != 0)
    {
        errno = optval;
        return -1;
    }
    return 0;
}

bool pqUsesProxy(const pg_conn* conn)
{
    return conn->proxyhost != nullptr && conn->proxyhost[0] != '\0';
}

int connect_by_proxy(int sock, pg_conn* conn)
{
    // Without a proxy this is a plain connect, which on a non-blocking socket may return -1 with
    // EINPROGRESS. The tunnel path instead returns only when the tunnel stands or has failed.
    if (!pqUsesProxy(conn))
        return connect(sock, reinterpret_cast<const struct sockaddr*>(&conn->raddr.addr), conn->raddr.salen);

    PqProxyRequest request;
    pqProxyRequestFor(conn, &request);
    int sysErrno = 0;
    int rc = pqProxyTunnel(sock, reinterpret_cast<const struct sockaddr*>(&conn->proxy_addr.addr),
                           conn->proxy_addr.salen, request, &conn->errorMessage, &sysErrno);
    // Set last, because calls inside the tunnel may have changed errno. It is 0 when the proxy's
    // answer was the problem; the reason is then in the connection's error message.
    errno = sysErrno;
    return rc;
}
