// The protocol client's state that the statements of one connection share, used from several threads at once against
// the test service (also under ThreadSanitizer): descriptions, parameter registrations and executions of several
// execution numbers, notices, the cancel request of another thread while the connection ends, a time limit whose
// execution failed inside it and whose end comes while the next execution's limit runs, and prepared statements freed
// on other threads beside a stream (the commands of the session from other threads: ClientSessionCommandsTest.cpp).
#include "PostgreSQLODBC/threads/ClientSharedStateSupport.h"

namespace client_shared_state_test
{
// Each thread describes a statement of its own and registers its parameters after the lock went back (as SQLPrepare
// does), then executes a text with two parameters: every description and every row is the thread's own, while the
// others replace the connection's description and parameter arrays in between.
TEST_F(ClientSharedState, DescriptionsAndExecutionsOfManyThreadsStayTheirOwn)
{
    const std::vector<std::string> failures = OnThreads(
        [&](int t) -> std::string
        {
            SqlTypeMetadataFactory factory(ENC_UTF_8, ENC_UTF_16LE);
            for (int i = 0; i < ITERATIONS; ++i)
            {
                const std::int32_t number = m_client->NextExecutionNumber();
                const std::string name = "threads_" + std::to_string(t);
                // A thread's own parameter types: an integer, then a smallint, a date or a bigint.
                static const char* const SECOND_TYPES[] = {"smallint", "date", "bigint"};
                const char* second = SECOND_TYPES[t % 3];
                VUDResultSetPtr description;
                const std::string describeError = ErrorOf(
                    [&]
                    {
                        description = m_client->Prepare("SELECT $1::int + " + std::to_string(t) + ", $2::" + second,
                                                        nullptr, name, number);
                        m_client->ClosePreparedStatement(name, number);
                    });
                m_client->FinishExecution(number);
                if (!describeError.empty() || !description)
                    return "describe " + describeError;
                OvrinTest::FakeParameterManager manager;
                const std::string populateError = ErrorOf(
                    [&]
                    {
                        VUDClient::AdmittedScope admitted(*m_client, number);
                        m_client->PopulateParameters(&manager, description.get(), {}, {}, {});
                    });
                static const std::int16_t SECOND_SQL_TYPES[] = {SQL_SMALLINT, SQL_TYPE_DATE, SQL_BIGINT};
                if (!populateError.empty() || manager.registered.size() != 2 ||
                    manager.registered[1]->registeredSqlType != SQL_INTEGER ||
                    manager.registered[2]->registeredSqlType != SECOND_SQL_TYPES[t % 3])
                    return "the description of iteration " + std::to_string(i) + " is not the thread's own " +
                           populateError;
                description.reset();

                FakeParameterSource first(SQL_INTEGER, 1, factory.CreateNewSqlTypeMetadata(SQL_INTEGER));
                first.SetText(std::to_string(i));
                FakeParameterSource text(SQL_VARCHAR, 2, factory.CreateNewSqlTypeMetadata(SQL_VARCHAR));
                text.SetBytes("t" + std::to_string(t) + "-" + std::to_string(i));
                std::vector<DSI::IParameterSource*> params = {&first, &text};
                std::string row;
                const std::string executeError = ErrorOf(
                    [&]
                    {
                        // The limit is the connection's: set under the admission, as the executor does.
                        m_client->CheckForValidExecutionNumber(number);
                        m_client->SetMaxRows(static_cast<std::uint64_t>(t + 1));
                        m_client->ExecuteDirect("SELECT $1::int + " + std::to_string(t) + ", $2::text", params, number);
                        VUDResultSetPtr result = m_client->GetNextResult(number);
                        if (result && result->GetMaxRows() != static_cast<std::uint64_t>(t + 1))
                            row = "a limit of another thread";
                        else if (result && PQntuples(result->GetPGResult()) == 1)
                            row = std::string(PQgetvalue(result->GetPGResult(), 0, 0)) + "|" +
                                  PQgetvalue(result->GetPGResult(), 0, 1);
                    });
                m_client->AbandonExecution(number);
                const std::string expected = std::to_string(i + t) + "|t" + std::to_string(t) + "-" + std::to_string(i);
                if (!executeError.empty() || row != expected)
                    return "read '" + row + "' for '" + expected + "' " + executeError;
            }
            return std::string();
        });
    EXPECT_TRUE(failures.empty()) << failures.front();
}

// The server's notices during the executions of several threads at once reach the listener of the execution that
// caused them, none another's, and none the connection's.
TEST_F(ClientSharedState, NoticesOfConcurrentExecutionsReachTheirOwnStatement)
{
    OvrinTest::RecordingWarningListener connection;
    const std::vector<std::string> failures = OnThreads(
        [&](int t) -> std::string
        {
            const std::int32_t number = m_client->NextExecutionNumber();
            OvrinTest::RecordingWarningListener statement;
            {
                AutoNotificationProcessor notices(*m_client, number, &statement, &connection);
                for (int i = 0; i < ITERATIONS; ++i)
                {
                    const std::string error = ErrorOf(
                        [&]
                        {
                            (void)m_client->ExecuteDirect(
                                "DO $$ BEGIN RAISE NOTICE 'from %', " + std::to_string(t) + "; END $$", number, true);
                        });
                    m_client->FinishExecution(number);
                    if (!error.empty())
                        return error;
                }
            }
            if (statement.posted.size() != static_cast<std::size_t>(ITERATIONS))
                return std::to_string(statement.posted.size()) + " notices";
            for (const OvrinTest::PostedDiagnostic& notice : statement.posted)
                if (notice.keyOrText.find("from " + std::to_string(t)) == std::string::npos)
                    return "another's notice: " + notice.keyOrText;
            return std::string();
        });
    EXPECT_TRUE(failures.empty()) << failures.front();
    EXPECT_TRUE(connection.posted.empty()) << connection.posted.size() << " notices went to the connection";
}

// An execution that routes no notices of its own (a catalog call) reads under the connection's own hook: a statement
// whose notice route ends meanwhile on another thread (its executor freed) leaves the hook alone instead of changing
// it under that read (a data race under ThreadSanitizer), and the execution's notices never reach the ended
// statement's listeners.
TEST_F(ClientSharedState, ARouteEndingElsewhereLeavesTheRunningExecutionsHookAlone)
{
    OvrinTest::RecordingWarningListener statement;
    OvrinTest::RecordingWarningListener connection;
    const std::int32_t routed = m_client->NextExecutionNumber();
    auto notices = std::make_unique<AutoNotificationProcessor>(*m_client, routed, &statement, &connection);
    ASSERT_EQ("", ErrorOf([&] { (void)m_client->ExecuteDirect("SELECT 1", routed, true); }));
    m_client->FinishExecution(routed);
    const std::int32_t other = m_client->NextExecutionNumber();
    std::string error;
    std::thread reader(
        [&]
        {
            error = ErrorOf(
                [&]
                {
                    (void)m_client->ExecuteDirect(
                        "DO $$ BEGIN RAISE NOTICE 'early'; PERFORM pg_sleep(0.3); RAISE NOTICE 'late'; END $$", other,
                        true);
                });
            m_client->FinishExecution(other);
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    notices.reset();
    reader.join();
    EXPECT_EQ("", error);
    EXPECT_TRUE(statement.posted.empty()) << statement.posted.size() << " notices reached the ended statement";
    EXPECT_TRUE(connection.posted.empty())
        << connection.posted.front().keyOrText << ": reached the ended statement's connection listener";
}

// While another thread asks again and again to cancel the running execution, the executing thread runs statements
// (some end cancelled) and at last loses its backend: the cancel reads only its own request, never the connection the
// executing thread changes, and the connection then reports itself gone.
TEST_F(ClientSharedState, CancelFromAnotherThreadTouchesOnlyTheCancelRequest)
{
    std::atomic<bool> stop{false};
    std::atomic<int> cancels{0};
    std::atomic<std::int32_t> running{-1}; // the execution the canceller asks to cancel
    std::thread canceller(
        [&]
        {
            while (!stop)
            {
                (void)ErrorOf([&] { m_client->Cancel(running.load()); });
                ++cancels;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    std::vector<std::string> unexpected;
    for (int i = 0; i < 20; ++i)
    {
        const std::int32_t number = m_client->NextExecutionNumber();
        running = number;
        const std::string error = ErrorOf(
            [&]
            {
                std::vector<DSI::IParameterSource*> none;
                m_client->ExecuteDirect("SELECT pg_sleep(0.01)", none, number);
                while (m_client->GetNextResult(number))
                {
                }
            });
        m_client->AbandonExecution(number);
        if (!error.empty() && error.rfind("57014 ", 0) != 0)
            unexpected.push_back(error);
    }
    const std::int32_t last = m_client->NextExecutionNumber();
    running = last;
    const std::string ended = ErrorOf(
        [&]
        {
            std::vector<DSI::IParameterSource*> none;
            m_client->ExecuteDirect("SELECT pg_terminate_backend(pg_backend_pid()), pg_sleep(5)", none, last);
            while (m_client->GetNextResult(last))
            {
            }
        });
    m_client->AbandonExecution(last);
    const std::string after = ErrorOf([&] { m_client->CheckConnectionStatus(); });
    // The cancels go on a little while the connection is gone, as an application's would.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    stop = true;
    canceller.join();
    EXPECT_TRUE(unexpected.empty()) << unexpected.front();
    EXPECT_FALSE(ended.empty()) << "the statement that ended its backend succeeded";
    EXPECT_EQ("08S01 VUDConnectionDead", after);
    EXPECT_GT(cancels.load(), 0);
}
// A server error inside an execution's time limit gives the lock back before the limit's scope is left (as an
// execution that fails does): the next execution, on another thread, takes the lock and starts its own limit of one
// second, and only then does the first limit end. That late end must leave the next limit alone: it still cancels the
// next statement once its second has passed (57014 long before the statement's five seconds), and nothing of the one
// limit is touched from the other thread (ThreadSanitizer).
TEST_F(ClientSharedState, ALimitEndingAfterItsExecutionLeavesTheNextOneAlone)
{
    std::promise<void> givenBack;
    std::promise<void> nextArmed;
    std::string firstError;
    std::thread first(
        [&]
        {
            const std::int32_t number = m_client->NextExecutionNumber();
            m_client->CheckForValidExecutionNumber(number);
            {
                VUDClient::TimeLimit limit(*m_client, 30);
                firstError = ErrorOf(
                    [&]
                    {
                        std::vector<DSI::IParameterSource*> none;
                        m_client->ExecuteDirect("SELECT 1 / 0", none, number);
                        (void)m_client->GetNextResult(number);
                    });
                if (m_client->HoldsExecution(number))
                    firstError += " (the lock was kept)";
                givenBack.set_value();
                nextArmed.get_future().wait();
            } // the first limit ends here, while the next one runs
        });
    givenBack.get_future().wait();
    const std::int32_t number = m_client->NextExecutionNumber();
    m_client->CheckForValidExecutionNumber(number);
    std::string nextError;
    bool passed = false;
    const auto started = std::chrono::steady_clock::now();
    {
        VUDClient::TimeLimit limit(*m_client, 1);
        nextError = ErrorOf(
            [&]
            {
                std::vector<DSI::IParameterSource*> none;
                m_client->ExecuteDirect("SELECT pg_sleep(5)", none, number);
                nextArmed.set_value();
                while (m_client->GetNextResult(number))
                {
                }
            });
        passed = limit.End();
    }
    const auto took = std::chrono::steady_clock::now() - started;
    first.join();
    m_client->AbandonExecution(number);
    EXPECT_EQ("22012 VUDExecuteError", firstError);
    EXPECT_EQ("57014 VUDExecuteError", nextError) << "the next statement was not cancelled at its limit";
    EXPECT_TRUE(passed);
    EXPECT_LT(took, std::chrono::seconds(4));
}
// Statements prepared and executed on several threads are freed while another thread reads streams of single rows on
// the same connection again and again: each close goes at once or waits for the stream, never into it (every stream
// gives all its rows), and once the threads are done the session holds none of the statements.
TEST_F(ClientSharedState, PreparedStatementsFreedBesideStreamsAllGo)
{
    m_settings.m_singleRowMode = true;
    VUDClient client(m_settings, &m_log, nullptr);
    ASSERT_EQ("", RunStatement(client, "CREATE TEMP TABLE zv_freed (t int, i int)"));
    constexpr int STREAM_ROWS = 300;
    const std::vector<std::string> failures = OnThreads(
        [&](int t) -> std::string
        {
            for (int i = 0; i < ITERATIONS; ++i)
            {
                const std::int32_t number = client.NextExecutionNumber();
                if (t == 0)
                {
                    int rows = 0;
                    long sum = 0;
                    const std::string error = ErrorOf(
                        [&]
                        {
                            std::vector<DSI::IParameterSource*> none;
                            client.ExecuteDirect("SELECT g FROM generate_series(1, " + std::to_string(STREAM_ROWS) +
                                                     ") g",
                                                 none, number);
                            while (VUDResultSetPtr result = client.GetNextResult(number))
                                for (int row = 0; row < PQntuples(result->GetPGResult()); ++row, ++rows)
                                    sum += std::atol(PQgetvalue(result->GetPGResult(), row, 0));
                        });
                    client.AbandonExecution(number);
                    if (!error.empty() || rows != STREAM_ROWS || sum != STREAM_ROWS * (STREAM_ROWS + 1) / 2)
                        return "stream " + std::to_string(i) + ": " + std::to_string(rows) + " rows, sum " +
                               std::to_string(sum) + " " + error;
                    continue;
                }
                const std::string error = ErrorOf(
                    [&]
                    {
                        VUDQueryExecutor insert(StatementSetup("INSERT INTO zv_freed VALUES (" + std::to_string(t) +
                                                                   ", " + std::to_string(i) + ")",
                                                               false, false, "SQL_CUR_freed", number),
                                                client, nullptr, &m_log);
                        OvrinTest::EmptyParameterSet parameters;
                        insert.Execute(nullptr, &parameters, nullptr, nullptr);
                    });
                if (!error.empty())
                    return "insert " + std::to_string(i) + ": " + error;
            }
            return std::string();
        });
    EXPECT_TRUE(failures.empty()) << failures.front();
    std::string count;
    ASSERT_EQ("", RunStatement(client, "SELECT count(*) FROM pg_prepared_statements", &count));
    EXPECT_EQ("0", count);
    EXPECT_EQ(0u, client.GetWaitingCloseCount());
    ASSERT_EQ("", RunStatement(client, "SELECT count(*) FROM zv_freed", &count));
    EXPECT_EQ(std::to_string((THREADS - 1) * ITERATIONS), count);
}
} // namespace client_shared_state_test
