/* The client's loads of one connection's handles from two threads: `cancelload` (a catalog function cancelled from
   another thread, then statements of both threads), `freeload` (statements freed while another thread rolls back),
   `attrload` (statements allocated and freed while another thread sets an attribute that answers a warning); and
   `commitnotices` (a COMMIT while a statement's result is open, and where the server's notices of both went). */
#include "Client.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

enum
{
    HANDLE_REPORTED_FAILURES = 5 /* failures described in the output (all are counted) */
};

/* What the threads of one load share: the connection, the progress and the counts. */
struct HandleLoad
{
    SQLHDBC dbc;
    int rounds;
    pthread_mutex_t mutex;
    pthread_cond_t changed;
    int round;  /* the round the other thread is asked to serve (cancelload), 0 before */
    int served; /* the last round it served */
    int done;   /* this thread's rounds are over: the other thread stops */
    long counts[2];
    long errors;
    int reported;
    struct Text failures;
};

/* Notes a failure: counted, the first few described with the handle's records. */
static void note_handle_failure(struct HandleLoad* load, const char* who, int round, const char* what,
                                SQLSMALLINT handle_type, SQLHANDLE handle)
{
    pthread_mutex_lock(&load->mutex);
    ++load->errors;
    if (load->reported < HANDLE_REPORTED_FAILURES)
    {
        ++load->reported;
        text_printf(&load->failures, "%s round %d: %s", who, round, what);
        append_record_summaries(&load->failures, handle_type, handle);
        text_append(&load->failures, "\n", 1);
    }
    pthread_mutex_unlock(&load->mutex);
}

/* Readies a load of the given rounds on the session's connection: every other field zero. False when the count is
   not a positive number or the session holds no connection. */
static int start_load(struct HandleLoad* load, const struct Session* s, const char* rounds)
{
    memset(load, 0, sizeof(*load));
    load->dbc = s->dbc;
    load->rounds = atoi(rounds);
    return load->rounds >= 1 && s->dbc != NULL;
}

static void count_up(struct HandleLoad* load, int which)
{
    pthread_mutex_lock(&load->mutex);
    ++load->counts[which];
    pthread_mutex_unlock(&load->mutex);
}

static int load_done(struct HandleLoad* load)
{
    pthread_mutex_lock(&load->mutex);
    const int done = load->done;
    pthread_mutex_unlock(&load->mutex);
    return done;
}

static void finish_load(struct HandleLoad* load)
{
    pthread_mutex_lock(&load->mutex);
    load->done = 1;
    pthread_cond_broadcast(&load->changed);
    pthread_mutex_unlock(&load->mutex);
}

/* Ends a load's command once its other thread (`thread`, as the client error names it) was joined or never started:
   the caller's counts line `summary` and the failures described, or the client error; then the load's own parts go. */
static void report_load(struct HandleLoad* load, int started, const char* thread, const char* summary, struct Text* out,
                        struct CommandResult* result)
{
    if (started)
    {
        text_printf(out, "%s\n", summary);
        text_append(out, load->failures.data ? load->failures.data : "", load->failures.length);
    }
    else
    {
        text_printf(out, "client error: %s did not start\n", thread);
        result->failed = 1;
    }
    free(load->failures.data);
    pthread_cond_destroy(&load->changed);
    pthread_mutex_destroy(&load->mutex);
    result->handle = NULL;
    result->rc = SQL_SUCCESS;
}

/* Executes the text on the statement and reads column 1 of its one row as a number; 0 with *value set, or -1. */
static int one_value(SQLHSTMT stmt, const char* sql, long* value)
{
    SQLINTEGER read = 0;
    SQLLEN indicator = 0;
    const int ok = succeeded(odbc.SQLExecDirect(stmt, (SQLCHAR*)sql, SQL_NTS)) && succeeded(odbc.SQLFetch(stmt)) &&
                   succeeded(odbc.SQLGetData(stmt, 1, SQL_C_SLONG, &read, 0, &indicator)) &&
                   odbc.SQLFetch(stmt) == SQL_NO_DATA && succeeded(odbc.SQLFreeStmt(stmt, SQL_CLOSE));
    *value = read;
    return ok ? 0 : -1;
}

