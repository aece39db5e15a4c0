/* The client's fetching commands: rowsets, bound columns, SQLFetch, SQLGetData (whole, in pieces, summed), result
   description and whole results read as text. */
#include "Client.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Gives the bytes one value of a column takes in the client's buffers. Binding and printing both
   size values through it, so a bound row is read back at the places it was written to. */
static size_t column_buffer_size(SQLSMALLINT c_type, SQLLEN length)
{
    size_t fixed = value_size(c_type, "");
    /* The whole chain of || is the condition of the ?:. Text, binary and types for which
       value_size gives 0 take the caller's length; a fixed-size type ignores that length and takes
       its own size. */
    return c_type == SQL_C_CHAR || c_type == SQL_C_WCHAR || c_type == SQL_C_BINARY || !fixed ? (size_t)length : fixed;
}

/* Frees the column and parameter buffers and returns the session to having nothing bound. It makes
   no ODBC call, so a statement that still has these buffers bound must not fetch or execute with
   them afterwards. */
void release_bindings(struct Session* session)
{
    /* The bound is inclusive because slot 0 is a real column slot beside 1 to MAX_COLUMNS. Unused
       slots, and columns in row layout, hold NULL here, which free accepts. */
    for (int i = 0; i <= MAX_COLUMNS; ++i)
    {
        free(session->columns[i].values);
        free(session->columns[i].indicators);
    }
    for (int i = 0; i <= MAX_PARAMS; ++i)
    {
        free(session->params[i].values);
        free(session->params[i].indicators);
    }
    /* Clearing the slots drops the freed pointers and the used marks together, so a second call
       frees nothing twice and no later report reads a released buffer. */
    memset(session->columns, 0, sizeof(session->columns));
    memset(session->params, 0, sizeof(session->params));
    free(session->rows);
    session->rows = NULL;
    session->next_offset = 0;
    free(session->param_rows);
    session->param_rows = NULL;
    session->param_row_bytes = 0;
    session->param_row_sets = 0;
    session->asked_param = 0;
}

/* The column half of release_bindings: parameter buffers stay. Resetting next_offset lets the next
   row layout fill its rows from byte 0 again. */
static void unbind_columns(struct Session* session)
{
    for (int i = 0; i <= MAX_COLUMNS; ++i)
    {
        free(session->columns[i].values);
        free(session->columns[i].indicators);
    }
    memset(session->columns, 0, sizeof(session->columns));
    session->next_offset = 0;
}

/* rowset <size> row|column [<row size>]: the row array size, the binding layout, the status array and the rows
   fetched; every column binding is dropped. */
static void cmd_rowset(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                       struct CommandResult* result)
{
    (void)rest;
    long size = strtol(tokens[1], NULL, 10);
    if (size < 1 || size > MAX_ROWS)
    {
        FAIL("rowset size %ld", size);
    }
    /* Any word other than "row" selects the column layout. The stride is kept in both cases but
       matters only for rows, where each one takes exactly that many bytes. */
    s->row_wise = strcmp(tokens[2], "row") == 0;
    s->stride = count > 3 ? (size_t)strtoul(tokens[3], NULL, 10) : ROW_STRIDE_DEFAULT;
    /* The driver has to forget its bound addresses before the buffers behind them are freed;
       otherwise a later fetch could write into released memory. */
    odbc.SQLFreeStmt(s->stmt, SQL_UNBIND);
    unbind_columns(s);
    free(s->rows);
    /* Row layout has one block shared by all columns, size * stride bytes, and the bindings are
       offsets into it. In column layout each binding allocates its own arrays, so no block is
       needed. */
    s->rows = s->row_wise ? calloc((size_t)size, s->stride) : NULL;
    s->rowset = (SQLULEN)size;
    /* A count the driver doesn't set is printed as fetched=-1. As an unsigned number it is larger
       than any rowset, so report_rowset then prints no rows. */
    s->fetched = (SQLULEN)-1;
    /* The marker lies outside the row status codes, so an entry the driver leaves untouched shows
       up as "?61166" in the status runs. The whole array is filled, not just the new rowset's
       part. */
    for (int i = 0; i < MAX_ROWS; ++i)
    {
        s->statuses[i] = 0xEEEE;
    }
    /* The four attributes are set in turn and the chain stops at the first failure, whose code
       becomes the command's result. The session fields above have changed by then whatever the
       outcome. */
    SQLRETURN rc = odbc.SQLSetStmtAttr(s->stmt, SQL_ATTR_ROW_ARRAY_SIZE, (SQLPOINTER)(intptr_t)size, 0);
    if (succeeded(rc))
    {
        /* The same attribute carries both layouts: SQL_BIND_BY_COLUMN selects column-wise binding,
           any other value is the distance in bytes from one row to the next. */
        rc = odbc.SQLSetStmtAttr(s->stmt, SQL_ATTR_ROW_BIND_TYPE,
                                 (SQLPOINTER)(uintptr_t)(s->row_wise ? s->stride : SQL_BIND_BY_COLUMN), 0);
    }
    if (succeeded(rc))
    {
        rc = odbc.SQLSetStmtAttr(s->stmt, SQL_ATTR_ROW_STATUS_PTR, s->statuses, 0);
    }
    if (succeeded(rc))
    {
        rc = odbc.SQLSetStmtAttr(s->stmt, SQL_ATTR_ROWS_FETCHED_PTR, &s->fetched, 0);
    }
    result->rc = rc;
}

