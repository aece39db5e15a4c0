// Connection objects: creation, option checks and host entries, closing and freeing.
#include "libpq/pq_conn_setup.h"

#include "libpq/pq_buffers.h"
#include "libpq/pq_cmd_queue.h"
#include "libpq/pq_conn.h"
#include "libpq/pq_conn_accessors.h"
#include "libpq/pq_messages.h"
#include "libpq/pq_option_files.h"
#include "libpq/pq_options.h"
#include "libpq/pq_param_status.h"
#include "libpq/pq_port.h"
#include "libpq/pq_result.h"
#include "libpq/pq_secret.h"

#include <initializer_list>
#include <stdlib.h>
#include <string.h>

namespace
{
// Null or empty means no bound was given and is accepted. Case is ignored, so "tlsv1.2" passes
// too.
bool sslVerifyProtocolVersion(const char* version)
{
    if (version == nullptr || version[0] == '\0')
        return true;
    return pg_strcasecmp(version, "TLSv1") == 0 || pg_strcasecmp(version, "TLSv1.1") == 0 ||
           pg_strcasecmp(version, "TLSv1.2") == 0 || pg_strcasecmp(version, "TLSv1.3") == 0;
}

bool sslVerifyProtocolRange(const char* min, const char* max)
{
    // A range with one open end cannot contradict itself.
    if (min == nullptr || max == nullptr || min[0] == '\0' || max[0] == '\0')
        return true;
    // "TLSv1" has no minor digit, so it is settled apart from the text comparison: as the minimum
    // it fits any maximum, and as the maximum it then fits no higher minimum.
    if (pg_strcasecmp(min, "TLSv1") == 0)
        return true;
    if (pg_strcasecmp(max, "TLSv1") == 0)
        return false;
    // The names left differ only in their last digit, so text order is version order: a minimum of
    // TLSv1.3 with a maximum of TLSv1.2 compares above zero and is refused.
    return pg_strcasecmp(min, max) <= 0;
}

bool oneOf(const char* value, std::initializer_list<const char*> allowed)
{
    for (const char* a : allowed)
    {
        if (strcmp(value, a) == 0)
            return true;
    }
    return false;
}

// Only a null field gets the default. An empty string counts as a given value and is refused
// unless the list allows it, and the comparison is case-sensitive, so an sslmode of "Require"
// fails. Both failures append their own text, including the one for memory.
bool setDefaultOrCheck(pg_conn* conn, char** field, const char* keyword, const char* dflt,
                       std::initializer_list<const char*> allowed)
{
    if (*field == nullptr)
    {
        *field = strdup(dflt);
        if (*field == nullptr)
        {
            appendPQExpBufferStr(&conn->errorMessage, "out of memory\n");
            return false;
        }
        return true;
    }
    if (!oneOf(*field, allowed))
    {
        appendPQExpBuffer(&conn->errorMessage, "invalid %s value: \"%s\"\n", keyword, *field);
        return false;
    }
    return true;
}

// Also works on a half-filled array, since makeHostEntries allocates it zeroed and unset strings
// are null. Clearing the pointer and the count lets it run twice and keeps pqConnHostText off
// freed entries.
void freeHostEntries(pg_conn* conn)
{
    if (conn->connhost == nullptr)
        return;
    for (int i = 0; i < conn->nconnhost; i++)
    {
        free(conn->connhost[i].host);
        free(conn->connhost[i].hostaddr);
        free(conn->connhost[i].port);
        pq_free_secret(conn->connhost[i].password);
    }
    free(conn->connhost);
    conn->connhost = nullptr;
    conn->nconnhost = 0;
}

} // namespace

// Sends a message without a body, and only on an established session. Failures are ignored,
// because closePGconn drops the socket next whatever happened here.
void sendTerminateConn(pg_conn* conn)
{
    if (conn->sock >= 0 && conn->status == CONNECTION_OK)
    {
        if (pqPutMsgStart(PQ_SEND_TERMINATE, conn) == 0 && pqPutMsgEnd(conn) == 0)
            (void)pqFlush(conn);
    }
}

