// Error and notice messages: reading their fields, building the overall text, and the position display that
// shows the query line under the error with a caret.
#include "libpq/pq_error_text.h"

#include "libpq/pq_buffers.h"
#include "libpq/pq_conn.h"
#include "libpq/pq_port.h"
#include "libpq/pq_result.h"

#include <stdlib.h>
#include <string.h>

namespace
{
// Appends the query line holding the error position and a caret under the error character.
void reportErrorPosition(PQExpBuffer msg, const char* query, int loc, int encoding)
{
    // Both limits are in screen columns, not bytes or characters. The "..." marks and the "LINE n:
    // " prefix come on top of them.
    constexpr int DISPLAY_SIZE = 60;
    constexpr int MIN_RIGHT_CUT = 10;

    loc--; // characters counted from 0 from here on
    if (loc < 0)
        return;
    // The scan works on a copy because it overwrites tabs and later cuts the string at the end of
    // the shown part.
    char* wquery = strdup(query);
    if (wquery == nullptr)
        return;
    // No character is shorter than a byte, so one slot per byte is enough. The extra one holds the
    // entry for the end of the string.
    size_t slen = strlen(wquery) + 1;
    int* qidx = static_cast<int*>(malloc(slen * sizeof(int)));   // byte offset of each character
    int* scridx = static_cast<int*>(malloc(slen * sizeof(int))); // first screen column of each character
    if (qidx == nullptr || scridx == nullptr)
    {
        free(wquery);
        free(qidx);
        free(scridx);
        return;
    }
    bool mb_encoding = pg_encoding_max_length(encoding) != 1;
    int qoffset = 0, scroffset = 0, loc_line = 1, ibeg = 0, iend = -1, cno;
    for (cno = 0; wquery[qoffset] != '\0'; cno++)
    {
        char ch = wquery[qoffset];
        qidx[cno] = qoffset;
        scridx[cno] = scroffset;
        if (ch == '\t')
            wquery[qoffset] = ' ';
        else if (ch == '\r' || ch == '\n')
        {
            if (cno < loc)
            {
                // A "\r\n" pair counts as one line: the "\r" has already raised the number, so the
                // "\n" right after it does not.
                if (ch == '\r' || cno == 0 || wquery[qidx[cno - 1]] != '\r')
                    loc_line++;
                // Every break before the error moves the start, so ibeg ends up on the first
                // character of the error's line.
                ibeg = cno + 1;
            }
            else
            {
                // The first break at or after the error closes its line, and nothing beyond it
                // needs measuring.
                iend = cno;
                break;
            }
        }
        if (mb_encoding)
        {
            int w = pg_encoding_dsplen(encoding, &wquery[qoffset]);
            // Characters with no printable width still take one column, so the columns rise with
            // every character.
            if (w <= 0)
                w = 1;
            scroffset += w;
            // The bounded length keeps a multibyte character cut short at the end of the query
            // from carrying the scan past the terminator.
            qoffset += PQmblenBounded(&wquery[qoffset], encoding);
        }
        else
        {
            scroffset++;
            qoffset++;
        }
    }
    // The error's line is the last one. Its end needs entries of its own, because an error
    // position just past the last character also reads them.
    if (iend < 0)
    {
        iend = cno;
        qidx[iend] = qoffset;
        scridx[iend] = scroffset;
    }

    // A position beyond the end of the query shows nothing at all.
    if (loc <= cno)
    {
        bool beg_trunc = false, end_trunc = false;
        if (scridx[iend] - scridx[ibeg] > DISPLAY_SIZE)
        {
            // The error is near enough to the line start to keep the start and cut only the right.
            // With 100 columns and the error at column 20, columns 0 to 60 stay.
            if (scridx[ibeg] + DISPLAY_SIZE >= scridx[loc] + MIN_RIGHT_CUT)
            {
                while (scridx[iend] - scridx[ibeg] > DISPLAY_SIZE)
                    iend--;
                end_trunc = true;
            }
            else
            {
                // Otherwise the right is cut to about 10 columns past the error first, then the
                // left until the rest fits. With 100 columns and the error at column 80, the end
                // moves to 90 and the start to 30.
                while (scridx[loc] + MIN_RIGHT_CUT < scridx[iend])
                {
                    iend--;
                    end_trunc = true;
                }
                while (scridx[iend] - scridx[ibeg] > DISPLAY_SIZE)
                {
                    ibeg++;
                    beg_trunc = true;
                }
            }
        }
        wquery[qidx[iend]] = '\0';

        size_t i = msg->len;
        appendPQExpBuffer(msg, "LINE %d: ", loc_line);
        if (beg_trunc)
            appendPQExpBufferStr(msg, "...");
        scroffset = 0;
        // Measures the prefix just appended, so that the caret can be shifted by its width.
        while (i < msg->len)
        {
            int w = pg_encoding_dsplen(encoding, &msg->data[i]);
            if (w <= 0)
                w = 1;
            scroffset += w;
            i += static_cast<size_t>(PQmblenBounded(&msg->data[i], encoding));
        }
        appendPQExpBufferStr(msg, &wquery[qidx[ibeg]]);
        if (end_trunc)
            appendPQExpBufferStr(msg, "...");
        appendPQExpBufferChar(msg, '\n');
        scroffset += scridx[loc] - scridx[ibeg];
        for (int k = 0; k < scroffset; k++)
            appendPQExpBufferChar(msg, ' ');
        appendPQExpBufferChar(msg, '^');
        appendPQExpBufferChar(msg, '\n');
    }
    free(scridx);
    free(qidx);
    free(wquery);
}

// 1 when the severity is one that ends the session (FATAL, PANIC), else 0.
int severityEndsSession(const char* severity)
{
    return strcmp(severity, "FATAL") == 0 || strcmp(severity, "PANIC") == 0 ? 1 : 0;
}
} // namespace

