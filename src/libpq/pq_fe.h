// Public interface of the protocol client library: connections, commands, results and connection options.
// Every symbol is internal to the driver (hidden); the names follow the library's C conventions.
#pragma once

#include <stddef.h>
#include <stdint.h>

struct pg_conn;
struct pg_result;

// Status of a connection.
enum ConnStatusType : int
{
    CONNECTION_OK = 0,
    CONNECTION_BAD = 1,
    CONNECTION_STARTED = 2,           // waiting for the connect to finish
    CONNECTION_MADE = 3,              // connected; sending the TLS request or the start-up packet
    CONNECTION_AWAITING_RESPONSE = 4, // waiting for an authentication request
    CONNECTION_AUTH_OK = 5,           // authenticated; waiting for ReadyForQuery
    CONNECTION_SETENV = 6,            // never entered
    CONNECTION_SSL_STARTUP = 7,       // TLS negotiation
    CONNECTION_NEEDED = 8,            // an address must be tried
    CONNECTION_CHECK_WRITABLE = 9,    // waiting for the answer to the read-only check
    CONNECTION_CONSUME = 10,          // reading the rest of a check query's answer
    CONNECTION_GSS_STARTUP = 11,      // never entered
    CONNECTION_CHECK_TARGET = 12,     // checking the server against the target server type
    CONNECTION_CHECK_STANDBY = 13     // waiting for the answer to the recovery check
};

// Result of one step of the connection state machine.
enum PostgresPollingStatusType
{
    PGRES_POLLING_FAILED = 0,
    PGRES_POLLING_READING = 1, // call again when the socket is readable
    PGRES_POLLING_WRITING = 2, // call again when the socket is writable
    PGRES_POLLING_OK = 3
};

// Status of a result. The value 5 is never produced.
enum ExecStatusType
{
    RESULT_EMPTY_QUERY = 0,
    RESULT_COMMAND_OK = 1,
    RESULT_TUPLES_OK = 2,
    RESULT_COPY_OUT = 3,
    RESULT_COPY_IN = 4,
    RESULT_NONFATAL_ERROR = 6,
    RESULT_FATAL_ERROR = 7,
    RESULT_COPY_BOTH = 8,
    RESULT_SINGLE_TUPLE = 9
};

// Transaction state of a connection as the last ReadyForQuery reported it.
enum PGTransactionStatusType
{
    TRANS_IDLE = 0,
    TRANS_ACTIVE = 1,
    TRANS_INTRANS = 2,
    TRANS_INERROR = 3,
    TRANS_UNKNOWN = 4
};

// One element of an option list; every string but the value points into the constant option table.
struct PQconninfoOption
{
    const char* keyword;
    const char* envvar;   // environment variable, or null
    const char* compiled; // compiled-in default, or null
    char* val;            // heap value owned by the list; null = not given
    const char* label;
    const char* dispchar; // "" ordinary, "*" secret, "D" debugging option
    int dispsize;
};

// One cell of a row: length (-1 for null) and the value with a NUL behind it ("" for null).
struct pg_cell
{
    int32_t len;
    char* value;
};

typedef void (*PQnoticeReceiver)(void* arg, const pg_result* res);
typedef void (*PQnoticeProcessor)(void* arg, const char* message);

typedef uint32_t Oid;

// Connection set-up and teardown.
pg_conn* PQconnectdbParams(const char* const* keywords, const char* const* values, int expand_dbname);
pg_conn* PQconnectStartParams(const char* const* keywords, const char* const* values, int expand_dbname);
// PQconnectdbParams with the notice processor set before anything is read or checked: the notices of the options,
// the TLS set-up and the server's start-up reach it, never the default processor.
pg_conn* PQconnectdbParamsWithNotices(const char* const* keywords, const char* const* values, int expand_dbname,
                                      PQnoticeProcessor proc, void* arg);
PostgresPollingStatusType PQconnectPoll(pg_conn* conn);
void PQfinish(pg_conn* conn);
void PQconninfoFree(PQconninfoOption* options);
// Whether the library initialises the TLS library itself; called once before any connection uses TLS.
void PQinitOpenSSL(int do_ssl, int do_crypto);

// The TLS session: "library", "key_bits", "cipher", "compression" or "protocol"; null without TLS or for other names.
const char* PQsslAttribute(const pg_conn* conn, const char* attribute_name);

// Cancel requests. A cancel object copies the connection's server address, process id and cancel key; it refers
// to its connection and is used only while that connection is open.
struct pg_cancel;
pg_cancel* PQgetCancel(pg_conn* conn);
void PQfreeCancel(pg_cancel* cancel);
// Sends the cancel request on a socket of its own (through the connection's proxy when it has one): 1 when the
// request was sent, 0 with the reason in errbuf. Never touches the connection's error text. Waits at most about five
// seconds in all: a connect that does not complete in time fails (error ETIMEDOUT); a server that does not close the
// socket after the request is not waited for any longer.
int PQcancel(pg_cancel* cancel, char* errbuf, int errbufsize);

