/* Reads one query's rows through the driver manager (libodbc) and the driver, once, and prints what it cost.
 *
 *   bench_odbc_read <connection string> <query> bound|getdata <binding set> [rowset [row]]
 *
 * bound: SQLBindCol into column-wise arrays of <rowset> rows (default 1000; row: rows of all columns, row-wise) and
 * SQLFetch per rowset; getdata: SQLFetch per row and SQLGetData per cell. The binding sets of BINDINGS: char: every
 * column as SQL_C_CHAR; wchar: every column as SQL_C_WCHAR; natural: the six benchmark columns (integer, bigint,
 * numeric, varchar, timestamp, double) as SLONG, SBIGINT, CHAR, CHAR, TYPE_TIMESTAMP and DOUBLE; natural_numeric and
 * natural_double: the numeric as NUMERIC or as DOUBLE instead; natural_wchar: the varchar as WCHAR. Each cell is
 * folded into a checksum, so nothing read is dead. One line: "rows=<n> wall=<s> cpu=<s> maxrss_kb=<kB> sum=<hex>"
 * (CPU time and peak resident size of this process, the connect included); exit 1 with the diagnostics on failure. */
#include "OdbcBenchCheck.h"

#include <sql.h>
#include <sqlext.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <time.h>

enum
{
    COLUMNS = 6,
    TEXT_BYTES = 48 /* the longest text of the six columns with its terminator, rounded up */
};

/* The binding sets: a name and the C type of each benchmark column (integer, bigint, numeric, varchar, timestamp,
   double). */
static const struct
{
    const char* name;
    SQLSMALLINT types[COLUMNS];
} BINDINGS[] = {
    {"char", {SQL_C_CHAR, SQL_C_CHAR, SQL_C_CHAR, SQL_C_CHAR, SQL_C_CHAR, SQL_C_CHAR}},
    {"wchar", {SQL_C_WCHAR, SQL_C_WCHAR, SQL_C_WCHAR, SQL_C_WCHAR, SQL_C_WCHAR, SQL_C_WCHAR}},
    {"natural", {SQL_C_SLONG, SQL_C_SBIGINT, SQL_C_CHAR, SQL_C_CHAR, SQL_C_TYPE_TIMESTAMP, SQL_C_DOUBLE}},
    {"natural_numeric", {SQL_C_SLONG, SQL_C_SBIGINT, SQL_C_NUMERIC, SQL_C_CHAR, SQL_C_TYPE_TIMESTAMP, SQL_C_DOUBLE}},
    {"natural_double", {SQL_C_SLONG, SQL_C_SBIGINT, SQL_C_DOUBLE, SQL_C_CHAR, SQL_C_TYPE_TIMESTAMP, SQL_C_DOUBLE}},
    {"natural_wchar", {SQL_C_SLONG, SQL_C_SBIGINT, SQL_C_CHAR, SQL_C_WCHAR, SQL_C_TYPE_TIMESTAMP, SQL_C_DOUBLE}},
};

/* The bytes one cell of the C type takes. */

static SQLLEN cell_bytes(SQLSMALLINT c_type)
{
    switch (c_type)
    {
    case SQL_C_SLONG:
        return sizeof(SQLINTEGER);
    case SQL_C_SBIGINT:
        return sizeof(SQLBIGINT);
    case SQL_C_TYPE_TIMESTAMP:
        return sizeof(SQL_TIMESTAMP_STRUCT);
    case SQL_C_DOUBLE:
        return sizeof(SQLDOUBLE);
    case SQL_C_NUMERIC:
        return sizeof(SQL_NUMERIC_STRUCT);
    case SQL_C_WCHAR:
        return 4 * TEXT_BYTES;
    default:
        return TEXT_BYTES;
    }
}

/* FNV-1a over the bytes of a cell (the text's own bytes for characters, NULL as one marker byte). */
static uint64_t fold(uint64_t sum, const void* data, SQLLEN indicator, SQLSMALLINT c_type)
{
    const unsigned char* bytes = (const unsigned char*)data;
    SQLLEN count = indicator;
    if (indicator == SQL_NULL_DATA)
    {
        bytes = (const unsigned char*)"\xff";
        count = 1;
    }
    else if (c_type != SQL_C_CHAR && c_type != SQL_C_WCHAR)
    {
        count = cell_bytes(c_type);
    }
    else if (count > cell_bytes(c_type) - 4 || count < 0)
    {
        count = cell_bytes(c_type) - 4;
    }
    for (SQLLEN i = 0; i < count; ++i)
        sum = (sum ^ bytes[i]) * 1099511628211ull;
    return sum;
}

