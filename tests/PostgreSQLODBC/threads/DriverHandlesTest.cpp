// The driver whole on one connection to the test service, with the steps of one thread steered in the windows a second
// thread's call meets only now and then (also under ThreadSanitizer): a catalog function cancelled after its engine
// was made gives the connection back, a statement freed while another thread's rollback closes its cursor counts that
// cursor closed once, an end of a transaction reaches a statement whose call runs on another thread, an end of a
// transaction is refused while another thread's SQLPutData or SQLParamData runs, a statement's allocation and free
// answer only their own thread's warnings (the free none), and a free waits for no other exchange of the connection.
#include "PostgreSQLODBC/threads/DriverHandlesSupport.h"

namespace driver_handles_test
{
// Another thread's SQLCancel reaches a catalog function after its data engine was made (the engine's execution
// admitted to the connection) and before the function looks for a cancel: the function ends with HY008 and gives the
// connection back at once. The thread's next statement on another handle runs (it got HY014, the connection taken by
// the cancelled function for good), and so does another thread's (it waited for ever).
TEST_F(DriverHandles, ACatalogFunctionCancelledAfterItsEngineWasMadeGivesTheConnectionBack)
{
    Connect();
    SQLHSTMT catalog = Statement();
    SQLHSTMT next = Statement();
    SQLHSTMT other = Statement();
    SQLRETURN cancelled = SQL_ERROR;
    SQLRETURN rc = SQL_ERROR;
    {
        WindowHook hook(Ovrin::ODBC::StatementState::s_catalogEngineMadeHookForTesting,
                        [&] { OnAnotherThread([&] { cancelled = SQLCancel(catalog); }); });
        SQLCHAR schema[] = "pg_catalog";
        SQLCHAR table[] = "pg_am";
        rc = SQLTables(catalog, nullptr, 0, schema, SQL_NTS, table, SQL_NTS, nullptr, 0);
        ASSERT_TRUE(hook.Ran()) << "the catalog function made no engine";
    }
    EXPECT_EQ(SQL_SUCCESS, cancelled);
    EXPECT_EQ("ERROR HY008", Answer(rc, SQL_HANDLE_STMT, catalog));
    EXPECT_EQ("7", Rows(next, "select 7")) << "this thread's next statement";
    std::future<std::string> elsewhere = std::async(std::launch::async, [&] { return Rows(other, "select 8"); });
    if (elsewhere.wait_for(WAIT_BOUND) != std::future_status::ready)
    {
        // The cancelled function holds the connection: its statement's free gives it back, so that the wait ends.
        (void)SQLFreeHandle(SQL_HANDLE_STMT, catalog);
        Forget(catalog);
        elsewhere.wait();
        FAIL() << "another thread's statement waited for the cancelled catalog function";
    }
    EXPECT_EQ("8", elsewhere.get()) << "another thread's statement";
    // The cancelled statement runs its catalog function again.
    SQLCHAR schema[] = "pg_catalog";
    SQLCHAR table[] = "pg_am";
    EXPECT_EQ(SQL_SUCCESS, SQLTables(catalog, nullptr, 0, schema, SQL_NTS, table, SQL_NTS, nullptr, 0));
    EXPECT_EQ(SQL_SUCCESS, SQLFreeStmt(catalog, SQL_CLOSE));
}

// A statement whose server cursor is open (UseDeclareFetch=1, manual commit, its rows read to their end) is freed while
// another thread's end of the transaction closes that cursor, in the window between the free's start and its taking
// the statement from the connection (the end's work on the statements after the server's ROLLBACK: the free holds the
// connection's section, which the end's entry would wait for). The cursor counts as closed once: the free succeeds
// and leaves no record on the connection, and the connection goes on (the free answered SQL_ERROR HY000 "An internal
// check failed" on the connection, its open-cursor count decremented twice).
TEST_F(DriverHandles, AStatementFreedBesideARollbackCountsItsCursorClosedOnce)
{
    for (const char* fetch : {"1", "7"})
    {
        SCOPED_TRACE(std::string("Fetch=") + fetch);
        Connect(std::string("UseDeclareFetch=1;Fetch=") + fetch);
        ASSERT_EQ(SQL_SUCCESS, SQLSetConnectAttr(m_dbc, SQL_ATTR_AUTOCOMMIT,
                                                 reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), SQL_IS_UINTEGER));
        SQLHSTMT freed = Statement();
        SQLCHAR sql[] = "select g from generate_series(1, 30) g";
        ASSERT_EQ(SQL_SUCCESS, SQLExecDirect(freed, sql, SQL_NTS));
        int rows = 0;
        while (SQL_SUCCESS == SQLFetch(freed))
            ++rows;
        EXPECT_EQ(30, rows);
        Ovrin::ODBC::Connection& connection = Connection();
        SQLRETURN rc = SQL_ERROR;
        {
            WindowHook hook(Ovrin::ODBC::Connection::s_statementListHookForTesting, [&]
                            { OnAnotherThread([&] { connection.EndStatementTransactions(SQL_ROLLBACK, false); }); });
            rc = SQLFreeHandle(SQL_HANDLE_STMT, freed);
            ASSERT_TRUE(hook.Ran());
        }
        Forget(freed);
        EXPECT_EQ("SUCCESS", Answer(rc, SQL_HANDLE_DBC, m_dbc)) << "the free";
        EXPECT_EQ("", States(SQL_HANDLE_DBC, m_dbc)) << "the connection's records after the free";
        EXPECT_FALSE(connection.HasOpenCursors());
        EXPECT_EQ(SQL_SUCCESS, SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_ROLLBACK));
        SQLHSTMT next = Statement();
        EXPECT_EQ("1,2,3", Rows(next, "select g from generate_series(1, 3) g"));
        EXPECT_EQ(SQL_SUCCESS, SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_COMMIT));
        EXPECT_EQ(SQL_SUCCESS, SQLFreeHandle(SQL_HANDLE_STMT, next));
        Forget(next);
        EXPECT_EQ(SQL_SUCCESS, SQLDisconnect(m_dbc));
        EXPECT_EQ(SQL_SUCCESS, SQLFreeHandle(SQL_HANDLE_DBC, m_dbc));
        m_dbc = SQL_NULL_HANDLE;
    }
}

