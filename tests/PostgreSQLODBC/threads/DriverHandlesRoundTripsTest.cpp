// The round trips of the driver whole on one connection to the test service, counted by the protocol client: the main
// shapes of statement and of catalog functions, and a catalog statement whose first message group failed prepared
// again (or, the session lost, not sent again).
#include "PostgreSQLODBC/threads/DriverHandlesSupport.h"

namespace driver_handles_test
{
// The round trips of the main shapes of statement, counted by the protocol client (the message groups it sends, each
// answered before the next goes), straight against the driver in every fetch mode: a new text prepared and executed
// costs 2, SQLPrepare's Parse and Describe in one group (the close of the statement the handle had before at its
// head) and an execution that binds the statement it described; what SQLNumParams, SQLDescribeParam and
// SQLNumResultCols answer between them costs none; a repeated execution 1; a direct execution 1, with a parameter or
// without; a free none, and the query after it counts only the live statements, its group carrying the close first;
// a catalog function 1 per statement it runs, at its first use on the connection as later (SQLTables and SQLColumns
// run the external-schema check first), its columns described before a fetch.
// (Before: 6 for a new text, of which 3 at SQLPrepare, a Parse again at the first SQLExecute and the close of the
// statement replaced; 1 for the free; 3 for each catalog statement's first use, its Parse, its Describe and its
// execution apart.)
TEST_F(DriverHandles, RoundTripsOfTheMainShapes)
{
    struct Mode
    {
        const char* keys;
        unsigned long long select; // a SELECT's execution and the end of its rows
    };
    const Mode modes[] = {
        {"", 1},
        {"UseDeclareFetch=1;Fetch=7", 4}, // BEGIN, DECLARE, the first FETCH, then the cursor's CLOSE with its COMMIT
        {"SingleRowMode=1", 1},
        {"UseMultipleStatements=1", 1},
    };
    for (const Mode& mode : modes)
    {
        SCOPED_TRACE(std::string("keys ") + mode.keys);
        Connect(mode.keys);
        Ovrin::PostgreSQLODBC::VUDClient& client = ClientOf(Connection());
        pg_conn* conn = client.GetPGConn();
        SQLHSTMT setup = Statement();
        ASSERT_EQ("", Rows(setup, "create temp table rt_rows (v int, w text)"));
        SQLHSTMT stmt = Statement();
        SQLINTEGER value = 5;
        SQLLEN indicator = 0;
        ASSERT_EQ(SQL_SUCCESS,
                  SQLBindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &value, 0, &indicator));
        const auto execute = [&] { return Answer(SQLExecute(stmt), SQL_HANDLE_STMT, stmt); };
        const auto described = [&](SQLSMALLINT in_columns)
        {
            SQLSMALLINT params = 0;
            SQLSMALLINT columns = -1;
            SQLSMALLINT type = 0;
            SQLULEN size = 0;
            SQLSMALLINT digits = 0;
            SQLSMALLINT nullable = 0;
            EXPECT_EQ(SQL_SUCCESS, SQLNumParams(stmt, &params));
            EXPECT_EQ(1, params);
            EXPECT_EQ(SQL_SUCCESS, SQLDescribeParam(stmt, 1, &type, &size, &digits, &nullable));
            EXPECT_EQ(SQL_INTEGER, type);
            EXPECT_EQ(SQL_SUCCESS, SQLNumResultCols(stmt, &columns));
            EXPECT_EQ(in_columns, columns);
        };
        // SQLTables or SQLColumns of pg_catalog.pg_am on the setup handle: its columns before a fetch, its rows.
        const auto catalog = [&](bool in_columns)
        {
            SQLCHAR schema[] = "pg_catalog";
            SQLCHAR table[] = "pg_am";
            const SQLRETURN rc = in_columns ? SQLColumns(setup, nullptr, 0, schema, SQL_NTS, table, SQL_NTS, nullptr, 0)
                                            : SQLTables(setup, nullptr, 0, schema, SQL_NTS, table, SQL_NTS, nullptr, 0);
            EXPECT_EQ("SUCCESS", Answer(rc, SQL_HANDLE_STMT, setup));
            SQLSMALLINT columns = 0;
            EXPECT_EQ(SQL_SUCCESS, SQLNumResultCols(setup, &columns));
            EXPECT_EQ(in_columns ? 18 : 5, columns);
            SQLCHAR name[32] = {};
            SQLSMALLINT length = 0;
            SQLSMALLINT type = 0;
            SQLULEN size = 0;
            SQLSMALLINT digits = 0;
            SQLSMALLINT nullable = 0;
            EXPECT_EQ(SQL_SUCCESS,
                      SQLDescribeCol(setup, 3, name, sizeof(name), &length, &type, &size, &digits, &nullable));
            EXPECT_STREQ("TABLE_NAME", reinterpret_cast<const char*>(name));
            int rows = 0;
            while (SQL_SUCCESS == SQLFetch(setup))
                ++rows;
            EXPECT_EQ(in_columns ? 4 : 0, rows) << "oid, amname, amhandler, amtype; a system table is no table";
            EXPECT_EQ(SQL_SUCCESS, SQLCloseCursor(setup));
        };
        struct Shape
        {
            const char* what;
            std::function<void()> run;
            unsigned long long groups;
        };
        const Shape shapes[] = {
            {"a new text prepared, described and executed",
             [&]
             {
                 EXPECT_EQ("SUCCESS", Prepare(stmt, "insert into rt_rows values (?, 'v1')"));
                 described(0);
                 EXPECT_EQ("SUCCESS", execute());
             },
             2},
            {"another new text on the same handle",
             [&]
             {
                 EXPECT_EQ("SUCCESS", Prepare(stmt, "insert into rt_rows values (?, 'v2')"));
                 EXPECT_EQ("SUCCESS", execute());
             },
             2},
            {"a repeated execution", [&] { EXPECT_EQ("SUCCESS", execute()); }, 1},
            {"a new SELECT prepared, described and executed",
             [&]
             {
                 EXPECT_EQ("SUCCESS", Prepare(stmt, "select w from rt_rows where v = ? and w = 'v2'"));
                 described(1);
                 EXPECT_EQ("SUCCESS", execute());
                 SQLCHAR text[16] = {};
                 SQLLEN length = 0;
                 EXPECT_EQ(SQL_SUCCESS, SQLFetch(stmt));
                 EXPECT_EQ(SQL_SUCCESS, SQLGetData(stmt, 1, SQL_C_CHAR, text, sizeof(text), &length));
                 EXPECT_STREQ("v2", reinterpret_cast<const char*>(text));
                 EXPECT_EQ(SQL_SUCCESS, SQLFetch(stmt));
                 EXPECT_EQ(SQL_NO_DATA, SQLFetch(stmt));
                 EXPECT_EQ(SQL_SUCCESS, SQLCloseCursor(stmt));
             },
             1 + mode.select},
            {"a direct execution",
             [&]
             {
                 SQLCHAR sql[] = "insert into rt_rows values (9, 'x')";
                 EXPECT_EQ("SUCCESS", Answer(SQLExecDirect(stmt, sql, SQL_NTS), SQL_HANDLE_STMT, stmt));
             },
             1},
            {"a direct execution with a parameter",
             [&]
             {
                 SQLCHAR sql[] = "insert into rt_rows values (?, 'y')";
                 EXPECT_EQ("SUCCESS", Answer(SQLExecDirect(stmt, sql, SQL_NTS), SQL_HANDLE_STMT, stmt));
             },
             1},
            {"a prepared statement's handle freed",
             [&]
             {
                 EXPECT_EQ("SUCCESS", Prepare(stmt, "insert into rt_rows values (?, 'v3')"));
                 EXPECT_EQ("SUCCESS", execute());
                 const unsigned long long before = PQmessageGroupsSent(conn);
                 EXPECT_EQ(SQL_SUCCESS, SQLFreeHandle(SQL_HANDLE_STMT, stmt));
                 Forget(stmt);
                 EXPECT_EQ(before, PQmessageGroupsSent(conn)) << "the free sends nothing";
                 EXPECT_EQ(1u, client.GetWaitingCloseCount());
             },
             2},
            {"a query after the free",
             [&]
             {
                 EXPECT_EQ("0", Rows(setup, "select count(*) from pg_prepared_statements where name ~ "
                                            "'^PGODBCStmt-[0-9]+$'"))
                     << "the query's own group closed the freed statement first";
                 EXPECT_EQ(0u, client.GetWaitingCloseCount());
             },
             mode.select},
            // The external-schema check and the function's own statement, each prepared in the group of its first
            // execution (before: a Parse, a Describe and the execution, 3 each).
            {"a first SQLTables", [&] { catalog(false); }, 2},
            {"a repeated SQLTables", [&] { catalog(false); }, 2},
            {"a first SQLColumns (the check prepared before)", [&] { catalog(true); }, 2},
            {"a repeated SQLColumns", [&] { catalog(true); }, 2},
        };
        for (const Shape& shape : shapes)
        {
            const unsigned long long before = PQmessageGroupsSent(conn);
            shape.run();
            EXPECT_EQ(shape.groups, PQmessageGroupsSent(conn) - before) << shape.what;
        }
        Disconnect();
    }
}