/* Runs `select <n>` on the statement; a wrong row or a failure is noted. */
static void select_round(struct HandleLoad* load, const char* who, int round, SQLHSTMT stmt, long n)
{
    char sql[48];
    snprintf(sql, sizeof(sql), "select %ld", n);
    long value = 0;
    if (one_value(stmt, sql, &value) != 0)
    {
        note_handle_failure(load, who, round, sql, SQL_HANDLE_STMT, stmt);
        odbc.SQLFreeStmt(stmt, SQL_CLOSE);
    }
    else if (value != n)
    {
        char what[96];
        snprintf(what, sizeof(what), "%s read %ld", sql, value);
        note_handle_failure(load, who, round, what, 0, NULL);
    }
}

/* The other thread of a cancelload: for each round, after (round % 4) ms SQLCancel of the catalog statement, then a
   statement of its own. */
struct Canceller
{
    struct HandleLoad* load;
    SQLHSTMT catalog;
    SQLHSTMT own;
    pthread_t thread;
};

static void* canceller_main(void* argument)
{
    struct Canceller* canceller = argument;
    struct HandleLoad* load = canceller->load;
    for (int served = 1;; ++served)
    {
        pthread_mutex_lock(&load->mutex);
        while (!load->done && load->round < served)
        {
            pthread_cond_wait(&load->changed, &load->mutex);
        }
        const int done = load->done && load->round < served;
        pthread_mutex_unlock(&load->mutex);
        if (done)
        {
            break;
        }
        struct timespec pause = {0, (long)(served % 4) * 1000000L};
        nanosleep(&pause, NULL);
        if (odbc.SQLCancel(canceller->catalog) != SQL_SUCCESS)
        {
            note_handle_failure(load, "cancelling thread", served, "SQLCancel", SQL_HANDLE_STMT, canceller->catalog);
        }
        select_round(load, "cancelling thread", served, canceller->own, -(long)served);
        pthread_mutex_lock(&load->mutex);
        load->served = served;
        pthread_cond_broadcast(&load->changed);
        pthread_mutex_unlock(&load->mutex);
    }
    return NULL;
}

/* cancelload <rounds>: each round SQLColumns of pg_catalog.pg_class on a statement of its own, which another thread
   cancels 0 to 3 ms after the round starts: the call must succeed (its rows read, its cursor closed) or end with
   HY008; then this thread runs a statement on a second handle and the other thread one on a third, each must give
   its row (HY014, a refusal of the connection, or a wait that never ends are failures). Prints
   "rounds=<n> cancelled=<n> errors=<n>", then a line for each of the first five failures. */
static void cmd_cancelload(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                           struct CommandResult* result)
{
    UNUSED_ARGUMENTS;
    struct HandleLoad load;
    if (!start_load(&load, s, tokens[1]))
    {
        FAIL("cancelload %s (and a connection)", tokens[1]);
    }
    struct Canceller canceller;
    memset(&canceller, 0, sizeof(canceller));
    canceller.load = &load;
    SQLHSTMT next = NULL;
    if (!succeeded(odbc.SQLAllocHandle(SQL_HANDLE_STMT, s->dbc, &canceller.catalog)) ||
        !succeeded(odbc.SQLAllocHandle(SQL_HANDLE_STMT, s->dbc, &canceller.own)) ||
        !succeeded(odbc.SQLAllocHandle(SQL_HANDLE_STMT, s->dbc, &next)))
    {
        FAIL("cancelload: the statements");
    }
    pthread_mutex_init(&load.mutex, NULL);
    pthread_cond_init(&load.changed, NULL);
    const int started = pthread_create(&canceller.thread, NULL, canceller_main, &canceller) == 0;
    for (int round = 1; started && round <= load.rounds; ++round)
    {
        pthread_mutex_lock(&load.mutex);
        load.round = round;
        pthread_cond_broadcast(&load.changed);
        pthread_mutex_unlock(&load.mutex);
        const SQLRETURN rc = odbc.SQLColumns(canceller.catalog, NULL, 0, (SQLCHAR*)"pg_catalog", SQL_NTS,
                                             (SQLCHAR*)"pg_class", SQL_NTS, NULL, 0);
        if (succeeded(rc))
        {
            SQLRETURN fetched;
            while (succeeded(fetched = odbc.SQLFetch(canceller.catalog)))
            {
            }
            if (fetched != SQL_NO_DATA && !first_state_is(SQL_HANDLE_STMT, canceller.catalog, "HY008"))
            {
                note_handle_failure(&load, "catalog thread", round, "SQLFetch", SQL_HANDLE_STMT, canceller.catalog);
            }
            odbc.SQLFreeStmt(canceller.catalog, SQL_CLOSE);
        }
        else if (rc == SQL_ERROR && first_state_is(SQL_HANDLE_STMT, canceller.catalog, "HY008"))
        {
            count_up(&load, 0);
        }
        else
        {
            note_handle_failure(&load, "catalog thread", round, "SQLColumns", SQL_HANDLE_STMT, canceller.catalog);
        }
        select_round(&load, "catalog thread", round, next, round);
        pthread_mutex_lock(&load.mutex);
        while (load.served < round)
        {
            pthread_cond_wait(&load.changed, &load.mutex);
        }
        pthread_mutex_unlock(&load.mutex);
    }
    finish_load(&load);
    if (started)
    {
        pthread_join(canceller.thread, NULL);
    }
    odbc.SQLFreeHandle(SQL_HANDLE_STMT, next);
    odbc.SQLFreeHandle(SQL_HANDLE_STMT, canceller.own);
    odbc.SQLFreeHandle(SQL_HANDLE_STMT, canceller.catalog);
    char summary[128];
    snprintf(summary, sizeof(summary), "rounds=%d cancelled=%ld errors=%ld", load.rounds, load.counts[0], load.errors);
    report_load(&load, started, "the cancelling thread", summary, out, result);
}

