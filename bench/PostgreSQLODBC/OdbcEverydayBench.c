/* The paths a new user meets first, through the driver manager (libodbc) and the driver, once, with what they cost.
 *
 *   bench_odbc_everyday <connection string> statements <count>
 *       <count> x (SQLAllocHandle, SQLExecDirect "SELECT 1", SQLFetch, SQLGetData SQL_C_SLONG, SQLFreeHandle) on one
 *       connection;
 *   bench_odbc_everyday <connection string> prepared <count>
 *       SQLPrepare "SELECT ?::int" with a bound SQL_C_SLONG parameter, then <count> x (SQLExecute, SQLFetch,
 *       SQLGetData SQL_C_SLONG, SQLCloseCursor);
 *   bench_odbc_everyday <connection string> arrays <rows> <array size> <table>
 *   bench_odbc_everyday <connection string> rows <rows> <table>
 *       <rows> rows of the six benchmark columns (integer, bigint, numeric(18,4), varchar(32), timestamp, float8)
 *       INSERTed into <table> in one transaction: through parameter arrays of <array size> sets (column-wise), or one
 *       SQLExecute per row of one prepared INSERT. The values are those of bench_rows (same generator).
 *   bench_odbc_everyday rows-text <rows> insert|copy|prepare <table>
 *       writes the same rows to standard output for psql: 1,000-row INSERT statements or PREPARE and one EXECUTE per
 *       row, each in one transaction, or the rows in COPY's text format.
 *   bench_odbc_everyday <connection string> ddl <prepares> <table>
 *       <prepares> x (SQLAllocHandle, SQLPrepare of an INSERT of a text of its own into a temporary table with a
 *       bound SQL_C_SLONG parameter, SQLExecute, SQLFreeHandle) on one connection, as a long-lived application runs
 *       its statements; then the count of the session's prepared statements of its statements, and one
 *       CREATE TABLE <table> (dropped again after the span).
 *
 * One line: "count=<n> span=<s> wall=<s> cpu=<s> maxrss_kb=<kB>": span is the timed part (the loop; for the inserts
 * from SQLPrepare to the commit; for ddl the CREATE TABLE alone, followed by "prepares=<s> left=<n>": the prepares'
 * loop and the count), wall and cpu the whole process with its connect. Exit 1 with the diagnostics on failure. */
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
    NUMERIC_BYTES = 24, /* "-214748.3647" and a terminator, with room */
    VARCHAR_BYTES = 40  /* 32 characters and a terminator, with room */
};

static double now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

/* Row r (from 0) of the inserted data. */
struct bench_row
{
    SQLINTEGER i;
    SQLBIGINT b;
    char n[NUMERIC_BYTES];
    char v[VARCHAR_BYTES];
    SQL_TIMESTAMP_STRUCT t;
    SQLDOUBLE d;
};

