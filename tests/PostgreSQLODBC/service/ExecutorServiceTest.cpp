// The query executor against the test service: a statement prepared with SQLPrepare is described before it runs,
// a count statement runs as a server-prepared statement that goes with its executor (also beside another
// statement's rows, and never reading a lost session's last words), two statements in one text give two results, a
// running statement is cancelled from another thread, a declared cursor reads every row in blocks in each fetch mode,
// and pieces pushed for an execution end with their sequence.
#include "DSI/Client/IColumn.h"
#include "DSI/IParameterSet.h"
#include "PostgreSQLODBC/API/VUDClient.h"
#include "PostgreSQLODBC/DataEngine/VUDQueryExecutor.h"
#include "PostgreSQLODBC/DataEngine/VUDResultSet.h"
#include "PostgreSQLODBC/service/ClientServiceSupport.h"
#include "PostgreSQLODBC/support/EmptyParameterSet.h"
#include "PostgreSQLODBC/support/FakeParameterSource.h"
#include "Support/ErrorException.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sqlext.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace Ovrin;
using namespace Ovrin::PostgreSQLODBC;
using namespace Ovrin::Support;
using namespace ClientServiceTest;

namespace executor_service_test
{
/// Sets (numbered from 1, as the ODBC layer numbers them) of one VARCHAR parameter whose value is pushed.
class PushedSets : public DSI::IParameterSetIter, public DSI::IParameterSet
{
public:
    explicit PushedSets(std::uint64_t in_count)
        : m_count(in_count), m_source(SQL_VARCHAR, 1, m_factory.CreateNewSqlTypeMetadata(SQL_VARCHAR))
    {
        m_source.isPushed = true;
    }
    bool Next() override { return m_current < m_count && ++m_current > 0; }
    DSI::IParameterSet* GetParameterSet() override { return this; }
    std::uint64_t GetParameterSetIndex() override { return m_current; }
    std::uint64_t GetParameterSetCount() override { return m_count; }
    bool IsEmpty() override { return false; }
    void GetParamSources(std::vector<DSI::IParameterSource*>& out_sources) override { out_sources = {&m_source}; }
    std::uint16_t GetTotalNumParams() override { return 1; }

private:
    SqlTypeMetadataFactory m_factory{ENC_UTF_8, ENC_UTF_16LE};
    std::uint64_t m_count;
    std::uint64_t m_current = 0;
    OvrinTest::FakeParameterSource m_source;
};

class ExecutorService : public ClientService
{
protected:
    std::unique_ptr<VUDQueryExecutor> Make(VUDClient& in_client, const std::string& in_text, bool in_direct,
                                           std::int32_t in_number, bool in_cursor = false)
    {
        return std::make_unique<VUDQueryExecutor>(
            StatementSetup(in_text, in_direct, in_cursor, "SQL_CUR_test", in_number), in_client, nullptr, &m_log);
    }

    static void Execute(VUDQueryExecutor& in_executor)
    {
        OvrinTest::EmptyParameterSet parameters;
        in_executor.Execute(nullptr, &parameters, nullptr, nullptr);
    }

    static VUDResultSet* Current(VUDQueryExecutor& in_executor)
    {
        return dynamic_cast<VUDResultSet*>(in_executor.GetResults()->GetCurrentResult());
    }

    static int Count(VUDResultSet& in_result)
    {
        int rows = 0;
        while (in_result.Move(DSI::DSI_DIR_NEXT, 0))
            ++rows;
        return rows;
    }

    /// The first value of the text's one row, run as an execution of the number (a text without parameters: it
    /// prepares no statement of its own); "<none>" without a row.
    static std::string Scalar(VUDClient& in_client, const std::string& in_sql, std::int32_t in_number)
    {
        VUDResultSetPtr rows = in_client.ExecuteDirect(in_sql, in_number, false);
        const std::string value = rows && rows->GetPGResult() != nullptr && PQntuples(rows->GetPGResult()) > 0
                                      ? PQgetvalue(rows->GetPGResult(), 0, 0)
                                      : "<none>";
        rows.reset();
        in_client.DiscardPendingResults(in_number);
        in_client.FinishExecution(in_number);
        return value;
    }

