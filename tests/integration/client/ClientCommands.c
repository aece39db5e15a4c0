/* The client's commands for statements, asynchronous execution, cancellation, catalog functions and diagnostics; the
   fetching ones are in ClientFetch.c, those of connections and attributes in ClientConnection.c, those of parameters
   in ClientParameters.c. */
#include "Client.h"

#include <fenv.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <valgrind/memcheck.h>

static void sleep_ms(int ms)
{
    struct timespec pause = {ms / 1000, (long)(ms % 1000) * 1000000L};
    nanosleep(&pause, NULL);
}

/* The calls `poll` repeats: the statement text or the catalog arguments are kept in the session. */
static SQLRETURN repeat_exec(struct Session* s)
{
    return odbc.SQLExecDirect(s->stmt, (SQLCHAR*)s->repeat_text, SQL_NTS);
}

static SQLRETURN repeat_execw(struct Session* s)
{
    SQLWCHAR* wide = utf8_to_wide(s->repeat_text, strlen(s->repeat_text), NULL);
    SQLRETURN rc = odbc.SQLExecDirectW(s->stmt, wide, SQL_NTS);
    free(wide);
    return rc;
}

static SQLRETURN repeat_prepare(struct Session* s)
{
    return odbc.SQLPrepare(s->stmt, (SQLCHAR*)s->repeat_text, SQL_NTS);
}

static SQLRETURN repeat_preparew(struct Session* s)
{
    SQLWCHAR* wide = utf8_to_wide(s->repeat_text, strlen(s->repeat_text), NULL);
    SQLRETURN rc = odbc.SQLPrepareW(s->stmt, wide, SQL_NTS);
    free(wide);
    return rc;
}

static SQLRETURN repeat_execute(struct Session* s)
{
    return odbc.SQLExecute(s->stmt);
}

static SQLCHAR* catalog_argument(struct Session* s, int i)
{
    return (SQLCHAR*)s->repeat_args[i];
}

static SQLRETURN repeat_tables(struct Session* s)
{
    return odbc.SQLTables(s->stmt, catalog_argument(s, 0), SQL_NTS, catalog_argument(s, 1), SQL_NTS,
                          catalog_argument(s, 2), SQL_NTS, catalog_argument(s, 3), SQL_NTS);
}

static SQLRETURN repeat_columns(struct Session* s)
{
    return odbc.SQLColumns(s->stmt, catalog_argument(s, 0), SQL_NTS, catalog_argument(s, 1), SQL_NTS,
                           catalog_argument(s, 2), SQL_NTS, catalog_argument(s, 3), SQL_NTS);
}

/* SQLTablesW or SQLColumnsW of the remembered arguments as SQLWCHAR text (NTS) of the client's conversion (lone
   surrogates kept), NULL staying NULL. */
static SQLRETURN call_wide_catalog(struct Session* s, __typeof__(SQLTablesW)* function)
{
    SQLWCHAR* arguments[4];
    for (int i = 0; i < 4; ++i)
    {
        const char* text = s->repeat_args[i];
        arguments[i] = text ? utf8_to_wide(text, strlen(text), NULL) : NULL;
    }
    SQLRETURN rc =
        function(s->stmt, arguments[0], SQL_NTS, arguments[1], SQL_NTS, arguments[2], SQL_NTS, arguments[3], SQL_NTS);
    for (int i = 0; i < 4; ++i)
    {
        free(arguments[i]);
    }
    return rc;
}

static SQLRETURN repeat_tablesw(struct Session* s)
{
    return call_wide_catalog(s, odbc.SQLTablesW);
}

static SQLRETURN repeat_columnsw(struct Session* s)
{
    return call_wide_catalog(s, odbc.SQLColumnsW);
}

static void remember(struct Session* s, SQLRETURN (*repeat)(struct Session*), const char* text, int count,
                     char** tokens)
{
    free(s->repeat_text);
    s->repeat_text = text ? strdup(text) : NULL;
    for (int i = 0; i < 4; ++i)
    {
        free(s->repeat_args[i]);
        s->repeat_args[i] = i + 1 < count && strcmp(tokens[i + 1], "NULL") != 0 ? strdup(tokens[i + 1]) : NULL;
    }
    s->repeat = repeat;
}