/* bind <column> <C type> [<buffer length>]: SQLBindCol into the client's buffers of the current rowset layout. */
static void cmd_bind(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                     struct CommandResult* result)
{
    (void)rest;
    int column = atoi(tokens[1]);
    SQLSMALLINT c_type;
    /* Column 0 is accepted because ODBC uses that number for the bookmark column. */
    if (column < 0 || column > MAX_COLUMNS || c_type_from_name(tokens[2], &c_type) != 0)
    {
        FAIL("bind %s %s", tokens[1], tokens[2]);
    }
    SQLLEN length = count > 3 ? (SQLLEN)strtol(tokens[3], NULL, 10) : 0;
    size_t size = column_buffer_size(c_type, length);
    /* Without an earlier rowset command the size is 0, and the buffers are made for a single row. */
    size_t rows = s->rowset ? s->rowset : 1;
    struct Binding* b = &s->columns[column];
    free(b->values);
    free(b->indicators);
    memset(b, 0, sizeof(*b));
    b->used = 1;
    b->c_type = c_type;
    /* When no length is given for a fixed-size type, its own size is recorded and passed to
       SQLBindCol. */
    b->length = length ? length : (SQLLEN)size;
    char* values;
    SQLLEN* indicators;
    if (s->row_wise)
    {
        /* Value and indicator both start on multiples of 8. With next_offset 0, a CHAR of length
           10 and an 8-byte SQLLEN, the value is at 0, the indicator at (0 + 10 + 7) & ~7 = 16, and
           the next column starts at 24. */
        size_t offset = (s->next_offset + 7) & ~(size_t)7;
        size_t indicator_offset = (offset + size + 7) & ~(size_t)7;
        /* The indicator is the last thing a column puts in the row, so checking its end against
           the stride covers the value too. */
        if (indicator_offset + sizeof(SQLLEN) > s->stride)
        {
            FAIL("the row of %zu bytes has no room for column %d", s->stride, column);
        }
        /* The offset only moves forward: binding the same column again in row layout takes new
           space in the row, until a rowset command or release_bindings resets it. */
        s->next_offset = indicator_offset + sizeof(SQLLEN);
        b->offset = offset;
        /* The driver gets the addresses for row 0 and finds the later rows by adding the stride
           set as SQL_ATTR_ROW_BIND_TYPE. */
        values = s->rows + offset;
        indicators = (SQLLEN*)(void*)(s->rows + indicator_offset);
    }
    else
    {
        /* A length of 0 still allocates one byte per row, so the driver gets a real address:
           SQLBindCol with a null value pointer means unbinding. */
        b->values = calloc(rows, size ? size : 1);
        b->indicators = calloc(rows, sizeof(SQLLEN));
        values = b->values;
        indicators = b->indicators;
    }
    result->rc = odbc.SQLBindCol(s->stmt, (SQLUSMALLINT)column, c_type, values, b->length, indicators);
}

/* Writes the status array as runs of equal values, a letter and a count. Statuses 0, 0, 3, 3, 3
   become "S2N3". */
static void format_statuses(const SQLUSMALLINT* statuses, size_t count, struct Text* out)
{
    /* The position in the string is the ODBC status value: success, deleted, updated, no row,
       added, error, success with info. The order must stay as it is, and the limit of 7 below is
       the number of letters. */
    static const char letters[] = "SDUNAEI";
    for (size_t i = 0; i < count;)
    {
        size_t j = i;
        while (j < count && statuses[j] == statuses[i])
        {
            ++j;
        }
        if (statuses[i] < 7)
        {
            text_printf(out, "%c%zu", letters[statuses[i]], j - i);
        }
        else
        {
            text_printf(out, "?%u*%zu", statuses[i], j - i);
        }
        /* j is at least i + 1 here, since an entry equals itself, so the loop moves on with every
           run. */
        i = j;
    }
}

