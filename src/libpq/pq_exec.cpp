// Query execution: sending simple, parameterised and prepared commands, single-row mode, collecting results,
// the synchronous forms that drain what an earlier command left, and the client-encoding setter.
#include "libpq/pq_exec.h"

#include "libpq/pq_buffers.h"
#include "libpq/pq_cmd_queue.h"
#include "libpq/pq_conn.h"
#include "libpq/pq_messages.h"
#include "libpq/pq_port.h"
#include "libpq/pq_protocol3.h"
#include "libpq/pq_result.h"

#include <stdlib.h>
#include <string.h>

#include <initializer_list>

namespace
{
constexpr int PQ_QUERY_PARAM_MAX_LIMIT = 65535;

// A new command starts without the error text and the SQLSTATE of the one before: a failure of its own, the library's
// as much as the server's, never reports a state an earlier command's error or notice left (a ROLLBACK's warning
// "there is no transaction in progress" once became the state of the next prepare's refusal).
void pqStartErrorState(pg_conn* conn)
{
    resetPQExpBuffer(&conn->errorMessage);
    resetPQExpBuffer(&conn->last_sqlstate);
}

bool PQsendQueryStart(pg_conn* conn, bool newQuery)
{
    if (conn == nullptr)
        return false;
    if (newQuery)
        pqStartErrorState(conn);
    if (conn->status != CONNECTION_OK)
    {
        appendPQExpBufferStr(&conn->errorMessage, "no connection to the server\n");
        return false;
    }
    if (conn->asyncStatus != PGASYNC_IDLE)
    {
        appendPQExpBufferStr(&conn->errorMessage, "another command is already in progress\n");
        return false;
    }
    pqDropAllCommands(conn);
    pqClearAsyncResult(conn);
    conn->singleRowMode = false;
    conn->finishAfterResult = false;
    conn->closeSyncsOwed = 0;
    conn->answerSeen = false;
    return true;
}

// What a command needs given, and the text that reports it missing.
struct RequiredText
{
    const char* value;
    const char* missingText;
};
constexpr const char* NULL_COMMAND = "command string is a null pointer\n";
constexpr const char* NULL_STATEMENT_NAME = "statement name is a null pointer\n";

bool checkParamCount(pg_conn* conn, int nParams)
{
    if (nParams < 0 || nParams > PQ_QUERY_PARAM_MAX_LIMIT)
    {
        appendPQExpBuffer(&conn->errorMessage, "number of parameters must be between 0 and %d\n",
                          PQ_QUERY_PARAM_MAX_LIMIT);
        return false;
    }
    return true;
}

// The checks before any command: an idle connection, every required text given, the parameter count in range.
bool startCommand(pg_conn* conn, bool newQuery, std::initializer_list<RequiredText> required, int nParams = 0)
{
    if (!PQsendQueryStart(conn, newQuery))
        return false;
    for (const RequiredText& r : required)
    {
        if (r.value == nullptr)
        {
            appendPQExpBufferStr(&conn->errorMessage, r.missingText);
            return false;
        }
    }
    return checkParamCount(conn, nParams);
}

bool putSync(pg_conn* conn);

// The closes kept for this command, ahead of its own messages, and a Sync that ends them: whatever the server makes
// of a close, the command's own messages are read as if they came alone. The messages stay kept until the command
// went.
bool putDeferredCloses(pg_conn* conn)
{
    const size_t bytes = conn->deferredCloses.len;
    if (pqCheckOutBufferSpace(static_cast<size_t>(conn->outCount) + bytes, conn) != 0)
        return false;
    memcpy(conn->outBuffer + conn->outCount, conn->deferredCloses.data, bytes);
    conn->outCount += static_cast<int>(bytes);
    return putSync(conn);
}

// Assembles a command's messages, after the closes kept for it, and pushes them out in one write; the command is
// recorded with its class and a copy of its text once they went. A failed assembly takes back the bytes of the
// command that were not sent, so that no half command reaches the server with the next one (the closes stay kept).
// 1 or 0.
template <typename Assemble>
int sendCommand(pg_conn* conn, PGQueryClass queryclass, const char* query, Assemble assemble)
{
    PGcmdQueueEntry* entry = pqAllocCmdQueueEntry(conn);
    if (entry == nullptr)
        return 0;
    const int outCountAtStart = conn->outCount;
    const bool carriesCloses = conn->deferredCloseCount > 0;
    if ((carriesCloses && !putDeferredCloses(conn)) || !assemble())
    {
        if (conn->outCount >= outCountAtStart)
            conn->outCount = outCountAtStart;
        pqRecycleCmdQueueEntry(conn, entry);
        return 0;
    }
    entry->queryclass = queryclass;
    entry->query = query != nullptr ? strdup(query) : nullptr;
    if (carriesCloses)
    {
        // In the out buffer now: they go with the command, or with the connection should the send fail.
        resetPQExpBuffer(&conn->deferredCloses);
        conn->deferredCloseCount = 0;
    }
    if (pqFlush(conn) < 0)
    {
        pqRecycleCmdQueueEntry(conn, entry);
        return 0;
    }
    if (carriesCloses)
        conn->closeSyncsOwed = 1;
    ++conn->groupsSent;
    pqAppendCmdQueueEntry(conn, entry);
    return 1;
}

// A count and one 2- or 4-byte integer per parameter; a zero count when there are none to send.
template <typename T> bool putParamList(pg_conn* conn, int nParams, const T* values, size_t bytes)
{
    if (nParams <= 0 || values == nullptr)
        return pqPutInt(0, 2, conn) == 0;
    bool ok = pqPutInt(nParams, 2, conn) == 0;
    for (int i = 0; ok && i < nParams; i++)
        ok = pqPutInt(static_cast<int>(values[i]), bytes, conn) == 0;
    return ok;
}

bool putParse(pg_conn* conn, const char* stmtName, const char* query, int nParams, const Oid* paramTypes)
{
    return pqPutMsgStart(PQ_SEND_PARSE, conn) == 0 && pqPuts(stmtName, conn) == 0 && pqPuts(query, conn) == 0 &&
           putParamList(conn, nParams, paramTypes, 4) && pqPutMsgEnd(conn) == 0;
}

bool putSync(pg_conn* conn)
{
    return pqPutMsgStart(PQ_SEND_SYNC, conn) == 0 && pqPutMsgEnd(conn) == 0;
}

// A Describe or Close message naming a statement or portal.
bool putTargetMessage(pg_conn* conn, char type, char target, const char* name)
{
    return pqPutMsgStart(type, conn) == 0 && pqPutc(target, conn) == 0 &&
           pqPuts(name != nullptr ? name : "", conn) == 0 && pqPutMsgEnd(conn) == 0;
}

bool putBind(pg_conn* conn, const char* stmtName, int nParams, const char* const* paramValues, const int* paramLengths,
             const int* paramFormats, int resultFormat)
{
    bool ok = pqPutMsgStart(PQ_SEND_BIND, conn) == 0 && pqPuts("", conn) == 0 && pqPuts(stmtName, conn) == 0 &&
              putParamList(conn, nParams, paramFormats, 2) && pqPutInt(nParams, 2, conn) == 0;
    for (int i = 0; ok && i < nParams; i++)
    {
        if (paramValues != nullptr && paramValues[i] != nullptr)
        {
            int nbytes;
            if (paramFormats != nullptr && paramFormats[i] != 0)
                nbytes = paramLengths[i];
            else
                nbytes = static_cast<int>(strlen(paramValues[i]));
            ok = pqPutInt(nbytes, 4, conn) == 0 && pqPutnchar(paramValues[i], static_cast<size_t>(nbytes), conn) == 0;
        }
        else
            ok = pqPutInt(-1, 4, conn) == 0;
    }
    return ok && pqPutInt(1, 2, conn) == 0 && pqPutInt(resultFormat, 2, conn) == 0 && pqPutMsgEnd(conn) == 0;
}

int PQsendQueryInternal(pg_conn* conn, const char* query, bool newQuery)
{
    if (!startCommand(conn, newQuery, {{query, NULL_COMMAND}}))
        return 0;
    return sendCommand(
        conn, PGQUERY_SIMPLE, query,
        [&] { return pqPutMsgStart(PQ_SEND_QUERY, conn) == 0 && pqPuts(query, conn) == 0 && pqPutMsgEnd(conn) == 0; });
}

bool checkBinaryLengths(pg_conn* conn, int nParams, const char* const* paramValues, const int* paramLengths,
                        const int* paramFormats)
{
    if (paramFormats == nullptr || paramLengths != nullptr || paramValues == nullptr)
        return true;
    for (int i = 0; i < nParams; i++)
    {
        if (paramValues[i] != nullptr && paramFormats[i] != 0)
        {
            appendPQExpBufferStr(&conn->errorMessage, "length must be given for binary parameter\n");
            return false;
        }
    }
    return true;
}

// The extended protocol's run of a command: Parse (only when there is command text), Bind, Describe of the
// portal, Execute and Sync.
int PQsendQueryGuts(pg_conn* conn, const char* command, const char* stmtName, int nParams, const Oid* paramTypes,
                    const char* const* paramValues, const int* paramLengths, const int* paramFormats, int resultFormat)
{
    if (!checkBinaryLengths(conn, nParams, paramValues, paramLengths, paramFormats))
        return 0;
    return sendCommand(conn, PGQUERY_EXTENDED, command,
                       [&]
                       {
                           return (command == nullptr || putParse(conn, stmtName, command, nParams, paramTypes)) &&
                                  putBind(conn, stmtName, nParams, paramValues, paramLengths, paramFormats,
                                          resultFormat) &&
                                  putTargetMessage(conn, PQ_SEND_DESCRIBE, PQ_TARGET_PORTAL, "") &&
                                  pqPutMsgStart(PQ_SEND_EXECUTE, conn) == 0 && pqPuts("", conn) == 0 &&
                                  pqPutInt(0, 4, conn) == 0 && pqPutMsgEnd(conn) == 0 && putSync(conn);
                       });
}

void pqHandleSendFailure(pg_conn* conn)
{
    while (pqReadData(conn) > 0)
        pqParseInput3(conn);
    pqParseInput3(conn);
}

void pqSaveWriteError(pg_conn* conn)
{
    if (conn->write_err_msg != nullptr)
    {
        appendPQExpBufferStr(&conn->errorMessage, conn->write_err_msg);
        free(conn->write_err_msg);
        conn->write_err_msg = nullptr;
    }
    else
        appendPQExpBufferStr(&conn->errorMessage, "write to server failed\n");
    pqSaveErrorResult(conn);
}

// Ends the command on a failure: an error result from the collected text, the query state idle.
pg_result* endCommandWithError(pg_conn* conn)
{
    pqSaveErrorResult(conn);
    conn->asyncStatus = PGASYNC_IDLE;
    pqDropAllCommands(conn);
    return pqPrepareAsyncResult(conn);
}

pg_result* getCopyResult(pg_conn* conn, ExecStatusType copytype)
{
    if (conn->status != CONNECTION_OK)
        return endCommandWithError(conn);
    if (conn->result != nullptr && conn->result->resultStatus == copytype)
        return pqPrepareAsyncResult(conn);
    return PQmakeEmptyPGresult(conn, copytype);
}

bool PQexecStart(pg_conn* conn)
{
    if (conn == nullptr)
        return false;
    pqStartErrorState(conn);
    pg_result* result;
    while ((result = PQgetResult(conn)) != nullptr)
    {
        ExecStatusType resultStatus = result->resultStatus;
        PQclear(result);
        if (resultStatus == RESULT_COPY_IN)
        {
            if (PQputCopyEnd(conn, "COPY terminated by new PQexec") < 0)
                return false;
        }
        else if (resultStatus == RESULT_COPY_OUT)
            conn->asyncStatus = PGASYNC_BUSY; // the rest of the copy data is read and skipped
        else if (resultStatus == RESULT_COPY_BOTH)
        {
            appendPQExpBufferStr(&conn->errorMessage, "PQexec not allowed during COPY BOTH\n");
            return false;
        }
        if (conn->status == CONNECTION_BAD)
            return false;
    }
    return true;
}

pg_result* PQexecFinish(pg_conn* conn)
{
    pg_result* lastResult = nullptr;
    pg_result* result;
    while ((result = PQgetResult(conn)) != nullptr)
    {
        PQclear(lastResult);
        lastResult = result;
        if (result->resultStatus == RESULT_COPY_IN || result->resultStatus == RESULT_COPY_OUT ||
            result->resultStatus == RESULT_COPY_BOTH || conn->status == CONNECTION_BAD)
            break;
    }
    return lastResult;
}
} // namespace

