/* The data-file client's second connection, which holds an advisory lock so that a query of the session's connection
   waits on the server for as long as the file wants (no timing), watches for that wait from outside, and runs
   statements of its own beside the session's (what the session's transaction locks). */
#include "Client.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

enum
{
    AWAIT_BOUND_SECONDS = 30, /* how long awaitlock waits for a backend to wait for the lock */
    AWAIT_PAUSE_MS = 10       /* between two looks */
};

/* The second connection, made at its first use with the last connect's string (or the command line's) in an
   environment of its own (so that `odbcversion` stays free to change the session's). 0, or the result of the call
   that failed, with the reason in out. */
static int open_holder(struct Session* s, struct Text* out, struct CommandResult* result)
{
    if (s->holder_stmt)
    {
        return 0;
    }
    const char* text = s->connection_text ? s->connection_text : s->base_connection;
    SQLSMALLINT length = 0;
    result->handle_type = SQL_HANDLE_DBC;
    result->handle = NULL;
    SQLRETURN rc = odbc.SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &s->holder_env);
    if (succeeded(rc))
    {
        rc = odbc.SQLSetEnvAttr(s->holder_env, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0);
    }
    if (succeeded(rc))
    {
        rc = odbc.SQLAllocHandle(SQL_HANDLE_DBC, s->holder_env, &s->holder_dbc);
    }
    if (succeeded(rc))
    {
        result->handle = s->holder_dbc;
        rc = odbc.SQLDriverConnect(s->holder_dbc, NULL, (SQLCHAR*)text, SQL_NTS, NULL, 0, &length, SQL_DRIVER_NOPROMPT);
    }
    if (succeeded(rc))
    {
        rc = odbc.SQLAllocHandle(SQL_HANDLE_STMT, s->holder_dbc, &s->holder_stmt);
    }
    if (!succeeded(rc))
    {
        text_printf(out, "the second connection failed\n");
        result->rc = rc;
        return -1;
    }
    return 0;
}

void close_holder(struct Session* s)
{
    if (s->holder_stmt)
    {
        odbc.SQLFreeHandle(SQL_HANDLE_STMT, s->holder_stmt);
        odbc.SQLDisconnect(s->holder_dbc);
    }
    if (s->holder_dbc)
    {
        odbc.SQLFreeHandle(SQL_HANDLE_DBC, s->holder_dbc);
    }
    if (s->holder_env)
    {
        odbc.SQLFreeHandle(SQL_HANDLE_ENV, s->holder_env);
    }
    s->holder_stmt = NULL;
    s->holder_dbc = NULL;
    s->holder_env = NULL;
}

/* The key of a command: a positive number, or -1. */
static long lock_key(const char* token)
{
    char* end = NULL;
    const long key = strtol(token, &end, 10);
    return end != token && *end == '\0' && key > 0 ? key : -1;
}

/* Runs the statement on the second connection and reads column 1 of its first row as a number into *value (when
   given); the cursor is closed again. The result is the last call's, on the second connection's statement. */
static void holder_query(struct Session* s, const char* sql, long* value, struct CommandResult* result)
{
    result->handle_type = SQL_HANDLE_STMT;
    result->handle = s->holder_stmt;
    result->rc = odbc.SQLExecDirect(s->holder_stmt, (SQLCHAR*)sql, SQL_NTS);
    if (succeeded(result->rc))
    {
        result->rc = odbc.SQLFetch(s->holder_stmt);
    }
    if (succeeded(result->rc) && value)
    {
        char cell[32] = "";
        SQLLEN length = 0;
        result->rc = odbc.SQLGetData(s->holder_stmt, 1, SQL_C_CHAR, cell, sizeof(cell), &length);
        *value = atol(cell);
    }
    if (succeeded(result->rc))
    {
        result->rc = odbc.SQLFreeStmt(s->holder_stmt, SQL_CLOSE);
    }
}

/* hold <key>, release <key>: the second connection takes (waiting for it) or gives back the session-level advisory
   lock of the key. */
static void cmd_hold(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                     struct CommandResult* result)
{
    UNUSED_ARGUMENTS;
    const long key = lock_key(tokens[1]);
    if (key < 0)
    {
        FAIL("%s %s: no lock key", tokens[0], tokens[1]);
    }
    if (open_holder(s, out, result) != 0)
    {
        return;
    }
    char sql[96];
    snprintf(sql, sizeof(sql), "select pg_advisory_%s(%ld)", strcmp(tokens[0], "hold") == 0 ? "lock" : "unlock", key);
    holder_query(s, sql, NULL, result);
}

/* awaitlock <key>: looks every AWAIT_PAUSE_MS from the second connection until a backend waits for the advisory lock
   of the key (a query of the session's connection has reached it on the server); after AWAIT_BOUND_SECONDS the file
   fails. */
static void cmd_awaitlock(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                          struct CommandResult* result)
{
    UNUSED_ARGUMENTS;
    const long key = lock_key(tokens[1]);
    if (key < 0)
    {
        FAIL("awaitlock %s: no lock key", tokens[1]);
    }
    if (open_holder(s, out, result) != 0)
    {
        return;
    }
    char sql[160];
    snprintf(sql, sizeof(sql),
             "select count(*) from pg_locks where locktype = 'advisory' and not granted and classid = 0 and "
             "objid = %ld",
             key);
    const struct timespec pause = {0, AWAIT_PAUSE_MS * 1000000L};
    for (long waited = 0; waited < AWAIT_BOUND_SECONDS * 1000L; waited += AWAIT_PAUSE_MS)
    {
        long waiting = 0;
        holder_query(s, sql, &waiting, result);
        if (!succeeded(result->rc) || waiting > 0)
        {
            return;
        }
        nanosleep(&pause, NULL);
    }
    FAIL("no backend waited for lock %ld within %d s", key, AWAIT_BOUND_SECONDS);
}

/* second <statement>: the statement on the second connection (autocommit), its rows fetched to their end; prints
   rows=<n> when it gave a result set. The result is the last call's, on the second connection's statement. */
static void cmd_second(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                       struct CommandResult* result)
{
    UNUSED_ARGUMENTS;
    if (open_holder(s, out, result) != 0)
    {
        return;
    }
    result->handle_type = SQL_HANDLE_STMT;
    result->handle = s->holder_stmt;
    result->rc = odbc.SQLExecDirect(s->holder_stmt, (SQLCHAR*)rest, SQL_NTS);
    SQLSMALLINT columns = 0;
    if (succeeded(result->rc))
    {
        result->rc = odbc.SQLNumResultCols(s->holder_stmt, &columns);
    }
    if (succeeded(result->rc) && columns > 0)
    {
        long rows = 0;
        while (succeeded(result->rc = odbc.SQLFetch(s->holder_stmt)))
        {
            ++rows;
        }
        if (result->rc != SQL_NO_DATA)
        {
            return;
        }
        text_printf(out, "rows=%ld\n", rows);
    }
    if (succeeded(result->rc) || result->rc == SQL_NO_DATA)
    {
        result->rc = odbc.SQLFreeStmt(s->holder_stmt, SQL_CLOSE);
    }
}

CommandFunction* find_hold_command(const char* name, int* min_tokens)
{
    if (strcmp(name, "hold") == 0 || strcmp(name, "release") == 0)
    {
        *min_tokens = 2;
        return cmd_hold;
    }
    if (strcmp(name, "awaitlock") == 0)
    {
        *min_tokens = 2;
        return cmd_awaitlock;
    }
    if (strcmp(name, "second") == 0)
    {
        *min_tokens = 2;
        return cmd_second;
    }
    return NULL;
}