namespace
{

} // namespace

// The zeroed allocation gives every field not set below a null or zero start, which freePGconn
// relies on when it has to undo a partly built object.
pg_conn* makeEmptyPGconn(void)
{
    auto* conn = static_cast<pg_conn*>(calloc(1, sizeof(pg_conn)));
    if (conn == nullptr)
        return nullptr;
    conn->noticeHooks.noticeRec = defaultNoticeReceiver;
    conn->noticeHooks.noticeProc = defaultNoticeProcessor;
    conn->status = CONNECTION_BAD;
    conn->asyncStatus = PGASYNC_IDLE;
    conn->xactStatus = TRANS_IDLE;
    conn->options_valid = false;
    // Zero is a valid descriptor, so the absence of a socket needs a negative value.
    conn->sock = -1;
    conn->verbosity = 1;
    conn->show_context = 1;
    conn->default_transaction_read_only = PG_BOOL_UNKNOWN;
    conn->in_hot_standby = PG_BOOL_UNKNOWN;
    conn->inBufSize = PQ_INITIAL_BUFFER_SIZE;
    conn->inBuffer = static_cast<char*>(malloc(static_cast<size_t>(conn->inBufSize)));
    conn->outBufSize = PQ_INITIAL_BUFFER_SIZE;
    conn->outBuffer = static_cast<char*>(malloc(static_cast<size_t>(conn->outBufSize)));
    initPQExpBuffer(&conn->errorMessage);
    initPQExpBuffer(&conn->workBuffer);
    initPQExpBuffer(&conn->last_sqlstate);
    initPQExpBuffer(&conn->deferredCloses);
    // All allocations are checked together, after every buffer has been initialised, so that
    // freePGconn can release each of them no matter which one failed.
    if (conn->inBuffer == nullptr || conn->outBuffer == nullptr || PQExpBufferDataBroken(conn->errorMessage) ||
        PQExpBufferDataBroken(conn->workBuffer) || PQExpBufferDataBroken(conn->last_sqlstate) ||
        PQExpBufferDataBroken(conn->deferredCloses))
    {
        freePGconn(conn);
        return nullptr;
    }
    return conn;
}

// Releases memory only and neither says goodbye to the server nor closes the socket; PQfinish
// calls closePGconn first for that.
void freePGconn(pg_conn* conn)
{
    freeHostEntries(conn);
    pqFreeConnOptions(conn);
    free(conn->connip);
    free(conn->write_err_msg);
    if (conn->addrlist != nullptr)
        pg_freeaddrinfo_all(conn->addrlist_family, conn->addrlist);
    pqClearAsyncResult(conn);
    // This moves commands still in flight to the spare list, which pqFreeCommandQueue then frees.
    // It also resets last_sqlstate, so that buffer must not be terminated before this point.
    pqDropServerData(conn);
    pqFreeCommandQueue(conn);
    free(conn->inBuffer);
    free(conn->outBuffer);
    termPQExpBuffer(&conn->errorMessage);
    termPQExpBuffer(&conn->workBuffer);
    termPQExpBuffer(&conn->last_sqlstate);
    termPQExpBuffer(&conn->deferredCloses);
    free(conn);
}

// Ends the session but keeps the object with its options and host entries. The terminate message
// must go first, since it needs both the open socket and the CONNECTION_OK status that the next
// steps take away.
void closePGconn(pg_conn* conn)
{
    sendTerminateConn(conn);
    pqDropConnection(conn, true);
    conn->status = CONNECTION_BAD;
    conn->asyncStatus = PGASYNC_IDLE;
    conn->xactStatus = TRANS_IDLE;
    pqClearAsyncResult(conn);
    resetPQExpBuffer(&conn->errorMessage);
    pqReleaseAddrinfo(conn);
    pqDropServerData(conn);
}

