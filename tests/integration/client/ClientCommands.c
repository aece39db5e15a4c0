/* The client's commands for connections, attributes, statements, asynchronous execution, cancellation, catalog
   functions, parameters and diagnostics; the fetching ones are in ClientFetch.c. */
#include "Client.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#define FAIL(...)                                                                                                      \
    do                                                                                                                 \
    {                                                                                                                  \
        text_printf(out, "client error: " __VA_ARGS__);                                                                \
        result->failed = 1;                                                                                            \
        return;                                                                                                        \
    } while (0)

#define UNUSED_ARGUMENTS (void)count, (void)tokens, (void)rest, (void)out

static int succeeded(SQLRETURN rc)
{
    return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO;
}

static void sleep_ms(int ms)
{
    struct timespec pause = {ms / 1000, (long)(ms % 1000) * 1000000L};
    nanosleep(&pause, NULL);
}

/* Named integer constants of the data files: information types, attributes and their values. */
struct Constant
{
    const char* name;
    SQLINTEGER value;
    char kind; /* information types: 's' text, 'h' 16-bit, 'i' 32-bit */
};

static const struct Constant INFO_TYPES[] = {
    {"DRIVER_NAME", SQL_DRIVER_NAME, 's'},
    {"DRIVER_ODBC_VER", SQL_DRIVER_ODBC_VER, 's'},
    {"DATA_SOURCE_NAME", SQL_DATA_SOURCE_NAME, 's'},
    {"USER_NAME", SQL_USER_NAME, 's'},
    {"DBMS_NAME", SQL_DBMS_NAME, 's'},
    {"TXN_CAPABLE", SQL_TXN_CAPABLE, 'h'},
    {"ASYNC_MODE", SQL_ASYNC_MODE, 'i'},
    {"GETDATA_EXTENSIONS", SQL_GETDATA_EXTENSIONS, 'i'},
    {"MAX_CONCURRENT_ACTIVITIES", SQL_MAX_CONCURRENT_ACTIVITIES, 'h'},
    {"CATALOG_NAME_SEPARATOR", SQL_CATALOG_NAME_SEPARATOR, 's'},
    {"IDENTIFIER_QUOTE_CHAR", SQL_IDENTIFIER_QUOTE_CHAR, 's'},
};

static const struct Constant ATTRIBUTES[] = {
    {"ASYNC_ENABLE", SQL_ATTR_ASYNC_ENABLE, 0},
    {"ROW_ARRAY_SIZE", SQL_ATTR_ROW_ARRAY_SIZE, 0},
    {"PARAMSET_SIZE", SQL_ATTR_PARAMSET_SIZE, 0},
    {"MAX_ROWS", SQL_ATTR_MAX_ROWS, 0},
    {"QUERY_TIMEOUT", SQL_ATTR_QUERY_TIMEOUT, 0},
    {"CURSOR_TYPE", SQL_ATTR_CURSOR_TYPE, 0},
    {"ROW_NUMBER", SQL_ATTR_ROW_NUMBER, 0},
    {"METADATA_ID", SQL_ATTR_METADATA_ID, 0},
    {"AUTOCOMMIT", SQL_ATTR_AUTOCOMMIT, 0},
    {"ACCESS_MODE", SQL_ATTR_ACCESS_MODE, 0},
    {"CONNECTION_TIMEOUT", SQL_ATTR_CONNECTION_TIMEOUT, 0},
    {"LOGIN_TIMEOUT", SQL_ATTR_LOGIN_TIMEOUT, 0},
    {"TXN_ISOLATION", SQL_ATTR_TXN_ISOLATION, 0},
    {"CURRENT_CATALOG", SQL_ATTR_CURRENT_CATALOG, 's'},
    {"CONCURRENCY", SQL_ATTR_CONCURRENCY, 0},
    {"RETRIEVE_DATA", SQL_ATTR_RETRIEVE_DATA, 0},
};

static const struct Constant* find_constant(const struct Constant* table, size_t count, const char* name)
{
    for (size_t i = 0; i < count; ++i)
    {
        if (strcmp(table[i].name, name) == 0)
        {
            return &table[i];
        }
    }
    return NULL;
}
#define FIND(table, name) find_constant(table, sizeof(table) / sizeof(table[0]), name)

static void use_dbc(struct Session* s, struct CommandResult* result)
{
    result->handle_type = SQL_HANDLE_DBC;
    result->handle = s->dbc;
}

