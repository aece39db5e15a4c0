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

/* What one fetch method left for the rows: per cell the buffer bytes, the octet-length word, the indicator word and
   the SQLGetData return code; per row the status. */
struct DiffRows
{
    size_t rows;
    size_t capacity; /* rows allocated */
    char* bytes;
    SQLLEN* lengths;
    SQLLEN* indicators;
    SQLRETURN* codes;
    SQLUSMALLINT* statuses;
};

static void rows_grow(struct DiffRows* r, size_t cells_per_row, size_t size)
{
    if (r->rows < r->capacity)
    {
        return;
    }
    r->capacity = r->capacity ? 2 * r->capacity : 256;
    r->bytes = realloc(r->bytes, r->capacity * cells_per_row * size);
    r->lengths = realloc(r->lengths, r->capacity * cells_per_row * sizeof(SQLLEN));
    r->indicators = realloc(r->indicators, r->capacity * cells_per_row * sizeof(SQLLEN));
    r->codes = realloc(r->codes, r->capacity * cells_per_row * sizeof(SQLRETURN));
    r->statuses = realloc(r->statuses, r->capacity * sizeof(SQLUSMALLINT));
}

static void rows_free(struct DiffRows* r)
{
    free(r->bytes);
    free(r->lengths);
    free(r->indicators);
    free(r->codes);
    free(r->statuses);
}

/* The rows through bound arrays of rowset rows, column-wise or row-wise. */
static SQLRETURN fetch_bound(SQLHSTMT stmt, SQLSMALLINT columns, const SQLSMALLINT* c_types, SQLLEN size, int row_wise,
                             enum DiffWords words, size_t rowset, struct DiffRows* out)
{
    const size_t cell = (size_t)size + 2 * sizeof(SQLLEN); /* row-wise: the value, its length, its indicator */
    const size_t row_size = (size_t)columns * cell;
    char* rows = malloc(rowset * row_size);
    SQLUSMALLINT* statuses = malloc(rowset * sizeof(SQLUSMALLINT));
    SQLULEN fetched = 0;
    SQLHDESC ard = NULL;
    odbc.SQLSetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, (SQLPOINTER)(intptr_t)rowset, 0);
    odbc.SQLSetStmtAttr(stmt, SQL_ATTR_ROW_BIND_TYPE, (SQLPOINTER)(uintptr_t)(row_wise ? row_size : SQL_BIND_BY_COLUMN),
                        0);
    odbc.SQLSetStmtAttr(stmt, SQL_ATTR_ROW_STATUS_PTR, statuses, 0);
    odbc.SQLSetStmtAttr(stmt, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0);
    odbc.SQLGetStmtAttr(stmt, SQL_ATTR_APP_ROW_DESC, &ard, 0, NULL);
    for (SQLSMALLINT c = 0; c < columns; ++c)
    {
        /* Column-wise: the column's values, then its lengths, then its indicators. */
        char* data = row_wise ? rows + (size_t)c * cell : rows + (size_t)c * rowset * cell;
        SQLLEN* lengths = (SQLLEN*)(void*)(row_wise ? data + size : data + rowset * (size_t)size);
        SQLLEN* indicators = row_wise ? lengths + 1 : lengths + rowset;
        SQLLEN* bound_lengths = words == WORDS_INDICATOR || words == WORDS_NONE ? NULL : lengths;
        odbc.SQLBindCol(stmt, (SQLUSMALLINT)(c + 1), c_types[c], data, size, bound_lengths);
        if (words == WORDS_APART || words == WORDS_INDICATOR || words == WORDS_LENGTH)
        {
            odbc.SQLSetDescField(ard, (SQLSMALLINT)(c + 1), SQL_DESC_INDICATOR_PTR,
                                 words == WORDS_LENGTH ? NULL : indicators, 0);
        }
    }
    SQLRETURN rc;
    for (;;)
    {
        memset(rows, DIFF_FILL, rowset * row_size);
        fetched = 0;
        rc = odbc.SQLFetch(stmt);
        /* A rowset of error rows is SQL_ERROR, and the fetch goes on past it. */
        if (!succeeded(rc) && (rc != SQL_ERROR || fetched == 0))
        {
            break;
        }
        for (SQLULEN r = 0; r < fetched; ++r, ++out->rows)
        {
            rows_grow(out, (size_t)columns, (size_t)size);
            out->statuses[out->rows] = statuses[r];
            for (SQLSMALLINT c = 0; c < columns; ++c)
            {
                const size_t at = out->rows * (size_t)columns + (size_t)c;
                const char* data = row_wise ? rows + r * row_size + (size_t)c * cell
                                            : rows + (size_t)c * rowset * cell + r * (size_t)size;
                const SQLLEN* lengths =
                    (const SQLLEN*)(const void*)(row_wise ? rows + r * row_size + (size_t)c * cell + size
                                                          : rows + (size_t)c * rowset * cell + rowset * (size_t)size +
                                                                r * sizeof(SQLLEN));
                memcpy(out->bytes + at * (size_t)size, data, (size_t)size);
                out->lengths[at] = lengths[0];
                out->indicators[at] = row_wise ? lengths[1] : lengths[rowset];
            }
        }
    }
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

