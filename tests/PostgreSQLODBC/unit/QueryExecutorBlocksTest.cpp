// The query executor's cursor blocks over a scripted backend: the next block requested before the current one is
// read, several blocks in one request and the row limit, and a failed block fetch.
#include "PostgreSQLODBC/unit/QueryExecutorSupport.h"

namespace query_executor_test
{
/// A cursor backend that holds its answer to one fetch (counted from 1) until the test opens the gate.
struct GatedCursor
{
    CursorBackend cursor;
    int heldFetch = 2;
    std::mutex mutex;
    std::condition_variable changed;
    bool holding = false; // the held fetch has arrived
    bool open = false;

    std::string Answer(const std::string& in_sql)
    {
        if (in_sql.rfind("fetch", 0) == 0 && cursor.fetches + 1 == heldFetch)
        {
            std::unique_lock<std::mutex> lock(mutex);
            holding = true;
            changed.notify_all();
            changed.wait(lock, [this] { return open; });
        }
        return cursor.Answer(in_sql);
    }

    bool WaitUntilHolding()
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10), [this] { return holding; });
    }

    void Open()
    {
        std::lock_guard<std::mutex> lock(mutex);
        open = true;
        changed.notify_all();
    }
};

// The next block is requested as a block becomes current, before its rows are read, and reading them does not wait
// for it: the backend holds its answer to the second fetch while the first block's rows are all read. The fetches
// and the close are those of a walk that fetches at each block's end; closing early reads the requested block away
// and leaves the connection free.
TEST_F(VUDQueryExecutorTest, TheNextBlockIsRequestedBeforeTheCurrentOneIsRead)
{
    GatedCursor gate;
    gate.cursor.remaining = 250;
    Start([&gate](const std::string& in_sql) { return gate.Answer(in_sql); });
    struct OpenAtExit
    {
        GatedCursor& gate;
        ~OpenAtExit() { gate.Open(); }
    } openAtExit{gate};
    std::unique_ptr<VUDQueryExecutor> executor = Direct("select v from big", 1, "c");
    Execute(*executor);
    VUDResultSet& result = Current(*executor);
    ASSERT_TRUE(result.Move(DSI::DSI_DIR_NEXT, 0));
    ASSERT_TRUE(gate.WaitUntilHolding()) << "the second block was not requested with the first";
    for (int i = 1; i < 100; ++i)
        ASSERT_TRUE(result.Move(DSI::DSI_DIR_NEXT, 0)) << i;
    gate.Open();
    EXPECT_EQ(150, Count(result));
    const std::vector<std::string> walk = {"begin;",
                                           "declare \"c\" cursor with hold for select v from big",
                                           "fetch 100 in \"c\";",
                                           "fetch 100 in \"c\"",
                                           "fetch 100 in \"c\"",
                                           "close \"c\";commit;"};
    EXPECT_EQ(walk, m_backend->Queries());

    // Closed after ten rows: the requested second block is read and dropped, then the cursor closes.
    gate.cursor = CursorBackend();
    gate.cursor.remaining = 250;
    std::unique_ptr<VUDQueryExecutor> early = Direct("select v from big", 2, "c");
    Execute(*early);
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(Current(*early).Move(DSI::DSI_DIR_NEXT, 0)) << i;
    Current(*early).CloseCursor();
    std::vector<std::string> sent = m_backend->Queries();
    sent.erase(sent.begin(), sent.begin() + static_cast<std::ptrdiff_t>(walk.size()));
    const std::vector<std::string> closedEarly = {"begin;", "declare \"c\" cursor with hold for select v from big",
                                                  "fetch 100 in \"c\";", "fetch 100 in \"c\"", "close \"c\";commit;"};
    EXPECT_EQ(closedEarly, sent);
    gate.cursor.remaining = 3;
    std::unique_ptr<VUDQueryExecutor> after = Direct("select v from big", 3, "c");
    Execute(*after);
    EXPECT_EQ(3, Count(Current(*after)));
}

/// The text of one request for in_count blocks of 100 of cursor "c".
std::string Request(int in_count)
{
    std::string text = "fetch 100 in \"c\"";
    for (int i = 1; i < in_count; ++i)
        text += ";fetch 100 in \"c\"";
    return text;
}

