/* The data-file client: the ODBC function table, the session's handles and the helpers its commands share. */
#ifndef OVRIN_TESTS_INTEGRATION_CLIENT_CLIENT_H
#define OVRIN_TESTS_INTEGRATION_CLIENT_CLIENT_H

#include <pthread.h>
#include <stddef.h>

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

/* The functions of ClientApi.def as pointers of their header prototypes. */
struct ClientApi
{
#define CLIENT_FUNCTION(NAME) __typeof__(NAME)* NAME;
#include "ClientApi.def"
#undef CLIENT_FUNCTION
};
extern struct ClientApi odbc;

/* Fills the table: from the linked driver manager, or from the library named at build time (dlopen). Returns 0, or
   prints why and returns -1. */
int client_load_api(void);
/* The name of the driver manager the client was built for. */
const char* client_manager_name(void);

enum
{
    MAX_TOKENS = 64,
    MAX_COLUMNS = 32,
    MAX_PARAMS = 32,
    MAX_ROWS = 1000,
    MAX_PARAMSETS = 50000, /* parameter arrays past the statement batching limits */
    MAX_STATEMENTS = 8,    /* statements of the session that usestmt switches between */
    ROW_STRIDE_DEFAULT = 512
};

/* A growing text buffer: the output lines of one command. */
struct Text
{
    char* data;
    size_t length;
    size_t capacity;
};
void text_append(struct Text* text, const char* data, size_t length);
void text_printf(struct Text* text, const char* format, ...) __attribute__((format(printf, 2, 3)));
void text_clear(struct Text* text);

/* A bound column or parameter: its C type, buffer length per row and the buffers (row-wise: inside the row array). */
struct Binding
{
    int used;
    SQLSMALLINT c_type;
    SQLLEN length;
    char* values;       /* column-wise: the column's own array */
    SQLLEN* indicators; /* column-wise: the column's own array */
    size_t offset;      /* row-wise: offset of the value in a row; the indicator follows it */
    int param_row;      /* a parameter bound row-wise (paramio): its value at offset in each of the session's
                           parameter rows, its indicator at (n - 1) * sizeof(SQLLEN) */
    SQLULEN sets;       /* a parameter bound by paramio: the parameter sets it has an element in */
};

/* What one session keeps between the commands of a data file. */
struct Session
{
    SQLHENV env;
    SQLHDBC dbc;
    SQLHSTMT stmt;
    SQLHSTMT parked[MAX_STATEMENTS + 1]; /* usestmt: the other statements, by number (1 to MAX_STATEMENTS) */
    int current;                         /* the number of stmt for usestmt (0: 1) */
    const char* base_connection; /* the connection string given on the command line */
    char* connection_text;       /* the connection string of the last connect (malloc'ed; NULL before) */
    /* The rowset: size, layout, statuses and rows fetched. */
    SQLULEN rowset;
    int row_wise;
    size_t stride;
    char* rows; /* row-wise: rowset x stride bytes */
    size_t next_offset;
    SQLUSMALLINT statuses[MAX_ROWS];
    SQLULEN fetched;
    struct Binding columns[MAX_COLUMNS + 1];
    /* Parameter arrays. */
    SQLULEN paramset;
    SQLUSMALLINT param_statuses[MAX_PARAMSETS];
    SQLUSMALLINT param_operations[MAX_PARAMSETS]; /* SQL_PARAM_PROCEED or SQL_PARAM_IGNORE per set */
    SQLULEN processed;
    struct Binding params[MAX_PARAMS + 1];
    /* Parameters sent at execution (ClientPushed.c): row-wise, the rows of their indicators (0 bytes: column-wise);
       the parameter the last SQLParamData asked for (0: none). */
    SQLULEN param_row_bytes;
    char* param_rows;
    SQLULEN param_row_sets;
    int asked_param;
    /* The last call that can run asynchronously, repeated by `poll`. */
    SQLRETURN (*repeat)(struct Session*);
    char* repeat_text;
    char* repeat_args[4];
    /* A second thread cancelling the statement. */
    int canceller_running;
    pthread_t canceller;
    int cancel_delay_ms;
    SQLRETURN cancel_result;
    /* The threads that `on` and `start` run commands on (ClientThreads.c), made at their first use. */
    struct CommandThread* command_threads;
    /* The second connection of `hold`, `release`, `awaitlock` and `second` (ClientHold.c), made at its first use. */
    SQLHENV holder_env;
    SQLHDBC holder_dbc;
    SQLHSTMT holder_stmt;
};