static char* connection_string(struct Session* s, int count, char** tokens)
{
    size_t length = strlen(s->base_connection) + (count > 1 ? strlen(tokens[1]) + 2 : 1);
    char* text = malloc(length);
    strcpy(text, s->base_connection);
    if (count > 1)
    {
        strcat(text, ";");
        strcat(text, tokens[1]);
    }
    return text;
}

/* connect [<more keys>] and connectw: the command line's connection string with the keys added. */
static void connect_with(struct Session* s, int count, char** tokens, struct Text* out, struct CommandResult* result,
                         int wide)
{
    use_dbc(s, result);
    char* text = connection_string(s, count, tokens);
    SQLSMALLINT length = 0;
    if (wide)
    {
        SQLWCHAR* wide_text = utf8_to_wide(text, strlen(text), NULL);
        SQLWCHAR completed[1024];
        result->rc =
            odbc.SQLDriverConnectW(s->dbc, NULL, wide_text, SQL_NTS, completed, 1024, &length, SQL_DRIVER_NOPROMPT);
        free(wide_text);
    }
    else
    {
        SQLCHAR completed[1024];
        result->rc = odbc.SQLDriverConnect(s->dbc, NULL, (SQLCHAR*)text, SQL_NTS, completed, sizeof(completed), &length,
                                           SQL_DRIVER_NOPROMPT);
    }
    free(text);
}

static void cmd_connect(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                        struct CommandResult* result)
{
    (void)rest;
    connect_with(s, count, tokens, out, result, 0);
}

static void cmd_connectw(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                         struct CommandResult* result)
{
    (void)rest;
    connect_with(s, count, tokens, out, result, 1);
}

static void cmd_disconnect(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                           struct CommandResult* result)
{
    UNUSED_ARGUMENTS;
    if (s->stmt)
    {
        odbc.SQLFreeHandle(SQL_HANDLE_STMT, s->stmt);
        s->stmt = NULL;
    }
    release_bindings(s);
    s->rowset = 0;
    s->paramset = 0;
    use_dbc(s, result);
    result->rc = odbc.SQLDisconnect(s->dbc);
}

/* getinfo <type> and getinfow <type>: the value, text or number. */
static void get_info(struct Session* s, char** tokens, struct Text* out, struct CommandResult* result, int wide)
{
    const struct Constant* info = FIND(INFO_TYPES, tokens[1]);
    if (!info)
    {
        FAIL("information type %s", tokens[1]);
    }
    use_dbc(s, result);
    SQLWCHAR value[512];
    memset(value, 0, sizeof(value));
    SQLSMALLINT length = 0;
    result->rc = wide ? odbc.SQLGetInfoW(s->dbc, (SQLUSMALLINT)info->value, value, sizeof(value), &length)
                      : odbc.SQLGetInfo(s->dbc, (SQLUSMALLINT)info->value, value, sizeof(value), &length);
    if (!succeeded(result->rc))
    {
        return;
    }
    if (info->kind == 's')
    {
        struct Text utf8 = {0};
        if (wide)
        {
            wide_to_utf8(value, (size_t)length / sizeof(SQLWCHAR), &utf8);
        }
        else
        {
            text_append(&utf8, (const char*)value, (size_t)length);
        }
        format_quoted(utf8.data ? utf8.data : "", utf8.length, out);
        text_printf(out, "/%d\n", wide ? length / WCHAR_SIZE : length);
        free(utf8.data);
    }
    else if (info->kind == 'h')
    {
        SQLUSMALLINT number;
        memcpy(&number, value, sizeof(number));
        text_printf(out, "%u\n", number);
    }
    else
    {
        SQLUINTEGER number;
        memcpy(&number, value, sizeof(number));
        text_printf(out, "%u\n", (unsigned)number);
    }
}

static void cmd_getinfo(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                        struct CommandResult* result)
{
    (void)count, (void)rest;
    get_info(s, tokens, out, result, 0);
}

static void cmd_getinfow(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                         struct CommandResult* result)
{
    (void)count, (void)rest;
    get_info(s, tokens, out, result, 1);
}

