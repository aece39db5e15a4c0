/* The client's `threads` command: statements of one connection, or of a few, run from many threads at once, every
   result checked against the value the thread asked for. The finder also answers for the commands run on threads of
   their own (ClientCommandThreads.c) and for the load of ended transactions (ClientTransactionLoad.c). */
#include "Client.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

enum
{
    MIXED_ROWS = 1000,  /* rows of the mixed workload's SELECT, fetched into arrays */
    MIXED_ROWSET = 100, /* rows per fetch of that SELECT */
    PLANNED_ERROR_EVERY = 50,
    MAX_REFUSALS = 100000, /* refusals (HY014) of one iteration before it counts as an error */
    REPORTED_FAILURES = 5, /* failures described in the output (all are counted) */
};

/* The workloads, each a loop of one iteration kind per thread. */
enum Workload
{
    WORKLOAD_PREPARED, /* SQLPrepare, two bound parameters, SQLExecute, the row read, SQL_CLOSE, SQL_RESET_PARAMS */
    WORKLOAD_DIRECT,   /* the same through SQLExecDirect with the bound parameters */
    WORKLOAD_MIXED,    /* prepared with parameters, a 1,000-row SELECT into bound arrays, a planned error every 50th */
    WORKLOAD_RESULTS,  /* two statements in one text: the first one's row, then SQLMoreResults to the second's */
    WORKLOAD_CATALOG,  /* SQLColumns of a system table, every other iteration the prepared form */
    WORKLOAD_CURSORS   /* the 1,000-row SELECT into bound arrays, the threads opening their cursors at once */
};

/* What the whole command counts, and the first failures it describes. */
struct Run
{
    enum Workload workload;
    int iterations;
    pthread_barrier_t together; /* the cursors workload: every thread's iteration starts at once */
    pthread_mutex_t mutex;
    long ok;
    long wrong;
    long errors;
    long busy;
    int reported;
    struct Text failures;
};

/* One thread: its number, the connection it uses and its two statements. */
struct Worker
{
    struct Run* run;
    int index;
    SQLHDBC dbc;
    SQLHSTMT stmt;  /* the parameterised statements and the planned errors */
    SQLHSTMT array; /* the SELECT fetched into arrays */
    pthread_t thread;
    /* The arrays of that SELECT. */
    SQLINTEGER numbers[MIXED_ROWSET];
    SQLLEN number_lengths[MIXED_ROWSET];
    char texts[MIXED_ROWSET][16];
    SQLLEN text_lengths[MIXED_ROWSET];
    SQLULEN fetched;
};

/* How one iteration ended. */
enum Outcome
{
    OUTCOME_OK,
    OUTCOME_WRONG, /* a value differs from the one asked for */
    OUTCOME_ERROR, /* a call failed otherwise than expected */
    OUTCOME_BUSY   /* refused with HY014: another statement holds the connection (EnforceSingleStatement) */
};

static void note_failure(struct Worker* w, int iteration, const char* what, SQLSMALLINT handle_type, SQLHANDLE handle)
{
    struct Run* run = w->run;
    pthread_mutex_lock(&run->mutex);
    if (run->reported < REPORTED_FAILURES)
    {
        ++run->reported;
        text_printf(&run->failures, "thread %d iteration %d: %s", w->index, iteration, what);
        for (SQLSMALLINT record = 1; handle; ++record)
        {
            SQLCHAR state[6] = {0};
            SQLINTEGER native = 0;
            SQLCHAR message[512];
            SQLSMALLINT length = 0;
            SQLRETURN rc = odbc.SQLGetDiagRec(handle_type, handle, record, state, &native, message,
                                              (SQLSMALLINT)sizeof(message), &length);
            if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO)
            {
                break;
            }
            text_printf(&run->failures, " [%s %d %s]", (const char*)state, (int)native, (const char*)message);
        }
        text_append(&run->failures, "\n", 1);
    }
    pthread_mutex_unlock(&run->mutex);
}

/* The outcome of a failed call: a refusal (HY014, the driver's "another statement is executing", native 101006) or
   an error, noted. */
