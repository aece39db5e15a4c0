// Wire buffers: assembling outgoing messages, reading primitives over the input buffer, reading from and
// sending to the socket, readiness waits, and dropping the socket.
#include "libpq/pq_buffers.h"

#include "libpq/pq_auth_scram.h"
#include "libpq/pq_conn.h"
#include "libpq/pq_port.h"
#include "libpq/pq_secure.h"
#include "libpq/pq_socket_io.h"
#include "libpq/pq_tls.h"

#include <errno.h>
#include <limits.h>
#include <poll.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

namespace
{
// The poll time-out in milliseconds up to an end time in whole seconds: -1 (none) for -1, 0 once it has passed.
int pollTimeoutUntil(time_t end_time)
{
    // An end time of 0 lies in the past and so gives a poll that returns at once, which is how
    // pqReadReady and pqWriteReady ask without waiting.
    if (end_time == static_cast<time_t>(-1))
        return -1;
    time_t now = time(nullptr);
    if (end_time <= now)
        return 0;
    time_t diff = end_time - now;
    // Limits the product to what an int holds: 10 seconds become 10000, while anything above
    // 2147483 seconds is cut to INT_MAX milliseconds.
    return diff > INT_MAX / 1000 ? INT_MAX : static_cast<int>(diff * 1000);
}

// pqSocketCheck with the poll's time-out in milliseconds (-1: none).
int socketCheck(pg_conn* conn, int forRead, int forWrite, int timeout_ms)
{
    if (conn == nullptr)
        return -1;
    if (conn->sock < 0)
    {
        appendPQExpBufferStr(&conn->errorMessage, "invalid socket\n");
        return -1;
    }
    // Bytes that the TLS library has already taken from the socket are invisible to poll, so
    // waiting for them there could last forever.
    if (forRead && conn->ssl_in_use && pgtls_read_pending(conn))
        return 1;
    int result;
    // A signal that interrupts the poll is no answer, so the poll is made again.
    do
        result = pqSocketPollMs(conn->sock, forRead, forWrite, timeout_ms);
    while (result < 0 && errno == EINTR);
    if (result < 0)
    {
        char sebuf[256];
        appendPQExpBuffer(&conn->errorMessage, "%s() failed: %s\n", "select",
                          pg_strerror_r(errno, sebuf, sizeof(sebuf)));
    }
    return result;
}

// Grows a buffer's capacity to hold `needed` bytes: doubling first, then 8192-byte steps.
bool growStorage(char** storage, int* size, size_t needed)
{
    // Doubling keeps the number of reallocations low while a message grows: from 16384, a need of
    // 40000 goes through 32768 to 65536. Past INT_MAX / 2 the next doubling would overflow, so -1
    // marks this way as closed.
    int newsize = *size;
    do
    {
        if (newsize > INT_MAX / 2)
        {
            newsize = -1;
            break;
        }
        newsize *= 2;
    } while (newsize > 0 && needed > static_cast<size_t>(newsize));
    if (newsize > 0 && needed <= static_cast<size_t>(newsize))
    {
        char* newbuf = static_cast<char*>(realloc(*storage, static_cast<size_t>(newsize)));
        if (newbuf != nullptr)
        {
            *storage = newbuf;
            *size = newsize;
            return true;
        }
    }
    // Starts again from the old size with small steps, for when doubling asked for more memory
    // than there was or would have overflowed. A failed realloc leaves the old block valid, so on
    // false the buffer and its size are unchanged.
    newsize = *size;
    do
    {
        if (newsize > INT_MAX - PQ_CHUNK)
        {
            newsize = -1;
            break;
        }
        newsize += PQ_CHUNK;
    } while (newsize > 0 && needed > static_cast<size_t>(newsize));
    if (newsize > 0 && needed <= static_cast<size_t>(newsize))
    {
        char* newbuf = static_cast<char*>(realloc(*storage, static_cast<size_t>(newsize)));
        if (newbuf != nullptr)
        {
            *storage = newbuf;
            *size = newsize;
            return true;
        }
    }
    return false;
}

// Moves the unconsumed input to the front of the buffer.
void compactInput(pg_conn* conn)
{
    // With nothing unread, resetting the three offsets is enough and no bytes have to move.
    if (conn->inStart >= conn->inEnd)
    {
        conn->inStart = conn->inCursor = conn->inEnd = 0;
    }
    else if (conn->inStart > 0)
    {
        // The ranges may overlap, hence memmove. All offsets shift by the same amount, so a
        // half-finished parse continues at the same byte; plain pointers into the buffer, such as
        // those from pqGetsInPlace, do not survive this.
        memmove(conn->inBuffer, conn->inBuffer + conn->inStart, static_cast<size_t>(conn->inEnd - conn->inStart));
        conn->inEnd -= conn->inStart;
        conn->inCursor -= conn->inStart;
        conn->inStart = 0;
    }
}

// Errors that mean the session is gone. pqReadData drops the socket for these and merely reports
// the others, leaving the connection open.
bool isConnectionFailure(int e)
{
    switch (e)
    {
    case EPIPE:
    case ECONNRESET:
    case ECONNABORTED:
    case ENETDOWN:
    case ENETUNREACH:
    case ENETRESET:
    case EHOSTDOWN:
    case EHOSTUNREACH:
        return true;
    default:
        return false;
    }
}

} // namespace