/// The texts of a cursor "c" over 2,500 rows (blocks of 100) from the execution's first fetch: one fetch per request
/// for the first eight blocks, then in_requests further requests of 2, 4, 8 and 16 blocks.
std::vector<std::string> CursorTexts(int in_requests)
{
    std::vector<std::string> texts = {"begin;", "declare \"c\" cursor with hold for select v from big",
                                      "fetch 100 in \"c\";"};
    for (int i = 0; i < 7; ++i)
        texts.push_back(Request(1));
    for (int i = 0, blocks = 2; i < in_requests; ++i, blocks *= 2)
        texts.push_back(Request(blocks));
    return texts;
}

// A cursor read on beyond its first eight blocks is being read to its end: each request then asks for twice the
// blocks of the last, up to 16, in one text, so that the server works several blocks ahead. Every row comes once and
// in order; the fetches the end of the rows leaves unread are read away when the cursor closes, early or at the end;
// a transaction command holds the requested blocks and serves them after it.
TEST_F(VUDQueryExecutorTest, ACursorReadOnRequestsSeveralBlocksAtOnce)
{
    struct Case
    {
        int readBefore;                 // rows read before the event
        const char* event;              // "close": the cursor closed early; "COMMIT": a transaction command; "": none
        int rows;                       // rows the walk sees
        int fetches;                    // fetches the backend answered
        std::vector<std::string> texts; // of the cursor, from "begin;" (a transaction command's own left out)
        const char* pins;
    };
    const std::string close = "close \"c\";commit;";
    std::vector<std::string> toTheEnd = CursorTexts(4);
    toTheEnd.push_back(close);
    std::vector<std::string> closedEarly = CursorTexts(2);
    closedEarly.push_back(close);
    const Case cases[] = {
        {2500, "", 2500, 38, toTheEnd, "to the end: 25 full blocks, the 26th empty, 12 more read away"},
        {1150, "close", 1150, 14, closedEarly, "closed in block 12: blocks 13 and 14 of the request read away"},
        {1050, "COMMIT", 2500, 38, toTheEnd, "a commit in block 11: blocks 12 to 14 held over it"},
    };
    CursorBackend cursor;
    Start([&cursor](const std::string& in_sql) { return cursor.Answer(in_sql); });
    std::int32_t number = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pins);
        cursor = CursorBackend();
        cursor.remaining = 2500;
        const std::size_t before = m_backend->Queries().size();
        std::unique_ptr<VUDQueryExecutor> executor = Direct("select v from big", ++number, "c");
        Execute(*executor);
        VUDResultSet& result = Current(*executor);
        int rows = 0;
        for (; rows < c.readBefore && result.Move(DSI::DSI_DIR_NEXT, 0); ++rows)
        {
        }
        if (std::string("close") == c.event)
            result.CloseCursor();
        else if (*c.event != '\0')
            m_client->ExecuteTransaction(c.event);
        if (std::string("close") != c.event)
            rows += Count(result);
        EXPECT_EQ(c.rows, rows);
        EXPECT_EQ(c.fetches, cursor.fetches);
        std::vector<std::string> sent = m_backend->Queries();
        sent.erase(sent.begin(), sent.begin() + static_cast<std::ptrdiff_t>(before));
        sent.erase(std::remove(sent.begin(), sent.end(), std::string(c.event)), sent.end());
        EXPECT_EQ(c.texts, sent);
        std::unique_ptr<VUDQueryExecutor> after = Direct("select v from big", ++number);
        Execute(*after); // a plain statement: the connection took it
    }
}