/* The rolling-back thread of a freeload: `select 1` on a statement of its own, then SQLEndTran(SQL_ROLLBACK), which
   must answer SQL_SUCCESS, until the freeing thread is done. */
static void* rollbacker_main(void* argument)
{
    struct HandleLoad* load = argument;
    SQLHSTMT stmt = NULL;
    if (!succeeded(odbc.SQLAllocHandle(SQL_HANDLE_STMT, load->dbc, &stmt)))
    {
        note_handle_failure(load, "rolling-back thread", 0, "SQLAllocHandle", SQL_HANDLE_DBC, load->dbc);
        return NULL;
    }
    for (int round = 1; !load_done(load); ++round)
    {
        select_round(load, "rolling-back thread", round, stmt, 1);
        if (odbc.SQLEndTran(SQL_HANDLE_DBC, load->dbc, SQL_ROLLBACK) != SQL_SUCCESS)
        {
            note_handle_failure(load, "rolling-back thread", round, "SQLEndTran ROLLBACK", SQL_HANDLE_DBC, load->dbc);
        }
    }
    odbc.SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    return NULL;
}

/* freeload <rounds> <rows>: each round a new statement reads `select g from generate_series(1, <rows>) g` to its end
   (or to the cursor's closing by the other thread's rollback: HY010 or 24000, S1010 from iODBC, which marks the
   statements closed at SQLEndTran itself), then SQLFreeHandle of it, which must
   answer SQL_SUCCESS, while another thread runs `select 1` and SQLEndTran(SQL_ROLLBACK) again and again. Prints
   "frees=<n> closed=<n> errors=<n>" (the frees, the reads a rollback cut short, every failure), then a line for each
   of the first five failures. */