    /// How many statements the session holds prepared for executions ("PGODBCStmt-" and a number).
    static std::string PreparedCount(VUDClient& in_client, std::int32_t in_number)
    {
        return Scalar(in_client, "select count(*) from pg_prepared_statements where name ~ '^PGODBCStmt-[0-9]+$'",
                      in_number);
    }
};

// SQLPrepare describes the statement at once: three columns with their mapped types before any execution.
TEST_F(ExecutorService, PrepareDescribesBeforeExecution)
{
    m_settings.m_useUnicode = true;
    VUDClient client(m_settings, &m_log, nullptr);
    std::unique_ptr<VUDQueryExecutor> executor =
        Make(client, "select 1::int4 a, 'x'::varchar(10) b, now() c", false, 1);
    const DSI::IColumns* columns = executor->GetPrepareMetadata();
    ASSERT_NE(nullptr, columns);
    ASSERT_EQ(3, columns->GetColumnCount());
    EXPECT_EQ(SQL_INTEGER, columns->GetColumn(0)->GetMetadata()->GetSqlType());
    EXPECT_EQ(SQL_WVARCHAR, columns->GetColumn(1)->GetMetadata()->GetSqlType());
    EXPECT_EQ(10u, columns->GetColumn(1)->GetMetadata()->GetLength());
    EXPECT_EQ(SQL_TYPE_TIMESTAMP, columns->GetColumn(2)->GetMetadata()->GetSqlType());
    Execute(*executor);
    ASSERT_NE(nullptr, Current(*executor));
    EXPECT_EQ(1, Count(*Current(*executor)));
}

// A statement that returns a count runs through a server-prepared statement at every execution; its count is the
// result's.
TEST_F(ExecutorService, CountStatementThroughAPreparedStatement)
{
    VUDClient client(m_settings, &m_log, nullptr);
    const std::string table = "vud_exec_" + std::to_string(getpid());
    EXPECT_EQ(nullptr, client.ExecuteDirect("create temp table " + table + " (v int)", 1, true));
    client.FinishExecution(1);
    std::unique_ptr<VUDQueryExecutor> insert = Make(client, "insert into " + table + " values (1), (2)", false, 2);
    for (int round = 0; round < 2; ++round)
    {
        Execute(*insert);
        DSI::IResult* result = insert->GetResults()->GetCurrentResult();
        ASSERT_NE(nullptr, result);
        std::uint64_t count = 0;
        EXPECT_TRUE(result->GetRowCount(count));
        EXPECT_EQ(2u, count) << round;
    }
}

// "select 1; select 2": the first result at execution, the second when the application moves on.
TEST_F(ExecutorService, TwoStatementsGiveTwoResults)
{
    VUDClient client(m_settings, &m_log, nullptr);
    std::unique_ptr<VUDQueryExecutor> executor = Make(client, "select 1; select 2", true, 1);
    Execute(*executor);
    ASSERT_NE(nullptr, Current(*executor));
    EXPECT_EQ(1, Count(*Current(*executor)));
    Current(*executor)->CloseCursor();
    ASSERT_TRUE(executor->GetResults()->Next());
    ASSERT_NE(nullptr, Current(*executor));
    EXPECT_EQ(1, Count(*Current(*executor)));
    EXPECT_FALSE(executor->GetResults()->Next());
}

// A cancel from another thread ends a running pg_sleep with 57014.
TEST_F(ExecutorService, CancelEndsARunningStatement)
{
    VUDClient client(m_settings, &m_log, nullptr);
    std::unique_ptr<VUDQueryExecutor> executor = Make(client, "select pg_sleep(10)", true, 1);
    const auto start = std::chrono::steady_clock::now();
    std::thread canceller(
        [&]
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            executor->CancelExecute();
        });
    try
    {
        Execute(*executor);
        ADD_FAILURE() << "the sleep was not cancelled";
    }
    catch (const ErrorException& in_error)
    {
        EXPECT_EQ("57014", Describe(in_error).state);
    }
    canceller.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));
}

