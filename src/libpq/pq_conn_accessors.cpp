// Read-only calls on a connection, and the notice hooks.
#include "libpq/pq_conn_accessors.h"

#include "libpq/pq_conn.h"
#include "libpq/pq_port.h"
#include "libpq/pq_sqlstates.h"

#include <stdio.h>
#include <string.h>

ConnStatusType PQstatus(const pg_conn* conn)
{
    if (conn == nullptr)
        return CONNECTION_BAD;
    return conn->status;
}

PGTransactionStatusType PQtransactionStatus(const pg_conn* conn)
{
    // Anything but an established connection reports unknown, whatever xactStatus still holds.
    if (conn == nullptr || conn->status != CONNECTION_OK)
        return TRANS_UNKNOWN;
    // An unfinished command outranks the stored status, which can date from before that command.
    if (conn->asyncStatus != PGASYNC_IDLE)
        return TRANS_ACTIVE;
    return conn->xactStatus;
}

int PQdeferredCloses(const pg_conn* conn)
{
    return conn != nullptr ? conn->deferredCloseCount : 0;
}

unsigned long long PQmessageGroupsSent(const pg_conn* conn)
{
    return conn != nullptr ? conn->groupsSent : 0;
}

// Unlike PQtransactionStatus, this returns the stored status as it is, even while a command runs
// or after the connection went bad.
PGTransactionStatusType PQreportedTransactionStatus(const pg_conn* conn)
{
    return conn == nullptr ? TRANS_UNKNOWN : conn->xactStatus;
}

int PQlostDuringCommand(const pg_conn* conn)
{
    return conn != nullptr && conn->lostDuringCommand ? 1 : 0;
}

unsigned int PQpreparedStatementResets(const pg_conn* conn)
{
    return conn == nullptr ? 0 : conn->preparedResets;
}

unsigned int PQsessionSettingResets(const pg_conn* conn)
{
    return conn == nullptr ? 0 : conn->settingResets;
}

// Walks the list itself rather than the name index, comparing names case-sensitively. The returned
// text belongs to the parameter's record and must not be freed by the caller.
const char* PQparameterStatus(const pg_conn* conn, const char* name)
{
    if (conn == nullptr || name == nullptr)
        return nullptr;
    for (const pgParameterStatus* p = conn->pstatus; p != nullptr; p = p->next)
    {
        if (strcmp(p->name, name) == 0)
            return p->value;
    }
    return nullptr;
}

unsigned int PQparameterStatusChanges(const pg_conn* conn)
{
    return conn == nullptr ? 0 : conn->pstatus_changes;
}

const char* PQextendedProtocolVersion(const pg_conn* conn)
{
    if (conn == nullptr || conn->status == CONNECTION_BAD)
        return nullptr;
    return conn->server_protocol_version;
}

int PQserverVersion(const pg_conn* conn)
{
    if (conn == nullptr || conn->status == CONNECTION_BAD)
        return 0;
    return conn->sversion;
}

const char* PQerrorMessage(const pg_conn* conn)
{
    if (conn == nullptr)
        return "connection pointer is NULL\n";
    // A broken buffer is one whose allocation failed, so its contents cannot tell the reason and a
    // fixed text stands in.
    if (PQExpBufferDataBroken(conn->errorMessage))
        return "out of memory\n";
    return conn->errorMessage.data;
}

// A null connection gives the general error code, while a connection with no code recorded gives
// an empty string.
const char* PQsqlState(const pg_conn* conn)
{
    if (conn == nullptr)
        return PQ_SQLSTATE_GENERAL_ERROR;
    if (PQExpBufferDataBroken(conn->last_sqlstate))
        return "";
    return conn->last_sqlstate.data;
}

const char* PQdb(const pg_conn* conn)
{
    if (conn == nullptr)
        return nullptr;
    return conn->dbname;
}

// Null means there is no connection; a connection without a usable host entry gives "" instead.
const char* PQhost(const pg_conn* conn)
{
    if (conn == nullptr)
        return nullptr;
    return pqConnHostText(conn);
}

const char* pqConnHostText(const pg_conn* conn)
{
    // The index is checked against the array because host entries do not exist until the options
    // have been processed. The caller must pass a connection that is not null.
    if (conn->connhost != nullptr && conn->whichhost >= 0 && conn->whichhost < conn->nconnhost)
    {
        const pg_conn_host* ch = &conn->connhost[conn->whichhost];
        // The name is preferred over the numeric address, so an entry with both shows its name.
        if (ch->host != nullptr && ch->host[0] != '\0')
            return ch->host;
        if (ch->hostaddr != nullptr && ch->hostaddr[0] != '\0')
            return ch->hostaddr;
    }
    return "";
}

// A null proc changes nothing and just returns the current processor. Otherwise the function and
// its argument are replaced together, so that one is never called with the other's argument.
PQnoticeProcessor PQsetNoticeProcessor(pg_conn* conn, PQnoticeProcessor proc, void* arg)
{
    if (conn == nullptr)
        return nullptr;
    PQnoticeProcessor old = conn->noticeHooks.noticeProc;
    if (proc != nullptr)
    {
        conn->noticeHooks.noticeProc = proc;
        conn->noticeHooks.noticeProcArg = arg;
    }
    return old;
}

void defaultNoticeReceiver(void* arg, const pg_result* res)
{
    // The processor and its argument come from the result's own hooks; arg is not used.
    if (res->noticeHooks.noticeProc != nullptr)
        res->noticeHooks.noticeProc(res->noticeHooks.noticeProcArg, PQresultErrorMessage(res));
}

void defaultNoticeProcessor(void* arg, const char* message)
{
    // The message is passed as data, so a percent sign in it is not read as a format.
    pg_fprintf(stderr, "%s", message);
}
