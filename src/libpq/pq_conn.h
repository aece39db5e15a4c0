// The connection object of the protocol client library and the records it keeps: hosts to try, addresses,
// parameters the server reported, notifications and the commands in flight.
#pragma once

#include "libpq/pq_expbuffer.h"
#include "libpq/pq_fe.h"
#include "libpq/pq_result.h"

#include <sys/socket.h>

struct addrinfo;
struct fe_scram_state;
struct ssl_st;
struct x509_st;
struct engine_st;

// Protocol constants of the frontend/backend protocol version 3.
constexpr int PG_PROTOCOL_3_0 = (3 << 16) | 0;
constexpr int NEGOTIATE_SSL_CODE = (1234 << 16) | 5679;
constexpr int CANCEL_REQUEST_CODE = (1234 << 16) | 5678;

// Defaults of a connection's target, and the longest file path the library builds.
constexpr int DEF_PGPORT = 5432;
constexpr const char* DEF_PGPORT_STR = "5432";
constexpr const char* DEFAULT_PGSOCKET_DIR = "/tmp";
constexpr int PQ_MAXPGPATH = 1024;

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

struct pgParameterStatus
{
    pgParameterStatus* next;        // the list, latest first
    pgParameterStatus* prev;        // toward the latest; null for the first
    pgParameterStatus* bucket_next; // the next record of the same bucket of the name index
    uint32_t hash;                  // of the name
    char* name;                     // both strings live in the same allocation as the record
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
    // What became of the commands sent since the connection was last idle, for PQlostDuringCommand.
    bool answerSeen;        // the server sent a message of their answer (a notification is none)
    bool endedUnanswered;   // the server ended the session (an error of severity FATAL or PANIC) while idle, or before
                            // it had answered anything of the command in flight
    bool lostDuringCommand; // the connection went while a command waited for its ReadyForQuery, not after such an end
    PQExpBufferData last_sqlstate; // the SQLSTATE field of the last error or notice that had one, whole
    unsigned int preparedResets;   // completed DEALLOCATE and DISCARD ALL commands (see PQpreparedStatementResets)
    unsigned int settingResets;    // completed DISCARD ALL and RESET commands (see PQsessionSettingResets)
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

    // The bound PQsetWaitLimit puts on the waits without a deadline of their own: the end of the normal wait
    // (monotonic clock, milliseconds; 0 = no bound) and how long each wait after it may last.
    int64_t wait_limit_ms;
    int wait_grace_ms;
    // The end of connect_timeout on the address the start-up reached ReadyForQuery on (monotonic clock,
    // milliseconds; 0 = no time-out), for PQconnectTimeLeft.
    int64_t connect_deadline_ms;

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
    // Index of the parameter list by name: buckets of records (a power of two of them; none until the first record,
    // or when they could not be allocated, and then the list is searched) and the number of records.
    pgParameterStatus** pstatus_buckets;
    uint32_t pstatus_nbuckets;
    uint32_t pstatus_count;
    unsigned int pstatus_changes; // every report kept and every forgetting of them (see PQparameterStatusChanges)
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

    // The closes kept for the next command (PQdeferClose): their Close messages, assembled, and how many there are.
    PQExpBufferData deferredCloses;
    int deferredCloseCount;
    // The ReadyForQuery messages the server still owes to the closes the current command carried: read while the
    // command runs, they leave it running.
    int closeSyncsOwed;
    unsigned long long groupsSent; // message groups sent (see PQmessageGroupsSent)

    fe_scram_state* sasl_state; // SCRAM exchange state; null outside an exchange

    // TLS.
    bool ssl_in_use;
    bool allow_ssl_try;
    bool wait_ssl_try;
    struct ssl_st* ssl;       // the TLS object
    bool ssl_wants_socket;    // the last TLS read ran out of bytes: what TLS holds is no whole record
    struct x509_st* peer;     // the server certificate, once the handshake is done
    struct engine_st* engine; // the crypto engine of an engine-held client key
    bool crypto_loaded;       // this connection counts among those using the TLS library

    PQExpBufferData errorMessage;
    PQExpBufferData workBuffer;
};