static void cmd_freeload(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                         struct CommandResult* result)
{
    UNUSED_ARGUMENTS;
    struct HandleLoad load;
    const int ready = start_load(&load, s, tokens[1]);
    const int rows = atoi(tokens[2]);
    if (!ready || rows < 1)
    {
        FAIL("freeload %s %s (and a connection)", tokens[1], tokens[2]);
    }
    char sql[96];
    snprintf(sql, sizeof(sql), "select g from generate_series(1, %d) g", rows);
    pthread_mutex_init(&load.mutex, NULL);
    pthread_cond_init(&load.changed, NULL);
    pthread_t rollbacker;
    const int started = pthread_create(&rollbacker, NULL, rollbacker_main, &load) == 0;
    for (int round = 1; started && round <= load.rounds; ++round)
    {
        SQLHSTMT stmt = NULL;
        if (!succeeded(odbc.SQLAllocHandle(SQL_HANDLE_STMT, s->dbc, &stmt)))
        {
            note_handle_failure(&load, "freeing thread", round, "SQLAllocHandle", SQL_HANDLE_DBC, s->dbc);
            continue;
        }
        if (!succeeded(odbc.SQLExecDirect(stmt, (SQLCHAR*)sql, SQL_NTS)))
        {
            note_handle_failure(&load, "freeing thread", round, "SQLExecDirect", SQL_HANDLE_STMT, stmt);
        }
        else
        {
            int read = 0;
            SQLRETURN rc;
            while ((rc = odbc.SQLFetch(stmt)) == SQL_SUCCESS)
            {
                ++read;
            }
            if (rc != SQL_NO_DATA &&
                (first_state_is(SQL_HANDLE_STMT, stmt, "HY010") || first_state_is(SQL_HANDLE_STMT, stmt, "24000") ||
                 first_state_is(SQL_HANDLE_STMT, stmt, "S1010")))
            {
                count_up(&load, 1);
            }
            else if (rc != SQL_NO_DATA || read != rows)
            {
                note_handle_failure(&load, "freeing thread", round, "SQLFetch", SQL_HANDLE_STMT, stmt);
            }
        }
        /* The handle of a failed free would still be the application's: its records are read from the connection. */
        const SQLRETURN freed = odbc.SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        if (freed != SQL_SUCCESS)
        {
            char what[64];
            snprintf(what, sizeof(what), "SQLFreeHandle answered %d", (int)freed);
            note_handle_failure(&load, "freeing thread", round, what, SQL_HANDLE_DBC, s->dbc);
        }
        count_up(&load, 0);
    }
    finish_load(&load);
    if (started)
    {
        pthread_join(rollbacker, NULL);
    }
    char summary[128];
    snprintf(summary, sizeof(summary), "frees=%ld closed=%ld errors=%ld", load.counts[0], load.counts[1], load.errors);
    report_load(&load, started, "the rolling-back thread", summary, out, result);
}

/* The other thread of an attrload: SQLAllocHandle and SQLFreeHandle of a statement until the setting thread is done;
   each must answer SQL_SUCCESS (one that answers SQL_SUCCESS_WITH_INFO is counted apart). */
static void* allocator_main(void* argument)
{
    struct HandleLoad* load = argument;
    for (int round = 1; !load_done(load); ++round)
    {
        SQLHSTMT stmt = NULL;
        const SQLRETURN allocated = odbc.SQLAllocHandle(SQL_HANDLE_STMT, load->dbc, &stmt);
        if (!succeeded(allocated))
        {
            note_handle_failure(load, "allocating thread", round, "SQLAllocHandle", SQL_HANDLE_DBC, load->dbc);
            continue;
        }
        const SQLRETURN freed = odbc.SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        if (!succeeded(freed))
        {
            note_handle_failure(load, "allocating thread", round, "SQLFreeHandle", SQL_HANDLE_DBC, load->dbc);
        }
        pthread_mutex_lock(&load->mutex);
        ++load->counts[0];
        load->counts[1] += (allocated == SQL_SUCCESS_WITH_INFO) + (freed == SQL_SUCCESS_WITH_INFO);
        pthread_mutex_unlock(&load->mutex);
    }
    return NULL;
}

/* attrload <rounds>: this thread sets SQL_ATTR_TXN_ISOLATION to SQL_TXN_READ_UNCOMMITTED that many times (each must
   answer SQL_SUCCESS_WITH_INFO: the driver raises the level, 01S02) while another thread allocates and frees
   statements of the connection. Prints "sets=<n> frees=<n> info=<n> errors=<n>" (the frees, the allocations and
   frees that answered SQL_SUCCESS_WITH_INFO, every failure), then a line for each of the first five failures. */
static void cmd_attrload(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                         struct CommandResult* result)
{
    UNUSED_ARGUMENTS;
    struct HandleLoad load;
    if (!start_load(&load, s, tokens[1]))
    {
        FAIL("attrload %s (and a connection)", tokens[1]);
    }
    pthread_mutex_init(&load.mutex, NULL);
    pthread_cond_init(&load.changed, NULL);
    pthread_t allocator;
    const int started = pthread_create(&allocator, NULL, allocator_main, &load) == 0;
    for (int round = 1; started && round <= load.rounds; ++round)
    {
        if (odbc.SQLSetConnectAttr(s->dbc, SQL_ATTR_TXN_ISOLATION, (SQLPOINTER)(SQLULEN)SQL_TXN_READ_UNCOMMITTED, 0) !=
            SQL_SUCCESS_WITH_INFO)
        {
            note_handle_failure(&load, "setting thread", round, "SQLSetConnectAttr", SQL_HANDLE_DBC, s->dbc);
        }
    }
    finish_load(&load);
    if (started)
    {
        pthread_join(allocator, NULL);
    }
    char summary[128];
    snprintf(summary, sizeof(summary), "sets=%d frees=%ld info=%ld errors=%ld", load.rounds, load.counts[0],
             load.counts[1], load.errors);
    report_load(&load, started, "the allocating thread", summary, out, result);
}

