// Wire buffers of a connection: assembling outgoing messages, reading primitives over the input buffer, reading
// from and sending to the socket, readiness waits, and dropping the socket.
#pragma once

#include "libpq/pq_expbuffer.h"

#include <stddef.h>
#include <stdint.h>
#include <time.h>

struct pg_conn;

// Sizes of the wire buffers.
constexpr int PQ_INITIAL_BUFFER_SIZE = 16384;
constexpr int PQ_CHUNK = 8192;

// Room for `bytes_needed` bytes of output or input (input counted from the start of the storage); -1 with the
// reason appended when it cannot be made.
int pqCheckOutBufferSpace(size_t bytes_needed, pg_conn* conn);
int pqCheckInBufferSpace(size_t bytes_needed, pg_conn* conn);

// Reading at the parse cursor: 0, or -1 when the bytes are not there (the cursor stays).
int pqGetc(char* result, pg_conn* conn);
int pqGets(PQExpBuffer buf, pg_conn* conn);
int pqGets_append(PQExpBuffer buf, pg_conn* conn);
// The NUL-terminated string at the cursor, in place: valid until the input buffer is next filled or moved.
int pqGetsInPlace(const char** result, pg_conn* conn);
int pqGetnchar(char* s, size_t len, pg_conn* conn);
int pqSkipnchar(size_t len, pg_conn* conn);
int pqGetInt(int* result, size_t bytes, pg_conn* conn);
int pqGetInt2(int* result, pg_conn* conn);
int pqGetInt4(int* result, pg_conn* conn);
// The 4-byte big-endian integer at p.
inline int pqDecodeInt4(const char* p)
{
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<int>((static_cast<uint32_t>(b[0]) << 24) | (static_cast<uint32_t>(b[1]) << 16) |
                            (static_cast<uint32_t>(b[2]) << 8) | b[3]);
}

// Assembling a message: start (type 0: none, as for the start-up packet), body, end; 0 or -1.
int pqPutMsgStart(char msg_type, pg_conn* conn);
int pqPutMsgBytes(const void* buf, size_t len, pg_conn* conn);
int pqPutMsgEnd(pg_conn* conn);
int pqPutc(char c, pg_conn* conn);
int pqPuts(const char* s, pg_conn* conn);
int pqPutnchar(const char* s, size_t len, pg_conn* conn);
int pqPutInt(int value, size_t bytes, pg_conn* conn);
// A whole message assembled and flushed; 0 or -1.
int pqPacketSend(pg_conn* conn, char pack_type, const void* buf, size_t buf_len);

// Moving bytes and waiting for the socket.
int pqReadData(pg_conn* conn);
int pqFlush(pg_conn* conn);
int pqSendSome(pg_conn* conn, int len);
// Waits for the socket without a deadline of its own, within the bound of PQsetWaitLimit when one is set: 0 ready,
// -1 failed (also when the bound gave the connection up).
int pqWait(int forRead, int forWrite, pg_conn* conn);
int pqWaitTimed(int forRead, int forWrite, pg_conn* conn, time_t finish_time);
// Waits for the socket until a deadline on the monotonic clock in milliseconds (pqMonotonicMs; -1: none): 0 ready,
// 1 when the deadline passed first ("timeout expired" appended), -1 failed.
int pqWaitTimedMs(int forRead, int forWrite, pg_conn* conn, int64_t end_ms);
int pqWriteReady(pg_conn* conn);
int pqSocketCheck(pg_conn* conn, int forRead, int forWrite, time_t end_time);
int pqSocketPoll(int sock, int forRead, int forWrite, time_t end_time);
// The same with the poll's time-out in milliseconds (-1: none); a retry after an interrupted call is the caller's.
int pqSocketPollMs(int sock, int forRead, int forWrite, int timeout_ms);
// Now on the monotonic clock, in milliseconds.
int64_t pqMonotonicMs(void);

// Closes TLS and the socket, forgets the pending output (and the buffered input when asked) and the state of an
// authentication exchange.
void pqDropConnection(pg_conn* conn, bool flushInput);