/* Prints one row of the rowset, bound columns in ascending number whatever order they were bound
   in, joined by " | ". It computes the buffer addresses itself, in the layout that cmd_bind set
   up. */
static void format_bound_row(struct Session* s, size_t row, struct Text* out)
{
    const char* separator = "";
    for (int column = 0; column <= MAX_COLUMNS; ++column)
    {
        const struct Binding* b = &s->columns[column];
        if (!b->used)
        {
            continue;
        }
        const char* value;
        SQLLEN indicator;
        if (s->row_wise)
        {
            const char* base = s->rows + row * s->stride;
            value = base + b->offset;
            /* This has to stay the same calculation as in cmd_bind, because only the value's
               offset is stored. A change of alignment or order in one place must be made in the
               other. */
            size_t indicator_offset = (b->offset + column_buffer_size(b->c_type, b->length) + 7) & ~(size_t)7;
            memcpy(&indicator, base + indicator_offset, sizeof(indicator));
        }
        else
        {
            /* In column layout the values lie one after another without padding, so row 2 of a
               CHAR column of length 10 starts at byte 20. */
            value = b->values + row * column_buffer_size(b->c_type, b->length);
            indicator = b->indicators[row];
        }
        text_printf(out, "%s", separator);
        format_value(b->c_type, value, b->length, indicator, out);
        separator = " | ";
    }
    text_append(out, "\n", 1);
}

/* Tells whether a fetch has values to print. Without this check a fetch with no bound columns
   would print an empty line per row. */
static int any_bound(const struct Session* s)
{
    for (int column = 0; column <= MAX_COLUMNS; ++column)
    {
        if (s->columns[column].used)
        {
            return 1;
        }
    }
    return 0;
}

/* After a fetch: with a rowset, "fetched=<n> status=<runs>"; then each fetched row's bound values. */
static void report_rowset(struct Session* s, SQLRETURN rc, struct Text* out)
{
    size_t rows = 1;
    if (s->rowset)
    {
        /* The status line appears even when the fetch failed or found no data. The cast to SQLLEN
           makes the untouched counter print as -1. */
        text_printf(out, "fetched=%lld status=", (long long)(SQLLEN)s->fetched);
        format_statuses(s->statuses, s->rowset, out);
        text_append(out, "\n", 1);
        /* A count above the rowset size, such as the untouched counter, would lead past the
           buffers, so it is taken as no rows. */
        rows = s->fetched <= s->rowset ? s->fetched : 0;
    }
    if (succeeded(rc) && any_bound(s))
    {
        for (size_t row = 0; row < rows; ++row)
        {
            format_bound_row(s, row, out);
        }
    }
}

/* The driver fills the bound buffers, the statuses and the row count during SQLFetch, so the
   report has to come after it. */
static void cmd_fetch(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                      struct CommandResult* result)
{
    (void)count, (void)tokens, (void)rest;
    result->rc = odbc.SQLFetch(s->stmt);
    report_rowset(s, result->rc, out);
}

/* fetchscroll NEXT|FIRST|LAST|PRIOR|ABSOLUTE|RELATIVE [<offset>] */
static void cmd_fetchscroll(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                            struct CommandResult* result)
{
    (void)rest;
    static const struct
    {
        const char* name;
        SQLSMALLINT value;
    } orientations[] = {{"NEXT", SQL_FETCH_NEXT},   {"FIRST", SQL_FETCH_FIRST},       {"LAST", SQL_FETCH_LAST},
                        {"PRIOR", SQL_FETCH_PRIOR}, {"ABSOLUTE", SQL_FETCH_ABSOLUTE}, {"RELATIVE", SQL_FETCH_RELATIVE}};
    for (size_t i = 0; i < sizeof(orientations) / sizeof(orientations[0]); ++i)
    {
        if (strcmp(orientations[i].name, tokens[1]) == 0)
        {
            /* The offset defaults to 0 when the command has none; ODBC uses it only for ABSOLUTE
               and RELATIVE among these orientations. */
            result->rc = odbc.SQLFetchScroll(s->stmt, orientations[i].value,
                                             count > 2 ? (SQLLEN)strtol(tokens[2], NULL, 10) : 0);
            report_rowset(s, result->rc, out);
            return;
        }
    }
    FAIL("orientation %s", tokens[1]);
}

