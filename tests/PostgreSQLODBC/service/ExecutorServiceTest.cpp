// The query executor against the test service: a statement prepared with SQLPrepare is described before it runs,
// a count statement runs as a server-prepared statement, two statements in one text give two results, a running
// statement is cancelled from another thread, and a declared cursor reads every row in blocks in each fetch mode.
#include "DSI/Client/IColumn.h"
#include "DSI/IParameterSet.h"
#include "PostgreSQLODBC/API/VUDClient.h"
#include "PostgreSQLODBC/DataEngine/VUDQueryExecutor.h"
#include "PostgreSQLODBC/DataEngine/VUDResultSet.h"
#include "PostgreSQLODBC/service/ClientServiceSupport.h"
#include "PostgreSQLODBC/support/EmptyParameterSet.h"
#include "Support/ErrorException.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"

#include <sqlext.h>
#include <unistd.h>

#include <chrono>
#include <thread>

using namespace Ovrin;
using namespace Ovrin::PostgreSQLODBC;
using namespace Ovrin::Support;
using namespace ClientServiceTest;

namespace executor_service_test
{
class ExecutorService : public ClientService
{
protected:
    std::unique_ptr<VUDQueryExecutor> Make(VUDClient& in_client, const std::string& in_text, bool in_direct,
                                           std::int32_t in_number, bool in_cursor = false)
    {
        VUDExecutorSetup setup;
        setup.text = in_text;
        setup.directExecute = in_direct;
        setup.readThroughCursor = in_cursor;
        setup.cursorName = "SQL_CUR_test";
        setup.rowsPerFetch = "7";
        setup.statementName = "PGODBCStmt-" + std::to_string(in_number);
        setup.executionNumber = in_number;
        return std::make_unique<VUDQueryExecutor>(std::move(setup), in_client, nullptr, &m_log);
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
} // namespace executor_service_test