/* The server's notices one handle's records hold after a call: the rows named ("row <k>" at the text's end), each
   marked in rows[1..count], the COMMIT's ("at commit") and any other warning counted. */
struct Notices
{
    char* rows; /* 1 where the row's notice came, 2 where it came after the row was read */
    int count;
    int commit;
    int other;
};

static void read_notices(SQLSMALLINT handle_type, SQLHANDLE handle, struct Notices* notices, int read_through)
{
    for (SQLSMALLINT record = 1;; ++record)
    {
        SQLCHAR state[6] = {0};
        SQLINTEGER native = 0;
        SQLCHAR message[512] = {0};
        SQLSMALLINT length = 0;
        if (!succeeded(odbc.SQLGetDiagRec(handle_type, handle, record, state, &native, message,
                                          (SQLSMALLINT)sizeof(message), &length)))
        {
            return;
        }
        const char* text = (const char*)message;
        const char* row = strstr(text, "row ");
        const int k = row && strcmp((const char*)state, "01000") == 0 ? atoi(row + 4) : 0;
        if (k >= 1 && k <= notices->count && !notices->rows[k])
        {
            notices->rows[k] = k < read_through ? 2 : 1;
        }
        else if (strcmp((const char*)state, "01000") == 0 && strstr(text, "at commit"))
        {
            ++notices->commit;
        }
        else if (strncmp((const char*)state, "01", 2) == 0)
        {
            ++notices->other; /* a warning that is neither (an error is the call's result) */
        }
    }
}

/* Whether row k's mark is the one asked for (0: any mark). */
static int has_mark(const struct Notices* notices, int k, char mark)
{
    return mark ? notices->rows[k] == mark : notices->rows[k] != 0;
}

/* The rows with the mark (0: any mark), as ranges ("1-7,9"), or "none". */
static void format_rows(const struct Notices* notices, char mark, struct Text* out)
{
    int any = 0;
    for (int k = 1; k <= notices->count; ++k)
    {
        if (!has_mark(notices, k, mark))
        {
            continue;
        }
        int last = k;
        while (last < notices->count && has_mark(notices, last + 1, mark))
        {
            ++last;
        }
        text_printf(out, "%s%d", any ? "," : "", k);
        if (last > k)
        {
            text_printf(out, "-%d", last);
        }
        any = 1;
        k = last;
    }
    if (!any)
    {
        text_printf(out, "none");
    }
}

/* Fetches rows (all with a negative count) of the statement's one-column result, each checked against its number,
   the notices of the statement's records after each call collected. Returns the rows read, -1 after a failure, -2
   when the first fetch finds the cursor closed (HY010, 24000, or S1010 of ODBC 2). */
static int fetch_noticed(SQLHSTMT stmt, int first, int count, struct Notices* notices, struct Text* failure)
{
    int read = 0;
    for (; count < 0 || read < count; ++read)
    {
        const SQLRETURN rc = odbc.SQLFetch(stmt);
        read_notices(SQL_HANDLE_STMT, stmt, notices, first + read);
        if (rc == SQL_NO_DATA && count < 0)
        {
            return read;
        }
        if (rc == SQL_ERROR && read == 0 &&
            (first_state_is(SQL_HANDLE_STMT, stmt, "HY010") || first_state_is(SQL_HANDLE_STMT, stmt, "24000") ||
             first_state_is(SQL_HANDLE_STMT, stmt, "S1010")))
        {
            return -2;
        }
        SQLINTEGER value = 0;
        SQLLEN indicator = 0;
        if (!succeeded(rc) || !succeeded(odbc.SQLGetData(stmt, 1, SQL_C_SLONG, &value, 0, &indicator)) ||
            value != first + read)
        {
            format_result(rc, SQL_HANDLE_STMT, stmt, failure);
            text_printf(failure, " at row %d (read %d)", first + read, (int)value);
            return -1;
        }
    }
    return read;
}

