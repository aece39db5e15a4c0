/* Fetching 1,000,000 rows of 6 character columns from the in-memory test driver through a driver manager (linked
   libodbc): bound columns at rowset 1,000, or SQLFetch with SQLGetData per cell. Prints, per run, the rows, the
   seconds, rows per second and nanoseconds per cell.
     bench_odbc_driver_manager_fetch bound|getdata <connection string> [runs]
   Run through bench/ODBC/driver_manager_fetch.py, which registers the driver privately. */
#include <sql.h>
#include <sqlext.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

/* Measures how fast a driver manager hands over one fixed result, by one of two read paths. main
   connects once, then times each run of fetch_bound or fetch_getdata on the same statement handle,
   so both functions must close their cursor before returning. They return the row count that the
   printed rates are worked out from. Errors checked on the way go to fail, which ends the process. */
enum
{
    ROWSET = 1000,
    COLUMNS = 6,
    /* A 16-character value and its terminator take 17 bytes, so each value fits. A longer one
       would be truncated, return SQL_SUCCESS_WITH_INFO and end the run as a failure. */
    VALUE_BYTES = 20
};
static const char QUERY[] = "ROWS 1000000 VARCHAR(16) VARCHAR(16) VARCHAR(16) VARCHAR(16) VARCHAR(16) VARCHAR(16)";

static void fail(const char* what, SQLSMALLINT type, SQLHANDLE handle)
{
    SQLCHAR state[6] = "", text[512] = "";
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    /* Only the first diagnostic record is read. The buffers start empty, so the message still
       prints cleanly when the handle has none. */
    SQLGetDiagRec(type, handle, 1, state, &native, text, sizeof(text), &length);
    fprintf(stderr, "%s failed: %s %s\n", what, (const char*)state, (const char*)text);
    exit(1);
}

static double now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

static long fetch_bound(SQLHSTMT stmt)
{
    /* Column-wise arrays: 6 x 1,000 x 20 = 120,000 bytes of values, kept off the stack by static. */
    static char values[COLUMNS][ROWSET][VALUE_BYTES];
    static SQLLEN lengths[COLUMNS][ROWSET];
    SQLULEN fetched = 0;
    SQLSetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, (SQLPOINTER)(SQLULEN)ROWSET, 0);
    SQLSetStmtAttr(stmt, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0);
    for (int c = 0; c < COLUMNS; ++c)
    {
        if (!SQL_SUCCEEDED(SQLBindCol(stmt, (SQLUSMALLINT)(c + 1), SQL_C_CHAR, values[c], VALUE_BYTES, lengths[c])))
        {
            fail("SQLBindCol", SQL_HANDLE_STMT, stmt);
        }
    }
    if (!SQL_SUCCEEDED(SQLExecDirect(stmt, (SQLCHAR*)QUERY, SQL_NTS)))
    {
        fail("SQLExecDirect", SQL_HANDLE_STMT, stmt);
    }
    long rows = 0;
    SQLRETURN rc;
    while ((rc = SQLFetch(stmt)) == SQL_SUCCESS)
    {
        /* Adds the count the driver manager stored, not ROWSET, so a short last rowset is counted
           correctly. */
        rows += (long)fetched;
    }
    if (rc != SQL_NO_DATA)
    {
        fail("SQLFetch", SQL_HANDLE_STMT, stmt);
    }
    /* The next run executes on this handle again, which an open cursor would prevent. */
    SQLCloseCursor(stmt);
    SQLFreeStmt(stmt, SQL_UNBIND);
    return rows;
}

static long fetch_getdata(SQLHSTMT stmt)
{
    char value[VALUE_BYTES];
    SQLLEN length = 0;
    /* With one row per fetch, SQLGetData needs no positioning inside a rowset. */
    SQLSetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, (SQLPOINTER)(SQLULEN)1, 0);
    if (!SQL_SUCCEEDED(SQLExecDirect(stmt, (SQLCHAR*)QUERY, SQL_NTS)))
    {
        fail("SQLExecDirect", SQL_HANDLE_STMT, stmt);
    }
    long rows = 0;
    SQLRETURN rc;
    while ((rc = SQLFetch(stmt)) == SQL_SUCCESS)
    {
        for (int c = 1; c <= COLUMNS; ++c)
        {
            if (SQLGetData(stmt, (SQLUSMALLINT)c, SQL_C_CHAR, value, VALUE_BYTES, &length) != SQL_SUCCESS)
            {
                fail("SQLGetData", SQL_HANDLE_STMT, stmt);
            }
        }
        ++rows;
    }
    if (rc != SQL_NO_DATA)
    {
        fail("SQLFetch", SQL_HANDLE_STMT, stmt);
    }
    SQLCloseCursor(stmt);
    return rows;
}

int main(int argc, char** argv)
{
    if (argc < 3 || (strcmp(argv[1], "bound") != 0 && strcmp(argv[1], "getdata") != 0))
    {
        fprintf(stderr, "usage: %s bound|getdata <connection string> [runs]\n", argv[0]);
        return 2;
    }
    int runs = argc > 3 ? atoi(argv[3]) : 3;
    SQLHENV env;
    SQLHDBC dbc;
    SQLHSTMT stmt;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    /* ODBC requires the version to be set before a connection handle is allocated. */
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    if (!SQL_SUCCEEDED(SQLDriverConnect(dbc, NULL, (SQLCHAR*)argv[2], SQL_NTS, NULL, 0, NULL, SQL_DRIVER_NOPROMPT)))
    {
        fail("SQLDriverConnect", SQL_HANDLE_DBC, dbc);
    }
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
    for (int run = 0; run < runs; ++run)
    {
        /* The timed span covers attributes, binding, execution, fetching and closing, but not
           connecting. */
        double start = now();
        long rows = strcmp(argv[1], "bound") == 0 ? fetch_bound(stmt) : fetch_getdata(stmt);
        double seconds = now() - start;
        /* For example, 1.2 seconds for 1,000,000 rows is 1.2e9 / 6,000,000 = 200 ns per cell. */
        printf("%s run %d: rows=%ld seconds=%.3f rows_per_second=%.0f ns_per_cell=%.1f\n", argv[1], run + 1, rows,
               seconds, (double)rows / seconds, seconds * 1e9 / ((double)rows * COLUMNS));
    }
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    SQLDisconnect(dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return 0;
}
