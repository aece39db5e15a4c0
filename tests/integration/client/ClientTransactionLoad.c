/* The client's `endtranload` command: threads read cursors of the session's connection while another thread ends the
   transaction again and again; every read must end with all its rows, each the one asked for, or in the closed
   cursor's state that one thread meets after a rollback. And `diagload`: a connection call that fails again and again
   while other threads execute statements of the connection; every failure must leave its record on the connection. */
#include "Client.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

enum
{
    LOAD_MAX_READERS = 16,
    LOAD_REPORTED_FAILURES = 5 /* failures described in the output (all are counted) */
};

/* How a read of the load ended. */
enum ReadEnd
{
    READ_WHOLE,  /* every row, then SQL_NO_DATA */
    READ_CLOSED, /* a fetch (or the read of its row) refused with HY010 or 24000: the end of the transaction closed it
                  */
    READ_FAILED  /* anything else: a wrong row, another error, rows that ended early */
};

/* The whole command: its arguments, the counts and the first failures. */
struct Load
{
    SQLHDBC dbc;
    int reads;
    int rows;
    long interval_us;
    SQLSMALLINT completion; /* SQL_COMMIT or SQL_ROLLBACK, or -1 for the two in turn */
    pthread_mutex_t mutex;
    int done; /* the readers have all finished: the ending thread stops */
    long whole;
    long closed;
    long errors;
    int reported;
    struct Text failures;
};

void append_record_summaries(struct Text* out, SQLSMALLINT handle_type, SQLHANDLE handle)
{
    for (SQLSMALLINT record = 1; handle; ++record)
    {
        SQLCHAR state[6] = {0};
        SQLINTEGER native = 0;
        SQLCHAR message[512];
        SQLSMALLINT length = 0;
        if (!succeeded(odbc.SQLGetDiagRec(handle_type, handle, record, state, &native, message,
                                          (SQLSMALLINT)sizeof(message), &length)))
        {
            break;
        }
        const size_t kept = strcspn((const char*)message, "\n"); /* a server's text ends with a newline */
        text_printf(out, " [%s %d %.*s]", (const char*)state, (int)native, (int)kept, (const char*)message);
    }
}

/* Notes a failure: counted by the caller, the first few described with the handle's records. */
static void note_load_failure(struct Load* load, const char* who, int read, const char* what, SQLSMALLINT handle_type,
                              SQLHANDLE handle)
{
    pthread_mutex_lock(&load->mutex);
    if (load->reported < LOAD_REPORTED_FAILURES)
    {
        ++load->reported;
        text_printf(&load->failures, "%s read %d: %s", who, read, what);
        append_record_summaries(&load->failures, handle_type, handle);
        text_append(&load->failures, "\n", 1);
    }
    pthread_mutex_unlock(&load->mutex);
}

/* The first record's SQLSTATE of the statement is one of the closed cursor's: HY010 (the statement's state after the
   end closed its cursor) or 24000 (the cursor closed under a call of its statement). */
static int closed_cursor_state(SQLHSTMT stmt)
{
    SQLCHAR state[6] = {0};
    SQLINTEGER native = 0;
    SQLCHAR message[512];
    SQLSMALLINT length = 0;
    if (!succeeded(odbc.SQLGetDiagRec(SQL_HANDLE_STMT, stmt, 1, state, &native, message, (SQLSMALLINT)sizeof(message),
                                      &length)))
    {
        return 0;
    }
    return strcmp((const char*)state, "HY010") == 0 || strcmp((const char*)state, "24000") == 0;
}

/* One read: the SELECT of the rows, every row fetched and its value read and compared, then SQLCloseCursor, which
   succeeds or finds the cursor closed (24000). */