// An end of a transaction reaches a statement whose call runs on another thread: a rollback (SQL_CB_CLOSE under
// UseDeclareFetch=1) that comes while SQLNumResultCols holds the statement, its cursor open after one row, closes
// that cursor as the call ends (the connection counts no open cursor when it returns), so that the statement answers as
// after a rollback on one thread (the fetch HY010, the close 24000) and executes again; a commit (SQL_CB_PRESERVE)
// leaves the rows to read on. (The rollback passed the statement over: its fetch answered 24000 "closed by a rollback"
// and its close SQL_SUCCESS, and a driver manager that applied SQL_CB_CLOSE itself refused the close while the driver
// refused the next execution.)
TEST_F(DriverHandles, AnEndOfATransactionReachesAStatementBusyOnAnotherThread)
{
    struct Case
    {
        SQLSMALLINT completion;
        const char* fetch; // the statement's next fetch after the end
        const char* close; // its SQLCloseCursor then
    };
    const Case cases[] = {
        {SQL_ROLLBACK, "ERROR HY010", "ERROR 24000"}, // the cursor closed, as the rollback behaviour says
        {SQL_COMMIT, "SUCCESS", "SUCCESS"},           // the cursor kept: row 2 is read
    };
    Connect("UseDeclareFetch=1;Fetch=7");
    ASSERT_EQ(SQL_SUCCESS, SQLSetConnectAttr(m_dbc, SQL_ATTR_AUTOCOMMIT,
                                             reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), SQL_IS_UINTEGER));
    SQLHSTMT stmt = Statement();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(SQL_ROLLBACK == c.completion ? "rollback" : "commit");
        SQLCHAR sql[] = "select g from generate_series(1, 30) g";
        ASSERT_EQ(SQL_SUCCESS, SQLExecDirect(stmt, sql, SQL_NTS));
        ASSERT_EQ(SQL_SUCCESS, SQLFetch(stmt));
        SQLRETURN ended = SQL_ERROR;
        SQLRETURN rc = SQL_ERROR;
        SQLSMALLINT columns = 0;
        {
            WindowHook hook(Ovrin::ODBC::Statement::s_frameBodyHookForTesting,
                            [&] { OnAnotherThread([&] { ended = SQLEndTran(SQL_HANDLE_DBC, m_dbc, c.completion); }); });
            rc = SQLNumResultCols(stmt, &columns);
            ASSERT_TRUE(hook.Ran());
        }
        EXPECT_EQ(SQL_SUCCESS, ended) << Answer(ended, SQL_HANDLE_DBC, m_dbc);
        EXPECT_EQ("SUCCESS", Answer(rc, SQL_HANDLE_STMT, stmt)) << "the call the end came in";
        EXPECT_EQ(1, columns);
        EXPECT_EQ(SQL_COMMIT == c.completion, Connection().HasOpenCursors()) << "the cursor as the call returned";
        EXPECT_EQ(c.fetch, Answer(SQLFetch(stmt), SQL_HANDLE_STMT, stmt)) << "the next fetch";
        EXPECT_EQ(c.close, Answer(SQLCloseCursor(stmt), SQL_HANDLE_STMT, stmt)) << "the close";
        EXPECT_EQ("5", Rows(stmt, "select 5")) << "the statement executes again";
        EXPECT_EQ(SQL_SUCCESS, SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_ROLLBACK));
    }
}

