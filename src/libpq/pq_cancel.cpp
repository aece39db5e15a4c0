// Cancel requests: a CancelRequest packet sent on a socket of its own, directly or through the connection's HTTP
// CONNECT proxy. Runs on another thread than the connection's and only reads the connection.
#include "libpq/pq_fe.h"

#include "libpq/pq_conn.h"
#include "libpq/pq_port.h"
#include "libpq/pq_proxy.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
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

bool setBlocking(int sock, bool blocking)
{
    int flags = fcntl(sock, F_GETFL);
    if (flags < 0)
        return false;
    flags = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
    return fcntl(sock, F_SETFL, flags) == 0;
}

// Connects the cancel's socket to the server, through the tunnel when the connection has a proxy; 0 or -1 (errno).
int connectCancelSocket(int sock, const SockAddr* raddr, const pg_conn* conn)
{
    if (!pqUsesProxy(conn))
    {
        while (connect(sock, reinterpret_cast<const struct sockaddr*>(&raddr->addr), raddr->salen) < 0)
        {
            if (errno != EINTR)
                return -1;
        }
        return 0;
    }
    // The tunnel's waits are bounded by connect_timeout on this socket; its texts go nowhere near the connection.
    PqProxyRequest request;
    pqProxyRequestFor(conn, &request);
    PQExpBufferData discarded;
    initPQExpBuffer(&discarded);
    int sysErrno = 0;
    int rc = -1;
    if (setBlocking(sock, false))
    {
        rc = pqProxyTunnel(sock, reinterpret_cast<const struct sockaddr*>(&conn->proxy_addr.addr),
                           conn->proxy_addr.salen, request, &discarded, &sysErrno);
        if (rc == 0 && !setBlocking(sock, true))
        {
            sysErrno = errno;
            rc = -1;
        }
    }
    else
        sysErrno = errno;
    termPQExpBuffer(&discarded);
    errno = sysErrno;
    return rc;
}

int internal_cancel(const SockAddr* raddr, int be_pid, int be_key, char* errbuf, int errbufsize, const pg_conn* conn)
{
    int save_errno = errno;
    const char* prefix;
    bool proxied = pqUsesProxy(conn);
    int family = proxied ? conn->proxy_addr.addr.ss_family : raddr->addr.ss_family;
    int tmpsock = socket(family, SOCK_STREAM, 0);
    if (tmpsock < 0)
    {
        prefix = "PQcancel() -- socket() failed: ";
        goto cancel_errReturn;
    }
    if (connectCancelSocket(tmpsock, raddr, conn) != 0)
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
                prefix = "PQcancel() -- send() failed: ";
                goto cancel_errReturn;
            }
            p += n;
            left -= static_cast<size_t>(n);
        }
    }
    {
        // The server closes the socket once it has handled the request; the byte itself does not matter.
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
