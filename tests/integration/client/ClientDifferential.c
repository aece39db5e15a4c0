/* The client's differential command: a statement's rows fetched into bound arrays compared, cell by cell, with the
   same rows read by SQLGetData, except where the checked-in list of bulk divergences (the file OVRIN_BULK_DIVERGENCES
   names) says the two differ by design. */
#include "Client.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum
{
    DIFF_ROWSET = 100,         /* rows per fetch unless the command names another count */
    DIFF_MAX_DIFFERENCES = 20, /* lines printed at most */
    DIFF_FILL = 0xAB
};

/* How the arrays are bound. */
enum DiffWords
{
    WORDS_SAME,      /* one array for lengths and indicators (SQLBindCol's form) */
    WORDS_APART,     /* an octet-length array and an indicator array of its own */
    WORDS_LENGTH,    /* octet lengths only */
    WORDS_INDICATOR, /* indicators only */
    WORDS_NONE       /* neither */
};

static int words_from_name(const char* name, enum DiffWords* words)
{
    static const char* const NAMES[] = {"same", "apart", "length", "indicator", "none"};
    for (int i = 0; i < (int)(sizeof(NAMES) / sizeof(NAMES[0])); ++i)
    {
        if (strcmp(NAMES[i], name) == 0)
        {
            *words = (enum DiffWords)i;
            return 0;
        }
    }
    return -1;
}

/* The type code of the driver's tables for an ODBC SQL type (unsigned integers apart) and for an ODBC C type; -1 for
   one without. */
static int sql_type_code(SQLSMALLINT type, int is_unsigned)
{
    static const struct
    {
        SQLSMALLINT type;
        int code;
    } CODES[] = {
        {SQL_CHAR, 39},
        {SQL_VARCHAR, 40},
        {SQL_LONGVARCHAR, 41},
        {SQL_WCHAR, 42},
        {SQL_WVARCHAR, 43},
        {SQL_WLONGVARCHAR, 44},
        {SQL_BIT, 45},
        {SQL_BINARY, 46},
        {SQL_VARBINARY, 47},
        {SQL_LONGVARBINARY, 48},
        {SQL_NUMERIC, 49},
        {SQL_DECIMAL, 50},
        {SQL_TINYINT, 51},
        {SQL_SMALLINT, 53},
        {SQL_INTEGER, 55},
        {SQL_BIGINT, 57},
        {SQL_REAL, 59},
        {SQL_FLOAT, 60},
        {SQL_DOUBLE, 61},
        {SQL_TYPE_DATE, 62},
        {SQL_TYPE_TIME, 63},
        {SQL_TYPE_TIMESTAMP, 64},
        {SQL_INTERVAL_DAY, 65},
        {SQL_INTERVAL_DAY_TO_HOUR, 66},
        {SQL_INTERVAL_DAY_TO_MINUTE, 67},
        {SQL_INTERVAL_DAY_TO_SECOND, 68},
        {SQL_INTERVAL_HOUR, 69},
        {SQL_INTERVAL_HOUR_TO_MINUTE, 70},
        {SQL_INTERVAL_HOUR_TO_SECOND, 71},
        {SQL_INTERVAL_MINUTE, 72},
        {SQL_INTERVAL_MINUTE_TO_SECOND, 73},
        {SQL_INTERVAL_MONTH, 74},
        {SQL_INTERVAL_SECOND, 75},
        {SQL_INTERVAL_YEAR, 76},
        {SQL_INTERVAL_YEAR_TO_MONTH, 77},
        {SQL_GUID, 78},
    };
    for (size_t i = 0; i < sizeof(CODES) / sizeof(CODES[0]); ++i)
    {
        if (CODES[i].type == type)
        {
            /* The integers' unsigned forms follow their signed ones. */
            return CODES[i].code + (is_unsigned && CODES[i].code >= 51 && CODES[i].code <= 57 ? 1 : 0);
        }
    }
    return -1;
}

