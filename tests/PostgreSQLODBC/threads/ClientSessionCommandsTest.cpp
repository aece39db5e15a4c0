// The commands of the session (commit, rollback, the read-only switch) and the connection checks from threads other
// than the one whose execution holds the connection, against the test service (also under ThreadSanitizer): each
// waits only for the read under way, keeps the open execution its rows, and runs outside its time limit; an
// execution's turn keeps the lock for its thread.
#include "PostgreSQLODBC/threads/ClientSharedStateSupport.h"

namespace client_shared_state_test
{
/// How long a transaction command of another thread may take before it counts as waiting for the open execution.
constexpr std::chrono::seconds COMMAND_BOUND{30};

/// The values of column in_column of every row of the result, joined by ",".
std::string ColumnValues(const pg_result* in_result, int in_column)
{
    std::string values;
    for (int row = 0; row < PQntuples(in_result); ++row)
        values += (row == 0 ? "" : ",") + std::string(PQgetvalue(in_result, row, in_column));
    return values;
}

/// The numbers from in_first to in_last joined by ",".
std::string Series(int in_first, int in_last)
{
    std::string values;
    for (int i = in_first; i <= in_last; ++i)
        values += (i == in_first ? "" : ",") + std::to_string(i);
    return values;
}

// A transaction command from another thread runs outside the execution lock, while this thread's execution keeps an
// open result (a whole result with the next statement's still on the connection, or a single-row stream read to row
// 10): it returns instead of waiting for that execution, which only this thread's next reads would end, and the
// execution then reads its results on where it was, in order, still holding the lock. (It waited for ever.)
TEST_F(ClientSharedState, TransactionCommandOfAnotherThreadLeavesTheOpenExecutionItsRows)
{
    for (const bool singleRow : {false, true})
    {
        SCOPED_TRACE(singleRow ? "single-row stream" : "whole results");
        VUDSettings settings = m_settings;
        settings.m_singleRowMode = singleRow;
        VUDClient client(settings, &m_log, nullptr);
        client.ExecuteTransaction("BEGIN;");
        std::vector<DSI::IParameterSource*> none;
        const std::int32_t number = client.NextExecutionNumber();
        client.ExecuteDirect("SELECT g FROM generate_series(1, 5000) g; SELECT 'after'", none, number);
        std::string read;
        pg_result* row = nullptr;
        if (singleRow)
        {
            for (int i = 0; i < 10 && client.MoveToNextRow(row, number); ++i)
                read += (i == 0 ? "" : ",") + std::string(PQgetvalue(row, 0, 0));
        }
        else
        {
            VUDResultSetPtr first = client.GetNextResult(number);
            ASSERT_TRUE(first);
            read = ColumnValues(first->GetPGResult(), 0);
        }
        std::future<std::string> command = std::async(std::launch::async,
                                                      [&]
                                                      {
                                                          return ErrorOf(
                                                              [&]
                                                              {
                                                                  client.ExecuteTransaction("COMMIT;");
                                                                  client.ExecuteTransaction("BEGIN;");
                                                                  client.ExecuteTransaction("ROLLBACK;");
                                                              });
                                                      });
        if (command.wait_for(COMMAND_BOUND) != std::future_status::ready)
        {
            // The command waits for the execution: it ends here, so that the command ends too.
            client.AbandonExecution(number);
            command.wait();
            FAIL() << "the transaction command of another thread waited for this thread's open execution";
        }
        EXPECT_EQ("", command.get());
        EXPECT_TRUE(client.HoldsExecution(number));
        EXPECT_EQ(TRANS_IDLE, PQtransactionStatus(client.GetPGConn()));
        if (singleRow)
        {
            while (client.MoveToNextRow(row, number))
                read += "," + std::string(PQgetvalue(row, 0, 0));
            EXPECT_EQ(nullptr, row) << "the stream's terminating result";
        }
        EXPECT_EQ(Series(1, 5000), read);
        // The second statement's row: a single row and the terminating result, or a whole result.
        VUDResultSetPtr after = client.GetNextResult(number);
        ASSERT_TRUE(after);
        EXPECT_EQ("after", ColumnValues(after->GetPGResult(), 0));
        after.reset();
        if (singleRow)
        {
            after = client.GetNextResult(number);
            ASSERT_TRUE(after);
            EXPECT_EQ(0, PQntuples(after->GetPGResult()));
            after.reset();
        }
        EXPECT_FALSE(client.GetNextResult(number));
        client.FinishExecution(number);
    }
}

// A COMMIT from another thread while this thread's execution is open (single rows read to row 1 of 40, each row's
// value raising a notice; or a whole result with the next statement's still on the connection): the COMMIT's own
// notice (a deferred constraint trigger's) is the connection's, and the notices of the rows it read ahead reach the
// statement as those rows are read, each with its row. (Both went to the statement's listener as the COMMIT read
// them, where the statement's next call cleared them unread.)
TEST_F(ClientSharedState, ACommitsNoticesAreTheConnectionsAndTheRowsItReadsAheadKeepTheirs)
{
    constexpr int ROWS = 40;
    for (const bool singleRow : {false, true})
    {
        SCOPED_TRACE(singleRow ? "single-row stream" : "whole results");
        VUDSettings settings = m_settings;
        settings.m_singleRowMode = singleRow;
        VUDClient client(settings, &m_log, nullptr);
        ASSERT_EQ("", RunStatement(client, "CREATE TEMP TABLE zv_deferred (i int)"));
        ASSERT_EQ("", RunStatement(client, "CREATE FUNCTION pg_temp.zv_note() RETURNS trigger LANGUAGE plpgsql AS $$ "
                                           "BEGIN RAISE NOTICE 'at commit'; RETURN NULL; END $$"));
        ASSERT_EQ("", RunStatement(client, "CREATE CONSTRAINT TRIGGER zv_commit AFTER INSERT ON zv_deferred "
                                           "DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION "
                                           "pg_temp.zv_note()"));
        ASSERT_EQ("", RunStatement(client, "CREATE FUNCTION pg_temp.zv_noisy(i int) RETURNS int LANGUAGE plpgsql AS "
                                           "$$ BEGIN RAISE NOTICE 'row %', i; RETURN i; END $$"));
        client.ExecuteTransaction("BEGIN;");
        ASSERT_EQ("", RunStatement(client, "INSERT INTO zv_deferred VALUES (1)"));
        OvrinTest::RecordingWarningListener statement;
        OvrinTest::RecordingWarningListener connection;
        const std::int32_t number = client.NextExecutionNumber();
        AutoNotificationProcessor notices(client, number, &statement, &connection);
        std::vector<DSI::IParameterSource*> none;
        client.ExecuteDirect("SELECT pg_temp.zv_noisy(g) FROM generate_series(1, " + std::to_string(ROWS) +
                                 ") g; SELECT 'after'",
                             none, number);
        pg_result* row = nullptr;
        int read = 0;
        if (singleRow)
        {
            ASSERT_TRUE(client.MoveToNextRow(row, number));
            read = 1;
        }
        else
        {
            VUDResultSetPtr first = client.GetNextResult(number);
            ASSERT_TRUE(first);
            read = ROWS;
        }
        // The library hands a row's notices on with the row before it once it has read that far: a row read brings
        // its own notice or has it already, and at most the next row's.
        const auto readThrough = [&](int in_row)
        {
            const std::size_t posted = statement.posted.size();
            return posted >= static_cast<std::size_t>(in_row) &&
                   posted <= static_cast<std::size_t>(std::min(in_row + 1, ROWS));
        };
        ASSERT_TRUE(readThrough(read)) << statement.posted.size() << " notices after row " << read;
        const std::size_t before = statement.posted.size();
        std::string committed =
            std::async(
                std::launch::async, [&]
                { return ErrorOf([&] { client.ExecuteTransaction("COMMIT;", VUDClient::TransactionEnd::COMMIT); }); })
                .get();
        EXPECT_EQ("", committed);
        EXPECT_EQ(1u, connection.posted.size()) << "the COMMIT's notice";
        if (!connection.posted.empty())
        {
            EXPECT_NE(std::string::npos, connection.posted.front().keyOrText.find("at commit"));
        }
        EXPECT_EQ(before, statement.posted.size())
            << "notices of the rows the COMMIT read ahead, before their rows were read";
        bool inStep = true;
        while (singleRow && client.MoveToNextRow(row, number))
        {
            ++read;
            if (inStep && !readThrough(read))
            {
                ADD_FAILURE() << statement.posted.size() << " notices after row " << read;
                inStep = false;
            }
        }
        for (std::size_t i = 0; i < statement.posted.size(); ++i)
        {
            const std::string& text = statement.posted[i].keyOrText;
            const std::string expected = "row " + std::to_string(i + 1);
            EXPECT_TRUE(text.size() >= expected.size() &&
                        0 == text.compare(text.size() - expected.size(), expected.size(), expected))
                << "notice " << i + 1 << ": " << text;
        }
        EXPECT_EQ(ROWS, read);
        VUDResultSetPtr after = client.GetNextResult(number);
        ASSERT_TRUE(after);
        after.reset();
        client.AbandonExecution(number);
        EXPECT_EQ(static_cast<std::size_t>(ROWS), statement.posted.size());
        EXPECT_EQ(1u, connection.posted.size());
    }
}

std::string RunStatement(VUDClient& io_client, const std::string& in_sql, std::string* out_value)
{
    const std::int32_t number = io_client.NextExecutionNumber();
    const std::string error = ErrorOf(
        [&]
        {
            std::vector<DSI::IParameterSource*> none;
            io_client.ExecuteDirect(in_sql, none, number);
            while (VUDResultSetPtr result = io_client.GetNextResult(number))
                if (out_value != nullptr && PQntuples(result->GetPGResult()) > 0)
                    *out_value = ColumnValues(result->GetPGResult(), 0);
        });
    io_client.AbandonExecution(number);
    return error;
}

// Commands of the session from another thread, ten in a row, meet this thread's execution reading statement after
// statement (each row computed by the server for 10 ms): each waits for the read under way alone instead of reading
// into it, every statement gets its own row, and each command its own answer: commits (and the begins between them),
// and the read-only switch of SQL_ATTR_ACCESS_MODE, which the application may set at any time: between the
// statements of autocommit mode it goes at once, inside the transaction it waits for the transaction's end.
TEST_F(ClientSharedState, SessionCommandWaitsOnlyForTheReadUnderWay)
{
    static constexpr std::size_t COMMANDS = 10;
    struct Case
    {
        const char* name;
        std::function<void(VUDClient&)> command;
        std::function<std::string(VUDClient&)> check; // what the command left, "" when right
        bool inTransaction;                           // the statements run inside a transaction begun before them
    };
    const auto readOnlyIs = [](VUDClient& io_client, const std::string& in_expected)
    {
        std::string value;
        const std::string error = RunStatement(io_client, "SHOW default_transaction_read_only", &value);
        return value == in_expected ? std::string() : "default_transaction_read_only is " + value + " " + error;
    };
    const std::vector<Case> cases = {
        // COMMIT: the transaction begun before the statements ends, and each begun after.
        {"COMMIT",
         [](VUDClient& io_client)
         {
             for (std::size_t i = 0; i < COMMANDS; ++i)
                 io_client.ExecuteTransaction(i == 0 ? "COMMIT;" : "BEGIN; COMMIT;");
         },
         [](VUDClient& io_client)
         { return io_client.GetTransactionStatus() == TRANS_IDLE ? "" : "the transaction is still open"; },
         true},
        // SET readonly between autocommit statements: each switch goes through, and the session is read-only.
        {"SET readonly",
         [this](VUDClient& io_client)
         {
             for (std::size_t i = 0; i < COMMANDS; ++i)
                 VUDSessionCommands::SetReadOnly(&io_client, true, &m_log);
         },
         [this, readOnlyIs](VUDClient& io_client)
         {
             const std::size_t executed = m_log.LinesWith("Query executed: SET readonly = true").size();
             if (executed != COMMANDS)
                 return std::to_string(executed) + " of the switches went through";
             return readOnlyIs(io_client, "on");
         },
         false},
        // SET readonly inside the transaction: it waits (the transaction's rollback would undo it), and goes once the
        // transaction has ended.
        {"SET readonly in a transaction",
         [this](VUDClient& io_client)
         {
             for (std::size_t i = 0; i < COMMANDS; ++i)
                 VUDSessionCommands::SetReadOnly(&io_client, true, &m_log);
         },
         [this, readOnlyIs](VUDClient& io_client)
         {
             const std::size_t waiting =
                 m_log.LinesWith("Query waits for the end of the open transaction: SET readonly = true").size();
             if (waiting != COMMANDS)
                 return std::to_string(waiting) + " of the switches waited";
             const std::string during = readOnlyIs(io_client, "off");
             if (!during.empty())
                 return "inside the transaction " + during;
             VUDSessionCommands::Rollback(io_client);
             io_client.SendWaitingSetting();
             return readOnlyIs(io_client, "on");
         },
         true},
    };
    constexpr int STATEMENTS = 60;
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        VUDClient client(m_settings, &m_log, nullptr);
        if (test.inTransaction)
            client.ExecuteTransaction("BEGIN;");
        const std::int32_t number = client.NextExecutionNumber();
        std::promise<void> reading;
        std::future<std::string> reader = std::async(
            std::launch::async,
            [&]
            {
                std::string wrong;
                for (int i = 1; i <= STATEMENTS && wrong.empty(); ++i)
                {
                    std::string value;
                    wrong = ErrorOf(
                        [&]
                        {
                            std::vector<DSI::IParameterSource*> none;
                            client.ExecuteDirect("SELECT pg_sleep(0.01), " + std::to_string(i), none, number);
                            if (i == 1)
                                reading.set_value();
                            if (VUDResultSetPtr result = client.GetNextResult(number))
                                value = ColumnValues(result->GetPGResult(), 1);
                            while (client.GetNextResult(number))
                            {
                            }
                        });
                    if (wrong.empty() && value != std::to_string(i))
                        wrong = "statement " + std::to_string(i) + " read '" + value + "'";
                }
                return wrong;
            });
        reading.get_future().wait();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::future<std::string> command =
            std::async(std::launch::async, [&] { return ErrorOf([&] { test.command(client); }); });
        if (command.wait_for(COMMAND_BOUND) != std::future_status::ready ||
            reader.wait_for(COMMAND_BOUND) != std::future_status::ready)
        {
            // Two reads of one connection at once wait for each other's data: nothing ends them.
            std::fprintf(stderr, "%s: the command read into the other thread's reads, which never returned\n",
                         test.name);
            std::_Exit(1);
        }
        EXPECT_EQ("", command.get());
        EXPECT_EQ("", reader.get());
        EXPECT_TRUE(client.HoldsExecution(number));
        client.AbandonExecution(number);
        EXPECT_EQ("", test.check(client));
    }
}