// Under a row limit no request reaches at or beyond it: a limit of 1,250 over 2,500 rows asks for 2 blocks, then
// for the 3 that hold the rows up to the limit.
TEST_F(VUDQueryExecutorTest, RequestsOfSeveralBlocksStopAtTheRowLimit)
{
    CursorBackend cursor;
    cursor.remaining = 2500;
    Start([&cursor](const std::string& in_sql) { return cursor.Answer(in_sql); });
    m_client->SetCursorName("c", 1);
    m_client->SetDeclareFetch(true, 1);
    m_client->SetMaxRows(1250);
    VUDResultSetPtr first = m_client->ExecuteDirect("fetch 100 in \"c\";", 1, false);
    m_client->SetMaxRows(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(1250, Count(*first));
    std::vector<std::string> expected = {"fetch 100 in \"c\";"};
    for (int i = 0; i < 7; ++i)
        expected.push_back(Request(1));
    expected.push_back(Request(2));
    expected.push_back(Request(3));
    expected.push_back("close \"c\";");
    EXPECT_EQ(expected, m_backend->Queries());
}

// A fetch that fails inside a request of several blocks is a failed block fetch like any other: the rows before it
// come, Move then raises the server's error and afterwards 24000, the server skipped the request's later fetches,
// the driver's transaction is ended and the connection is free.
TEST_F(VUDQueryExecutorTest, AFailedFetchInsideARequestOfSeveralBlocks)
{
    CursorBackend cursor;
    cursor.remaining = 2500;
    cursor.failingFetch = 12; // the second of the request for blocks 11 to 14
    cursor.fetchFailure = OvrinTest::FakeError("57014", "canceling statement due to user request");
    Start([&cursor](const std::string& in_sql) { return cursor.Answer(in_sql); });
    std::unique_ptr<VUDQueryExecutor> executor = Direct("select v from big", 1, "c");
    Execute(*executor);
    VUDResultSet& result = Current(*executor);
    for (int i = 0; i < 1100; ++i)
        ASSERT_TRUE(result.Move(DSI::DSI_DIR_NEXT, 0)) << i;
    for (int move = 0; move < 3; ++move)
    {
        try
        {
            (void)result.Move(DSI::DSI_DIR_NEXT, 0);
            ADD_FAILURE() << "move " << move << " after the failed fetch ended the rows quietly";
        }
        catch (const ErrorException& in_error)
        {
            if (0 == move)
                EXPECT_STREQ("57014", in_error.GetCustomState().c_str());
            else
                EXPECT_EQ(Support::DIAG_INVALID_CURSOR_STATE, in_error.GetStateKey()) << move;
        }
    }
    EXPECT_EQ(12, cursor.fetches);
    EXPECT_EQ("commit;", m_backend->Queries().back());
    std::unique_ptr<VUDQueryExecutor> after = Direct("select v from big", 2);
    Execute(*after); // a plain statement: the connection took it
}

// A block fetch that fails is no end of the rows: Move raises the server's error, the transaction the driver began
// is ended and the connection is free again.
TEST_F(VUDQueryExecutorTest, AFailedBlockFetchRaises)
{
    CursorBackend cursor;
    cursor.remaining = 250;
    cursor.fetchFailure = OvrinTest::FakeError("57014", "canceling statement due to user request");
    Start([&cursor](const std::string& in_sql) { return cursor.Answer(in_sql); });
    std::unique_ptr<VUDQueryExecutor> executor = Direct("select v from big", 1, "c");
    Execute(*executor);
    VUDResultSet& result = Current(*executor);
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(result.Move(DSI::DSI_DIR_NEXT, 0)) << i;
    try
    {
        (void)result.Move(DSI::DSI_DIR_NEXT, 0);
        ADD_FAILURE() << "the failed fetch ended the rows quietly";
    }
    catch (const ErrorException& in_error)
    {
        EXPECT_STREQ("57014", in_error.GetCustomState().c_str());
    }
    EXPECT_EQ("commit;", m_backend->Queries().back());
    // The rows the failure lost are no end of the rows: every later move says the cursor is gone (24000).
    for (int i = 0; i < 2; ++i)
    {
        try
        {
            (void)result.Move(DSI::DSI_DIR_NEXT, 0);
            ADD_FAILURE() << "a move after the failed fetch ended the rows quietly";
        }
        catch (const ErrorException& in_error)
        {
            EXPECT_EQ(Support::DIAG_INVALID_CURSOR_STATE, in_error.GetStateKey());
        }
    }
    std::unique_ptr<VUDQueryExecutor> after = Direct("select v from big", 2);
    cursor.remaining = 3;
    Execute(*after); // a plain statement: the connection took it
}

} // namespace query_executor_test