int PQsendQuery(pg_conn* conn, const char* query)
{
    return PQsendQueryInternal(conn, query, true);
}

int PQsendQueryContinue(pg_conn* conn, const char* query)
{
    return PQsendQueryInternal(conn, query, false);
}

int PQsendQueryParams(pg_conn* conn, const char* command, int nParams, const Oid* paramTypes,
                      const char* const* paramValues, const int* paramLengths, const int* paramFormats,
                      int resultFormat)
{
    if (!startCommand(conn, true, {{command, NULL_COMMAND}}, nParams))
        return 0;
    return PQsendQueryGuts(conn, command, "", nParams, paramTypes, paramValues, paramLengths, paramFormats,
                           resultFormat);
}

int PQsendQueryPrepared(pg_conn* conn, const char* stmtName, int nParams, const char* const* paramValues,
                        const int* paramLengths, const int* paramFormats, int resultFormat)
{
    if (!startCommand(conn, true, {{stmtName, NULL_STATEMENT_NAME}}, nParams))
        return 0;
    return PQsendQueryGuts(conn, nullptr, stmtName, nParams, nullptr, paramValues, paramLengths, paramFormats,
                           resultFormat);
}

int PQsendPrepare(pg_conn* conn, const char* stmtName, const char* query, int nParams, const Oid* paramTypes)
{
    if (!startCommand(conn, true, {{stmtName, NULL_STATEMENT_NAME}, {query, NULL_COMMAND}}, nParams))
        return 0;
    return sendCommand(conn, PGQUERY_PREPARE, query,
                       [&] { return putParse(conn, stmtName, query, nParams, paramTypes) && putSync(conn); });
}

