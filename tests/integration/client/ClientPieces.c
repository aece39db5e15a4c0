/* The client's values given at execution beside a bound buffer of the same text: one text sent bound, by SQLPutData in
   pieces and in a parameter array at execution, as narrow and as wide character data, prepared and direct; every
   delivery must give what the bound buffer of its C type and execution gives. */
#include "Client.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum
{
    MAX_C_TYPES = 2,      /* CHAR, WCHAR, or one fixed-size type */
    MAX_PIECE_COUNTS = 4, /* piece counts of one command */
    ARRAY_ROWS = 2,       /* the parameter array: the text in each row */
    VALUE_BYTES = 4096,   /* the value read back */
    MODES = 2             /* prepared, direct */
};

static const char* const MODE_NAMES[MODES] = {"prepared", "direct"};

/* What one delivery gave: the result line of the call that ended it and the value read back (with the parameter
   statuses of an array). */
struct Outcome
{
    struct Text line;
    struct Text value;
};

/* One text and how it is executed: the statement, the direct text (NULL: the statement is prepared), the binding's
   types and the text as the C type's bytes. */
struct Delivery
{
    SQLHSTMT stmt;
    const char* direct;
    SQLSMALLINT c_type;
    SQLSMALLINT sql_type;
    SQLULEN size;
    SQLSMALLINT digits;
    const char* bytes;
    size_t length; /* bytes, without a terminator */
    size_t unit;   /* bytes of a character unit */
};

/* The text as the C type's bytes (malloc'ed, with a terminator): UTF-8 for CHAR, SQLWCHAR units for WCHAR (a quoted
   \x00 included), the value's structure for a fixed-size type, whose one unit is the whole value (NULL: no value). */
static char* text_bytes(SQLSMALLINT c_type, const char* text, size_t* length, size_t* unit)
{
    if (c_type == SQL_C_WCHAR)
    {
        size_t units = 0;
        SQLWCHAR* wide = utf8_to_wide(text, token_bytes(text), &units);
        *length = units * sizeof(SQLWCHAR);
        *unit = sizeof(SQLWCHAR);
        return (char*)wide;
    }
    if (c_type != SQL_C_CHAR)
    {
        const size_t size = value_size(c_type, text);
        char* value = calloc(1, size + 1);
        SQLLEN octets = 0;
        if (parse_value(c_type, text, value, size, &octets) != 0 || octets <= 0)
        {
            free(value);
            return NULL;
        }
        *length = (size_t)octets;
        *unit = (size_t)octets;
        return value;
    }
    *length = token_bytes(text);
    *unit = 1;
    char* bytes = malloc(*length + 1);
    memcpy(bytes, text, *length + 1);
    return bytes;
}

/* The C types `pushed` sends: the character types in pieces, and the fixed-size values of the numbers and the
   date-time types in one piece. */
static int pushable(SQLSMALLINT c_type)
{
    return c_type == SQL_C_CHAR || c_type == SQL_C_WCHAR || (c_type != SQL_C_BINARY && value_size(c_type, "") > 0);
}

/* Answers every request of the execution: the text in `pieces` pieces of as many whole units each as the longest
   needs (an empty text: one empty piece). */
static SQLRETURN answer_requests(const struct Delivery* d, long pieces, SQLRETURN rc)
{
    const size_t units = d->length / d->unit;
    const size_t per_piece = units == 0 ? 0 : (units + (size_t)pieces - 1) / (size_t)pieces;
    SQLPOINTER token = NULL;
    while (rc == SQL_NEED_DATA)
    {
        rc = odbc.SQLParamData(d->stmt, &token);
        if (rc != SQL_NEED_DATA)
        {
            break;
        }
        size_t done = 0;
        do
        {
            const size_t take = units - done < per_piece ? units - done : per_piece;
            rc = odbc.SQLPutData(d->stmt, (SQLPOINTER)(d->bytes + done * d->unit), (SQLLEN)(take * d->unit));
            done += take;
        } while (succeeded(rc) && done < units);
        if (!succeeded(rc))
        {
            break;
        }
        rc = SQL_NEED_DATA;
    }
    return rc;
}