// addr_cur points into the list, so it is cleared along with it. The null list also keeps
// freePGconn from freeing the addresses a second time.
void pqReleaseAddrinfo(pg_conn* conn)
{
    if (conn->addrlist != nullptr)
    {
        pg_freeaddrinfo_all(conn->addrlist_family, conn->addrlist);
        conn->addrlist = nullptr;
    }
    conn->addr_cur = nullptr;
}

void PQfinish(pg_conn* conn)
{
    if (conn == nullptr)
        return;
    closePGconn(conn);
    freePGconn(conn);
}

// Forgets what was learned from one server so that nothing of it is taken for the next one's. The
// counters preparedResets, settingResets and groupsSent are not touched here.
void pqDropServerData(pg_conn* conn)
{
    PGnotify* notify = conn->notifyHead;
    while (notify != nullptr)
    {
        PGnotify* prev = notify;
        notify = notify->next;
        free(prev);
    }
    conn->notifyHead = conn->notifyTail = nullptr;

    // Commands in flight belong to the old server; their records go onto the spare list.
    pqDropAllCommands(conn);

    // Texts handed out earlier by PQparameterStatus must not be used after this.
    pqFreeParameterStatus(conn);
    conn->client_encoding_id = PG_SQL_ASCII;
    conn->default_transaction_read_only = PG_BOOL_UNKNOWN;
    conn->in_hot_standby = PG_BOOL_UNKNOWN;
    conn->sversion = 0;
    resetPQExpBuffer(&conn->last_sqlstate);
    conn->auth_req_received = false;
    conn->password_needed = false;
    conn->write_failed = false;
    free(conn->write_err_msg);
    // Cleared because freePGconn frees the same pointer again.
    conn->write_err_msg = nullptr;
    conn->be_pid = 0;
    conn->be_key = 0;
    conn->answerSeen = false;
    conn->endedUnanswered = false;
    conn->lostDuringCommand = false;
}

// Counts commas plus one, so empty elements count: "a,,b" gives 3 and an empty string gives 1.
// This matches the number of elements parse_comma_separated_list yields.
int count_comma_separated_elems(const char* input)
{
    int n = 1;
    for (; *input != '\0'; input++)
    {
        if (*input == ',')
            n++;
    }
    return n;
}

// Returns a malloc'ed copy of the next element, or null when memory runs out. For "a,b" the first
// call returns "a", sets more and moves the cursor to "b"; the second returns "b" and clears more.
// The cursor then lies beyond the terminator, so the caller must stop once more is false.
char* parse_comma_separated_list(char** startptr, bool* more)
{
    char* s = *startptr;
    char* e = s;
    while (*e != '\0' && *e != ',')
        ++e;
    *more = (*e == ',');
    size_t len = static_cast<size_t>(e - s);
    char* p = static_cast<char*>(malloc(len + 1));
    if (p != nullptr)
    {
        memcpy(p, s, len);
        p[len] = '\0';
    }
    *startptr = e + 1;
    return p;
}

// A leading slash is a socket directory, and "@" marks Linux's abstract socket namespace. An empty
// string is neither, but null is not allowed.
bool is_unixsock_path(const char* path)
{
    return path[0] == '/' || path[0] == '@';
}