static int c_type_code(SQLSMALLINT c_type)
{
    static const SQLSMALLINT ORDER[] = {
        SQL_C_CHAR,
        SQL_C_BIT,
        SQL_C_WCHAR,
        SQL_C_BINARY,
        SQL_C_NUMERIC,
        SQL_C_STINYINT,
        SQL_C_UTINYINT,
        SQL_C_TINYINT,
        SQL_C_SBIGINT,
        SQL_C_UBIGINT,
        SQL_C_SSHORT,
        SQL_C_USHORT,
        SQL_C_SHORT,
        SQL_C_SLONG,
        SQL_C_ULONG,
        SQL_C_LONG,
        SQL_C_FLOAT,
        SQL_C_DOUBLE,
        SQL_C_TYPE_DATE,
        SQL_C_TYPE_TIME,
        SQL_C_TYPE_TIMESTAMP,
        SQL_C_INTERVAL_DAY,
        SQL_C_INTERVAL_DAY_TO_HOUR,
        SQL_C_INTERVAL_DAY_TO_MINUTE,
        SQL_C_INTERVAL_DAY_TO_SECOND,
        SQL_C_INTERVAL_HOUR,
        SQL_C_INTERVAL_HOUR_TO_MINUTE,
        SQL_C_INTERVAL_HOUR_TO_SECOND,
        SQL_C_INTERVAL_MINUTE,
        SQL_C_INTERVAL_MINUTE_TO_SECOND,
        SQL_C_INTERVAL_MONTH,
        SQL_C_INTERVAL_SECOND,
        SQL_C_INTERVAL_YEAR,
        SQL_C_INTERVAL_YEAR_TO_MONTH,
        SQL_C_GUID,
    };
    for (int i = 0; i < (int)(sizeof(ORDER) / sizeof(ORDER[0])); ++i)
    {
        if (ORDER[i] == c_type)
        {
            return i;
        }
    }
    return -1;
}

/* Whether the list names the divergence "<sql code> <c code> <aspect>" of the driver's table or of SQLGetData: lines
   "driver|getdata <first>[-<last>] <c code> <aspect> : <reason>". */
static int is_listed(int sql_code, int c_code, const char* aspect)
{
    const char* path = getenv("OVRIN_BULK_DIVERGENCES");
    FILE* file = path ? fopen(path, "r") : NULL;
    if (!file)
    {
        return 0;
    }
    char line[512];
    int listed = 0;
    while (!listed && fgets(line, sizeof(line), file))
    {
        char table[16];
        char listed_aspect[16];
        int first = 0;
        int last = 0;
        int c = 0;
        if (line[0] == '#' || sscanf(line, "%15s %d-%d %d %15s", table, &first, &last, &c, listed_aspect) != 5)
        {
            if (line[0] == '#' || sscanf(line, "%15s %d %d %15s", table, &first, &c, listed_aspect) != 4)
            {
                continue;
            }
            last = first;
        }
        listed = (strcmp(table, "driver") == 0 || strcmp(table, "getdata") == 0) && sql_code >= first &&
                 sql_code <= last && c == c_code && strcmp(listed_aspect, aspect) == 0;
    }
    fclose(file);
    return listed;
}

/* The column layout of a command: per column the C type, the buffer length and the offset of its bytes in a row of
   the stored rows (the columns' buffers end to end). */
struct DiffLayout
{
    SQLSMALLINT columns;
    SQLSMALLINT c_types[MAX_COLUMNS];
    SQLLEN sizes[MAX_COLUMNS];
    size_t offsets[MAX_COLUMNS];
    size_t row_bytes;
};

enum
{
    DIFF_STATES = 32 /* the SQLSTATEs of one cell's records, apart by blanks, terminated */
};

/* What one fetch method left for the rows: per cell the buffer bytes, the octet-length word, the indicator word, the
   SQLGetData return code and the SQLSTATEs of the cell's diagnostic records; per row the status. */
struct DiffRows
{
    size_t rows;
    size_t capacity; /* rows allocated */
    char* bytes;
    SQLLEN* lengths;
    SQLLEN* indicators;
    SQLRETURN* codes;
    char (*states)[DIFF_STATES];
    SQLUSMALLINT* statuses;
};