// bytes_needed is the total size counted from the start of the buffer, not the amount to add. The
// storage may move, so pointers into outBuffer must be taken after this call.
int pqCheckOutBufferSpace(size_t bytes_needed, pg_conn* conn)
{
    if (bytes_needed <= static_cast<size_t>(conn->outBufSize))
        return 0;
    if (growStorage(&conn->outBuffer, &conn->outBufSize, bytes_needed))
        return 0;
    appendPQExpBufferStr(&conn->errorMessage, "cannot allocate memory for output buffer\n");
    return -1;
}

// bytes_needed counts from the start of the buffer and includes the input already consumed.
int pqCheckInBufferSpace(size_t bytes_needed, pg_conn* conn)
{
    if (bytes_needed <= static_cast<size_t>(conn->inBufSize))
        return 0;
    // Reclaims the consumed part before asking for memory. A need of 10000 with inStart at 6000
    // shrinks to 4000, which an 8192-byte buffer holds without growing. The subtraction comes
    // first because compactInput sets inStart to 0.
    bytes_needed -= static_cast<size_t>(conn->inStart);
    compactInput(conn);
    if (bytes_needed <= static_cast<size_t>(conn->inBufSize))
        return 0;
    if (growStorage(&conn->inBuffer, &conn->inBufSize, bytes_needed))
        return 0;
    appendPQExpBufferStr(&conn->errorMessage, "cannot allocate memory for input buffer\n");
    return -1;
}

// Like the other readers here, it returns -1 when the bytes have not all arrived and then leaves
// inCursor alone. They advance only inCursor, not inStart, so a caller can go back to inStart and
// parse the message again once more data is in.
int pqGetc(char* result, pg_conn* conn)
{
    if (conn->inCursor >= conn->inEnd)
        return -1;
    *result = conn->inBuffer[conn->inCursor++];
    return 0;
}

int pqPutc(char c, pg_conn* conn)
{
    return pqPutMsgBytes(&c, 1, conn) != 0 ? -1 : 0;
}

namespace
{
int getsInternal(PQExpBuffer buf, pg_conn* conn, bool resetbuffer)
{
    const char* start = conn->inBuffer + conn->inCursor;
    // The search ends at inEnd, so a string whose terminator has not arrived counts as incomplete
    // and stale bytes beyond are not read.
    const void* nul = memchr(start, '\0', static_cast<size_t>(conn->inEnd - conn->inCursor));
    if (nul == nullptr)
        return -1;
    size_t slen = static_cast<size_t>(static_cast<const char*>(nul) - start);
    if (resetbuffer)
        resetPQExpBuffer(buf);
    appendBinaryPQExpBuffer(buf, start, slen);
    // The extra one steps over the terminator, which is not copied.
    conn->inCursor += static_cast<int>(slen) + 1;
    return 0;
}
} // namespace