#define STATEMENT_COMMAND(NAME, REPEAT, TEXT)                                                                          \
    static void NAME(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,                  \
                     struct CommandResult* result)                                                                     \
    {                                                                                                                  \
        (void)out, (void)rest;                                                                                         \
        remember(s, REPEAT, TEXT, count, tokens);                                                                      \
        result->rc = REPEAT(s);                                                                                        \
    }
/* exec|execw|prepare|preparew <statement text to the end of the line>, execute, tables and columns with four
   arguments (NULL for a null pointer). */
STATEMENT_COMMAND(cmd_exec, repeat_exec, rest)
STATEMENT_COMMAND(cmd_execw, repeat_execw, rest)
STATEMENT_COMMAND(cmd_prepare, repeat_prepare, rest)
STATEMENT_COMMAND(cmd_preparew, repeat_preparew, rest)
STATEMENT_COMMAND(cmd_execute, repeat_execute, NULL)
STATEMENT_COMMAND(cmd_tables, repeat_tables, NULL)
STATEMENT_COMMAND(cmd_columns, repeat_columns, NULL)
STATEMENT_COMMAND(cmd_tablesw, repeat_tablesw, NULL)
STATEMENT_COMMAND(cmd_columnsw, repeat_columnsw, NULL)

/* sized exec|execw|prepare|preparew|nativesql|nativesqlw <text>: the function with the text, a token with its escapes
   (\x00 kept), and its length given (bytes, or SQLWCHAR units for the wide forms), never SQL_NTS. */
static void cmd_sized(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                      struct CommandResult* result)
{
    (void)count, (void)rest;
    const char* function = tokens[1];
    const char* text = tokens[2];
    const size_t bytes = token_bytes(text);
    const size_t name = strlen(function);
    const int wide = name > 0 && function[name - 1] == 'w';
    if (strncmp(function, "nativesql", 9) == 0 && name == 9u + (size_t)wide)
    {
        native_sql(s, text, bytes, 1, out, result, wide);
        return;
    }
    const int direct = strncmp(function, "exec", 4) == 0 && name == 4u + (size_t)wide;
    if (!direct && !(strncmp(function, "prepare", 7) == 0 && name == 7u + (size_t)wide))
    {
        FAIL("sized %s: exec, execw, prepare, preparew, nativesql or nativesqlw", function);
    }
    if (wide)
    {
        size_t units = 0;
        SQLWCHAR* wide_text = utf8_to_wide(text, bytes, &units);
        result->rc = direct ? odbc.SQLExecDirectW(s->stmt, wide_text, (SQLINTEGER)units)
                            : odbc.SQLPrepareW(s->stmt, wide_text, (SQLINTEGER)units);
        free(wide_text);
    }
    else
    {
        result->rc = direct ? odbc.SQLExecDirect(s->stmt, (SQLCHAR*)text, (SQLINTEGER)bytes)
                            : odbc.SQLPrepare(s->stmt, (SQLCHAR*)text, (SQLINTEGER)bytes);
    }
}

/* poll: calls the last statement function again while it returns STILL_EXECUTING (at most 30 s); prints how it
   ended only through the result. "poll once" calls it once. */
static void cmd_poll(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                     struct CommandResult* result)
{
    (void)rest;
    if (!s->repeat)
    {
        FAIL("nothing to poll");
    }
    int once = count > 1 && strcmp(tokens[1], "once") == 0;
    for (int waited = 0; waited < 30000; ++waited)
    {
        result->rc = s->repeat(s);
        if (result->rc != SQL_STILL_EXECUTING || once)
        {
            return;
        }
        sleep_ms(1);
    }
}

static void* canceller_main(void* argument)
{
    struct Session* s = argument;
    sleep_ms(s->cancel_delay_ms);
    s->cancel_result = odbc.SQLCancel(s->stmt);
    return NULL;
}

/* cancel: SQLCancel now; "cancel after <ms>": from a second thread after the delay, the next command running
   meanwhile; `join` waits for that thread and reports its SQLCancel's result. */