static enum ReadEnd read_cursor(struct Load* load, const char* who, int read, SQLHSTMT stmt)
{
    char sql[96];
    snprintf(sql, sizeof(sql), "select g from generate_series(1, %d) g", load->rows);
    if (!succeeded(odbc.SQLExecDirect(stmt, (SQLCHAR*)sql, SQL_NTS)))
    {
        note_load_failure(load, who, read, "SQLExecDirect", SQL_HANDLE_STMT, stmt);
        return READ_FAILED;
    }
    enum ReadEnd end = READ_WHOLE;
    int next = 1;
    for (;;)
    {
        SQLRETURN rc = odbc.SQLFetch(stmt);
        if (rc == SQL_NO_DATA)
        {
            break;
        }
        SQLINTEGER value = 0;
        SQLLEN indicator = 0;
        if (succeeded(rc))
        {
            rc = odbc.SQLGetData(stmt, 1, SQL_C_SLONG, &value, 0, &indicator);
        }
        if (!succeeded(rc))
        {
            end = closed_cursor_state(stmt) ? READ_CLOSED : READ_FAILED;
            if (end == READ_FAILED)
            {
                note_load_failure(load, who, read, "SQLFetch or SQLGetData", SQL_HANDLE_STMT, stmt);
            }
            break;
        }
        if (value != next)
        {
            char what[96];
            snprintf(what, sizeof(what), "row %d read as %d", next, (int)value);
            note_load_failure(load, who, read, what, 0, NULL);
            end = READ_FAILED;
            break;
        }
        ++next;
    }
    if (end == READ_WHOLE && next != load->rows + 1)
    {
        char what[96];
        snprintf(what, sizeof(what), "SQL_NO_DATA after %d rows of %d", next - 1, load->rows);
        note_load_failure(load, who, read, what, 0, NULL);
        end = READ_FAILED;
    }
    if (!succeeded(odbc.SQLCloseCursor(stmt)) && !closed_cursor_state(stmt))
    {
        note_load_failure(load, who, read, "SQLCloseCursor", SQL_HANDLE_STMT, stmt);
        end = READ_FAILED;
    }
    return end;
}

struct LoadReader
{
    struct Load* load;
    int index;
    pthread_t thread;
};

static void* load_reader_main(void* argument)
{
    struct LoadReader* reader = argument;
    struct Load* load = reader->load;
    char who[32];
    snprintf(who, sizeof(who), "reader %d", reader->index);
    long whole = 0, closed = 0, errors = 0;
    SQLHSTMT stmt = NULL;
    if (!succeeded(odbc.SQLAllocHandle(SQL_HANDLE_STMT, load->dbc, &stmt)))
    {
        note_load_failure(load, who, 0, "SQLAllocHandle", SQL_HANDLE_DBC, load->dbc);
        errors = load->reads;
    }
    else
    {
        for (int read = 0; read < load->reads; ++read)
        {
            const enum ReadEnd end = read_cursor(load, who, read, stmt);
            whole += end == READ_WHOLE;
            closed += end == READ_CLOSED;
            errors += end == READ_FAILED;
        }
        odbc.SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    }
    pthread_mutex_lock(&load->mutex);
    load->whole += whole;
    load->closed += closed;
    load->errors += errors;
    pthread_mutex_unlock(&load->mutex);
    return NULL;
}

/* Ends the transaction, then waits the interval, until the readers are done; every end must succeed. */
static void* load_ender_main(void* argument)
{
    struct Load* load = argument;
    for (long end = 0;; ++end)
    {
        pthread_mutex_lock(&load->mutex);
        const int done = load->done;
        pthread_mutex_unlock(&load->mutex);
        if (done)
        {
            break;
        }
        const SQLSMALLINT type = load->completion >= 0 ? load->completion : (end % 2 ? SQL_COMMIT : SQL_ROLLBACK);
        if (odbc.SQLEndTran(SQL_HANDLE_DBC, load->dbc, type) != SQL_SUCCESS)
        {
            note_load_failure(load, "ending thread", (int)end,
                              type == SQL_COMMIT ? "SQLEndTran COMMIT" : "SQLEndTran ROLLBACK", SQL_HANDLE_DBC,
                              load->dbc);
            pthread_mutex_lock(&load->mutex);
            ++load->errors;
            pthread_mutex_unlock(&load->mutex);
        }
        struct timespec pause = {load->interval_us / 1000000, (load->interval_us % 1000000) * 1000};
        nanosleep(&pause, NULL);
    }
    return NULL;
}

