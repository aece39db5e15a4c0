// The result object of the protocol client library, its block storage, and the connection's pending results.
#pragma once

#include "libpq/pq_expbuffer.h"
#include "libpq/pq_fe.h"

#include <stddef.h>

struct pg_conn;

// Sizes of result storage.
constexpr int PGRESULT_DATA_BLOCKSIZE = 8192;
// The first block of a result, when its first request fits: most results (a row description, a command's status, a
// few short rows) need no more, and a block of this size is one the allocator hands out from its per-thread cache.
constexpr int PGRESULT_FIRST_BLOCKSIZE = 1024;
constexpr int PGRESULT_ALIGN_BOUNDARY = 8;
constexpr int PGRESULT_BLOCK_OVERHEAD = 8;
constexpr int PGRESULT_SEP_ALLOC_THRESHOLD = PGRESULT_DATA_BLOCKSIZE / 2;
constexpr int CMDSTATUS_LEN = 64;

// What PQcopyResult copies.
constexpr int PG_COPYRES_ATTRS = 0x01;
constexpr int PG_COPYRES_NOTICEHOOKS = 0x08;

struct PGNoticeHooks
{
    PQnoticeReceiver noticeRec;
    void* noticeRecArg;
    PQnoticeProcessor noticeProc;
    void* noticeProcArg;
};

// Bits of the flag word that ends each column of the extended row description; the others are ignored.
constexpr int PQ_COLUMN_NOT_NULL = 0x0001;
constexpr int PQ_COLUMN_AUTO_INCREMENT = 0x0010;
constexpr int PQ_COLUMN_FLAG_BIT8 = 0x0100;
constexpr int PQ_COLUMN_FLAG_BIT12 = 0x1000;

struct pg_column_desc
{
    char* name;
    char* schemaname; // extended row description; null otherwise
    char* tablename;
    char* colname;
    char* catalogname;
    Oid tableid;
    int columnid;
    int format;
    Oid typid;
    int typlen;
    int atttypmod;
    int notnull;       // bit 0 of the extended flag word (PQ_COLUMN_NOT_NULL)
    int autoincrement; // bit 4 (PQ_COLUMN_AUTO_INCREMENT)
    int flagBit8;      // bit 8, kept as sent; the service gives it no meaning this library uses
    int flagBit12;     // bit 12, likewise
};

struct PGMessageField
{
    PGMessageField* next;
    char code;
    char contents[1]; // the text, allocated to its length
};

struct pg_result
{
    int ntups;
    int numAttributes;
    pg_column_desc* attDescs;
    pg_cell** tuples;
    int tupArrSize;
    int numParameters;
    Oid* paramDescs;
    ExecStatusType resultStatus;
    char cmdStatus[CMDSTATUS_LEN];
    PGNoticeHooks noticeHooks;
    int client_encoding;
    char* errMsg;
    PGMessageField* errFields;
    char* errQuery;
    char null_field[1];
    char* curBlock;
    int curOffset;
    int spaceLeft;
};

pg_result* PQmakeEmptyPGresult(pg_conn* conn, ExecStatusType status);
void pqSetResultError(pg_result* res, PQExpBuffer errorMessage);
void* pqResultAlloc(pg_result* res, size_t nBytes, bool isBinary);
char* pqResultStrdup(pg_result* res, const char* str);
void pqSaveMessageField(pg_result* res, char code, const char* value);
bool pqAddTuple(pg_result* res, pg_cell* tup, const char** errmsgp);
int PQsetResultAttrs(pg_result* res, int numAttributes, pg_column_desc* attDescs);
pg_result* PQcopyResult(const pg_result* src, int flags);
void pqInternalNotice(const PGNoticeHooks* hooks, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// Frees the connection's current and next result.
void pqClearAsyncResult(pg_conn* conn);
// Frees both and makes the current result an error result with a copy of the connection's error text.
void pqSaveErrorResult(pg_conn* conn);
// Hands the current result to the caller (an error result when there is none); the next result moves up.
pg_result* pqPrepareAsyncResult(pg_conn* conn);