/// Makes a temporary table whose inserted rows make the commit of their transaction take in_seconds (a deferred
/// constraint trigger sleeps); the error, "" when none.
std::string MakeSlowCommitTable(VUDClient& io_client, const std::string& in_table, const std::string& in_seconds)
{
    for (const std::string& sql :
         {"CREATE TEMP TABLE " + in_table + " (v int)",
          "CREATE FUNCTION pg_temp." + in_table + "() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN PERFORM pg_sleep(" +
              in_seconds + "); RETURN NULL; END $$",
          "CREATE CONSTRAINT TRIGGER " + in_table + " AFTER INSERT ON " + in_table +
              " DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION pg_temp." + in_table + "()"})
    {
        const std::string error = RunStatement(io_client, sql);
        if (!error.empty())
            return sql + ": " + error;
    }
    return std::string();
}

// A server cursor's execution asks whether a transaction is open (to begin one of its own) while another thread's
// commit is under way (it takes half a second): it reads the status under the exchange, after the commit, and reads
// every row. (Read bare, the library's status races with the commit's exchange: ThreadSanitizer reports it.)
TEST_F(ClientSharedState, AServerCursorReadsTheTransactionStatusAfterACommitUnderWay)
{
    VUDSettings settings = m_settings;
    settings.m_useDeclareFetch = true;
    settings.m_fetchSize = 7;
    VUDClient client(settings, &m_log, nullptr);
    ASSERT_EQ("", MakeSlowCommitTable(client, "zv_cursor_commit", "0.5"));
    client.ExecuteTransaction("BEGIN;");
    ASSERT_EQ("", RunStatement(client, "INSERT INTO zv_cursor_commit VALUES (1)"));
    const std::int32_t number = client.NextExecutionNumber();
    std::promise<void> admitted;
    std::promise<void> committing;
    int rows = 0;
    std::string error;
    std::thread cursor(
        [&]
        {
            VUDQueryExecutor executor(
                StatementSetup("select g from generate_series(1, 20) g", true, true, "SQL_CUR_threads", number), client,
                nullptr, &m_log);
            // Admitted before the commit, as a statement's execution is when the commit comes.
            client.CheckForValidExecutionNumber(number);
            admitted.set_value();
            committing.get_future().wait();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            error = ErrorOf(
                [&]
                {
                    OvrinTest::EmptyParameterSet parameters;
                    executor.Execute(nullptr, &parameters, nullptr, nullptr);
                    auto* result = dynamic_cast<VUDResultSet*>(executor.GetResults()->GetCurrentResult());
                    while (result != nullptr && result->Move(DSI::DSI_DIR_NEXT, 0))
                        ++rows;
                });
            client.AbandonExecution(number);
        });
    admitted.get_future().wait();
    std::future<std::string> commit = std::async(std::launch::async,
                                                 [&]
                                                 {
                                                     committing.set_value();
                                                     return ErrorOf([&] { client.ExecuteTransaction("COMMIT;"); });
                                                 });
    if (commit.wait_for(COMMAND_BOUND) != std::future_status::ready)
    {
        std::fprintf(stderr, "the commit did not return\n");
        std::_Exit(1);
    }
    EXPECT_EQ("", commit.get());
    cursor.join();
    EXPECT_EQ("", error);
    EXPECT_EQ(20, rows);
    EXPECT_EQ(TRANS_IDLE, client.GetTransactionStatus()) << "the cursor's own transaction";
}

