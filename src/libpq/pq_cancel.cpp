// Cancel requests: a CancelRequest packet sent on a socket of its own, directly or through the connection's HTTP
// CONNECT proxy. Runs on another thread than the connection's and only reads the connection.
#include "libpq/pq_fe.h"

#include "libpq/pq_buffers.h"
#include "libpq/pq_conn.h"
#include "libpq/pq_port.h"
#include "libpq/pq_proxy.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

struct pg_cancel
{
    SockAddr raddr; // the server's address
    pg_conn* conn;  // read for the proxy options and address at the time of the cancel
    int be_pid;
    int be_key;
};

namespace
{
constexpr int CANCEL_PACKET_LEN = 16;
constexpr int CANCEL_TIMEOUT_SECS = 5; // the longest a cancel request waits for the server, all its steps together

// Copies as much of `text` as fits after `used` bytes, keeping room for `reserve` more and the terminator.
size_t appendCut(char* buf, size_t size, size_t used, const char* text, size_t reserve)
{
    if (used + reserve + 1 >= size)
        return used;
    size_t room = size - used - reserve - 1;
    size_t n = strlen(text);
    if (n > room)
        n = room;
    memcpy(buf + used, text, n);
    buf[used + n] = '\0';
    return used + n;
}

bool setNonBlocking(int sock)
{
    int flags = fcntl(sock, F_GETFL);
    return flags >= 0 && fcntl(sock, F_SETFL, flags | O_NONBLOCK) == 0;
}

// Waits until the socket is ready or the deadline passes: 1 ready, 0 time-out (errno ETIMEDOUT), -1 failure (errno).
int waitCancelSocket(int sock, bool forRead, time_t deadline)
{
    int rc;
    do
        rc = pqSocketPoll(sock, forRead ? 1 : 0, forRead ? 0 : 1, deadline);
    while (rc < 0 && errno == EINTR);
    if (rc == 0)
        errno = ETIMEDOUT;
    return rc > 0 ? 1 : rc;
}

// Connects the cancel's non-blocking socket to the server, through the tunnel when the connection has a proxy, by
// the deadline; 0 or -1 (errno).
int connectCancelSocket(int sock, const SockAddr* raddr, const pg_conn* conn, time_t deadline)
{
    if (!pqUsesProxy(conn))
        return pqConnectByDeadline(sock, reinterpret_cast<const struct sockaddr*>(&raddr->addr), raddr->salen,
                                   deadline);
    // The tunnel's waits end by the cancel's deadline (and connect_timeout); its texts go nowhere near the connection.
    PqProxyRequest request;
    pqProxyRequestFor(conn, &request);
    request.deadline = deadline;
    PQExpBufferData discarded;
    initPQExpBuffer(&discarded);
    int sysErrno = 0;
    int rc = pqProxyTunnel(sock, reinterpret_cast<const struct sockaddr*>(&conn->proxy_addr.addr),
                           conn->proxy_addr.salen, request, &discarded, &sysErrno);
    termPQExpBuffer(&discarded);
    errno = sysErrno;
    return rc;
}

int internal_cancel(const SockAddr* raddr, int be_pid, int be_key, char* errbuf, int errbufsize, const pg_conn* conn)
{
    int save_errno = errno;
    const char* prefix;
    // A server that accepts and then answers nothing (stopped, or its accept queue full) holds no step for longer.
    const time_t deadline = time(nullptr) + CANCEL_TIMEOUT_SECS;
    bool proxied = pqUsesProxy(conn);
    int family = proxied ? conn->proxy_addr.addr.ss_family : raddr->addr.ss_family;
    int tmpsock = socket(family, SOCK_STREAM, 0);
    if (tmpsock < 0)
    {
        prefix = "PQcancel() -- socket() failed: ";
        goto cancel_errReturn;
    }
    if (!setNonBlocking(tmpsock) || connectCancelSocket(tmpsock, raddr, conn, deadline) != 0)
    {
        prefix = "PQcancel() -- connect() failed: ";
        goto cancel_errReturn;
    }
    {
        uint32_t packet[CANCEL_PACKET_LEN / 4] = {htonl(CANCEL_PACKET_LEN), htonl(CANCEL_REQUEST_CODE),
                                                  htonl(static_cast<uint32_t>(be_pid)),
                                                  htonl(static_cast<uint32_t>(be_key))};
        const char* p = reinterpret_cast<const char*>(packet);
        size_t left = sizeof(packet);
        while (left > 0)
        {
            ssize_t n = send(tmpsock, p, left, MSG_NOSIGNAL);
            if (n < 0)
            {
                if (errno == EINTR)
                    continue;
                if ((errno == EAGAIN || errno == EWOULDBLOCK) && waitCancelSocket(tmpsock, false, deadline) > 0)
                    continue;
                prefix = "PQcancel() -- send() failed: ";
                goto cancel_errReturn;
            }
            p += n;
            left -= static_cast<size_t>(n);
        }
    }
    // The server closes the socket once it has handled the request; neither the byte nor a time-out matters.
    if (waitCancelSocket(tmpsock, true, deadline) > 0)
    {
        char c;
        while (recv(tmpsock, &c, 1, 0) < 0 && errno == EINTR)
        {
        }
    }
    close(tmpsock);
    errno = save_errno;
    return 1;

cancel_errReturn:
{
    int failure_errno = errno;
    size_t size = static_cast<size_t>(errbufsize);
    size_t used = appendCut(errbuf, size, 0, prefix, 0);
    if (size - used >= 2)
    {
        char number[32];
        pg_snprintf(number, sizeof(number), "error %d", failure_errno);
        used = appendCut(errbuf, size, used, number, 1);
        used = appendCut(errbuf, size, used, "\n", 0);
    }
    if (tmpsock >= 0)
        close(tmpsock);
    errno = save_errno;
    return 0;
}
}
} // namespace

pg_cancel* PQgetCancel(pg_conn* conn)
{
    if (conn == nullptr || conn->sock < 0)
        return nullptr;
    auto* cancel = static_cast<pg_cancel*>(malloc(sizeof(pg_cancel)));
    if (cancel == nullptr)
        return nullptr;
    memcpy(&cancel->raddr, &conn->raddr, sizeof(SockAddr));
    cancel->conn = conn;
    cancel->be_pid = conn->be_pid;
    cancel->be_key = conn->be_key;
    return cancel;
}

void PQfreeCancel(pg_cancel* cancel)
{
    free(cancel);
}

int PQcancel(pg_cancel* cancel, char* errbuf, int errbufsize)
{
    if (errbuf == nullptr || errbufsize <= 0)
        return 0;
    errbuf[0] = '\0';
    if (cancel == nullptr)
    {
        appendCut(errbuf, static_cast<size_t>(errbufsize), 0, "PQcancel() -- no cancel object supplied", 0);
        return 0;
    }
    return internal_cancel(&cancel->raddr, cancel->be_pid, cancel->be_key, errbuf, errbufsize, cancel->conn);
}
