/* The client's values given at execution: one text sent by SQLPutData in pieces, as narrow and as wide character
   data, and the value the statement gives back; every form of the same text must give the same. */
#include "Client.h"

#include <stdlib.h>
#include <string.h>

enum
{
    MAX_FORMS = 8,      /* C types times piece counts of one command */
    VALUE_BYTES = 4096, /* the value read back */
    TOKEN_VALUE = 1     /* SQLParamData's token of the parameter */
};

/* What one form of the text gave: the result line of the call that ended it and the value read back. */
struct Outcome
{
    struct Text line;
    struct Text value;
};

/* The text as the C type's bytes (malloc'ed): UTF-8 for CHAR, SQLWCHAR units for WCHAR; *unit gets the bytes of a
   character unit. */
static char* text_bytes(SQLSMALLINT c_type, const char* text, size_t* length, size_t* unit)
{
    if (c_type == SQL_C_WCHAR)
    {
        size_t units = 0;
        SQLWCHAR* wide = utf8_to_wide(text, strlen(text), &units);
        *length = units * sizeof(SQLWCHAR);
        *unit = sizeof(SQLWCHAR);
        return (char*)wide;
    }
    *length = strlen(text);
    *unit = 1;
    char* bytes = malloc(*length + 1);
    memcpy(bytes, text, *length + 1);
    return bytes;
}

/* SQLExecute of the prepared statement with parameter 1 at execution, the text in `pieces` pieces of as many whole
   units each as the longest needs (an empty text: one empty piece), then row 1, column 1 as CHAR, or, for a
   statement without a result set, its row count as "rows=<n>". */
static void run_form(SQLHSTMT stmt, SQLSMALLINT c_type, SQLSMALLINT sql_type, SQLULEN size, SQLSMALLINT digits,
                     long pieces, const char* text, struct Outcome* outcome)
{
    static __thread SQLLEN at_execution;
    at_execution = SQL_DATA_AT_EXEC;
    SQLRETURN rc = odbc.SQLFreeStmt(stmt, SQL_RESET_PARAMS);
    if (succeeded(rc))
    {
        rc = odbc.SQLBindParameter(stmt, 1, SQL_PARAM_INPUT, c_type, sql_type, size, digits, (SQLPOINTER)TOKEN_VALUE, 0,
                                   &at_execution);
    }
    if (succeeded(rc))
    {
        rc = odbc.SQLExecute(stmt);
    }
    size_t length = 0, unit = 1;
    char* bytes = text_bytes(c_type, text, &length, &unit);
    const size_t units = length / unit;
    const size_t per_piece = units == 0 ? 0 : (units + (size_t)pieces - 1) / (size_t)pieces;
    SQLPOINTER token = NULL;
    while (rc == SQL_NEED_DATA)
    {
        rc = odbc.SQLParamData(stmt, &token);
        if (rc != SQL_NEED_DATA)
        {
            break;
        }
        size_t done = 0;
        do
        {
            const size_t take = units - done < per_piece ? units - done : per_piece;
            rc = odbc.SQLPutData(stmt, bytes + done * unit, (SQLLEN)(take * unit));
            done += take;
        } while (succeeded(rc) && done < units);
        if (!succeeded(rc))
        {
            break;
        }
        rc = SQL_NEED_DATA;
    }
    free(bytes);
    SQLSMALLINT columns = 0;
    if (succeeded(rc) && succeeded(odbc.SQLNumResultCols(stmt, &columns)) && columns == 0)
    {
        SQLLEN rows = 0;
        rc = odbc.SQLRowCount(stmt, &rows);
        text_printf(&outcome->value, "rows=%ld", (long)rows);
    }
    else if (succeeded(rc))
    {
        rc = odbc.SQLFetch(stmt);
    }
    if (succeeded(rc) && columns > 0)
    {
        char value[VALUE_BYTES];
        SQLLEN indicator = 0;
        rc = odbc.SQLGetData(stmt, 1, SQL_C_CHAR, value, sizeof(value), &indicator);
        if (succeeded(rc))
        {
            format_value(SQL_C_CHAR, value, sizeof(value), indicator, &outcome->value);
        }
    }
    format_result(rc, SQL_HANDLE_STMT, stmt, &outcome->line);
    /* A failed value ends the execution; the statement is prepared again for the next form. */
    odbc.SQLCancel(stmt);
    odbc.SQLFreeStmt(stmt, SQL_CLOSE);
}