/* endtranload <readers> <reads> <rows> <interval in microseconds> ROLLBACK|COMMIT|ALTERNATE: the readers, each with a
   statement of its own on the session's connection, read "select g from generate_series(1, <rows>) g" that many times
   each while another thread calls SQLEndTran on the connection, then waits the interval, until they are done
   (ALTERNATE: a rollback, then a commit, in turn). Prints "whole=<n> closed=<n> errors=<n>" (reads that ended with all
   their rows, reads that a fetch ended in HY010 or 24000, and every other end, failed ends of the transaction
   included), then a line for each of the first five failures. */
static void cmd_endtranload(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                            struct CommandResult* result)
{
    (void)count, (void)rest;
    struct Load load;
    memset(&load, 0, sizeof(load));
    const int readers = atoi(tokens[1]);
    load.dbc = s->dbc;
    load.reads = atoi(tokens[2]);
    load.rows = atoi(tokens[3]);
    load.interval_us = atol(tokens[4]);
    if (strcmp(tokens[5], "ROLLBACK") == 0)
    {
        load.completion = SQL_ROLLBACK;
    }
    else if (strcmp(tokens[5], "COMMIT") == 0)
    {
        load.completion = SQL_COMMIT;
    }
    else if (strcmp(tokens[5], "ALTERNATE") == 0)
    {
        load.completion = -1;
    }
    else
    {
        FAIL("completion %s (ROLLBACK, COMMIT or ALTERNATE)", tokens[5]);
    }
    if (readers < 1 || readers > LOAD_MAX_READERS || load.reads < 1 || load.rows < 1 || load.interval_us < 0)
    {
        FAIL("endtranload %s %s %s %s", tokens[1], tokens[2], tokens[3], tokens[4]);
    }
    pthread_mutex_init(&load.mutex, NULL);
    struct LoadReader workers[LOAD_MAX_READERS];
    int started = 0;
    for (; started < readers; ++started)
    {
        workers[started].load = &load;
        workers[started].index = started;
        if (pthread_create(&workers[started].thread, NULL, load_reader_main, &workers[started]) != 0)
        {
            break;
        }
    }
    pthread_t ender;
    const int ending = pthread_create(&ender, NULL, load_ender_main, &load) == 0;
    for (int t = 0; t < started; ++t)
    {
        pthread_join(workers[t].thread, NULL);
    }
    pthread_mutex_lock(&load.mutex);
    load.done = 1;
    pthread_mutex_unlock(&load.mutex);
    if (ending)
    {
        pthread_join(ender, NULL);
    }
    if (started < readers || !ending)
    {
        text_printf(out, "client error: %d of %d readers and %s ending thread started\n", started, readers,
                    ending ? "the" : "no");
        result->failed = 1;
    }
    else
    {
        text_printf(out, "whole=%ld closed=%ld errors=%ld\n", load.whole, load.closed, load.errors);
        text_append(out, load.failures.data ? load.failures.data : "", load.failures.length);
    }
    free(load.failures.data);
    pthread_mutex_destroy(&load.mutex);
    use_dbc(s, result);
    result->rc = SQL_SUCCESS;
}

/* The whole of a diagload: its arguments, the executors' progress and the counts. */
struct DiagLoad
{
    SQLHDBC dbc;
    int executors;
    int rounds;
    const char* state;     /* the SQLSTATE each failure must leave as the connection's first record */
    const char* statement; /* endtran: the failing statement executed before each SQLEndTran; NULL: connattr */
    SQLINTEGER attribute;  /* connattr: the attribute the driver refuses */
    pthread_mutex_t mutex;
    pthread_cond_t changed;
    int ready; /* executors that have run a statement */
    int done;  /* the rounds are over: the executors stop */
    long recorded;
    long errors;
    int reported;
    struct Text failures;
};

/* Notes a failure of the load: counted, the first few described with the handle's first record. */
static void note_diag_failure(struct DiagLoad* load, const char* who, long call, const char* what,
                              SQLSMALLINT handle_type, SQLHANDLE handle)
{
    SQLCHAR state[6] = {0};
    SQLINTEGER native = 0;
    SQLCHAR message[512] = {0};
    SQLSMALLINT length = 0;
    const SQLRETURN rc =
        odbc.SQLGetDiagRec(handle_type, handle, 1, state, &native, message, (SQLSMALLINT)sizeof(message), &length);
    pthread_mutex_lock(&load->mutex);
    ++load->errors;
    if (load->reported < LOAD_REPORTED_FAILURES)
    {
        ++load->reported;
        text_printf(&load->failures, "%s call %ld: %s [%s]\n", who, call, what,
                    succeeded(rc) ? (const char*)state : "no record");
    }
    pthread_mutex_unlock(&load->mutex);
}

