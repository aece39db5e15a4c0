// Steps of the connection state machine, one per connection state: the socket, the TLS request, the start-up packet,
// the authentication exchange and the session checks of target_session_attrs.
#include "libpq/pq_connect_steps.h"

#include "libpq/pq_auth.h"
#include "libpq/pq_buffers.h"
#include "libpq/pq_conn.h"
#include "libpq/pq_conn_setup.h"
#include "libpq/pq_error_text.h"
#include "libpq/pq_exec.h"
#include "libpq/pq_messages.h"
#include "libpq/pq_options.h"
#include "libpq/pq_port.h"
#include "libpq/pq_proxy.h"
#include "libpq/pq_result.h"
#include "libpq/pq_secure.h"
#include "libpq/pq_socket_setup.h"
#include "libpq/pq_sqlstates.h"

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

namespace
{
// Called in two passes: with a null packet it only adds up the size, otherwise it also writes.
// Both strings count with their NUL, so "user" and "bob" add 5 + 4 = 9 bytes. A null or empty
// value adds nothing, not even the name.
void addPair(char* packet, int& len, const char* name, const char* value)
{
    if (value == nullptr || value[0] == '\0')
        return;
    size_t nlen = strlen(name) + 1, vlen = strlen(value) + 1;
    if (packet != nullptr)
    {
        memcpy(packet + len, name, nlen);
        memcpy(packet + len + nlen, value, vlen);
    }
    len += static_cast<int>(nlen + vlen);
}

// The numeric text of the server address in use (empty for other families or on failure).
void getHostaddr(const pg_conn* conn, char* host_addr, int host_addr_len)
{
    // This is the server's address even when a proxy is used, so messages and connip name the
    // server and not the proxy.
    const struct sockaddr_storage* addr = &conn->raddr.addr;
    host_addr[0] = '\0';
    if (addr->ss_family == AF_INET)
    {
        if (pg_inet_net_ntop(AF_INET, &reinterpret_cast<const struct sockaddr_in*>(addr)->sin_addr.s_addr, 32,
                             host_addr, static_cast<size_t>(host_addr_len)) == nullptr)
            host_addr[0] = '\0';
    }
    else if (addr->ss_family == AF_INET6)
    {
        if (pg_inet_net_ntop(AF_INET6, &reinterpret_cast<const struct sockaddr_in6*>(addr)->sin6_addr.s6_addr, 128,
                             host_addr, static_cast<size_t>(host_addr_len)) == nullptr)
            host_addr[0] = '\0';
    }
}

// The prefix naming the server of this attempt; the attempt's failure text follows it.
void emitHostIdentityInfo(pg_conn* conn, const char* host_addr)
{
    if (conn->raddr.addr.ss_family == AF_UNIX)
    {
        char service[NI_MAXHOST];
        // For a Unix socket the service text is the path of the socket file, which is the only
        // useful name for it.
        pg_getnameinfo_all(reinterpret_cast<const struct sockaddr*>(&conn->raddr.addr),
                           static_cast<int>(conn->raddr.salen), nullptr, 0, service, sizeof(service), NI_NUMERICSERV);
        appendPQExpBuffer(&conn->errorMessage, "connection to server on socket \"%s\" failed: ", service);
        return;
    }
    const pg_conn_host* ch = &conn->connhost[conn->whichhost];
    const char* displayed_host = ch->type == CHT_HOST_ADDRESS ? ch->hostaddr : ch->host;
    const char* displayed_port = (ch->port != nullptr && ch->port[0] != '\0') ? ch->port : DEF_PGPORT_STR;
    // The numeric address is added in brackets only when it tells something new: a host given by
    // name shows both, while one already written as that number shows it once.
    if (ch->type != CHT_HOST_ADDRESS && host_addr[0] != '\0' && strcmp(displayed_host, host_addr) != 0)
        appendPQExpBuffer(&conn->errorMessage, "connection to server at \"%s\" (%s), port %s failed: ", displayed_host,
                          host_addr, displayed_port);
    else
        appendPQExpBuffer(&conn->errorMessage, "connection to server at \"%s\", port %s failed: ", displayed_host,
                          displayed_port);
}

// The lines after a failed connect: the system's text (none when no system call failed) and a hint.
void connectFailureMessage(pg_conn* conn, int errorno)
{
    // Zero comes from failures outside a system call, where an errno text would mislead; the line
    // still has to be ended because the prefix from emitHostIdentityInfo is open.
    if (errorno != 0)
        appendSystemError(conn, "%s\n", errorno);
    else
        appendPQExpBufferChar(&conn->errorMessage, '\n');
    if (conn->raddr.addr.ss_family == AF_UNIX)
        appendPQExpBufferStr(&conn->errorMessage,
                             "\tIs the server running locally and accepting connections on that socket?\n");
    else
        appendPQExpBufferStr(&conn->errorMessage,
                             "\tIs the server running on that host and accepting TCP/IP connections?\n");
}

// Returns the size including the final zero byte. Call it with null to learn the size, then with a
// buffer of that size; the options and the environment must not change in between. With only user
// "bob" set, the size is 4 for the version, 9 for the pair and 1 for the end, 14 in all.
int buildStartupPacket(const pg_conn* conn, char* packet)
{
    int len = 0;
    if (packet != nullptr)
    {
        // The protocol wants the version in network byte order, and memcpy avoids any demand on
        // the buffer's alignment.
        uint32_t pv = htonl(static_cast<uint32_t>(conn->pversion));
        memcpy(packet, &pv, 4);
    }
    len += 4;
    addPair(packet, len, "user", conn->user);
    addPair(packet, len, "database", conn->dbname);
    addPair(packet, len, "replication", conn->replication);
    addPair(packet, len, "options", conn->options);
    addPair(packet, len, "client_protocol_version", conn->client_protocol_version);
    addPair(packet, len, "driver_version", conn->driver_version);
    addPair(packet, len, "os_version", conn->os_version);
    addPair(packet, len, "plugin_name", conn->plugin_name);
    addPair(packet, len, "idp_type", conn->idp_type);
    addPair(packet, len, "provider_name", conn->provider_name);
    // stepAuthOk clears this flag when the server does not know the parameter; the packet of the
    // next attempt then leaves it out.
    if (conn->send_appname)
    {
        const char* appname = (conn->application_name != nullptr && conn->application_name[0] != '\0')
                                  ? conn->application_name
                                  : conn->fallback_application_name;
        addPair(packet, len, "application_name", appname);
    }
    addPair(packet, len, "client_encoding", conn->client_encoding);
    static const struct
    {
        const char* envName;
        const char* pgName;
    } ENV_OPTIONS[] = {{"PGDATESTYLE", "datestyle"}, {"PGTZ", "timezone"}, {"PGGEQO", "geqo"}};
    for (const auto& e : ENV_OPTIONS)
    {
        const char* val = getenv(e.envName);
        // The word "default", in any case, means that the server's own setting stays, so nothing
        // is sent for it.
        if (val != nullptr && pg_strcasecmp(val, "default") != 0)
            addPair(packet, len, e.pgName, val);
    }
    if (packet != nullptr)
        packet[len] = '\0';
    // The extra byte is the empty name that ends the list of pairs.
    return len + 1;
}

// The hint that a refused password came from the password file.
void pgpassfileWarning(pg_conn* conn)
{
    // Speaks up only when the server asked for a password, this host entry had one, and the
    // refusal was for that password; other login errors get no hint.
    if (conn->password_needed && conn->connhost[conn->whichhost].password != nullptr && conn->result != nullptr)
    {
        const char* sqlstate = PQresultErrorField(conn->result, PG_DIAG_SQLSTATE);
        if (sqlstate != nullptr && strcmp(sqlstate, PQ_SQLSTATE_INVALID_PASSWORD) == 0)
            appendPQExpBuffer(&conn->errorMessage, "password retrieved from file \"%s\"\n", conn->passfile);
    }
}

// Ends the error text with a newline when it does not already.
void endErrorLine(pg_conn* conn)
{
    // The length is tested first, because an empty buffer has no last character to look at.
    if (conn->errorMessage.len == 0 || conn->errorMessage.data[conn->errorMessage.len - 1] != '\n')
        appendPQExpBufferChar(&conn->errorMessage, '\n');
}

// Ends a session that failed a check of target_session_attrs; the next host is tried.
PqConnectNext rejectSession(pg_conn* conn)
{
    // sendTerminateConn sends only on a connection that counts as ready, hence the brief
    // CONNECTION_OK. The dispatcher does not run a step on it: chooseTarget acts on try_next_host
    // first and either starts a new connection or ends the attempt.
    conn->status = CONNECTION_OK;
    sendTerminateConn(conn);
    conn->try_next_host = true;
    return PqConnectNext::KEEP_GOING;
}

// Sends a session-check query; the answer is awaited in `waitingStatus`.
PqConnectNext sendCheckQuery(pg_conn* conn, const char* query, ConnStatusType waitingStatus)
{
    // The query layer accepts only CONNECTION_OK, so the status is raised for the call. It has to
    // be lowered again afterwards, otherwise the next poll would report the connect as finished
    // while the check is still open.
    conn->status = CONNECTION_OK;
    if (!PQsendQueryContinue(conn, query))
        return PqConnectNext::FAILED;
    conn->status = waitingStatus;
    return PqConnectNext::READING;
}

// Answer to a session check.
enum class CheckAnswer
{
    // The answer is not complete; the status is back at the waiting state and the caller returns
    // READING.
    WAIT,
    YES,
    NO,
    FAILED
};

// Reads what arrived for a session-check query, with the status CONNECTION_OK for the time (the query layer
// accepts no other): READING with the status back at `waitingStatus` when the answer is not complete, FAILED
// when reading failed, otherwise KEEP_GOING with the next result (or null) in *res.
PqConnectNext takeCheckResult(pg_conn* conn, ConnStatusType waitingStatus, pg_result** res)
{
    conn->status = CONNECTION_OK;
    if (!PQconsumeInput(conn))
        return PqConnectNext::FAILED;
    // PQgetResult would block on an incomplete answer, which a step of a non-blocking connect must
    // not do.
    if (PQisBusy(conn))
    {
        conn->status = waitingStatus;
        return PqConnectNext::READING;
    }
    *res = PQgetResult(conn);
    return PqConnectNext::KEEP_GOING;
}

// With yesText the value must begin with that text and yesPrefix is ignored; without it only the
// first character counts. Except for WAIT, the status is left at CONNECTION_OK, or at whatever a
// failed read made of it, so the caller must set the next state.
CheckAnswer readCheckAnswer(pg_conn* conn, ConnStatusType waitingStatus, char yesPrefix, const char* yesText)
{
    pg_result* res = nullptr;
    PqConnectNext next = takeCheckResult(conn, waitingStatus, &res);
    if (next != PqConnectNext::KEEP_GOING)
        return next == PqConnectNext::READING ? CheckAnswer::WAIT : CheckAnswer::FAILED;
    // Both check queries give exactly one row; an error, another row count or no result at all is
    // FAILED and not NO.
    if (res != nullptr && PQresultStatus(res) == RESULT_TUPLES_OK && PQntuples(res) == 1)
    {
        const char* val = PQgetvalue(res, 0, 0);
        // The comparison comes before PQclear, as val points into the result.
        bool yes = yesText != nullptr ? strncmp(val, yesText, strlen(yesText)) == 0 : val[0] == yesPrefix;
        PQclear(res);
        return yes ? CheckAnswer::YES : CheckAnswer::NO;
    }
    PQclear(res);
    return CheckAnswer::FAILED;
}

// CONNECTION_NEEDED: a socket for the address in use, its options, and the connect (through the proxy when set).
PqConnectNext stepNeeded(pg_conn* conn)
{
    // The address comes from chooseTarget. This step does not move on by itself: it sets a
    // try_next flag and returns KEEP_GOING, and the next round closes the failed socket and
    // advances.
    struct addrinfo* addr_cur = conn->addr_cur;
    if (addr_cur == nullptr)
    {
        conn->try_next_host = true;
        return PqConnectNext::KEEP_GOING;
    }
    // Behind a proxy the list holds the proxy's addresses, and raddr still has the server address
    // that lookupHost stored.
    SockAddr* target = pqUsesProxy(conn) ? &conn->proxy_addr : &conn->raddr;
    memcpy(&target->addr, addr_cur->ai_addr, addr_cur->ai_addrlen);
    target->salen = addr_cur->ai_addrlen;

    char host_addr[NI_MAXHOST];
    getHostaddr(conn, host_addr, NI_MAXHOST);
    // An earlier attempt may have left its text here.
    free(conn->connip);
    conn->connip = host_addr[0] != '\0' ? strdup(host_addr) : nullptr;

    conn->sock = socket(addr_cur->ai_family, SOCK_STREAM, 0);
    if (conn->sock < 0)
    {
        int errorno = errno;
        // While another address or host remains, a failed socket() is passed over silently, for
        // example when the system lacks that address family. Only the last candidate reports it.
        if (addr_cur->ai_next != nullptr || conn->whichhost + 1 < conn->nconnhost)
        {
            conn->try_next_addr = true;
            return PqConnectNext::KEEP_GOING;
        }
        emitHostIdentityInfo(conn, host_addr);
        appendSystemError(conn, "could not create socket: %s\n", errorno);
        return PqConnectNext::FAILED;
    }
    // Written before the outcome is known, so that whatever fails later in this attempt, up to the
    // login, continues this line. stepCheckTarget clears it on success.
    emitHostIdentityInfo(conn, host_addr);

    if (!prepareSocket(conn, addr_cur->ai_family))
    {
        conn->try_next_addr = true;
        return PqConnectNext::KEEP_GOING;
    }
    // This platform has no socket option against SIGPIPE: every send passes the no-signal flag.
    conn->sigpipe_so = false;
    conn->sigpipe_flag = true;

    // Zero means connected already; stepStarted then runs in the same poll without waiting.
    if (connect_by_proxy(conn->sock, conn) == 0)
    {
        conn->status = CONNECTION_STARTED;
        return PqConnectNext::KEEP_GOING;
    }
    // Saved at once, since the calls that follow may change errno.
    int errorno = errno;
    // On a non-blocking socket both codes mean that the connect goes on in the background, and the
    // socket turns writable when it is decided. Behind a proxy the same codes count as a failure.
    if (!pqUsesProxy(conn) && (errorno == EINPROGRESS || errorno == EINTR))
    {
        conn->status = CONNECTION_STARTED;
        return PqConnectNext::WRITING;
    }
    connectFailureMessage(conn, errorno);
    conn->try_next_addr = true;
    return PqConnectNext::KEEP_GOING;
}

// CONNECTION_STARTED: the outcome of the non-blocking connect, and the local address.
PqConnectNext stepStarted(pg_conn* conn)
{
    int optval;
    socklen_t optlen = sizeof(optval);
    // Writable does not mean connected: SO_ERROR holds the delayed result of the connect, with
    // zero for success. Reading it also clears it, so the value is used from optval.
    if (getsockopt(conn->sock, SOL_SOCKET, SO_ERROR, &optval, &optlen) == -1)
    {
        appendSystemError(conn, "could not get socket error status: %s\n", errno);
        return PqConnectNext::FAILED;
    }
    if (optval != 0)
    {
        connectFailureMessage(conn, optval);
        conn->try_next_addr = true;
        return PqConnectNext::KEEP_GOING;
    }
    // getsockname takes the size of the buffer in this field and puts the size of the address in
    // its place.
    conn->laddr.salen = sizeof(conn->laddr.addr);
    if (getsockname(conn->sock, reinterpret_cast<struct sockaddr*>(&conn->laddr.addr), &conn->laddr.salen) < 0)
    {
        appendSystemError(conn, "could not get client address from socket: %s\n", errno);
        return PqConnectNext::FAILED;
    }
    conn->status = CONNECTION_MADE;
    return PqConnectNext::WRITING;
}

// CONNECTION_MADE: the peer check on a local socket, then the TLS request or the start-up packet.
PqConnectNext stepMade(pg_conn* conn)
{
    // Runs twice when TLS is used: first to send the TLS request, then again after the handshake,
    // with ssl_in_use set, to send the start-up packet.
    if (conn->raddr.addr.ss_family == AF_UNIX && !pqUsesProxy(conn))
    {
        // Comes before anything is sent, so a server process run by the wrong user gets neither
        // the user name nor a password.
        if (conn->requirepeer != nullptr && conn->requirepeer[0] != '\0' && !checkRequirePeer(conn))
            return PqConnectNext::FAILED;
        // TLS is not tried on a local socket, whatever sslmode says.
        conn->allow_ssl_try = false;
    }
    if (pqsecure_initialize(conn, false, true) < 0)
        return PqConnectNext::FAILED;
    // All three matter: TLS is still wanted, it is not being held back by "allow", and it is not
    // already running. Dropping the last would send a second request inside the encrypted session.
    if (conn->allow_ssl_try && !conn->wait_ssl_try && !conn->ssl_in_use)
    {
        // The request has the form of a start-up packet, with this code where the protocol version
        // would be.
        uint32_t pv = htonl(static_cast<uint32_t>(NEGOTIATE_SSL_CODE));
        if (pqPacketSend(conn, 0, &pv, sizeof(pv)) != 0)
        {
            appendSystemError(conn, "could not send SSL negotiation packet: %s\n", errno);
            return PqConnectNext::FAILED;
        }
        conn->status = CONNECTION_SSL_STARTUP;
        return PqConnectNext::READING;
    }
    int packetlen = buildStartupPacket(conn, nullptr);
    char* startpacket = static_cast<char*>(malloc(static_cast<size_t>(packetlen)));
    if (startpacket == nullptr)
    {
        appendPQExpBufferStr(&conn->errorMessage, "out of memory\n");
        return PqConnectNext::FAILED;
    }
    buildStartupPacket(conn, startpacket);
    int rc = pqPacketSend(conn, 0, startpacket, static_cast<size_t>(packetlen));
    // free and the error functions may change errno, so it is taken right after the send.
    int errorno = errno;
    free(startpacket);
    if (rc != 0)
    {
        appendSystemError(conn, "could not send startup packet: %s\n", errorno);
        return PqConnectNext::FAILED;
    }
    conn->status = CONNECTION_AWAITING_RESPONSE;
    return PqConnectNext::READING;
}

// The server's one-byte answer to the TLS request; KEEP_GOING when TLS is to be negotiated.
PqConnectNext readSslAnswer(pg_conn* conn)
{
    char SSLok;
    int rdresult = pqReadData(conn);
    if (rdresult < 0)
        return PqConnectNext::FAILED;
    if (rdresult == 0)
        return PqConnectNext::READING;
    // Parsing begins at inStart; inStart itself moves only when a byte is accepted as consumed, so
    // a poll that comes too early can be repeated.
    conn->inCursor = conn->inStart;
    if (pqGetc(&SSLok, conn) < 0)
        return PqConnectNext::READING;
    switch (SSLok)
    {
    case PQ_SSL_ACCEPTED:
        // Consuming the answer here is what lets stepSslStartup treat any byte left in the buffer
        // as one that should not be there.
        conn->inStart = conn->inCursor;
        return pqsecure_initialize(conn, true, false) != 0 ? PqConnectNext::FAILED : PqConnectNext::KEEP_GOING;
    case PQ_SSL_REFUSED:
        conn->inStart = conn->inCursor;
        // "require" and the verify modes must not go on without TLS; "allow" and "prefer" may.
        if (conn->sslmode[0] == 'r' || conn->sslmode[0] == 'v')
        {
            appendPQExpBufferStr(&conn->errorMessage,
                                 "Cannot enable SSL for the connection when connecting to a server that "
                                 "has not enabled SSL.\n");
            return PqConnectNext::FAILED;
        }
        // The refusal leaves the connection usable, so the start-up packet follows on the same
        // socket. This differs from a failed handshake, which needs a new connection.
        conn->allow_ssl_try = false;
        conn->status = CONNECTION_MADE;
        return PqConnectNext::WRITING;
    case PQ_SSL_ERROR:
        appendPQExpBufferStr(&conn->errorMessage, "server sent an error response during SSL exchange\n");
        return PqConnectNext::FAILED;
    default:
        appendPQExpBuffer(&conn->errorMessage, "received invalid response to SSL negotiation: %c\n", SSLok);
        return PqConnectNext::FAILED;
    }
}

// CONNECTION_SSL_STARTUP: the answer to the TLS request, then the handshake.
PqConnectNext stepSslStartup(pg_conn* conn)
{
    // The handshake may take several polls. Once TLS is in use the one-byte answer is behind us,
    // and reading for it again would take handshake data.
    if (!conn->ssl_in_use)
    {
        PqConnectNext answer = readSslAnswer(conn);
        if (answer != PqConnectNext::KEEP_GOING)
            return answer;
    }
    switch (pqsecure_open_client(conn))
    {
    case PGRES_POLLING_OK:
        // Such bytes came before encryption began. Left in the buffer, they would later be parsed
        // as if they had arrived through TLS.
        if (conn->inEnd > conn->inStart)
        {
            appendPQExpBufferStr(&conn->errorMessage, "received unencrypted data after SSL response\n");
            return PqConnectNext::FAILED;
        }
        // Back to stepMade, which now skips the TLS request and sends the start-up packet through
        // TLS.
        conn->status = CONNECTION_MADE;
        return PqConnectNext::WRITING;
    case PGRES_POLLING_FAILED:
        if (conn->sslmode[0] == 'p' && conn->allow_ssl_try && !conn->wait_ssl_try)
        {
            // "prefer": the same address again, without TLS.
            conn->allow_ssl_try = false;
            return PqConnectNext::NEW_CONNECTION;
        }
        return PqConnectNext::FAILED;
    case PGRES_POLLING_READING:
        return PqConnectNext::READING;
    default:
        return PqConnectNext::WRITING;
    }
}

// CONNECTION_GSS_STARTUP: never entered without GSSAPI support.
PqConnectNext stepGssStartup(pg_conn*)
{
    return PqConnectNext::FAILED;
}

// An ErrorResponse instead of an authentication request, wholly buffered up to msgEnd.
PqConnectNext loginRefused(pg_conn* conn, int msgEnd)
{
    // The parser must stop exactly at msgEnd; stopping elsewhere means that the length word and
    // the contents disagree, and the rest of the buffer could not be trusted to start at a
    // message.
    if (pqGetErrorNotice3(conn, true) != 0 || conn->inCursor != msgEnd)
    {
        appendPQExpBuffer(&conn->errorMessage, "message contents do not agree with length in message type \"%c\"\n",
                          PQ_MSG_ERROR_RESPONSE);
        conn->inStart = msgEnd;
        return PqConnectNext::FAILED;
    }
    conn->inStart = conn->inCursor;
    if (strcmp(PQsqlState(conn), PQ_SQLSTATE_CANNOT_CONNECT_NOW) == 0)
    {
        // The server cannot take connections now: try the next host.
        conn->try_next_host = true;
        return PqConnectNext::KEEP_GOING;
    }
    // Has to follow pqGetErrorNotice3, because it looks at the SQLSTATE in the result built there.
    // Apart from the retries below, a refused login ends the whole connect: further hosts are not
    // tried.
    pgpassfileWarning(conn);
    // The cleared wait_ssl_try makes this condition false on the second attempt, so there is at
    // most one retry per address.
    if (conn->sslmode[0] == 'a' && !conn->ssl_in_use && conn->allow_ssl_try && conn->wait_ssl_try)
    {
        // "allow": the same address again, with TLS this time.
        conn->wait_ssl_try = false;
        return PqConnectNext::NEW_CONNECTION;
    }
    // Here too the flag that is cleared is part of the condition, so the attempt without TLS is
    // the last one for this address.
    if (conn->sslmode[0] == 'p' && conn->ssl_in_use && conn->allow_ssl_try && !conn->wait_ssl_try)
    {
        // "prefer": the same address again, without TLS.
        conn->allow_ssl_try = false;
        return PqConnectNext::NEW_CONNECTION;
    }
    return PqConnectNext::FAILED;
}

// CONNECTION_AWAITING_RESPONSE: one authentication request (or the refusal) and its answer.
PqConnectNext stepAwaitingResponse(pg_conn* conn)
{
    char beresp;
    int msgLength;
    // Each poll parses the message again from its first byte, as inStart moves only once a message
    // is complete. Returning READING halfway therefore loses nothing.
    conn->inCursor = conn->inStart;
    if (pqGetc(&beresp, conn) != 0)
        return PqConnectNext::READING;
    if (beresp != PQ_MSG_AUTHENTICATION && beresp != PQ_MSG_ERROR_RESPONSE)
    {
        appendPQExpBuffer(&conn->errorMessage, "expected authentication request from server, but received %c\n",
                          beresp);
        return PqConnectNext::FAILED;
    }
    if (pqGetInt4(&msgLength, conn) != 0)
        return PqConnectNext::READING;
    // The length counts its own four bytes and the four of the request code, so 8 is the least
    // possible. A value out of range suggests that the other side does not speak this protocol.
    if (beresp == PQ_MSG_AUTHENTICATION && (msgLength < 8 || msgLength > 2000))
    {
        appendPQExpBuffer(&conn->errorMessage, "expected authentication request from server, but received %c\n",
                          beresp);
        return PqConnectNext::FAILED;
    }
    // In an old-style error the text begins where the length should be, so its letters are read as
    // a number: "FATA" gives 1178686529.
    if (beresp == PQ_MSG_ERROR_RESPONSE && (msgLength < 8 || msgLength > PQ_MAX_SHORT_MESSAGE))
    {
        // An old-style error: its text runs to the NUL after the type byte.
        conn->inCursor = conn->inStart + 1;
        if (pqGets_append(&conn->errorMessage, conn) != 0)
            return PqConnectNext::READING;
        conn->inStart = conn->inCursor;
        endErrorLine(conn);
        return PqConnectNext::FAILED;
    }
    // From here on it is the size of what follows the length word.
    msgLength -= 4;
    // The buffer is enlarged for the whole message before waiting; without room for it the rest
    // could never arrive and the connect would hang.
    if (conn->inEnd - conn->inCursor < msgLength)
    {
        if (pqCheckInBufferSpace(static_cast<size_t>(conn->inCursor) + static_cast<size_t>(msgLength), conn) != 0)
            return PqConnectNext::FAILED;
        return PqConnectNext::READING;
    }
    const int msgEnd = conn->inCursor + msgLength;
    if (beresp == PQ_MSG_ERROR_RESPONSE)
        return loginRefused(conn, msgEnd);

    conn->auth_req_received = true;
    int areq;
    if (pqGetInt4(&areq, conn) != 0)
        return PqConnectNext::FAILED;
    // What remains is the data after the request code. An MD5 request has length 12, which leaves
    // 8 and then 4, the salt; a plain "OK" has length 8 and leaves 0.
    msgLength -= 4;
    // Sending the answer may read input and move the buffer's contents: keep the request's end relative.
    const int msgSpan = msgEnd - conn->inStart;
    int res = pg_fe_sendauth(areq, msgLength, conn);
    // Whatever the answer read, the whole request is consumed.
    conn->inStart += msgSpan;
    // The answer has to be on its way before the next wait for input, or both sides would wait for
    // each other.
    if (res != 0 || pqFlush(conn) != 0)
        return PqConnectNext::FAILED;
    if (areq == AUTH_REQ_OK)
    {
        conn->status = CONNECTION_AUTH_OK;
        // The messages up to ReadyForQuery are read as if a command were running, so stepAuthOk
        // can use PQisBusy and PQgetResult on them.
        conn->asyncStatus = PGASYNC_BUSY;
    }
    // The next message may already be in the buffer, where waiting on the socket would not notice
    // it. So parsing goes on at once and asks for input only when it runs short.
    return PqConnectNext::KEEP_GOING;
}

// CONNECTION_AUTH_OK: the messages up to ReadyForQuery; an error ends the connect.
PqConnectNext stepAuthOk(pg_conn* conn)
{
    // Must come before PQgetResult, which would block while messages are missing.
    if (PQisBusy(conn))
        return PqConnectNext::READING;
    pg_result* res = PQgetResult(conn);
    // No result means that ReadyForQuery came without an error: the session is up.
    if (res == nullptr)
    {
        conn->status = CONNECTION_CHECK_TARGET;
        return PqConnectNext::KEEP_GOING;
    }
    if (res->resultStatus != RESULT_FATAL_ERROR)
        appendPQExpBufferStr(&conn->errorMessage, "unexpected message from server during startup\n");
    else if (conn->send_appname && (conn->application_name != nullptr || conn->fallback_application_name != nullptr))
    {
        const char* sqlstate = PQresultErrorField(res, PG_DIAG_SQLSTATE);
        // Tried only while send_appname is set and a name was given. As the flag is cleared for
        // the retry, the same error then ends the connect.
        if (sqlstate != nullptr && strcmp(sqlstate, PQ_SQLSTATE_UNDEFINED_OBJECT) == 0)
        {
            // An old server refused application_name: try again without it.
            PQclear(res);
            conn->send_appname = false;
            return PqConnectNext::NEW_CONNECTION;
        }
    }
    endErrorLine(conn);
    PQclear(res);
    return PqConnectNext::FAILED;
}

// CONNECTION_CHECK_TARGET: whether the session suits target_session_attrs, asking the server when the reported
// parameters do not tell.
PqConnectNext stepCheckTarget(pg_conn* conn)
{
    // Entered after the login and again after a check query, when the facts asked for are known.
    // Targets not named in the branches below, among them the second pass of "prefer standby",
    // accept the session unchecked.
    const PGTargetServerType target = conn->target_server_type;
    if (target == SERVER_TYPE_READ_WRITE || target == SERVER_TYPE_READ_ONLY)
    {
        // One unknown value is enough to ask, because "not read-only" can be concluded only when
        // both are known.
        if (conn->default_transaction_read_only == PG_BOOL_UNKNOWN || conn->in_hot_standby == PG_BOOL_UNKNOWN)
            return sendCheckQuery(conn, "SHOW transaction_read_only", CONNECTION_CHECK_WRITABLE);
        bool read_only_server =
            conn->default_transaction_read_only == PG_BOOL_YES || conn->in_hot_standby == PG_BOOL_YES;
        // A server in hot standby counts as read-only even when its default_transaction_read_only
        // is off.
        if (target == SERVER_TYPE_READ_WRITE ? read_only_server : !read_only_server)
        {
            appendPQExpBufferStr(&conn->errorMessage,
                                 read_only_server ? "session is read-only\n" : "session is not read-only\n");
            return rejectSession(conn);
        }
    }
    else if (target == SERVER_TYPE_PRIMARY || target == SERVER_TYPE_STANDBY || target == SERVER_TYPE_PREFER_STANDBY)
    {
        // Hot standby came with server version 9.0, so an older server that accepts sessions
        // cannot be in it, and asking would fail for lack of the function.
        if (conn->sversion < 90000)
            conn->in_hot_standby = PG_BOOL_NO;
        if (conn->in_hot_standby == PG_BOOL_UNKNOWN)
            return sendCheckQuery(conn, "SELECT pg_catalog.pg_is_in_recovery()", CONNECTION_CHECK_STANDBY);
        // "prefer standby" is as strict as "standby" here; its leniency lies only in the second
        // pass that chooseTarget starts.
        if (target == SERVER_TYPE_PRIMARY ? conn->in_hot_standby == PG_BOOL_YES : conn->in_hot_standby == PG_BOOL_NO)
        {
            appendPQExpBufferStr(&conn->errorMessage, target == SERVER_TYPE_PRIMARY
                                                          ? "server is in hot standby mode\n"
                                                          : "server is not in hot standby mode\n");
            return rejectSession(conn);
        }
    }
    pqReleaseAddrinfo(conn);
    // Drops the prefix of this attempt and the failures of earlier hosts, so that a good
    // connection starts with an empty error text.
    resetPQExpBuffer(&conn->errorMessage);
    conn->status = CONNECTION_OK;
    return PqConnectNext::DONE;
}

// CONNECTION_CONSUME: the rest of a check query's answer, up to ReadyForQuery.
PqConnectNext stepConsume(pg_conn* conn)
{
    pg_result* res = nullptr;
    PqConnectNext next = takeCheckResult(conn, CONNECTION_CONSUME, &res);
    if (next != PqConnectNext::KEEP_GOING)
        return next;
    // The answer ends only when PQgetResult gives null. Until then the session counts as busy and
    // could not take another query, so results are dropped and the state is kept.
    if (res != nullptr)
    {
        PQclear(res);
        conn->status = CONNECTION_CONSUME;
        return PqConnectNext::READING;
    }
    // stepCheckTarget runs again and now decides from the value that stepCheckAnswer stored.
    conn->status = CONNECTION_CHECK_TARGET;
    return PqConnectNext::KEEP_GOING;
}

// CONNECTION_CHECK_WRITABLE and CONNECTION_CHECK_STANDBY: the answer to a check query.
PqConnectNext stepCheckAnswer(pg_conn* conn)
{
    // Taken first, because reading the answer changes the status to CONNECTION_OK.
    bool writableCheck = conn->status == CONNECTION_CHECK_WRITABLE;
    CheckAnswer answer = writableCheck ? readCheckAnswer(conn, CONNECTION_CHECK_WRITABLE, 0, "on")
                                       : readCheckAnswer(conn, CONNECTION_CHECK_STANDBY, 't', nullptr);
    if (answer == CheckAnswer::WAIT)
        return PqConnectNext::READING;
    if (answer == CheckAnswer::FAILED)
    {
        // A lost connection ends the attempt; a query that merely failed leaves a session that can
        // be closed properly before the next host is tried.
        if (conn->status == CONNECTION_BAD)
            return PqConnectNext::FAILED;
        appendPQExpBuffer(&conn->errorMessage, "\"%s\" failed\n",
                          writableCheck ? "SHOW transaction_read_only" : "SELECT pg_is_in_recovery()");
        return rejectSession(conn);
    }
    // For the writable check YES means that the server answered "on", thus read-only.
    PGTernaryBool value = answer == CheckAnswer::YES ? PG_BOOL_YES : PG_BOOL_NO;
    if (writableCheck)
        conn->default_transaction_read_only = value;
    // Stored for both checks. After the writable check an in_hot_standby still unknown would make
    // stepCheckTarget send the same query again and again.
    conn->in_hot_standby = value;
    conn->status = CONNECTION_CONSUME;
    return PqConnectNext::KEEP_GOING;
}

// Indexed by the status value; the states that wait for the server read their input first.
constexpr PqConnectState CONNECT_STATES[] = {
    {.status = CONNECTION_OK, .readsFirst = false, .step = nullptr},
    {.status = CONNECTION_BAD, .readsFirst = false, .step = nullptr},
    {.status = CONNECTION_STARTED, .readsFirst = false, .step = stepStarted},
    {.status = CONNECTION_MADE, .readsFirst = false, .step = stepMade},
    {.status = CONNECTION_AWAITING_RESPONSE, .readsFirst = true, .step = stepAwaitingResponse},
    {.status = CONNECTION_AUTH_OK, .readsFirst = true, .step = stepAuthOk},
    {.status = CONNECTION_SETENV, .readsFirst = false, .step = nullptr},
    {.status = CONNECTION_SSL_STARTUP, .readsFirst = false, .step = stepSslStartup},
    {.status = CONNECTION_NEEDED, .readsFirst = false, .step = stepNeeded},
    {.status = CONNECTION_CHECK_WRITABLE, .readsFirst = true, .step = stepCheckAnswer},
    {.status = CONNECTION_CONSUME, .readsFirst = true, .step = stepConsume},
    {.status = CONNECTION_GSS_STARTUP, .readsFirst = false, .step = stepGssStartup},
    {.status = CONNECTION_CHECK_TARGET, .readsFirst = false, .step = stepCheckTarget},
    {.status = CONNECTION_CHECK_STANDBY, .readsFirst = true, .step = stepCheckAnswer},
};
constexpr int CONNECT_STATE_COUNT = static_cast<int>(sizeof(CONNECT_STATES) / sizeof(CONNECT_STATES[0]));

// Evaluated by the compiler for the assertion below. The lookup uses the status as an index
// without comparing it to the entry, so an entry out of place would run the wrong step.
constexpr bool statesInOrder()
{
    for (int i = 0; i < CONNECT_STATE_COUNT; i++)
    {
        if (static_cast<int>(CONNECT_STATES[i].status) != i)
            return false;
    }
    return true;
}
// Holds as long as CONNECTION_CHECK_STANDBY is the highest status; a status added after it needs
// its own entry and a change here.
static_assert(CONNECT_STATE_COUNT == CONNECTION_CHECK_STANDBY + 1, "one entry per connection status");
static_assert(statesInOrder(), "entries in the order of their status values");
} // namespace

// Gives null for a value outside the table and for states without a step: CONNECTION_OK,
// CONNECTION_BAD and CONNECTION_SETENV. PQconnectPoll handles the first two before it asks, so it
// can report null as an invalid state.
const PqConnectState* pqConnectStateOf(ConnStatusType status)
{
    int index = static_cast<int>(status);
    if (index < 0 || index >= CONNECT_STATE_COUNT || CONNECT_STATES[index].step == nullptr)
        return nullptr;
    return &CONNECT_STATES[index];
}