// A commit of another thread lands between the send and the read of a step under a query time-out of one second (the
// exchange is free in between), and takes two seconds (a deferred trigger sleeps): the limit passes during the
// commit, whose wait it does not bound and which its cancel does not reach; the cancel goes out once the commit has
// its answer, and the step reads its own row. (The cancel ended the commit with 57014 and rolled the row back.) The
// step reads once a second session sees the commit run on the server, however slow the machine.
TEST_F(ClientSharedState, ACommitBetweenTheExchangesOfALimitedStepMeetsNeitherItsWaitLimitNorItsCancel)
{
    ASSERT_EQ("", MakeSlowCommitTable(*m_client, "zv_slow_commit", "2"));
    std::string backend;
    ASSERT_EQ("", RunStatement(*m_client, "SELECT pg_backend_pid()", &backend));
    VUDClient watcher(m_settings, &m_log, nullptr);
    m_client->ExecuteTransaction("BEGIN;");
    ASSERT_EQ("", RunStatement(*m_client, "INSERT INTO zv_slow_commit VALUES (1)"));

    std::promise<void> sent;
    std::promise<void> committing;
    std::atomic<bool> committed{false};
    std::string value;
    std::string stepError;
    bool passed = false;
    std::thread step(
        [&]
        {
            const std::int32_t number = m_client->NextExecutionNumber();
            m_client->CheckForValidExecutionNumber(number);
            {
                VUDClient::TimeLimit limit(*m_client, 1);
                stepError = ErrorOf(
                    [&]
                    {
                        std::vector<DSI::IParameterSource*> none;
                        m_client->ExecuteDirect("SELECT 7", none, number);
                        sent.set_value();
                        committing.get_future().wait();
                        const std::string running = "SELECT count(*) FROM pg_stat_activity WHERE pid = " + backend +
                                                    " AND state = 'active' AND query = 'COMMIT;'";
                        // Until the server runs it, or (on a machine slower than the commit's two seconds) it has
                        // returned already: either way the limit passes while the commit holds the connection.
                        for (std::string seen; seen != "1" && !committed.load();)
                        {
                            ASSERT_EQ("", RunStatement(watcher, running, &seen));
                            std::this_thread::sleep_for(std::chrono::milliseconds(5));
                        }
                        if (VUDResultSetPtr result = m_client->GetNextResult(number))
                            value = ColumnValues(result->GetPGResult(), 0);
                    });
                passed = limit.End();
            }
            m_client->AbandonExecution(number);
        });
    sent.get_future().wait();
    std::future<std::string> commit = std::async(std::launch::async,
                                                 [&]
                                                 {
                                                     committing.set_value();
                                                     const std::string error =
                                                         ErrorOf([&] { m_client->ExecuteTransaction("COMMIT;"); });
                                                     committed = true;
                                                     return error;
                                                 });
    if (commit.wait_for(COMMAND_BOUND) != std::future_status::ready)
    {
        std::fprintf(stderr, "the commit did not return\n");
        std::_Exit(1);
    }
    const std::string commitError = commit.get();
    step.join();
    EXPECT_EQ("", commitError) << "the step's cancel reached the commit";
    EXPECT_EQ("", stepError);
    EXPECT_EQ("7", value);
    EXPECT_TRUE(passed) << "the limit that passed during the commit was lost";
    std::string rows;
    EXPECT_EQ("", RunStatement(*m_client, "SELECT count(*) FROM zv_slow_commit", &rows));
    EXPECT_EQ("1", rows) << "the commit did not keep the row";
}