struct DiagExecutor
{
    struct DiagLoad* load;
    int index;
    SQLHSTMT direct;   /* allocated and freed by the command's thread: the driver managers' lists of a */
    SQLHSTMT prepared; /* connection's statements are not to be changed from several threads at once */
    pthread_t thread;
};

/* Executions that never reach the server, through the connection all the same: a statement with a marker and no
   parameter bound, direct and prepared in turn, each refused with 07002, until the rounds are over. */
static void* diag_executor_main(void* argument)
{
    struct DiagExecutor* executor = argument;
    struct DiagLoad* load = executor->load;
    char who[32];
    snprintf(who, sizeof(who), "executor %d", executor->index);
    for (long call = 0;; ++call)
    {
        SQLHSTMT stmt = call % 2 ? executor->prepared : executor->direct;
        const SQLRETURN rc =
            call % 2 ? odbc.SQLExecute(stmt) : odbc.SQLExecDirect(stmt, (SQLCHAR*)"select ?::int", SQL_NTS);
        if (rc != SQL_ERROR || !first_state_is(SQL_HANDLE_STMT, stmt, "07002"))
        {
            note_diag_failure(load, who, call, call % 2 ? "SQLExecute" : "SQLExecDirect", SQL_HANDLE_STMT, stmt);
        }
        pthread_mutex_lock(&load->mutex);
        if (call == 0)
        {
            ++load->ready;
            pthread_cond_broadcast(&load->changed);
        }
        const int done = load->done;
        pthread_mutex_unlock(&load->mutex);
        if (done)
        {
            return NULL;
        }
    }
}

/* Frees the statements of the first count executors. */
static void free_diag_executors(struct DiagExecutor* executors, int count)
{
    for (int t = 0; t < count; ++t)
    {
        if (executors[t].prepared)
        {
            odbc.SQLFreeHandle(SQL_HANDLE_STMT, executors[t].prepared);
        }
        if (executors[t].direct)
        {
            odbc.SQLFreeHandle(SQL_HANDLE_STMT, executors[t].direct);
        }
    }
}

/* The rounds of the failing connection call, on the command's own thread once every executor has run: each must
   return SQL_ERROR, and SQLGetDiagRec of the connection right after it must give the wanted SQLSTATE. */
static void run_diag_rounds(struct DiagLoad* load, SQLHSTMT stmt)
{
    for (int round = 0; round < load->rounds; ++round)
    {
        SQLRETURN rc;
        if (load->statement)
        {
            if (odbc.SQLExecDirect(stmt, (SQLCHAR*)load->statement, SQL_NTS) != SQL_ERROR)
            {
                note_diag_failure(load, "failing thread", round, "the statement did not fail", SQL_HANDLE_STMT, stmt);
            }
            rc = odbc.SQLEndTran(SQL_HANDLE_DBC, load->dbc, SQL_COMMIT);
        }
        else
        {
            rc = odbc.SQLSetConnectAttr(load->dbc, load->attribute, (SQLPOINTER)1, 0);
        }
        if (rc != SQL_ERROR)
        {
            note_diag_failure(load, "failing thread", round, "the connection call did not fail", SQL_HANDLE_DBC,
                              load->dbc);
        }
        else if (first_state_is(SQL_HANDLE_DBC, load->dbc, load->state))
        {
            pthread_mutex_lock(&load->mutex);
            ++load->recorded;
            pthread_mutex_unlock(&load->mutex);
        }
        else
        {
            note_diag_failure(load, "failing thread", round, "the connection's record", SQL_HANDLE_DBC, load->dbc);
        }
    }
}

/* diagload <executors> <rounds> <SQLSTATE> endtran <statement text> | connattr <attribute number>: the executors, each
   with statements of its own on the session's connection, execute a statement with an unbound marker again and again
   (07002, refused before the server) while this thread runs the rounds: endtran executes the failing statement on the
   session's statement and ends the transaction with SQLEndTran(SQL_COMMIT), connattr sets the attribute, which the
   driver refuses; each call must return SQL_ERROR with the SQLSTATE as the connection's first record. Prints
   "rounds=<n> recorded=<n> errors=<n>" (the rounds, those whose record was there, every other end), then a line for
   each of the first five failures. */