static enum Outcome failed_call(struct Worker* w, int iteration, const char* what, SQLHSTMT stmt)
{
    SQLCHAR state[6] = {0};
    SQLINTEGER native = 0;
    SQLCHAR message[512];
    SQLSMALLINT length = 0;
    SQLRETURN rc =
        odbc.SQLGetDiagRec(SQL_HANDLE_STMT, stmt, 1, state, &native, message, (SQLSMALLINT)sizeof(message), &length);
    if ((rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO) && strcmp((const char*)state, "HY014") == 0 &&
        native == 101006)
    {
        return OUTCOME_BUSY;
    }
    note_failure(w, iteration, what, SQL_HANDLE_STMT, stmt);
    return OUTCOME_ERROR;
}

#define CALL(expression, what, stmt)                                                                                   \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!succeeded(expression))                                                                                    \
        {                                                                                                              \
            return failed_call(w, iteration, what, stmt);                                                              \
        }                                                                                                              \
    } while (0)

/* The statement closed and its parameters reset, whatever the iteration left (also after a failure). */
static void reset_statement(SQLHSTMT stmt)
{
    odbc.SQLFreeStmt(stmt, SQL_CLOSE);
    odbc.SQLFreeStmt(stmt, SQL_RESET_PARAMS);
}

/* select ?::int + <thread>, ?::text || '-<thread>' with the iteration's values, prepared or direct: the row must be
   the thread's own. */
static enum Outcome parameterised(struct Worker* w, int iteration, int prepared)
{
    char sql[128];
    snprintf(sql, sizeof(sql), "select ?::int + %d, ?::text || '-%d'", w->index, w->index);
    SQLINTEGER number = iteration * 7 + w->index;
    SQLLEN number_length = 0;
    char text[32];
    snprintf(text, sizeof(text), "p%d-%d", w->index, iteration);
    SQLLEN text_length = SQL_NTS;
    SQLHSTMT stmt = w->stmt;
    if (prepared)
    {
        CALL(odbc.SQLPrepare(stmt, (SQLCHAR*)sql, SQL_NTS), "SQLPrepare", stmt);
    }
    CALL(odbc.SQLBindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &number, 0, &number_length),
         "SQLBindParameter 1", stmt);
    CALL(odbc.SQLBindParameter(stmt, 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 32, 0, text, sizeof(text),
                               &text_length),
         "SQLBindParameter 2", stmt);
    CALL(prepared ? odbc.SQLExecute(stmt) : odbc.SQLExecDirect(stmt, (SQLCHAR*)sql, SQL_NTS),
         prepared ? "SQLExecute" : "SQLExecDirect", stmt);
    CALL(odbc.SQLFetch(stmt), "SQLFetch", stmt);
    SQLINTEGER sum = 0;
    SQLLEN sum_length = 0;
    char joined[64];
    SQLLEN joined_length = 0;
    CALL(odbc.SQLGetData(stmt, 1, SQL_C_SLONG, &sum, 0, &sum_length), "SQLGetData 1", stmt);
    CALL(odbc.SQLGetData(stmt, 2, SQL_C_CHAR, joined, sizeof(joined), &joined_length), "SQLGetData 2", stmt);
    SQLRETURN rc = odbc.SQLFetch(stmt);
    if (rc != SQL_NO_DATA)
    {
        return rc == SQL_ERROR ? failed_call(w, iteration, "SQLFetch past the row", stmt)
                               : (note_failure(w, iteration, "a second row", 0, NULL), OUTCOME_WRONG);
    }
    char expected[64];
    snprintf(expected, sizeof(expected), "%s-%d", text, w->index);
    if (sum != number + w->index || strcmp(joined, expected) != 0)
    {
        char what[256];
        snprintf(what, sizeof(what), "read %d and '%s' for %d and '%s'", (int)sum, joined, (int)(number + w->index),
                 expected);
        note_failure(w, iteration, what, 0, NULL);
        return OUTCOME_WRONG;
    }
    return OUTCOME_OK;
}