/* The size of SQLWCHAR in this build: 2 (UTF-16LE) or 4 (UTF-32LE). */
#define WCHAR_SIZE ((int)sizeof(SQLWCHAR))

/* UTF-8 to SQLWCHAR (NUL-terminated, malloc'ed; *units gets the code units without the NUL) and back. */
SQLWCHAR* utf8_to_wide(const char* text, size_t length, size_t* units);
void wide_to_utf8(const SQLWCHAR* text, size_t units, struct Text* out);

/* The bytes of a token of the command this thread runs: a quoted \x00 counts (the token's own terminator not);
   strlen for any other text. */
size_t token_bytes(const char* token);

/* Values of C types: parsing a data-file token into a buffer and printing a buffer with its indicator. */
int c_type_from_name(const char* name, SQLSMALLINT* c_type);
int sql_type_from_name(const char* name, SQLSMALLINT* sql_type);
/* Writes the value into buffer (capacity bytes); *length gets the octet length, SQL_NULL_DATA for NULL. Returns 0,
   or -1 when the text is no value of the type. */
int parse_value(SQLSMALLINT c_type, const char* token, char* buffer, size_t capacity, SQLLEN* length);
/* The size a value of the text needs in a buffer of the type (with the terminator of text types). */
size_t value_size(SQLSMALLINT c_type, const char* token);
void format_value(SQLSMALLINT c_type, const char* buffer, SQLLEN buffer_length, SQLLEN indicator, struct Text* out);
void format_quoted(const char* data, size_t length, struct Text* out);

/* The SQLSTATEs of a handle's records after a call, as the result line prints them: "ERROR HY008". */
void format_result(SQLRETURN rc, SQLSMALLINT handle_type, SQLHANDLE handle, struct Text* out);
/* Whether the handle's first record has the SQLSTATE. */
int first_state_is(SQLSMALLINT handle_type, SQLHANDLE handle, const char* state);

/* A command that cannot run as written (bad arguments): prints why and fails the file. For command functions. */
#define FAIL(...)                                                                                                      \
    do                                                                                                                 \
    {                                                                                                                  \
        text_printf(out, "client error: " __VA_ARGS__);                                                                \
        result->failed = 1;                                                                                            \
        return;                                                                                                        \
    } while (0)
#define UNUSED_ARGUMENTS (void)count, (void)tokens, (void)rest, (void)out

static inline int succeeded(SQLRETURN rc)
{
    return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO;
}

/* Commands: each gets the session, its tokens (tokens[0] the command), the raw text after the command word, and
   appends its output lines to out; the return is the ODBC return code the result line reports, with the handle
   whose records it reads. */
struct CommandResult
{
    SQLRETURN rc;
    SQLSMALLINT handle_type;
    SQLHANDLE handle;
    int failed;       /* a command the client could not run (bad arguments): the file fails */
    const char* line; /* the result line made already (by the thread that ran the command), instead of rc's */
    int hung;         /* a command of another thread did not return: the client ends after reporting it */
};
typedef void CommandFunction(struct Session* session, int count, char** tokens, const char* rest, struct Text* out,
                             struct CommandResult* result);
/* A row of a file's table of commands: the command word, its function and the fewest tokens it takes (the command word
   counted). */
struct Command
{
    const char* name;
    CommandFunction* function;
    int min_tokens;
};
/* The function of the command named name among the count commands of a table, and its fewest tokens in *min_tokens;
   NULL, *min_tokens as it was, when none has the name. */
CommandFunction* find_in_commands(const struct Command* commands, size_t count, const char* name, int* min_tokens);
/* Runs the named command; returns -1 for an unknown command. */
int run_command(struct Session* session, int count, char** tokens, const char* rest, struct Text* out,
                struct CommandResult* result);
/* The fetching commands (ClientFetch.c) and those of connections, information and attributes (ClientConnection.c),
   found by name; NULL when the name is none of them. */
CommandFunction* find_fetch_command(const char* name, int* min_tokens);
CommandFunction* find_connection_command(const char* name, int* min_tokens);
/* SQLNativeSql(W) of the text (bytes of UTF-8, the wide form its code units) with SQL_NTS, or with sized its length,
   printing `"text"/<length>` (ClientConnection.c). */
void native_sql(struct Session* session, const char* text, size_t bytes, int sized, struct Text* out,
                struct CommandResult* result, int wide);
