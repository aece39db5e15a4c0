// Connecting: the state machine's dispatcher (hosts and addresses to try, then the step of each connection state)
// and the blocking connect loop with its per-address time-out.
#include "libpq/pq_fe.h"

#include "libpq/pq_buffers.h"
#include "libpq/pq_conn.h"
#include "libpq/pq_conn_setup.h"
#include "libpq/pq_connect_steps.h"
#include "libpq/pq_options.h"
#include "libpq/pq_port.h"
#include "libpq/pq_proxy.h"
#include "libpq/pq_result.h"

#include <netdb.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>

namespace
{
// Also used when proxyport is an empty string. It stays text so that it passes through
// parse_int_param like a given port.
constexpr const char* DEFAULT_PROXY_PORT = "80"; // HTTP's own port when proxyport is not given

// Resolves the host entry in use (and the proxy).
enum class HostLookup
{
    OK,
    // This entry cannot be used but a later one may be; chooseTarget keeps looping.
    NEXT_HOST,
    // A setting cannot be parsed at all, so the whole attempt ends without trying further hosts.
    FAIL
};

// On OK, addrlist is not empty and addr_cur stands on its first element. The previous list must
// already have been released, because addrlist is overwritten here; chooseTarget does that just
// before the call. Each failure appends its own line to errorMessage, so the texts of several
// hosts add up.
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
        // Text that is no number ends the connect, whereas a number out of range, such as 70000,
        // only skips this host.
        if (!parse_int_param(ch->port, &thisport, conn, "port"))
            return HostLookup::FAIL;
        if (thisport < 1 || thisport > 65535)
        {
            appendPQExpBuffer(&conn->errorMessage, "invalid port number: \"%s\"\n", ch->port);
            return HostLookup::NEXT_HOST;
        }
    }
    // Sized for a path and not just for digits, since the Unix-socket case below reuses it for the
    // whole socket file name.
    char portstr[PQ_MAXPGPATH];
    pg_snprintf(portstr, sizeof(portstr), "%d", thisport);

    int ret;
    switch (ch->type)
    {
    case CHT_HOST_NAME:
        ret = pg_getaddrinfo_all(ch->host, portstr, &hint, &conn->addrlist);
        if (ret != 0 || conn->addrlist == nullptr)
        {
            appendPQExpBuffer(&conn->errorMessage, "could not translate host name \"%s\" to address: %s\n", ch->host,
                              gai_strerror(ret));
            return HostLookup::NEXT_HOST;
        }
        break;
    case CHT_HOST_ADDRESS:
        // With AI_NUMERICHOST the resolver only parses the text and makes no name lookup.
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
        // One byte of sun_path is kept for the terminating NUL; on Linux, where the field has 108
        // bytes, this gives 107.
        constexpr int maxPath = static_cast<int>(sizeof(dummy.sun_path)) - 1;
        conn->addrlist_family = hint.ai_family = AF_UNIX;
        pg_snprintf(portstr, sizeof(portstr), "%s/.s.PGSQL.%d", ch->host, thisport);
        // Directory "/tmp" with port 5432 gives "/tmp/.s.PGSQL.5432", 18 characters. The fixed
        // part and a four-digit port take 14, so on Linux the directory may have up to 93.
        if (static_cast<int>(strlen(portstr)) > maxPath)
        {
            appendPQExpBuffer(&conn->errorMessage, "Unix-domain socket path \"%s\" is too long (maximum %d bytes)\n",
                              portstr, maxPath);
            return HostLookup::NEXT_HOST;
        }
        // There is no host for a socket file: the path travels in the service argument, and the
        // AF_UNIX hint tells how to read it.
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

    // The server address has to be copied out before its list is released. Only the first one is
    // kept, so behind a proxy the server's further addresses are not tried; stepNeeded later
    // writes to proxy_addr and leaves raddr alone.
    if (pqUsesProxy(conn))
    {
        // The server keeps its own first address; the addresses to try are the proxy's.
        memcpy(&conn->raddr.addr, conn->addrlist->ai_addr, conn->addrlist->ai_addrlen);
        conn->raddr.salen = conn->addrlist->ai_addrlen;
        pqReleaseAddrinfo(conn);
        memset(&hint, 0, sizeof(hint));
        hint.ai_socktype = SOCK_STREAM;
        hint.ai_family = AF_UNSPEC;
        conn->addrlist_family = AF_UNSPEC;
        const char* proxyport =
            (conn->proxyport != nullptr && conn->proxyport[0] != '\0') ? conn->proxyport : DEFAULT_PROXY_PORT;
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

// Moves on to the next address or host when a step asked for it, and starts afresh on the address in use when
// the target changed or a step asked for a new connection. False when no host is left (or one cannot be used).
bool chooseTarget(pg_conn* conn, bool newConnection)
{
    // Set only when the address really changes. A step that asks for a new connection on the same
    // address leaves it false and so keeps the choices made for that address.
    bool newTarget = false;
    if (conn->try_next_addr)
    {
        if (conn->addr_cur != nullptr && conn->addr_cur->ai_next != nullptr)
        {
            conn->addr_cur = conn->addr_cur->ai_next;
            newTarget = true;
        }
        else
            conn->try_next_host = true;
        conn->try_next_addr = false;
    }
    // Loops because an entry that cannot be resolved leaves try_next_host set. With two entries
    // whichhost goes from -1 to 0 to 1; after that only "prefer standby" gets another round. That
    // round changes target_server_type, so it cannot start a third one.
    while (conn->try_next_host)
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
            return false;
        pqReleaseAddrinfo(conn);
        HostLookup lookup = lookupHost(conn);
        if (lookup == HostLookup::FAIL)
            return false;
        if (lookup == HostLookup::OK)
        {
            conn->try_next_host = false;
            newTarget = true;
        }
    }
    if (newTarget)
    {
        // The protocol and TLS choices start again for every address.
        conn->pversion = PG_PROTOCOL_3_0;
        conn->send_appname = true;
        // The first letter is enough to tell the modes apart: disable, allow, prefer, require and
        // the verify modes. Only "disable" rules TLS out from the start.
        conn->allow_ssl_try = conn->sslmode[0] != 'd';
        // "allow" begins without TLS and turns to it only after a refusal, see loginRefused.
        conn->wait_ssl_try = conn->sslmode[0] == 'a';
        newConnection = true;
    }
    // A retry on the same address comes here without the reset above, so a cleared allow_ssl_try
    // or send_appname survives. Without that the same attempt would be repeated for ever.
    if (newConnection)
    {
        // The old socket, the server's reported facts and any half-built result go before the
        // status returns to CONNECTION_NEEDED, so nothing of the earlier session leaks into the
        // next one.
        pqDropConnection(conn, true);
        pqDropServerData(conn);
        conn->asyncStatus = PGASYNC_IDLE;
        conn->xactStatus = TRANS_IDLE;
        pqClearAsyncResult(conn);
        conn->status = CONNECTION_NEEDED;
    }
    return true;
}

// What to do first when the caller comes back: states that wait for the server read what has arrived.
PqConnectNext resume(pg_conn* conn)
{
    const PqConnectState* state = pqConnectStateOf(conn->status);
    if (state == nullptr)
    {
        appendPQExpBufferStr(&conn->errorMessage,
                             "invalid connection state, probably indicative of memory corruption\n");
        return PqConnectNext::FAILED;
    }
    // CONNECTION_SSL_STARTUP is among the states not read here: its step reads the one-byte answer
    // itself, and afterwards the bytes on the socket belong to the TLS handshake.
    if (!state->readsFirst)
        return PqConnectNext::KEEP_GOING;
    int n = pqReadData(conn);
    if (n < 0)
        return PqConnectNext::FAILED;
    // Zero means that nothing has arrived yet; the caller is told to wait for input again and no
    // step runs.
    return n == 0 ? PqConnectNext::READING : PqConnectNext::KEEP_GOING;
}

// Starts the state machine on the first host; false (connection bad) when it failed at once.
bool startConnect(pg_conn* conn)
{
    if (!conn->options_valid)
        return false;
    if (!pg_link_canary_is_frontend())
    {
        appendPQExpBufferStr(&conn->errorMessage, "libpq is incorrectly linked to backend functions\n");
        return false;
    }
    conn->inStart = conn->inCursor = conn->inEnd = 0;
    conn->outCount = 0;
    // With try_next_host set, chooseTarget advances this to entry 0 on the first poll, so the
    // first host takes the same path as the later ones.
    conn->whichhost = -1;
    conn->try_next_addr = false;
    conn->try_next_host = true;
    conn->status = CONNECTION_NEEDED;
    // An earlier connect on this object may have ended in the second pass; a new one must look for
    // a standby first again.
    if (conn->target_server_type == SERVER_TYPE_PREFER_STANDBY_PASS2)
        conn->target_server_type = SERVER_TYPE_PREFER_STANDBY;
    // The first poll cannot get beyond stepStarted. A pending connect returns WRITING from
    // stepNeeded and a finished one returns WRITING from stepStarted, so any other value means
    // failure.
    return PQconnectPoll(conn) == PGRES_POLLING_WRITING;
}

bool connectDBStart(pg_conn* conn)
{
    if (startConnect(conn))
        return true;
    // startConnect can return false before it ever polls, which leaves the status untouched;
    // setting it below covers those exits too.
    pqDropConnection(conn, true);
    conn->status = CONNECTION_BAD;
    return false;
}

// Must follow a successful connectDBStart, whose last poll asked for WRITING; that is why the loop
// starts by waiting for a writable socket. Each round waits for what the last poll asked for and
// then polls again. On false the status is CONNECTION_BAD.
bool connectDBComplete(pg_conn* conn)
{
    PostgresPollingStatusType flag = PGRES_POLLING_WRITING;
    int64_t deadline = -1; // monotonic milliseconds; -1: none
    int timeout = 0;
    // A value that whichhost never takes (it starts at -1), so the first round always sees a new
    // address and sets the deadline.
    int last_whichhost = -2;
    struct addrinfo* last_addr_cur = nullptr;

    if (conn->status == CONNECTION_BAD)
        return false;
    if (conn->connect_timeout != nullptr)
    {
        if (!parse_int_param(conn->connect_timeout, &timeout, conn, "connect_timeout"))
        {
            conn->status = CONNECTION_BAD;
            return false;
        }
        // One second is raised to two. Zero and negative values mean no limit, as the deadline is
        // then never set.
        if (timeout > 0 && timeout < 2)
            timeout = 2;
    }
    for (;;)
    {
        // 1 stands for an expired deadline, -1 for a failed wait.
        int ret = 0;
        // The time-out applies to each address separately and bounds its whole start-up, from the connect to the
        // first ReadyForQuery, however busily the server talks.
        if (flag != PGRES_POLLING_OK && timeout > 0 &&
            (conn->whichhost != last_whichhost || conn->addr_cur != last_addr_cur))
        {
            // Widened before multiplying, since 3000000 seconds in milliseconds would overflow a
            // 32-bit int. A retry on the same address, for example without TLS, keeps the running
            // deadline because neither the host index nor the address has changed.
            deadline = pqMonotonicMs() + static_cast<int64_t>(timeout) * 1000;
            last_whichhost = conn->whichhost;
            last_addr_cur = conn->addr_cur;
        }
        switch (flag)
        {
        case PGRES_POLLING_OK:
            // The field marks "no limit" with 0 where the local variable uses -1;
            // PQconnectTimeLeft depends on the 0.
            conn->connect_deadline_ms = deadline != -1 ? deadline : 0;
            return true;
        case PGRES_POLLING_READING:
        case PGRES_POLLING_WRITING:
            if (deadline != -1 && pqMonotonicMs() >= deadline)
            {
                appendPQExpBufferStr(&conn->errorMessage, "timeout expired\n");
                ret = 1;
                break;
            }
            ret = flag == PGRES_POLLING_READING ? pqWaitTimedMs(1, 0, conn, deadline)
                                                : pqWaitTimedMs(0, 1, conn, deadline);
            if (ret == -1)
            {
                conn->status = CONNECTION_BAD;
                return false;
            }
            break;
        default:
            conn->status = CONNECTION_BAD;
            return false;
        }
        // Going back to CONNECTION_NEEDED matters as much as the flag: the next poll then does not
        // try to read from the server that timed out, and chooseTarget moves on at once.
        if (ret == 1)
        {
            conn->try_next_addr = true;
            conn->status = CONNECTION_NEEDED;
        }
        flag = PQconnectPoll(conn);
    }
}
} // namespace