/* 1,000 rows of the thread's own into arrays of 100, every row compared. */
static enum Outcome array_select(struct Worker* w, int iteration)
{
    char sql[128];
    snprintf(sql, sizeof(sql), "select g, 'r' || (g + %d) from generate_series(1, %d) g", w->index, MIXED_ROWS);
    SQLHSTMT stmt = w->array;
    CALL(odbc.SQLExecDirect(stmt, (SQLCHAR*)sql, SQL_NTS), "SQLExecDirect of the array SELECT", stmt);
    int next = 1;
    for (;;)
    {
        SQLRETURN rc = odbc.SQLFetch(stmt);
        if (rc == SQL_NO_DATA)
        {
            break;
        }
        CALL(rc, "SQLFetch into the arrays", stmt);
        for (SQLULEN row = 0; row < w->fetched; ++row, ++next)
        {
            char expected[16];
            snprintf(expected, sizeof(expected), "r%d", next + w->index);
            if (w->numbers[row] != next || strcmp(w->texts[row], expected) != 0)
            {
                char what[128];
                snprintf(what, sizeof(what), "row %d read as %d '%s'", next, (int)w->numbers[row], w->texts[row]);
                note_failure(w, iteration, what, 0, NULL);
                return OUTCOME_WRONG;
            }
        }
    }
    if (next != MIXED_ROWS + 1)
    {
        char what[64];
        snprintf(what, sizeof(what), "%d rows of %d", next - 1, MIXED_ROWS);
        note_failure(w, iteration, what, 0, NULL);
        return OUTCOME_WRONG;
    }
    return OUTCOME_OK;
}

/* A division by a bound zero: the execution fails with 22012, and the statement is ready for the next one. */
static enum Outcome planned_error(struct Worker* w, int iteration)
{
    SQLHSTMT stmt = w->stmt;
    SQLINTEGER zero = 0;
    SQLLEN zero_length = 0;
    CALL(odbc.SQLPrepare(stmt, (SQLCHAR*)"select 1 / ?::int", SQL_NTS), "SQLPrepare of the planned error", stmt);
    CALL(odbc.SQLBindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &zero, 0, &zero_length),
         "SQLBindParameter of the planned error", stmt);
    SQLRETURN rc = odbc.SQLExecute(stmt);
    if (rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO)
    {
        rc = odbc.SQLFetch(stmt);
    }
    if (rc != SQL_ERROR)
    {
        note_failure(w, iteration, "the planned error did not fail", 0, NULL);
        return OUTCOME_WRONG;
    }
    if (!first_state_is(SQL_HANDLE_STMT, stmt, "22012"))
    {
        return failed_call(w, iteration, "the planned error", stmt);
    }
    return OUTCOME_OK;
}

/* One row of the current result: the two integers the thread asked for. */
static enum Outcome result_row(struct Worker* w, int iteration, SQLINTEGER in_first, SQLINTEGER in_second)
{
    SQLHSTMT stmt = w->stmt;
    CALL(odbc.SQLFetch(stmt), "SQLFetch", stmt);
    SQLINTEGER first = 0, second = 0;
    SQLLEN first_length = 0, second_length = 0;
    CALL(odbc.SQLGetData(stmt, 1, SQL_C_SLONG, &first, 0, &first_length), "SQLGetData 1", stmt);
    CALL(odbc.SQLGetData(stmt, 2, SQL_C_SLONG, &second, 0, &second_length), "SQLGetData 2", stmt);
    if (first != in_first || second != in_second)
    {
        char what[128];
        snprintf(what, sizeof(what), "read %d %d for %d %d", (int)first, (int)second, (int)in_first, (int)in_second);
        note_failure(w, iteration, what, 0, NULL);
        return OUTCOME_WRONG;
    }
    return OUTCOME_OK;
}

/* "select <thread>, <iteration>; select <thread>, <iteration> + 1": the first result's row is read (its cursor left
   before its end), SQLMoreResults moves to the second, whose row follows, and then there is no further result. */
