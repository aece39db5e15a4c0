/* The client's load of a connection's statements prepared, executed and freed again and again (`statementload`), as a
   long-running application or a pool runs them on one connection. */
#include "Client.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum
{
    STATEMENT_REPORTED_FAILURES = 5 /* failures described in the output (all are counted) */
};

/* The counts of one load and the first failures described. */
struct StatementLoad
{
    int rounds;
    long errors;
    struct Text failures;
};

static void note_statement_failure(struct StatementLoad* load, int round, const char* what, SQLHSTMT stmt)
{
    if (load->errors++ < STATEMENT_REPORTED_FAILURES)
    {
        text_printf(&load->failures, "round %d: %s", round, what);
        append_record_summaries(&load->failures, SQL_HANDLE_STMT, stmt);
        text_append(&load->failures, "\n", 1);
    }
}

/* The call of the text on the statement: SQLPrepare(W) or SQLExecDirect(W). */
static SQLRETURN call_text(SQLHSTMT stmt, const char* call, const char* text)
{
    const int wide = call[strlen(call) - 1] == 'w';
    const int prepare = strncmp(call, "prepare", 7) == 0;
    if (!wide)
    {
        return prepare ? odbc.SQLPrepare(stmt, (SQLCHAR*)text, SQL_NTS)
                       : odbc.SQLExecDirect(stmt, (SQLCHAR*)text, SQL_NTS);
    }
    SQLWCHAR* units = utf8_to_wide(text, strlen(text), NULL);
    const SQLRETURN rc = prepare ? odbc.SQLPrepareW(stmt, units, SQL_NTS) : odbc.SQLExecDirectW(stmt, units, SQL_NTS);
    free(units);
    return rc;
}

/* After an execution: its rows read to their end, then its cursor closed; the failing call's name, or NULL. */
static const char* read_away(SQLHSTMT stmt)
{
    SQLSMALLINT columns = 0;
    if (!succeeded(odbc.SQLNumResultCols(stmt, &columns)))
    {
        return "SQLNumResultCols";
    }
    SQLRETURN fetched = SQL_NO_DATA;
    while (columns > 0 && succeeded(fetched = odbc.SQLFetch(stmt)))
    {
    }
    if (fetched != SQL_NO_DATA)
    {
        return "SQLFetch";
    }
    return succeeded(odbc.SQLFreeStmt(stmt, SQL_CLOSE)) ? NULL : "SQLFreeStmt CLOSE";
}

/* An execution's answer that lets the round go on: SQL_NO_DATA is a searched UPDATE or DELETE that met no row. */
static int executed(SQLRETURN rc)
{
    return succeeded(rc) || rc == SQL_NO_DATA;
}

/* One round's call of the text (SQLExecute after a prepare unless only_execute, which executes the statement prepared
   before), its rows read away; the failing call's name, or NULL. */
static const char* run_round(SQLHSTMT stmt, const char* call, const char* text, int only_execute)
{
    const int prepare = strncmp(call, "prepare", 7) == 0;
    if (!only_execute && !(prepare ? succeeded : executed)(call_text(stmt, call, text)))
    {
        return call;
    }
    if ((only_execute || prepare) && !executed(odbc.SQLExecute(stmt)))
    {
        return "SQLExecute";
    }
    return read_away(stmt);
}

/* statementload <rounds> handles|handle|executions prepare|preparew|exec|execw <text>: `rounds` rounds, the text's
   "{i}" replaced by the round number (from 1). handles: each round a new statement of the connection gets the call,
   SQLExecute after a prepare, its rows read to their end, and is freed with SQLFreeHandle; handle: the session's
   current statement (its bound parameters and parameter sets apply) gets the call each round, SQLExecute after a
   prepare, its rows read and its cursor closed; executions: the current statement is prepared once (prepare or
   preparew, "{i}" as 1) and executed each round, its rows read and its cursor closed. Prints
   "rounds=<n> errors=<n>", then a line for each of the first five failures with the statement's records. */
static void cmd_statementload(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                              struct CommandResult* result)
{
    const int rounds = atoi(tokens[1]);
    const char* mode = tokens[2];
    const char* call = tokens[3];
    const int handles = strcmp(mode, "handles") == 0;
    const int executions = strcmp(mode, "executions") == 0;
    const int known_call = strcmp(call, "prepare") == 0 || strcmp(call, "preparew") == 0 ||
                           (!executions && (strcmp(call, "exec") == 0 || strcmp(call, "execw") == 0));
    if (rounds < 1 || !(handles || executions || strcmp(mode, "handle") == 0) || !known_call || s->dbc == NULL ||
        (!handles && s->stmt == NULL))
    {
        FAIL("statementload %s %s %s (and a connection, and a statement but for handles)", tokens[1], mode, call);
    }
    /* The text is the rest of the line after the call, its blanks kept. */
    const char* text = rest;
    for (int skipped = 0; skipped < 3; ++skipped)
    {
        text += strcspn(text, " \t");
        text += strspn(text, " \t");
    }
    (void)count;
    struct StatementLoad load;
    memset(&load, 0, sizeof(load));
    load.rounds = rounds;
    if (executions)
    {
        char* first = expand_pattern(text, 1);
        if (!succeeded(call_text(s->stmt, call, first)))
        {
            note_statement_failure(&load, 0, call, s->stmt);
        }
        free(first);
    }
    for (int round = 1; round <= rounds && !(executions && load.errors > 0 && round == 1); ++round)
    {
        char* sql = expand_pattern(text, round);
        SQLHSTMT stmt = s->stmt;
        if (handles && !succeeded(odbc.SQLAllocHandle(SQL_HANDLE_STMT, s->dbc, &stmt)))
        {
            note_statement_failure(&load, round, "SQLAllocHandle", NULL);
            free(sql);
            continue;
        }
        const char* failed = run_round(stmt, call, sql, executions);
        if (failed)
        {
            note_statement_failure(&load, round, failed, stmt);
            odbc.SQLFreeStmt(stmt, SQL_CLOSE);
        }
        if (handles && !succeeded(odbc.SQLFreeHandle(SQL_HANDLE_STMT, stmt)))
        {
            note_statement_failure(&load, round, "SQLFreeHandle", NULL);
        }
        free(sql);
    }
    text_printf(out, "rounds=%d errors=%ld\n", load.rounds, load.errors);
    text_append(out, load.failures.data ? load.failures.data : "", load.failures.length);
    free(load.failures.data);
    result->handle = NULL;
    result->rc = SQL_SUCCESS;
}

CommandFunction* find_statement_load_command(const char* name, int* min_tokens)
{
    static const struct Command commands[] = {
        {"statementload", cmd_statementload, 5},
    };
    return find_in_commands(commands, sizeof(commands) / sizeof(commands[0]), name, min_tokens);
}