static int same_outcome(const struct Outcome* a, const struct Outcome* b)
{
    const char* a_line = a->line.data ? a->line.data : "";
    const char* b_line = b->line.data ? b->line.data : "";
    const char* a_value = a->value.data ? a->value.data : "";
    const char* b_value = b->value.data ? b->value.data : "";
    return strcmp(a_line, b_line) == 0 && strcmp(a_value, b_value) == 0;
}

/* pushed <C types> <SQL type> <column size> <digits> <piece counts> <text>: the statement prepared before run once
   per C type (CHAR or WCHAR, a comma list) and piece count (a comma list), parameter 1 given at execution as the
   text (see run_form). The first form's value is the output (`"text"/<length>` or `rows=<n>`) and its result the
   command's; each
   other form whose result or value differs adds a line `<C type> <pieces>: <result> [<value>]`. */
static void cmd_pushed(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                       struct CommandResult* result)
{
    UNUSED_ARGUMENTS;
    static __thread struct Text first_line;
    SQLSMALLINT c_types[MAX_FORMS], sql_type;
    long piece_counts[MAX_FORMS];
    int c_count = 0, piece_count = 0;
    char* names = strdup(tokens[1]);
    for (char* name = strtok(names, ","); name && c_count < MAX_FORMS; name = strtok(NULL, ","))
    {
        if (c_type_from_name(name, &c_types[c_count]) != 0 ||
            (c_types[c_count] != SQL_C_CHAR && c_types[c_count] != SQL_C_WCHAR))
        {
            free(names);
            FAIL("pushed: %s is no character C type", name);
        }
        ++c_count;
    }
    free(names);
    for (char* p = tokens[5]; *p && piece_count < MAX_FORMS;)
    {
        char* end = NULL;
        piece_counts[piece_count] = strtol(p, &end, 10);
        if (end == p || piece_counts[piece_count] < 1)
        {
            FAIL("pushed: %s are no piece counts", tokens[5]);
        }
        ++piece_count;
        p = *end == ',' ? end + 1 : end;
    }
    if (sql_type_from_name(tokens[2], &sql_type) != 0 || c_count == 0 || piece_count == 0 ||
        c_count * piece_count > MAX_FORMS)
    {
        FAIL("pushed %s %s %s", tokens[1], tokens[2], tokens[5]);
    }
    struct Outcome outcomes[MAX_FORMS];
    memset(outcomes, 0, sizeof(outcomes));
    for (int c = 0; c < c_count; ++c)
    {
        for (int p = 0; p < piece_count; ++p)
        {
            run_form(s->stmt, c_types[c], sql_type, (SQLULEN)strtoull(tokens[3], NULL, 10),
                     (SQLSMALLINT)atoi(tokens[4]), piece_counts[p], tokens[6], &outcomes[c * piece_count + p]);
        }
    }
    text_clear(&first_line);
    text_append(&first_line, outcomes[0].line.data ? outcomes[0].line.data : "", outcomes[0].line.length);
    if (outcomes[0].value.length)
    {
        text_printf(out, "%s\n", outcomes[0].value.data);
    }
    for (int i = 1; i < c_count * piece_count; ++i)
    {
        if (!same_outcome(&outcomes[0], &outcomes[i]))
        {
            text_printf(out, "%s %ld: %s%s%s\n", c_types[i / piece_count] == SQL_C_CHAR ? "CHAR" : "WCHAR",
                        piece_counts[i % piece_count], outcomes[i].line.data ? outcomes[i].line.data : "",
                        outcomes[i].value.length ? " " : "", outcomes[i].value.data ? outcomes[i].value.data : "");
        }
    }
    for (int i = 0; i < MAX_FORMS; ++i)
    {
        free(outcomes[i].line.data);
        free(outcomes[i].value.data);
    }
    result->line = first_line.data ? first_line.data : "";
}

CommandFunction* find_pieces_command(const char* name, int* min_tokens)
{
    if (strcmp(name, "pushed") != 0)
    {
        return NULL;
    }
    *min_tokens = 7;
    return cmd_pushed;
}