namespace
{
// How a step of connectOptions2 ended: its failures have appended their reason, except running out of memory.
enum OptionsStep
{
    OPTIONS_OK,
    OPTIONS_FAILED,
    // connectOptions2 appends the text for this one, so a step that returns it must not add its
    // own.
    OPTIONS_OUT_OF_MEMORY
};

// One host entry per element of hostaddr, else of host (one entry when both are empty), each with its host address
// and name and the kind of address it is; an entry with neither gets the default socket folder.
OptionsStep makeHostEntries(pg_conn* conn)
{
    int i;
    conn->whichhost = 0;
    if (conn->hostaddr != nullptr && conn->hostaddr[0] != '\0')
        conn->nconnhost = count_comma_separated_elems(conn->hostaddr);
    else if (conn->host != nullptr && conn->host[0] != '\0')
        conn->nconnhost = count_comma_separated_elems(conn->host);
    else
        conn->nconnhost = 1;
    // Zeroed so that an entry not reached before a failure holds only null pointers.
    conn->connhost = static_cast<pg_conn_host*>(calloc(static_cast<size_t>(conn->nconnhost), sizeof(pg_conn_host)));
    if (conn->connhost == nullptr)
        return OPTIONS_OUT_OF_MEMORY;

    // The count was taken from this same string, so the loop uses up the list exactly and needs no
    // check for a mismatch.
    if (conn->hostaddr != nullptr && conn->hostaddr[0] != '\0')
    {
        char* s = conn->hostaddr;
        bool more = true;
        for (i = 0; i < conn->nconnhost && more; i++)
        {
            conn->connhost[i].hostaddr = parse_comma_separated_list(&s, &more);
            if (conn->connhost[i].hostaddr == nullptr)
                return OPTIONS_OUT_OF_MEMORY;
        }
    }
    if (conn->host != nullptr && conn->host[0] != '\0')
    {
        char* s = conn->host;
        bool more = true;
        for (i = 0; i < conn->nconnhost && more; i++)
        {
            conn->connhost[i].host = parse_comma_separated_list(&s, &more);
            if (conn->connhost[i].host == nullptr)
                return OPTIONS_OUT_OF_MEMORY;
        }
        // Host names must pair one to one with the addresses. For two addresses, "a,b,c" stops at
        // i = 2 with more still set, and "a" stops at i = 1 with the list used up; both are
        // refused. When the count came from host itself, this cannot happen.
        if (more || i != conn->nconnhost)
        {
            appendPQExpBuffer(&conn->errorMessage, "could not match %d host names to %d hostaddr values\n",
                              count_comma_separated_elems(conn->host), conn->nconnhost);
            return OPTIONS_FAILED;
        }
    }

    for (i = 0; i < conn->nconnhost; i++)
    {
        pg_conn_host* ch = &conn->connhost[i];
        // The address decides the kind even when a name is present too; the name then remains for
        // display and for the password file lookup.
        if (ch->hostaddr != nullptr && ch->hostaddr[0] != '\0')
            ch->type = CHT_HOST_ADDRESS;
        else if (ch->host != nullptr && ch->host[0] != '\0')
            ch->type = is_unixsock_path(ch->host) ? CHT_UNIX_SOCKET : CHT_HOST_NAME;
        else
        {
            // An empty element arrives here as an allocated empty string, so it is freed before
            // being replaced. With host "a,,b" the middle entry becomes the default socket folder.
            free(ch->host);
            ch->host = strdup(DEFAULT_PGSOCKET_DIR);
            ch->type = CHT_UNIX_SOCKET;
            if (ch->host == nullptr)
                return OPTIONS_OUT_OF_MEMORY;
        }
    }
    return OPTIONS_OK;
}

// The ports of the host entries: one per host, or one for every host.
OptionsStep assignPorts(pg_conn* conn)
{
    // The entries' ports stay null when no port was given.
    if (conn->port == nullptr || conn->port[0] == '\0')
        return OPTIONS_OK;
    int i;
    char* s = conn->port;
    bool more = true;
    for (i = 0; i < conn->nconnhost && more; i++)
    {
        conn->connhost[i].port = parse_comma_separated_list(&s, &more);
        if (conn->connhost[i].port == nullptr)
            return OPTIONS_OUT_OF_MEMORY;
    }
    // The list and the hosts ran out together, which also covers a single host with a single port.
    if (!more && i == conn->nconnhost)
        return OPTIONS_OK;
    // Only a list of exactly one port may be shared. With three hosts, "5432,5433" ends at i = 2
    // and fails; with one host it ends at i = 1 but with more set, and fails too.
    if (i != 1 || more)
    {
        appendPQExpBuffer(&conn->errorMessage, "could not match %d port numbers to %d hosts\n",
                          count_comma_separated_elems(conn->port), conn->nconnhost);
        return OPTIONS_FAILED;
    }
    // One port for every host.
    for (i = 1; i < conn->nconnhost; i++)
    {
        // Each entry gets its own copy, because freeHostEntries frees every port separately.
        conn->connhost[i].port = strdup(conn->connhost[0].port);
        if (conn->connhost[i].port == nullptr)
            return OPTIONS_OUT_OF_MEMORY;
    }
    return OPTIONS_OK;
}

// The user defaults to the operating system's user name, the database to the user.
OptionsStep defaultUserAndDatabase(pg_conn* conn)
{
    if (conn->user == nullptr || conn->user[0] == '\0')
    {
        free(conn->user);
        // The old string is already freed, and this assignment replaces the pointer even on
        // failure, so no dangling one is left for freePGconn. The call is given the error buffer
        // for its reason.
        conn->user = pg_fe_getauthname(&conn->errorMessage);
        if (conn->user == nullptr)
            return OPTIONS_FAILED;
    }
    if (conn->dbname == nullptr || conn->dbname[0] == '\0')
    {
        free(conn->dbname);
        // Needs the user settled above, hence the order of the two halves.
        conn->dbname = strdup(conn->user);
        if (conn->dbname == nullptr)
            return OPTIONS_OUT_OF_MEMORY;
    }
    return OPTIONS_OK;
}

// Without a password, each host entry's password from the password file (passfile, else ~/.pgpass).
OptionsStep readPasswordFile(pg_conn* conn)
{
    // A password given as an option serves all hosts, so the file is not consulted.
    if (conn->password != nullptr && conn->password[0] != '\0')
        return OPTIONS_OK;
    if (conn->passfile == nullptr || conn->passfile[0] == '\0')
    {
        char homedir[1024];
        if (pqGetHomeDirectory(homedir, sizeof(homedir)))
        {
            free(conn->passfile);
            // The sizeof counts the slash and the terminator: a home of "/root" gives 5 + 9 = 14
            // bytes, just enough for "/root/.pgpass".
            size_t len = strlen(homedir) + sizeof("/.pgpass");
            conn->passfile = static_cast<char*>(malloc(len));
            if (conn->passfile == nullptr)
                return OPTIONS_OUT_OF_MEMORY;
            pg_snprintf(conn->passfile, len, "%s/%s", homedir, ".pgpass");
        }
    }
    // Without a home directory passfile can still be unset; the entries then simply keep null
    // passwords.
    if (conn->passfile != nullptr && conn->passfile[0] != '\0')
    {
        for (int i = 0; i < conn->nconnhost; i++)
        {
            pg_conn_host* ch = &conn->connhost[i];
            // The lookup uses the name as the user wrote it, and the numeric address only when
            // there is no name. The port is passed on as it is and may be null.
            const char* pwhost = ch->host;
            if (pwhost == nullptr || pwhost[0] == '\0')
                pwhost = ch->hostaddr;
            ch->password =
                passwordFromFile(pwhost, ch->port, conn->dbname, conn->user, conn->passfile, &conn->noticeHooks);
        }
    }
    return OPTIONS_OK;
}

// channel_binding, sslmode, the TLS version range and gssencmode: defaults set, values checked.
OptionsStep checkSecurityModes(pg_conn* conn)
{
    // setDefaultOrCheck has already appended its reason, even for lack of memory, so
    // OPTIONS_FAILED is returned to avoid a second text.
    if (!setDefaultOrCheck(conn, &conn->channel_binding, "channel_binding", "prefer", {"disable", "prefer", "require"}))
        return OPTIONS_FAILED;
    if (!setDefaultOrCheck(conn, &conn->sslmode, "sslmode", "prefer",
                           {"disable", "allow", "prefer", "require", "verify-ca", "verify-full"}))
        return OPTIONS_FAILED;
    if (!sslVerifyProtocolVersion(conn->ssl_min_protocol_version))
    {
        appendPQExpBuffer(&conn->errorMessage, "invalid %s value: \"%s\"\n", "ssl_min_protocol_version",
                          conn->ssl_min_protocol_version);
        return OPTIONS_FAILED;
    }
    if (!sslVerifyProtocolVersion(conn->ssl_max_protocol_version))
    {
        appendPQExpBuffer(&conn->errorMessage, "invalid %s value: \"%s\"\n", "ssl_max_protocol_version",
                          conn->ssl_max_protocol_version);
        return OPTIONS_FAILED;
    }
    // Runs after both single checks, because the comparison relies on each value being one of the
    // known names or empty.
    if (!sslVerifyProtocolRange(conn->ssl_min_protocol_version, conn->ssl_max_protocol_version))
    {
        appendPQExpBufferStr(&conn->errorMessage, "invalid SSL protocol version range\n");
        return OPTIONS_FAILED;
    }
    if (!setDefaultOrCheck(conn, &conn->gssencmode, "gssencmode", "disable", {"disable", "prefer", "require"}))
        return OPTIONS_FAILED;
    // "require" is a known value but cannot be met without GSSAPI, whereas "prefer" is let
    // through.
    if (strcmp(conn->gssencmode, "require") == 0)
    {
        appendPQExpBuffer(&conn->errorMessage,
                          "gssencmode value \"%s\" invalid when GSSAPI support is not compiled in\n", conn->gssencmode);
        return OPTIONS_FAILED;
    }
    return OPTIONS_OK;
}

// The server type target_session_attrs asks for (any when absent).
OptionsStep readTargetServerType(pg_conn* conn)
{
    const char* tsa = conn->target_session_attrs;
    // Only an absent option means any; an empty string falls through to the error.
    if (tsa == nullptr || strcmp(tsa, "any") == 0)
        conn->target_server_type = SERVER_TYPE_ANY;
    else if (strcmp(tsa, "read-write") == 0)
        conn->target_server_type = SERVER_TYPE_READ_WRITE;
    else if (strcmp(tsa, "read-only") == 0)
        conn->target_server_type = SERVER_TYPE_READ_ONLY;
    else if (strcmp(tsa, "primary") == 0)
        conn->target_server_type = SERVER_TYPE_PRIMARY;
    else if (strcmp(tsa, "standby") == 0)
        conn->target_server_type = SERVER_TYPE_STANDBY;
    else if (strcmp(tsa, "prefer-standby") == 0)
        conn->target_server_type = SERVER_TYPE_PREFER_STANDBY;
    else
    {
        appendPQExpBuffer(&conn->errorMessage, "invalid %s value: \"%s\"\n", "target_session_attrs", tsa);
        return OPTIONS_FAILED;
    }
    return OPTIONS_OK;
}

// A client_encoding of "auto" becomes the encoding of the process's locale.
OptionsStep resolveClientEncoding(pg_conn* conn)
{
    if (conn->client_encoding == nullptr || strcmp(conn->client_encoding, "auto") != 0)
        return OPTIONS_OK;
    // The new name is copied before the old string is freed, so client_encoding still holds "auto"
    // if memory runs out.
    char* enc = strdup(pg_encoding_to_char(pg_get_encoding_from_locale(nullptr, false)));
    if (enc == nullptr)
        return OPTIONS_OUT_OF_MEMORY;
    free(conn->client_encoding);
    conn->client_encoding = enc;
    return OPTIONS_OK;
}
} // namespace

// Runs the steps in order and stops at the first failure. The order matters: ports are matched to
// the host entries, and the password file lookup needs hosts, ports, user and database settled.
// What earlier steps stored stays on the connection and is released by freePGconn.
bool connectOptions2(pg_conn* conn)
{
    for (OptionsStep (*step)(pg_conn*) : {makeHostEntries, assignPorts, defaultUserAndDatabase, readPasswordFile,
                                          checkSecurityModes, readTargetServerType, resolveClientEncoding})
    {
        const OptionsStep outcome = step(conn);
        if (outcome == OPTIONS_OK)
            continue;
        if (outcome == OPTIONS_OUT_OF_MEMORY)
            appendPQExpBufferStr(&conn->errorMessage, "out of memory\n");
        conn->status = CONNECTION_BAD;
        return false;
    }
    // Set only once every step has passed, so a true value means that all options were checked.
    conn->options_valid = true;
    return true;
}