/* connattr|stmtattr <name> <value>: set an integer (or, for text attributes, string) attribute. */
static void set_attribute(struct Session* s, char** tokens, struct Text* out, struct CommandResult* result,
                          int statement)
{
    const struct Constant* attribute = FIND(ATTRIBUTES, tokens[1]);
    if (!attribute)
    {
        FAIL("attribute %s", tokens[1]);
    }
    SQLPOINTER value =
        attribute->kind == 's' ? (SQLPOINTER)tokens[2] : (SQLPOINTER)(intptr_t)strtoll(tokens[2], NULL, 0);
    SQLINTEGER length = attribute->kind == 's' ? SQL_NTS : 0;
    if (statement)
    {
        result->rc = odbc.SQLSetStmtAttr(s->stmt, attribute->value, value, length);
    }
    else
    {
        use_dbc(s, result);
        result->rc = odbc.SQLSetConnectAttr(s->dbc, attribute->value, value, length);
    }
}

static void cmd_connattr(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                         struct CommandResult* result)
{
    (void)count, (void)rest;
    set_attribute(s, tokens, out, result, 0);
}

static void cmd_stmtattr(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                         struct CommandResult* result)
{
    (void)count, (void)rest;
    set_attribute(s, tokens, out, result, 1);
}

/* getconnattr|getstmtattr <name>: an integer attribute's value. */
static void get_attribute(struct Session* s, char** tokens, struct Text* out, struct CommandResult* result,
                          int statement)
{
    const struct Constant* attribute = FIND(ATTRIBUTES, tokens[1]);
    if (!attribute)
    {
        FAIL("attribute %s", tokens[1]);
    }
    char value[512];
    memset(value, 0, sizeof(value));
    SQLINTEGER length = 0;
    if (statement)
    {
        result->rc = odbc.SQLGetStmtAttr(s->stmt, attribute->value, value, sizeof(value), &length);
    }
    else
    {
        use_dbc(s, result);
        result->rc = odbc.SQLGetConnectAttr(s->dbc, attribute->value, value, sizeof(value), &length);
    }
    if (!succeeded(result->rc))
    {
        return;
    }
    if (attribute->kind == 's')
    {
        format_quoted(value, strnlen(value, sizeof(value)), out);
        text_append(out, "\n", 1);
    }
    else if (statement)
    {
        SQLULEN number;
        memcpy(&number, value, sizeof(number));
        text_printf(out, "%llu\n", (unsigned long long)number);
    }
    else
    {
        SQLUINTEGER number;
        memcpy(&number, value, sizeof(number));
        text_printf(out, "%u\n", (unsigned)number);
    }
}

static void cmd_getconnattr(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                            struct CommandResult* result)
{
    (void)count, (void)rest;
    get_attribute(s, tokens, out, result, 0);
}

static void cmd_getstmtattr(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                            struct CommandResult* result)
{
    (void)count, (void)rest;
    get_attribute(s, tokens, out, result, 1);
}

/* functions <id>...: SQLGetFunctions(SQL_API_ODBC3_ALL_FUNCTIONS), printing "<id>=0|1" for each id asked. */
static void cmd_functions(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                          struct CommandResult* result)
{
    (void)rest;
    SQLUSMALLINT bits[SQL_API_ODBC3_ALL_FUNCTIONS_SIZE];
    use_dbc(s, result);
    result->rc = odbc.SQLGetFunctions(s->dbc, SQL_API_ODBC3_ALL_FUNCTIONS, bits);
    if (!succeeded(result->rc))
    {
        return;
    }
    for (int i = 1; i < count; ++i)
    {
        int id = atoi(tokens[i]);
        text_printf(out, "%s%d=%d", i > 1 ? " " : "", id, SQL_FUNC_EXISTS(bits, id) ? 1 : 0);
    }
    text_append(out, "\n", 1);
}