int PQsendPrepareAndDescribe(pg_conn* conn, const char* stmtName, const char* query, int nParams, const Oid* paramTypes)
{
    if (!startCommand(conn, true, {{stmtName, NULL_STATEMENT_NAME}, {query, NULL_COMMAND}}, nParams))
        return 0;
    // Answered as a describe: the Parse's ParseComplete is passed over, and a refused text skips the Describe up to
    // the Sync, its error the command's result.
    return sendCommand(conn, PGQUERY_DESCRIBE, query,
                       [&]
                       {
                           return putParse(conn, stmtName, query, nParams, paramTypes) &&
                                  putTargetMessage(conn, PQ_SEND_DESCRIBE, PQ_TARGET_STATEMENT, stmtName) &&
                                  putSync(conn);
                       });
}

int PQsendPrepareAndExecute(pg_conn* conn, const char* stmtName, const char* query, int nParams, const Oid* paramTypes,
                            const char* const* paramValues, const int* paramLengths, const int* paramFormats,
                            int resultFormat)
{
    if (!startCommand(conn, true, {{stmtName, NULL_STATEMENT_NAME}, {query, NULL_COMMAND}}, nParams))
        return 0;
    return PQsendQueryGuts(conn, query, stmtName, nParams, paramTypes, paramValues, paramLengths, paramFormats,
                           resultFormat);
}