// Another thread asks again and again whether the connection is alive (the connection check of every call, the
// connection-dead attribute's health check) while this thread's read loses the connection (the service cuts it in the
// middle of the result): each answer is read under the exchange the failing read holds, and after the loss each says
// so. (Read bare, the status races with the read that drops the connection: ThreadSanitizer reports it.)
TEST_F(ClientSharedState, ConnectionChecksOfAnotherThreadMeetTheLossOfTheConnection)
{
    struct Case
    {
        const char* name;
        std::function<bool(VUDClient&)> alive; // the check's answer
    };
    const std::vector<Case> cases = {
        {"CheckConnectionStatus",
         [](VUDClient& io_client) { return ErrorOf([&] { io_client.CheckConnectionStatus(); }).empty(); }},
        {"IsConnectionDead",
         [this](VUDClient& io_client) { return !VUDSessionCommands::IsConnectionDead(io_client, &m_log); }},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        VUDSettings settings = m_settings;
        settings.m_user = "fault_close_mid_result";
        VUDClient client(settings, &m_log, nullptr);
        std::atomic<bool> lost{false};
        int answers = 0;
        std::thread checker(
            [&]
            {
                // A few answers more after the loss, as an application's would come.
                for (int after = 0; after < 20; after += lost ? 1 : 0)
                {
                    (void)test.alive(client);
                    ++answers;
                }
            });
        const std::int32_t number = client.NextExecutionNumber();
        const std::string error = ErrorOf(
            [&]
            {
                std::vector<DSI::IParameterSource*> none;
                client.ExecuteDirect("SELECT generate_series(1, 5)", none, number);
                while (client.GetNextResult(number))
                {
                }
            });
        lost = true;
        checker.join();
        client.AbandonExecution(number);
        EXPECT_FALSE(error.empty()) << "the cut went unnoticed";
        EXPECT_FALSE(test.alive(client)) << "the lost connection answers alive";
        EXPECT_GT(answers, 0);
    }
}