static void cmd_cancel(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                       struct CommandResult* result)
{
    (void)rest;
    if (count == 2 && strcmp(tokens[1], "running") == 0)
    {
        /* The statement runs on another thread, whose failure may post its records on the handle at any moment after
           the cancel: the result is SQLCancel's return code alone. */
        result->rc = odbc.SQLCancel(s->stmt);
        result->handle = NULL;
        return;
    }
    if (count < 3)
    {
        result->rc = odbc.SQLCancel(s->stmt);
        return;
    }
    if (s->canceller_running)
    {
        FAIL("a canceller is running");
    }
    s->cancel_delay_ms = atoi(tokens[2]);
    s->cancel_result = SQL_ERROR;
    if (pthread_create(&s->canceller, NULL, canceller_main, s) != 0)
    {
        FAIL("no thread");
    }
    s->canceller_running = 1;
    result->rc = SQL_SUCCESS;
}

static void cmd_join(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                     struct CommandResult* result)
{
    UNUSED_ARGUMENTS;
    if (!s->canceller_running)
    {
        FAIL("no canceller");
    }
    pthread_join(s->canceller, NULL);
    s->canceller_running = 0;
    result->rc = s->cancel_result;
    result->handle = NULL; /* the statement's records are those of the call the cancel ended */
}

static void cmd_sleep(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                      struct CommandResult* result)
{
    UNUSED_ARGUMENTS;
    (void)s;
    sleep_ms(atoi(tokens[1]));
    result->rc = SQL_SUCCESS;
}

/* Under valgrind's memcheck, a leak check now, in memcheck's output: what the process holds while it runs, before the
   exit frees it; "added": only the loss records that grew since the check before, with their growth. Elsewhere
   nothing. */
static void cmd_leakcheck(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                          struct CommandResult* result)
{
    UNUSED_ARGUMENTS;
    (void)s;
    if (count > 1 && strcmp(tokens[1], "added") == 0)
    {
        VALGRIND_DO_ADDED_LEAK_CHECK;
    }
    else
    {
        VALGRIND_DO_LEAK_CHECK;
    }
    result->rc = SQL_SUCCESS;
    result->handle = NULL;
}

/* The floating-point exception flags by the names fp takes and prints. */
static const struct
{
    const char* name;
    int flag;
} FP_FLAGS[] = {
    {"INEXACT", FE_INEXACT},     {"UNDERFLOW", FE_UNDERFLOW}, {"OVERFLOW", FE_OVERFLOW},
    {"DIVBYZERO", FE_DIVBYZERO}, {"INVALID", FE_INVALID},
};

/* fp <flags> <command...>: the command with exactly <flags> raised in the client's floating-point environment
   ("none" or names joined by commas); its output, then "fp <flags>" with what is raised right after it. The driver
   must give back the caller's flags whatever it computed. */
static void cmd_fp(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                   struct CommandResult* result)
{
    int flags = 0;
    if (strcmp(tokens[1], "none") != 0)
    {
        char names[128];
        snprintf(names, sizeof names, "%s", tokens[1]);
        for (char* name = strtok(names, ","); name; name = strtok(NULL, ","))
        {
            size_t i = 0;
            while (i < sizeof(FP_FLAGS) / sizeof(FP_FLAGS[0]) && strcmp(FP_FLAGS[i].name, name) != 0)
            {
                ++i;
            }
            if (i == sizeof(FP_FLAGS) / sizeof(FP_FLAGS[0]))
            {
                FAIL("floating-point flag %s", name);
            }
            flags |= FP_FLAGS[i].flag;
        }
    }
    /* The inner command's own text: the rest after the flags and after the inner command's name. */
    const char* inner = rest + strcspn(rest, " \t");
    inner += strspn(inner, " \t");
    const char* inner_rest = inner + strcspn(inner, " \t");
    inner_rest += strspn(inner_rest, " \t");
    feclearexcept(FE_ALL_EXCEPT);
    if (flags)
    {
        feraiseexcept(flags);
    }
    const int known = run_command(s, count - 2, tokens + 2, inner_rest, out, result);
    const int raised = fetestexcept(FE_ALL_EXCEPT);
    feclearexcept(FE_ALL_EXCEPT);
    if (known != 0)
    {
        FAIL("unknown command %s", tokens[2]);
    }
    text_printf(out, "fp");
    const char* separator = " ";
    for (size_t i = 0; i < sizeof(FP_FLAGS) / sizeof(FP_FLAGS[0]); ++i)
    {
        if (raised & FP_FLAGS[i].flag)
        {
            text_printf(out, "%s%s", separator, FP_FLAGS[i].name);
            separator = ",";
        }
    }
    text_printf(out, "%s\n", raised ? "" : " none");
}