// Connection accessors.
ConnStatusType PQstatus(const pg_conn* conn);
PGTransactionStatusType PQtransactionStatus(const pg_conn* conn);
// The transaction state the last ReadyForQuery reported (0 idle, 2 in a transaction block, 3 in a failed one), whatever
// the connection's status since: a connection lost inside a transaction block still answers 2 or 3, where
// PQtransactionStatus answers 4. 0 before the first ReadyForQuery; 4 for a null connection, or after a ReadyForQuery
// whose state the library does not know.
PGTransactionStatusType PQreportedTransactionStatus(const pg_conn* conn);
// 1 when the connection went bad while a command it had sent waited for its ReadyForQuery, so that the server may have
// run some or all of it (a BEGIN or a COMMIT within it too) without the client hearing how it ended: the server had
// answered part of it, or the connection failed before any answer came (a network failure, a time-out). 0 when it went
// while idle, or when the server ended the session (an error of severity FATAL or PANIC) before it answered anything
// of the command: a server that ends an idle session sends that error, which the next command then meets first. 0 for
// a null connection; a new connect starts at 0.
int PQlostDuringCommand(const pg_conn* conn);
const char* PQparameterStatus(const pg_conn* conn, const char* name);
// How many times the connection's kept parameters changed: a parameter the server reported (a value the same as before
// counts too), or all of them forgotten when the connection went. A caller that read a parameter at one count reads
// it again only at another. 0 for a null connection.
unsigned int PQparameterStatusChanges(const pg_conn* conn);
const char* PQextendedProtocolVersion(const pg_conn* conn);
int PQserverVersion(const pg_conn* conn);
const char* PQerrorMessage(const pg_conn* conn);
// The SQLSTATE field of the last error or notice that had one, whole as the server sent it (it need not be an
// SQLSTATE); empty before the first, "HY000" for a null connection.
const char* PQsqlState(const pg_conn* conn);
// How many commands the connection has completed that remove prepared statements of the session, as their
// CommandComplete tags name them: DEALLOCATE (of one name), DEALLOCATE ALL and DISCARD ALL. A statement prepared before
// the count last grew may be gone (of one name, the tag does not say which). 0 for a null connection.
unsigned int PQpreparedStatementResets(const pg_conn* conn);
// How many commands the connection has completed that put the session's settings back to their defaults, as their
// CommandComplete tags name them: DISCARD ALL and RESET (RESET ALL, or of one setting: the tag does not say which). A
// setting made before the count last grew may be gone. 0 for a null connection.
unsigned int PQsessionSettingResets(const pg_conn* conn);
// Whether the connection's socket has bytes to read now, without waiting: 1 readable (or bytes already decrypted
// by TLS), 0 not, -1 failed (no socket, or the check failed; the connection's error text says why).
int pqReadReady(pg_conn* conn);
const char* PQdb(const pg_conn* conn);
const char* PQhost(const pg_conn* conn);
int PQsetClientEncoding(pg_conn* conn, const char* encoding);
PQnoticeProcessor PQsetNoticeProcessor(pg_conn* conn, PQnoticeProcessor proc, void* arg);

// Commands.
int PQsendQuery(pg_conn* conn, const char* query);
int PQsendQueryParams(pg_conn* conn, const char* command, int nParams, const Oid* paramTypes,
                      const char* const* paramValues, const int* paramLengths, const int* paramFormats,
                      int resultFormat);
int PQsendQueryPrepared(pg_conn* conn, const char* stmtName, int nParams, const char* const* paramValues,
                        const int* paramLengths, const int* paramFormats, int resultFormat);
int PQsendPrepare(pg_conn* conn, const char* stmtName, const char* query, int nParams, const Oid* paramTypes);
// The Parse of the named statement and its Describe in one message group, ended by one Sync: answered as
// PQsendDescribe is (the description: the parameter types, and the columns or none), or with the server's error that
// refused the text (the Describe is then not run).
int PQsendPrepareAndDescribe(pg_conn* conn, const char* stmtName, const char* query, int nParams,
                             const Oid* paramTypes);
// The Parse of the named statement ("" the unnamed one), then its Bind, the Describe of the portal and its Execute, in
// one message group ended by one Sync: answered as PQsendQueryPrepared is (the ParseComplete passed over), or with the
// server's error that refused the text (the rest is then not run). Single-row mode may follow, as after a query.
int PQsendPrepareAndExecute(pg_conn* conn, const char* stmtName, const char* query, int nParams, const Oid* paramTypes,
                            const char* const* paramValues, const int* paramLengths, const int* paramFormats,
                            int resultFormat);