/* Row 1, column 1 as CHAR (`"text"/<length>`), or for a statement without a result set its row count (`rows=<n>`). */
static SQLRETURN read_back(SQLHSTMT stmt, SQLRETURN rc, struct Text* value)
{
    SQLSMALLINT columns = 0;
    if (succeeded(rc) && succeeded(odbc.SQLNumResultCols(stmt, &columns)) && columns == 0)
    {
        SQLLEN rows = 0;
        rc = odbc.SQLRowCount(stmt, &rows);
        text_printf(value, "rows=%ld", (long)rows);
        return rc;
    }
    if (succeeded(rc))
    {
        rc = odbc.SQLFetch(stmt);
    }
    if (succeeded(rc))
    {
        char text[VALUE_BYTES];
        SQLLEN indicator = 0;
        rc = odbc.SQLGetData(stmt, 1, SQL_C_CHAR, text, sizeof(text), &indicator);
        if (succeeded(rc))
        {
            format_value(SQL_C_CHAR, text, sizeof(text), indicator, value);
        }
    }
    return rc;
}

/* " processed=<n> status=<runs>" of an array (S success, I with information, E error, U unused, D no diagnostics). */
static void append_statuses(const SQLUSMALLINT* statuses, SQLULEN rows, SQLULEN processed, struct Text* value)
{
    static const char letters[] = "SD???EIU";
    text_printf(value, "%sprocessed=%lld status=", value->length ? " " : "", (long long)(SQLLEN)processed);
    for (SQLULEN i = 0; i < rows;)
    {
        SQLULEN j = i;
        while (j < rows && statuses[j] == statuses[i])
        {
            ++j;
        }
        text_printf(value, "%c%llu", statuses[i] < 8 ? letters[statuses[i]] : '?', (unsigned long long)(j - i));
        i = j;
    }
}

/* The delivery executed once, parameter 1 in `rows` parameter sets (1 or ARRAY_ROWS) each holding the text: bound
   (pieces 0) or at execution in that many pieces. A failed value ends the execution; the prepared statement stays. */
static void run_delivery(const struct Delivery* d, SQLULEN rows, long pieces, struct Outcome* outcome)
{
    static __thread SQLUSMALLINT statuses[ARRAY_ROWS];
    static __thread SQLULEN processed;
    SQLLEN lengths[ARRAY_ROWS];
    /* Text with room for a terminator; a fixed-size value packed, as a column of its type is bound. */
    const int text = d->c_type == SQL_C_CHAR || d->c_type == SQL_C_WCHAR;
    const size_t stride = text ? d->length + d->unit : d->length;
    char* buffer = calloc(ARRAY_ROWS, stride);
    for (SQLULEN r = 0; r < rows; ++r)
    {
        memcpy(buffer + r * stride, d->bytes, d->length);
        lengths[r] = pieces ? SQL_DATA_AT_EXEC : (SQLLEN)d->length;
        statuses[r] = 0xEEEE;
    }
    processed = (SQLULEN)-1;
    SQLRETURN rc = odbc.SQLFreeStmt(d->stmt, SQL_RESET_PARAMS);
    if (succeeded(rc))
    {
        rc = odbc.SQLSetStmtAttr(d->stmt, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)(uintptr_t)rows, 0);
    }
    if (succeeded(rc))
    {
        rc = odbc.SQLSetStmtAttr(d->stmt, SQL_ATTR_PARAM_STATUS_PTR, rows > 1 ? statuses : NULL, 0);
    }
    if (succeeded(rc))
    {
        rc = odbc.SQLSetStmtAttr(d->stmt, SQL_ATTR_PARAMS_PROCESSED_PTR, rows > 1 ? &processed : NULL, 0);
    }
    if (succeeded(rc))
    {
        rc = odbc.SQLBindParameter(d->stmt, 1, SQL_PARAM_INPUT, d->c_type, d->sql_type, d->size, d->digits, buffer,
                                   (SQLLEN)stride, lengths);
    }
    if (succeeded(rc))
    {
        rc = d->direct ? odbc.SQLExecDirect(d->stmt, (SQLCHAR*)d->direct, SQL_NTS) : odbc.SQLExecute(d->stmt);
    }
    if (pieces)
    {
        rc = answer_requests(d, pieces, rc);
    }
    /* An execution that succeeded with information answers with its records, unless reading back fails. */
    if (rc == SQL_SUCCESS_WITH_INFO)
    {
        format_result(rc, SQL_HANDLE_STMT, d->stmt, &outcome->line);
    }
    rc = read_back(d->stmt, rc, &outcome->value);
    if (rows > 1)
    {
        append_statuses(statuses, rows, processed, &outcome->value);
    }
    if (!succeeded(rc) || !outcome->line.length)
    {
        text_clear(&outcome->line);
        format_result(rc, SQL_HANDLE_STMT, d->stmt, &outcome->line);
    }
    odbc.SQLCancel(d->stmt);
    odbc.SQLFreeStmt(d->stmt, SQL_CLOSE);
    odbc.SQLFreeStmt(d->stmt, SQL_RESET_PARAMS);
    odbc.SQLSetStmtAttr(d->stmt, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)1, 0);
    odbc.SQLSetStmtAttr(d->stmt, SQL_ATTR_PARAM_STATUS_PTR, NULL, 0);
    odbc.SQLSetStmtAttr(d->stmt, SQL_ATTR_PARAMS_PROCESSED_PTR, NULL, 0);
    free(buffer);
}