// Byte length of the character at s, cut short at a zero byte inside it: if the encoding says 3
// but the string ends after 1, the result is 1. The first byte is not checked, so callers test for
// the end of the string themselves.
int PQmblenBounded(const char* s, int encoding)
{
    int len = pg_encoding_mblen(encoding, s);
    for (int i = 1; i < len; i++)
    {
        if (s[i] == '\0')
            return i;
    }
    return len;
}

// Reads one error or notice message, as pairs of a code byte and a string up to a zero code.
// Returns 0 once it is all read, or -1 if the input runs out first. On -1 no message is reported,
// but last_sqlstate may already have changed and, for an error, the earlier result is gone.
int pqGetErrorNotice3(pg_conn* conn, bool isError)
{
    pg_result* res = nullptr;
    bool have_position = false;
    int endsSession = -1;          // severityEndsSession of the severity field; -1 without one
    int localizedEndsSession = -1; // the same of the translated severity, for a server that sends only that
    PQExpBufferData workBuf;
    char id;

    if (isError)
        pqClearAsyncResult(conn);
    // Without memory for a result the loop still reads every field, so the input stays in step,
    // and severity and SQLSTATE are still taken from workBuf.
    res = PQmakeEmptyPGresult(nullptr, isError ? RESULT_FATAL_ERROR : RESULT_NONFATAL_ERROR);
    if (res != nullptr)
    {
        // The result is made without a connection, so the hooks and the encoding, which the caret
        // display needs, are copied here.
        res->noticeHooks = conn->noticeHooks;
        res->client_encoding = conn->client_encoding_id;
    }
    initPQExpBuffer(&workBuf);
    for (;;)
    {
        if (pqGetc(&id, conn) != 0)
            goto fail;
        if (id == '\0')
            break;
        if (pqGets(&workBuf, conn) != 0)
            goto fail;
        if (res != nullptr)
            pqSaveMessageField(res, id, workBuf.data);
        // The severity as the server wrote it in English, else its translated form.
        if (id == PG_DIAG_SEVERITY_NONLOCALIZED)
            endsSession = severityEndsSession(workBuf.data);
        else if (id == PG_DIAG_SEVERITY)
            localizedEndsSession = severityEndsSession(workBuf.data);
        if (id == PG_DIAG_SQLSTATE)
        {
            // Whole, whatever its length and bytes: the caller decides what to make of a field that is no SQLSTATE.
            resetPQExpBuffer(&conn->last_sqlstate);
            appendPQExpBufferStr(&conn->last_sqlstate, workBuf.data);
        }
        else if (id == PG_DIAG_STATEMENT_POSITION)
            have_position = true;
    }
    // The server ends the session with this error: while idle, or before anything of the command in flight was
    // answered, none of that command has run.
    if ((endsSession < 0 ? localizedEndsSession : endsSession) == 1 &&
        (conn->asyncStatus == PGASYNC_IDLE || !conn->answerSeen))
        conn->endedUnanswered = true;
    // Must come before the message is built: with the query text the position becomes a caret
    // display, without it only " at character N".
    if (have_position && res != nullptr && conn->cmd_queue_head != nullptr && conn->cmd_queue_head->query != nullptr)
        res->errQuery = pqResultStrdup(res, conn->cmd_queue_head->query);

    resetPQExpBuffer(&workBuf);
    pqBuildErrorMessage3(&workBuf, res, conn->verbosity, conn->show_context);

    if (isError)
    {
        if (res != nullptr)
            pqSetResultError(res, &workBuf);
        pqClearAsyncResult(conn);
        // The connection now holds the result, which is null if it could not be made.
        conn->result = res;
        if (PQExpBufferDataBroken(workBuf))
            appendPQExpBufferStr(&conn->errorMessage, "out of memory\n");
        else
            appendPQExpBufferStr(&conn->errorMessage, workBuf.data);
    }
    else if (res != nullptr)
    {
        // A literal needs no allocation, which has just failed.
        if (PQExpBufferDataBroken(workBuf))
            res->errMsg = const_cast<char*>("out of memory\n");
        else
            pqSetResultError(res, &workBuf);
        if (res->noticeHooks.noticeRec != nullptr)
            res->noticeHooks.noticeRec(res->noticeHooks.noticeRecArg, res);
        // The notice's result ends here, so a hook must not keep the pointer after it returns.
        PQclear(res);
    }
    termPQExpBuffer(&workBuf);
    return 0;

fail:
    PQclear(res);
    termPQExpBuffer(&workBuf);
    return -1;
}