// A declared cursor read in blocks of 7 gives every row of the statement, and the connection is free afterwards.
TEST_F(ExecutorService, DeclaredCursorReadsEveryRow)
{
    m_settings.m_useDeclareFetch = true;
    m_settings.m_fetchSize = 7;
    VUDClient client(m_settings, &m_log, nullptr);
    for (const int rows : {0, 6, 7, 20, 21})
    {
        std::unique_ptr<VUDQueryExecutor> executor =
            Make(client, "select g from generate_series(1, " + std::to_string(rows) + ") g", true, rows + 10, true);
        Execute(*executor);
        ASSERT_NE(nullptr, Current(*executor)) << rows;
        EXPECT_EQ(rows, Count(*Current(*executor))) << rows;
        EXPECT_EQ(TRANS_IDLE, static_cast<int>(PQtransactionStatus(client.GetPGConn()))) << "the cursor's commit";
    }
}

// A count statement is prepared on the server once and executed there again and again; its executor takes it along
// when it goes, also while another statement's rows are still being read in each fetch mode: the close waits for the
// connection's next message group (never mixed into the rows, never a round trip of its own) and goes at its head.
TEST_F(ExecutorService, PreparedStatementGoesWithItsExecutor)
{
    struct Mode
    {
        const char* name;
        bool singleRow;
        bool cursor;
        std::size_t waitingAfterFree; // the close waits for the next message group
    };
    const Mode modes[] = {
        {"whole results", false, false, 1}, // the rows are in memory: nothing is sent for the free all the same
        {"single rows", true, false, 1},    // the rows stream on
        {"server cursor", false, true, 1},  // the cursor holds the connection between its blocks
    };
    for (const Mode& mode : modes)
    {
        m_settings.m_singleRowMode = mode.singleRow;
        m_settings.m_useDeclareFetch = mode.cursor;
        m_settings.m_fetchSize = 7;
        VUDClient client(m_settings, &m_log, nullptr);
        EXPECT_EQ(nullptr, client.ExecuteDirect("create temp table vud_closed (v int)", 1, true));
        client.FinishExecution(1);
        std::unique_ptr<VUDQueryExecutor> insert = Make(client, "insert into vud_closed values (1)", false, 2);
        for (int round = 0; round < 3; ++round)
            Execute(*insert);
        EXPECT_EQ("1", PreparedCount(client, 3)) << mode.name;
        EXPECT_EQ("3", Scalar(client,
                              "select generic_plans + custom_plans from pg_prepared_statements "
                              "where name = 'PGODBCStmt-2'",
                              3))
            << mode.name << ": one statement, prepared once, executed three times";

        std::unique_ptr<VUDQueryExecutor> reader =
            Make(client, "select g from generate_series(1, 500) g", true, 4, mode.cursor);
        Execute(*reader);
        ASSERT_NE(nullptr, Current(*reader)) << mode.name;
        ASSERT_TRUE(Current(*reader)->Move(DSI::DSI_DIR_NEXT, 0)) << mode.name;
        insert.reset();
        EXPECT_EQ(mode.waitingAfterFree, client.GetWaitingCloseCount()) << mode.name;
        EXPECT_EQ(499, Count(*Current(*reader))) << mode.name << ": the rows after the first, none lost";
        reader.reset();
        EXPECT_EQ("0", PreparedCount(client, 5)) << mode.name;
        EXPECT_EQ(0u, client.GetWaitingCloseCount()) << mode.name;
    }
}