int pqGets(PQExpBuffer buf, pg_conn* conn)
{
    return getsInternal(buf, conn, true);
}

int pqGets_append(PQExpBuffer buf, pg_conn* conn)
{
    return getsInternal(buf, conn, false);
}

// Avoids the copy that pqGets makes. The result points into the input buffer and holds only until
// the buffer is compacted, grown or refilled, so it must be used before the next read.
int pqGetsInPlace(const char** result, pg_conn* conn)
{
    const char* start = conn->inBuffer + conn->inCursor;
    const void* nul = memchr(start, '\0', static_cast<size_t>(conn->inEnd - conn->inCursor));
    if (nul == nullptr)
        return -1;
    *result = start;
    conn->inCursor += static_cast<int>(static_cast<const char*>(nul) - start) + 1;
    return 0;
}

int pqPuts(const char* s, pg_conn* conn)
{
    // The terminator is sent too, since that is how the receiver finds the end of the string.
    return pqPutMsgBytes(s, strlen(s) + 1, conn) != 0 ? -1 : 0;
}

int pqGetnchar(char* s, size_t len, pg_conn* conn)
{
    // Comparing with what is left, and not adding len to the cursor, keeps a huge length from
    // overflowing. The copied bytes get no terminator.
    if (len > static_cast<size_t>(conn->inEnd - conn->inCursor))
        return -1;
    memcpy(s, conn->inBuffer + conn->inCursor, len);
    conn->inCursor += static_cast<int>(len);
    return 0;
}

int pqSkipnchar(size_t len, pg_conn* conn)
{
    if (len > static_cast<size_t>(conn->inEnd - conn->inCursor))
        return -1;
    conn->inCursor += static_cast<int>(len);
    return 0;
}

int pqPutnchar(const char* s, size_t len, pg_conn* conn)
{
    return pqPutMsgBytes(s, len, conn) != 0 ? -1 : 0;
}

int pqGetInt2(int* result, pg_conn* conn)
{
    if (conn->inCursor + 2 > conn->inEnd)
        return -1;
    // Read as unsigned bytes, high byte first, so 0x01 0x02 gives 258 and 0xFF 0xFF gives 65535,
    // not -1.
    const auto* p = reinterpret_cast<const unsigned char*>(conn->inBuffer + conn->inCursor);
    *result = (p[0] << 8) | p[1];
    conn->inCursor += 2;
    return 0;
}

int pqGetInt4(int* result, pg_conn* conn)
{
    if (conn->inCursor + 4 > conn->inEnd)
        return -1;
    *result = pqDecodeInt4(conn->inBuffer + conn->inCursor);
    conn->inCursor += 4;
    return 0;
}

int pqGetInt(int* result, size_t bytes, pg_conn* conn)
{
    switch (bytes)
    {
    case 2:
        return pqGetInt2(result, conn);
    case 4:
        return pqGetInt4(result, conn);
    default:
        return -1;
    }
}

int pqPutInt(int value, size_t bytes, pg_conn* conn)
{
    unsigned char buf[4];
    // Made unsigned so that shifting a negative value is well defined: -1 goes out as four 0xFF
    // bytes. In the 2-byte form the upper half is dropped, so 65537 would be sent as 1.
    uint32_t v = static_cast<uint32_t>(value);
    switch (bytes)
    {
    case 2:
        buf[0] = static_cast<unsigned char>(v >> 8);
        buf[1] = static_cast<unsigned char>(v);
        return pqPutMsgBytes(buf, 2, conn) != 0 ? -1 : 0;
    case 4:
        buf[0] = static_cast<unsigned char>(v >> 24);
        buf[1] = static_cast<unsigned char>(v >> 16);
        buf[2] = static_cast<unsigned char>(v >> 8);
        buf[3] = static_cast<unsigned char>(v);
        return pqPutMsgBytes(buf, 4, conn) != 0 ? -1 : 0;
    default:
        return -1;
    }
}