int PQsendDescribe(pg_conn* conn, char kind, const char* name)
{
    if (!startCommand(conn, true, {}))
        return 0;
    return sendCommand(conn, PGQUERY_DESCRIBE, nullptr,
                       [&] { return putTargetMessage(conn, PQ_SEND_DESCRIBE, kind, name) && putSync(conn); });
}

int PQsendClose(pg_conn* conn, char kind, const char* name)
{
    if (!PQsendQueryStart(conn, true))
        return 0;
    int outCountAtStart = conn->outCount;
    bool ok = putTargetMessage(conn, PQ_SEND_CLOSE, kind, name) && putSync(conn);
    if (!ok && conn->outCount >= outCountAtStart)
        conn->outCount = outCountAtStart;
    if (ok && pqFlush(conn) == 0)
    {
        ++conn->groupsSent;
        conn->asyncStatus = PGASYNC_BUSY;
        return 1;
    }
    pqHandleSendFailure(conn);
    return 0;
}

int PQdeferClose(pg_conn* conn, char kind, const char* name)
{
    if (conn == nullptr || name == nullptr)
        return 0;
    // Assembled as the out buffer would hold it: the type, the length (itself, the target and the name with its
    // terminator), the target and the name.
    const size_t length = 4 + 1 + strlen(name) + 1;
    PQExpBuffer closes = &conn->deferredCloses;
    const unsigned char header[5] = {static_cast<unsigned char>(PQ_SEND_CLOSE),
                                     static_cast<unsigned char>(length >> 24), static_cast<unsigned char>(length >> 16),
                                     static_cast<unsigned char>(length >> 8), static_cast<unsigned char>(length)};
    appendBinaryPQExpBuffer(closes, reinterpret_cast<const char*>(header), sizeof(header));
    appendPQExpBufferChar(closes, kind);
    appendBinaryPQExpBuffer(closes, name, strlen(name) + 1);
    if (PQExpBufferBroken(closes))
    {
        // Out of memory: the buffer is lost, and the closes kept before with it.
        resetPQExpBuffer(closes);
        conn->deferredCloseCount = 0;
        return 0;
    }
    ++conn->deferredCloseCount;
    return 1;
}