/* SQLGetData in a function of its own, so that a profile can count these calls alone (the count mode of
   run_everyday_bench.py runs callgrind with --toggle-collect=bench_get_data). */
__attribute__((noinline, noclone)) SQLRETURN bench_get_data(SQLHSTMT stmt, SQLUSMALLINT column, SQLSMALLINT type,
                                                            SQLPOINTER target, SQLLEN size, SQLLEN* indicator);
SQLRETURN bench_get_data(SQLHSTMT stmt, SQLUSMALLINT column, SQLSMALLINT type, SQLPOINTER target, SQLLEN size,
                         SQLLEN* indicator)
{
    return SQLGetData(stmt, column, type, target, size, indicator);
}

static double seconds(struct timespec t)
{
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

int main(int argc, char** argv)
{
    if (argc < 5)
    {
        fprintf(stderr, "usage: %s <connection string> <query> bound|getdata <binding set> [rowset [row]]\n", argv[0]);
        return 2;
    }
    const int bound = strcmp(argv[3], "bound") == 0;
    int binding = -1;
    for (int b = 0; b < (int)(sizeof(BINDINGS) / sizeof(BINDINGS[0])); ++b)
    {
        if (strcmp(argv[4], BINDINGS[b].name) == 0)
            binding = b;
    }
    if (binding < 0)
    {
        fprintf(stderr, "no binding set %s\n", argv[4]);
        return 2;
    }
    const SQLULEN rowset = argc > 5 ? (SQLULEN)strtoul(argv[5], NULL, 10) : 1000;
    const int row_wise = argc > 6 && strcmp(argv[6], "row") == 0;
    SQLSMALLINT types[COLUMNS];
    for (int c = 0; c < COLUMNS; ++c)
        types[c] = BINDINGS[binding].types[c];

    struct timespec start, end;
    clock_gettime(CLOCK_MONOTONIC, &start);
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    CHECK(SQLDriverConnect(dbc, NULL, (SQLCHAR*)argv[1], SQL_NTS, NULL, 0, NULL, SQL_DRIVER_NOPROMPT), "connect",
          SQL_HANDLE_DBC, dbc);
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);

    /* Column-wise: each column's values, then its indicators. Row-wise: one array of rows, each holding every
       column's value and indicator; cells[c] and indicators[c] then point into the first row. */
    unsigned char* cells[COLUMNS] = {0};
    SQLLEN* indicators[COLUMNS] = {0};
    unsigned char* rows_array = NULL;
    SQLLEN row_size = 0;
    SQLULEN fetched = 0;
    if (bound)
    {
        CHECK(SQLSetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, (SQLPOINTER)(uintptr_t)rowset, 0), "row array size",
              SQL_HANDLE_STMT, stmt);
        SQLSetStmtAttr(stmt, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0);
        for (int c = 0; c < COLUMNS; ++c)
            row_size += cell_bytes(types[c]) + (SQLLEN)sizeof(SQLLEN);
        if (row_wise)
        {
            CHECK(SQLSetStmtAttr(stmt, SQL_ATTR_ROW_BIND_TYPE, (SQLPOINTER)(uintptr_t)row_size, 0), "row binding",
                  SQL_HANDLE_STMT, stmt);
            rows_array = malloc((size_t)(row_size * (SQLLEN)rowset));
        }
        SQLLEN offset = 0;
        for (int c = 0; c < COLUMNS; ++c)
        {
            if (row_wise)
            {
                cells[c] = rows_array + offset;
                indicators[c] = (SQLLEN*)(void*)(rows_array + offset + cell_bytes(types[c]));
                offset += cell_bytes(types[c]) + (SQLLEN)sizeof(SQLLEN);
            }
            else
            {
                cells[c] = malloc((size_t)(cell_bytes(types[c]) * (SQLLEN)rowset));
                indicators[c] = malloc(sizeof(SQLLEN) * rowset);
            }
            CHECK(SQLBindCol(stmt, (SQLUSMALLINT)(c + 1), types[c], cells[c], cell_bytes(types[c]), indicators[c]),
                  "bind", SQL_HANDLE_STMT, stmt);
        }
    }
    /* A NUMERIC cell takes the column's precision and scale (18, 4) from the row descriptor, bound or read by
       SQLGetData as SQL_ARD_TYPE: no digit is cut. */
    SQLHDESC ard = SQL_NULL_HDESC;
    SQLGetStmtAttr(stmt, SQL_ATTR_APP_ROW_DESC, &ard, 0, NULL);
    for (int c = 0; c < COLUMNS; ++c)
    {
        if (types[c] != SQL_C_NUMERIC)
            continue;
        SQLSetDescField(ard, (SQLSMALLINT)(c + 1), SQL_DESC_TYPE, (SQLPOINTER)(intptr_t)SQL_C_NUMERIC, 0);
        SQLSetDescField(ard, (SQLSMALLINT)(c + 1), SQL_DESC_PRECISION, (SQLPOINTER)(intptr_t)18, 0);
        SQLSetDescField(ard, (SQLSMALLINT)(c + 1), SQL_DESC_SCALE, (SQLPOINTER)(intptr_t)4, 0);
        if (bound)
            CHECK(SQLSetDescField(ard, (SQLSMALLINT)(c + 1), SQL_DESC_DATA_PTR, cells[c], 0), "numeric binding",
                  SQL_HANDLE_DESC, ard);
    }
    CHECK(SQLExecDirect(stmt, (SQLCHAR*)argv[2], SQL_NTS), "execute", SQL_HANDLE_STMT, stmt);

    uint64_t sum = 1469598103934665603ull;
    unsigned long long rows = 0;
    unsigned char cell[4 * TEXT_BYTES];
    for (;;)
    {
        SQLRETURN rc = SQLFetch(stmt);
        if (rc == SQL_NO_DATA)
            break;
        CHECK(rc, "fetch", SQL_HANDLE_STMT, stmt);
        if (bound)
        {
            for (SQLULEN r = 0; r < fetched; ++r)
            {
                for (int c = 0; c < COLUMNS; ++c)
                {
                    const SQLLEN value_step = row_wise ? row_size : cell_bytes(types[c]);
                    const SQLLEN indicator_step = row_wise ? row_size : (SQLLEN)sizeof(SQLLEN);
                    const SQLLEN indicator =
                        *(const SQLLEN*)(const void*)((const unsigned char*)indicators[c] + indicator_step * (SQLLEN)r);
                    sum = fold(sum, cells[c] + value_step * (SQLLEN)r, indicator, types[c]);
                }
            }
            rows += fetched;
            continue;
        }
        for (int c = 0; c < COLUMNS; ++c)
        {
            SQLLEN indicator = 0;
            const SQLSMALLINT read_type = types[c] == SQL_C_NUMERIC ? SQL_ARD_TYPE : types[c];
            CHECK(bench_get_data(stmt, (SQLUSMALLINT)(c + 1), read_type, cell, cell_bytes(types[c]), &indicator),
                  "get data", SQL_HANDLE_STMT, stmt);
            sum = fold(sum, cell, indicator, types[c]);
        }
        ++rows;
    }
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    SQLDisconnect(dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    clock_gettime(CLOCK_MONOTONIC, &end);
    for (int c = 0; c < COLUMNS && !row_wise; ++c)
    {
        free(cells[c]);
        free(indicators[c]);
    }
    free(rows_array);

    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    const double cpu = (double)usage.ru_utime.tv_sec + (double)usage.ru_utime.tv_usec / 1e6 +
                       (double)usage.ru_stime.tv_sec + (double)usage.ru_stime.tv_usec / 1e6;
    printf("rows=%llu wall=%.3f cpu=%.3f maxrss_kb=%ld sum=%016llx\n", rows, seconds(end) - seconds(start), cpu,
           usage.ru_maxrss, (unsigned long long)sum);
    return 0;
}