int PQsendDescribe(pg_conn* conn, char kind, const char* name);
int PQsendClose(pg_conn* conn, char kind, const char* name);
// Keeps the Close of the named statement ('S') or portal ('P') for the connection's next command (a query, a
// prepare, a describe or an execution sent by the functions above), which sends the closes kept, in the order they
// were kept, and a Sync of their own ahead of its own messages, in the same write. The Sync ends them: a close the
// server refused changes nothing of the command, which runs and answers as it would alone. What the server answers
// the closes (CloseComplete, their ReadyForQuery, a refusal) is read and passed over among the command's results, but
// an error of severity FATAL or PANIC (the server ending the session), which is the command's. The closes kept go
// with the connection when it is closed or lost. 1 when kept; 0 for a null connection or name, or out of memory (the
// closes kept before are then dropped too).
int PQdeferClose(pg_conn* conn, char kind, const char* name);
// How many closes are kept for the next command. 0 for a null connection.
int PQdeferredCloses(const pg_conn* conn);
// How many message groups the connection has sent since its start-up: each command's messages, with the closes it
// carries, and each close sent alone. The client waits for the server's answer after each: one round trip each. 0 for
// a null connection.
unsigned long long PQmessageGroupsSent(const pg_conn* conn);
int PQsetSingleRowMode(pg_conn* conn);
// Bounds the connection's waits for the server that have no deadline of their own (the results of a command, a send
// into a full socket): until timeout_ms from now they wait as always; after that each wait lasts at most grace_ms,
// and one that passes it with nothing from the server gives the connection up ("timeout expired\n", the socket
// closed, status CONNECTION_BAD). A grace_ms of 0 makes the bound a hard one: the first wait after timeout_ms gives
// the connection up, also while the server keeps sending. A timeout_ms below 0 removes the bound. Belongs to the
// connection's own thread.
void PQsetWaitLimit(pg_conn* conn, long long timeout_ms, int grace_ms);
// What connect_timeout left of the start-up on the address the session opened on, in milliseconds from now (0 once it
// has passed), so that a caller can bound its first commands alike (PQsetWaitLimit); -1 without a time-out, and for a
// connection that PQconnectPoll opened.
long long PQconnectTimeLeft(const pg_conn* conn);
pg_result* PQgetResult(pg_conn* conn);
pg_result* PQexec(pg_conn* conn, const char* query);
pg_result* PQprepare(pg_conn* conn, const char* stmtName, const char* query, int nParams, const Oid* paramTypes);
pg_result* PQdescribePrepared(pg_conn* conn, const char* stmtName);
int PQclosePrepared(pg_conn* conn, const char* stmtName);
int PQconsumeInput(pg_conn* conn);
int PQisBusy(pg_conn* conn);
int PQputCopyEnd(pg_conn* conn, const char* errormsg);
// Ends the copy the connection is in without taking part in it: copy-in is failed with CopyFail carrying errormsg,
// copy-both is ended with CopyDone, and what the server still copies out is read and skipped by the following
// PQgetResult calls, which then deliver the copy command's own outcome (the server's error for a failed copy-in, its
// CommandComplete otherwise) and the results of the commands after it; a copy result not taken yet is dropped. 1 when
// a copy was ended; 0 when none was in progress (nothing changes); -1 for a null connection, or when the CopyFail or
// CopyDone could not be sent: the connection is then given up ("could not end the COPY\n", CONNECTION_BAD), and the
// next PQgetResult ends the command with an error result. After it returns, PQgetResult never answers a copy result
// again unless the server starts another copy.
int PQabandonCopy(pg_conn* conn, const char* errormsg);

// Results.
ExecStatusType PQresultStatus(const pg_result* res);
const char* PQresultErrorMessage(const pg_result* res);
const char* PQresultErrorField(const pg_result* res, int fieldcode);
int PQntuples(const pg_result* res);
int PQnfields(const pg_result* res);
const char* PQfname(const pg_result* res, int column);
const char* PQfschemaname(const pg_result* res, int column);
const char* PQftablename(const pg_result* res, int column);
const char* PQfcolumnname(const pg_result* res, int column);
const char* PQfcatalogname(const pg_result* res, int column);
Oid PQftable(const pg_result* res, int column);
int PQftablecol(const pg_result* res, int column);
int PQfformat(const pg_result* res, int column);
Oid PQftype(const pg_result* res, int column);
int PQfmod(const pg_result* res, int column);
int PQfincrementable(const pg_result* res, int column);
int PQfnullable(const pg_result* res, int column);
const char* PQcmdTuples(pg_result* res);
char* PQgetvalue(const pg_result* res, int row, int column);
int PQgetisnull(const pg_result* res, int row, int column);
int PQnparams(const pg_result* res);
Oid PQparamtype(const pg_result* res, int param);
pg_cell PQgetCell(const pg_result* res, int row, int column);
pg_cell** PQgetRowIter(const pg_result* res);
void PQclear(pg_result* res);
void* PQresultAlloc(pg_result* res, size_t nBytes);

// Error field codes of ErrorResponse and NoticeResponse messages.
#define PG_DIAG_SEVERITY 'S'
#define PG_DIAG_SEVERITY_NONLOCALIZED 'V'
#define PG_DIAG_SQLSTATE 'C'
#define PG_DIAG_MESSAGE_PRIMARY 'M'
#define PG_DIAG_MESSAGE_DETAIL 'D'
#define PG_DIAG_MESSAGE_HINT 'H'
#define PG_DIAG_STATEMENT_POSITION 'P'
#define PG_DIAG_INTERNAL_POSITION 'p'
#define PG_DIAG_INTERNAL_QUERY 'q'
#define PG_DIAG_CONTEXT 'W'
