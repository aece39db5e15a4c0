/* The client's storm of cancels (`cancelstorm`): two threads run statements in a loop on handles of their own, of the
   session's connection or of a connection each, while a third calls SQLCancel on either handle in turn every few
   microseconds. */
#include "Client.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

enum
{
    STORM_WORKERS = 2,
    STORM_REPORTED_FAILURES = 5 /* failures described in the output (all are counted) */
};

/* What the storm's threads share: the counts, the first failures described, and the end of the workers' rounds. */
struct Storm
{
    int rounds;
    int fail;      /* the workers run a division by zero (22012) in place of their own select */
    long interval; /* microseconds between two cancels */
    SQLHSTMT stmts[STORM_WORKERS];
    pthread_mutex_t mutex;
    int running; /* workers still in their rounds */
    long ok;
    long cancelled;
    long closed;
    long failed;
    long cancels;
    long errors;
    struct Text failures;
};

struct StormWorker
{
    struct Storm* storm;
    int index;
    pthread_t thread;
};

/* Notes a failure: counted, the first few described with the records read after it. */
static void note_storm_failure(struct Storm* storm, const char* who, int round, const char* what,
                               const struct Text* records)
{
    pthread_mutex_lock(&storm->mutex);
    if (storm->errors++ < STORM_REPORTED_FAILURES)
    {
        text_printf(&storm->failures, "%s round %d: %s", who, round, what);
        text_append(&storm->failures, records->data ? records->data : "", records->length);
        text_append(&storm->failures, "\n", 1);
    }
    pthread_mutex_unlock(&storm->mutex);
}

static void count_storm(struct Storm* storm, long* counter)
{
    pthread_mutex_lock(&storm->mutex);
    ++*counter;
    pthread_mutex_unlock(&storm->mutex);
}

/* Reads every record of the failed call, as an application reporting the failure does (a summary of each), and the
   SQLSTATE of the first ("" without one). */
static void read_failure(SQLHSTMT stmt, char state[6], struct Text* records)
{
    append_record_summaries(records, SQL_HANDLE_STMT, stmt);
    SQLINTEGER native = 0;
    SQLCHAR message[16];
    SQLSMALLINT length = 0;
    if (!succeeded(odbc.SQLGetDiagRec(SQL_HANDLE_STMT, stmt, 1, (SQLCHAR*)state, &native, message,
                                      (SQLSMALLINT)sizeof(message), &length)))
    {
        state[0] = '\0';
    }
}

/* One round: the worker's statement executed, its row read and its cursor closed. Returns 0 (its row), 1 (cancelled:
   HY008 from the execution or the fetch, or 57014 when the server ended the query at the cancel's request), 2 (the
   planned division by zero), 3 (the execution succeeded and its fetch or SQLGetData answered HY010 or S1010: a cancel
   that came after the execution closed the cursor), or -1 with the failing call's name and answer in what. */
static int storm_round(struct Storm* storm, int index, char what[64], struct Text* records)
{
    SQLHSTMT stmt = storm->stmts[index];
    char sql[32];
    snprintf(sql, sizeof(sql), storm->fail ? "select 1/0" : "select %d", index + 1);
    char state[6] = "";
    SQLRETURN rc = odbc.SQLExecDirect(stmt, (SQLCHAR*)sql, SQL_NTS);
    const char* call = "SQLExecDirect";
    SQLINTEGER value = 0;
    if (succeeded(rc))
    {
        SQLLEN indicator = 0;
        call = "SQLFetch";
        rc = odbc.SQLFetch(stmt);
        if (succeeded(rc))
        {
            call = "SQLGetData";
            rc = odbc.SQLGetData(stmt, 1, SQL_C_SLONG, &value, 0, &indicator);
        }
    }
    if (!succeeded(rc))
    {
        read_failure(stmt, state, records);
    }
    odbc.SQLFreeStmt(stmt, SQL_CLOSE);
    snprintf(what, 64, "%s answered %d", call, (int)rc);
    if (succeeded(rc))
    {
        snprintf(what, 64, "the row %d", (int)value);
        return value == index + 1 && !storm->fail ? 0 : -1;
    }
    if (strcmp(state, "HY008") == 0 || strcmp(state, "57014") == 0)
    {
        return 1;
    }
    if (strcmp(call, "SQLExecDirect") != 0 && (strcmp(state, "HY010") == 0 || strcmp(state, "S1010") == 0))
    {
        return 3;
    }
    return storm->fail && strcmp(state, "22012") == 0 ? 2 : -1;
}