int PQsetSingleRowMode(pg_conn* conn)
{
    if (conn == nullptr || conn->asyncStatus != PGASYNC_BUSY)
        return 0;
    if (conn->cmd_queue_head == nullptr ||
        (conn->cmd_queue_head->queryclass != PGQUERY_SIMPLE && conn->cmd_queue_head->queryclass != PGQUERY_EXTENDED))
        return 0;
    if (conn->result != nullptr)
        return 0;
    conn->singleRowMode = true;
    return 1;
}

int PQconsumeInput(pg_conn* conn)
{
    if (conn == nullptr)
        return 0;
    if (pqReadData(conn) < 0)
        return 0;
    return 1;
}

int PQisBusy(pg_conn* conn)
{
    if (conn == nullptr)
        return 0;
    pqParseInput3(conn);
    return conn->asyncStatus == PGASYNC_BUSY && conn->status != CONNECTION_BAD;
}

pg_result* PQgetResult(pg_conn* conn)
{
    if (conn == nullptr)
        return nullptr;
    pqParseInput3(conn);
    while (conn->asyncStatus == PGASYNC_BUSY)
    {
        if (pqFlush(conn) < 0 || pqWait(1, 0, conn) != 0 || pqReadData(conn) < 0)
            return endCommandWithError(conn);
        pqParseInput3(conn);
        if (conn->write_failed && conn->asyncStatus == PGASYNC_BUSY)
        {
            pqSaveWriteError(conn);
            conn->asyncStatus = PGASYNC_IDLE;
            pqDropAllCommands(conn);
            return pqPrepareAsyncResult(conn);
        }
    }

    pg_result* res = nullptr;
    switch (conn->asyncStatus)
    {
    case PGASYNC_IDLE:
        break;
    case PGASYNC_READY:
        res = pqPrepareAsyncResult(conn);
        if (conn->cmd_queue_head != nullptr && conn->cmd_queue_head->queryclass != PGQUERY_SIMPLE)
            pqCommandQueueAdvance(conn);
        if (conn->finishAfterResult)
        {
            conn->finishAfterResult = false;
            pqDropAllCommands(conn);
            conn->asyncStatus = PGASYNC_IDLE;
        }
        else
            conn->asyncStatus = PGASYNC_BUSY;
        break;
    case PGASYNC_READY_MORE:
        res = pqPrepareAsyncResult(conn);
        conn->asyncStatus = PGASYNC_BUSY;
        break;
    case PGASYNC_COPY_IN:
        res = getCopyResult(conn, RESULT_COPY_IN);
        break;
    case PGASYNC_COPY_OUT:
        res = getCopyResult(conn, RESULT_COPY_OUT);
        break;
    case PGASYNC_COPY_BOTH:
        res = getCopyResult(conn, RESULT_COPY_BOTH);
        break;
    default:
        break;
    }
    return res;
}

pg_result* PQexec(pg_conn* conn, const char* query)
{
    if (!PQexecStart(conn))
        return nullptr;
    if (!PQsendQuery(conn, query))
        return nullptr;
    return PQexecFinish(conn);
}

pg_result* PQprepare(pg_conn* conn, const char* stmtName, const char* query, int nParams, const Oid* paramTypes)
{
    if (!PQexecStart(conn))
        return nullptr;
    if (!PQsendPrepare(conn, stmtName, query, nParams, paramTypes))
        return nullptr;
    return PQexecFinish(conn);
}

pg_result* PQdescribePrepared(pg_conn* conn, const char* stmtName)
{
    if (!PQexecStart(conn))
        return nullptr;
    if (!PQsendDescribe(conn, PQ_TARGET_STATEMENT, stmtName))
        return nullptr;
    return PQexecFinish(conn);
}