static enum Outcome more_results(struct Worker* w, int iteration)
{
    char sql[128];
    snprintf(sql, sizeof(sql), "select %d, %d from generate_series(1, 3); select %d, %d", w->index, iteration, w->index,
             iteration + 1);
    SQLHSTMT stmt = w->stmt;
    CALL(odbc.SQLExecDirect(stmt, (SQLCHAR*)sql, SQL_NTS), "SQLExecDirect", stmt);
    enum Outcome outcome = result_row(w, iteration, w->index, iteration);
    if (outcome != OUTCOME_OK)
    {
        return outcome;
    }
    CALL(odbc.SQLMoreResults(stmt), "SQLMoreResults", stmt);
    outcome = result_row(w, iteration, w->index, iteration + 1);
    if (outcome != OUTCOME_OK)
    {
        return outcome;
    }
    SQLRETURN rc = odbc.SQLMoreResults(stmt);
    if (rc != SQL_NO_DATA)
    {
        return rc == SQL_ERROR ? failed_call(w, iteration, "SQLMoreResults past the last", stmt)
                               : (note_failure(w, iteration, "a third result", 0, NULL), OUTCOME_WRONG);
    }
    return OUTCOME_OK;
}

/* SQLColumns of pg_catalog.pg_am: its four columns in order, each column's name and position read. */
static enum Outcome catalog_columns(struct Worker* w, int iteration)
{
    static const char* const NAMES[] = {"oid", "amname", "amhandler", "amtype"};
    SQLHSTMT stmt = w->stmt;
    CALL(odbc.SQLColumns(stmt, NULL, 0, (SQLCHAR*)"pg_catalog", SQL_NTS, (SQLCHAR*)"pg_am", SQL_NTS, (SQLCHAR*)"%",
                         SQL_NTS),
         "SQLColumns", stmt);
    int rows = 0;
    for (;; ++rows)
    {
        SQLRETURN rc = odbc.SQLFetch(stmt);
        if (rc == SQL_NO_DATA)
        {
            break;
        }
        CALL(rc, "SQLFetch of the columns", stmt);
        char name[64];
        SQLLEN name_length = 0;
        SQLINTEGER position = 0;
        SQLLEN position_length = 0;
        CALL(odbc.SQLGetData(stmt, 4, SQL_C_CHAR, name, sizeof(name), &name_length), "SQLGetData COLUMN_NAME", stmt);
        CALL(odbc.SQLGetData(stmt, 17, SQL_C_SLONG, &position, 0, &position_length), "SQLGetData ORDINAL_POSITION",
             stmt);
        if (rows >= 4 || strcmp(name, NAMES[rows]) != 0 || position != rows + 1)
        {
            char what[128];
            snprintf(what, sizeof(what), "column %d read as '%s' at %d", rows + 1, name, (int)position);
            note_failure(w, iteration, what, 0, NULL);
            return OUTCOME_WRONG;
        }
    }
    if (rows != 4)
    {
        char what[64];
        snprintf(what, sizeof(what), "%d columns of 4", rows);
        note_failure(w, iteration, what, 0, NULL);
        return OUTCOME_WRONG;
    }
    return OUTCOME_OK;
}

static enum Outcome iterate(struct Worker* w, int iteration)
{
    switch (w->run->workload)
    {
    case WORKLOAD_PREPARED:
        return parameterised(w, iteration, 1);
    case WORKLOAD_DIRECT:
        return parameterised(w, iteration, 0);
    case WORKLOAD_RESULTS:
        return more_results(w, iteration);
    case WORKLOAD_CATALOG:
        return iteration % 2 == 0 ? catalog_columns(w, iteration) : parameterised(w, iteration, 1);
    case WORKLOAD_CURSORS:
        return array_select(w, iteration);
    case WORKLOAD_MIXED:
        break;
    }
    if (iteration % PLANNED_ERROR_EVERY == PLANNED_ERROR_EVERY - 1)
    {
        return planned_error(w, iteration);
    }
    return iteration % 2 == 0 ? parameterised(w, iteration, 1) : array_select(w, iteration);
}

