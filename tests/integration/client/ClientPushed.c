/* The client's commands for parameters sent at execution: the binding, SQLParamData and SQLPutData one call at a
   time, and every request of an execution answered by a pattern (parameter arrays of many rows). */
#include "Client.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* parambind column|row <row bytes>: SQL_ATTR_PARAM_BIND_TYPE of the current statement (after `paramset`, until
   `newstmt` or `usestmt`); the indicators of `atexec` and `paramio` parameters are placed by it (row-wise: parameter
   n's indicator at byte (n - 1) * sizeof(SQLLEN) of each row). `param` binds column-wise only. */
static void cmd_parambind(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                          struct CommandResult* result)
{
    UNUSED_ARGUMENTS;
    long bytes = 0;
    if (strcmp(tokens[1], "row") == 0)
    {
        bytes = count > 2 ? strtol(tokens[2], NULL, 10) : 0;
        if (bytes < (long)sizeof(SQLLEN) || bytes % (long)sizeof(SQLLEN) != 0)
        {
            FAIL("parambind row %s: a multiple of %zu bytes", count > 2 ? tokens[2] : "", sizeof(SQLLEN));
        }
    }
    else if (strcmp(tokens[1], "column") != 0)
    {
        FAIL("parambind %s", tokens[1]);
    }
    free(s->param_rows);
    s->param_rows = NULL;
    s->param_row_bytes = (SQLULEN)bytes;
    result->rc = odbc.SQLSetStmtAttr(s->stmt, SQL_ATTR_PARAM_BIND_TYPE,
                                     (SQLPOINTER)(uintptr_t)(bytes ? (SQLULEN)bytes : SQL_PARAM_BIND_BY_COLUMN), 0);
}

char* param_rows_for(struct Session* s, int number, size_t end, struct Text* out)
{
    const SQLULEN sets = s->paramset ? s->paramset : 1;
    if (end > s->param_row_bytes)
    {
        text_printf(out, "client error: parameter %d: rows of %zu bytes", number, (size_t)s->param_row_bytes);
        return NULL;
    }
    if (!s->param_rows)
    {
        s->param_rows = calloc(sets, s->param_row_bytes);
        s->param_row_sets = sets;
    }
    if (sets > s->param_row_sets)
    {
        text_printf(out, "client error: parameter %d: rows for %llu sets, parambind before paramset %llu", number,
                    (unsigned long long)s->param_row_sets, (unsigned long long)sets);
        return NULL;
    }
    return s->param_rows;
}

int row_listed(const char* rows, SQLULEN row)
{
    for (const char* p = rows; p && *p;)
    {
        char* end = NULL;
        unsigned long long number = strtoull(p, &end, 10);
        if (end == p)
        {
            return 0;
        }
        if (number == (unsigned long long)row)
        {
            return 1;
        }
        p = *end == ',' ? end + 1 : end;
    }
    return 0;
}

/* atexec <n> <C type> <SQL type> <column size> <decimal digits> [<rows>]: input parameter n sent at execution in
   every parameter set (octet length SQL_DATA_AT_EXEC, the buffer pointer the token n that SQLParamData returns), but
   bound as NULL (indicator SQL_NULL_DATA) in the rows of the comma-separated list (numbers from 1). */
static void cmd_atexec(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                       struct CommandResult* result)
{
    UNUSED_ARGUMENTS;
    int number = atoi(tokens[1]);
    SQLSMALLINT c_type, sql_type;
    if (number < 1 || number > MAX_PARAMS || c_type_from_name(tokens[2], &c_type) != 0 ||
        sql_type_from_name(tokens[3], &sql_type) != 0)
    {
        FAIL("atexec %s %s %s", tokens[1], tokens[2], tokens[3]);
    }
    const SQLULEN sets = s->paramset ? s->paramset : 1;
    struct Binding* b = &s->params[number];
    free(b->values);
    free(b->indicators);
    b->used = 1;
    b->c_type = c_type;
    b->length = 0;
    b->values = NULL;
    b->indicators = NULL;
    SQLLEN* first = NULL;
    size_t stride = sizeof(SQLLEN);
    if (s->param_row_bytes)
    {
        char* rows = param_rows_for(s, number, (size_t)number * sizeof(SQLLEN), out);
        if (!rows)
        {
            result->failed = 1;
            return;
        }
        first = (SQLLEN*)(rows + (size_t)(number - 1) * sizeof(SQLLEN));
        stride = s->param_row_bytes;
    }
    else
    {
        b->indicators = calloc(sets, sizeof(SQLLEN));
        first = b->indicators;
    }
    for (SQLULEN row = 0; row < sets; ++row)
    {
        SQLLEN* indicator = (SQLLEN*)((char*)first + row * stride);
        *indicator = count > 6 && row_listed(tokens[6], row + 1) ? SQL_NULL_DATA : SQL_DATA_AT_EXEC;
    }
    result->rc = odbc.SQLBindParameter(s->stmt, (SQLUSMALLINT)number, SQL_PARAM_INPUT, c_type, sql_type,
                                       (SQLULEN)strtoull(tokens[4], NULL, 10), (SQLSMALLINT)atoi(tokens[5]),
                                       (SQLPOINTER)(intptr_t)number, 0, first);
}

/* The application row (from 1) of the value SQLParamData asked for: the sets processed, 1 without parameter arrays. */
static SQLULEN asked_row(const struct Session* s)
{
    return s->paramset ? s->processed : 1;
}

/* SQLParamData; on SQL_NEED_DATA the parameter it asks for (the token of `atexec`) is kept for `putdata`. Returns
   -1 for a token that is no `atexec` parameter. */
static int param_data(struct Session* s, SQLRETURN* rc)
{
    SQLPOINTER token = NULL;
    *rc = odbc.SQLParamData(s->stmt, &token);
    s->asked_param = 0;
    if (*rc != SQL_NEED_DATA)
    {
        return 0;
    }
    intptr_t number = (intptr_t)token;
    if (number < 1 || number > MAX_PARAMS || !s->params[number].used || s->params[number].values)
    {
        return -1;
    }
    s->asked_param = (int)number;
    return 0;
}

/* paramdata: SQLParamData; on SQL_NEED_DATA prints "param <n> row <r>", the parameter and application row asked
   for. */
static void cmd_paramdata(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                          struct CommandResult* result)
{
    UNUSED_ARGUMENTS;
    if (param_data(s, &result->rc) != 0)
    {
        FAIL("SQLParamData asked for no atexec parameter");
    }
    if (s->asked_param)
    {
        text_printf(out, "param %d row %llu\n", s->asked_param, (unsigned long long)asked_row(s));
    }
}

/* The value token written times times as the C type's bytes (BINARY: hexadecimal digits); NULL on a bad token. */
static char* repeated_value(SQLSMALLINT c_type, const char* token, long times, size_t* length)
{
    size_t capacity = value_size(c_type, token);
    char* one = malloc(capacity);
    SQLLEN bytes = 0;
    if (parse_value(c_type, token, one, capacity, &bytes) != 0 || bytes < 0)
    {
        free(one);
        return NULL;
    }
    char* value = malloc((size_t)bytes * (size_t)times + 1);
    for (long i = 0; i < times; ++i)
    {
        memcpy(value + (size_t)bytes * (size_t)i, one, (size_t)bytes);
    }
    free(one);
    *length = (size_t)bytes * (size_t)times;
    return value;
}

/* The value in pieces SQLPutData calls of equal length (the last one shorter), cut at whole characters of the C type;
   the first failing call's return code, else the last one's. */
static SQLRETURN put_pieces(struct Session* s, SQLSMALLINT c_type, const char* value, size_t length, long pieces)
{
    const size_t unit = c_type == SQL_C_WCHAR ? sizeof(SQLWCHAR) : 1;
    size_t step = (length / unit + (size_t)pieces - 1) / (size_t)pieces * unit;
    if (step == 0)
    {
        return odbc.SQLPutData(s->stmt, (SQLPOINTER)value, 0);
    }
    SQLRETURN rc = SQL_SUCCESS;
    for (size_t at = 0; at < length && succeeded(rc); at += step)
    {
        size_t piece = length - at < step ? length - at : step;
        rc = odbc.SQLPutData(s->stmt, (SQLPOINTER)(value + at), (SQLLEN)piece);
    }
    return rc;
}

/* putdata <value> [<times>]: one SQLPutData of the value written times times (once by default), as the C type of the
   parameter the last `paramdata` asked for (BINARY in hexadecimal digits; NULL: SQL_NULL_DATA). */
static void cmd_putdata(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                        struct CommandResult* result)
{
    UNUSED_ARGUMENTS;
    if (!s->asked_param)
    {
        FAIL("putdata: no parameter asked for");
    }
    if (strcmp(tokens[1], "NULL") == 0)
    {
        result->rc = odbc.SQLPutData(s->stmt, NULL, SQL_NULL_DATA);
        return;
    }
    long times = count > 2 ? strtol(tokens[2], NULL, 10) : 1;
    const SQLSMALLINT c_type = s->params[s->asked_param].c_type;
    size_t length = 0;
    char* value = times > 0 ? repeated_value(c_type, tokens[1], times, &length) : NULL;
    if (!value)
    {
        FAIL("putdata %s", tokens[1]);
    }
    result->rc = put_pieces(s, c_type, value, length, 1);
    free(value);
}

/* The pattern with "{p}" replaced by the parameter and "{r}" by the row, in decimal (BINARY: two and four
   hexadecimal digits). */
static char* substituted(const char* pattern, SQLSMALLINT c_type, int param, SQLULEN row)
{
    char p[24], r[24];
    snprintf(p, sizeof p, c_type == SQL_C_BINARY ? "%02X" : "%d", param);
    snprintf(r, sizeof r, c_type == SQL_C_BINARY ? "%04llX" : "%llu", (unsigned long long)row);
    struct Text value = {0};
    for (const char* c = pattern; *c != '\0';)
    {
        if (strncmp(c, "{p}", 3) == 0 || strncmp(c, "{r}", 3) == 0)
        {
            const char* number = c[1] == 'p' ? p : r;
            text_append(&value, number, strlen(number));
            c += 3;
        }
        else
        {
            text_append(&value, c++, 1);
        }
    }
    text_append(&value, "", 1);
    return value.data;
}

/* Whether the token is an option of `answer` (pieces=, times=, null=). */
static int is_answer_option(const char* token)
{
    return strncmp(token, "pieces=", 7) == 0 || strncmp(token, "times=", 6) == 0 || strncmp(token, "null=", 5) == 0;
}

/* answer <pattern>... [pieces=<n>] [times=<n>] [null=<rows>]: every SQL_NEED_DATA of the execution answered until
   SQLParamData returns anything else. The value of parameter p in application row r is the p-th pattern (the last
   one for higher numbers; see substituted) written times times, sent in that many pieces; rows of the comma-separated
   list get one SQLPutData(SQL_NULL_DATA) instead. Prints "answered=<n>", the values sent; the result is the last
   SQLParamData's, or that of the first SQLPutData that failed. */
static void cmd_answer(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                       struct CommandResult* result)
{
    UNUSED_ARGUMENTS;
    long pieces = 1, times = 1;
    const char* nulls = NULL;
    int patterns = 0;
    while (1 + patterns < count && !is_answer_option(tokens[1 + patterns]))
    {
        ++patterns;
    }
    for (int i = 1 + patterns; i < count; ++i)
    {
        if (strncmp(tokens[i], "pieces=", 7) == 0)
        {
            pieces = strtol(tokens[i] + 7, NULL, 10);
        }
        else if (strncmp(tokens[i], "times=", 6) == 0)
        {
            times = strtol(tokens[i] + 6, NULL, 10);
        }
        else if (strncmp(tokens[i], "null=", 5) == 0)
        {
            nulls = tokens[i] + 5;
        }
        else
        {
            FAIL("answer: %s after the options", tokens[i]);
        }
    }
    if (patterns == 0 || pieces < 1 || times < 1)
    {
        FAIL("answer: a pattern, pieces and times from 1");
    }
    int answered = 0;
    for (;;)
    {
        if (param_data(s, &result->rc) != 0)
        {
            FAIL("SQLParamData asked for no atexec parameter");
        }
        if (!s->asked_param)
        {
            break;
        }
        ++answered;
        const SQLULEN row = asked_row(s);
        const SQLSMALLINT c_type = s->params[s->asked_param].c_type;
        SQLRETURN rc = SQL_SUCCESS;
        if (nulls && row_listed(nulls, row))
        {
            rc = odbc.SQLPutData(s->stmt, NULL, SQL_NULL_DATA);
        }
        else
        {
            const char* pattern = tokens[s->asked_param < patterns ? s->asked_param : patterns];
            char* token = substituted(pattern, c_type, s->asked_param, row);
            size_t length = 0;
            char* value = repeated_value(c_type, token, times, &length);
            free(token);
            if (!value)
            {
                FAIL("answer: %s is no value of parameter %d", pattern, s->asked_param);
            }
            rc = put_pieces(s, c_type, value, length, pieces);
            free(value);
        }
        if (!succeeded(rc))
        {
            result->rc = rc;
            break;
        }
    }
    text_printf(out, "answered=%d\n", answered);
}

static const struct Command PUSHED_COMMANDS[] = {
    {"parambind", cmd_parambind, 2}, {"atexec", cmd_atexec, 6}, {"paramdata", cmd_paramdata, 1},
    {"putdata", cmd_putdata, 2},     {"answer", cmd_answer, 2},
};

CommandFunction* find_pushed_command(const char* name, int* min_tokens)
{
    return find_in_commands(PUSHED_COMMANDS, sizeof(PUSHED_COMMANDS) / sizeof(PUSHED_COMMANDS[0]), name, min_tokens);
}