// Opens a message behind the finished ones without making it part of them: outCount moves only in
// pqPutMsgEnd. Starting another message before that discards the unfinished one. A msg_type of 0
// leaves out the type byte, as the start-up packet requires.
int pqPutMsgStart(char msg_type, pg_conn* conn)
{
    int lenPos;
    int endPos;
    if (msg_type != 0)
        endPos = conn->outCount + 1;
    else
        endPos = conn->outCount;
    // The four length bytes are only reserved here, as the length is not known yet. With outCount
    // 0 and a type byte, the type goes to offset 0, the length to offset 1 and the body starts at
    // 5.
    lenPos = endPos;
    endPos += 4;
    if (pqCheckOutBufferSpace(static_cast<size_t>(endPos), conn) != 0)
        return -1;
    if (msg_type != 0)
        conn->outBuffer[conn->outCount] = msg_type;
    // Kept as an offset and not a pointer, because the buffer may be reallocated while the body is
    // added.
    conn->outMsgStart = lenPos;
    conn->outMsgEnd = endPos;
    return 0;
}

int pqPutMsgBytes(const void* buf, size_t len, pg_conn* conn)
{
    if (pqCheckOutBufferSpace(static_cast<size_t>(conn->outMsgEnd) + len, conn) != 0)
        return -1;
    memcpy(conn->outBuffer + conn->outMsgEnd, buf, len);
    conn->outMsgEnd += static_cast<int>(len);
    return 0;
}

int pqPutMsgEnd(pg_conn* conn)
{
    // The length counts its own four bytes but not the type byte. A 9-byte body begun at offset 5
    // ends at 14, and 14 - 1 gives 13.
    uint32_t msgLen = static_cast<uint32_t>(conn->outMsgEnd - conn->outMsgStart);
    unsigned char* p = reinterpret_cast<unsigned char*>(conn->outBuffer + conn->outMsgStart);
    p[0] = static_cast<unsigned char>(msgLen >> 24);
    p[1] = static_cast<unsigned char>(msgLen >> 16);
    p[2] = static_cast<unsigned char>(msgLen >> 8);
    p[3] = static_cast<unsigned char>(msgLen);
    conn->outCount = conn->outMsgEnd;
    if (conn->outCount >= PQ_CHUNK)
    {
        // Sends whole chunks and leaves the rest to be filled by later messages or pqFlush. With a
        // chunk of 8192 and 20000 bytes waiting, 16384 go out and 3616 stay.
        int toSend = conn->outCount - (conn->outCount % PQ_CHUNK);
        if (pqSendSome(conn, toSend) < 0)
            return -1;
    }
    return 0;
}