// The turn of a thread whose own execution holds the lock (its result open) keeps the lock when that execution ends on
// another thread (a pool thread reading the rows to their end), so that the thread's next execution, which runs inside
// the ODBC layer's connection lock, never waits for the lock there: a third thread that waits for it meanwhile gets it
// only when the turn ends. (Given back at once, the lock went to the third thread, and the next execution waited for
// it inside the connection lock, which that thread's turn then waits for.)
TEST_F(ClientSharedState, ATurnKeepsTheLockWhenItsThreadsOpenExecutionEndsElsewhere)
{
    std::vector<DSI::IParameterSource*> none;
    const std::int32_t open = m_client->NextExecutionNumber();
    m_client->ExecuteDirect("SELECT 1", none, open);
    ASSERT_TRUE(m_client->TakeTurn());
    std::promise<void> waiting;
    std::atomic<bool> admitted{false};
    const std::int32_t third = m_client->NextExecutionNumber();
    std::thread other(
        [&]
        {
            waiting.set_value();
            m_client->CheckForValidExecutionNumber(third);
            admitted = true;
            m_client->FinishExecution(third);
        });
    waiting.get_future().wait();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The open execution ends on a pool thread.
    std::thread(
        [&]
        {
            m_client->DiscardPendingResults(open);
            m_client->FinishExecution(open);
        })
        .join();
    const std::int32_t next = m_client->NextExecutionNumber();
    std::atomic<bool> nextAdmitted{false};
    std::thread bound(
        [&]
        {
            const auto until = std::chrono::steady_clock::now() + COMMAND_BOUND;
            while (!nextAdmitted && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (nextAdmitted)
                return;
            std::fprintf(stderr, "the next execution of the turn's thread waited for the lock\n");
            std::_Exit(1);
        });
    m_client->CheckForValidExecutionNumber(next);
    nextAdmitted = true;
    bound.join();
    m_client->FinishExecution(next);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(admitted) << "the third thread took the lock inside the turn";
    m_client->EndTurn();
    other.join();
    EXPECT_TRUE(admitted);
}

// What another statement does to the connection meanwhile, when it changes nothing of the exchange (the end of its
// notice route, neither running nor installed; reading away and giving back the results of its number, which does
// not hold the lock), returns while this execution's read waits for the server, instead of waiting for that read.
TEST_F(ClientSharedState, OtherStatementsCallsWaitForNoReadUnderWay)
{
    OvrinTest::RecordingWarningListener statement;
    OvrinTest::RecordingWarningListener connection;
    const std::int32_t ended = m_client->NextExecutionNumber();
    auto notices = std::make_unique<AutoNotificationProcessor>(*m_client, ended, &statement, &connection);
    ASSERT_EQ("", ErrorOf([&] { (void)m_client->ExecuteDirect("SELECT 1", ended, true); }));
    m_client->FinishExecution(ended);
    std::vector<DSI::IParameterSource*> none;
    const std::int32_t reading = m_client->NextExecutionNumber();
    m_client->ExecuteDirect("SELECT pg_sleep(1)", none, reading);
    std::promise<void> started;
    std::atomic<bool> read{false};
    std::thread reader(
        [&]
        {
            started.set_value();
            (void)ErrorOf([&] { (void)m_client->GetNextResult(reading); });
            read = true;
        });
    started.get_future().wait();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    notices.reset();
    m_client->DiscardPendingResults(ended);
    m_client->FinishExecution(ended);
    EXPECT_FALSE(read) << "another statement's calls waited for the read under way";
    reader.join();
    EXPECT_TRUE(m_client->HoldsExecution(reading));
    m_client->AbandonExecution(reading);
}
} // namespace client_shared_state_test
