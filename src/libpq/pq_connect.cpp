// The connection state machine: hosts and addresses, sockets, the TLS request, the start-up packet, the
// authentication exchange, and the session checks of target_session_attrs.
#include "libpq/pq_int.h"

#include "libpq/pq_connect_steps.h"

#include "libpq/pq_port.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pwd.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
constexpr const char* DEFAULT_PROXY_PORT = "80"; // HTTP's own port when proxyport is not given

bool hasProxy(const pg_conn* conn)
{
    return conn->proxyhost != nullptr && conn->proxyhost[0] != '\0';
}

void release_conn_addrinfo(pg_conn* conn)
{
    if (conn->addrlist != nullptr)
    {
        pg_freeaddrinfo_all(conn->addrlist_family, conn->addrlist);
        conn->addrlist = nullptr;
    }
    conn->addr_cur = nullptr;
}

// Resolves the host entry in use (and the proxy); false when the next host must be tried.
enum class HostLookup
{
    OK,
    NEXT_HOST,
    FAIL
};

HostLookup lookupHost(pg_conn* conn)
{
    pg_conn_host* ch = &conn->connhost[conn->whichhost];
    struct addrinfo hint;
    memset(&hint, 0, sizeof(hint));
    hint.ai_socktype = SOCK_STREAM;
    hint.ai_family = AF_UNSPEC;
    conn->addrlist_family = AF_UNSPEC;

    int thisport;
    if (ch->port == nullptr || ch->port[0] == '\0')
        thisport = DEF_PGPORT;
    else
    {
        if (!parse_int_param(ch->port, &thisport, conn, "port"))
            return HostLookup::FAIL;
        if (thisport < 1 || thisport > 65535)
        {
            appendPQExpBuffer(&conn->errorMessage, "invalid port number: \"%s\"\n", ch->port);
            return HostLookup::NEXT_HOST;
        }
    }
    char portstr[PQ_MAXPGPATH];
    pg_snprintf(portstr, sizeof(portstr), "%d", thisport);

    int ret;
    switch (ch->type)
    {
        case CHT_HOST_NAME:
            ret = pg_getaddrinfo_all(ch->host, portstr, &hint, &conn->addrlist);
            if (ret != 0 || conn->addrlist == nullptr)
            {
                appendPQExpBuffer(&conn->errorMessage, "could not translate host name \"%s\" to address: %s\n",
                                  ch->host, gai_strerror(ret));
                return HostLookup::NEXT_HOST;
            }
            break;
        case CHT_HOST_ADDRESS:
            hint.ai_flags = AI_NUMERICHOST;
            ret = pg_getaddrinfo_all(ch->hostaddr, portstr, &hint, &conn->addrlist);
            if (ret != 0 || conn->addrlist == nullptr)
            {
                appendPQExpBuffer(&conn->errorMessage, "could not parse network address \"%s\": %s\n", ch->hostaddr,
                                  gai_strerror(ret));
                return HostLookup::NEXT_HOST;
            }
            break;
        case CHT_UNIX_SOCKET:
        {
            struct sockaddr_un dummy;
            constexpr int maxPath = static_cast<int>(sizeof(dummy.sun_path)) - 1;
            conn->addrlist_family = hint.ai_family = AF_UNIX;
            pg_snprintf(portstr, sizeof(portstr), "%s/.s.PGSQL.%d", ch->host, thisport);
            if (static_cast<int>(strlen(portstr)) > maxPath)
            {
                appendPQExpBuffer(&conn->errorMessage, "Unix-domain socket path \"%s\" is too long (maximum %d bytes)\n",
                                  portstr, maxPath);
                return HostLookup::NEXT_HOST;
            }
            ret = pg_getaddrinfo_all(nullptr, portstr, &hint, &conn->addrlist);
            if (ret != 0 || conn->addrlist == nullptr)
            {
                appendPQExpBuffer(&conn->errorMessage,
                                  "could not translate Unix-domain socket path \"%s\" to address: %s\n", portstr,
                                  gai_strerror(ret));
                return HostLookup::NEXT_HOST;
            }
            break;
        }
    }

    if (hasProxy(conn))
    {
        // The server keeps its own first address; the addresses to try are the proxy's.
        memcpy(&conn->raddr.addr, conn->addrlist->ai_addr, conn->addrlist->ai_addrlen);
        conn->raddr.salen = conn->addrlist->ai_addrlen;
        release_conn_addrinfo(conn);
        memset(&hint, 0, sizeof(hint));
        hint.ai_socktype = SOCK_STREAM;
        hint.ai_family = AF_UNSPEC;
        conn->addrlist_family = AF_UNSPEC;
        const char* proxyport = (conn->proxyport != nullptr && conn->proxyport[0] != '\0') ? conn->proxyport
                                                                                             : DEFAULT_PROXY_PORT;
        int proxyportnum;
        if (!parse_int_param(proxyport, &proxyportnum, conn, "proxyport"))
            return HostLookup::FAIL;
        pg_snprintf(portstr, sizeof(portstr), "%d", proxyportnum);
        ret = pg_getaddrinfo_all(conn->proxyhost, portstr, &hint, &conn->addrlist);
        if (ret != 0 || conn->addrlist == nullptr)
        {
            appendPQExpBuffer(&conn->errorMessage, "could not translate host name \"%s\" to address: %s\n",
                              conn->proxyhost, gai_strerror(ret));
            return HostLookup::NEXT_HOST;
        }
    }
    conn->addr_cur = conn->addrlist;
    return HostLookup::OK;
}