/* Reads the three arguments shared by getdata, pieces and piecesum, and returns 0 or -1. It
   doesn't check the count, so the command must come with at least four tokens. */
static int parse_get_arguments(char** tokens, SQLUSMALLINT* column, SQLSMALLINT* c_type, SQLLEN* length)
{
    *column = (SQLUSMALLINT)atoi(tokens[1]);
    *length = (SQLLEN)strtol(tokens[3], NULL, 10);
    /* Allows lengths from 0 to 16777216 (the shift binds tighter than the comparison). The
       commands allocate from this number, so a negative one must not pass. */
    return c_type_from_name(tokens[2], c_type) == 0 && *length >= 0 && *length <= 1 << 24 ? 0 : -1;
}

/* getdata <column> <C type> <buffer length>: one SQLGetData call and, when it delivered, the value. */
static void cmd_getdata(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                        struct CommandResult* result)
{
    (void)count, (void)rest;
    SQLUSMALLINT column;
    SQLSMALLINT c_type;
    SQLLEN length;
    if (parse_get_arguments(tokens, &column, &c_type, &length) != 0)
    {
        FAIL("getdata arguments");
    }
    size_t size = column_buffer_size(c_type, length);
    /* The extra byte makes the allocation non-empty for length 0, and calloc leaves a zero byte
       behind the room the driver is told about. */
    char* buffer = calloc(1, size + 1);
    SQLLEN indicator = 0;
    result->rc = odbc.SQLGetData(s->stmt, column, c_type, buffer, length, &indicator);
    if (succeeded(result->rc))
    {
        format_value(c_type, buffer, length, indicator, out);
        text_append(out, "\n", 1);
    }
    free(buffer);
}

/* pieces <column> <C type> <buffer length>: SQLGetData until it fails or has no more data, a line per delivering
   call (its result and the piece); the command's result is the last call's (NO_DATA after the last piece). */
static void cmd_pieces(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                       struct CommandResult* result)
{
    (void)count, (void)rest;
    SQLUSMALLINT column;
    SQLSMALLINT c_type;
    SQLLEN length;
    if (parse_get_arguments(tokens, &column, &c_type, &length) != 0)
    {
        FAIL("pieces arguments");
    }
    char* buffer = malloc((size_t)length + 1);
    /* The limit ends the command even if the driver never reports the end of the value. */
    for (int call = 0; call < 1000; ++call)
    {
        SQLLEN indicator = 0;
        /* Refilling before each call puts "~" in every byte the driver doesn't write, so nothing
           of the previous piece can pass for part of the new one. */
        memset(buffer, 0x7E, (size_t)length + 1);
        result->rc = odbc.SQLGetData(s->stmt, column, c_type, buffer, length, &indicator);
        if (!succeeded(result->rc))
        {
            break;
        }
        format_result(result->rc, SQL_HANDLE_STMT, s->stmt, out);
        text_append(out, " ", 1);
        format_value(c_type, buffer, length, indicator, out);
        text_append(out, "\n", 1);
    }
    free(buffer);
}

/* piecesum <column> <C type> <buffer length>: SQLGetData until the value ends; prints the number of calls, the
   first call's length and the whole value's length (code units for WCHAR) and FNV-1a hash of its UTF-8 text (bytes
   for BINARY). */
