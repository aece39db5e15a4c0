/* The client's commands for statements, asynchronous execution, cancellation, catalog functions, parameters and
   diagnostics; the fetching ones are in ClientFetch.c, those of connections and attributes in ClientConnection.c. */
#include "Client.h"

#include <fenv.h>
#include <stdint.h>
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

/* paramset <n>: the parameter set count, with the status array and the count of sets processed. */
static void cmd_paramset(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                         struct CommandResult* result)
{
    UNUSED_ARGUMENTS;
    long size = strtol(tokens[1], NULL, 10);
    if (size < 1 || size > MAX_PARAMSETS)
    {
        FAIL("paramset size %ld", size);
    }
    const char* ignored = NULL;
    if (count > 2)
    {
        if (count != 4 || strcmp(tokens[2], "ignore") != 0)
        {
            FAIL("paramset %s: ignore <rows> after the size", tokens[1]);
        }
        ignored = tokens[3];
    }
    s->paramset = (SQLULEN)size;
    s->processed = (SQLULEN)-1;
    for (int i = 0; i < MAX_PARAMSETS; ++i)
    {
        s->param_statuses[i] = 0xEEEE;
        s->param_operations[i] = row_listed(ignored, (SQLULEN)i + 1) ? SQL_PARAM_IGNORE : SQL_PARAM_PROCEED;
    }
    result->rc = odbc.SQLSetStmtAttr(s->stmt, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)(intptr_t)size, 0);
    if (succeeded(result->rc))
    {
        result->rc = odbc.SQLSetStmtAttr(s->stmt, SQL_ATTR_PARAM_STATUS_PTR, s->param_statuses, 0);
    }
    if (succeeded(result->rc))
    {
        result->rc = odbc.SQLSetStmtAttr(s->stmt, SQL_ATTR_PARAMS_PROCESSED_PTR, &s->processed, 0);
    }
    if (succeeded(result->rc))
    {
        result->rc =
            odbc.SQLSetStmtAttr(s->stmt, SQL_ATTR_PARAM_OPERATION_PTR, ignored ? s->param_operations : NULL, 0);
    }
}

/* Binds parameter tokens[1] (input, column-wise) as C type tokens[2], SQL type tokens[3], column size tokens[4] and
   decimal digits tokens[5], with values[i] the value of set i (NULL for a null value). */
static void bind_param_values(struct Session* s, char** tokens, char** values, int sets, struct Text* out,
                              struct CommandResult* result)
{
    (void)out;
    int number = atoi(tokens[1]);
    SQLSMALLINT c_type, sql_type;
    if (number < 1 || number > MAX_PARAMS || c_type_from_name(tokens[2], &c_type) != 0 ||
        sql_type_from_name(tokens[3], &sql_type) != 0)
    {
        FAIL("param %s %s %s", tokens[1], tokens[2], tokens[3]);
    }
    size_t size = 1;
    for (int i = 0; i < sets; ++i)
    {
        size_t needed = value_size(c_type, values[i]);
        size = needed > size ? needed : size;
    }
    struct Binding* b = &s->params[number];
    free(b->values);
    free(b->indicators);
    b->used = 1;
    b->c_type = c_type;
    b->length = (SQLLEN)size;
    b->values = calloc((size_t)sets, size);
    b->indicators = calloc((size_t)sets, sizeof(SQLLEN));
    for (int i = 0; i < sets; ++i)
    {
        if (parse_value(c_type, values[i], b->values + (size_t)i * size, size, &b->indicators[i]) != 0)
        {
            FAIL("%s is no %s value", values[i], tokens[2]);
        }
    }
    result->rc = odbc.SQLBindParameter(s->stmt, (SQLUSMALLINT)number, SQL_PARAM_INPUT, c_type, sql_type,
                                       (SQLULEN)strtoull(tokens[4], NULL, 10), (SQLSMALLINT)atoi(tokens[5]), b->values,
                                       b->length, b->indicators);
}

/* param <n> <C type> <SQL type> <column size> <decimal digits> <value>...: an input parameter, one value per
   parameter set (NULL for a null value), bound column-wise. */