static void rows_grow(struct DiffRows* r, const struct DiffLayout* l)
{
    if (r->rows < r->capacity)
    {
        return;
    }
    const size_t old = r->capacity;
    const size_t cells = (size_t)l->columns;
    r->capacity = r->capacity ? 2 * r->capacity : 256;
    r->bytes = realloc(r->bytes, r->capacity * l->row_bytes);
    r->lengths = realloc(r->lengths, r->capacity * cells * sizeof(SQLLEN));
    r->indicators = realloc(r->indicators, r->capacity * cells * sizeof(SQLLEN));
    r->codes = realloc(r->codes, r->capacity * cells * sizeof(SQLRETURN));
    r->states = realloc(r->states, r->capacity * cells * DIFF_STATES);
    r->statuses = realloc(r->statuses, r->capacity * sizeof(SQLUSMALLINT));
    memset(r->states + old * cells, 0, (r->capacity - old) * cells * DIFF_STATES);
}

static void rows_free(struct DiffRows* r)
{
    free(r->bytes);
    free(r->lengths);
    free(r->indicators);
    free(r->codes);
    free(r->states);
    free(r->statuses);
}

/* Appends a SQLSTATE to a cell's list (as many as fit). */
static void add_state(char* states, const char* state)
{
    const size_t used = strlen(states);
    if (used + 1 + strlen(state) < DIFF_STATES)
    {
        snprintf(states + used, DIFF_STATES - used, "%s%s", used ? " " : "", state);
    }
}

/* The records of the statement after a fetch of a rowset: each one that names a row and a column goes to that cell
   (rows numbered from 1 within the rowset, from first_row among the stored rows). */
static void collect_rowset_states(SQLHSTMT stmt, size_t first_row, size_t fetched, SQLSMALLINT columns,
                                  struct DiffRows* out)
{
    for (SQLSMALLINT i = 1;; ++i)
    {
        SQLCHAR state[6] = {0};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        if (!succeeded(odbc.SQLGetDiagRec(SQL_HANDLE_STMT, stmt, i, state, &native, NULL, 0, &length)))
        {
            break;
        }
        SQLLEN row = 0;
        SQLINTEGER column = 0;
        odbc.SQLGetDiagField(SQL_HANDLE_STMT, stmt, i, SQL_DIAG_ROW_NUMBER, &row, 0, NULL);
        odbc.SQLGetDiagField(SQL_HANDLE_STMT, stmt, i, SQL_DIAG_COLUMN_NUMBER, &column, 0, NULL);
        if (row >= 1 && (size_t)row <= fetched && column >= 1 && column <= columns)
        {
            add_state(out->states[(first_row + (size_t)row - 1) * (size_t)columns + (size_t)(column - 1)],
                      (const char*)state);
        }
    }
}

/* Every record of the statement after one SQLGetData call, for its cell. */
static void collect_call_states(SQLHSTMT stmt, char* states)
{
    for (SQLSMALLINT i = 1;; ++i)
    {
        SQLCHAR state[6] = {0};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        if (!succeeded(odbc.SQLGetDiagRec(SQL_HANDLE_STMT, stmt, i, state, &native, NULL, 0, &length)))
        {
            break;
        }
        add_state(states, (const char*)state);
    }
}

/* The rows through bound arrays of rowset rows, column-wise or row-wise. Row-wise, each column's cell is its buffer
   (padded to a multiple of 8 bytes), its length and its indicator. */