static void cmd_piecesum(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                         struct CommandResult* result)
{
    (void)count, (void)rest;
    SQLUSMALLINT column;
    SQLSMALLINT c_type;
    SQLLEN length;
    if (parse_get_arguments(tokens, &column, &c_type, &length) != 0 ||
        (c_type != SQL_C_CHAR && c_type != SQL_C_WCHAR && c_type != SQL_C_BINARY))
    {
        FAIL("piecesum arguments");
    }
    /* The bytes at the end of each buffer that ODBC uses for the terminating zero. Binary data has
       none. */
    size_t terminator = c_type == SQL_C_CHAR ? 1 : c_type == SQL_C_WCHAR ? sizeof(SQLWCHAR) : 0;
    char* buffer = malloc((size_t)length + 1);
    struct Text whole = {0};
    SQLLEN first = 0;
    int calls = 0;
    for (; calls < 100000; ++calls)
    {
        SQLLEN indicator = 0;
        result->rc = odbc.SQLGetData(s->stmt, column, c_type, buffer, length, &indicator);
        if (!succeeded(result->rc))
        {
            break;
        }
        if (calls == 0)
        {
            first = indicator;
        }
        /* A NULL has no pieces to collect. The break skips the loop's own increment, so this call
           is counted by hand. */
        if (indicator == SQL_NULL_DATA)
        {
            ++calls;
            break;
        }
        /* If the rest of the value fits with its terminator, the indicator is the piece's size;
           otherwise the buffer is full. CHAR with length 10 and 25 bytes left gives 9 bytes. WCHAR
           with two-byte units and length 11 gives (11 - 2) / 2 * 2 = 8, since only whole units are
           delivered. */
        size_t piece =
            indicator != SQL_NO_TOTAL && (size_t)indicator + terminator <= (size_t)length
                ? (size_t)indicator
                : ((size_t)length - terminator) / (terminator ? terminator : 1) * (terminator ? terminator : 1);
        text_append(&whole, buffer, piece);
    }
    size_t units = whole.length;
    struct Text utf8 = {0};
    /* Wide text is hashed as UTF-8, so the same text read as WCHAR and as UTF-8 CHAR gives the
       same hash, while the printed length stays in code units. */
    if (c_type == SQL_C_WCHAR)
    {
        units = whole.length / sizeof(SQLWCHAR);
        wide_to_utf8((const SQLWCHAR*)(void*)whole.data, units, &utf8);
    }
    else
    {
        text_append(&utf8, whole.data ? whole.data : "", whole.length);
    }
    /* The unsigned 32-bit product wraps, which the hash relies on. An empty value leaves the
       starting number and prints hash=811C9DC5. */
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < utf8.length; ++i)
    {
        hash = (hash ^ (unsigned char)utf8.data[i]) * 16777619u;
    }
    text_printf(out, "calls=%d first=", calls);
    if (first == SQL_NO_TOTAL)
    {
        text_printf(out, "NO_TOTAL");
    }
    else
    {
        /* The indicator counts bytes, so for WCHAR it is divided to match the code units of the
           length printed next. */
        text_printf(out, "%lld", (long long)(first / (c_type == SQL_C_WCHAR ? WCHAR_SIZE : 1)));
    }
    text_printf(out, " length=%zu hash=%08X\n", units, hash);
    free(whole.data);
    free(utf8.data);
    free(buffer);
    /* NO_DATA after at least one delivering call is the normal end of the value and counts as
       success. On the very first call it stays the result, as there was nothing to read. */
    if (result->rc == SQL_NO_DATA && calls > 0)
    {
        result->rc = SQL_SUCCESS;
    }
}

static void cmd_numcols(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                        struct CommandResult* result)
{
    (void)count, (void)tokens, (void)rest;
    /* Starting at -1 makes it visible when the driver reports success without setting the count,
       which 0 would hide. */
    SQLSMALLINT columns = -1;
    result->rc = odbc.SQLNumResultCols(s->stmt, &columns);
    if (succeeded(result->rc))
    {
        text_printf(out, "%d\n", columns);
    }
}

/* numparams: the parameter markers of the statement prepared or executed last. */
static void cmd_numparams(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                          struct CommandResult* result)
{
    (void)count, (void)tokens, (void)rest;
    SQLSMALLINT markers = -1;
    result->rc = odbc.SQLNumParams(s->stmt, &markers);
    if (succeeded(result->rc))
    {
        text_printf(out, "%d\n", markers);
    }
}

/* describe <column>: name, SQL type, size, decimal digits, nullability. */
static void cmd_describe(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                         struct CommandResult* result)
{
    (void)count, (void)rest;
    SQLCHAR name[256];
    SQLSMALLINT name_length = 0, type = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    /* The column number goes to the driver unchecked, so a column that doesn't exist is answered
       with the driver's own error. A name too long for the buffer is cut to 255 bytes and its
       terminator. */
    result->rc = odbc.SQLDescribeCol(s->stmt, (SQLUSMALLINT)atoi(tokens[1]), name, sizeof(name), &name_length, &type,
                                     &size, &digits, &nullable);
    if (succeeded(result->rc))
    {
        text_printf(out, "%s type=%d size=%llu digits=%d nullable=%d\n", (const char*)name, type,
                    (unsigned long long)size, digits, nullable);
    }
}

static void cmd_describeparam(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                              struct CommandResult* result)
{
    (void)count, (void)rest;
    SQLSMALLINT type = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    result->rc = odbc.SQLDescribeParam(s->stmt, (SQLUSMALLINT)atoi(tokens[1]), &type, &size, &digits, &nullable);
    if (succeeded(result->rc))
        text_printf(out, "type=%d size=%llu digits=%d nullable=%d\n", type, (unsigned long long)size, digits, nullable);
}