/* The catalog commands beyond tables and columns, and odbcversion (ClientCatalog.c). */
CommandFunction* find_catalog_command(const char* name, int* min_tokens);
/* tokens[i] as an argument of a catalog function: the token NULL is a null pointer (ClientCatalog.c). */
SQLCHAR* catalog_token(char** tokens, int i);
/* The catalog commands of keys and procedures (ClientCatalogKeys.c). */
CommandFunction* find_key_command(const char* name, int* min_tokens);
/* Bound arrays against SQLGetData (ClientDifferential.c). */
CommandFunction* find_differential_command(const char* name, int* min_tokens);
/* Parameters bound before execution: input values, parameter arrays and output parameters (ClientParameters.c). */
CommandFunction* find_parameter_command(const char* name, int* min_tokens);
/* Frees the statements usestmt parked (ClientCommands.c). */
void free_parked_statements(struct Session* session);
/* Statements run from many threads at once (ClientThreads.c), and through it the two below. */
CommandFunction* find_threads_command(const char* name, int* min_tokens);
/* Commands run on threads of their own: on, start, wait, running (ClientCommandThreads.c). */
CommandFunction* find_command_thread_command(const char* name, int* min_tokens);
/* Ends the threads of `on` and `start` (each idle by then, or given a bound to return). */
void stop_command_threads(struct Session* session);
/* The column field colattr names (ClientFetch.c): *kind 's' a text, 'i' a number; -1 for no such name. */
int column_field_from_name(const char* name, SQLUSMALLINT* field, char* kind);
/* A field of a record of an application descriptor, and the token of its number; a NULL token leaves the field
   alone. */
struct DescField
{
    SQLSMALLINT field;
    const char* value;
};
/* Sets the fields of record `record_token` of the statement's application descriptor `attribute`
   (SQL_ATTR_APP_ROW_DESC or SQL_ATTR_APP_PARAM_DESC) in their order while the calls succeed, then its data pointer
   again, since setting such fields unbinds the record (ClientFetch.c); the result reads the descriptor's records. */
void set_app_desc_fields(struct Session* s, SQLINTEGER attribute, const char* record_token,
                         const struct DescField* fields, size_t count, struct CommandResult* result);
/* Parameters sent at execution: binding, SQLParamData and SQLPutData (ClientPushed.c). */
CommandFunction* find_pushed_command(const char* name, int* min_tokens);
/* Whether the comma-separated list of row numbers (from 1) holds the row (ClientPushed.c). */
int row_listed(const char* rows, SQLULEN row);
/* Parameter n's rows when it is bound row-wise (ClientPushed.c): the session's rows of `parambind row` for the
   current parameter sets, made at their first use; NULL, with the reason in out, when they cannot hold it. */
char* param_rows_for(struct Session* s, int number, size_t end, struct Text* out);
/* Appends " [<SQLSTATE> <native> <first line>]" for each of the handle's records (ClientTransactionLoad.c). */
void append_record_summaries(struct Text* out, SQLSMALLINT handle_type, SQLHANDLE handle);
/* Cursors read by several threads while another ends the transaction again and again (ClientTransactionLoad.c), and
   through it the one below. */
CommandFunction* find_transaction_load_command(const char* name, int* min_tokens);
/* One connection's handles used by two threads, and a COMMIT's notices beside an open result (ClientHandleLoad.c). */
CommandFunction* find_handle_load_command(const char* name, int* min_tokens);
/* A connection's statements prepared, executed and freed again and again (ClientStatementLoad.c). */
CommandFunction* find_statement_load_command(const char* name, int* min_tokens);
/* Statements of two threads that a third cancels again and again (ClientCancelStorm.c). */
CommandFunction* find_cancel_storm_command(const char* name, int* min_tokens);
/* The pattern with every "{i}" replaced by i in decimal (malloc'ed; ClientParameters.c). */
char* expand_pattern(const char* pattern, int i);
/* Text outputs into buffers of a chosen length (ClientBuffers.c). */
CommandFunction* find_buffer_command(const char* name, int* min_tokens);
/* A value given at execution in pieces (ClientPieces.c). */
CommandFunction* find_pieces_command(const char* name, int* min_tokens);
/* An advisory lock held by a second connection, and the wait for a backend to wait for it (ClientHold.c). */
CommandFunction* find_hold_command(const char* name, int* min_tokens);
/* Closes that connection, if it was made. */
void close_holder(struct Session* session);
/* The result's handle is the connection. */
void use_dbc(struct Session* session, struct CommandResult* result);
/* Releases the column and parameter buffers. */
void release_bindings(struct Session* session);
void session_close(struct Session* session);

#endif