// SQLEndTran of another thread, on the connection or on the environment, while a statement's SQLPutData or
// SQLParamData runs (held inside the call by the frame's hook), in each fetch mode: the end answers HY010 on its own
// handle and ends nothing, and the call answers as on one thread, with no record; the application then cancels the
// sequence (or completes it) and rolls back, and the insert made before it in the transaction is not stored. (The end
// answered SQL_SUCCESS and committed that insert, and was kept for the statement: its HY010 came into the call's
// records after the call's result was fixed, SQLPutData SUCCESS and SQLParamData NEED_DATA each with HY010.)
TEST_F(DriverHandles, AnEndOfATransactionIsRefusedWhileAnotherThreadSendsDataAtExecution)
{
    enum class Held
    {
        PUT_DATA,        // SQLPutData of parameter 1 (S9 to S10)
        PARAM_DATA_NEXT, // SQLParamData after parameter 1's piece: parameter 2 is asked for (S10 to S9)
        PARAM_DATA_LAST, // SQLParamData after both pieces: the execution runs (S10 to S4)
    };
    struct Case
    {
        const char* what;
        Held held;
        SQLSMALLINT endedHandleType;
        const char* call; // the held call's answer
    };
    const Case cases[] = {
        {"SQLPutData, connection", Held::PUT_DATA, SQL_HANDLE_DBC, "SUCCESS"},
        {"SQLPutData, environment", Held::PUT_DATA, SQL_HANDLE_ENV, "SUCCESS"},
        {"SQLParamData asking for more, connection", Held::PARAM_DATA_NEXT, SQL_HANDLE_DBC, "NEED_DATA"},
        {"SQLParamData asking for more, environment", Held::PARAM_DATA_NEXT, SQL_HANDLE_ENV, "NEED_DATA"},
        {"SQLParamData executing, connection", Held::PARAM_DATA_LAST, SQL_HANDLE_DBC, "SUCCESS"},
        {"SQLParamData executing, environment", Held::PARAM_DATA_LAST, SQL_HANDLE_ENV, "SUCCESS"},
    };
    for (const char* mode : {"", "UseDeclareFetch=1;Fetch=7", "SingleRowMode=1"})
    {
        SCOPED_TRACE(std::string("mode ") + mode);
        Connect(mode);
        SQLHSTMT other = Statement();
        EXPECT_EQ("", Rows(other, "create temporary table zv_ends (i int)"));
        ASSERT_EQ(SQL_SUCCESS, SQLSetConnectAttr(m_dbc, SQL_ATTR_AUTOCOMMIT,
                                                 reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), SQL_IS_UINTEGER));
        SQLHSTMT stmt = Statement();
        SQLLEN atExecution[2] = {SQL_DATA_AT_EXEC, SQL_DATA_AT_EXEC};
        for (SQLUSMALLINT parameter = 1; parameter <= 2; ++parameter)
        {
            ASSERT_EQ(SQL_SUCCESS,
                      SQLBindParameter(stmt, parameter, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 10, 0,
                                       reinterpret_cast<SQLPOINTER>(static_cast<std::uintptr_t>(parameter)), 0,
                                       &atExecution[parameter - 1]));
        }
        SQLCHAR insert[] = "insert into zv_ends values (cast(? as int)), (cast(? as int))";
        ASSERT_EQ(SQL_SUCCESS, SQLPrepare(stmt, insert, SQL_NTS));
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.what);
            EXPECT_EQ("", Rows(other, "truncate zv_ends"));
            ASSERT_EQ(SQL_SUCCESS, SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_COMMIT));
            EXPECT_EQ("", Rows(other, "insert into zv_ends values (1)")) << "the insert before the sequence";
            ASSERT_EQ(SQL_NEED_DATA, SQLExecute(stmt));
            SQLPOINTER token = nullptr;
            SQLCHAR piece[] = "2";
            ASSERT_EQ(SQL_NEED_DATA, SQLParamData(stmt, &token));
            if (Held::PUT_DATA != c.held)
            {
                ASSERT_EQ(SQL_SUCCESS, SQLPutData(stmt, piece, SQL_NTS));
            }
            if (Held::PARAM_DATA_LAST == c.held)
            {
                ASSERT_EQ(SQL_NEED_DATA, SQLParamData(stmt, &token));
                ASSERT_EQ(SQL_SUCCESS, SQLPutData(stmt, piece, SQL_NTS));
            }
            const SQLHANDLE ended = SQL_HANDLE_DBC == c.endedHandleType ? m_dbc : m_env;
            SQLRETURN end = SQL_SUCCESS;
            SQLRETURN rc = SQL_ERROR;
            {
                WindowHook hook(Ovrin::ODBC::Statement::s_frameBodyHookForTesting, [&]
                                { OnAnotherThread([&] { end = SQLEndTran(c.endedHandleType, ended, SQL_COMMIT); }); });
                rc = Held::PUT_DATA == c.held ? SQLPutData(stmt, piece, SQL_NTS) : SQLParamData(stmt, &token);
                ASSERT_TRUE(hook.Ran());
            }
            EXPECT_EQ("ERROR HY010", Answer(end, c.endedHandleType, ended)) << "the other thread's end";
            EXPECT_EQ(c.call, std::string(SQL_NEED_DATA == rc ? "NEED_DATA" : Answer(rc, SQL_HANDLE_STMT, stmt)))
                << "the held call";
            EXPECT_EQ("", States(SQL_HANDLE_STMT, stmt)) << "the held call's records";
            if (Held::PARAM_DATA_LAST != c.held)
            {
                EXPECT_EQ(SQL_SUCCESS, SQLCancel(stmt)) << "the application cancels the sequence";
            }
            EXPECT_EQ(SQL_SUCCESS, SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_ROLLBACK));
            EXPECT_EQ("0", Rows(other, "select count(*) from zv_ends")) << "nothing of the transaction is stored";
        }
        EXPECT_EQ(SQL_SUCCESS, SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_ROLLBACK));
        Disconnect();
    }
}