static void cmd_close(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                      struct CommandResult* result)
{
    UNUSED_ARGUMENTS;
    result->rc = odbc.SQLCloseCursor(s->stmt);
}

/* cursorname <name> [<times>]: SQLSetCursorName (the name's bytes as given, repeated that many times, NTS). */
static void cmd_cursorname(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                           struct CommandResult* result)
{
    (void)rest, (void)out;
    const int times = count > 2 ? atoi(tokens[2]) : 1;
    struct Text name = {0};
    for (int i = 0; i < times; ++i)
    {
        text_append(&name, tokens[1], strlen(tokens[1]));
    }
    text_append(&name, "", 0);
    result->rc = odbc.SQLSetCursorName(s->stmt, (SQLCHAR*)name.data, SQL_NTS);
    free(name.data);
}

static void cmd_moreresults(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                            struct CommandResult* result)
{
    UNUSED_ARGUMENTS;
    result->rc = odbc.SQLMoreResults(s->stmt);
}

/* After a successful free of the current statement: the session has none until newstmt or usestmt, and a freed
   statement has no records to list. */
static void forget_freed_statement(struct Session* s, struct CommandResult* result)
{
    if (succeeded(result->rc))
    {
        s->stmt = NULL;
        release_bindings(s);
        s->rowset = 0;
        s->paramset = 0;
        result->handle = NULL;
    }
}

/* freestmt CLOSE|UNBIND|RESET_PARAMS|DROP; DROP frees the statement as freehandle does. */
static void cmd_freestmt(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                         struct CommandResult* result)
{
    (void)count, (void)rest;
    SQLUSMALLINT option = strcmp(tokens[1], "CLOSE") == 0    ? SQL_CLOSE
                          : strcmp(tokens[1], "UNBIND") == 0 ? SQL_UNBIND
                          : strcmp(tokens[1], "DROP") == 0   ? SQL_DROP
                                                             : SQL_RESET_PARAMS;
    if (strcmp(tokens[1], "CLOSE") != 0 && strcmp(tokens[1], "UNBIND") != 0 && strcmp(tokens[1], "RESET_PARAMS") != 0 &&
        strcmp(tokens[1], "DROP") != 0)
    {
        FAIL("freestmt %s", tokens[1]);
    }
    if (SQL_DROP == option && !s->stmt)
    {
        FAIL("freestmt DROP without a statement");
    }
    result->rc = odbc.SQLFreeStmt(s->stmt, option);
    if (SQL_DROP == option)
    {
        forget_freed_statement(s, result);
    }
}

/* freehandle: SQLFreeHandle of the current statement alone; the session has none until newstmt or usestmt. */
static void cmd_freehandle(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                           struct CommandResult* result)
{
    UNUSED_ARGUMENTS;
    if (!s->stmt)
    {
        FAIL("freehandle without a statement");
    }
    result->rc = odbc.SQLFreeHandle(SQL_HANDLE_STMT, s->stmt);
    forget_freed_statement(s, result);
}

/* newstmt: a statement allocated (the one before freed), its bindings and rowset gone. */
static void cmd_newstmt(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                        struct CommandResult* result)
{
    UNUSED_ARGUMENTS;
    result->rc = s->stmt ? odbc.SQLFreeHandle(SQL_HANDLE_STMT, s->stmt) : SQL_SUCCESS;
    s->stmt = NULL;
    release_bindings(s);
    s->rowset = 0;
    s->row_wise = 0; /* the new statement binds column-wise: its bindings must not point into rows freed above */
    s->paramset = 0;
    if (succeeded(result->rc))
    {
        result->rc = odbc.SQLAllocHandle(SQL_HANDLE_STMT, s->dbc, &s->stmt);
        result->handle = s->stmt;
    }
    else
    {
        use_dbc(s, result);
    }
}

