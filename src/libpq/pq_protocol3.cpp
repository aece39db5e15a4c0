// Parsing of the server's messages into results, notices and connection state, extended row descriptions included.
#include "libpq/pq_protocol3.h"

#include "libpq/pq_buffers.h"
#include "libpq/pq_cmd_queue.h"
#include "libpq/pq_conn.h"
#include "libpq/pq_error_text.h"
#include "libpq/pq_messages.h"
#include "libpq/pq_param_status.h"
#include "libpq/pq_port.h"
#include "libpq/pq_result.h"

#include <stdlib.h>
#include <string.h>

namespace
{
constexpr int STOP_PARSING = 1; // a handler's answer: the message stays unread for now

void handleSyncLoss(pg_conn* conn, char id, int msgLength)
{
    appendPQExpBuffer(&conn->errorMessage, "lost synchronization with server: got message type \"%c\", length %d\n", id,
                      msgLength);
    pqSaveErrorResult(conn);
    conn->asyncStatus = PGASYNC_READY;
    pqDropConnection(conn, true);
    conn->status = CONNECTION_BAD;
}

// Makes the result a handler needs, or an error result with "out of memory" when it cannot.
bool makeResultOrOOM(pg_conn* conn, ExecStatusType status)
{
    conn->result = PQmakeEmptyPGresult(conn, status);
    if (conn->result != nullptr)
        return true;
    appendPQExpBufferStr(&conn->errorMessage, "out of memory");
    pqSaveErrorResult(conn);
    return false;
}

// The command's result is complete: the current one, or a new one of `status` when there is none.
void completeCommand(pg_conn* conn, ExecStatusType status)
{
    if (conn->result == nullptr)
        makeResultOrOOM(conn, status);
    conn->asyncStatus = PGASYNC_READY;
}

const PGcmdQueueEntry* currentCommand(const pg_conn* conn)
{
    return conn->cmd_queue_head;
}

bool currentCommandIs(const pg_conn* conn, PGQueryClass queryclass)
{
    return conn->cmd_queue_head != nullptr && conn->cmd_queue_head->queryclass == queryclass;
}

// Ends a malformed message's handling: error result, ready, and the whole message consumed.
void failMessage(pg_conn* conn, const char* errmsg, int msgEnd)
{
    pqClearAsyncResult(conn);
    appendPQExpBuffer(&conn->errorMessage, "%s\n", errmsg);
    pqSaveErrorResult(conn);
    conn->inCursor = msgEnd;
}

int getRowDescriptions(pg_conn* conn, int msgEnd)
{
    pg_result* result;
    const char* errmsg = nullptr;
    bool extended = pqExtendedRowDescriptionExpected(conn) != 0;
    int nfields;

    if (currentCommand(conn) == nullptr || currentCommandIs(conn, PGQUERY_DESCRIBE))
        result = conn->result != nullptr ? conn->result : PQmakeEmptyPGresult(conn, RESULT_COMMAND_OK);
    else
        result = PQmakeEmptyPGresult(conn, RESULT_TUPLES_OK);
    if (result == nullptr)
    {
        errmsg = "out of memory for query result";
        goto advance_and_error;
    }
    if (pqGetInt2(&nfields, conn) != 0)
    {
        errmsg = "insufficient data in \"T\" message";
        goto advance_and_error;
    }
    if (nfields > 0)
    {
        result->attDescs = static_cast<pg_column_desc*>(
            pqResultAlloc(result, static_cast<size_t>(nfields) * sizeof(pg_column_desc), true));
        if (result->attDescs == nullptr)
        {
            errmsg = "out of memory for query result";
            goto advance_and_error;
        }
        memset(result->attDescs, 0, static_cast<size_t>(nfields) * sizeof(pg_column_desc));
    }
    result->numAttributes = nfields;

    for (int i = 0; i < nfields; i++)
    {
        // The message is whole in the input buffer: its strings are copied into the result straight from it.
        int tableid, columnid, typid, typlen, atttypmod, format;
        const char* name = nullptr;
        if (pqGetsInPlace(&name, conn) != 0 || pqGetInt4(&tableid, conn) != 0 || pqGetInt2(&columnid, conn) != 0 ||
            pqGetInt4(&typid, conn) != 0 || pqGetInt2(&typlen, conn) != 0 || pqGetInt4(&atttypmod, conn) != 0 ||
            pqGetInt2(&format, conn) != 0)
        {
            errmsg = "insufficient data in \"T\" message";
            goto advance_and_error;
        }
        pg_column_desc& d = result->attDescs[i];
        d.name = pqResultStrdup(result, name);
        if (d.name == nullptr)
        {
            errmsg = "out of memory for query result";
            goto advance_and_error;
        }
        d.tableid = static_cast<Oid>(tableid);
        d.columnid = static_cast<int16_t>(columnid);
        d.typid = static_cast<Oid>(typid);
        d.typlen = static_cast<int16_t>(typlen);
        d.atttypmod = atttypmod;
        d.format = static_cast<int16_t>(format);
        if (extended)
        {
            int flags;
            const char* names[4] = {};
            if (pqGetsInPlace(&names[0], conn) != 0 || pqGetsInPlace(&names[1], conn) != 0 ||
                pqGetsInPlace(&names[2], conn) != 0 || pqGetsInPlace(&names[3], conn) != 0 ||
                pqGetInt2(&flags, conn) != 0)
            {
                errmsg = "insufficient data in extended \"T\" message";
                goto advance_and_error;
            }
            d.schemaname = pqResultStrdup(result, names[0]);
            d.tablename = pqResultStrdup(result, names[1]);
            d.colname = pqResultStrdup(result, names[2]);
            d.catalogname = pqResultStrdup(result, names[3]);
            d.notnull = (flags & PQ_COLUMN_NOT_NULL) != 0;
            d.autoincrement = (flags & PQ_COLUMN_AUTO_INCREMENT) != 0;
            d.flagBit8 = (flags & PQ_COLUMN_FLAG_BIT8) != 0;
            d.flagBit12 = (flags & PQ_COLUMN_FLAG_BIT12) != 0;
        }
    }

    conn->result = result;
    if (currentCommand(conn) == nullptr || currentCommandIs(conn, PGQUERY_DESCRIBE))
        conn->asyncStatus = PGASYNC_READY;
    return 0;

advance_and_error:
    if (result != nullptr && result != conn->result)
        PQclear(result);
    failMessage(conn, errmsg, msgEnd);
    return 0;
}

int getParamDescriptions(pg_conn* conn, int msgEnd)
{
    const char* errmsg = nullptr;
    int nparams;
    pg_result* result = PQmakeEmptyPGresult(conn, RESULT_COMMAND_OK);
    if (result == nullptr)
    {
        errmsg = "out of memory";
        goto advance_and_error;
    }
    if (pqGetInt2(&nparams, conn) != 0)
    {
        errmsg = "insufficient data in \"t\" message";
        goto advance_and_error;
    }
    result->numParameters = nparams;
    if (nparams > 0)
    {
        result->paramDescs = static_cast<Oid*>(pqResultAlloc(result, static_cast<size_t>(nparams) * sizeof(Oid), true));
        if (result->paramDescs == nullptr)
        {
            errmsg = "out of memory";
            goto advance_and_error;
        }
        for (int i = 0; i < nparams; i++)
        {
            int typid;
            if (pqGetInt4(&typid, conn) != 0)
            {
                errmsg = "insufficient data in \"t\" message";
                goto advance_and_error;
            }
            result->paramDescs[i] = static_cast<Oid>(typid);
        }
    }
    // A second description replaces the first instead of leaking it.
    PQclear(conn->result);
    conn->result = result;
    return 0;

advance_and_error:
    PQclear(result);
    failMessage(conn, errmsg, msgEnd);
    return 0;
}

int getAnotherTuple(pg_conn* conn, int msgEnd)
{
    pg_result* result = conn->result;
    int nfields = result->numAttributes;
    const char* errmsg = nullptr;
    int tupnfields;

    if (pqGetInt2(&tupnfields, conn) != 0)
    {
        errmsg = "insufficient data in \"D\" message";
        goto advance_and_error;
    }
    if (tupnfields != nfields)
    {
        errmsg = "unexpected field count in \"D\" message";
        goto advance_and_error;
    }
    if (pqRowProcessor(conn, msgEnd, &errmsg))
        return 0;

advance_and_error:
    if (errmsg == nullptr)
        errmsg = "out of memory for query result";
    failMessage(conn, errmsg, msgEnd);
    return 0;
}

int getCopyStart(pg_conn* conn, ExecStatusType copytype)
{
    char format;
    int nfields;
    pg_result* result = PQmakeEmptyPGresult(conn, copytype);
    if (result == nullptr)
        return -1;
    if (pqGetc(&format, conn) != 0 || pqGetInt2(&nfields, conn) != 0)
        goto failure;
    if (nfields > 0)
    {
        result->attDescs = static_cast<pg_column_desc*>(
            pqResultAlloc(result, static_cast<size_t>(nfields) * sizeof(pg_column_desc), true));
        if (result->attDescs == nullptr)
            goto failure;
        memset(result->attDescs, 0, static_cast<size_t>(nfields) * sizeof(pg_column_desc));
    }
    result->numAttributes = nfields;
    for (int i = 0; i < nfields; i++)
    {
        int fmt;
        if (pqGetInt2(&fmt, conn) != 0)
            goto failure;
        result->attDescs[i].format = static_cast<int16_t>(fmt);
    }
    PQclear(conn->result);
    conn->result = result;
    return 0;

failure:
    PQclear(result);
    return -1;
}

// Whether the fields read so far end exactly where the message does: a message whose fields run past its end (into
// the next message) or stop short of it is refused after its handler (checkMessageEnd), and what it would set is not
// set.
bool readToItsEnd(const pg_conn* conn, int msgEnd)
{
    return conn->inCursor == msgEnd;
}

int getParameterStatus(pg_conn* conn, int msgEnd)
{
    if (pqGets(&conn->workBuffer, conn) != 0)
        return -1;
    PQExpBufferData valueBuf;
    initPQExpBuffer(&valueBuf);
    if (pqGets(&valueBuf, conn) != 0)
    {
        termPQExpBuffer(&valueBuf);
        return -1;
    }
    if (readToItsEnd(conn, msgEnd))
        pqSaveParameterStatus(conn, conn->workBuffer.data, valueBuf.data);
    termPQExpBuffer(&valueBuf);
    return 0;
}

// Reads a ReadyForQuery's transaction state into the connection; 0, or -1 when it is not there.
int readTransactionState(pg_conn* conn)
{
    char xact_status;
    if (pqGetc(&xact_status, conn) != 0)
        return -1;
    switch (xact_status)
    {
    case 'I':
        conn->xactStatus = TRANS_IDLE;
        break;
    case 'T':
        conn->xactStatus = TRANS_INTRANS;
        break;
    case 'E':
        conn->xactStatus = TRANS_INERROR;
        break;
    default:
        conn->xactStatus = TRANS_UNKNOWN;
        break;
    }
    return 0;
}

int getReadyForQuery(pg_conn* conn)
{
    if (readTransactionState(conn) != 0)
        return -1;
    pqCommandQueueAdvance(conn);
    conn->asyncStatus = PGASYNC_IDLE;
    return 0;
}

int getNotify(pg_conn* conn, int msgEnd)
{
    int be_pid;
    if (pqGetInt4(&be_pid, conn) != 0 || pqGets(&conn->workBuffer, conn) != 0)
        return -1;
    char* svname = strdup(conn->workBuffer.data);
    if (svname == nullptr)
        return -1;
    if (pqGets(&conn->workBuffer, conn) != 0)
    {
        free(svname);
        return -1;
    }
    if (!readToItsEnd(conn, msgEnd))
    {
        free(svname);
        return 0;
    }
    size_t nmlen = strlen(svname);
    size_t extralen = strlen(conn->workBuffer.data);
    auto* newNotify = static_cast<PGnotify*>(malloc(sizeof(PGnotify) + nmlen + extralen + 2));
    if (newNotify != nullptr)
    {
        newNotify->relname = reinterpret_cast<char*>(newNotify + 1);
        memcpy(newNotify->relname, svname, nmlen + 1);
        newNotify->extra = newNotify->relname + nmlen + 1;
        memcpy(newNotify->extra, conn->workBuffer.data, extralen + 1);
        newNotify->be_pid = be_pid;
        newNotify->next = nullptr;
        if (conn->notifyTail != nullptr)
            conn->notifyTail->next = newNotify;
        else
            conn->notifyHead = newNotify;
        conn->notifyTail = newNotify;
    }
    free(svname);
    return 0;
}

// The CommandComplete tags of the commands that remove prepared statements of the session.
bool removesPreparedStatements(const char* tag)
{
    return tag[0] == 'D' &&
           (strcmp(tag, "DEALLOCATE") == 0 || strcmp(tag, "DEALLOCATE ALL") == 0 || strcmp(tag, "DISCARD ALL") == 0);
}

// The CommandComplete tags of the commands that put the session's settings back to their defaults.
bool resetsSessionSettings(const char* tag)
{
    return (tag[0] == 'D' && strcmp(tag, "DISCARD ALL") == 0) || (tag[0] == 'R' && strcmp(tag, "RESET") == 0);
}

// Whether the ErrorResponse at the cursor (its fields up to msgEnd, read in place) ends the session: its severity
// (the untranslated one when the server gives it) is FATAL or PANIC.
bool endsTheSession(const pg_conn* conn, int msgEnd)
{
    const char* severity = nullptr;
    const char* translated = nullptr;
    int at = conn->inCursor;
    while (at < msgEnd && conn->inBuffer[at] != '\0')
    {
        const char code = conn->inBuffer[at++];
        const char* value = conn->inBuffer + at;
        const void* end = memchr(value, '\0', static_cast<size_t>(msgEnd - at));
        if (end == nullptr)
            break;
        if (code == PG_DIAG_SEVERITY_NONLOCALIZED)
            severity = value;
        else if (code == PG_DIAG_SEVERITY)
            translated = value;
        at = static_cast<int>(static_cast<const char*>(end) - conn->inBuffer) + 1;
    }
    if (severity == nullptr)
        severity = translated;
    return severity != nullptr && (strcmp(severity, "FATAL") == 0 || strcmp(severity, "PANIC") == 0);
}

// A message while the server still answers the closes the command carried (PQdeferClose): true when it was theirs
// and is read (their ReadyForQuery, or a close's refusal, passed over); false for one the command reads as its own
// (a CloseComplete is passed over there too, the server's farewell becomes the command's error).
bool handleCloseAnswer(pg_conn* conn, char id, int msgEnd, int& out_rc)
{
    if (id == PQ_MSG_READY_FOR_QUERY)
    {
        out_rc = readTransactionState(conn);
        if (out_rc == 0)
            --conn->closeSyncsOwed;
        return true;
    }
    if (id == PQ_MSG_ERROR_RESPONSE && !endsTheSession(conn, msgEnd))
    {
        out_rc = 0;
        conn->inCursor = msgEnd;
        return true;
    }
    return false;
}

// One message while a command runs: 0 when it was read (also into an error result), -1 when its fields
// contradict its length, STOP_PARSING when it must wait until the caller has taken the ready result.
int handleBusyMessage(pg_conn* conn, char id, int msgEnd)
{
    int rc = 0;
    if (conn->closeSyncsOwed > 0 && handleCloseAnswer(conn, id, msgEnd, rc))
        return rc;
    switch (id)
    {
    case PQ_MSG_COMMAND_COMPLETE:
        rc = pqGets(&conn->workBuffer, conn);
        if (rc == 0)
        {
            if (readToItsEnd(conn, msgEnd))
            {
                if (conn->result != nullptr || makeResultOrOOM(conn, RESULT_COMMAND_OK))
                {
                    strncpy(conn->result->cmdStatus, conn->workBuffer.data, CMDSTATUS_LEN - 1);
                    conn->result->cmdStatus[CMDSTATUS_LEN - 1] = '\0';
                }
                if (removesPreparedStatements(conn->workBuffer.data))
                    ++conn->preparedResets;
                if (resetsSessionSettings(conn->workBuffer.data))
                    ++conn->settingResets;
            }
            conn->asyncStatus = PGASYNC_READY;
        }
        break;
    case PQ_MSG_ERROR_RESPONSE:
        rc = pqGetErrorNotice3(conn, true);
        if (rc == 0)
            conn->asyncStatus = PGASYNC_READY;
        break;
    case PQ_MSG_READY_FOR_QUERY:
        rc = getReadyForQuery(conn);
        if (rc == 0 && conn->result != nullptr)
        {
            // A result is still pending (a malformed stream never completed it): deliver it first.
            conn->asyncStatus = PGASYNC_READY;
            conn->finishAfterResult = true;
        }
        break;
    case PQ_MSG_EMPTY_QUERY_RESPONSE:
        completeCommand(conn, RESULT_EMPTY_QUERY);
        break;
    case PQ_MSG_PARSE_COMPLETE:
        if (currentCommandIs(conn, PGQUERY_PREPARE))
            completeCommand(conn, RESULT_COMMAND_OK);
        break;
    case PQ_MSG_BIND_COMPLETE:
    case PQ_MSG_CLOSE_COMPLETE:
        break;
    case PQ_MSG_PARAMETER_STATUS:
        rc = getParameterStatus(conn, msgEnd);
        break;
    case PQ_MSG_BACKEND_KEY_DATA:
    {
        int pid = 0, key = 0;
        if (pqGetInt4(&pid, conn) != 0 || pqGetInt4(&key, conn) != 0)
            rc = -1;
        else if (readToItsEnd(conn, msgEnd))
        {
            conn->be_pid = pid;
            conn->be_key = key;
        }
        break;
    }
    case PQ_MSG_ROW_DESCRIPTION:
        if (conn->result != nullptr && conn->result->resultStatus == RESULT_FATAL_ERROR)
            conn->inCursor = msgEnd;
        else if (conn->result != nullptr && !currentCommandIs(conn, PGQUERY_DESCRIBE))
        {
            // A second row set waits until the caller has taken the first.
            conn->asyncStatus = PGASYNC_READY;
            return STOP_PARSING;
        }
        else
            rc = getRowDescriptions(conn, msgEnd);
        break;
    case PQ_MSG_NO_DATA:
        if (currentCommandIs(conn, PGQUERY_DESCRIBE))
            completeCommand(conn, RESULT_COMMAND_OK);
        break;
    case PQ_MSG_PARAMETER_DESCRIPTION:
        rc = getParamDescriptions(conn, msgEnd);
        break;
    case PQ_MSG_DATA_ROW:
        if (conn->result != nullptr && conn->result->resultStatus == RESULT_TUPLES_OK)
            rc = getAnotherTuple(conn, msgEnd);
        else if (conn->result != nullptr && conn->result->resultStatus == RESULT_FATAL_ERROR)
            conn->inCursor = msgEnd;
        else
        {
            appendPQExpBufferStr(&conn->errorMessage, "server sent data (\"D\" message) without prior row description "
                                                      "(\"T\" message)\n");
            pqSaveErrorResult(conn);
            conn->inCursor = msgEnd;
        }
        break;
    case PQ_MSG_COPY_IN_RESPONSE:
        rc = getCopyStart(conn, RESULT_COPY_IN);
        if (rc == 0)
            conn->asyncStatus = PGASYNC_COPY_IN;
        break;
    case PQ_MSG_COPY_OUT_RESPONSE:
        rc = getCopyStart(conn, RESULT_COPY_OUT);
        if (rc == 0)
            conn->asyncStatus = PGASYNC_COPY_OUT;
        break;
    case PQ_MSG_COPY_BOTH_RESPONSE:
        rc = getCopyStart(conn, RESULT_COPY_BOTH);
        if (rc == 0)
            conn->asyncStatus = PGASYNC_COPY_BOTH;
        break;
    case PQ_MSG_COPY_DATA:
    case PQ_MSG_COPY_DONE:
        conn->inCursor = msgEnd;
        break;
    default:
        appendPQExpBuffer(&conn->errorMessage, "unexpected response from server; first received character was \"%c\"\n",
                          id);
        pqSaveErrorResult(conn);
        conn->asyncStatus = PGASYNC_READY;
        conn->inCursor = msgEnd;
        break;
    }
    return rc;
}

// One message outside a command: only errors (as notices) and parameter reports are taken, others are skipped.
int handleIdleMessage(pg_conn* conn, char id, int msgEnd)
{
    if (id == PQ_MSG_ERROR_RESPONSE)
        return pqGetErrorNotice3(conn, false);
    if (id == PQ_MSG_PARAMETER_STATUS)
        return getParameterStatus(conn, msgEnd);
    pqInternalNotice(&conn->noticeHooks, "message type 0x%02x arrived from server while idle",
                     static_cast<unsigned char>(id));
    conn->inCursor = msgEnd;
    return 0;
}

// After a handler: a message that could not be read, or whose end is not where its length says, is reported and
// skipped (its whole body is buffered, so its contents contradict its length).
void checkMessageEnd(pg_conn* conn, char id, int msgEnd, int rc, bool busy)
{
    if (rc == 0 && conn->inCursor == msgEnd)
        return;
    if (busy)
    {
        appendPQExpBuffer(&conn->errorMessage, "message contents do not agree with length in message type \"%c\"\n",
                          id);
        pqSaveErrorResult(conn);
        conn->asyncStatus = PGASYNC_READY;
        if (id == PQ_MSG_READY_FOR_QUERY)
        {
            // The server is ready for the next command: the command ends once its error is taken.
            if (rc != 0)
            {
                conn->xactStatus = TRANS_UNKNOWN;
                pqCommandQueueAdvance(conn);
            }
            conn->finishAfterResult = true;
        }
    }
    else
        pqInternalNotice(&conn->noticeHooks, "message contents do not agree with length in message type \"%c\"", id);
    conn->inCursor = msgEnd;
}
} // namespace