static SQLRETURN fetch_bound(SQLHSTMT stmt, const struct DiffLayout* l, int row_wise, enum DiffWords words,
                             size_t rowset, struct DiffRows* out)
{
    const SQLSMALLINT columns = l->columns;
    size_t cell_offsets[MAX_COLUMNS];
    size_t row_size = 0; /* row-wise */
    size_t total = 0;    /* column-wise: the columns' arrays end to end */
    for (SQLSMALLINT c = 0; c < columns; ++c)
    {
        cell_offsets[c] = row_wise ? row_size : total;
        row_size += ((size_t)l->sizes[c] + 7) / 8 * 8 + 2 * sizeof(SQLLEN);
        total += (rowset * (size_t)l->sizes[c] + 7) / 8 * 8 + 2 * rowset * sizeof(SQLLEN);
    }
    const size_t bytes = row_wise ? rowset * row_size : total;
    char* rows = malloc(bytes);
    SQLUSMALLINT* statuses = malloc(rowset * sizeof(SQLUSMALLINT));
    SQLULEN fetched = 0;
    SQLHDESC ard = NULL;
    odbc.SQLSetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, (SQLPOINTER)(intptr_t)rowset, 0);
    odbc.SQLSetStmtAttr(stmt, SQL_ATTR_ROW_BIND_TYPE, (SQLPOINTER)(uintptr_t)(row_wise ? row_size : SQL_BIND_BY_COLUMN),
                        0);
    odbc.SQLSetStmtAttr(stmt, SQL_ATTR_ROW_STATUS_PTR, statuses, 0);
    odbc.SQLSetStmtAttr(stmt, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0);
    odbc.SQLGetStmtAttr(stmt, SQL_ATTR_APP_ROW_DESC, &ard, 0, NULL);
    /* Where row r's value, length and indicator of column c are: column-wise the column's values (its buffer length
       apart), then its lengths and its indicators, from an 8-byte boundary. */
#define DIFF_VALUE(c, r)                                                                                               \
    (row_wise ? rows + (r)*row_size + cell_offsets[c] : rows + cell_offsets[c] + (r) * (size_t)l->sizes[c])
#define DIFF_LENGTH(c, r)                                                                                              \
    ((SQLLEN*)(void*)(row_wise ? rows + (r)*row_size + cell_offsets[c] + ((size_t)l->sizes[c] + 7) / 8 * 8             \
                               : rows + cell_offsets[c] + (rowset * (size_t)l->sizes[c] + 7) / 8 * 8 +                 \
                                     (r) * sizeof(SQLLEN)))
#define DIFF_INDICATOR(c, r) (row_wise ? DIFF_LENGTH(c, r) + 1 : DIFF_LENGTH(c, r) + rowset)
    for (SQLSMALLINT c = 0; c < columns; ++c)
    {
        SQLLEN* bound_lengths = words == WORDS_INDICATOR || words == WORDS_NONE ? NULL : DIFF_LENGTH(c, 0);
        odbc.SQLBindCol(stmt, (SQLUSMALLINT)(c + 1), l->c_types[c], DIFF_VALUE(c, 0), l->sizes[c], bound_lengths);
        if (words == WORDS_APART || words == WORDS_INDICATOR || words == WORDS_LENGTH)
        {
            odbc.SQLSetDescField(ard, (SQLSMALLINT)(c + 1), SQL_DESC_INDICATOR_PTR,
                                 words == WORDS_LENGTH ? NULL : DIFF_INDICATOR(c, 0), 0);
        }
    }
    SQLRETURN rc;
    for (;;)
    {
        memset(rows, DIFF_FILL, bytes);
        fetched = 0;
        rc = odbc.SQLFetch(stmt);
        /* A rowset of error rows is SQL_ERROR, and the fetch goes on past it. */
        if (!succeeded(rc) && (rc != SQL_ERROR || fetched == 0))
        {
            break;
        }
        const size_t first = out->rows;
        for (SQLULEN r = 0; r < fetched; ++r, ++out->rows)
        {
            rows_grow(out, l);
            out->statuses[out->rows] = statuses[r];
            for (SQLSMALLINT c = 0; c < columns; ++c)
            {
                const size_t at = out->rows * (size_t)columns + (size_t)c;
                memcpy(out->bytes + out->rows * l->row_bytes + l->offsets[c], DIFF_VALUE(c, r), (size_t)l->sizes[c]);
                out->lengths[at] = *DIFF_LENGTH(c, r);
                out->indicators[at] = *DIFF_INDICATOR(c, r);
            }
        }
        if (rc != SQL_SUCCESS)
        {
            collect_rowset_states(stmt, first, fetched, columns, out);
        }
    }