/* The fields colattr reads: 's' a text, 'i' a number. */
static const struct
{
    const char* name;
    SQLUSMALLINT field;
    char kind;
} COLUMN_FIELDS[] = {
    {"BASE_TABLE_NAME", SQL_DESC_BASE_TABLE_NAME, 's'},
    {"BASE_COLUMN_NAME", SQL_DESC_BASE_COLUMN_NAME, 's'},
    {"TABLE_NAME", SQL_DESC_TABLE_NAME, 's'},
    {"SCHEMA_NAME", SQL_DESC_SCHEMA_NAME, 's'},
    {"CATALOG_NAME", SQL_DESC_CATALOG_NAME, 's'},
    {"LABEL", SQL_DESC_LABEL, 's'},
    {"NAME", SQL_DESC_NAME, 's'},
    {"TYPE_NAME", SQL_DESC_TYPE_NAME, 's'},
    {"NULLABLE", SQL_DESC_NULLABLE, 'i'},
    {"AUTO_UNIQUE_VALUE", SQL_DESC_AUTO_UNIQUE_VALUE, 'i'},
    {"TYPE", SQL_DESC_TYPE, 'i'},
    {"LENGTH", SQL_DESC_LENGTH, 'i'},
    {"OCTET_LENGTH", SQL_DESC_OCTET_LENGTH, 'i'},
    {"DISPLAY_SIZE", SQL_DESC_DISPLAY_SIZE, 'i'},
    {"PRECISION", SQL_DESC_PRECISION, 'i'},
};

/* Looks a field up by its exact, case-sensitive name and returns 0, or -1 with both outputs left
   as they were. */
int column_field_from_name(const char* name, SQLUSMALLINT* field, char* kind)
{
    for (size_t i = 0; i < sizeof(COLUMN_FIELDS) / sizeof(COLUMN_FIELDS[0]); ++i)
    {
        if (strcmp(COLUMN_FIELDS[i].name, name) == 0)
        {
            *field = COLUMN_FIELDS[i].field;
            *kind = COLUMN_FIELDS[i].kind;
            return 0;
        }
    }
    return -1;
}

/* colattr <column> <field>: SQLColAttribute (narrow); a text field as "text"/<length>, a number field as the number. */
static void cmd_colattr(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                        struct CommandResult* result)
{
    (void)count, (void)rest;
    size_t i = 0;
    while (i < sizeof(COLUMN_FIELDS) / sizeof(COLUMN_FIELDS[0]) && strcmp(COLUMN_FIELDS[i].name, tokens[2]) != 0)
    {
        ++i;
    }
    if (i == sizeof(COLUMN_FIELDS) / sizeof(COLUMN_FIELDS[0]))
    {
        FAIL("colattr: unknown field %s", tokens[2]);
    }
    char text[1024] = {0};
    SQLSMALLINT length = 0;
    /* An unlikely start value, so that a number field the driver never fills in stands out in the
       output. */
    SQLLEN number = -12345;
    /* Text fields come back through the buffer and length, number fields through the last
       argument, so a number field passes no buffer at all. */
    result->rc = odbc.SQLColAttribute(s->stmt, (SQLUSMALLINT)atoi(tokens[1]), COLUMN_FIELDS[i].field,
                                      COLUMN_FIELDS[i].kind == 's' ? text : NULL,
                                      COLUMN_FIELDS[i].kind == 's' ? (SQLSMALLINT)sizeof(text) : 0, &length, &number);
    if (!succeeded(result->rc))
    {
        return;
    }
    if (COLUMN_FIELDS[i].kind == 's')
    {
        /* The quoted text ends at its terminator while the number after it is the length the
           driver reported, so a disagreement between the two can be seen. */
        format_quoted(text, strlen(text), out);
        text_printf(out, "/%d\n", (int)length);
    }
    else
    {
        text_printf(out, "%lld\n", (long long)number);
    }
}

static void cmd_rowcount(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                         struct CommandResult* result)
{
    (void)count, (void)tokens, (void)rest;
    /* -1 is what ODBC drivers return for an unknown row count, so -2 is used to tell an unset
       result from it. */
    SQLLEN rows = -2;
    result->rc = odbc.SQLRowCount(s->stmt, &rows);
    if (succeeded(result->rc))
    {
        text_printf(out, "%lld\n", (long long)rows);
    }
}

