// Internal structures of the protocol client library: the connection, the result, and the functions the
// library's parts call on each other.
#pragma once

#include "libpq/pq_expbuffer.h"
#include "libpq/pq_fe.h"

#include <signal.h>
#include <stdint.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <time.h>

struct addrinfo;
struct fe_scram_state;
struct ssl_st;
struct x509_st;
struct engine_st;

// Protocol constants of the frontend/backend protocol version 3.
constexpr int PG_PROTOCOL_3_0 = (3 << 16) | 0;
constexpr int NEGOTIATE_SSL_CODE = (1234 << 16) | 5679;
constexpr int CANCEL_REQUEST_CODE = (1234 << 16) | 5678;
constexpr int DEF_PGPORT = 5432;
constexpr const char* DEF_PGPORT_STR = "5432";
constexpr const char* DEFAULT_PGSOCKET_DIR = "/tmp";

// Authentication request codes of the "R" message.
constexpr int AUTH_REQ_OK = 0;
constexpr int AUTH_REQ_KRB4 = 1;
constexpr int AUTH_REQ_KRB5 = 2;
constexpr int AUTH_REQ_PASSWORD = 3;
constexpr int AUTH_REQ_CRYPT = 4;
constexpr int AUTH_REQ_MD5 = 5;
constexpr int AUTH_REQ_SCM_CREDS = 6;
constexpr int AUTH_REQ_GSS = 7;
constexpr int AUTH_REQ_GSS_CONT = 8;
constexpr int AUTH_REQ_SSPI = 9;
constexpr int AUTH_REQ_SASL = 10;
constexpr int AUTH_REQ_SASL_CONT = 11;
constexpr int AUTH_REQ_SASL_FIN = 12;
constexpr int AUTH_REQ_DIGEST = 13;
constexpr int AUTH_REQ_IDP_TOKEN = 14;

// Sizes of the wire buffers and of result storage.
constexpr int PQ_INITIAL_BUFFER_SIZE = 16384;
constexpr int PQ_CHUNK = 8192;
constexpr int PGRESULT_DATA_BLOCKSIZE = 8192;
constexpr int PGRESULT_ALIGN_BOUNDARY = 8;
constexpr int PGRESULT_BLOCK_OVERHEAD = 8;
constexpr int PGRESULT_SEP_ALLOC_THRESHOLD = PGRESULT_DATA_BLOCKSIZE / 2;
constexpr int CMDSTATUS_LEN = 64;
constexpr int PQ_MAXPGPATH = 1024;
constexpr const char* PQ_SERVER_CLOSED_TEXT = "server closed the connection unexpectedly\n"
                                              "\tThis probably means the server terminated abnormally\n"
                                              "\tbefore or while processing the request.\n";

// Query state of a connection.
enum PGAsyncStatusType
{
    PGASYNC_IDLE,       // nothing is running
    PGASYNC_BUSY,       // a command is running and messages are parsed
    PGASYNC_READY,      // a result waits for the caller
    PGASYNC_READY_MORE, // a single-row result waits for the caller
    PGASYNC_COPY_IN,
    PGASYNC_COPY_OUT,
    PGASYNC_COPY_BOTH
};

// Class of the command in flight.
enum PGQueryClass
{
    PGQUERY_SIMPLE,
    PGQUERY_EXTENDED,
    PGQUERY_PREPARE,
    PGQUERY_DESCRIBE
};

// Target server types of target_session_attrs.
enum PGTargetServerType
{
    SERVER_TYPE_ANY = 0,
    SERVER_TYPE_READ_WRITE,
    SERVER_TYPE_READ_ONLY,
    SERVER_TYPE_PRIMARY,
    SERVER_TYPE_STANDBY,
    SERVER_TYPE_PREFER_STANDBY,
    SERVER_TYPE_PREFER_STANDBY_PASS2
};

// Three-valued server facts reported in ParameterStatus messages.
enum PGTernaryBool
{
    PG_BOOL_UNKNOWN = 0,
    PG_BOOL_YES,
    PG_BOOL_NO
};

enum pg_conn_host_type
{
    CHT_HOST_NAME = 0,
    CHT_HOST_ADDRESS = 1,
    CHT_UNIX_SOCKET = 2
};

// One server to try.
struct pg_conn_host
{
    pg_conn_host_type type;
    char* host;     // host name or socket directory
    char* hostaddr; // numeric address
    char* port;
    char* password; // from the password file; null when not found
};

struct SockAddr
{
    struct sockaddr_storage addr;
    socklen_t salen;
};