/* usestmt <n>: statement n (1 to MAX_STATEMENTS) of the connection becomes the current one, allocated on first use;
   the one before stays as it is (its cursor, its prepared text) but loses its column bindings and bound parameters,
   whose buffers are the session's and serve the current statement from now on. */
static void cmd_usestmt(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                        struct CommandResult* result)
{
    UNUSED_ARGUMENTS;
    int number = atoi(tokens[1]);
    if (number < 1 || number > MAX_STATEMENTS)
    {
        FAIL("statement %s", tokens[1]);
    }
    int current = s->current ? s->current : 1;
    if (number == current && s->stmt)
    {
        return;
    }
    if (s->stmt)
    {
        odbc.SQLFreeStmt(s->stmt, SQL_UNBIND);
        odbc.SQLFreeStmt(s->stmt, SQL_RESET_PARAMS);
    }
    release_bindings(s);
    s->rowset = 0;
    s->paramset = 0;
    s->parked[current] = s->stmt;
    s->stmt = s->parked[number];
    s->parked[number] = NULL;
    s->current = number;
    if (!s->stmt)
    {
        result->rc = odbc.SQLAllocHandle(SQL_HANDLE_STMT, s->dbc, &s->stmt);
        result->handle = s->stmt;
        if (!succeeded(result->rc))
        {
            use_dbc(s, result);
        }
    }
}

/* The statements usestmt parked, freed (disconnect, the end of the session). */
void free_parked_statements(struct Session* s)
{
    for (int i = 0; i <= MAX_STATEMENTS; ++i)
    {
        if (s->parked[i])
        {
            odbc.SQLFreeHandle(SQL_HANDLE_STMT, s->parked[i]);
            s->parked[i] = NULL;
        }
    }
}

/* The names of the driver's own exception and message records: no diagnostic record may show them (a record that
   does carries the driver's internal form of an error instead of its message). */
static const char* const INTERNAL_NAMES[] = {"ErrorException", "MessageKey", "LocalizableDiagnostic", "Unformatted"};

/* diag [dbc] [first]: every record of the statement (or connection): SQLSTATE, native code and text; with first only
   the first record is printed (an error comes before the warnings). Every record is read, and one whose text holds
   an internal name adds a line saying so. */
static void cmd_diag(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                     struct CommandResult* result)
{
    (void)rest;
    int first_only = 0;
    for (int i = 1; i < count; ++i)
    {
        if (strcmp(tokens[i], "dbc") == 0)
        {
            use_dbc(s, result);
        }
        else if (strcmp(tokens[i], "first") == 0)
        {
            first_only = 1;
        }
    }
    struct Text internal = {0};
    for (SQLSMALLINT record = 1;; ++record)
    {
        SQLCHAR state[6] = {0};
        SQLINTEGER native = 0;
        SQLCHAR message[1024];
        SQLSMALLINT length = 0;
        SQLRETURN rc = odbc.SQLGetDiagRec(result->handle_type, result->handle, record, state, &native, message,
                                          sizeof(message), &length);
        if (!succeeded(rc))
        {
            break;
        }
        for (size_t name = 0; name < sizeof(INTERNAL_NAMES) / sizeof(INTERNAL_NAMES[0]); ++name)
        {
            if (strstr((const char*)message, INTERNAL_NAMES[name]) != NULL)
            {
                text_printf(&internal, "record %d holds the internal name %s\n", (int)record, INTERNAL_NAMES[name]);
            }
        }
        if (first_only && record > 1)
        {
            continue;
        }
        text_printf(out, "%s %d ", (const char*)state, (int)native);
        format_quoted((const char*)message, strlen((const char*)message), out);
        text_append(out, "\n", 1);
    }
    if (internal.data)
    {
        text_append(out, internal.data, internal.length);
    }
    free(internal.data);
    result->rc = SQL_SUCCESS;
    result->handle = NULL;
}