/* rows [WCHAR]: every remaining row read with SQLGetData as text, a line per row; the result is the last fetch's
   (NO_DATA after the last row). */
static void cmd_rows(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                     struct CommandResult* result)
{
    (void)rest;
    SQLSMALLINT c_type = count > 1 && strcmp(tokens[1], "WCHAR") == 0 ? SQL_C_WCHAR : SQL_C_CHAR;
    SQLSMALLINT columns = 0;
    /* The column count is needed to walk each row; if the call fails, its code is the result and
       nothing is fetched. */
    result->rc = odbc.SQLNumResultCols(s->stmt, &columns);
    if (!succeeded(result->rc))
    {
        return;
    }
    enum
    {
        SIZE = 4096
    };
    char* buffer = malloc(SIZE);
    for (int row = 0; row < 100000; ++row)
    {
        result->rc = odbc.SQLFetch(s->stmt);
        if (!succeeded(result->rc))
        {
            break;
        }
        for (SQLSMALLINT column = 1; column <= columns; ++column)
        {
            SQLLEN indicator = 0;
            /* Each column gets a single call, so a text value that doesn't fit in 4096 bytes is
               printed cut. The code is kept in a local variable because the command's result
               belongs to the fetches. */
            SQLRETURN rc = odbc.SQLGetData(s->stmt, (SQLUSMALLINT)column, c_type, buffer, SIZE, &indicator);
            text_printf(out, "%s", column > 1 ? " | " : "");
            if (succeeded(rc))
            {
                format_value(c_type, buffer, SIZE, indicator, out);
            }
            else
            {
                /* A column that can't be read is shown as "!" with its result in its place, and
                   the row goes on with the next column. */
                text_append(out, "!", 1);
                format_result(rc, SQL_HANDLE_STMT, s->stmt, out);
            }
        }
        text_append(out, "\n", 1);
    }
    free(buffer);
}

/* rowseries <first> <last> <buffer length> <pattern>: SQLFetch of rows first to last, each row's column 1 read by one
   SQLGetData as CHAR into a buffer of that length and compared with the pattern, every "{i}" in it replaced by the
   row's number; "rows=<n>", the rows read and equal, and a line for the first row that differs (which ends the
   series). The result is the last SQLFetch's, or the SQLGetData's that failed. */
static void cmd_rowseries(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                          struct CommandResult* result)
{
    (void)count, (void)rest;
    long first = strtol(tokens[1], NULL, 10);
    long last = strtol(tokens[2], NULL, 10);
    long length = strtol(tokens[3], NULL, 10);
    const char* pattern = tokens[4];
    /* At least one row and at most 10000000 are asked for, with a buffer of 1 to 65536 bytes. */
    if (first > last || last - first >= 10000000 || length < 1 || length > 1 << 16)
    {
        FAIL("rowseries arguments");
    }
    char* buffer = malloc((size_t)length);
    /* Each "{i}" takes three pattern characters and becomes at most 20, the longest 64-bit number
       with its sign, so 21 bytes per pattern character is always enough, plus one for the
       terminator. */
    char* expected = malloc(strlen(pattern) * 21 + 1);
    long rows = 0;
    struct Text difference = {0};
    for (long i = first; i <= last; ++i)
    {
        result->rc = odbc.SQLFetch(s->stmt);
        if (!succeeded(result->rc))
        {
            break;
        }
        size_t at = 0;
        /* Builds the expected text for this row: pattern "row{i}" with i = 12 gives "row12" and at
           = 5, which is also the length the indicator must report. */
        for (const char* p = pattern; *p != '\0';)
        {
            if (strncmp(p, "{i}", 3) == 0)
            {
                at += (size_t)sprintf(expected + at, "%ld", i);
                p += 3;
            }
            else
            {
                expected[at++] = *p++;
            }
        }
        expected[at] = '\0';
        SQLLEN indicator = 0;
        /* Without the refill, the text and terminator of the previous row could make up for
           something the driver failed to write in this one. */
        memset(buffer, 0x7E, (size_t)length);
        SQLRETURN rc = odbc.SQLGetData(s->stmt, 1, SQL_C_CHAR, buffer, length, &indicator);
        if (!succeeded(rc))
        {
            result->rc = rc;
            break;
        }
        /* The length, the presence of a terminator and the text must all be right. memchr comes
           before strcmp because strcmp would otherwise run past a buffer without a terminator. A
           value cut by a short buffer fails on the text even if its full length is reported. */
        if (indicator != (SQLLEN)at || memchr(buffer, '\0', (size_t)length) == NULL || strcmp(buffer, expected) != 0)
        {
            text_printf(&difference, "row %ld: ", i);
            format_value(SQL_C_CHAR, buffer, length, indicator, &difference);
            text_printf(&difference, " expected \"%s\"\n", expected);
            break;
        }
        ++rows;
    }
    /* The count comes first even though the difference was found earlier, which is why that line
       is collected apart from the output. */
    text_printf(out, "rows=%ld\n", rows);
    if (difference.data != NULL)
    {
        text_append(out, difference.data, difference.length);
    }
    free(difference.data);
    free(expected);
    free(buffer);
}