struct PGNoticeHooks
{
    PQnoticeReceiver noticeRec;
    void* noticeRecArg;
    PQnoticeProcessor noticeProc;
    void* noticeProcArg;
};

struct pgParameterStatus
{
    pgParameterStatus* next;
    char* name; // both strings live in the same allocation as the record
    char* value;
};

struct PGnotify
{
    char* relname;
    int be_pid;
    char* extra;
    PGnotify* next;
};

struct PGcmdQueueEntry
{
    PGQueryClass queryclass;
    char* query; // owned copy; null when the command has no text
    PGcmdQueueEntry* next;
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

struct pg_conn
{
    // The option strings (null = not given).
#define PQ_FIELD_FIELD(KEYWORD) char* KEYWORD;
#define PQ_FIELD_SECRET(KEYWORD) char* KEYWORD;
#define PQ_FIELD_NONE(KEYWORD)
#define PQ_CONNINFO_OPTION(KEYWORD, ENVVAR, DEFAULT, LABEL, DISPCHAR, DISPSIZE, KIND) PQ_FIELD_##KIND(KEYWORD)
#include "libpq/pq_conninfo_options.def"
#undef PQ_FIELD_FIELD
#undef PQ_FIELD_SECRET
#undef PQ_FIELD_NONE

    PGNoticeHooks noticeHooks;

    ConnStatusType status;
    PGAsyncStatusType asyncStatus;
    PGTransactionStatusType xactStatus;
    char last_sqlstate[6];
    bool options_valid;

    PGnotify* notifyHead;
    PGnotify* notifyTail;

    int nconnhost;
    int whichhost;
    pg_conn_host* connhost;
    char* connip; // text form of the server address in use

    PGcmdQueueEntry* cmd_queue_head; // the current command
    PGcmdQueueEntry* cmd_queue_tail;
    PGcmdQueueEntry* cmd_queue_recycle;

    int sock;
    SockAddr laddr;
    SockAddr raddr;      // the server's address (also with a proxy)
    SockAddr proxy_addr; // the proxy's address the socket is connected to
    int pversion;
    int sversion;
    bool auth_req_received;
    bool password_needed;
    bool sigpipe_so;
    bool sigpipe_flag;
    bool write_failed;
    char* write_err_msg;

    PGTargetServerType target_server_type;
    bool try_next_addr;
    bool try_next_host;
    struct addrinfo* addrlist;
    struct addrinfo* addr_cur;
    int addrlist_family;
    bool send_appname;

    int be_pid;
    int be_key;

    pgParameterStatus* pstatus;
    int client_encoding_id; // encoding the server reports in client_encoding
    PGTernaryBool default_transaction_read_only;
    PGTernaryBool in_hot_standby;
    int verbosity;
    int show_context;

    char* inBuffer;
    int inBufSize;
    int inStart;
    int inCursor;
    int inEnd;

    char* outBuffer;
    int outBufSize;
    int outCount;
    int outMsgStart;
    int outMsgEnd;

    pg_result* result;
    pg_result* next_result;
    bool singleRowMode;
    bool finishAfterResult; // a malformed ReadyForQuery ended the command: idle once its error result is taken

    fe_scram_state* sasl_state; // SCRAM exchange state; null outside an exchange

    // TLS.
    bool ssl_in_use;
    bool allow_ssl_try;
    bool wait_ssl_try;
    struct ssl_st* ssl;       // the TLS object
    struct x509_st* peer;     // the server certificate, once the handshake is done
    struct engine_st* engine; // the crypto engine of an engine-held client key
    bool crypto_loaded;       // this connection counts among those using the TLS library