// A statement's allocation and free answer only the warnings their own thread posted, whatever another thread's call
// of the connection posts on the same records meanwhile (SQLSetConnectAttr's 01S02 as it ends while a free or an
// allocation of another thread runs: both answered SQL_SUCCESS_WITH_INFO for it), and SQLFreeHandle none at all (ODBC
// gives it SQL_SUCCESS or SQL_ERROR), its own thread's included (a log line it could not write). Each warning stays on
// the connection's records, which the connection's next function clears.
TEST_F(DriverHandles, AStatementsAllocationAndFreeAnswerOnlyTheirOwnWarnings)
{
    Connect();
    Ovrin::ODBC::Connection& connection = Connection();
    const auto postWarning = [&]
    {
        connection.GetDiagManager().PostWarning(Ovrin::Support::DIAG_OPT_VAL_CHANGED, Ovrin::Support::ODBC_ERROR,
                                                Ovrin::Msg::ODBC::OptAttrValChangedWarn, -1, -1);
    };
    struct Case
    {
        const char* what;
        bool free;        // SQLFreeHandle of a statement; otherwise SQLAllocHandle of one
        bool otherThread; // the warning comes from another thread; otherwise from the call's own
        SQLRETURN answer;
    };
    const Case cases[] = {
        {"allocation, another thread's warning", false, true, SQL_SUCCESS},
        {"allocation, its own thread's warning", false, false, SQL_SUCCESS_WITH_INFO},
        {"free, another thread's warning", true, true, SQL_SUCCESS},
        {"free, its own thread's warning", true, false, SQL_SUCCESS},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SQLHSTMT freed = c.free ? Statement() : SQL_NULL_HANDLE;
        SQLHSTMT allocated = SQL_NULL_HANDLE;
        SQLRETURN rc = SQL_ERROR;
        {
            WindowHook hook(Ovrin::ODBC::Connection::s_statementListHookForTesting,
                            [&]
                            {
                                if (c.otherThread)
                                    OnAnotherThread(postWarning);
                                else
                                    postWarning();
                            });
            rc = c.free ? SQLFreeHandle(SQL_HANDLE_STMT, freed) : SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &allocated);
            ASSERT_TRUE(hook.Ran());
        }
        if (c.free)
            Forget(freed);
        else
            m_statements.push_back(allocated);
        EXPECT_EQ(c.answer, rc) << Answer(rc, SQL_HANDLE_DBC, m_dbc);
        EXPECT_EQ("01S02", States(SQL_HANDLE_DBC, m_dbc)) << "the warning stays on the connection";
        SQLUINTEGER level = 0;
        EXPECT_EQ(SQL_SUCCESS, SQLGetConnectAttr(m_dbc, SQL_ATTR_TXN_ISOLATION, &level, 0, nullptr));
        EXPECT_EQ("", States(SQL_HANDLE_DBC, m_dbc)) << "the connection's next function clears the record";
    }
}