static int same_outcome(const struct Outcome* a, const struct Outcome* b)
{
    const char* a_line = a->line.data ? a->line.data : "";
    const char* b_line = b->line.data ? b->line.data : "";
    const char* a_value = a->value.data ? a->value.data : "";
    const char* b_value = b->value.data ? b->value.data : "";
    return strcmp(a_line, b_line) == 0 && strcmp(a_value, b_value) == 0;
}

static void print_outcome(const char* c_name, const char* mode, const char* delivery, const struct Outcome* o,
                          struct Text* out)
{
    text_printf(out, "%s %s %s: %s%s%s\n", c_name, mode, delivery, o->line.data ? o->line.data : "",
                o->value.length ? " " : "", o->value.data ? o->value.data : "");
}

static void free_outcome(struct Outcome* o)
{
    free(o->line.data);
    free(o->value.data);
    memset(o, 0, sizeof(*o));
}

/* The outcomes of one C type and execution: the bound buffer, each piece count at execution, the bound array and the
   array at execution (in the last piece count). */
struct Outcomes
{
    struct Outcome bound;
    struct Outcome pieces[MAX_PIECE_COUNTS];
    struct Outcome bound_array;
    struct Outcome array;
};

static void run_deliveries(struct Delivery* d, const long* piece_counts, int piece_count, struct Outcomes* o)
{
    run_delivery(d, 1, 0, &o->bound);
    for (int p = 0; p < piece_count; ++p)
    {
        run_delivery(d, 1, piece_counts[p], &o->pieces[p]);
    }
    run_delivery(d, ARRAY_ROWS, 0, &o->bound_array);
    run_delivery(d, ARRAY_ROWS, piece_counts[piece_count - 1], &o->array);
}

/* pushed <C types> <SQL type> <column size> <digits> <piece counts> <text>: the statement prepared before (the last
   `prepare`'s text) run with parameter 1 as the text, per C type (CHAR or WCHAR, a comma list) prepared on the
   session's statement, and for the first C type also executed directly on a statement of its own (the direct text
   declares its parameter by the SQL type alone, whatever the C type): bound, at execution in each piece count (a
   comma list) and as a parameter array of two rows, bound and at execution (see run_delivery). The first C type's
   bound prepared value is the output (`"text"/<length>` or `rows=<n>`) and its result the command's; another C type
   or the direct execution whose bound buffer gives otherwise adds `<C type> <prepared|direct> bound: <result>
   [<value>]`, and each delivery at execution that gives otherwise than its bound form adds `<C type>
   <prepared|direct> <pieces>|array: ...`. */