#undef DIFF_VALUE
#undef DIFF_LENGTH
#undef DIFF_INDICATOR
    odbc.SQLFreeStmt(stmt, SQL_CLOSE);
    odbc.SQLFreeStmt(stmt, SQL_UNBIND);
    odbc.SQLSetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, (SQLPOINTER)(intptr_t)1, 0);
    odbc.SQLSetStmtAttr(stmt, SQL_ATTR_ROW_BIND_TYPE, (SQLPOINTER)(uintptr_t)SQL_BIND_BY_COLUMN, 0);
    odbc.SQLSetStmtAttr(stmt, SQL_ATTR_ROW_STATUS_PTR, NULL, 0);
    odbc.SQLSetStmtAttr(stmt, SQL_ATTR_ROWS_FETCHED_PTR, NULL, 0);
    free(rows);
    free(statuses);
    return rc;
}

/* The rows one at a time, each cell read by SQLGetData into a buffer of the column's length. */
static SQLRETURN fetch_getdata(SQLHSTMT stmt, const struct DiffLayout* l, struct DiffRows* out)
{
    SQLRETURN rc;
    while (succeeded(rc = odbc.SQLFetch(stmt)))
    {
        rows_grow(out, l);
        for (SQLSMALLINT c = 0; c < l->columns; ++c)
        {
            const size_t at = out->rows * (size_t)l->columns + (size_t)c;
            char* data = out->bytes + out->rows * l->row_bytes + l->offsets[c];
            memset(data, DIFF_FILL, (size_t)l->sizes[c]);
            out->indicators[at] = -777;
            out->codes[at] =
                odbc.SQLGetData(stmt, (SQLUSMALLINT)(c + 1), l->c_types[c], data, l->sizes[c], &out->indicators[at]);
            if (out->codes[at] != SQL_SUCCESS)
            {
                collect_call_states(stmt, out->states[at]);
            }
        }
        ++out->rows;
    }
    odbc.SQLFreeStmt(stmt, SQL_CLOSE);
    return rc;
}

/* The row status that the SQLGetData codes of a row amount to, as the bound fetch reports it (a NULL without an
   indicator is an error of its own there). */
static SQLUSMALLINT status_of(const struct DiffRows* g, size_t row, SQLSMALLINT columns, enum DiffWords words)
{
    SQLUSMALLINT status = SQL_ROW_SUCCESS;
    for (SQLSMALLINT c = 0; c < columns; ++c)
    {
        const size_t at = row * (size_t)columns + (size_t)c;
        const int null_without_indicator =
            (words == WORDS_LENGTH || words == WORDS_NONE) && g->indicators[at] == SQL_NULL_DATA;
        if (g->codes[at] == SQL_ERROR || null_without_indicator)
        {
            return SQL_ROW_ERROR;
        }
        if (g->codes[at] == SQL_SUCCESS_WITH_INFO)
        {
            status = SQL_ROW_SUCCESS_WITH_INFO;
        }
    }
    return status;
}

/* The buffer lengths of the command: one for every column or one per column, apart by commas; "<n>w" is n SQLWCHAR
   units. Returns the count, or -1 for a length outside 1 to 65536. */
static int parse_sizes(char* token, SQLLEN* sizes)
{
    int count = 0;
    for (char* item = token; item && count < MAX_COLUMNS; ++count)
    {
        char* comma = strchr(item, ',');
        if (comma)
        {
            *comma = '\0';
        }
        char* end = NULL;
        long size = strtol(item, &end, 10);
        if (end && *end == 'w')
        {
            size *= WCHAR_SIZE;
            ++end;
        }
        if (end == item || (end && *end) || size < 1 || size > 65536)
        {
            return -1;
        }
        sizes[count] = (SQLLEN)size;
        item = comma ? comma + 1 : NULL;
    }
    return count;
}