int PQclosePrepared(pg_conn* conn, const char* stmtName)
{
    if (!PQexecStart(conn))
        return 0;
    if (!PQsendClose(conn, PQ_TARGET_STATEMENT, stmtName))
        return 0;
    PQclear(PQexecFinish(conn));
    return 1;
}

int PQputCopyEnd(pg_conn* conn, const char* errormsg)
{
    if (conn == nullptr)
        return -1;
    if (conn->asyncStatus != PGASYNC_COPY_IN && conn->asyncStatus != PGASYNC_COPY_BOTH)
    {
        appendPQExpBufferStr(&conn->errorMessage, "no COPY in progress\n");
        return -1;
    }
    if (errormsg != nullptr)
    {
        if (pqPutMsgStart(PQ_SEND_COPY_FAIL, conn) < 0 || pqPuts(errormsg, conn) < 0 || pqPutMsgEnd(conn) < 0)
            return -1;
    }
    else
    {
        if (pqPutMsgStart(PQ_SEND_COPY_DONE, conn) < 0 || pqPutMsgEnd(conn) < 0)
            return -1;
    }
    if (conn->cmd_queue_head != nullptr && conn->cmd_queue_head->queryclass != PGQUERY_SIMPLE)
    {
        if (pqPutMsgStart(PQ_SEND_SYNC, conn) < 0 || pqPutMsgEnd(conn) < 0)
            return -1;
    }
    if (conn->asyncStatus == PGASYNC_COPY_BOTH)
        conn->asyncStatus = PGASYNC_COPY_OUT;
    else
        conn->asyncStatus = PGASYNC_BUSY;
    if (pqFlush(conn) < 0)
        return -1;
    return 1;
}

int PQabandonCopy(pg_conn* conn, const char* errormsg)
{
    if (conn == nullptr)
        return -1;
    const PGAsyncStatusType state = conn->asyncStatus;
    if (state != PGASYNC_COPY_IN && state != PGASYNC_COPY_OUT && state != PGASYNC_COPY_BOTH)
        return 0;
    // Copy-in fails with the caller's reason; copy-both has no failure of its own in the protocol (a walsender takes
    // anything but CopyData and CopyDone as a fatal error), so its client side ends with CopyDone. Either leaves the
    // connection in copy-out or busy.
    if (state != PGASYNC_COPY_OUT && PQputCopyEnd(conn, state == PGASYNC_COPY_IN ? errormsg : nullptr) < 0)
    {
        // The copy cannot be ended: nothing would bring the server and the connection back in step. The connection
        // is given up, so that the next PQgetResult ends the command with an error result instead of another copy.
        appendPQExpBufferStr(&conn->errorMessage, "could not end the COPY\n");
        pqDropConnection(conn, true);
        conn->status = CONNECTION_BAD;
        return -1;
    }
    // A copy start the caller never took goes: the command's next result is its outcome.
    if (conn->result != nullptr &&
        (conn->result->resultStatus == RESULT_COPY_IN || conn->result->resultStatus == RESULT_COPY_OUT ||
         conn->result->resultStatus == RESULT_COPY_BOTH))
        pqClearAsyncResult(conn);
    // Busy: the parser skips whatever CopyData and CopyDone still come, up to the command's completion or error.
    conn->asyncStatus = PGASYNC_BUSY;
    return 1;
}

int PQsetClientEncoding(pg_conn* conn, const char* encoding)
{
    if (conn == nullptr || conn->status != CONNECTION_OK || encoding == nullptr)
        return -1;
    if (strcmp(encoding, "auto") == 0)
        encoding = pg_encoding_to_char(pg_get_encoding_from_locale(nullptr, false));
    if (strlen(encoding) > 100)
        return -1;
    // The name goes into a quoted literal: a quote or backslash in it would end the literal early.
    if (strpbrk(encoding, "'\\") != nullptr)
        return -1;
    char qbuf[128];
    pg_snprintf(qbuf, sizeof(qbuf), "set client_encoding to '%s'", encoding);
    pg_result* res = PQexec(conn, qbuf);
    int status = -1;
    if (res != nullptr && res->resultStatus == RESULT_COMMAND_OK)
        status = 0;
    PQclear(res);
    return status;
}