static void* storm_worker_main(void* argument)
{
    struct StormWorker* w = argument;
    struct Storm* storm = w->storm;
    for (int round = 1; round <= storm->rounds; ++round)
    {
        char what[64];
        struct Text records = {0};
        const int outcome = storm_round(storm, w->index, what, &records);
        if (outcome < 0)
        {
            note_storm_failure(storm, w->index ? "second thread" : "first thread", round, what, &records);
        }
        else
        {
            long* counts[] = {&storm->ok, &storm->cancelled, &storm->failed, &storm->closed};
            count_storm(storm, counts[outcome]);
        }
        free(records.data);
    }
    pthread_mutex_lock(&storm->mutex);
    --storm->running;
    pthread_mutex_unlock(&storm->mutex);
    return NULL;
}

static int storm_running(struct Storm* storm)
{
    pthread_mutex_lock(&storm->mutex);
    const int running = storm->running;
    pthread_mutex_unlock(&storm->mutex);
    return running;
}

/* Ends the worker statements and the connections made for them. */
static void storm_release(struct Storm* storm, SQLHDBC* dbcs, int apart)
{
    for (int i = 0; i < STORM_WORKERS; ++i)
    {
        if (storm->stmts[i])
        {
            odbc.SQLFreeHandle(SQL_HANDLE_STMT, storm->stmts[i]);
        }
        if (apart && dbcs[i])
        {
            odbc.SQLDisconnect(dbcs[i]);
            odbc.SQLFreeHandle(SQL_HANDLE_DBC, dbcs[i]);
        }
    }
}

/* cancelstorm <rounds> shared|apart <interval in microseconds> [fail]: two threads each run `select <n>` (n their
   number; with fail `select 1/0`) that many times on a statement of their own, of the session's connection (shared)
   or of a connection each made with the last connect's string (apart), each round's row read and its cursor closed,
   and a failed call's records read; meanwhile this thread calls SQLCancel on either statement in turn, waiting the
   interval after each, until both are done. A round must give its row, or end with HY008 or 57014 (cancelled), with
   fail 22012, or with HY010 or S1010 from its fetch after its execution succeeded (closed: a driver manager's own
   answer after a cancel that came between the calls); every SQLCancel must answer SQL_SUCCESS. Prints "runs=<n>
   ok=<n> cancelled=<n> closed=<n> failed=<n> cancels=<n> errors=<n>", then a line for each of the first five
   failures. */