static void cmd_pushed(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                       struct CommandResult* result)
{
    UNUSED_ARGUMENTS;
    static __thread struct Text first_line;
    SQLSMALLINT c_types[MAX_C_TYPES], sql_type;
    const char* c_names[MAX_C_TYPES];
    long piece_counts[MAX_PIECE_COUNTS];
    int c_count = 0, piece_count = 0, valid = 1, fixed = 0;
    static __thread char names[16];
    snprintf(names, sizeof(names), "%s", tokens[1]);
    for (char* name = strtok(names, ","); name && valid; name = strtok(NULL, ","))
    {
        valid = c_count < MAX_C_TYPES && c_type_from_name(name, &c_types[c_count]) == 0 && pushable(c_types[c_count]);
        fixed = fixed || (valid && c_types[c_count] != SQL_C_CHAR && c_types[c_count] != SQL_C_WCHAR);
        c_names[c_count++] = name;
    }
    for (char* p = tokens[5]; *p && valid;)
    {
        char* end = NULL;
        const long pieces = strtol(p, &end, 10);
        valid = end != p && pieces >= 1 && (pieces == 1 || !fixed) && piece_count < MAX_PIECE_COUNTS;
        piece_counts[piece_count++] = pieces;
        p = *end == ',' ? end + 1 : end;
    }
    if (!valid || strlen(tokens[1]) >= sizeof(names) || sql_type_from_name(tokens[2], &sql_type) != 0 || c_count == 0 ||
        piece_count == 0)
    {
        FAIL("pushed %s %s %s: CHAR, WCHAR or a fixed-size type (at most %d), piece counts from 1 (at most %d; a "
             "fixed-size type in one piece)",
             tokens[1], tokens[2], tokens[5], MAX_C_TYPES, MAX_PIECE_COUNTS);
    }
    SQLHSTMT direct = SQL_NULL_HSTMT;
    if (!s->repeat_text || !succeeded(odbc.SQLAllocHandle(SQL_HANDLE_STMT, s->dbc, &direct)))
    {
        FAIL("pushed: no statement prepared before, or no statement for the direct execution");
    }
    struct Outcomes outcomes[MAX_C_TYPES][MODES];
    memset(outcomes, 0, sizeof(outcomes));
    for (int c = 0; c < c_count; ++c)
    {
        struct Delivery d = {
            s->stmt, NULL, c_types[c], sql_type, (SQLULEN)strtoull(tokens[3], NULL, 10), (SQLSMALLINT)atoi(tokens[4]),
            NULL,    0,    1};
        char* bytes = text_bytes(c_types[c], tokens[6], &d.length, &d.unit);
        if (!bytes)
        {
            odbc.SQLFreeHandle(SQL_HANDLE_STMT, direct);
            FAIL("pushed %s: %s is no value of the type", c_names[c], tokens[6]);
        }
        d.bytes = bytes;
        run_deliveries(&d, piece_counts, piece_count, &outcomes[c][0]);
        if (c == 0)
        {
            d.stmt = direct;
            d.direct = s->repeat_text;
            run_deliveries(&d, piece_counts, piece_count, &outcomes[c][1]);
        }
        free(bytes);
    }
    odbc.SQLFreeHandle(SQL_HANDLE_STMT, direct);

    const struct Outcome* first = &outcomes[0][0].bound;
    text_clear(&first_line);
    text_append(&first_line, first->line.data ? first->line.data : "", first->line.length);
    if (first->value.length)
    {
        text_printf(out, "%s\n", first->value.data);
    }
    for (int c = 0; c < c_count; ++c)
    {
        for (int m = 0; m < (c == 0 ? MODES : 1); ++m)
        {
            struct Outcomes* o = &outcomes[c][m];
            if (!same_outcome(first, &o->bound))
            {
                print_outcome(c_names[c], MODE_NAMES[m], "bound", &o->bound, out);
            }
            for (int p = 0; p < piece_count; ++p)
            {
                if (!same_outcome(&o->bound, &o->pieces[p]))
                {
                    char name[32];
                    snprintf(name, sizeof(name), "%ld", piece_counts[p]);
                    print_outcome(c_names[c], MODE_NAMES[m], name, &o->pieces[p], out);
                }
            }
            if (!same_outcome(&o->bound_array, &o->array))
            {
                print_outcome(c_names[c], MODE_NAMES[m], "array", &o->array, out);
            }
        }
    }
    for (int c = 0; c < c_count; ++c)
    {
        for (int m = 0; m < MODES; ++m)
        {
            free_outcome(&outcomes[c][m].bound);
            for (int p = 0; p < piece_count; ++p)
            {
                free_outcome(&outcomes[c][m].pieces[p]);
            }
            free_outcome(&outcomes[c][m].bound_array);
            free_outcome(&outcomes[c][m].array);
        }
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