// A close never reads what the server sent first: after the server ended the session, the next statement (whose group
// carries the close that waits) fails as it does without a close waiting, and on a connection known lost nothing is
// sent, its error stays, and no close is kept.
TEST_F(ExecutorService, CloseOnALostConnectionChangesNothing)
{
    std::vector<std::string> failures;
    for (const bool released : {false, true})
    {
        VUDClient client(m_settings, &m_log, nullptr);
        VUDClient other(m_settings, &m_log, nullptr);
        EXPECT_EQ(nullptr, client.ExecuteDirect("create temp table vud_lost (v int)", 1, true));
        client.FinishExecution(1);
        std::unique_ptr<VUDQueryExecutor> first = Make(client, "insert into vud_lost values (1)", false, 2);
        std::unique_ptr<VUDQueryExecutor> second = Make(client, "insert into vud_lost values (2)", false, 3);
        Execute(*first);
        Execute(*second);
        const std::string pid = Scalar(client, "select pg_backend_pid()", 4);
        EXPECT_EQ("t", Scalar(other, "select pg_terminate_backend(" + pid + ")", 1));
        // The server's farewell reaches the socket before the next statement is sent.
        for (int wait = 0; wait < 500 && client.GetConnectionHealth().second != 1; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_EQ(1, client.GetConnectionHealth().second) << "the session was not ended";
        if (released)
        {
            first.reset();
            EXPECT_EQ(1u, client.GetWaitingCloseCount()) << "a close waits behind the unread farewell";
        }
        try
        {
            Execute(*Make(client, "select 1", true, 5));
            ADD_FAILURE() << "the next statement ran on an ended session";
        }
        catch (const ErrorException& in_error)
        {
            failures.push_back(Describe(in_error).state + " " + Describe(in_error).key);
        }
        ASSERT_NE(CONNECTION_OK, PQstatus(client.GetPGConn()));
        const std::string error = PQerrorMessage(client.GetPGConn());
        second.reset();
        EXPECT_EQ(error, PQerrorMessage(client.GetPGConn())) << "the close of a lost session sends nothing";
        EXPECT_EQ(0u, client.GetWaitingCloseCount()) << "a lost session keeps no close";
        EXPECT_EQ(0, PQdeferredCloses(client.GetPGConn()));
    }
    ASSERT_EQ(2u, failures.size());
    EXPECT_EQ(failures[0], failures[1]);
}

/// With the type tables the parameter sources' metadata needs.
class ExecutorPushedService : public ExecutorService
{
protected:
    void SetUp() override
    {
        ExecutorService::SetUp();
        InstallTypeTables();
    }
    void TearDown() override { RemoveTypeTables(); }
};

// A statement executed again keeps its execution number: the pieces of a sequence that ended unsent must not reach
// its next execution. A cancel outside Execute drops them (SQLCancel while data was being put), and Execute drops
// those of sets it never sent.
TEST_F(ExecutorPushedService, PiecesEndWithTheirSequence)
{
    VUDClient client(m_settings, &m_log, nullptr);
    const std::string table = "vud_pushed_" + std::to_string(getpid());
    EXPECT_EQ(nullptr, client.ExecuteDirect("create temp table " + table + " (k serial, a text)", 1, true));
    client.FinishExecution(1);
    VUDExecutorSetup setup;
    setup.text = "insert into " + table + " (a) values ($1)";
    setup.directExecute = true;
    setup.paramCount = 1;
    setup.statementName = "PGODBCStmt-2";
    setup.executionNumber = 2;
    VUDQueryExecutor insert(std::move(setup), client, nullptr, &m_log);
    SqlTypeMetadataFactory factory{ENC_UTF_8, ENC_UTF_16LE};
    OvrinTest::FakeParameterSource piece(SQL_VARCHAR, 1, factory.CreateNewSqlTypeMetadata(SQL_VARCHAR));
    piece.isPushed = true;
    const auto push = [&](std::uint64_t in_set, const char* in_text)
    {
        piece.SetBytes(std::string(in_text));
        insert.PushParamData(in_set, &piece);
    };
    const auto execute = [&](std::uint64_t in_sets)
    {
        PushedSets sets(in_sets);
        insert.Execute(nullptr, &sets, nullptr, nullptr);
    };

    push(1, "stale");
    insert.CancelExecute();
    push(1, "fresh");
    execute(1);
    push(1, "one");
    push(2, "left"); // a set the execution does not have
    execute(1);
    push(1, "a");
    push(2, "b");
    execute(2);

    VUDResultSetPtr rows = client.ExecuteDirect("select string_agg(a, ',' order by k) from " + table, 3, false);
    ASSERT_TRUE(rows && rows->GetPGResult() != nullptr);
    EXPECT_STREQ("fresh,one,a,b", PQgetvalue(rows->GetPGResult(), 0, 0));
    rows.reset();
    client.DiscardPendingResults(3);
    client.FinishExecution(3);
}
} // namespace executor_service_test