// A free never waits for another exchange of the connection: while another thread's statement, or a command of the
// session, waits for the server (for an advisory lock a second session holds), SQLFreeHandle of a prepared statement's
// handle returns at once and sends nothing; the close waits, and goes at the head of the next message group once that
// exchange has ended, so that the query after it counts only the live statements. The same while a third thread's
// SQLSetConnectAttr of a setting the session sends (the isolation level, the access mode) waits behind that command,
// holding the connection's attributes. (The free took the connection's exchange when no execution held the
// connection, and waited there for the whole command; a race let it meet an execution's exchange the same way. A
// statement's free waited for the set's whole exchange: its attributes left the connection's list of listeners under
// the lock the set holds until the server has answered.)
TEST_F(DriverHandles, AFreeWaitsForNoExchange)
{
    constexpr const char* LOCK_KEY = "930933";
    Connect();
    Ovrin::PostgreSQLODBC::VUDClient& client = ClientOf(Connection());
    Ovrin::PostgreSQLODBC::VUDClient holder(m_settings, &m_log, nullptr);
    SQLHSTMT setup = Statement();
    ASSERT_EQ("", Rows(setup, "create temp table rt_freed (v int)"));
    struct Case
    {
        const char* what;
        std::function<std::string()> waits; // runs on another thread until the holder lets the lock go
        SQLINTEGER setting;                 // a connection attribute set behind it on a third thread, or 0
        SQLULEN value;                      // the setting's value
    };
    SQLHSTMT waiting = Statement();
    const auto command = [&]
    {
        (void)client.ExecuteTransaction(std::string("select pg_advisory_xact_lock(") + LOCK_KEY + ")");
        return std::string("7");
    };
    const Case cases[] = {
        {"another statement's execution",
         [&] { return Rows(waiting, std::string("select 7 from pg_advisory_xact_lock(") + LOCK_KEY + ")"); }, 0, 0},
        {"a command of the session", command, 0, 0},
        {"the isolation level set behind a command", command, SQL_ATTR_TXN_ISOLATION, SQL_TXN_SERIALIZABLE},
        {"the access mode set behind a command", command, SQL_ATTR_ACCESS_MODE, SQL_MODE_READ_WRITE},
    };
    std::int32_t number = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SQLHSTMT freed = Statement();
        ASSERT_EQ("SUCCESS", Prepare(freed, "insert into rt_freed values (1)"));
        ASSERT_EQ(SQL_SUCCESS, SQLExecute(freed));
        ASSERT_EQ("t", ClientScalar(holder, std::string("select pg_try_advisory_lock(") + LOCK_KEY + ")", ++number));
        std::future<std::string> exchange = std::async(std::launch::async, c.waits);
        // The other exchange is under way once the server has it waiting for the lock.
        ASSERT_EQ("1", AwaitLockWaiter(holder, LOCK_KEY, number)) << "the other exchange never reached the server";
        // The set holds the connection's attributes from the hook on until its own exchange, after the command's.
        std::promise<void> holding;
        WindowHook hook(Ovrin::ODBC::ConnectionAttributes::s_dataSourceSetHookForTesting, [&] { holding.set_value(); });
        std::future<SQLRETURN> setting;
        if (0 != c.setting)
        {
            setting = std::async(std::launch::async,
                                 [&] {
                                     return SQLSetConnectAttr(m_dbc, c.setting, reinterpret_cast<SQLPOINTER>(c.value),
                                                              SQL_IS_UINTEGER);
                                 });
            ASSERT_TRUE(holding.get_future().wait_for(WAIT_BOUND) == std::future_status::ready)
                << "the set never reached the data source";
        }
        std::future<SQLRETURN> freeing =
            std::async(std::launch::async, [&] { return SQLFreeHandle(SQL_HANDLE_STMT, freed); });
        const bool returned = freeing.wait_for(WAIT_BOUND) == std::future_status::ready;
        EXPECT_TRUE(returned) << "the free waited for the other exchange";
        EXPECT_EQ(1u, client.GetWaitingCloseCount()) << "the close waits for the next message group";
        EXPECT_EQ("t", ClientScalar(holder, std::string("select pg_advisory_unlock(") + LOCK_KEY + ")", ++number));
        EXPECT_EQ("7", exchange.get());
        if (0 != c.setting)
        {
            const SQLRETURN set = setting.get();
            EXPECT_EQ(SQL_SUCCESS, set) << Answer(set, SQL_HANDLE_DBC, m_dbc);
        }
        EXPECT_EQ(SQL_SUCCESS, freeing.get());
        Forget(freed);
        EXPECT_EQ("0", Rows(setup, "select count(*) from pg_prepared_statements where name ~ '^PGODBCStmt-[0-9]+$'"));
        EXPECT_EQ(0u, client.GetWaitingCloseCount());
    }
}