// Reads the answer to a session check; false when it failed (message appended).
enum class CheckAnswer
{
    WAIT,
    YES,
    NO,
    FAILED
};

CheckAnswer readCheckAnswer(pg_conn* conn, ConnStatusType waitingStatus, char yesPrefix, const char* yesText)
{
    conn->status = CONNECTION_OK;
    if (!PQconsumeInput(conn))
        return CheckAnswer::FAILED;
    if (PQisBusy(conn))
    {
        conn->status = waitingStatus;
        return CheckAnswer::WAIT;
    }
    pg_result* res = PQgetResult(conn);
    if (res != nullptr && PQresultStatus(res) == RESULT_TUPLES_OK && PQntuples(res) == 1)
    {
        const char* val = PQgetvalue(res, 0, 0);
        bool yes = yesText != nullptr ? strncmp(val, yesText, strlen(yesText)) == 0 : val[0] == yesPrefix;
        PQclear(res);
        return yes ? CheckAnswer::YES : CheckAnswer::NO;
    }
    PQclear(res);
    return CheckAnswer::FAILED;
}
} // namespace

PostgresPollingStatusType PQconnectPoll(pg_conn* conn)
{
    bool reset_connection_state_machine = false;
    bool need_new_connection = false;
    if (conn == nullptr)
        return PGRES_POLLING_FAILED;

    switch (conn->status)
    {
        case CONNECTION_BAD:
            return PGRES_POLLING_FAILED;
        case CONNECTION_OK:
            return PGRES_POLLING_OK;
        case CONNECTION_AWAITING_RESPONSE:
        case CONNECTION_AUTH_OK:
        case CONNECTION_CHECK_WRITABLE:
        case CONNECTION_CONSUME:
        case CONNECTION_CHECK_STANDBY:
        {
            int n = pqReadData(conn);
            if (n < 0)
                goto error_return;
            if (n == 0)
                return PGRES_POLLING_READING;
            break;
        }
        case CONNECTION_STARTED:
        case CONNECTION_MADE:
        case CONNECTION_SSL_STARTUP:
        case CONNECTION_NEEDED:
        case CONNECTION_GSS_STARTUP:
        case CONNECTION_CHECK_TARGET:
            break;
        default:
            appendPQExpBufferStr(&conn->errorMessage,
                                 "invalid connection state, probably indicative of memory corruption\n");
            goto error_return;
    }

keep_going:
    if (conn->try_next_addr)
    {
        if (conn->addr_cur != nullptr && conn->addr_cur->ai_next != nullptr)
        {
            conn->addr_cur = conn->addr_cur->ai_next;
            reset_connection_state_machine = true;
        }
        else
            conn->try_next_host = true;
        conn->try_next_addr = false;
    }

    if (conn->try_next_host)
    {
        if (conn->whichhost + 1 < conn->nconnhost)
            conn->whichhost++;
        else if (conn->target_server_type == SERVER_TYPE_PREFER_STANDBY && conn->nconnhost > 0)
        {
            // No standby was found: take any server on a second pass.
            conn->target_server_type = SERVER_TYPE_PREFER_STANDBY_PASS2;
            conn->whichhost = 0;
        }
        else
            goto error_return;

        release_conn_addrinfo(conn);
        switch (lookupHost(conn))
        {
            case HostLookup::OK:
                break;
            case HostLookup::NEXT_HOST:
                goto keep_going;
            case HostLookup::FAIL:
                goto error_return;
        }
        reset_connection_state_machine = true;
        conn->try_next_host = false;
    }

    if (reset_connection_state_machine)
    {
        conn->pversion = PG_PROTOCOL_3_0;
        conn->send_appname = true;
        conn->allow_ssl_try = conn->sslmode[0] != 'd';
        conn->wait_ssl_try = conn->sslmode[0] == 'a';
        reset_connection_state_machine = false;
        need_new_connection = true;
    }

    if (need_new_connection)
    {
        pqDropConnection(conn, true);
        pqDropServerData(conn);
        conn->asyncStatus = PGASYNC_IDLE;
        conn->xactStatus = TRANS_IDLE;
        pqClearAsyncResult(conn);
        conn->status = CONNECTION_NEEDED;
        need_new_connection = false;
    }

    switch (conn->status)
    {
        case CONNECTION_NEEDED:
        {
            struct addrinfo* addr_cur = conn->addr_cur;
            char host_addr[NI_MAXHOST];
            if (addr_cur == nullptr)
            {
                conn->try_next_host = true;
                goto keep_going;
            }
            SockAddr* target = hasProxy(conn) ? &conn->proxy_addr : &conn->raddr;
            memcpy(&target->addr, addr_cur->ai_addr, addr_cur->ai_addrlen);
            target->salen = addr_cur->ai_addrlen;

            getHostaddr(conn, host_addr, NI_MAXHOST);
            free(conn->connip);
            conn->connip = host_addr[0] != '\0' ? strdup(host_addr) : nullptr;

            conn->sock = socket(addr_cur->ai_family, SOCK_STREAM, 0);
            if (conn->sock < 0)
            {
                int errorno = errno;
                if (addr_cur->ai_next != nullptr || conn->whichhost + 1 < conn->nconnhost)
                {
                    conn->try_next_addr = true;
                    goto keep_going;
                }
                emitHostIdentityInfo(conn, host_addr);
                appendSystemError(conn, "could not create socket: %s\n", errorno);
                goto error_return;
            }
            emitHostIdentityInfo(conn, host_addr);

            if (addr_cur->ai_family != AF_UNIX && !connectNoDelay(conn))
            {
                conn->try_next_addr = true;
                goto keep_going;
            }
            if (!pg_set_noblock(conn->sock))
            {
                appendSystemError(conn, "could not set socket to nonblocking mode: %s\n", errno);
                conn->try_next_addr = true;
                goto keep_going;
            }
            if (fcntl(conn->sock, F_SETFD, FD_CLOEXEC) == -1)
            {
                appendSystemError(conn, "could not set socket to close-on-exec mode: %s\n", errno);
                conn->try_next_addr = true;
                goto keep_going;
            }
            if (addr_cur->ai_family != AF_UNIX && !setupKeepalives(conn))
            {
                conn->try_next_addr = true;
                goto keep_going;
            }
            // This platform has no socket option against SIGPIPE: every send passes the no-signal flag.
            conn->sigpipe_so = false;
            conn->sigpipe_flag = true;

            if (connect_by_proxy(conn->sock, conn) == 0)
            {
                conn->status = CONNECTION_STARTED;
                goto keep_going;
            }
            int errorno = errno;
            if (!hasProxy(conn) && (errorno == EINPROGRESS || errorno == EINTR))
            {
                conn->status = CONNECTION_STARTED;
                return PGRES_POLLING_WRITING;
            }
            connectFailureMessage(conn, errorno);
            conn->try_next_addr = true;
            goto keep_going;
        }

        case CONNECTION_STARTED:
        {
            int optval;
            socklen_t optlen = sizeof(optval);
            if (getsockopt(conn->sock, SOL_SOCKET, SO_ERROR, &optval, &optlen) == -1)
            {
                appendSystemError(conn, "could not get socket error status: %s\n", errno);
                goto error_return;
            }
            if (optval != 0)
            {
                connectFailureMessage(conn, optval);
                conn->try_next_addr = true;
                goto keep_going;
            }
            conn->laddr.salen = sizeof(conn->laddr.addr);
            if (getsockname(conn->sock, reinterpret_cast<struct sockaddr*>(&conn->laddr.addr), &conn->laddr.salen) < 0)
            {
                appendSystemError(conn, "could not get client address from socket: %s\n", errno);
                goto error_return;
            }
            conn->status = CONNECTION_MADE;
            return PGRES_POLLING_WRITING;
        }

        case CONNECTION_MADE:
        {
            if (conn->raddr.addr.ss_family == AF_UNIX && !hasProxy(conn))
            {
                if (conn->requirepeer != nullptr && conn->requirepeer[0] != '\0' && !checkRequirePeer(conn))
                    goto error_return;
                conn->allow_ssl_try = false;
            }
            if (pqsecure_initialize(conn, false, true) < 0)
                goto error_return;
            if (conn->allow_ssl_try && !conn->wait_ssl_try && !conn->ssl_in_use)
            {
                uint32_t pv = htonl(static_cast<uint32_t>(NEGOTIATE_SSL_CODE));
                if (pqPacketSend(conn, 0, &pv, sizeof(pv)) != 0)
                {
                    appendSystemError(conn, "could not send SSL negotiation packet: %s\n", errno);
                    goto error_return;
                }
                conn->status = CONNECTION_SSL_STARTUP;
                return PGRES_POLLING_READING;
            }
            int packetlen = buildStartupPacket(conn, nullptr);
            char* startpacket = static_cast<char*>(malloc(static_cast<size_t>(packetlen)));
            if (startpacket == nullptr)
            {
                appendPQExpBufferStr(&conn->errorMessage, "out of memory\n");
                goto error_return;
            }
            buildStartupPacket(conn, startpacket);
            if (pqPacketSend(conn, 0, startpacket, static_cast<size_t>(packetlen)) != 0)
            {
                int errorno = errno;
                free(startpacket);
                appendSystemError(conn, "could not send startup packet: %s\n", errorno);
                goto error_return;
            }
            free(startpacket);
            conn->status = CONNECTION_AWAITING_RESPONSE;
            return PGRES_POLLING_READING;
        }

        case CONNECTION_SSL_STARTUP:
        {
            if (!conn->ssl_in_use)
            {
                char SSLok;
                int rdresult = pqReadData(conn);
                if (rdresult < 0)
                    goto error_return;
                if (rdresult == 0)
                    return PGRES_POLLING_READING;
                conn->inCursor = conn->inStart;
                if (pqGetc(&SSLok, conn) < 0)
                    return PGRES_POLLING_READING;
                if (SSLok == 'S')
                {
                    conn->inStart = conn->inCursor;
                    if (pqsecure_initialize(conn, true, false) != 0)
                        goto error_return;
                }
                else if (SSLok == 'N')
                {
                    conn->inStart = conn->inCursor;
                    if (conn->sslmode[0] == 'r' || conn->sslmode[0] == 'v')
                    {
                        appendPQExpBufferStr(&conn->errorMessage,
                                             "Cannot enable SSL for the connection when connecting to a server that "
                                             "has not enabled SSL.\n");
                        goto error_return;
                    }
                    conn->allow_ssl_try = false;
                    conn->status = CONNECTION_MADE;
                    return PGRES_POLLING_WRITING;
                }
                else if (SSLok == 'E')
                {
                    appendPQExpBufferStr(&conn->errorMessage, "server sent an error response during SSL exchange\n");
                    goto error_return;
                }
                else
                {
                    appendPQExpBuffer(&conn->errorMessage, "received invalid response to SSL negotiation: %c\n", SSLok);
                    goto error_return;
                }
            }
            PostgresPollingStatusType pollres = pqsecure_open_client(conn);
            if (pollres == PGRES_POLLING_OK)
            {
                if (conn->inEnd > conn->inStart)
                {
                    appendPQExpBufferStr(&conn->errorMessage, "received unencrypted data after SSL response\n");
                    goto error_return;
                }
                conn->status = CONNECTION_MADE;
                return PGRES_POLLING_WRITING;
            }
            if (pollres == PGRES_POLLING_FAILED)
            {
                if (conn->sslmode[0] == 'p' && conn->allow_ssl_try && !conn->wait_ssl_try)
                {
                    // "prefer": the same address again, without TLS.
                    conn->allow_ssl_try = false;
                    need_new_connection = true;
                    goto keep_going;
                }
                goto error_return;
            }
            return pollres;
        }

        case CONNECTION_GSS_STARTUP:
            goto error_return;

        case CONNECTION_AWAITING_RESPONSE:
        {
            char beresp;
            int msgLength;
            int areq;
            conn->inCursor = conn->inStart;
            if (pqGetc(&beresp, conn) != 0)
                return PGRES_POLLING_READING;
            if (beresp != 'R' && beresp != 'E')
            {
                appendPQExpBuffer(&conn->errorMessage, "expected authentication request from server, but received %c\n",
                                  beresp);
                goto error_return;
            }
            if (pqGetInt4(&msgLength, conn) != 0)
                return PGRES_POLLING_READING;
            if (beresp == 'R' && (msgLength < 8 || msgLength > 2000))
            {
                appendPQExpBuffer(&conn->errorMessage, "expected authentication request from server, but received %c\n",
                                  beresp);
                goto error_return;
            }
            if (beresp == 'E' && (msgLength < 8 || msgLength > 30000))
            {
                // An old-style error: its text runs to the NUL after the type byte.
                conn->inCursor = conn->inStart + 1;
                if (pqGets_append(&conn->errorMessage, conn) != 0)
                    return PGRES_POLLING_READING;
                conn->inStart = conn->inCursor;
                if (conn->errorMessage.len == 0 || conn->errorMessage.data[conn->errorMessage.len - 1] != '\n')
                    appendPQExpBufferChar(&conn->errorMessage, '\n');
                goto error_return;
            }
            msgLength -= 4;
            if (conn->inEnd - conn->inCursor < msgLength)
            {
                if (pqCheckInBufferSpace(static_cast<size_t>(conn->inCursor) + static_cast<size_t>(msgLength), conn) != 0)
                    goto error_return;
                return PGRES_POLLING_READING;
            }
            const int msgEnd = conn->inCursor + msgLength;
            if (beresp == 'E')
            {
                if (pqGetErrorNotice3(conn, true) != 0 || conn->inCursor != msgEnd)
                {
                    appendPQExpBuffer(&conn->errorMessage,
                                      "message contents do not agree with length in message type \"%c\"\n", beresp);
                    conn->inStart = msgEnd;
                    goto error_return;
                }
                conn->inStart = conn->inCursor;
                if (strcmp(conn->last_sqlstate, "57P03") == 0)
                {
                    // The server cannot take connections now: try the next host.
                    conn->try_next_host = true;
                    goto keep_going;
                }
                pgpassfileWarning(conn);
                if (conn->sslmode[0] == 'a' && !conn->ssl_in_use && conn->allow_ssl_try && conn->wait_ssl_try)
                {
                    conn->wait_ssl_try = false;
                    need_new_connection = true;
                    goto keep_going;
                }
                if (conn->sslmode[0] == 'p' && conn->ssl_in_use && conn->allow_ssl_try && !conn->wait_ssl_try)
                {
                    conn->allow_ssl_try = false;
                    need_new_connection = true;
                    goto keep_going;
                }
                goto error_return;
            }
            conn->auth_req_received = true;
            if (pqGetInt4(&areq, conn) != 0)
                goto error_return;
            msgLength -= 4;
            // Sending the answer may read input and move the buffer's contents: keep the request's end relative.
            const int msgSpan = msgEnd - conn->inStart;
            int res = pg_fe_sendauth(areq, msgLength, conn);
            // Whatever the answer read, the whole request is consumed.
            conn->inStart += msgSpan;
            if (res != 0)
                goto error_return;
            if (pqFlush(conn) != 0)
                goto error_return;
            if (areq == AUTH_REQ_OK)
            {
                conn->status = CONNECTION_AUTH_OK;
                conn->asyncStatus = PGASYNC_BUSY;
            }
            goto keep_going;
        }

        case CONNECTION_AUTH_OK:
        {
            if (PQisBusy(conn))
                return PGRES_POLLING_READING;
            pg_result* res = PQgetResult(conn);
            if (res != nullptr)
            {
                if (res->resultStatus != RESULT_FATAL_ERROR)
                    appendPQExpBufferStr(&conn->errorMessage, "unexpected message from server during startup\n");
                else if (conn->send_appname &&
                         (conn->application_name != nullptr || conn->fallback_application_name != nullptr))
                {
                    const char* sqlstate = PQresultErrorField(res, PG_DIAG_SQLSTATE);
                    if (sqlstate != nullptr && strcmp(sqlstate, "42704") == 0)
                    {
                        // An old server refused application_name: try again without it.
                        PQclear(res);
                        conn->send_appname = false;
                        need_new_connection = true;
                        goto keep_going;
                    }
                }
                if (conn->errorMessage.len == 0 || conn->errorMessage.data[conn->errorMessage.len - 1] != '\n')
                    appendPQExpBufferChar(&conn->errorMessage, '\n');
                PQclear(res);
                goto error_return;
            }
            conn->status = CONNECTION_CHECK_TARGET;
            goto keep_going;
        }

        case CONNECTION_CHECK_TARGET:
        {
            if (conn->target_server_type == SERVER_TYPE_READ_WRITE || conn->target_server_type == SERVER_TYPE_READ_ONLY)
            {
                if (conn->default_transaction_read_only == PG_BOOL_UNKNOWN || conn->in_hot_standby == PG_BOOL_UNKNOWN)
                {
                    conn->status = CONNECTION_OK;
                    if (!PQsendQueryContinue(conn, "SHOW transaction_read_only"))
                        goto error_return;
                    conn->status = CONNECTION_CHECK_WRITABLE;
                    return PGRES_POLLING_READING;
                }
                bool read_only_server =
                    conn->default_transaction_read_only == PG_BOOL_YES || conn->in_hot_standby == PG_BOOL_YES;
                if (conn->target_server_type == SERVER_TYPE_READ_WRITE ? read_only_server : !read_only_server)
                {
                    appendPQExpBufferStr(&conn->errorMessage,
                                         read_only_server ? "session is read-only\n" : "session is not read-only\n");
                    conn->status = CONNECTION_OK;
                    sendTerminateConn(conn);
                    conn->try_next_host = true;
                    goto keep_going;
                }
            }
            else if (conn->target_server_type == SERVER_TYPE_PRIMARY || conn->target_server_type == SERVER_TYPE_STANDBY ||
                     conn->target_server_type == SERVER_TYPE_PREFER_STANDBY)
            {
                if (conn->sversion < 90000)
                    conn->in_hot_standby = PG_BOOL_NO;
                if (conn->in_hot_standby == PG_BOOL_UNKNOWN)
                {
                    conn->status = CONNECTION_OK;
                    if (!PQsendQueryContinue(conn, "SELECT pg_catalog.pg_is_in_recovery()"))
                        goto error_return;
                    conn->status = CONNECTION_CHECK_STANDBY;
                    return PGRES_POLLING_READING;
                }
                if (conn->target_server_type == SERVER_TYPE_PRIMARY ? conn->in_hot_standby == PG_BOOL_YES
                                                                    : conn->in_hot_standby == PG_BOOL_NO)
                {
                    appendPQExpBufferStr(&conn->errorMessage, conn->target_server_type == SERVER_TYPE_PRIMARY
                                                                  ? "server is in hot standby mode\n"
                                                                  : "server is not in hot standby mode\n");
                    conn->status = CONNECTION_OK;
                    sendTerminateConn(conn);
                    conn->try_next_host = true;
                    goto keep_going;
                }
            }
            release_conn_addrinfo(conn);
            resetPQExpBuffer(&conn->errorMessage);
            conn->status = CONNECTION_OK;
            return PGRES_POLLING_OK;
        }

        case CONNECTION_CONSUME:
        {
            conn->status = CONNECTION_OK;
            if (!PQconsumeInput(conn))
                goto error_return;
            if (PQisBusy(conn))
            {
                conn->status = CONNECTION_CONSUME;
                return PGRES_POLLING_READING;
            }
            pg_result* res = PQgetResult(conn);
            if (res != nullptr)
            {
                PQclear(res);
                conn->status = CONNECTION_CONSUME;
                return PGRES_POLLING_READING;
            }
            conn->status = CONNECTION_CHECK_TARGET;
            goto keep_going;
        }

        case CONNECTION_CHECK_WRITABLE:
        case CONNECTION_CHECK_STANDBY:
        {
            bool writableCheck = conn->status == CONNECTION_CHECK_WRITABLE;
            CheckAnswer answer = writableCheck ? readCheckAnswer(conn, CONNECTION_CHECK_WRITABLE, 0, "on")
                                               : readCheckAnswer(conn, CONNECTION_CHECK_STANDBY, 't', nullptr);
            if (answer == CheckAnswer::WAIT)
                return PGRES_POLLING_READING;
            if (answer == CheckAnswer::FAILED)
            {
                if (conn->status == CONNECTION_BAD)
                    goto error_return;
                appendPQExpBuffer(&conn->errorMessage, "\"%s\" failed\n",
                                  writableCheck ? "SHOW transaction_read_only" : "SELECT pg_is_in_recovery()");
                conn->status = CONNECTION_OK;
                sendTerminateConn(conn);
                conn->try_next_host = true;
                goto keep_going;
            }
            PGTernaryBool value = answer == CheckAnswer::YES ? PG_BOOL_YES : PG_BOOL_NO;
            if (writableCheck)
                conn->default_transaction_read_only = value;
            conn->in_hot_standby = value;
            conn->status = CONNECTION_CONSUME;
            goto keep_going;
        }

        default:
            appendPQExpBuffer(&conn->errorMessage,
                              "invalid connection state %d, probably indicative of memory corruption\n", conn->status);
            goto error_return;
    }

error_return:
    conn->status = CONNECTION_BAD;
    return PGRES_POLLING_FAILED;
}