void pqBuildErrorMessage3(PQExpBuffer msg, const pg_result* res, int verbosity, int show_context)
{
    if (res == nullptr)
    {
        appendPQExpBufferStr(msg, "out of memory\n");
        return;
    }
    // With no separate fields, the result's ready-made text is all there is to show.
    if (res->errFields == nullptr)
    {
        if (res->errMsg != nullptr && res->errMsg[0] != '\0')
            appendPQExpBufferStr(msg, res->errMsg);
        else
            appendPQExpBufferStr(msg, "no error message available\n");
        return;
    }
    const char* val = PQresultErrorField(res, PG_DIAG_SEVERITY);
    if (val != nullptr)
        appendPQExpBuffer(msg, "%s:  ", val);
    val = PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY);
    if (val != nullptr)
        appendPQExpBufferStr(msg, val);
    const char* querytext = nullptr;
    int querypos = 0;
    val = PQresultErrorField(res, PG_DIAG_STATEMENT_POSITION);
    if (val != nullptr)
    {
        if (res->errQuery != nullptr)
        {
            querytext = res->errQuery;
            querypos = atoi(val);
        }
        else
            appendPQExpBuffer(msg, " at character %s", val);
    }
    else
    {
        // The internal position counts within the internal query, not the one the client sent, so
        // it is paired with that text and used only when there is no statement position.
        val = PQresultErrorField(res, PG_DIAG_INTERNAL_POSITION);
        if (val != nullptr)
        {
            querytext = PQresultErrorField(res, PG_DIAG_INTERNAL_QUERY);
            if (querytext != nullptr)
                querypos = atoi(val);
            else
                appendPQExpBuffer(msg, " at character %s", val);
        }
    }
    appendPQExpBufferChar(msg, '\n');
    // A position that atoi cannot read gives 0, which skips the display.
    if (querytext != nullptr && querypos > 0)
        reportErrorPosition(msg, querytext, querypos, res->client_encoding);
    val = PQresultErrorField(res, PG_DIAG_MESSAGE_DETAIL);
    if (val != nullptr)
        appendPQExpBuffer(msg, "DETAIL:  %s\n", val);
    val = PQresultErrorField(res, PG_DIAG_MESSAGE_HINT);
    if (val != nullptr)
        appendPQExpBuffer(msg, "HINT:  %s\n", val);
    val = PQresultErrorField(res, PG_DIAG_INTERNAL_QUERY);
    if (val != nullptr)
        appendPQExpBuffer(msg, "QUERY:  %s\n", val);
    // Notices are built as RESULT_NONFATAL_ERROR and so get no context lines.
    if (res->resultStatus == RESULT_FATAL_ERROR)
    {
        val = PQresultErrorField(res, PG_DIAG_CONTEXT);
        if (val != nullptr)
            appendPQExpBuffer(msg, "CONTEXT:  %s\n", val);
    }
}