int pqExtendedRowDescriptionExpected(const pg_conn* conn)
{
    const char* text = conn->server_protocol_version;
    if (text == nullptr)
        return 0;
    long v = 0;
    const char* p = text;
    while (*p >= '0' && *p <= '9' && v < 1000000)
    {
        v = v * 10 + (*p - '0');
        p++;
    }
    return v >= 1 ? 1 : 0;
}

// Reads the cells of a DataRow whose field count has been read, from the cursor to msgEnd, and stores the row.
// One block per row holds the cell array followed by the values, each with a closing NUL; the values are copied
// straight from the input buffer. Returns 1 when the row was stored; 0 with *errmsgp set (or left null for out of
// memory) otherwise.
int pqRowProcessor(pg_conn* conn, int msgEnd, const char** errmsgp)
{
    pg_result* res = conn->result;
    const int nfields = res->numAttributes;
    const char* in = conn->inBuffer;
    int cursor = conn->inCursor;
    // Bytes left for the values once every length word has been counted; negative when the words do not fit.
    int valueSpace = msgEnd - cursor - 4 * nfields;
    if (nfields > 0 && valueSpace < 0)
    {
        *errmsgp = "insufficient data in \"D\" message";
        return 0;
    }

    if (conn->singleRowMode)
    {
        res = PQcopyResult(res, PG_COPYRES_ATTRS | PG_COPYRES_NOTICEHOOKS);
        if (res == nullptr)
            return 0;
    }
    {
        // The cell array comes first so that it stays aligned; the values behind it are packed.
        const size_t cellBytes = static_cast<size_t>(nfields) * sizeof(pg_cell);
        const size_t valueBytes = valueSpace > 0 ? static_cast<size_t>(valueSpace) : 0;
        auto* tup =
            static_cast<pg_cell*>(pqResultAlloc(res, cellBytes + valueBytes + static_cast<size_t>(nfields), true));
        if (tup == nullptr)
            goto fail;
        char* dst = reinterpret_cast<char*>(tup) + cellBytes;
        for (int i = 0; i < nfields; i++)
        {
            if (msgEnd - cursor < 4)
            {
                *errmsgp = "insufficient data in \"D\" message";
                goto fail;
            }
            const int vlen = pqDecodeInt4(in + cursor);
            cursor += 4;
            if (vlen < 0)
            {
                tup[i].len = -1;
                tup[i].value = res->null_field;
                continue;
            }
            if (vlen > valueSpace)
            {
                *errmsgp = "insufficient data in \"D\" message";
                goto fail;
            }
            valueSpace -= vlen;
            memcpy(dst, in + cursor, static_cast<size_t>(vlen));
            dst[vlen] = '\0';
            tup[i].len = vlen;
            tup[i].value = dst;
            dst += vlen + 1;
            cursor += vlen;
        }
        conn->inCursor = cursor;
        if (cursor != msgEnd)
        {
            *errmsgp = "extraneous data in \"D\" message";
            goto fail;
        }
        if (!pqAddTuple(res, tup, errmsgp))
            goto fail;
    }
    if (conn->singleRowMode)
    {
        res->resultStatus = RESULT_SINGLE_TUPLE;
        conn->next_result = conn->result;
        conn->result = res;
        conn->asyncStatus = PGASYNC_READY_MORE;
    }
    return 1;

fail:
    if (res != conn->result)
        PQclear(res);
    return 0;
}