static void* worker_main(void* argument)
{
    struct Worker* w = argument;
    struct Run* run = w->run;
    long ok = 0, wrong = 0, errors = 0, busy = 0;
    for (int iteration = 0; iteration < run->iterations; ++iteration)
    {
        if (run->workload == WORKLOAD_CURSORS)
        {
            pthread_barrier_wait(&run->together);
        }
        enum Outcome outcome = OUTCOME_BUSY;
        for (int refusals = 0; outcome == OUTCOME_BUSY; ++refusals)
        {
            if (refusals == MAX_REFUSALS)
            {
                note_failure(w, iteration, "refused every time", 0, NULL);
                outcome = OUTCOME_ERROR;
                break;
            }
            outcome = iterate(w, iteration);
            reset_statement(w->stmt);
            odbc.SQLFreeStmt(w->array, SQL_CLOSE);
            if (outcome == OUTCOME_BUSY)
            {
                ++busy;
                struct timespec pause = {0, 1000000};
                nanosleep(&pause, NULL);
            }
        }
        ok += outcome == OUTCOME_OK;
        wrong += outcome == OUTCOME_WRONG;
        errors += outcome == OUTCOME_ERROR;
    }
    pthread_mutex_lock(&run->mutex);
    run->ok += ok;
    run->wrong += wrong;
    run->errors += errors;
    run->busy += busy;
    pthread_mutex_unlock(&run->mutex);
    return NULL;
}

/* The array statement's rowset: column-wise arrays of MIXED_ROWSET rows. */
static SQLRETURN bind_arrays(struct Worker* w)
{
    SQLRETURN rc = odbc.SQLSetStmtAttr(w->array, SQL_ATTR_ROW_ARRAY_SIZE, (SQLPOINTER)(intptr_t)MIXED_ROWSET, 0);
    if (succeeded(rc))
    {
        rc = odbc.SQLSetStmtAttr(w->array, SQL_ATTR_ROWS_FETCHED_PTR, &w->fetched, 0);
    }
    if (succeeded(rc))
    {
        rc = odbc.SQLBindCol(w->array, 1, SQL_C_SLONG, w->numbers, 0, w->number_lengths);
    }
    if (succeeded(rc))
    {
        rc = odbc.SQLBindCol(w->array, 2, SQL_C_CHAR, w->texts, sizeof(w->texts[0]), w->text_lengths);
    }
    return rc;
}

/* threads <threads> <connections> <iterations> prepared|direct|mixed|results|catalog|cursors: the threads run the
   workload's iteration that many times each, on the session's connection (connections 0) or on that many connections of
   their own made with the session's connection string (thread t on connection t modulo connections). An iteration
   refused with HY014 runs again after a pause. Prints "ok=<n> wrong=<n> errors=<n> busy=<n>" (iterations right, with a
   wrong value, failed; refusals), then a line for each of the first five failures. */