static void cmd_endtran(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                        struct CommandResult* result)
{
    UNUSED_ARGUMENTS;
    use_dbc(s, result);
    result->rc = odbc.SQLEndTran(SQL_HANDLE_DBC, s->dbc, strcmp(tokens[1], "COMMIT") == 0 ? SQL_COMMIT : SQL_ROLLBACK);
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

/* paramset <n>: the parameter set count, with the status array and the count of sets processed. */
static void cmd_paramset(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                         struct CommandResult* result)
{
    UNUSED_ARGUMENTS;
    long size = strtol(tokens[1], NULL, 10);
    if (size < 1 || size > MAX_ROWS)
    {
        FAIL("paramset size %ld", size);
    }
    s->paramset = (SQLULEN)size;
    s->processed = (SQLULEN)-1;
    for (int i = 0; i < MAX_ROWS; ++i)
    {
        s->param_statuses[i] = 0xEEEE;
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
}

/* param <n> <C type> <SQL type> <column size> <decimal digits> <value>...: an input parameter, one value per
   parameter set (NULL for a null value), bound column-wise. */
static void cmd_param(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                      struct CommandResult* result)
{
    (void)rest;
    int number = atoi(tokens[1]);
    SQLSMALLINT c_type, sql_type;
    if (number < 1 || number > MAX_PARAMS || c_type_from_name(tokens[2], &c_type) != 0 ||
        sql_type_from_name(tokens[3], &sql_type) != 0)
    {
        FAIL("param %s %s %s", tokens[1], tokens[2], tokens[3]);
    }
    int sets = s->paramset ? (int)s->paramset : 1;
    if (count - 6 != sets)
    {
        FAIL("%d values for %d parameter sets", count - 6, sets);
    }
    size_t size = 1;
    for (int i = 6; i < count; ++i)
    {
        size_t needed = value_size(c_type, tokens[i]);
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
        if (parse_value(c_type, tokens[6 + i], b->values + (size_t)i * size, size, &b->indicators[i]) != 0)
        {
            FAIL("%s is no %s value", tokens[6 + i], tokens[2]);
        }
    }
    result->rc = odbc.SQLBindParameter(s->stmt, (SQLUSMALLINT)number, SQL_PARAM_INPUT, c_type, sql_type,
                                       (SQLULEN)strtoull(tokens[4], NULL, 10), (SQLSMALLINT)atoi(tokens[5]), b->values,
                                       b->length, b->indicators);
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

/* newstmt: a statement allocated (the one before freed), its bindings and rowset gone. */
static void cmd_newstmt(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                        struct CommandResult* result)
{
    UNUSED_ARGUMENTS;
    result->rc = s->stmt ? odbc.SQLFreeHandle(SQL_HANDLE_STMT, s->stmt) : SQL_SUCCESS;
    s->stmt = NULL;
    release_bindings(s);
    s->rowset = 0;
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

static const struct
{
    const char* name;
    CommandFunction* function;
    int min_tokens;
} COMMANDS[] = {
    {"connect", cmd_connect, 1},
    {"connectw", cmd_connectw, 1},
    {"disconnect", cmd_disconnect, 1},
    {"getinfo", cmd_getinfo, 2},
    {"getinfow", cmd_getinfow, 2},
    {"connattr", cmd_connattr, 3},
    {"stmtattr", cmd_stmtattr, 3},
    {"getconnattr", cmd_getconnattr, 2},
    {"getstmtattr", cmd_getstmtattr, 2},
    {"functions", cmd_functions, 2},
    {"endtran", cmd_endtran, 2},
    {"exec", cmd_exec, 1},
    {"execw", cmd_execw, 1},
    {"prepare", cmd_prepare, 1},
    {"preparew", cmd_preparew, 1},
    {"execute", cmd_execute, 1},
    {"tables", cmd_tables, 5},
    {"columns", cmd_columns, 5},
    {"poll", cmd_poll, 1},
    {"cancel", cmd_cancel, 1},
    {"join", cmd_join, 1},
    {"sleep", cmd_sleep, 2},
    {"paramset", cmd_paramset, 2},
    {"param", cmd_param, 7},
    {"paramstatus", cmd_paramstatus, 1},
    {"close", cmd_close, 1},
    {"moreresults", cmd_moreresults, 1},
    {"freestmt", cmd_freestmt, 2},
    {"newstmt", cmd_newstmt, 1},
    {"diag", cmd_diag, 1},
};

int run_command(struct Session* session, int count, char** tokens, const char* rest, struct Text* out,
                struct CommandResult* result)
{
    result->rc = SQL_SUCCESS;
    result->handle_type = SQL_HANDLE_STMT;
    result->handle = session->stmt;
    result->failed = 0;
    int min_tokens = 0;
    CommandFunction* function = find_fetch_command(tokens[0], &min_tokens);
    for (size_t i = 0; !function && i < sizeof(COMMANDS) / sizeof(COMMANDS[0]); ++i)
    {
        if (strcmp(COMMANDS[i].name, tokens[0]) == 0)
        {
            function = COMMANDS[i].function;
            min_tokens = COMMANDS[i].min_tokens;
        }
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
    if (s->stmt)
    {
        odbc.SQLFreeHandle(SQL_HANDLE_STMT, s->stmt);
    }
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
    free(s->repeat_text);
    for (int i = 0; i < 4; ++i)
    {
        free(s->repeat_args[i]);
    }
    memset(s, 0, sizeof(*s));
}