// A catalog statement whose first message group failed, at its execution after the server took its Parse (a temporary
// view in front of the service's view of the external schemas, which SQLTables reads first, fails as it is planned;
// in autocommit, or in a transaction that the failure aborted and a rollback ended: the statement outlives it) or at
// the Parse itself (a failed statement aborted the application's transaction), answers the server's state; the
// function's next call prepares it again in the group of its execution, with the close of whatever the server kept
// under the name at that group's head, in every fetch mode, and the session then holds it once. (Prepared again
// without that close, a statement whose execution failed was refused its name, 42P05.)
TEST_F(DriverHandles, ACatalogStatementWhoseFirstGroupFailedIsPreparedAgain)
{
    struct Case
    {
        const char* what;
        const char* before;        // on another handle, before the call that fails
        bool manualCommit;         // SQL_ATTR_AUTOCOMMIT off
        const char* failure;       // the answer of the call that fails
        const char* after;         // on the other handle after it (none: a rollback)
        unsigned long long groups; // the next call's message groups
    };
    const Case cases[] = {
        {"its execution failed",
         "create temporary view svv_external_schemas as select 'x'::name as schemaname where 1 / 0 = 1", false,
         "ERROR 22012", "drop view svv_external_schemas", 2},
        // The statement the server took stays after the rollback of the transaction that the failure aborted.
        {"its execution failed inside a transaction",
         "create temporary view svv_external_schemas as select 'x'::name as schemaname where 1 / 0 = 1", true,
         "ERROR 22012", nullptr, 3},
        // The rollback's group, then the transaction's BEGIN and the two statements.
        {"its Parse was refused", "select 1 / 0", true, "ERROR 25P02", nullptr, 3},
    };
    for (const char* mode : {"", "UseDeclareFetch=1;Fetch=7", "SingleRowMode=1"})
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(c.what) + ", mode " + mode);
            Connect(mode);
            pg_conn* conn = ClientOf(Connection()).GetPGConn();
            SQLHSTMT other = Statement();
            SQLHSTMT stmt = Statement();
            if (c.manualCommit)
            {
                ASSERT_EQ(SQL_SUCCESS,
                          SQLSetConnectAttr(m_dbc, SQL_ATTR_AUTOCOMMIT,
                                            reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), SQL_IS_UINTEGER));
            }
            (void)Rows(other, c.before);
            SQLCHAR schema[] = "pg_catalog";
            SQLCHAR table[] = "pg_am";
            const auto tables = [&] {
                return Answer(SQLTables(stmt, nullptr, 0, schema, SQL_NTS, table, SQL_NTS, nullptr, 0), SQL_HANDLE_STMT,
                              stmt);
            };
            EXPECT_EQ(c.failure, tables()) << "the first call";
            const unsigned long long before = PQmessageGroupsSent(conn);
            if (c.after != nullptr)
                EXPECT_EQ("", Rows(other, c.after));
            else
                EXPECT_EQ(SQL_SUCCESS, SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_ROLLBACK));
            EXPECT_EQ("SUCCESS", tables()) << "the next call";
            EXPECT_EQ(SQL_NO_DATA, SQLFetch(stmt)) << "a system table is no table";
            EXPECT_EQ(SQL_SUCCESS, SQLCloseCursor(stmt));
            EXPECT_EQ(1 + c.groups, PQmessageGroupsSent(conn) - before) << "the next call's groups";
            EXPECT_EQ("1", Rows(other, "select count(*) from pg_prepared_statements where name = "
                                       "'PGODBCStmt-ExternalSchema'"));
            if (c.manualCommit)
            {
                EXPECT_EQ(SQL_SUCCESS, SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_ROLLBACK));
            }
            Disconnect();
        }
    }
}