static void cmd_threads(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                        struct CommandResult* result)
{
    (void)count;
    (void)rest;
    int threads = atoi(tokens[1]);
    int connections = atoi(tokens[2]);
    struct Run run;
    memset(&run, 0, sizeof(run));
    run.iterations = atoi(tokens[3]);
    if (strcmp(tokens[4], "prepared") == 0)
    {
        run.workload = WORKLOAD_PREPARED;
    }
    else if (strcmp(tokens[4], "direct") == 0)
    {
        run.workload = WORKLOAD_DIRECT;
    }
    else if (strcmp(tokens[4], "mixed") == 0)
    {
        run.workload = WORKLOAD_MIXED;
    }
    else if (strcmp(tokens[4], "results") == 0)
    {
        run.workload = WORKLOAD_RESULTS;
    }
    else if (strcmp(tokens[4], "catalog") == 0)
    {
        run.workload = WORKLOAD_CATALOG;
    }
    else if (strcmp(tokens[4], "cursors") == 0)
    {
        run.workload = WORKLOAD_CURSORS;
    }
    else
    {
        FAIL("workload %s", tokens[4]);
    }
    if (threads < 1 || threads > 256 || connections < 0 || connections > threads || run.iterations < 1)
    {
        FAIL("threads %s %s %s", tokens[1], tokens[2], tokens[3]);
    }
    if (connections > 0 && !s->connection_text)
    {
        FAIL("threads on connections of their own need a connect first");
    }
    pthread_mutex_init(&run.mutex, NULL);
    pthread_barrier_init(&run.together, NULL, (unsigned)threads);
    SQLHDBC* dbcs = calloc((size_t)(connections ? connections : 1), sizeof(SQLHDBC));
    struct Worker* workers = calloc((size_t)threads, sizeof(struct Worker));
    result->handle_type = SQL_HANDLE_DBC;
    result->handle = s->dbc;
    result->rc = SQL_SUCCESS;
    for (int c = 0; c < connections && succeeded(result->rc); ++c)
    {
        result->rc = odbc.SQLAllocHandle(SQL_HANDLE_DBC, s->env, &dbcs[c]);
        if (succeeded(result->rc))
        {
            result->handle = dbcs[c];
            SQLSMALLINT length = 0;
            result->rc = odbc.SQLDriverConnect(dbcs[c], NULL, (SQLCHAR*)s->connection_text, SQL_NTS, NULL, 0, &length,
                                               SQL_DRIVER_NOPROMPT);
        }
    }
    if (connections == 0)
    {
        dbcs[0] = s->dbc;
    }
    int started = 0;
    for (int t = 0; t < threads && succeeded(result->rc); ++t)
    {
        struct Worker* w = &workers[t];
        w->run = &run;
        w->index = t;
        w->dbc = dbcs[connections ? t % connections : 0];
        result->handle = w->dbc;
        result->rc = odbc.SQLAllocHandle(SQL_HANDLE_STMT, w->dbc, &w->stmt);
        if (succeeded(result->rc))
        {
            result->rc = odbc.SQLAllocHandle(SQL_HANDLE_STMT, w->dbc, &w->array);
        }
        if (succeeded(result->rc))
        {
            result->handle_type = SQL_HANDLE_STMT;
            result->handle = w->array;
            result->rc = bind_arrays(w);
            result->handle_type = SQL_HANDLE_DBC;
            result->handle = w->dbc;
        }
    }
    for (int t = 0; t < threads && succeeded(result->rc); ++t, ++started)
    {
        if (pthread_create(&workers[t].thread, NULL, worker_main, &workers[t]) != 0)
        {
            /* The started threads wait for all of them at the cursors workload's first iteration: the client ends. */
            text_printf(out, "client error: thread %d did not start\n", t);
            result->failed = 1;
            if (run.workload == WORKLOAD_CURSORS && started > 0)
            {
                printf("client error: thread %d did not start\n", t);
                fflush(stdout);
                _exit(1);
            }
            break;
        }
    }
    for (int t = 0; t < started; ++t)
    {
        pthread_join(workers[t].thread, NULL);
    }
    if (started == threads)
    {
        run.errors += (long)threads * run.iterations - (run.ok + run.wrong + run.errors);
        text_printf(out, "ok=%ld wrong=%ld errors=%ld busy=%ld\n", run.ok, run.wrong, run.errors, run.busy);
        text_append(out, run.failures.data ? run.failures.data : "", run.failures.length);
    }
    for (int t = 0; t < threads; ++t)
    {
        if (workers[t].stmt)
        {
            odbc.SQLFreeHandle(SQL_HANDLE_STMT, workers[t].stmt);
        }
        if (workers[t].array)
        {
            odbc.SQLFreeHandle(SQL_HANDLE_STMT, workers[t].array);
        }
    }
    for (int c = 0; c < connections; ++c)
    {
        if (dbcs[c])
        {
            odbc.SQLDisconnect(dbcs[c]);
            odbc.SQLFreeHandle(SQL_HANDLE_DBC, dbcs[c]);
        }
    }
    if (!succeeded(result->rc))
    {
        /* The handle that failed keeps its records for the result line only while it lives: the setup's failure is
           reported on the session's connection. */
        result->handle = s->dbc;
    }
    free(workers);
    free(dbcs);
    free(run.failures.data);
    pthread_barrier_destroy(&run.together);
    pthread_mutex_destroy(&run.mutex);
}

CommandFunction* find_threads_command(const char* name, int* min_tokens)
{
    if (strcmp(name, "threads") == 0)
    {
        *min_tokens = 5;
        return cmd_threads;
    }
    CommandFunction* function = find_command_thread_command(name, min_tokens);
    return function ? function : find_transaction_load_command(name, min_tokens);
}
