// The query executor over a scripted backend: the declare-and-fetch cursor's exact texts, the next block requested
// before the current one is read, a failed block fetch, a failed commit, the connection freed when a statement is
// done with its results (also by copied rows), SQLMoreResults after an early close in each mode and after a cursor's
// last row, the execution held only while rows are on the connection, server notices, and each execution's own
// cursor decision (which texts are read through a cursor: CursorCandidateTest.cpp).
#include "DSI/IParameterSet.h"
#include "PostgreSQLODBC/API/VUDClient.h"
#include "PostgreSQLODBC/Core/VUDSettings.h"
#include "PostgreSQLODBC/DataEngine/AutoNotificationProcessor.h"
#include "PostgreSQLODBC/DataEngine/VUDQueryExecutor.h"
#include "PostgreSQLODBC/DataEngine/VUDResultSet.h"
#include "PostgreSQLODBC/support/EmptyParameterSet.h"
#include "PostgreSQLODBC/support/FakeBackend.h"
#include "Support/ErrorException.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlDataFactory.h"
#include "TypedDataWrapper/TypedDataTestUtilities.h"
#include "libpq/support/WireBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

using namespace Ovrin;
using namespace Ovrin::PostgreSQLODBC;
using namespace Ovrin::Support;
using OvrinTest::FakeBackend;
using OvrinTest::FakeRows;

namespace query_executor_test
{
/// A backend whose cursor holds in_rows rows: "fetch N" hands out the next N of them. A text of several fetches
/// separated by ";" is answered fetch by fetch, and a failed one ends it, as the server does.
struct CursorBackend
{
    int remaining = 0;
    std::string fetchFailure; // the answer of the fetch numbered failingFetch (counted from 1), when set
    int failingFetch = 3;     // by default the second further fetch
    std::string closeAnswer;  // the answer of the close, when set
    int fetches = 0;
    std::vector<std::string> texts;

    std::string Answer(const std::string& in_sql)
    {
        if (in_sql.rfind("begin", 0) == 0)
            return LibpqTest::commandComplete("BEGIN");
        if (in_sql.rfind("declare", 0) == 0)
            return LibpqTest::commandComplete("DECLARE CURSOR");
        if (in_sql.rfind("close", 0) == 0)
            return closeAnswer.empty()
                       ? LibpqTest::commandComplete("CLOSE CURSOR") + LibpqTest::commandComplete("COMMIT")
                       : closeAnswer;
        if (in_sql.rfind("commit", 0) == 0)
            return LibpqTest::commandComplete("COMMIT");
        if (in_sql.rfind("fetch", 0) != 0)
            return LibpqTest::commandComplete("SELECT 0");
        std::string answer;
        for (std::size_t start = 0; start < in_sql.size();)
        {
            const std::size_t end = std::min(in_sql.find(';', start), in_sql.size());
            if (end > start)
            {
                if (++fetches == failingFetch && !fetchFailure.empty())
                    return answer + fetchFailure;
                answer += AnswerFetch();
            }
            start = end + 1;
        }
        return answer;
    }

    std::string AnswerFetch()
    {
        const int count = std::min(100, remaining);
        remaining -= count;
        texts.clear();
        for (int i = 0; i < count; ++i)
            texts.push_back(std::to_string(i));
        std::vector<std::vector<const char*>> rows;
        for (const std::string& text : texts)
            rows.push_back({text.c_str()});
        return FakeRows({{"v", 23}}, rows);
    }
};

class VUDQueryExecutorTest : public ::testing::Test
{
protected:
    VUDQueryExecutorTest()
    {
        m_settings.m_useDeclareFetch = true;
        m_settings.m_fetchSize = 100;
        m_settings.m_boolsAsChar = true;
    }

    void Start(FakeBackend::Script in_script)
    {
        m_backend = std::make_unique<FakeBackend>(std::move(in_script));
        m_backend->Apply(m_settings);
        m_client = std::make_unique<VUDClient>(m_settings, nullptr, nullptr);
    }

    /// A direct executor of the text, read through a cursor named in_cursor when that is not empty.
    std::unique_ptr<VUDQueryExecutor> Direct(const std::string& in_text, std::int32_t in_number,
                                             const std::string& in_cursor = "")
    {
        VUDExecutorSetup setup;
        setup.text = in_text;
        setup.directExecute = true;
        setup.readThroughCursor = !in_cursor.empty();
        setup.cursorName = in_cursor;
        setup.rowsPerFetch = "100";
        setup.statementName = "PGODBCStmt-" + std::to_string(in_number);
        setup.executionNumber = in_number;
        return std::make_unique<VUDQueryExecutor>(std::move(setup), *m_client, nullptr, nullptr);
    }

    static void Execute(VUDQueryExecutor& in_executor)
    {
        OvrinTest::EmptyParameterSet parameters;
        in_executor.Execute(nullptr, &parameters, nullptr, nullptr);
    }

    static VUDResultSet& Current(VUDQueryExecutor& in_executor)
    {
        auto* result = dynamic_cast<VUDResultSet*>(in_executor.GetResults()->GetCurrentResult());
        if (result == nullptr)
            throw std::runtime_error("no current result set");
        return *result;
    }

    static int Count(VUDResultSet& in_result)
    {
        int rows = 0;
        while (in_result.Move(DSI::DSI_DIR_NEXT, 0))
            ++rows;
        return rows;
    }

    VUDSettings m_settings;
    std::unique_ptr<FakeBackend> m_backend;
    std::unique_ptr<VUDClient> m_client;
};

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
        int readBefore;         // rows read before the event
        const char* event;      // "close": the cursor closed early; "COMMIT": a transaction command; "": none
        int rows;               // rows the walk sees
        int fetches;            // fetches the backend answered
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
