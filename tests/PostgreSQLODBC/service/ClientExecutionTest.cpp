// The protocol client's execution lock and result reading against the test service: two threads, the same thread,
// EnforceSingleStatement, rejected statements, single-row reading, transaction commands, cancel and a connection
// lost in the middle of a result.
#include "PostgreSQLODBC/API/VUDClient.h"
#include "PostgreSQLODBC/DataEngine/VUDResultSet.h"
#include "PostgreSQLODBC/service/ClientServiceSupport.h"
#include "Support/ErrorException.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>

using namespace Ovrin;
using namespace Ovrin::PostgreSQLODBC;
using namespace Ovrin::Support;
using namespace ClientServiceTest;

namespace client_execution_test
{
class ClientExecution : public ClientService
{
protected:
    /// The failure the call raises; a failure of the test when it raises none.
    template <typename Call> ClientFailure FailureOf(Call in_call)
    {
        try
        {
            in_call();
        }
        catch (const ErrorException& e)
        {
            return Describe(e);
        }
        ADD_FAILURE() << "no error";
        return ClientFailure();
    }

    /// The first cell of the result the result set borrowed.
    static std::string FirstCell(const VUDResultSetPtr& in_resultSet)
    {
        if (!in_resultSet || in_resultSet->GetPGResult() == nullptr || PQntuples(in_resultSet->GetPGResult()) < 1)
            return "<none>";
        return PQgetvalue(in_resultSet->GetPGResult(), 0, 0);
    }
};

// A second execution from another thread logs that it waits and runs only after the first finishes.
TEST_F(ClientExecution, SecondThreadWaitsForTheFirst)
{
    VUDClient client(m_settings, &m_log, nullptr);
    VUDResultSetPtr first = client.ExecuteDirect("SELECT 1", 1, false);
    EXPECT_EQ("1", FirstCell(first));
    first.reset();

    std::atomic<bool> secondRan{false};
    std::thread second(
        [&]
        {
            VUDResultSetPtr result = client.ExecuteDirect("SELECT 2", 2, false);
            secondRan = true;
            EXPECT_EQ("2", FirstCell(result));
            result.reset();
            client.DiscardPendingResults(2);
            client.FinishExecution(2);
        });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (m_log
               .LinesWith("Current execution number: 1. New execution number 2 will wait for current execution to "
                          "finish.")
               .empty() &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(secondRan) << "the second execution did not wait";
    client.DiscardPendingResults(1);
    client.FinishExecution(1);
    second.join();
    EXPECT_TRUE(secondRan);
    EXPECT_EQ(1u, m_log.LinesWith("Execution number: 1 has left the execution lock.").size());
    EXPECT_EQ(1u, m_log.LinesWith("Updated current execution number to: 2").size());
}

// With EnforceSingleStatement a second execution fails at once and the first goes on; without a running execution
// a statement runs normally.
TEST_F(ClientExecution, EnforceSingleStatement)
{
    m_settings.m_enforceSingleStatement = true;
    VUDClient client(m_settings, &m_log, nullptr);
    VUDResultSetPtr first = client.ExecuteDirect("SELECT 1", 1, false);
    EXPECT_EQ("1", FirstCell(first));
    std::future<ClientFailure> other =
        std::async(std::launch::async, [&] { return FailureOf([&] { client.CheckForValidExecutionNumber(2); }); });
    ASSERT_EQ(std::future_status::ready, other.wait_for(std::chrono::seconds(10))) << "the second execution waited";
    const ClientFailure failure = other.get();
    EXPECT_EQ("HY014", failure.state);
    EXPECT_EQ("VUDConcurrentStatementError", failure.key);
    EXPECT_EQ(nullptr, client.GetNextResult(1)); // the first execution is unaffected: read to its end
    client.FinishExecution(1);
    EXPECT_EQ("3", FirstCell(client.ExecuteDirect("SELECT 3", 3, false)));
    client.DiscardPendingResults(3);
    client.FinishExecution(3);
}

// The thread holding the lock cannot start a second execution (an error instead of waiting for itself), and
// admitting the holding number again is silent.
TEST_F(ClientExecution, SameThreadSecondExecutionAndReadmission)
{
    VUDClient client(m_settings, &m_log, nullptr);
    client.CheckForValidExecutionNumber(1);
    const std::size_t lines = m_log.LineCount();
    client.CheckForValidExecutionNumber(1);
    EXPECT_EQ(lines, m_log.LineCount()) << "re-admission logged";
    const ClientFailure failure = FailureOf([&] { client.CheckForValidExecutionNumber(2); });
    EXPECT_EQ("HY014", failure.state);
    EXPECT_EQ("VUDConcurrentStatementError", failure.key);
    client.FinishExecution(2); // not the holder: nothing
    client.FinishExecution(1);
    client.CheckForValidExecutionNumber(2);
    client.FinishExecution(2);
}

// A statement the server rejects gives null, with nothing pending and the lock free; reading past the last result
// gives null too.
TEST_F(ClientExecution, RejectedStatementAndEndOfResults)
{
    VUDClient client(m_settings, &m_log, nullptr);
    EXPECT_EQ(nullptr, client.ExecuteDirect("SELECT * FROM no_such_table", 1, false));
    EXPECT_EQ(1u, m_log.LinesWith("Error message from server: [SQLState 42P01]").size());
    std::future<void> other = std::async(std::launch::async,
                                         [&]
                                         {
                                             client.CheckForValidExecutionNumber(2);
                                             client.FinishExecution(2);
                                         });
    EXPECT_EQ(std::future_status::ready, other.wait_for(std::chrono::seconds(10))) << "the lock stayed taken";
    other.get();

    EXPECT_EQ("7", FirstCell(client.ExecuteDirect("SELECT 7", 3, false)));
    EXPECT_EQ(nullptr, client.GetNextResult(3));
    EXPECT_EQ(nullptr, client.GetNextResult(3));
    client.FinishExecution(3);
}

// The result sets borrow the client's results: each is made with the execution's number, the row limit and the
// executed (not described) flag, and the client releases a result when it reads the next.
TEST_F(ClientExecution, ResultSetsBorrowTheResults)
{
    VUDClient client(m_settings, &m_log, nullptr);
    client.SetMaxRows(5);
    std::vector<DSI::IParameterSource*> none;
    client.ExecuteDirect("SELECT 1; SELECT 2", none, 4);
    VUDResultSetPtr first = client.GetNextResult(4);
    VUDResultSetPtr second = client.GetNextResult(4);
    EXPECT_EQ("2", FirstCell(second));
    ASSERT_TRUE(first && second);
    for (const VUDResultSetPtr* made : {&first, &second})
    {
        EXPECT_FALSE((*made)->IsDescribeOnly());
        EXPECT_EQ(4, (*made)->GetExecutionNumber());
        EXPECT_EQ(5u, (*made)->GetMaxRows());
    }
    EXPECT_NE(first->GetPGResult(), second->GetPGResult());
    EXPECT_EQ(nullptr, client.GetNextResult(4));
    client.FinishExecution(4);
}

// Single-row mode: three rows one at a time, then the terminating result.
TEST_F(ClientExecution, SingleRowReading)
{
    m_settings.m_singleRowMode = true;
    VUDClient client(m_settings, &m_log, nullptr);
    std::vector<DSI::IParameterSource*> none;
    client.ExecuteDirect("SELECT generate_series(1, 3)", none, 1);
    std::vector<std::string> rows;
    pg_result* row = reinterpret_cast<pg_result*>(&rows); // any non-null value, to see it cleared
    std::vector<bool> answers;
    for (int i = 0; i < 4; ++i)
    {
        const bool more = client.MoveToNextRow(row, 1);
        answers.push_back(more);
        if (more)
            rows.push_back(PQgetvalue(row, 0, 0));
    }
    EXPECT_EQ((std::vector<bool>{true, true, true, false}), answers);
    EXPECT_EQ((std::vector<std::string>{"1", "2", "3"}), rows);
    EXPECT_EQ(nullptr, row);
    EXPECT_FALSE(client.MoveToNextRow(row, 1)); // nothing left: row untouched
    client.FinishExecution(1);
}

// A commit while an execution still has pending results keeps them for it, and runs outside the lock: the result it
// reads outlives the commit, and the later results follow in order.
TEST_F(ClientExecution, TransactionCommandKeepsPendingResults)
{
    VUDClient client(m_settings, &m_log, nullptr);
    client.ExecuteTransaction("BEGIN;");
    VUDResultSetPtr first = client.ExecuteDirect("SELECT 1; SELECT 2; SELECT 3", 5, false);
    client.ExecuteTransaction("COMMIT;");
    EXPECT_EQ("1", FirstCell(first));
    EXPECT_EQ("2", FirstCell(client.GetNextResult(5)));
    client.ExecuteTransaction("BEGIN;");
    client.ExecuteTransaction("ROLLBACK;");
    EXPECT_EQ("3", FirstCell(client.GetNextResult(5)));
    EXPECT_EQ(nullptr, client.GetNextResult(5));
    EXPECT_EQ(TRANS_IDLE, PQtransactionStatus(client.GetPGConn()));
    client.FinishExecution(5);
    const ClientFailure failure = FailureOf([&] { client.ExecuteTransaction("COMMIT AND NO SUCH THING;"); });
    EXPECT_EQ("42601", failure.state);
    EXPECT_EQ("VUDExecuteError", failure.key);
}

// In single-row mode the rest of the stream is read before the commit and served after it, row by row, every cell
// as the server sent it (NULL, empty, long); a failed transaction command leaves the execution its lock and its rows.
TEST_F(ClientExecution, TransactionCommandKeepsTheStreamedRows)
{
    m_settings.m_singleRowMode = true;
    VUDClient client(m_settings, &m_log, nullptr);
    client.ExecuteTransaction("BEGIN;");
    std::vector<DSI::IParameterSource*> none;
    client.ExecuteDirect("SELECT g, CASE WHEN g = 3 THEN NULL ELSE repeat('x', (g - 1) * 100) END, 'z' FROM "
                         "generate_series(1, 5) g",
                         none, 7);
    pg_result* row = nullptr;
    ASSERT_TRUE(client.MoveToNextRow(row, 7));
    EXPECT_EQ("1", std::string(PQgetvalue(row, 0, 0)));
    client.ExecuteTransaction("COMMIT;");
    EXPECT_EQ("1", std::string(PQgetvalue(row, 0, 0))); // the current row outlived the commit
    EXPECT_EQ("", std::string(PQgetvalue(row, 0, 1)));
    EXPECT_EQ(0, PQgetisnull(row, 0, 1));
    (void)FailureOf([&] { client.ExecuteTransaction("COMMIT AND NO SUCH THING;"); });
    std::future<void> other = std::async(std::launch::async,
                                         [&]
                                         {
                                             client.CheckForValidExecutionNumber(8);
                                             client.FinishExecution(8);
                                         });
    EXPECT_EQ(std::future_status::timeout, other.wait_for(std::chrono::milliseconds(300)))
        << "the failed command gave the streaming execution's lock away";
    std::vector<std::string> rows;
    while (client.MoveToNextRow(row, 7))
    {
        ASSERT_EQ(RESULT_SINGLE_TUPLE, PQresultStatus(row));
        const int g = std::stoi(PQgetvalue(row, 0, 0));
        rows.push_back(PQgetvalue(row, 0, 0));
        EXPECT_EQ(g == 3 ? 1 : 0, PQgetisnull(row, 0, 1)) << g;
        EXPECT_EQ(g == 3 ? std::string() : std::string(static_cast<std::size_t>((g - 1) * 100), 'x'),
                  std::string(PQgetvalue(row, 0, 1)))
            << g;
        EXPECT_EQ(g == 3 ? -1 : (g - 1) * 100, PQgetCell(row, 0, 1).len) << g;
        EXPECT_EQ("z", std::string(PQgetvalue(row, 0, 2))) << g;
    }
    EXPECT_EQ((std::vector<std::string>{"2", "3", "4", "5"}), rows);
    EXPECT_EQ(nullptr, row); // the stream's closing result
    client.FinishExecution(7);
    EXPECT_EQ(std::future_status::ready, other.wait_for(std::chrono::seconds(10)));
    other.get();
}

// Cancel from another thread ends a long statement with 57014, and the session carries on.
TEST_F(ClientExecution, CancelFromAnotherThread)
{
    VUDClient client(m_settings, &m_log, nullptr);
    std::vector<DSI::IParameterSource*> none;
    client.ExecuteDirect("SELECT pg_sleep(10)", none, 1);
    const auto start = std::chrono::steady_clock::now();
    std::thread canceller(
        [&]
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            client.Cancel(1);
        });
    const ClientFailure failure = FailureOf([&] { client.GetNextResult(1); });
    canceller.join();
    EXPECT_EQ("57014", failure.state);
    EXPECT_EQ("VUDExecuteError", failure.key);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));
    EXPECT_EQ("8", FirstCell(client.ExecuteDirect("SELECT 8", 2, false))); // the lock was given back with the error
    client.DiscardPendingResults(2);
    client.FinishExecution(2);
}