static void cmd_cancelstorm(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                            struct CommandResult* result)
{
    UNUSED_ARGUMENTS;
    struct Storm storm;
    memset(&storm, 0, sizeof(storm));
    storm.rounds = atoi(tokens[1]);
    const int apart = strcmp(tokens[2], "apart") == 0;
    storm.interval = atol(tokens[3]);
    storm.fail = count > 4 && strcmp(tokens[4], "fail") == 0;
    if (storm.rounds < 1 || (!apart && strcmp(tokens[2], "shared") != 0) || storm.interval < 0 ||
        (count > 4 && !storm.fail) || !s->dbc || (apart && !s->connection_text))
    {
        FAIL("cancelstorm %s %s %s (and a connection)", tokens[1], tokens[2], tokens[3]);
    }
    SQLHDBC dbcs[STORM_WORKERS] = {NULL, NULL};
    result->handle_type = SQL_HANDLE_DBC;
    result->handle = s->dbc;
    result->rc = SQL_SUCCESS;
    for (int i = 0; i < STORM_WORKERS && succeeded(result->rc); ++i)
    {
        dbcs[i] = s->dbc;
        if (apart)
        {
            dbcs[i] = NULL;
            result->rc = odbc.SQLAllocHandle(SQL_HANDLE_DBC, s->env, &dbcs[i]);
            SQLSMALLINT length = 0;
            if (succeeded(result->rc))
            {
                result->handle = dbcs[i];
                result->rc = odbc.SQLDriverConnect(dbcs[i], NULL, (SQLCHAR*)s->connection_text, SQL_NTS, NULL, 0,
                                                   &length, SQL_DRIVER_NOPROMPT);
            }
        }
        if (succeeded(result->rc))
        {
            result->handle = dbcs[i];
            result->rc = odbc.SQLAllocHandle(SQL_HANDLE_STMT, dbcs[i], &storm.stmts[i]);
        }
    }
    if (!succeeded(result->rc))
    {
        text_printf(out, "client error: the storm's connections and statements\n");
        result->failed = 1;
        storm_release(&storm, dbcs, apart);
        result->handle = NULL;
        return;
    }
    pthread_mutex_init(&storm.mutex, NULL);
    struct StormWorker workers[STORM_WORKERS];
    int started = 0;
    storm.running = STORM_WORKERS;
    for (; started < STORM_WORKERS; ++started)
    {
        workers[started].storm = &storm;
        workers[started].index = started;
        if (pthread_create(&workers[started].thread, NULL, storm_worker_main, &workers[started]) != 0)
        {
            break;
        }
    }
    pthread_mutex_lock(&storm.mutex);
    storm.running -= STORM_WORKERS - started;
    pthread_mutex_unlock(&storm.mutex);
    for (long n = 0; storm_running(&storm) > 0; ++n)
    {
        SQLHSTMT target = storm.stmts[n % STORM_WORKERS];
        const SQLRETURN rc = odbc.SQLCancel(target);
        if (rc != SQL_SUCCESS)
        {
            char what[64];
            snprintf(what, sizeof(what), "SQLCancel answered %d", (int)rc);
            struct Text records = {0};
            append_record_summaries(&records, SQL_HANDLE_STMT, target);
            note_storm_failure(&storm, "cancelling thread", (int)n, what, &records);
            free(records.data);
        }
        ++storm.cancels;
        struct timespec pause = {storm.interval / 1000000L, (storm.interval % 1000000L) * 1000L};
        nanosleep(&pause, NULL);
    }
    for (int i = 0; i < started; ++i)
    {
        pthread_join(workers[i].thread, NULL);
    }
    if (started == STORM_WORKERS)
    {
        text_printf(out, "runs=%d ok=%ld cancelled=%ld closed=%ld failed=%ld cancels=%ld errors=%ld\n",
                    STORM_WORKERS * storm.rounds, storm.ok, storm.cancelled, storm.closed, storm.failed, storm.cancels,
                    storm.errors);
        text_append(out, storm.failures.data ? storm.failures.data : "", storm.failures.length);
    }
    else
    {
        text_printf(out, "client error: a storm thread did not start\n");
        result->failed = 1;
    }
    storm_release(&storm, dbcs, apart);
    free(storm.failures.data);
    pthread_mutex_destroy(&storm.mutex);
    result->handle = NULL;
    result->rc = SQL_SUCCESS;
}

CommandFunction* find_cancel_storm_command(const char* name, int* min_tokens)
{
    static const struct Command commands[] = {
        {"cancelstorm", cmd_cancelstorm, 4},
    };
    return find_in_commands(commands, sizeof(commands) / sizeof(commands[0]), name, min_tokens);
}