/* The rows one at a time, each cell read by SQLGetData into a buffer of the same size. */
static SQLRETURN fetch_getdata(SQLHSTMT stmt, SQLSMALLINT columns, const SQLSMALLINT* c_types, SQLLEN size,
                               struct DiffRows* out)
{
    SQLRETURN rc;
    while (succeeded(rc = odbc.SQLFetch(stmt)))
    {
        rows_grow(out, (size_t)columns, (size_t)size);
        for (SQLSMALLINT c = 0; c < columns; ++c)
        {
            const size_t at = out->rows * (size_t)columns + (size_t)c;
            char* data = out->bytes + at * (size_t)size;
            memset(data, DIFF_FILL, (size_t)size);
            out->indicators[at] = -777;
            out->codes[at] = odbc.SQLGetData(stmt, (SQLUSMALLINT)(c + 1), c_types[c], data, size, &out->indicators[at]);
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

/* differential <C type>[,<C type>...] <buffer length> row|column[:<rowset>] same|apart|length|indicator|none
   <statement>: the statement's rows in bound arrays of 100 rows (or the rowset given, 1 to 10000) against SQLGetData
   per cell into a buffer of the same length, every column as the C type (or each as its own of the list); prints
   "rows=<n> cells=<n> listed=<n>" and a line per difference that the list does not name (at most 20). The result is the
   statement's execution's. */
static void cmd_differential(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                             struct CommandResult* result)
{
    SQLSMALLINT c_types[MAX_COLUMNS];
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
        bad_type |= c_type_from_name(name, &c_types[type_count]) != 0;
        name = comma ? comma + 1 : NULL;
    }
    const SQLLEN size = (SQLLEN)strtol(tokens[2], NULL, 10);
    const char* colon = strchr(tokens[3], ':');
    const size_t layout = colon ? (size_t)(colon - tokens[3]) : strlen(tokens[3]);
    const long rowset = colon ? strtol(colon + 1, NULL, 10) : DIFF_ROWSET;
    const int row_wise = layout == 3 && strncmp(tokens[3], "row", 3) == 0;
    const int column_wise = layout == 6 && strncmp(tokens[3], "column", 6) == 0;
    if (count < 6 || bad_type || size < 1 || size > 65536 || words_from_name(tokens[4], &words) != 0 ||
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
    if (type_count != 1 && type_count != columns)
    {
        odbc.SQLFreeStmt(s->stmt, SQL_CLOSE);
        FAIL("differential: %d C types for %d columns", type_count, (int)columns);
    }
    for (SQLSMALLINT c = 1; type_count == 1 && c < columns; ++c)
    {
        c_types[c] = c_types[0];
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
    fetch_bound(s->stmt, columns, c_types, size, row_wise, words, (size_t)rowset, &bound);
    SQLRETURN rc = odbc.SQLExecDirect(s->stmt, (SQLCHAR*)statement, SQL_NTS);
    if (succeeded(rc))
    {
        rc = fetch_getdata(s->stmt, columns, c_types, size, &read);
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
            const SQLLEN value = read.indicators[at];
            const int is_null = value == SQL_NULL_DATA;
            const char* aspect = NULL;
            /* A cell SQLGetData refuses leaves its length undefined. */
            const int read_ok = succeeded(read.codes[at]);
            if (memcmp(bound.bytes + at * (size_t)size, read.bytes + at * (size_t)size, (size_t)size) != 0)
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
            if (!aspect)
            {
                continue;
            }
            attributed = 1;
            if (is_listed(codes[c], c_type_code(c_types[c]), aspect))
            {
                ++listed;
            }
            else if (++differences <= DIFF_MAX_DIFFERENCES)
            {
                text_printf(out, "row %zu column %d %s: bound status %d length %ld, read code %d length %ld\n", r + 1,
                            c + 1, aspect, bound.statuses[r], (long)bound.lengths[at], read.codes[at], (long)value);
            }
        }
        /* A row status that no cell's bytes or length explain: listed when the list names a result divergence of one
           of the row's columns (a warning that only the bound cell posts). */
        int result_listed = 0;
        for (SQLSMALLINT c = 0; !attributed && !result_listed && c < columns; ++c)
        {
            result_listed = is_listed(codes[c], c_type_code(c_types[c]), "result");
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