/* commitnotices <rows> <read before> plain|noisy: in manual-commit mode, with a row of the session's table
   zv_commit_notice inserted before (whose deferred constraint trigger raises the NOTICE "at commit" at the COMMIT),
   the current statement runs `select g from generate_series(1, <rows>) g` (noisy: each row's value through
   pg_temp.zv_row_note, which raises the NOTICE "row <g>"), reads that many rows, then SQLEndTran(SQL_COMMIT), then
   reads the rest. Prints "endtran=<result> commit=<n> rows=<rows>" (the COMMIT's result, its records: the trigger's
   notices, the rows whose notices it holds), then "statement rows=<n>[ closed] notices=<rows> late=<rows> other=<n>"
   (the rows read, "closed" when the first fetch after the COMMIT found the cursor closed, the rows whose notices the
   statement's own calls held, those among them that came after their row was read, any other record); <rows> as
   ranges ("1-40"), or "none". */
static void cmd_commitnotices(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                              struct CommandResult* result)
{
    UNUSED_ARGUMENTS;
    const int rows = atoi(tokens[1]);
    const int before = atoi(tokens[2]);
    const int noisy = strcmp(tokens[3], "noisy") == 0;
    if (rows < 1 || before < 1 || before > rows || (!noisy && strcmp(tokens[3], "plain") != 0) || !s->stmt)
    {
        FAIL("commitnotices %s %s %s (and a statement)", tokens[1], tokens[2], tokens[3]);
    }
    char sql[128];
    snprintf(sql, sizeof(sql),
             noisy ? "select pg_temp.zv_row_note(g) from generate_series(1, %d) g"
                   : "select g from generate_series(1, %d) g",
             rows);
    struct Notices statement = {calloc((size_t)rows + 1, 1), rows, 0, 0};
    struct Notices connection = {calloc((size_t)rows + 1, 1), rows, 0, 0};
    struct Text failure = {0};
    SQLRETURN rc = odbc.SQLExecDirect(s->stmt, (SQLCHAR*)sql, SQL_NTS);
    read_notices(SQL_HANDLE_STMT, s->stmt, &statement, 1);
    int read = -1;
    int closed = 0;
    if (!succeeded(rc))
    {
        format_result(rc, SQL_HANDLE_STMT, s->stmt, &failure);
        text_printf(&failure, " at the execution");
    }
    else
    {
        read = fetch_noticed(s->stmt, 1, before, &statement, &failure);
    }
    if (read >= 0)
    {
        rc = odbc.SQLEndTran(SQL_HANDLE_DBC, s->dbc, SQL_COMMIT);
        struct Text answer = {0};
        format_result(rc, SQL_HANDLE_DBC, s->dbc, &answer);
        read_notices(SQL_HANDLE_DBC, s->dbc, &connection, 0);
        text_printf(out, "endtran=%s commit=%d rows=", answer.data ? strtok(answer.data, " ") : "?", connection.commit);
        format_rows(&connection, 0, out);
        text_printf(out, "%s\n", connection.other ? " other records" : "");
        free(answer.data);
        const int rest_read = fetch_noticed(s->stmt, before + 1, -1, &statement, &failure);
        closed = rest_read == -2;
        read = rest_read == -1 ? -1 : read + (closed ? 0 : rest_read);
    }
    odbc.SQLFreeStmt(s->stmt, SQL_CLOSE);
    if (read < 0)
    {
        text_printf(out, "failed: %s\n", failure.data ? failure.data : "");
    }
    else
    {
        text_printf(out, "statement rows=%d%s notices=", read, closed ? " closed" : "");
        format_rows(&statement, 0, out);
        text_printf(out, " late=");
        format_rows(&statement, 2, out);
        text_printf(out, " other=%d\n", statement.other + statement.commit);
    }
    free(failure.data);
    free(statement.rows);
    free(connection.rows);
    result->handle = NULL;
    result->rc = SQL_SUCCESS;
}

CommandFunction* find_handle_load_command(const char* name, int* min_tokens)
{
    static const struct Command commands[] = {
        {"cancelload", cmd_cancelload, 2},
        {"freeload", cmd_freeload, 3},
        {"attrload", cmd_attrload, 2},
        {"commitnotices", cmd_commitnotices, 4},
    };
    return find_in_commands(commands, sizeof(commands) / sizeof(commands[0]), name, min_tokens);
}