void pqParseInput3(pg_conn* conn)
{
    for (;;)
    {
        char id;
        int msgLength;
        conn->inCursor = conn->inStart;
        if (pqGetc(&id, conn) != 0 || pqGetInt4(&msgLength, conn) != 0)
            return;
        if (msgLength < 4 || (msgLength > PQ_MAX_SHORT_MESSAGE && !pqMessageMayBeLong(id)))
        {
            handleSyncLoss(conn, id, msgLength);
            return;
        }
        msgLength -= 4;
        if (conn->inEnd - conn->inCursor < msgLength)
        {
            // Make room for the whole message now, so that it arrives without repeated growing.
            if (pqCheckInBufferSpace(static_cast<size_t>(conn->inCursor) + static_cast<size_t>(msgLength), conn) != 0)
                handleSyncLoss(conn, id, msgLength);
            return;
        }
        const int msgEnd = conn->inCursor + msgLength;
        const bool busy = conn->asyncStatus == PGASYNC_BUSY;
        // What the server answers the closes a command carried (PQdeferClose) is no answer of the command's own.
        const bool closeAnswer = busy && conn->closeSyncsOwed > 0 &&
                                 (id == PQ_MSG_READY_FOR_QUERY || id == PQ_MSG_CLOSE_COMPLETE ||
                                  (id == PQ_MSG_ERROR_RESPONSE && !endsTheSession(conn, msgEnd)));
        int rc;
        if (id == PQ_MSG_NOTIFICATION_RESPONSE)
            rc = getNotify(conn, msgEnd);
        else if (id == PQ_MSG_NOTICE_RESPONSE)
            rc = pqGetErrorNotice3(conn, false);
        else if (busy)
            rc = handleBusyMessage(conn, id, msgEnd);
        else if (conn->asyncStatus == PGASYNC_IDLE)
            rc = handleIdleMessage(conn, id, msgEnd);
        else
            return; // a ready result waits for the caller; so does the message
        if (rc == STOP_PARSING)
            return;
        // Anything of a command's answer but a notification (which comes whenever it was raised) means the server
        // may have run some of the command.
        if (busy && id != PQ_MSG_NOTIFICATION_RESPONSE && !closeAnswer)
            conn->answerSeen = true;
        checkMessageEnd(conn, id, msgEnd, rc, busy);
        conn->inStart = conn->inCursor;
    }
}