// A free never waits for another thread's end of a transaction: while a COMMIT waits on the server (the deferred
// constraint trigger of the session's table waits for an advisory lock a second session holds), sent by SQLEndTran on
// the connection or on the environment or by the switch to autocommit, SQLFreeHandle and SQLFreeStmt(SQL_DROP) of
// another statement of the connection return at once with SQL_SUCCESS, in every fetch mode: a prepared statement's (its
// close waits for the next message group) and an executed one's whose rows were read to their end, its cursor open.
// Once the lock goes the end answers SQL_SUCCESS, the row is committed and the connection runs on. (The free waited for
// the end's whole exchange: the connection's state it asks for read the transaction manager's flags under the lock the
// end holds through its COMMIT.)
TEST_F(DriverHandles, AFreeWaitsForNoEndOfATransaction)
{
    constexpr const char* LOCK_KEY = "930934";
    struct End
    {
        const char* what;
        std::function<SQLRETURN()> run; // sends the COMMIT, and waits with it
        SQLSMALLINT answerType;         // the handle whose records tell a failure
    };
    const End ends[] = {
        {"SQLEndTran on the connection", [&] { return SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_COMMIT); }, SQL_HANDLE_DBC},
        {"SQLEndTran on the environment", [&] { return SQLEndTran(SQL_HANDLE_ENV, m_env, SQL_COMMIT); },
         SQL_HANDLE_ENV},
        {"the switch to autocommit",
         [&]
         {
             return SQLSetConnectAttr(m_dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON),
                                      SQL_IS_UINTEGER);
         },
         SQL_HANDLE_DBC},
    };
    struct Freed
    {
        const char* what;
        const char* sql; // prepared, or executed and read to its end
        bool executed;   // executed, its rows read, its cursor left open
        bool drop;       // SQLFreeStmt(SQL_DROP); otherwise SQLFreeHandle
    };
    const Freed frees[] = {
        {"SQLFreeHandle of a prepared statement", "select 1 from fl_ends", false, false},
        {"SQL_DROP of a statement whose rows were read", "select g from generate_series(1, 30) g", true, true},
    };
    for (const char* mode : {"", "UseDeclareFetch=1;Fetch=7", "SingleRowMode=1"})
    {
        SCOPED_TRACE(std::string("mode ") + mode);
        Connect(mode);
        Ovrin::PostgreSQLODBC::VUDClient holder(m_settings, &m_log, nullptr);
        std::int32_t number = 0;
        SQLHSTMT setup = Statement();
        ASSERT_EQ("", Rows(setup, "create temp table fl_ends (v int)"));
        ASSERT_EQ("", Rows(setup, std::string("create function pg_temp.fl_wait() returns trigger language plpgsql as "
                                              "$$ begin perform pg_advisory_xact_lock(") +
                                      LOCK_KEY + "); return null; end $$"));
        ASSERT_EQ("", Rows(setup, "create constraint trigger fl_wait after insert on fl_ends deferrable initially "
                                  "deferred for each row execute function pg_temp.fl_wait()"));
        int committed = 0;
        for (const End& end : ends)
        {
            for (const Freed& freed : frees)
            {
                SCOPED_TRACE(std::string(end.what) + ", " + freed.what);
                ASSERT_EQ(SQL_SUCCESS,
                          SQLSetConnectAttr(m_dbc, SQL_ATTR_AUTOCOMMIT,
                                            reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), SQL_IS_UINTEGER));
                ASSERT_EQ("", Rows(setup, "insert into fl_ends values (1)")) << "the COMMIT runs the trigger";
                SQLHSTMT stmt = Statement();
                if (freed.executed)
                {
                    std::string sql = freed.sql;
                    ASSERT_EQ(SQL_SUCCESS, SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS));
                    int rows = 0;
                    while (SQL_SUCCESS == SQLFetch(stmt))
                        ++rows;
                    EXPECT_EQ(30, rows);
                }
                else
                {
                    ASSERT_EQ("SUCCESS", Prepare(stmt, freed.sql));
                }
                ASSERT_EQ("t",
                          ClientScalar(holder, std::string("select pg_try_advisory_lock(") + LOCK_KEY + ")", ++number));
                std::future<SQLRETURN> ending = std::async(std::launch::async, end.run);
                ASSERT_EQ("1", AwaitLockWaiter(holder, LOCK_KEY, number)) << "the COMMIT never reached the server";
                std::future<SQLRETURN> freeing = std::async(
                    std::launch::async,
                    [&] { return freed.drop ? SQLFreeStmt(stmt, SQL_DROP) : SQLFreeHandle(SQL_HANDLE_STMT, stmt); });
                const bool returned = freeing.wait_for(WAIT_BOUND) == std::future_status::ready;
                EXPECT_TRUE(returned) << "the free waited for the end of the transaction";
                EXPECT_EQ("t",
                          ClientScalar(holder, std::string("select pg_advisory_unlock(") + LOCK_KEY + ")", ++number));
                const SQLRETURN ended = ending.get();
                EXPECT_EQ(SQL_SUCCESS, ended)
                    << Answer(ended, end.answerType, SQL_HANDLE_ENV == end.answerType ? m_env : m_dbc);
                EXPECT_EQ(SQL_SUCCESS, freeing.get());
                Forget(stmt);
                EXPECT_EQ(std::to_string(++committed), Rows(setup, "select count(*) from fl_ends"))
                    << "the row is committed and the connection runs on";
                EXPECT_EQ(SQL_SUCCESS, SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_ROLLBACK));
            }
        }
        EXPECT_EQ(SQL_SUCCESS, SQLSetConnectAttr(m_dbc, SQL_ATTR_AUTOCOMMIT,
                                                 reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), SQL_IS_UINTEGER));
        Disconnect();
    }
}
} // namespace driver_handles_test