// A catalog statement whose first message group lost the session (the server took its Parse, and its execution ended
// the session: a temporary view in front of the service's view of the external schemas terminates its own backend as
// it is read) answers the server's end of the session; the function's next call answers the loss and sends nothing,
// neither the statement again nor a close of what the lost session held, in every fetch mode, and the connection ends
// cleanly.
TEST_F(DriverHandles, ACatalogStatementWhoseFirstGroupLostTheSessionIsNotSentAgain)
{
    for (const char* mode : {"", "UseDeclareFetch=1;Fetch=7", "SingleRowMode=1"})
    {
        SCOPED_TRACE(std::string("mode ") + mode);
        Connect(mode);
        Ovrin::PostgreSQLODBC::VUDClient& client = ClientOf(Connection());
        pg_conn* conn = client.GetPGConn();
        SQLHSTMT other = Statement();
        SQLHSTMT stmt = Statement();
        EXPECT_EQ("", Rows(other, "create temporary view svv_external_schemas as select case when "
                                  "pg_terminate_backend(pg_backend_pid()) then 'x'::name end as schemaname"));
        SQLCHAR schema[] = "pg_catalog";
        SQLCHAR table[] = "pg_am";
        const auto tables = [&] {
            return Answer(SQLTables(stmt, nullptr, 0, schema, SQL_NTS, table, SQL_NTS, nullptr, 0), SQL_HANDLE_STMT,
                          stmt);
        };
        EXPECT_EQ("ERROR 57P01", tables()) << "the first call: the server's own end of the session";
        const unsigned long long before = PQmessageGroupsSent(conn);
        EXPECT_EQ("ERROR 08S01", tables()) << "the next call";
        EXPECT_EQ(before, PQmessageGroupsSent(conn)) << "the next call sends nothing";
        EXPECT_EQ(0u, client.GetWaitingCloseCount());
        Disconnect();
    }
}
} // namespace driver_handles_test