/* Sets the fields of a record of an application descriptor, then its data pointer again: setting such fields
   unbinds the record. */
void set_app_desc_fields(struct Session* s, SQLINTEGER attribute, const char* record_token,
                         const struct DescField* fields, size_t count, struct CommandResult* result)
{
    SQLHDESC desc = NULL;
    SQLPOINTER data = NULL;
    const SQLSMALLINT record = (SQLSMALLINT)atoi(record_token);
    result->rc = odbc.SQLGetStmtAttr(s->stmt, attribute, &desc, 0, NULL);
    if (SQL_SUCCEEDED(result->rc))
    {
        /* From here on the calls act on the descriptor, and ODBC keeps their diagnostics on that
           handle and not on the statement, so the result names it instead. */
        result->handle_type = SQL_HANDLE_DESC;
        result->handle = desc;
        /* The address must be read before any field is set, because setting the fields clears it
           and it couldn't be put back. */
        result->rc = odbc.SQLGetDescField(desc, record, SQL_DESC_DATA_PTR, &data, 0, NULL);
    }
    for (size_t i = 0; i < count && SQL_SUCCEEDED(result->rc); ++i)
    {
        /* A null value means the field is left alone. The others are integers, which
           SQLSetDescField takes inside its pointer argument. The loop stops at the first failure
           and keeps that code as the result. */
        if (fields[i].value)
        {
            result->rc =
                odbc.SQLSetDescField(desc, record, fields[i].field, (SQLPOINTER)(intptr_t)atoi(fields[i].value), 0);
        }
    }
    if (SQL_SUCCEEDED(result->rc))
    {
        /* This goes last: setting the data pointer binds the record again, with the new fields in
           force. */
        result->rc = odbc.SQLSetDescField(desc, record, SQL_DESC_DATA_PTR, data, 0);
    }
}

/* coldesc <n> <precision> <interval precision>: the fraction digits (SQL_DESC_PRECISION) and the leading interval
   precision of column n's record in the application row descriptor, after its bind; its data pointer is set again
   afterwards, since setting those fields unbinds the record. */
static void cmd_coldesc(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                        struct CommandResult* result)
{
    UNUSED_ARGUMENTS;
    const struct DescField fields[] = {
        {SQL_DESC_PRECISION, tokens[2]},
        {SQL_DESC_DATETIME_INTERVAL_PRECISION, tokens[3]},
    };
    set_app_desc_fields(s, SQL_ATTR_APP_ROW_DESC, tokens[1], fields, sizeof(fields) / sizeof(fields[0]), result);
}

/* The number is the fewest tokens a command needs, its own name included. The handlers read tokens
   up to that count without checking, and test count only for optional ones, so a handler that
   needs a further token must have its number raised here. */
static const struct Command FETCH_COMMANDS[] = {
    {"rowset", cmd_rowset, 3},
    {"bind", cmd_bind, 3},
    {"fetch", cmd_fetch, 1},
    {"fetchscroll", cmd_fetchscroll, 2},
    {"getdata", cmd_getdata, 4},
    {"pieces", cmd_pieces, 4},
    {"piecesum", cmd_piecesum, 4},
    {"numcols", cmd_numcols, 1},
    {"numparams", cmd_numparams, 1},
    {"describe", cmd_describe, 2},
    {"describeparam", cmd_describeparam, 2},
    {"rowcount", cmd_rowcount, 1},
    {"rows", cmd_rows, 1},
    {"colattr", cmd_colattr, 3},
    {"rowseries", cmd_rowseries, 5},
    {"coldesc", cmd_coldesc, 4},
};

/* Looks a command up in this file's table; the entry count is taken from the array, so a new
   command needs only a new row there. */
CommandFunction* find_fetch_command(const char* name, int* min_tokens)
{
    return find_in_commands(FETCH_COMMANDS, sizeof(FETCH_COMMANDS) / sizeof(FETCH_COMMANDS[0]), name, min_tokens);
}
