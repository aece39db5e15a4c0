/* The client's commands for parameters bound before execution: input values, parameter arrays and their statuses,
   and the output parameters of procedure calls; those sent at execution are in ClientPushed.c. */
#include "Client.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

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

static const struct Command PARAMETER_COMMANDS[] = {
    {"paramset", cmd_paramset, 2},
    {"param", cmd_param, 7},
    {"paramstatus", cmd_paramstatus, 1},
    {"paramseries", cmd_paramseries, 7},
    {"paramrepeat", cmd_paramrepeat, 8},
    {"paramdesc", cmd_paramdesc, 4},
    {"paramio", cmd_paramio, 9},       /* procedure calls' output parameters */
    {"paramvalue", cmd_paramvalue, 2}, /* what an output parameter received */
    {"paramvalueseries", cmd_paramvalueseries, 3},
};

CommandFunction* find_parameter_command(const char* name, int* min_tokens)
{
    return find_in_commands(PARAMETER_COMMANDS, sizeof(PARAMETER_COMMANDS) / sizeof(PARAMETER_COMMANDS[0]), name,
                            min_tokens);
}