static void cmd_param(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                      struct CommandResult* result)
{
    (void)rest;
    int sets = s->paramset ? (int)s->paramset : 1;
    if (count - 6 != sets)
    {
        FAIL("%d values for %d parameter sets", count - 6, sets);
    }
    bind_param_values(s, tokens, tokens + 6, sets, out, result);
}

char* expand_pattern(const char* pattern, int i)
{
    char number[24];
    int digits = snprintf(number, sizeof number, "%d", i);
    char* value = malloc(strlen(pattern) * (size_t)(digits + 1) + 1);
    size_t at = 0;
    for (const char* p = pattern; *p != '\0';)
    {
        if (strncmp(p, "{i}", 3) == 0)
        {
            memcpy(value + at, number, (size_t)digits);
            at += (size_t)digits;
            p += 3;
        }
        else
        {
            value[at++] = *p++;
        }
    }
    value[at] = '\0';
    return value;
}

/* paramseries <n> <C type> <SQL type> <column size> <decimal digits> <pattern>: an input parameter whose value in
   set i (from 0) is the pattern with every "{i}" replaced by i in decimal, bound like `param`. */
static void cmd_paramseries(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                            struct CommandResult* result)
{
    UNUSED_ARGUMENTS;
    int sets = s->paramset ? (int)s->paramset : 1;
    char** values = calloc((size_t)sets, sizeof(char*));
    for (int i = 0; i < sets; ++i)
    {
        values[i] = expand_pattern(tokens[6], i);
    }
    bind_param_values(s, tokens, values, sets, out, result);
    for (int i = 0; i < sets; ++i)
    {
        free(values[i]);
    }
    free(values);
}

/* paramrepeat <n> <C type> <SQL type> <column size> <decimal digits> <count> <unit>: an input parameter whose value
   is the unit written count times (text, or hexadecimal digits for BINARY), the same in every set, bound like
   `param`: long values. */
static void cmd_paramrepeat(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                            struct CommandResult* result)
{
    UNUSED_ARGUMENTS;
    int sets = s->paramset ? (int)s->paramset : 1;
    long repeats = strtol(tokens[6], NULL, 10);
    const char* unit = tokens[7];
    size_t length = strlen(unit);
    if (repeats < 1 || repeats > 10000000 || length == 0)
    {
        FAIL("paramrepeat %s %s", tokens[6], tokens[7]);
    }
    char* value = malloc((size_t)repeats * length + 1);
    for (long i = 0; i < repeats; ++i)
    {
        memcpy(value + (size_t)i * length, unit, length);
    }
    value[(size_t)repeats * length] = '\0';
    char** values = calloc((size_t)sets, sizeof(char*));
    for (int i = 0; i < sets; ++i)
    {
        values[i] = value;
    }
    bind_param_values(s, tokens, values, sets, out, result);
    free(values);
    free(value);
}

/* paramdesc <n> <precision> <scale> [<interval precision>]: the precision and scale of parameter n's record in the
   application parameter descriptor (what an SQL_C_NUMERIC value is read with; an interval's fraction digits), and
   its leading interval precision when given; its data pointer is set again afterwards, since setting those fields
   unbinds the record. */
static void cmd_paramdesc(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                          struct CommandResult* result)
{
    UNUSED_ARGUMENTS;
    const struct DescField fields[] = {
        {SQL_DESC_PRECISION, tokens[2]},
        {SQL_DESC_SCALE, tokens[3]},
        {SQL_DESC_DATETIME_INTERVAL_PRECISION, count > 4 ? tokens[4] : NULL},
    };
    set_app_desc_fields(s, SQL_ATTR_APP_PARAM_DESC, tokens[1], fields, sizeof(fields) / sizeof(fields[0]), result);
}