    PQExpBufferData errorMessage;
    PQExpBufferData workBuffer;
};

// Connection set-up (connection files).
pg_conn* makeEmptyPGconn(void);
void freePGconn(pg_conn* conn);
void closePGconn(pg_conn* conn);
void sendTerminateConn(pg_conn* conn);
void pqDropConnection(pg_conn* conn, bool flushInput);
void pqDropServerData(pg_conn* conn);
int pqPacketSend(pg_conn* conn, char pack_type, const void* buf, size_t buf_len);
bool parse_int_param(const char* value, int* result, pg_conn* conn, const char* context);
int connect_by_proxy(int sock, pg_conn* conn);
// Whether the connection goes through an HTTP CONNECT proxy.
bool pqUsesProxy(const pg_conn* conn);
// Frees the resolved addresses of the host entry in use.
void pqReleaseAddrinfo(pg_conn* conn);

// What the HTTP CONNECT tunnel asks the proxy for.
struct PqProxyRequest
{
    const char* host;        // server host (or address) named in the request
    const char* port;        // server port named in the request
    const char* authtype;    // scheme of the Proxy-Authorization header
    const char* credentials; // no header when empty
    int timeoutSecs;         // limit of the proxy connect and of the reply wait; 0 = none
};
// The tunnel request for the host entry in use of the connection (texts point into the connection).
void pqProxyRequestFor(const pg_conn* conn, PqProxyRequest* request);
// Connects `sock` to the proxy and sets up the tunnel. 0 on success; -1 with the reason appended to `errorMessage`
// and *sysErrno the system error behind it (0 when the proxy's answer was the problem).
int pqProxyTunnel(int sock, const struct sockaddr* proxyAddr, socklen_t proxyAddrLen, const PqProxyRequest& request,
                  PQExpBuffer errorMessage, int* sysErrno);
void default_threadlock(int acquire);

// Options (option files).
PQconninfoOption* conninfo_array_parse(const char* const* keywords, const char* const* values, PQExpBuffer errorMessage,
                                       bool use_defaults, int expand_dbname);
PQconninfoOption* parse_connection_string(const char* conninfo, PQExpBuffer errorMessage, bool use_defaults);
bool recognized_connection_string(const char* connstr);
int uri_prefix_length(const char* connstr);
bool conninfo_add_defaults(PQconninfoOption* options, PQExpBuffer errorMessage);
PQconninfoOption* conninfo_init(PQExpBuffer errorMessage);
PQconninfoOption* conninfo_find(PQconninfoOption* connOptions, const char* keyword);
const char* conninfo_getval(PQconninfoOption* connOptions, const char* keyword);
PQconninfoOption* conninfo_storeval(PQconninfoOption* connOptions, const char* keyword, const char* value,
                                    PQExpBuffer errorMessage, bool ignoreMissing, bool uri_decode);
char* conninfo_uri_decode(const char* str, PQExpBuffer errorMessage);
bool fillPGconn(pg_conn* conn, PQconninfoOption* connOptions);
bool connectOptions2(pg_conn* conn);
int count_comma_separated_elems(const char* input);
char* parse_comma_separated_list(char** startptr, bool* more);
bool is_unixsock_path(const char* path);
int parseServiceInfo(PQconninfoOption* options, PQExpBuffer errorMessage);
char* passwordFromFile(const char* hostname, const char* port, const char* dbname, const char* username,
                       const char* pgpassfile);
bool pqGetHomeDirectory(char* buf, int bufsize);
char* pg_fe_getauthname(PQExpBuffer errorMessage);
void pq_free_secret(char* secret);

// Authentication: answers one authentication request whose payload (`payloadlen` bytes) starts at the input cursor.
int pg_fe_sendauth(int areq, int payloadlen, pg_conn* conn);
// With channel_binding "require", whether the request may be answered (or, for code 0, accepted); false with the
// reason appended.
bool check_expected_areq(int areq, pg_conn* conn);
// Frees the SCRAM exchange state, wiping its secrets.
void pqFreeAuthState(pg_conn* conn);

// Wire buffers and socket input and output.
int pqCheckOutBufferSpace(size_t bytes_needed, pg_conn* conn);
int pqCheckInBufferSpace(size_t bytes_needed, pg_conn* conn);
int pqGetc(char* result, pg_conn* conn);
int pqPutc(char c, pg_conn* conn);
int pqGets(PQExpBuffer buf, pg_conn* conn);
int pqGets_append(PQExpBuffer buf, pg_conn* conn);
int pqPuts(const char* s, pg_conn* conn);
int pqGetnchar(char* s, size_t len, pg_conn* conn);
int pqSkipnchar(size_t len, pg_conn* conn);
int pqPutnchar(const char* s, size_t len, pg_conn* conn);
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
int pqPutInt(int value, size_t bytes, pg_conn* conn);
int pqPutMsgStart(char msg_type, pg_conn* conn);
int pqPutMsgBytes(const void* buf, size_t len, pg_conn* conn);
int pqPutMsgEnd(pg_conn* conn);
int pqReadData(pg_conn* conn);
int pqFlush(pg_conn* conn);
int pqSendSome(pg_conn* conn, int len);
int pqWait(int forRead, int forWrite, pg_conn* conn);
int pqWaitTimed(int forRead, int forWrite, pg_conn* conn, time_t finish_time);
int pqReadReady(pg_conn* conn);
int pqWriteReady(pg_conn* conn);
int pqSocketCheck(pg_conn* conn, int forRead, int forWrite, time_t end_time);
int pqSocketPoll(int sock, int forRead, int forWrite, time_t end_time);

// Secure transport switch.
ssize_t pqsecure_read(pg_conn* conn, void* ptr, size_t len);
ssize_t pqsecure_write(pg_conn* conn, const void* ptr, size_t len);
ssize_t pqsecure_raw_read(pg_conn* conn, void* ptr, size_t len);
ssize_t pqsecure_raw_write(pg_conn* conn, const void* ptr, size_t len);
int pqsecure_initialize(pg_conn* conn, bool do_ssl, bool do_crypto);
PostgresPollingStatusType pqsecure_open_client(pg_conn* conn);
void pqsecure_close(pg_conn* conn);
int pq_block_sigpipe(sigset_t* osigset, bool* sigpipe_pending);
void pq_reset_sigpipe(sigset_t* osigset, bool sigpipe_pending, bool got_epipe);

// The TLS layer behind the switch.
void pgtls_init_library(bool do_ssl, int do_crypto);
int pgtls_init(pg_conn* conn, bool do_ssl, bool do_crypto);
PostgresPollingStatusType pgtls_open_client(pg_conn* conn);
void pgtls_close(pg_conn* conn);
ssize_t pgtls_read(pg_conn* conn, void* ptr, size_t len);
ssize_t pgtls_write(pg_conn* conn, const void* ptr, size_t len);
bool pgtls_read_pending(pg_conn* conn);
// The server certificate's hash for tls-server-end-point channel binding (heap bytes, *len set); null with the
// reason appended.
char* pgtls_get_peer_certificate_hash(pg_conn* conn, size_t* len);
// The host-name check of verify-full (any other mode passes); false with the reason appended.
bool pq_verify_peer_name_matches_certificate(pg_conn* conn);
// One certificate name against the host text of the entry in use: 1 match, 0 no match, -1 error (reason appended).
// *store_name receives the name as a heap string (null on error).
int pq_verify_peer_name_matches_certificate_name(pg_conn* conn, const char* namedata, size_t namelen,
                                                 char** store_name);
// Whether a certificate name of the form "*.domain" stands for the host (exactly one leftmost label).
bool wildcard_certificate_match(const char* pattern, const char* string);
// An OpenSSL error code as text (heap; free with SSLerrfree); the latest error code of this thread, removed.
char* SSLerrmessage(unsigned long ecode);
void SSLerrfree(char* buf);
unsigned long pgtls_take_error(void);

// Results.
pg_result* PQmakeEmptyPGresult(pg_conn* conn, ExecStatusType status);
void pqSetResultError(pg_result* res, PQExpBuffer errorMessage);
void* pqResultAlloc(pg_result* res, size_t nBytes, bool isBinary);
char* pqResultStrdup(pg_result* res, const char* str);
void pqSaveMessageField(pg_result* res, char code, const char* value);
bool pqAddTuple(pg_result* res, pg_cell* tup, const char** errmsgp);
int PQsetResultAttrs(pg_result* res, int numAttributes, pg_column_desc* attDescs);
pg_result* PQcopyResult(const pg_result* src, int flags);
void pqInternalNotice(const PGNoticeHooks* hooks, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void pqClearAsyncResult(pg_conn* conn);
void pqSaveErrorResult(pg_conn* conn);
constexpr int PG_COPYRES_ATTRS = 0x01;
constexpr int PG_COPYRES_NOTICEHOOKS = 0x08;

// Protocol message parsing.
void pqParseInput3(pg_conn* conn);
int pqGetErrorNotice3(pg_conn* conn, bool isError);
void pqBuildErrorMessage3(PQExpBuffer msg, const pg_result* res, int verbosity, int show_context);
int pqRowProcessor(pg_conn* conn, int msgEnd, const char** errmsgp);
void pqSaveParameterStatus(pg_conn* conn, const char* name, const char* value);
int PQmblenBounded(const char* s, int encoding);
int pqExtendedRowDescriptionExpected(const pg_conn* conn);

// Query execution.
int PQsendQueryContinue(pg_conn* conn, const char* query);
void pqCommandQueueAdvance(pg_conn* conn);
pg_result* pqPrepareAsyncResult(pg_conn* conn);

// Notice hooks installed on every new connection.
void defaultNoticeReceiver(void* arg, const pg_result* res);
void defaultNoticeProcessor(void* arg, const char* message);

// Connection accessors used internally.
const char* pqConnHostText(const pg_conn* conn);