static void make_row(long r, struct bench_row* row)
{
    static const char HEX[] = "0123456789abcdef";
    const long g = r + 1;
    row->i = (SQLINTEGER)g;
    row->b = (SQLBIGINT)g * 1000003;
    snprintf(row->n, sizeof(row->n), "%d.%04d", (int)(g / 7 % 100000000), (int)(g % 7 * 1428));
    uint64_t h = 1469598103934665603ull ^ ((uint64_t)g * 0x9e3779b97f4a7c15ull);
    for (int k = 0; k < 32; ++k)
    {
        h = (h ^ (uint64_t)k) * 1099511628211ull;
        row->v[k] = HEX[(h >> 29) & 15];
    }
    row->v[32] = 0;
    /* 2020-01-01 00:00:00 plus g seconds (the benchmark stays within 2020 for up to 31 million rows). */
    static const int DAYS[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    long seconds = g;
    long day = seconds / 86400;
    seconds %= 86400;
    int month = 0;
    while (month < 11 && day >= DAYS[month])
        day -= DAYS[month++];
    row->t.year = 2020;
    row->t.month = (SQLUSMALLINT)(month + 1);
    row->t.day = (SQLUSMALLINT)(day + 1);
    row->t.hour = (SQLUSMALLINT)(seconds / 3600);
    row->t.minute = (SQLUSMALLINT)(seconds / 60 % 60);
    row->t.second = (SQLUSMALLINT)(seconds % 60);
    row->t.fraction = 0;
    row->d = (double)g / 3.0;
}

static void row_text(const struct bench_row* row, const char* separator, int quoted, char* out, size_t size)
{
    const char* q = quoted ? "'" : "";
    snprintf(out, size, "%d%s%lld%s%s%s%s%s%s%s%s%04d-%02d-%02d %02d:%02d:%02d%s%s%.17g", (int)row->i, separator,
             (long long)row->b, separator, row->n, separator, q, row->v, q, separator, q, row->t.year, row->t.month,
             row->t.day, row->t.hour, row->t.minute, row->t.second, q, separator, row->d);
}

static int rows_text(long rows, const char* how, const char* table)
{
    char text[256];
    struct bench_row row;
    const int copy = strcmp(how, "copy") == 0;
    const int prepare = strcmp(how, "prepare") == 0;
    if (!copy)
        puts("BEGIN;");
    if (prepare)
        printf("PREPARE ins(integer, bigint, numeric(18,4), varchar(32), timestamp, float8) AS "
               "INSERT INTO %s VALUES ($1, $2, $3, $4, $5, $6);\n",
               table);
    for (long r = 0; r < rows; ++r)
    {
        make_row(r, &row);
        row_text(&row, copy ? "\t" : ", ", !copy, text, sizeof(text));
        if (copy)
            puts(text);
        else if (prepare)
            printf("EXECUTE ins(%s);\n", text);
        else if (r % 1000 == 0)
            printf("INSERT INTO %s VALUES (%s)%s\n", table, text, r == rows - 1 ? ";" : "");
        else
            printf(",(%s)%s\n", text, r % 1000 == 999 || r == rows - 1 ? ";" : "");
    }
    if (!copy)
        puts("COMMIT;");
    return 0;
}

/* The six columns bound column-wise over arrays of <size> sets. */
struct bench_arrays
{
    SQLINTEGER* i;
    SQLBIGINT* b;
    char* n;
    char* v;
    SQL_TIMESTAMP_STRUCT* t;
    SQLDOUBLE* d;
    SQLLEN* lengths[6];
};

static void bind_arrays(SQLHSTMT stmt, struct bench_arrays* a, SQLULEN size)
{
    a->i = calloc(size, sizeof(*a->i));
    a->b = calloc(size, sizeof(*a->b));
    a->n = calloc(size, NUMERIC_BYTES);
    a->v = calloc(size, VARCHAR_BYTES);
    a->t = calloc(size, sizeof(*a->t));
    a->d = calloc(size, sizeof(*a->d));
    for (int c = 0; c < 6; ++c)
        a->lengths[c] = calloc(size, sizeof(SQLLEN));
    CHECK(SQLBindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, a->i, 0, a->lengths[0]), "bind",
          SQL_HANDLE_STMT, stmt);
    CHECK(SQLBindParameter(stmt, 2, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, a->b, 0, a->lengths[1]), "bind",
          SQL_HANDLE_STMT, stmt);
    CHECK(
        SQLBindParameter(stmt, 3, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_NUMERIC, 18, 4, a->n, NUMERIC_BYTES, a->lengths[2]),
        "bind", SQL_HANDLE_STMT, stmt);
    CHECK(
        SQLBindParameter(stmt, 4, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 32, 0, a->v, VARCHAR_BYTES, a->lengths[3]),
        "bind", SQL_HANDLE_STMT, stmt);
    CHECK(SQLBindParameter(stmt, 5, SQL_PARAM_INPUT, SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 26, 6, a->t, 0,
                           a->lengths[4]),
          "bind", SQL_HANDLE_STMT, stmt);
    CHECK(SQLBindParameter(stmt, 6, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, a->d, 0, a->lengths[5]), "bind",
          SQL_HANDLE_STMT, stmt);
}

static void fill_arrays(struct bench_arrays* a, long first, SQLULEN count)
{
    struct bench_row row;
    for (SQLULEN k = 0; k < count; ++k)
    {
        make_row(first + (long)k, &row);
        a->i[k] = row.i;
        a->b[k] = row.b;
        memcpy(a->n + k * NUMERIC_BYTES, row.n, NUMERIC_BYTES);
        memcpy(a->v + k * VARCHAR_BYTES, row.v, VARCHAR_BYTES);
        a->t[k] = row.t;
        a->d[k] = row.d;
        a->lengths[0][k] = a->lengths[1][k] = a->lengths[4][k] = a->lengths[5][k] = 0;
        a->lengths[2][k] = a->lengths[3][k] = SQL_NTS;
    }
}