static const struct Command COMMANDS[] = {
    {"exec", cmd_exec, 1},
    {"execw", cmd_execw, 1},
    {"prepare", cmd_prepare, 1},
    {"preparew", cmd_preparew, 1},
    {"execute", cmd_execute, 1},
    {"sized", cmd_sized, 3},
    {"tables", cmd_tables, 5},
    {"columns", cmd_columns, 5},
    {"tablesw", cmd_tablesw, 5},
    {"columnsw", cmd_columnsw, 5},
    {"poll", cmd_poll, 1},
    {"cancel", cmd_cancel, 1},
    {"join", cmd_join, 1},
    {"sleep", cmd_sleep, 2},
    {"leakcheck", cmd_leakcheck, 1},
    {"fp", cmd_fp, 3},
    {"close", cmd_close, 1},
    {"cursorname", cmd_cursorname, 2},
    {"moreresults", cmd_moreresults, 1},
    {"freestmt", cmd_freestmt, 2},
    {"freehandle", cmd_freehandle, 1},
    {"newstmt", cmd_newstmt, 1},
    {"usestmt", cmd_usestmt, 2},
    {"diag", cmd_diag, 1},
};

/* The other files' commands, asked in this order before this file's own. */
static CommandFunction* (*const FINDERS[])(const char* name, int* min_tokens) = {
    find_fetch_command,        find_connection_command, find_catalog_command,        find_key_command,
    find_differential_command, find_threads_command,    find_buffer_command,         find_pieces_command,
    find_pushed_command,       find_hold_command,       find_statement_load_command, find_parameter_command,
    find_cancel_storm_command,
};

CommandFunction* find_in_commands(const struct Command* commands, size_t count, const char* name, int* min_tokens)
{
    for (size_t i = 0; i < count; ++i)
    {
        if (strcmp(commands[i].name, name) == 0)
        {
            *min_tokens = commands[i].min_tokens;
            return commands[i].function;
        }
    }
    return NULL;
}

int run_command(struct Session* session, int count, char** tokens, const char* rest, struct Text* out,
                struct CommandResult* result)
{
    result->rc = SQL_SUCCESS;
    result->handle_type = SQL_HANDLE_STMT;
    result->handle = session->stmt;
    result->failed = 0;
    result->line = NULL;
    result->hung = 0;
    int min_tokens = 0;
    CommandFunction* function = NULL;
    for (size_t i = 0; !function && i < sizeof(FINDERS) / sizeof(FINDERS[0]); ++i)
    {
        function = FINDERS[i](tokens[0], &min_tokens);
    }
    if (!function)
    {
        function = find_in_commands(COMMANDS, sizeof(COMMANDS) / sizeof(COMMANDS[0]), tokens[0], &min_tokens);
    }
    if (!function)
    {
        return -1;
    }
    if (count < min_tokens)
    {
        text_printf(out, "client error: %s needs %d arguments", tokens[0], min_tokens - 1);
        result->failed = 1;
        return 0;
    }
    function(session, count, tokens, rest, out, result);
    return 0;
}

void session_close(struct Session* s)
{
    if (s->canceller_running)
    {
        pthread_join(s->canceller, NULL);
        s->canceller_running = 0;
    }
    stop_command_threads(s);
    close_holder(s);
    if (s->stmt)
    {
        odbc.SQLFreeHandle(SQL_HANDLE_STMT, s->stmt);
    }
    free_parked_statements(s);
    if (s->dbc)
    {
        odbc.SQLDisconnect(s->dbc);
        odbc.SQLFreeHandle(SQL_HANDLE_DBC, s->dbc);
    }
    if (s->env)
    {
        odbc.SQLFreeHandle(SQL_HANDLE_ENV, s->env);
    }
    release_bindings(s);
    free(s->connection_text);
    free(s->repeat_text);
    for (int i = 0; i < 4; ++i)
    {
        free(s->repeat_args[i]);
    }
    memset(s, 0, sizeof(*s));
}