// Returns 1 when new bytes were added, 0 when there are none for now and -1 on failure. Compacting
// may move the unread input, so pointers into it are invalid afterwards.
int pqReadData(pg_conn* conn)
{
    int someread = 0;
    if (conn->sock < 0)
    {
        appendPQExpBufferStr(&conn->errorMessage, "connection not open\n");
        return -1;
    }
    compactInput(conn);
    if (conn->inBufSize - conn->inEnd < PQ_CHUNK)
    {
        // Failing to grow is tolerated while at least 100 bytes are free, since reading can still
        // go on in small pieces. Below that the call fails, so a read is not made with no room,
        // whose 0 result would look like the end of the stream.
        if (pqCheckInBufferSpace(static_cast<size_t>(conn->inEnd) + PQ_CHUNK, conn) != 0)
        {
            if (conn->inBufSize - conn->inEnd < 100)
                return -1;
        }
    }

    for (;;)
    {
        const size_t textBefore = conn->errorMessage.len;
        ssize_t nread =
            pqsecure_read(conn, conn->inBuffer + conn->inEnd, static_cast<size_t>(conn->inBufSize - conn->inEnd));
        if (nread < 0)
        {
            if (errno == EINTR)
                continue;
            // A socket that has run dry is no error. someread is 1 if an earlier round of this
            // loop brought something, so that data is still reported.
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                return someread;
            if (someread)
            {
                // What arrived before the failure (a server's last error before it closed the session) is parsed
                // first; the next read meets the failure again.
                conn->errorMessage.len = textBefore;
                conn->errorMessage.data[textBefore] = '\0';
                return 1;
            }
            if (isConnectionFailure(errno))
                goto definitelyFailed;
            return -1;
        }
        if (nread > 0)
        {
            conn->inEnd += static_cast<int>(nread);
            // What TLS already received is read on before anyone waits on the socket for it.
            const bool tlsHasMore = conn->ssl_in_use && conn->inEnd < conn->inBufSize && pgtls_read_pending(conn);
            // More than 32768 bytes held suggests a large message on its way, so reading goes on
            // in the same call while a full chunk of room remains. This saves the repeated moves
            // that many short calls would cost.
            if (tlsHasMore || (conn->inEnd > 32768 && (conn->inBufSize - conn->inEnd) >= PQ_CHUNK))
            {
                someread = 1;
                continue;
            }
            return 1;
        }
        break; // 0 bytes
    }
    if (someread)
        return 1;
    // Readiness of the raw socket says nothing certain about decrypted data, so the probe below is
    // left to plain connections.
    if (conn->ssl_in_use)
        return 0;

    // A read of 0 bytes is checked before it is taken as the end. If the socket is not readable,
    // nothing has come yet. If it is readable and the second read also gives 0, the server has
    // closed the connection.
    switch (pqReadReady(conn))
    {
    case 0:
        return 0;
    case 1:
        break;
    default:
        goto definitelyEOF;
    }
    for (;;)
    {
        ssize_t nread =
            pqsecure_read(conn, conn->inBuffer + conn->inEnd, static_cast<size_t>(conn->inBufSize - conn->inEnd));
        if (nread < 0)
        {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                return 0;
            if (isConnectionFailure(errno))
                goto definitelyFailed;
            return -1;
        }
        if (nread > 0)
        {
            conn->inEnd += static_cast<int>(nread);
            return 1;
        }
        break;
    }

definitelyEOF:
    appendPQExpBufferStr(&conn->errorMessage, PQ_SERVER_CLOSED_TEXT);
definitelyFailed:
    // The input is kept, so messages that arrived before the break can still be parsed. The status
    // is changed only afterwards, because pqDropConnection looks at the old one.
    pqDropConnection(conn, false);
    conn->status = CONNECTION_BAD;
    return -1;
}

// Sends the first len bytes of the output buffer and moves the rest to its front. A failed write
// does not give -1 by itself: it is recorded in write_failed and write_err_msg, and 0 lets the
// caller go on to read what the server had to say. -1 comes from a failed read or wait.
int pqSendSome(pg_conn* conn, int len)
{
    char* ptr = conn->outBuffer;
    int remaining = conn->outCount;
    int result = 0;

    if (conn->write_failed)
    {
        // After a failed write, further output is dropped so that it does not pile up, while input
        // is still taken in.
        conn->outCount = 0;
        if (conn->sock >= 0)
        {
            if (pqReadData(conn) < 0)
                return -1;
        }
        return 0;
    }
    if (conn->sock < 0)
    {
        conn->write_failed = true;
        free(conn->write_err_msg);
        conn->write_err_msg = strdup("connection not open\n");
        conn->outCount = 0;
        return 0;
    }

    while (len > 0)
    {
        // Marks where the text of this write would begin, so that a failure's message can be cut
        // out of the connection's error text and put aside.
        size_t oldmsglen = conn->errorMessage.len;
        ssize_t sent = pqsecure_write(conn, ptr, static_cast<size_t>(len));
        if (sent < 0)
        {
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK)
            {
                // A hard failure: keep its text for later and keep draining the server's last messages.
                conn->write_failed = true;
                if (!PQExpBufferDataBroken(conn->errorMessage))
                {
                    free(conn->write_err_msg);
                    conn->write_err_msg = strdup(conn->errorMessage.data + oldmsglen);
                    conn->errorMessage.len = oldmsglen;
                    conn->errorMessage.data[oldmsglen] = '\0';
                }
                conn->outCount = 0;
                if (conn->sock >= 0)
                {
                    if (pqReadData(conn) < 0)
                        return -1;
                }
                return 0;
            }
            // Would block counts as nothing sent, so the code below goes on to read and wait.
            sent = 0;
        }
        // len counts what this call still has to send and remaining what the buffer still holds.
        // Asked for 16384 of 20000 bytes, a write of 10000 leaves 6384 and 10000.
        ptr += sent;
        len -= static_cast<int>(sent);
        remaining -= static_cast<int>(sent);
        if (len > 0)
        {
            // The server may be blocked sending to us: read what it has before waiting.
            if (pqReadData(conn) < 0)
            {
                result = -1;
                break;
            }
            // Waits for either direction. Waiting for writability alone could deadlock with a
            // server that stops reading until its own output is taken.
            if (pqWait(1, 1, conn) != 0)
            {
                result = -1;
                break;
            }
        }
    }

    if (remaining > 0)
        memmove(conn->outBuffer, ptr, static_cast<size_t>(remaining));
    conn->outCount = remaining;
    return result;
}