static double insert(SQLHDBC dbc, long rows, SQLULEN array_size, const char* table)
{
    char text[256];
    snprintf(text, sizeof(text), "INSERT INTO %s VALUES (?, ?, ?, ?, ?, ?)", table);
    CHECK(SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)SQL_AUTOCOMMIT_OFF, 0), "autocommit off",
          SQL_HANDLE_DBC, dbc);
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
    struct bench_arrays a;
    const double start = now();
    CHECK(SQLPrepare(stmt, (SQLCHAR*)text, SQL_NTS), "prepare", SQL_HANDLE_STMT, stmt);
    if (array_size > 1)
        CHECK(SQLSetStmtAttr(stmt, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)(uintptr_t)array_size, 0), "paramset size",
              SQL_HANDLE_STMT, stmt);
    bind_arrays(stmt, &a, array_size);
    for (long first = 0; first < rows; first += (long)array_size)
    {
        SQLULEN count = (SQLULEN)(rows - first) < array_size ? (SQLULEN)(rows - first) : array_size;
        if (count != array_size)
            CHECK(SQLSetStmtAttr(stmt, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)(uintptr_t)count, 0), "paramset size",
                  SQL_HANDLE_STMT, stmt);
        fill_arrays(&a, first, count);
        CHECK(SQLExecute(stmt), "execute", SQL_HANDLE_STMT, stmt);
    }
    CHECK(SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_COMMIT), "commit", SQL_HANDLE_DBC, dbc);
    const double span = now() - start;
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    return span;
}

static double statements(SQLHDBC dbc, long count)
{
    const double start = now();
    for (long k = 0; k < count; ++k)
    {
        SQLHSTMT stmt = SQL_NULL_HSTMT;
        CHECK(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt), "allocate", SQL_HANDLE_DBC, dbc);
        CHECK(SQLExecDirect(stmt, (SQLCHAR*)"SELECT 1", SQL_NTS), "execute", SQL_HANDLE_STMT, stmt);
        CHECK(SQLFetch(stmt), "fetch", SQL_HANDLE_STMT, stmt);
        SQLINTEGER result = 0;
        SQLLEN indicator = 0;
        CHECK(SQLGetData(stmt, 1, SQL_C_SLONG, &result, 0, &indicator), "get data", SQL_HANDLE_STMT, stmt);
        if (result != 1)
        {
            fprintf(stderr, "statement %ld read %d\n", k, (int)result);
            exit(1);
        }
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    }
    return now() - start;
}

static double prepared(SQLHDBC dbc, long count)
{
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
    SQLINTEGER value = 0, result = 0;
    SQLLEN length = 0, indicator = 0;
    const double start = now();
    CHECK(SQLPrepare(stmt, (SQLCHAR*)"SELECT ?::int", SQL_NTS), "prepare", SQL_HANDLE_STMT, stmt);
    CHECK(SQLBindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &value, 0, &length), "bind",
          SQL_HANDLE_STMT, stmt);
    for (long k = 0; k < count; ++k)
    {
        value = (SQLINTEGER)k;
        CHECK(SQLExecute(stmt), "execute", SQL_HANDLE_STMT, stmt);
        CHECK(SQLFetch(stmt), "fetch", SQL_HANDLE_STMT, stmt);
        CHECK(SQLGetData(stmt, 1, SQL_C_SLONG, &result, 0, &indicator), "get data", SQL_HANDLE_STMT, stmt);
        if (result != value)
        {
            fprintf(stderr, "execution %ld read %d\n", k, (int)result);
            exit(1);
        }
        CHECK(SQLCloseCursor(stmt), "close cursor", SQL_HANDLE_STMT, stmt);
    }
    const double span = now() - start;
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    return span;
}

static void run_text(SQLHDBC dbc, const char* text)
{
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    CHECK(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt), "allocate", SQL_HANDLE_DBC, dbc);
    CHECK(SQLExecDirect(stmt, (SQLCHAR*)text, SQL_NTS), text, SQL_HANDLE_STMT, stmt);
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
}

/* The prepares' loop, then the DDL's span; the loop's time goes to *prepares_span, the session's prepared statements
   of its statements when the DDL starts to *left_statements. */
