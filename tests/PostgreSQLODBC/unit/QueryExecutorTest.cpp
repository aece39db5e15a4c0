// The query executor over a scripted backend: the declare-and-fetch cursor's exact texts, a failed commit, the
// connection freed when a statement is done with its results (also by copied rows), SQLMoreResults after an early
// close in each mode and after a cursor's last row, the execution held only while rows are on the connection, server
// notices, and each execution's own cursor decision (which texts are read through a cursor: CursorCandidateTest.cpp;
// the blocks a cursor requests: QueryExecutorBlocksTest.cpp).
#include "PostgreSQLODBC/unit/QueryExecutorSupport.h"

namespace query_executor_test
{
// The cursor's texts: "begin;" only outside a transaction, the declaration with the name quoted as an identifier
// (a double quote in it doubled), the first fetch with ';', later fetches without, a fetch at each multiple of the
// block size, and the close followed directly by "commit;" only when the driver began the transaction.
TEST_F(VUDQueryExecutorTest, DeclareAndFetchTexts)
{
    const std::string name = "\"cur\"\"x\"";
    const std::string declare = "declare " + name + " cursor with hold for select v from big";
    const std::string first = "fetch 100 in " + name + ";";
    const std::string next = "fetch 100 in " + name;
    struct Case
    {
        int rows;
        bool inTransaction;
        std::vector<std::string> texts;
        const char* pins;
    };
    const Case cases[] = {
        {250,
         false,
         {"begin;", declare, first, next, next, "close " + name + ";commit;"},
         "250 rows: a short block ends"},
        {200,
         false,
         {"begin;", declare, first, next, next, "close " + name + ";commit;"},
         "200 rows: an empty block ends"},
        {0, false, {"begin;", declare, first, "close " + name + ";commit;"}, "no rows: the first move closes"},
        {250, true, {declare, first, next, next, "close " + name + ";"}, "inside the application's transaction"},
    };
    CursorBackend cursor;
    Start([&cursor](const std::string& in_sql) { return cursor.Answer(in_sql); });
    std::int32_t number = 0;
    for (const Case& c : cases)
    {
        cursor = CursorBackend();
        cursor.remaining = c.rows;
        if (c.inTransaction)
            m_client->ExecuteTransaction("BEGIN");
        const std::size_t before = m_backend->Queries().size();
        std::unique_ptr<VUDQueryExecutor> executor = Direct("select v from big", ++number, "cur\"x");
        Execute(*executor);
        EXPECT_EQ(c.rows, Count(Current(*executor))) << c.pins;
        std::vector<std::string> sent = m_backend->Queries();
        sent.erase(sent.begin(), sent.begin() + static_cast<std::ptrdiff_t>(before));
        EXPECT_EQ(c.texts, sent) << c.pins;
        if (c.inTransaction)
            m_client->ExecuteTransaction("COMMIT");
    }
}

// A transaction command while a cursor reads keeps its rows: the block fetched ahead of the reader is read off the
// connection before the command and served after it, and no fetch is sent twice or lost.
TEST_F(VUDQueryExecutorTest, ACursorReadsOnAcrossATransactionCommand)
{
    struct Case
    {
        int before; // rows read before the command
        const char* command;
        const char* pins;
    };
    const std::vector<Case> cases = {
        {1, "COMMIT", "on the first row, the second block requested"},
        {100, "COMMIT", "on a block's last row, the next one requested"},
        {101, "ROLLBACK", "on a block's first row"},
        {250, "COMMIT", "on the last row"},
    };
    CursorBackend cursor;
    Start([&cursor](const std::string& in_sql) { return cursor.Answer(in_sql); });
    std::int32_t number = 0;
    for (const Case& c : cases)
    {
        cursor = CursorBackend();
        cursor.remaining = 250;
        m_client->ExecuteTransaction("BEGIN");
        std::unique_ptr<VUDQueryExecutor> executor = Direct("select v from big", ++number, "c");
        Execute(*executor);
        VUDResultSet& result = Current(*executor);
        for (int i = 0; i < c.before; ++i)
            ASSERT_TRUE(result.Move(DSI::DSI_DIR_NEXT, 0)) << c.pins << ": row " << i;
        m_client->ExecuteTransaction(c.command);
        EXPECT_EQ(250 - c.before, Count(result)) << c.pins;
        EXPECT_EQ(3, cursor.fetches) << c.pins; // the first block and two more, the short one the last
    }
}

// A commit of the driver's transaction that fails at the cursor's close reaches the statement as a warning, the
// failure itself (its key and the server's text, which the message file formats), never its internal form.
TEST_F(VUDQueryExecutorTest, AFailedCommitIsAWarning)
{
    CursorBackend cursor;
    cursor.remaining = 5;
    cursor.closeAnswer =
        LibpqTest::commandComplete("CLOSE CURSOR") + OvrinTest::FakeError("40001", "could not serialize access");
    Start([&cursor](const std::string& in_sql) { return cursor.Answer(in_sql); });
    std::unique_ptr<VUDQueryExecutor> executor = Direct("select v from big", 1, "c");
    Execute(*executor);
    OvrinTest::RecordingWarningListener listener;
    Current(*executor).SetWarningListener(&listener);
    EXPECT_EQ(5, Count(Current(*executor)));
    ASSERT_EQ(1u, listener.posted.size());
    EXPECT_EQ("exception-warning", listener.posted[0].kind);
    EXPECT_EQ("01000", listener.posted[0].sqlState);
    EXPECT_EQ("VUDExecuteError", listener.posted[0].keyOrText);
    ASSERT_EQ(1u, listener.posted[0].params.size());
    EXPECT_NE(std::string::npos, listener.posted[0].params[0].find("could not serialize access"));
}

// The transaction the driver began for a cursor is the statement's: when the connection goes with it before the close
// commits, the close fails with the failure (08S01) and no warning, while the session answers as one lost while idle
// (the application's ends have nothing of theirs to answer for). Inside the application's own transaction the failed
// close stays a warning and the lost transaction is the application's.
TEST_F(VUDQueryExecutorTest, ACursorsTransactionLostWithTheConnectionFailsItsClose)
{
    struct Case
    {
        bool inTransaction; // the application's BEGIN came first
        bool closeFails;    // the close raises (else it posts a warning)
        bool lost;          // VUDClient::IsTransactionLost afterwards
        const char* pins;
    };
    const Case cases[] = {
        {false, true, false, "the cursor's own transaction"},
        {true, false, true, "inside the application's transaction"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pins);
        CursorBackend cursor;
        cursor.remaining = 250;
        cursor.closeAnswer = OvrinTest::FakeClose();
        Start([&cursor](const std::string& in_sql) { return cursor.Answer(in_sql); });
        if (c.inTransaction)
            m_client->ExecuteTransaction("BEGIN");
        std::unique_ptr<VUDQueryExecutor> executor = Direct("select v from big", 1, "c");
        Execute(*executor);
        OvrinTest::RecordingWarningListener listener;
        Current(*executor).SetWarningListener(&listener);
        ASSERT_TRUE(Current(*executor).Move(DSI::DSI_DIR_NEXT, 0));
        const OvrinTest::ThrownError error = OvrinTest::Thrown([&] { Current(*executor).CloseCursor(); });
        EXPECT_EQ(c.closeFails, error.thrown);
        EXPECT_EQ(c.closeFails ? "08S01" : "", error.sqlState);
        EXPECT_EQ(c.closeFails ? "VUDCursorWorkLost" : "", error.key);
        EXPECT_EQ(c.closeFails ? 0u : 1u, listener.posted.size());
        EXPECT_EQ(c.lost, m_client->IsTransactionLost());
    }
}

// Two statements in one text: the statement that closes its cursor early frees the connection for the next
// statement (what the second statement left pending is read away); SQLMoreResults, which closes the cursor but is
// not done with the results, still reaches the second result.
TEST_F(VUDQueryExecutorTest, ClosingAMultiStatementCursor)
{
    m_settings.m_useDeclareFetch = false;
    Start(
        [](const std::string& in_sql)
        {
            if (in_sql == "select 3")
                return FakeRows({{"v", 23}}, {{"3"}});
            return FakeRows({{"v", 23}}, {{"1"}, {"1"}}) + FakeRows({{"v", 23}}, {{"2"}});
        });
    {
        std::unique_ptr<VUDQueryExecutor> first = Direct("select 1; select 2", 1);
        Execute(*first);
        ASSERT_TRUE(Current(*first).Move(DSI::DSI_DIR_NEXT, 0));
        Current(*first).CloseCursor(); // the ODBC layer's cursor goes
        first->Reset();                // SQLCloseCursor: done with the results
        std::unique_ptr<VUDQueryExecutor> next = Direct("select 3", 2);
        Execute(*next);
        EXPECT_EQ(1, Count(Current(*next)));
    }
    std::unique_ptr<VUDQueryExecutor> more = Direct("select 1; select 2", 3);
    Execute(*more);
    ASSERT_TRUE(Current(*more).Move(DSI::DSI_DIR_NEXT, 0));
    Current(*more).CloseCursor();
    ASSERT_TRUE(more->GetResults()->Next()); // SQLMoreResults
    EXPECT_EQ(1, Count(Current(*more)));
    EXPECT_FALSE(more->GetResults()->Next());
}

// SQLMoreResults after the first row of a two-statement text reaches the second statement's row in each mode that
// reads a result as its cursor moves or copies it: single-row mode drops only the rest of its own statement's rows.
TEST_F(VUDQueryExecutorTest, MoreResultsAfterAnEarlyCloseInEachMode)
{
    struct Mode
    {
        const char* name;
        bool singleRow;
        bool multipleStatements;
    };
    const Mode modes[] = {
        {"whole result", false, false},
        {"single row", true, false},
        {"multiple statements", false, true},
    };
    std::int32_t number = 0;
    for (const Mode& mode : modes)
    {
        SCOPED_TRACE(mode.name);
        m_settings.m_useDeclareFetch = false;
        m_settings.m_singleRowMode = mode.singleRow;
        m_settings.m_useMultipleStatements = mode.multipleStatements;
        m_client.reset();
        Start(
            [](const std::string&) {
                return FakeRows({{"v", 23}}, {{"1"}, {"1"}, {"1"}}) + FakeRows({{"v", 23}}, {{"2"}});
            });
        std::unique_ptr<VUDQueryExecutor> more = Direct("select 1; select 2", ++number);
        Execute(*more);
        ASSERT_TRUE(Current(*more).Move(DSI::DSI_DIR_NEXT, 0));
        Current(*more).CloseCursor();
        ASSERT_TRUE(more->GetResults()->Next()); // SQLMoreResults
        EXPECT_EQ(1, Count(Current(*more)));
        EXPECT_FALSE(more->GetResults()->Next());
    }
}

// SQLMoreResults after a server cursor's last row (the ODBC layer closes the cursor, then moves on) while another
// statement of the same thread holds the connection, its text's second result still pending: no further result, and
// no refusal (HY014) for asking the connection again after the cursor's execution ended; the other statement then
// reads on.
TEST_F(VUDQueryExecutorTest, MoreResultsAfterACursorsLastRowAsksTheConnectionNothing)
{
    CursorBackend cursor;
    cursor.remaining = 3;
    Start(
        [&cursor](const std::string& in_sql)
        {
            if (in_sql == "select 1; select 2")
                return FakeRows({{"v", 23}}, {{"1"}}) + FakeRows({{"v", 23}}, {{"2"}});
            return cursor.Answer(in_sql);
        });
    std::unique_ptr<VUDQueryExecutor> first = Direct("select v from big", 1, "c");
    Execute(*first);
    EXPECT_EQ(3, Count(Current(*first)));
    std::unique_ptr<VUDQueryExecutor> second = Direct("select 1; select 2", 2);
    Execute(*second);
    Current(*first).CloseCursor();
    EXPECT_FALSE(first->GetResults()->Next()); // SQLMoreResults
    EXPECT_EQ(1, Count(Current(*second)));
    ASSERT_TRUE(second->GetResults()->Next());
    EXPECT_EQ(1, Count(Current(*second)));
    EXPECT_FALSE(second->GetResults()->Next());
}

// Under UseMultipleStatements every result is read and its rows copied at execution: a second statement runs while
// the first one's rows are still being read, and the first one's rows and later result stay whole.
TEST_F(VUDQueryExecutorTest, CopiedRowsLeaveTheConnectionFree)
{
    m_settings.m_useDeclareFetch = false;
    m_settings.m_useMultipleStatements = true;
    Start(
        [](const std::string& in_sql)
        {
            if (in_sql == "select 3")
                return FakeRows({{"v", 23}}, {{"3"}});
            return FakeRows({{"v", 23}}, {{"1"}, {"1"}}) + FakeRows({{"v", 23}}, {{"2"}});
        });
    std::unique_ptr<VUDQueryExecutor> first = Direct("select 1; select 2", 1);
    Execute(*first);
    ASSERT_TRUE(Current(*first).Move(DSI::DSI_DIR_NEXT, 0));
    std::unique_ptr<VUDQueryExecutor> second = Direct("select 3", 2);
    Execute(*second);
    EXPECT_EQ(1, Count(Current(*second)));
    EXPECT_EQ(1, Count(Current(*first)));
    ASSERT_TRUE(first->GetResults()->Next());
    EXPECT_EQ(1, Count(Current(*first)));
    EXPECT_FALSE(first->GetResults()->Next());
}

// A whole result is in memory once its execution returns: a second statement of the same thread runs at once, and the
// first reads on to its end. Single rows still on the connection keep it for their execution: the second statement is
// refused with HY014 until the rows end. (The whole result refused it too.)
TEST_F(VUDQueryExecutorTest, AnExecutionHoldsTheConnectionOnlyWhileRowsAreOnIt)
{
    for (const bool singleRow : {false, true})
    {
        SCOPED_TRACE(singleRow ? "single rows" : "whole result");
        m_settings.m_useDeclareFetch = false;
        m_settings.m_singleRowMode = singleRow;
        m_client.reset(); // the previous case's session ends before its backend goes
        Start([](const std::string&) { return FakeRows({{"v", 23}}, {{"1"}, {"2"}}); });
        std::unique_ptr<VUDQueryExecutor> first = Direct("select v", 1);
        Execute(*first);
        ASSERT_TRUE(Current(*first).Move(DSI::DSI_DIR_NEXT, 0));
        std::unique_ptr<VUDQueryExecutor> second = Direct("select v", 2);
        std::string refusal;
        try
        {
            Execute(*second);
        }
        catch (const ErrorException& in_error)
        {
            refusal = in_error.GetStateKey() == DIAG_TOO_MANY_HANDLES ? "HY014" : "another error";
        }
        EXPECT_EQ(singleRow ? "HY014" : "", refusal);
        if (!singleRow)
        {
            EXPECT_EQ(2, Count(Current(*second))) << "the second statement's rows, while the first is open";
        }
        EXPECT_EQ(1, Count(Current(*first)));
        if (singleRow)
        {
            Execute(*second);
            EXPECT_EQ(2, Count(Current(*second)));
        }
    }
}

// A notice of the server reaches the statement whose execution it belongs to, as a 01000 warning with its text;
// another statement's execution never reaches it, whichever statement registered last, and a statement without a
// registration (a catalog call) leaves its notices to the client's own connection listener (none here), never to
// the listeners a registered statement gave.
TEST_F(VUDQueryExecutorTest, NoticesReachTheirOwnStatement)
{
    Start([](const std::string&) { return OvrinTest::FakeNotice("hello there") + LibpqTest::commandComplete("DO"); });
    OvrinTest::RecordingWarningListener statement;
    OvrinTest::RecordingWarningListener other;
    OvrinTest::RecordingWarningListener connection;
    const auto run = [&](std::int32_t in_executionNumber)
    {
        EXPECT_EQ(nullptr, m_client->ExecuteDirect("do", in_executionNumber, true));
        m_client->FinishExecution(in_executionNumber);
    };
    {
        AutoNotificationProcessor notices(*m_client, 1, &statement, &connection);
        AutoNotificationProcessor others(*m_client, 3, &other, &connection);
        run(1);
        ASSERT_EQ(1u, statement.posted.size());
        EXPECT_EQ("preformatted-warning", statement.posted[0].kind);
        EXPECT_EQ("01000", statement.posted[0].sqlState);
        EXPECT_NE(std::string::npos, statement.posted[0].keyOrText.find("hello there"));
        EXPECT_EQ(0u, other.posted.size()) << "the statement registered last heard another one's notice";
        run(2);
        EXPECT_EQ(0u, connection.posted.size() + other.posted.size())
            << "an execution of no registered statement heard through a registered one's listeners";
        EXPECT_EQ(1u, statement.posted.size());
        run(3);
        EXPECT_EQ(1u, other.posted.size());
        EXPECT_EQ(1u, statement.posted.size());
    }
    run(1);
    EXPECT_EQ(1u, statement.posted.size()) << "the routing ended: the statement's listener hears no more";
}

// The cursor decision travels with each executor and is applied at its every execution: preparing a plain
// statement after a cursor statement does not make the cursor statement's execution plain, and the other way round.
TEST_F(VUDQueryExecutorTest, EachExecutionUsesItsOwnCursorDecision)
{
    CursorBackend cursor;
    Start(
        [&cursor](const std::string& in_sql)
        {
            if (in_sql == "select v from small")
                return FakeRows({{"v", 23}}, {{"1"}, {"2"}});
            return cursor.Answer(in_sql);
        });
    cursor.remaining = 3;
    std::unique_ptr<VUDQueryExecutor> throughCursor = Direct("select v from big", 1, "c");
    std::unique_ptr<VUDQueryExecutor> plain = Direct("select v from small", 2);
    Execute(*throughCursor);
    EXPECT_EQ(3, Count(Current(*throughCursor)));
    Execute(*plain);
    EXPECT_EQ(2, Count(Current(*plain)));
    const std::vector<std::string> sent = m_backend->Queries();
    const std::vector<std::string> expected = {"begin;", "declare \"c\" cursor with hold for select v from big",
                                               "fetch 100 in \"c\";", "close \"c\";commit;", "select v from small"};
    EXPECT_EQ(expected, sent);
}

// A cursor's rows under a row limit: a limit of 150 over 250 rows with blocks of 100 gives 150 rows with one further
// fetch, and the 151st move closes the cursor without fetching again.
TEST_F(VUDQueryExecutorTest, CursorUnderARowLimit)
{
    CursorBackend cursor;
    cursor.remaining = 250;
    Start([&cursor](const std::string& in_sql) { return cursor.Answer(in_sql); });
    m_client->SetCursorName("c", 1);
    m_client->SetDeclareFetch(true, 1);
    m_client->SetMaxRows(150);
    VUDResultSetPtr first = m_client->ExecuteDirect("fetch 100 in \"c\";", 1, false);
    m_client->SetMaxRows(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(EXEC_DECLARE_FETCH, first->GetExecType());
    EXPECT_EQ(150, Count(*first));
    const std::vector<std::string> expected = {"fetch 100 in \"c\";", "fetch 100 in \"c\"", "close \"c\";"};
    EXPECT_EQ(expected, m_backend->Queries());
}
} // namespace query_executor_test