// Gives -1 for no limit and 0 once the deadline has passed, so a caller can tell the two apart.
// With a deadline of 5000 and a clock at 3200 the answer is 1800 milliseconds.
long long PQconnectTimeLeft(const pg_conn* conn)
{
    if (conn == nullptr || conn->connect_deadline_ms == 0)
        return -1;
    const int64_t left = conn->connect_deadline_ms - pqMonotonicMs();
    return left > 0 ? left : 0;
}

// Runs steps until one has to wait for the socket, finishes or fails. Steps do not call each
// other: they set conn->status, or the try_next flags, and return KEEP_GOING, and the loop picks
// the next step from that. The caller must wait for the direction returned before calling again.
PostgresPollingStatusType PQconnectPoll(pg_conn* conn)
{
    if (conn == nullptr || conn->status == CONNECTION_BAD)
        return PGRES_POLLING_FAILED;
    if (conn->status == CONNECTION_OK)
        return PGRES_POLLING_OK;

    PqConnectNext next = resume(conn);
    while (next == PqConnectNext::KEEP_GOING || next == PqConnectNext::NEW_CONNECTION)
    {
        // Comes before the state lookup in every round, because it may replace the socket and set
        // the status back to CONNECTION_NEEDED, which decides the step to run.
        if (!chooseTarget(conn, next == PqConnectNext::NEW_CONNECTION))
        {
            next = PqConnectNext::FAILED;
            break;
        }
        const PqConnectState* state = pqConnectStateOf(conn->status);
        if (state == nullptr)
        {
            appendPQExpBuffer(&conn->errorMessage,
                              "invalid connection state %d, probably indicative of memory corruption\n", conn->status);
            next = PqConnectNext::FAILED;
            break;
        }
        next = state->step(conn);
    }

    switch (next)
    {
    case PqConnectNext::READING:
        return PGRES_POLLING_READING;
    case PqConnectNext::WRITING:
        return PGRES_POLLING_WRITING;
    case PqConnectNext::DONE:
        return PGRES_POLLING_OK;
    default:
        // Makes the failure final: further polls return PGRES_POLLING_FAILED right away.
        conn->status = CONNECTION_BAD;
        return PGRES_POLLING_FAILED;
    }
}