// A connection cut in the middle of a result: 08S01 from the read, then the connection is reported dead.
TEST_F(ClientExecution, ConnectionLostMidResult)
{
    m_settings.m_user = "fault_close_mid_result";
    VUDClient client(m_settings, &m_log, nullptr);
    std::vector<DSI::IParameterSource*> none;
    client.ExecuteDirect("SELECT generate_series(1, 5)", none, 1);
    const ClientFailure lost = FailureOf([&] { client.GetNextResult(1); });
    EXPECT_EQ("08S01", lost.state);
    EXPECT_EQ("VUDExecuteError", lost.key);
    const ClientFailure dead = FailureOf([&] { client.GetNextResult(1); });
    EXPECT_EQ("08S01", dead.state);
    EXPECT_EQ("VUDConnectionDead", dead.key);
    ASSERT_EQ(1u, dead.params.size());
    EXPECT_EQ("[SQLState 08S01] CONNECTION_BAD", dead.params[0]);
}
} // namespace client_execution_test

namespace client_execution_test
{
// A transaction command that fails while no execution holds the lock must not give the lock back a second time:
// afterwards a second execution still waits for the first.
TEST_F(ClientExecution, FailedTransactionCommandKeepsTheLockExclusive)
{
    VUDClient client(m_settings, &m_log, nullptr);
    (void)FailureOf([&] { client.ExecuteTransaction("COMMIT AND NO SUCH THING;"); });
    client.CheckForValidExecutionNumber(1);
    std::future<void> other = std::async(std::launch::async,
                                         [&]
                                         {
                                             client.CheckForValidExecutionNumber(2);
                                             client.FinishExecution(2);
                                         });
    EXPECT_EQ(std::future_status::timeout, other.wait_for(std::chrono::milliseconds(300)))
        << "a second execution ran beside the first";
    client.FinishExecution(1);
    EXPECT_EQ(std::future_status::ready, other.wait_for(std::chrono::seconds(10)));
    other.get();
}
} // namespace client_execution_test

namespace client_execution_test
{
// The row count of each further result is added to the first result's; with no result left nothing changes.
TEST_F(ClientExecution, RowCountsOfFurtherResults)
{
    VUDClient client(m_settings, &m_log, nullptr);
    const std::string table = "vud_rows_" + std::to_string(getpid());
    std::vector<DSI::IParameterSource*> none;
    EXPECT_EQ(nullptr, client.ExecuteDirect("CREATE TEMP TABLE " + table + " (v int)", 1, true));
    client.FinishExecution(1);
    client.ExecuteDirect("INSERT INTO " + table + " VALUES (1), (2); INSERT INTO " + table + " VALUES (3)", none, 2);
    VUDResultSetPtr first = client.GetNextResult(2);
    ASSERT_TRUE(first);
    EXPECT_EQ(2u, VUDResultSetSeam::GetRowCount(*first));
    client.AddNextResultRowCount(first.get(), 2);
    EXPECT_EQ(3u, VUDResultSetSeam::GetRowCount(*first));
    client.AddNextResultRowCount(first.get(), 2);
    EXPECT_EQ(3u, VUDResultSetSeam::GetRowCount(*first));
    client.FinishExecution(2);
}
} // namespace client_execution_test
