// The options of a new connection socket (no delay, non-blocking, close-on-exec, keep-alives, user time-out) and the
// requirepeer check of a Unix-domain socket, each appending its failure to the connection's error text.
#include "libpq/pq_socket_setup.h"

#include "libpq/pq_conn.h"
#include "libpq/pq_expbuffer.h"
#include "libpq/pq_options.h"
#include "libpq/pq_port.h"

#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pwd.h>
#include <string.h>
#include <sys/socket.h>

void appendSystemError(pg_conn* conn, const char* fmt, int errorno)
{
    char sebuf[256];
    appendPQExpBuffer(&conn->errorMessage, fmt, pg_strerror_r(errorno, sebuf, sizeof(sebuf)));
}

namespace
{
// 1 when keep-alives are wanted, 0 when switched off, -1 when the option is not an integer.
int useKeepalives(pg_conn* conn)
{
    if (conn->keepalives == nullptr)
        return 1;
    int val;
    if (!parse_int_param(conn->keepalives, &val, conn, "keepalives"))
        return -1;
    return val != 0 ? 1 : 0;
}

bool setKeepaliveOption(pg_conn* conn, const char* value, const char* keyword, int optname, const char* optlabel)
{
    if (value == nullptr)
        return true;
    int v;
    if (!parse_int_param(value, &v, conn, keyword))
        return false;
    if (v < 0)
        v = 0;
    if (setsockopt(conn->sock, IPPROTO_TCP, optname, &v, sizeof(v)) < 0)
    {
        char sebuf[256];
        appendPQExpBuffer(&conn->errorMessage, "%s(%s) failed: %s\n", "setsockopt", optlabel,
                          pg_strerror_r(errno, sebuf, sizeof(sebuf)));
        return false;
    }
    return true;
}

// The user time-out is only checked as an integer.
bool setTCPUserTimeout(pg_conn* conn)
{
    if (conn->tcp_user_timeout == nullptr)
        return true;
    int timeout;
    return parse_int_param(conn->tcp_user_timeout, &timeout, conn, "tcp_user_timeout");
}

bool connectNoDelay(pg_conn* conn)
{
    int on = 1;
    if (setsockopt(conn->sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on)) < 0)
    {
        appendSystemError(conn, "could not set socket to TCP no delay mode: %s\n", errno);
        return false;
    }
    return true;
}

// Keep-alive settings of a TCP socket; false when one failed (message appended).
bool setupKeepalives(pg_conn* conn)
{
    int usekeepalives = useKeepalives(conn);
    if (usekeepalives < 0)
        return false;
    if (usekeepalives == 0)
        return true;
    int on = 1;
    if (setsockopt(conn->sock, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof(on)) < 0)
    {
        char sebuf[256];
        appendPQExpBuffer(&conn->errorMessage, "%s(%s) failed: %s\n", "setsockopt", "SO_KEEPALIVE",
                          pg_strerror_r(errno, sebuf, sizeof(sebuf)));
        return false;
    }
    return setKeepaliveOption(conn, conn->keepalives_idle, "keepalives_idle", TCP_KEEPIDLE, "TCP_KEEPIDLE") &&
           setKeepaliveOption(conn, conn->keepalives_interval, "keepalives_interval", TCP_KEEPINTVL, "TCP_KEEPINTVL") &&
           setKeepaliveOption(conn, conn->keepalives_count, "keepalives_count", TCP_KEEPCNT, "TCP_KEEPCNT") &&
           setTCPUserTimeout(conn);
}

} // namespace

// The options of a new socket; false when one could not be set (message appended).
bool prepareSocket(pg_conn* conn, int family)
{
    if (family != AF_UNIX && !connectNoDelay(conn))
        return false;
    if (!pg_set_noblock(conn->sock))
    {
        appendSystemError(conn, "could not set socket to nonblocking mode: %s\n", errno);
        return false;
    }
    if (fcntl(conn->sock, F_SETFD, FD_CLOEXEC) == -1)
    {
        appendSystemError(conn, "could not set socket to close-on-exec mode: %s\n", errno);
        return false;
    }
    return family == AF_UNIX || setupKeepalives(conn);
}

// The requirepeer check on a Unix-domain socket; false when it failed (message appended).
bool checkRequirePeer(pg_conn* conn)
{
    struct ucred peercred;
    socklen_t so_len = sizeof(peercred);
    if (getsockopt(conn->sock, SOL_SOCKET, SO_PEERCRED, &peercred, &so_len) != 0 || so_len != sizeof(peercred))
    {
        appendSystemError(conn, "could not get peer credentials: %s\n", errno);
        return false;
    }
    char pwdbuf[1024];
    struct passwd pass_buf;
    struct passwd* pass = nullptr;
    int passerr = pqGetpwuid(peercred.uid, &pass_buf, pwdbuf, sizeof(pwdbuf), &pass);
    if (pass == nullptr)
    {
        if (passerr != 0)
        {
            char sebuf[256];
            appendPQExpBuffer(&conn->errorMessage, "could not look up local user ID %d: %s\n",
                              static_cast<int>(peercred.uid), pg_strerror_r(passerr, sebuf, sizeof(sebuf)));
        }
        else
            appendPQExpBuffer(&conn->errorMessage, "local user with ID %d does not exist\n",
                              static_cast<int>(peercred.uid));
        return false;
    }
    if (strcmp(pass->pw_name, conn->requirepeer) != 0)
    {
        appendPQExpBuffer(&conn->errorMessage, "requirepeer specifies \"%s\", but actual peer user name is \"%s\"\n",
                          conn->requirepeer, pass->pw_name);
        return false;
    }
    return true;
}