/* differential <C type>[,<C type>...] <buffer length>[,<buffer length>...] row|column[:<rowset>]
   same|apart|length|indicator|none <statement>: the statement's rows in bound arrays of 100 rows (or the rowset given,
   1 to 10000; 1 binds row by row) against SQLGetData per cell into a buffer of the same length, every column as the
   C type (or each as its own of the list) with the length (or each its own; "<n>w": n SQLWCHAR units); prints
   "rows=<n> cells=<n> listed=<n>" and a line per difference that the list does not name (at most 20): of the bytes,
   the length, the row status or the SQLSTATEs of the cell's diagnostic records. The result is the statement's
   execution's. */
static void cmd_differential(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                             struct CommandResult* result)
{
    struct DiffLayout layout = {0};
    int type_count = 0;
    int bad_type = 0;
    enum DiffWords words;
    for (char* name = tokens[1]; name && type_count < MAX_COLUMNS; ++type_count)
    {
        char* comma = strchr(name, ',');
        if (comma)
        {
            *comma = '\0';
        }
        bad_type |= c_type_from_name(name, &layout.c_types[type_count]) != 0;
        name = comma ? comma + 1 : NULL;
    }
    const int size_count = count >= 3 ? parse_sizes(tokens[2], layout.sizes) : -1;
    const char* colon = strchr(tokens[3], ':');
    const size_t shape = colon ? (size_t)(colon - tokens[3]) : strlen(tokens[3]);
    const long rowset = colon ? strtol(colon + 1, NULL, 10) : DIFF_ROWSET;
    const int row_wise = shape == 3 && strncmp(tokens[3], "row", 3) == 0;
    const int column_wise = shape == 6 && strncmp(tokens[3], "column", 6) == 0;
    if (count < 6 || bad_type || size_count < 1 || words_from_name(tokens[4], &words) != 0 ||
        !(row_wise || column_wise) || rowset < 1 || rowset > 10000)
    {
        FAIL("differential %s %s %s %s", tokens[1], tokens[2], tokens[3], tokens[4]);
    }
    const char* statement = rest;
    for (int skip = 0; skip < 4; ++skip)
    {
        statement += strspn(statement, " \t");
        statement += strcspn(statement, " \t");
    }
    statement += strspn(statement, " \t");
    struct DiffRows bound = {0};
    struct DiffRows read = {0};
    SQLSMALLINT columns = 0;
    result->rc = odbc.SQLExecDirect(s->stmt, (SQLCHAR*)statement, SQL_NTS);
    if (succeeded(result->rc))
    {
        result->rc = odbc.SQLNumResultCols(s->stmt, &columns);
    }
    if (!succeeded(result->rc) || columns < 1 || columns > MAX_COLUMNS)
    {
        return;
    }
    if ((type_count != 1 && type_count != columns) || (size_count != 1 && size_count != columns))
    {
        odbc.SQLFreeStmt(s->stmt, SQL_CLOSE);
        FAIL("differential: %d C types and %d lengths for %d columns", type_count, size_count, (int)columns);
    }
    layout.columns = columns;
    for (SQLSMALLINT c = 0; c < columns; ++c)
    {
        layout.c_types[c] = layout.c_types[type_count == 1 ? 0 : c];
        layout.sizes[c] = layout.sizes[size_count == 1 ? 0 : c];
        layout.offsets[c] = layout.row_bytes;
        layout.row_bytes += (size_t)layout.sizes[c];
    }
    int codes[MAX_COLUMNS];
    for (SQLSMALLINT c = 0; c < columns; ++c)
    {
        SQLSMALLINT type = 0;
        SQLLEN is_unsigned = 0;
        odbc.SQLDescribeCol(s->stmt, (SQLUSMALLINT)(c + 1), NULL, 0, NULL, &type, NULL, NULL, NULL);
        odbc.SQLColAttribute(s->stmt, (SQLUSMALLINT)(c + 1), SQL_DESC_UNSIGNED, NULL, 0, NULL, &is_unsigned);
        codes[c] = sql_type_code(type, is_unsigned == SQL_TRUE);
    }
    fetch_bound(s->stmt, &layout, row_wise, words, (size_t)rowset, &bound);
    SQLRETURN rc = odbc.SQLExecDirect(s->stmt, (SQLCHAR*)statement, SQL_NTS);
    if (succeeded(rc))
    {
        rc = fetch_getdata(s->stmt, &layout, &read);
    }
    size_t listed = 0;
    size_t differences = 0;
    if (read.rows != bound.rows)
    {
        text_printf(out, "bound rows %zu, read rows %zu\n", bound.rows, read.rows);
    }
    for (size_t r = 0; r < bound.rows && r < read.rows; ++r)
    {
        const SQLUSMALLINT expected = status_of(&read, r, columns, words);
        int attributed = 0;
        for (SQLSMALLINT c = 0; c < columns; ++c)
        {
            const size_t at = r * (size_t)columns + (size_t)c;
            const size_t bytes = r * layout.row_bytes + layout.offsets[c];
            const SQLLEN value = read.indicators[at];
            const int is_null = value == SQL_NULL_DATA;
            const char* aspect = NULL;
            /* A cell SQLGetData refuses leaves its length undefined; a NULL without an indicator is its own error. */
            const int read_ok = succeeded(read.codes[at]);
            const int null_without_indicator = is_null && (words == WORDS_LENGTH || words == WORDS_NONE);
            if (memcmp(bound.bytes + bytes, read.bytes + bytes, (size_t)layout.sizes[c]) != 0)
            {
                aspect = "bytes";
            }
            else if (read_ok &&
                     ((words == WORDS_SAME && bound.lengths[at] != value) ||
                      ((words == WORDS_APART || words == WORDS_LENGTH) && !is_null && bound.lengths[at] != value) ||
                      ((words == WORDS_APART || words == WORDS_INDICATOR) &&
                       bound.indicators[at] != (is_null ? SQL_NULL_DATA : 0))))
            {
                aspect = "length";
            }
            else if (bound.statuses[r] != expected && read.codes[at] != SQL_SUCCESS)
            {
                aspect = "result";
            }
            else if (!null_without_indicator && strcmp(bound.states[at], read.states[at]) != 0)
            {
                aspect = "diagnostics";
            }
            if (!aspect)
            {
                continue;
            }
            attributed = 1;
            if (is_listed(codes[c], c_type_code(layout.c_types[c]), aspect))
            {
                ++listed;
            }
            else if (++differences <= DIFF_MAX_DIFFERENCES)
            {
                text_printf(out,
                            "row %zu column %d %s: bound status %d length %ld [%s], read code %d length %ld [%s]\n",
                            r + 1, c + 1, aspect, bound.statuses[r], (long)bound.lengths[at], bound.states[at],
                            read.codes[at], (long)value, read.states[at]);
            }
        }
        /* A row status that no cell's bytes or length explain: listed when the list names a result divergence of one
           of the row's columns (a warning that only the bound cell posts). */
        int result_listed = 0;
        for (SQLSMALLINT c = 0; !attributed && !result_listed && c < columns; ++c)
        {
            result_listed = is_listed(codes[c], c_type_code(layout.c_types[c]), "result");
        }
        if (!attributed && bound.statuses[r] != expected)
        {
            if (result_listed)
            {
                ++listed;
            }
            else if (++differences <= DIFF_MAX_DIFFERENCES)
            {
                text_printf(out, "row %zu: bound status %d, read %d\n", r + 1, bound.statuses[r], expected);
            }
        }
    }
    text_printf(out, "rows=%zu cells=%zu listed=%zu\n", bound.rows, bound.rows * (size_t)columns, listed);
    rows_free(&bound);
    rows_free(&read);
}

CommandFunction* find_differential_command(const char* name, int* min_tokens)
{
    if (strcmp(name, "differential") != 0)
    {
        return NULL;
    }
    *min_tokens = 6;
    return cmd_differential;
}