int pqFlush(pg_conn* conn)
{
    if (conn->outCount > 0)
        return pqSendSome(conn, conn->outCount);
    return 0;
}

// Waits without a bound unless PQsetWaitLimit has set one. Within a limit each wait lasts up to
// that point. After it, every call may still wait one grace period, so a server that keeps sending
// is not cut off, but one silent for the whole grace is.
int pqWait(int forRead, int forWrite, pg_conn* conn)
{
    if (conn == nullptr || conn->wait_limit_ms == 0)
        return pqWaitTimed(forRead, forWrite, conn, static_cast<time_t>(-1));
    for (;;)
    {
        const int64_t now = pqMonotonicMs();
        const bool beforeLimit = now < conn->wait_limit_ms;
        // Without a grace the limit is a hard one: no wait goes past it, however busily the server talks.
        if (beforeLimit || conn->wait_grace_ms > 0)
        {
            const int64_t span = beforeLimit ? conn->wait_limit_ms - now : conn->wait_grace_ms;
            // A wait cut to INT_MAX milliseconds may end before the limit, which is why a time-out
            // there goes round again and looks at the clock.
            const int result = socketCheck(conn, forRead, forWrite, span > INT_MAX ? INT_MAX : static_cast<int>(span));
            if (result > 0)
                return 0;
            if (result < 0)
                return -1;
            // The limit has normally been reached now. The next round then either grants the grace
            // or, without one, gives the connection up.
            if (beforeLimit)
                continue;
        }
        // Past the limit and silent for the whole grace (or past a hard limit): the connection is given up.
        appendPQExpBufferStr(&conn->errorMessage, "timeout expired\n");
        pqDropConnection(conn, false);
        conn->status = CONNECTION_BAD;
        return -1;
    }
}

void PQsetWaitLimit(pg_conn* conn, long long timeout_ms, int grace_ms)
{
    if (conn == nullptr)
        return;
    // A negative time-out removes the bound. A time-out of 0 sets a limit that is already reached,
    // so only the grace, if there is one, allows any waiting.
    if (timeout_ms < 0)
    {
        conn->wait_limit_ms = 0;
        conn->wait_grace_ms = 0;
        return;
    }
    // 0 means no bound: a limit that falls on it is moved by a millisecond.
    const int64_t limit = pqMonotonicMs() + timeout_ms;
    conn->wait_limit_ms = limit != 0 ? limit : 1;
    conn->wait_grace_ms = grace_ms > 0 ? grace_ms : 0;
}

namespace
{
// The answer of a timed wait from the socket check's: 0 ready, 1 timed out ("timeout expired" appended), -1 failed.
int timedWaitOutcome(pg_conn* conn, int in_checked)
{
    if (in_checked < 0)
        return -1;
    if (in_checked == 0)
    {
        appendPQExpBufferStr(&conn->errorMessage, "timeout expired\n");
        return 1;
    }
    return 0;
}
} // namespace

int pqWaitTimed(int forRead, int forWrite, pg_conn* conn, time_t finish_time)
{
    // finish_time is in wall-clock seconds, with -1 for no end. A time-out gives 1 and leaves the
    // connection open, unlike the limit in pqWait.
    return timedWaitOutcome(conn, pqSocketCheck(conn, forRead, forWrite, finish_time));
}