/* paramstatus: "processed=<n> status=<runs>" (S success, I with information, E error, U unused, D no diagnostics). */
static void cmd_paramstatus(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                            struct CommandResult* result)
{
    UNUSED_ARGUMENTS;
    static const char letters[] = "SD???EIU";
    text_printf(out, "processed=%lld status=", (long long)(SQLLEN)s->processed);
    for (size_t i = 0; i < s->paramset;)
    {
        size_t j = i;
        while (j < s->paramset && s->param_statuses[j] == s->param_statuses[i])
        {
            ++j;
        }
        unsigned status = s->param_statuses[i];
        text_printf(out, "%c%zu", status < 8 ? letters[status] : '?', j - i);
        i = j;
    }
    text_append(out, "\n", 1);
    result->rc = SQL_SUCCESS;
    result->handle = NULL;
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

/* freestmt CLOSE|UNBIND|RESET_PARAMS */
static void cmd_freestmt(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                         struct CommandResult* result)
{
    (void)count, (void)rest;
    SQLUSMALLINT option = strcmp(tokens[1], "CLOSE") == 0    ? SQL_CLOSE
                          : strcmp(tokens[1], "UNBIND") == 0 ? SQL_UNBIND
                                                             : SQL_RESET_PARAMS;
    if (strcmp(tokens[1], "CLOSE") != 0 && strcmp(tokens[1], "UNBIND") != 0 && strcmp(tokens[1], "RESET_PARAMS") != 0)
    {
        FAIL("freestmt %s", tokens[1]);
    }
    result->rc = odbc.SQLFreeStmt(s->stmt, option);
}

/* freehandle: SQLFreeHandle of the current statement alone; the session has none until newstmt or usestmt. A freed
   statement has no records to list. */
static void cmd_freehandle(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                           struct CommandResult* result)
{
    UNUSED_ARGUMENTS;
    if (!s->stmt)
    {
        FAIL("freehandle without a statement");
    }
    result->rc = odbc.SQLFreeHandle(SQL_HANDLE_STMT, s->stmt);
    if (succeeded(result->rc))
    {
        s->stmt = NULL;
        release_bindings(s);
        s->rowset = 0;
        s->paramset = 0;
        result->handle = NULL;
    }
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

/* diag [dbc]: every record of the statement (or connection): SQLSTATE, native code and text. */
static void cmd_diag(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                     struct CommandResult* result)
{
    (void)rest;
    if (count > 1 && strcmp(tokens[1], "dbc") == 0)
    {
        use_dbc(s, result);
    }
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
        text_printf(out, "%s %d ", (const char*)state, (int)native);
        format_quoted((const char*)message, strlen((const char*)message), out);
        text_append(out, "\n", 1);
    }
    result->rc = SQL_SUCCESS;
    result->handle = NULL;
}

/* The element of parameter set `set` (from 0) of a paramio parameter, and its indicator. */
static char* param_element(const struct Session* s, const struct Binding* b, int number, SQLULEN set,
                           SQLLEN** indicator)
{
    if (b->param_row)
    {
        char* row = s->param_rows + (size_t)set * s->param_row_bytes;
        *indicator = (SQLLEN*)(row + (size_t)(number - 1) * sizeof(SQLLEN));
        return row + b->offset;
    }
    *indicator = &b->indicators[set];
    return b->values + (size_t)set * (size_t)b->length;
}

/* paramio <n> <inout|out> <C type> <SQL type> <column size> <decimal digits> <buffer bytes>[@<offset>] <value>: a
   parameter of a procedure call bound for its value to come back (the value is sent for inout, NULL for a null one),
   in a buffer of the given size in every parameter set, the value of set i (from 0) with each "{i}" replaced by i.
   Column-wise, or row-wise after `parambind row`: the value at byte <offset> of each row, the indicator at
   (n - 1) * sizeof(SQLLEN). `paramvalue <n>` prints what the call wrote into each set's element. */
static void cmd_paramio(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                        struct CommandResult* result)
{
    UNUSED_ARGUMENTS;
    int number = atoi(tokens[1]);
    int inout = strcmp(tokens[2], "inout") == 0;
    SQLSMALLINT c_type, sql_type;
    char* end = NULL;
    long bytes = strtol(tokens[7], &end, 10);
    long offset = *end == '@' ? strtol(end + 1, &end, 10) : -1;
    const int row_wise = s->param_row_bytes != 0;
    if (number < 1 || number > MAX_PARAMS || (!inout && strcmp(tokens[2], "out") != 0) ||
        c_type_from_name(tokens[3], &c_type) != 0 || sql_type_from_name(tokens[4], &sql_type) != 0 || bytes < 1 ||
        *end != '\0' || row_wise != (offset >= 0))
    {
        FAIL("paramio %s %s %s %s %s (an offset only, and always, row-wise)", tokens[1], tokens[2], tokens[3],
             tokens[4], tokens[7]);
    }
    const SQLULEN sets = s->paramset ? s->paramset : 1;
    const int variable = c_type == SQL_C_CHAR || c_type == SQL_C_WCHAR || c_type == SQL_C_BINARY;
    if (!row_wise && sets > 1 && !variable && (size_t)bytes != value_size(c_type, ""))
    {
        /* Column-wise, a fixed-size type's elements lie at the type's own size apart. */
        FAIL("paramio %s: %s elements of %zu bytes", tokens[1], tokens[3], value_size(c_type, ""));
    }
    struct Binding* b = &s->params[number];
    free(b->values);
    free(b->indicators);
    memset(b, 0, sizeof *b);
    b->used = 1;
    b->c_type = c_type;
    b->length = (SQLLEN)bytes;
    b->sets = sets;
    char* data = NULL;
    SQLLEN* indicators = NULL;
    if (row_wise)
    {
        size_t needed = (size_t)offset + (size_t)bytes;
        size_t indicator_end = (size_t)number * sizeof(SQLLEN);
        char* rows = param_rows_for(s, number, needed > indicator_end ? needed : indicator_end, out);
        if (!rows)
        {
            result->failed = 1;
            return;
        }
        b->param_row = 1;
        b->offset = (size_t)offset;
        data = rows + offset;
        indicators = (SQLLEN*)(rows + (size_t)(number - 1) * sizeof(SQLLEN));
    }
    else
    {
        b->values = calloc(sets, (size_t)bytes);
        b->indicators = calloc(sets, sizeof(SQLLEN));
        data = b->values;
        indicators = b->indicators;
    }
    for (SQLULEN set = 0; set < sets; ++set)
    {
        char* value = expand_pattern(tokens[8], (int)set);
        SQLLEN* indicator = NULL;
        char* element = param_element(s, b, number, set, &indicator);
        int bad = (size_t)bytes < value_size(c_type, value) ||
                  parse_value(c_type, value, element, (size_t)bytes, indicator) != 0;
        free(value);
        if (bad)
        {
            FAIL("%s is no %s value of %ld bytes", tokens[8], tokens[3], bytes);
        }
    }
    result->rc = odbc.SQLBindParameter(s->stmt, (SQLUSMALLINT)number, inout ? SQL_PARAM_INPUT_OUTPUT : SQL_PARAM_OUTPUT,
                                       c_type, sql_type, (SQLULEN)strtoull(tokens[5], NULL, 10),
                                       (SQLSMALLINT)atoi(tokens[6]), data, b->length, indicators);
}

/* The paramio parameter of tokens[1], or NULL after printing why there is none. */
static const struct Binding* output_binding(const struct Session* s, const char* token, struct Text* out)
{
    int number = atoi(token);
    if (number < 1 || number > MAX_PARAMS || !s->params[number].used || !s->params[number].sets ||
        (s->params[number].param_row && !s->param_rows))
    {
        text_printf(out, "client error: paramvalue %s: no such parameter", token);
        return NULL;
    }
    return &s->params[number];
}

/* paramvalue <n>: the element of every parameter set of paramio parameter n, a line each. */
static void cmd_paramvalue(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                           struct CommandResult* result)
{
    UNUSED_ARGUMENTS;
    const struct Binding* b = output_binding(s, tokens[1], out);
    if (!b)
    {
        result->failed = 1;
        return;
    }
    for (SQLULEN set = 0; set < b->sets; ++set)
    {
        SQLLEN* indicator = NULL;
        const char* element = param_element(s, b, atoi(tokens[1]), set, &indicator);
        format_value(b->c_type, element, b->length, *indicator, out);
        text_append(out, "\n", 1);
    }
    result->rc = SQL_SUCCESS;
    result->handle = NULL;
}

/* paramvalueseries <n> <pattern>: every set's element of paramio parameter n compared, as `paramvalue` prints it, with
   the pattern's value for set i (from 0; "{i}" replaced by i, read as the parameter's C type as `paramio` reads a
   value): "sets=<n>" (the elements equal to theirs), then a line for the first element that differs. */
static void cmd_paramvalueseries(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                                 struct CommandResult* result)
{
    UNUSED_ARGUMENTS;
    const int number = atoi(tokens[1]);
    const struct Binding* b = output_binding(s, tokens[1], out);
    if (!b)
    {
        result->failed = 1;
        return;
    }
    char* wanted_buffer = calloc(1, (size_t)b->length);
    struct Text got = {0}, wanted = {0};
    SQLULEN equal = 0;
    int differs = 0;
    for (SQLULEN set = 0; set < b->sets && !differs; ++set)
    {
        char* value = expand_pattern(tokens[2], (int)set);
        SQLLEN wanted_indicator = 0;
        memset(wanted_buffer, 0, (size_t)b->length);
        if (value_size(b->c_type, value) > (size_t)b->length ||
            parse_value(b->c_type, value, wanted_buffer, (size_t)b->length, &wanted_indicator) != 0)
        {
            free(value);
            free(wanted_buffer);
            FAIL("%s is no value of paramio %d", tokens[2], number);
        }
        free(value);
        SQLLEN* indicator = NULL;
        const char* element = param_element(s, b, number, set, &indicator);
        text_clear(&got);
        text_clear(&wanted);
        format_value(b->c_type, element, b->length, *indicator, &got);
        format_value(b->c_type, wanted_buffer, b->length, wanted_indicator, &wanted);
        if (got.length == wanted.length && memcmp(got.data, wanted.data, got.length) == 0)
        {
            ++equal;
        }
        else
        {
            differs = 1;
            text_printf(out, "sets=%llu\nset %llu: %.*s, wanted %.*s\n", (unsigned long long)equal,
                        (unsigned long long)set, (int)got.length, got.data, (int)wanted.length, wanted.data);
        }
    }
    if (!differs)
    {
        text_printf(out, "sets=%llu\n", (unsigned long long)equal);
    }
    free(got.data);
    free(wanted.data);
    free(wanted_buffer);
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
    {"poll", cmd_poll, 1},
    {"cancel", cmd_cancel, 1},
    {"join", cmd_join, 1},
    {"sleep", cmd_sleep, 2},
    {"leakcheck", cmd_leakcheck, 1},
    {"fp", cmd_fp, 3},
    {"paramset", cmd_paramset, 2},
    {"param", cmd_param, 7},
    {"paramstatus", cmd_paramstatus, 1},
    {"paramseries", cmd_paramseries, 7},
    {"paramrepeat", cmd_paramrepeat, 8},
    {"paramdesc", cmd_paramdesc, 4},
    {"close", cmd_close, 1},
    {"cursorname", cmd_cursorname, 2},
    {"moreresults", cmd_moreresults, 1},
    {"freestmt", cmd_freestmt, 2},
    {"freehandle", cmd_freehandle, 1},
    {"newstmt", cmd_newstmt, 1},
    {"usestmt", cmd_usestmt, 2},
    {"diag", cmd_diag, 1},
    {"paramio", cmd_paramio, 9},       /* procedure calls' output parameters */
    {"paramvalue", cmd_paramvalue, 2}, /* what an output parameter received */
    {"paramvalueseries", cmd_paramvalueseries, 3},
};

/* The other files' commands, asked in this order before this file's own. */
static CommandFunction* (*const FINDERS[])(const char* name, int* min_tokens) = {
    find_fetch_command,        find_connection_command, find_catalog_command,        find_key_command,
    find_differential_command, find_threads_command,    find_buffer_command,         find_pieces_command,
    find_pushed_command,       find_hold_command,       find_statement_load_command,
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