static double ddl(SQLHDBC dbc, long prepares, const char* table, double* prepares_span, long* left_statements)
{
    run_text(dbc, "CREATE TEMP TABLE bench_ddl_rows(v integer, k integer)");
    SQLINTEGER value = 0;
    SQLLEN length = 0;
    char text[96];
    const double start = now();
    for (long k = 0; k < prepares; ++k)
    {
        SQLHSTMT stmt = SQL_NULL_HSTMT;
        CHECK(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt), "allocate", SQL_HANDLE_DBC, dbc);
        snprintf(text, sizeof(text), "INSERT INTO bench_ddl_rows VALUES (?, %ld)", k);
        CHECK(SQLPrepare(stmt, (SQLCHAR*)text, SQL_NTS), "prepare", SQL_HANDLE_STMT, stmt);
        value = (SQLINTEGER)k;
        CHECK(SQLBindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &value, 0, &length), "bind",
              SQL_HANDLE_STMT, stmt);
        CHECK(SQLExecute(stmt), "execute", SQL_HANDLE_STMT, stmt);
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    }
    *prepares_span = now() - start;
    /* What the session holds of the prepares when the DDL runs (a text without parameters prepares nothing). */
    SQLHSTMT count_stmt = SQL_NULL_HSTMT;
    SQLINTEGER left = -1;
    SQLLEN indicator = 0;
    CHECK(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &count_stmt), "allocate", SQL_HANDLE_DBC, dbc);
    CHECK(SQLExecDirect(count_stmt,
                        (SQLCHAR*)"SELECT count(*) FROM pg_prepared_statements WHERE name ~ '^PGODBCStmt-[0-9]+$'",
                        SQL_NTS),
          "count", SQL_HANDLE_STMT, count_stmt);
    CHECK(SQLFetch(count_stmt), "fetch", SQL_HANDLE_STMT, count_stmt);
    CHECK(SQLGetData(count_stmt, 1, SQL_C_SLONG, &left, 0, &indicator), "get data", SQL_HANDLE_STMT, count_stmt);
    SQLFreeHandle(SQL_HANDLE_STMT, count_stmt);
    *left_statements = left;
    char create[160], drop[160];
    snprintf(create, sizeof(create), "CREATE TABLE %s(i integer, v varchar(32))", table);
    snprintf(drop, sizeof(drop), "DROP TABLE %s", table);
    const double ddl_start = now();
    run_text(dbc, create);
    const double span = now() - ddl_start;
    run_text(dbc, drop);
    return span;
}

int main(int argc, char** argv)
{
    if (argc == 5 && strcmp(argv[1], "rows-text") == 0)
        return rows_text(strtol(argv[2], NULL, 10), argv[3], argv[4]);
    if (argc < 4)
    {
        fprintf(stderr, "usage: %s <connection string> statements|prepared|arrays|rows|ddl <count> [...]\n", argv[0]);
        return 2;
    }
    const double start = now();
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    CHECK(SQLDriverConnect(dbc, NULL, (SQLCHAR*)argv[1], SQL_NTS, NULL, 0, NULL, SQL_DRIVER_NOPROMPT), "connect",
          SQL_HANDLE_DBC, dbc);
    const long count = strtol(argv[3], NULL, 10);
    double span = 0;
    double prepares_span = -1;
    long left_statements = -1;
    if (strcmp(argv[2], "statements") == 0)
        span = statements(dbc, count);
    else if (strcmp(argv[2], "prepared") == 0)
        span = prepared(dbc, count);
    else if (strcmp(argv[2], "arrays") == 0 && argc == 6)
        span = insert(dbc, count, (SQLULEN)strtoul(argv[4], NULL, 10), argv[5]);
    else if (strcmp(argv[2], "rows") == 0 && argc == 5)
        span = insert(dbc, count, 1, argv[4]);
    else if (strcmp(argv[2], "ddl") == 0 && argc == 5)
        span = ddl(dbc, count, argv[4], &prepares_span, &left_statements);
    else
    {
        fprintf(stderr, "unknown mode %s\n", argv[2]);
        return 2;
    }
    SQLDisconnect(dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    const double wall = now() - start;
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    const double cpu = (double)usage.ru_utime.tv_sec + (double)usage.ru_utime.tv_usec / 1e6 +
                       (double)usage.ru_stime.tv_sec + (double)usage.ru_stime.tv_usec / 1e6;
    printf("count=%ld span=%.6f wall=%.3f cpu=%.3f maxrss_kb=%ld", count, span, wall, cpu, usage.ru_maxrss);
    if (prepares_span >= 0)
        printf(" prepares=%.3f left=%ld", prepares_span, left_statements);
    printf("\n");
    return 0;
}