namespace
{
// Returns null only when no connection object could be made. Every later failure returns the
// object with status CONNECTION_BAD and the reason in errorMessage, so the caller has to check the
// status and free the object in either case.
pg_conn* startParams(const char* const* keywords, const char* const* values, int expand_dbname, PQnoticeProcessor proc,
                     void* arg)
{
    pg_conn* conn = makeEmptyPGconn();
    if (conn == nullptr)
        return nullptr;
    // Set before the options are parsed and the server is contacted, so that notices raised during
    // the connect already reach proc.
    if (proc != nullptr)
    {
        conn->noticeHooks.noticeProc = proc;
        conn->noticeHooks.noticeProcArg = arg;
    }
    PQconninfoOption* connOptions = conninfo_array_parse(keywords, values, &conn->errorMessage, true, expand_dbname);
    if (connOptions == nullptr)
    {
        conn->status = CONNECTION_BAD;
        return conn;
    }
    if (!fillPGconn(conn, connOptions))
    {
        PQconninfoFree(connOptions);
        conn->status = CONNECTION_BAD;
        return conn;
    }
    PQconninfoFree(connOptions);
    if (!connectOptions2(conn))
        return conn;
    if (!connectDBStart(conn))
        conn->status = CONNECTION_BAD;
    return conn;
}
} // namespace

// Returns after the first poll; the caller goes on with PQconnectPoll. connect_timeout is not
// applied on this path, since only connectDBComplete looks at it.
pg_conn* PQconnectStartParams(const char* const* keywords, const char* const* values, int expand_dbname)
{
    return startParams(keywords, values, expand_dbname, nullptr, nullptr);
}

pg_conn* PQconnectdbParams(const char* const* keywords, const char* const* values, int expand_dbname)
{
    return PQconnectdbParamsWithNotices(keywords, values, expand_dbname, nullptr, nullptr);
}

pg_conn* PQconnectdbParamsWithNotices(const char* const* keywords, const char* const* values, int expand_dbname,
                                      PQnoticeProcessor proc, void* arg)
{
    pg_conn* conn = startParams(keywords, values, expand_dbname, proc, arg);
    // The result can be ignored because a failure is also recorded in conn->status.
    if (conn != nullptr && conn->status != CONNECTION_BAD)
        (void)connectDBComplete(conn);
    return conn;
}