int pqWaitTimedMs(int forRead, int forWrite, pg_conn* conn, int64_t end_ms)
{
    int timeout_ms = -1;
    if (end_ms != -1)
    {
        // end_ms must be a pqMonotonicMs reading plus a duration, not a calendar time. An end
        // already passed gives a time-out of 0, which still checks the socket once.
        const int64_t left = end_ms - pqMonotonicMs();
        timeout_ms = left <= 0 ? 0 : (left > INT_MAX ? INT_MAX : static_cast<int>(left));
    }
    return timedWaitOutcome(conn, socketCheck(conn, forRead, forWrite, timeout_ms));
}

int pqReadReady(pg_conn* conn)
{
    return pqSocketCheck(conn, 1, 0, static_cast<time_t>(0));
}

int pqWriteReady(pg_conn* conn)
{
    return pqSocketCheck(conn, 0, 1, static_cast<time_t>(0));
}

int pqSocketCheck(pg_conn* conn, int forRead, int forWrite, time_t end_time)
{
    return socketCheck(conn, forRead, forWrite, pollTimeoutUntil(end_time));
}

int pqSocketPoll(int sock, int forRead, int forWrite, time_t end_time)
{
    return pqSocketPollMs(sock, forRead, forWrite, pollTimeoutUntil(end_time));
}

int pqSocketPollMs(int sock, int forRead, int forWrite, int timeout_ms)
{
    // With nothing to wait for it returns 0 at once, which the callers cannot tell from a
    // time-out.
    if (!forRead && !forWrite)
        return 0;
    struct pollfd input_fd;
    input_fd.fd = sock;
    input_fd.events = POLLERR;
    input_fd.revents = 0;
    if (forRead)
        input_fd.events |= POLLIN;
    if (forWrite)
        input_fd.events |= POLLOUT;
    // A hang-up or socket error also makes the result positive. Callers then go on to read or
    // write, and that call brings the actual error to light.
    return poll(&input_fd, 1, timeout_ms);
}

// Counts from an arbitrary point and is not moved when the system's date is set, so limits built
// on it hold. Its values are only good for comparing with each other.
int64_t pqMonotonicMs(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Builds and sends one complete message. A failed write can still give 0, as pqSendSome records it
// for later, so a 0 here does not prove that the message left.
int pqPacketSend(pg_conn* conn, char pack_type, const void* buf, size_t buf_len)
{
    if (pqPutMsgStart(pack_type, conn) != 0)
        return -1;
    if (pqPutMsgBytes(buf, buf_len, conn) != 0)
        return -1;
    if (pqPutMsgEnd(conn) != 0)
        return -1;
    if (pqFlush(conn) != 0)
        return -1;
    return 0;
}

void pqDropConnection(pg_conn* conn, bool flushInput)
{
    // A session that goes while a command waits for its ReadyForQuery leaves the command's outcome unknown, unless the
    // server ended the session before it answered anything of it.
    if (conn->status == CONNECTION_OK && (conn->asyncStatus != PGASYNC_IDLE || conn->cmd_queue_head != nullptr) &&
        !conn->endedUnanswered)
        conn->lostDuringCommand = true;
    // Closed before the descriptor, because ending a TLS session may still have to use the socket.
    pqsecure_close(conn);
    if (conn->sock >= 0)
        close(conn->sock);
    // The negative value is what pqReadData, pqSendSome and socketCheck test before they touch the
    // socket. It also keeps a second drop from closing a descriptor number that has been reused
    // since.
    conn->sock = -1;
    if (flushInput)
        conn->inStart = conn->inCursor = conn->inEnd = 0;
    // Unsent output belonged to the lost session and must not reach a new one. Input is discarded
    // only on request, as it may hold the server's last error.
    conn->outCount = 0;
    // The session's statements go with it: the closes kept for them have nothing left to close.
    resetPQExpBuffer(&conn->deferredCloses);
    conn->deferredCloseCount = 0;
    conn->closeSyncsOwed = 0;
    pqFreeAuthState(conn);
}