static void cmd_diagload(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                         struct CommandResult* result)
{
    struct DiagLoad load;
    memset(&load, 0, sizeof(load));
    load.dbc = s->dbc;
    load.executors = atoi(tokens[1]);
    load.rounds = atoi(tokens[2]);
    load.state = tokens[3];
    if (strcmp(tokens[4], "endtran") == 0)
    {
        const char* statement = rest;
        for (int skip = 0; skip < 4; ++skip)
        {
            statement += strspn(statement, " \t");
            statement += strcspn(statement, " \t");
        }
        load.statement = statement + strspn(statement, " \t");
    }
    else if (strcmp(tokens[4], "connattr") == 0 && count == 6)
    {
        load.attribute = (SQLINTEGER)atol(tokens[5]);
    }
    else
    {
        FAIL("diagload %s (endtran <statement> or connattr <attribute>)", tokens[4]);
    }
    if (load.executors < 1 || load.executors > LOAD_MAX_READERS || load.rounds < 1 || strlen(load.state) != 5 ||
        (load.statement && !*load.statement) || !s->stmt)
    {
        FAIL("diagload %s %s %s (and a statement of the session)", tokens[1], tokens[2], tokens[3]);
    }
    struct DiagExecutor executors[LOAD_MAX_READERS];
    memset(executors, 0, sizeof(executors));
    for (int t = 0; t < load.executors; ++t)
    {
        executors[t].load = &load;
        executors[t].index = t;
        if (!succeeded(odbc.SQLAllocHandle(SQL_HANDLE_STMT, s->dbc, &executors[t].direct)) ||
            !succeeded(odbc.SQLAllocHandle(SQL_HANDLE_STMT, s->dbc, &executors[t].prepared)) ||
            !succeeded(odbc.SQLPrepare(executors[t].prepared, (SQLCHAR*)"select ?::int", SQL_NTS)))
        {
            free_diag_executors(executors, t + 1);
            FAIL("diagload: the statements of executor %d", t);
        }
    }
    pthread_mutex_init(&load.mutex, NULL);
    pthread_cond_init(&load.changed, NULL);
    int started = 0;
    for (; started < load.executors; ++started)
    {
        if (pthread_create(&executors[started].thread, NULL, diag_executor_main, &executors[started]) != 0)
        {
            break;
        }
    }
    pthread_mutex_lock(&load.mutex);
    while (load.ready < started)
    {
        pthread_cond_wait(&load.changed, &load.mutex);
    }
    pthread_mutex_unlock(&load.mutex);
    if (started == load.executors)
    {
        run_diag_rounds(&load, s->stmt);
    }
    pthread_mutex_lock(&load.mutex);
    load.done = 1;
    pthread_mutex_unlock(&load.mutex);
    for (int t = 0; t < started; ++t)
    {
        pthread_join(executors[t].thread, NULL);
    }
    free_diag_executors(executors, load.executors);
    if (started < load.executors)
    {
        text_printf(out, "client error: %d of %d executors started\n", started, load.executors);
        result->failed = 1;
    }
    else
    {
        text_printf(out, "rounds=%d recorded=%ld errors=%ld\n", load.rounds, load.recorded, load.errors);
        text_append(out, load.failures.data ? load.failures.data : "", load.failures.length);
    }
    free(load.failures.data);
    pthread_cond_destroy(&load.changed);
    pthread_mutex_destroy(&load.mutex);
    result->handle = NULL; /* the records are the rounds' own, read above */
    result->rc = SQL_SUCCESS;
}

CommandFunction* find_transaction_load_command(const char* name, int* min_tokens)
{
    if (strcmp(name, "endtranload") == 0)
    {
        *min_tokens = 6;
        return cmd_endtranload;
    }
    if (strcmp(name, "diagload") == 0)
    {
        *min_tokens = 5;
        return cmd_diagload;
    }
    return find_handle_load_command(name, min_tokens);
}
