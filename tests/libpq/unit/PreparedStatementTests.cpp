// Prepared statements over a socketpair with an in-test message builder: a describe and a close, a Parse in one
// message group with its Describe or its execution, a refused text as a group's only result, and the closes kept for
// the connection's next command.
#include "QueryHelpers.h"

#include "libpq/pq_buffers.h"
#include "libpq/pq_conn.h"
#include "libpq/pq_fe.h"
#include "libpq/support/TestConnections.h"
#include "libpq/support/WireBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using namespace LibpqTest;

TEST(Query, DescribeAndClosePrepared)
{
    SocketPairConn t;
    t.serverSends(message('t', Body().i16(2).i32(23).i32(25)) + message('n', Body()) + readyForQuery());
    pg_result* res = PQdescribePrepared(t.conn, "stmt");
    ASSERT_EQ(PQresultStatus(res), RESULT_COMMAND_OK) << PQresultErrorMessage(res);
    EXPECT_EQ(PQnparams(res), 2);
    EXPECT_EQ(PQparamtype(res, 1), 25u);
    EXPECT_EQ(PQnfields(res), 0);
    PQclear(res);
    auto sent = splitMessages(t.clientSent());
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].type, 'D');
    EXPECT_EQ(sent[0].body, std::string("Sstmt\0", 6));

    // A refused close still answers 1; the server's text stays with the connection.
    t.serverSends(errorResponse({{'S', "ERROR"}, {'M', "no such statement"}}) + readyForQuery());
    EXPECT_EQ(PQclosePrepared(t.conn, "stmt"), 1);
    EXPECT_STREQ(PQerrorMessage(t.conn), "ERROR:  no such statement\n");
    sent = splitMessages(t.clientSent());
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].type, 'C');
    EXPECT_EQ(sent[1].type, 'S');
}

// The Parse of a statement and its Describe go in one message group with one Sync, answered as a describe: the
// description (a refusal of the text: ARefusedTextIsTheGroupsOnlyResult).
TEST(Query, PrepareAndDescribeInOneGroup)
{
    SocketPairConn t;
    const unsigned long long groups = PQmessageGroupsSent(t.conn);
    ASSERT_EQ(PQsendPrepareAndDescribe(t.conn, "s1", "insert into t values ($1)", 0, nullptr), 1);
    auto sent = splitMessages(t.clientSent());
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(std::string() + sent[0].type + sent[1].type + sent[2].type, "PDS");
    EXPECT_EQ(sent[0].body, Body().str("s1").str("insert into t values ($1)").i16(0).bytes());
    EXPECT_EQ(sent[1].body, std::string("Ss1\0", 4));
    EXPECT_EQ(PQmessageGroupsSent(t.conn), groups + 1);
    t.serverSends(message('1', Body()) + message('t', Body().i16(1).i32(23)) + message('n', Body()) + readyForQuery());
    pg_result* res = PQgetResult(t.conn);
    ASSERT_EQ(PQresultStatus(res), RESULT_COMMAND_OK) << PQresultErrorMessage(res);
    EXPECT_EQ(PQnparams(res), 1);
    EXPECT_EQ(PQparamtype(res, 0), 23u);
    EXPECT_EQ(PQnfields(res), 0);
    PQclear(res);
    EXPECT_EQ(PQgetResult(t.conn), nullptr);
}

// The Parse of a named statement and its execution go in one message group with one Sync, answered as an execution:
// the rows (the ParseComplete passed over, single-row mode allowed; a refusal of the text:
// ARefusedTextIsTheGroupsOnlyResult).
TEST(Query, PrepareAndExecuteInOneGroup)
{
    SocketPairConn t;
    const unsigned long long groups = PQmessageGroupsSent(t.conn);
    const char* values[1] = {"pg_am"};
    ASSERT_EQ(PQsendPrepareAndExecute(t.conn, "s1", "select $1::text", 1, nullptr, values, nullptr, nullptr, 0), 1);
    auto sent = splitMessages(t.clientSent());
    std::string types;
    for (const auto& m : sent)
        types += m.type;
    EXPECT_EQ(types, "PBDES");
    EXPECT_EQ(sent[0].body, Body().str("s1").str("select $1::text").i16(0).bytes());
    EXPECT_EQ(sent[1].body, Body().str("").str("s1").i16(0).i16(1).i32(5).raw("pg_am").i16(1).i16(0).bytes());
    EXPECT_EQ(PQmessageGroupsSent(t.conn), groups + 1);
    ASSERT_EQ(PQsetSingleRowMode(t.conn), 1);
    t.serverSends(message('1', Body()) + message('2', Body()) + rowDescription({{"text"}}, false) + dataRow({"pg_am"}) +
                  commandComplete("SELECT 1") + readyForQuery());
    pg_result* res = PQgetResult(t.conn);
    ASSERT_EQ(PQresultStatus(res), RESULT_SINGLE_TUPLE) << PQresultErrorMessage(res);
    EXPECT_STREQ(PQgetvalue(res, 0, 0), "pg_am");
    PQclear(res);
    res = PQgetResult(t.conn);
    EXPECT_EQ(PQresultStatus(res), RESULT_TUPLES_OK);
    PQclear(res);
    EXPECT_EQ(PQgetResult(t.conn), nullptr);

    // A statement name and a text are required, as for a prepare.
    EXPECT_EQ(PQsendPrepareAndExecute(t.conn, nullptr, "q", 0, nullptr, nullptr, nullptr, nullptr, 0), 0);
    EXPECT_STREQ(PQerrorMessage(t.conn), "statement name is a null pointer\n");
    EXPECT_EQ(PQsendPrepareAndExecute(t.conn, "s3", nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0), 0);
    EXPECT_STREQ(PQerrorMessage(t.conn), "command string is a null pointer\n");
    EXPECT_EQ(t.clientSent(), "");
}

// A group that begins with the Parse of a text the server refuses (the server skips the rest of it up to the Sync)
// answers that refusal as its only result, whatever follows the Parse; the connection is idle after it.
TEST(Query, ARefusedTextIsTheGroupsOnlyResult)
{
    struct Case
    {
        const char* what;
        int (*send)(pg_conn*);
        const char* types; // the group's messages
    };
    const Case cases[] = {
        {"a prepare and its describe",
         [](pg_conn* conn) { return PQsendPrepareAndDescribe(conn, "s2", "select nothing", 0, nullptr); }, "PDS"},
        {"a prepare and its execution",
         [](pg_conn* conn)
         { return PQsendPrepareAndExecute(conn, "s2", "select nothing", 0, nullptr, nullptr, nullptr, nullptr, 0); },
         "PBDES"},
    };
    for (const Case& c : cases)
    {
        SocketPairConn t;
        ASSERT_EQ(c.send(t.conn), 1) << c.what;
        std::string types;
        for (const auto& m : splitMessages(t.clientSent()))
            types += m.type;
        EXPECT_EQ(types, c.types) << c.what;
        t.serverSends(errorResponse({{'S', "ERROR"}, {'V', "ERROR"}, {'C', "42703"}, {'M', "column does not exist"}}) +
                      readyForQuery());
        pg_result* res = PQgetResult(t.conn);
        EXPECT_EQ(PQresultStatus(res), RESULT_FATAL_ERROR) << c.what;
        EXPECT_STREQ(PQresultErrorField(res, PG_DIAG_SQLSTATE), "42703") << c.what;
        PQclear(res);
        EXPECT_EQ(PQgetResult(t.conn), nullptr) << c.what;
        EXPECT_EQ(PQtransactionStatus(t.conn), TRANS_IDLE) << c.what;
    }
}

// Closes kept for the next command go in its write, in the order they were kept, with a Sync of their own ahead of
// the command's messages, whatever the command; their answers are passed over, and the command's results are those
// it gets alone. A close the server refuses changes nothing of the command; its farewell (FATAL) is the command's.
TEST(Query, DeferredClosesRideTheNextCommand)
{
    const std::string closes = message('3', Body()) + message('3', Body()) + readyForQuery('T');
    const std::string queryAnswer = rowDescription({{"n"}}, false) + dataRow({"7"}) + commandComplete("SELECT 1");
    struct Case
    {
        const char* what;
        std::string types;       // the message types of the command's write
        std::string closeAnswer; // what the server answers the closes
        std::string answer;      // what it answers the command
        ExecStatusType first;    // the command's first result
        int results;             // and how many it gets
        PGTransactionStatusType after;
    };
    const Case cases[] = {
        {"a simple query", "CCSQ", closes, queryAnswer + readyForQuery('T'), RESULT_TUPLES_OK, 1, TRANS_INTRANS},
        {"an execution", "CCSBDES", closes, message('2', Body()) + queryAnswer + readyForQuery(), RESULT_TUPLES_OK, 1,
         TRANS_IDLE},
        {"a prepare and its describe", "CCSPDS", closes,
         message('1', Body()) + message('t', Body().i16(0)) + message('n', Body()) + readyForQuery(), RESULT_COMMAND_OK,
         1, TRANS_IDLE},
        // A refusal of a close (none is known; a server may refuse one) ends at the closes' Sync.
        {"a refused close", "CCSQ",
         message('3', Body()) + errorResponse({{'S', "ERROR"}, {'V', "ERROR"}, {'C', "XX000"}, {'M', "refused"}}) +
             readyForQuery('E'),
         queryAnswer + readyForQuery(), RESULT_TUPLES_OK, 1, TRANS_IDLE},
        // A session the server ends before it answers: its farewell is the command's failure.
        {"the server's farewell", "CCSQ",
         errorResponse({{'S', "FATAL"}, {'V', "FATAL"}, {'C', "57P01"}, {'M', "terminating connection"}}), "",
         RESULT_FATAL_ERROR, 2, TRANS_UNKNOWN},
    };
    for (const Case& c : cases)
    {
        SocketPairConn t;
        ASSERT_EQ(PQdeferClose(t.conn, 'S', "PGODBCStmt-1"), 1);
        ASSERT_EQ(PQdeferClose(t.conn, 'S', "PGODBCStmt-2"), 1);
        EXPECT_EQ(PQdeferredCloses(t.conn), 2) << c.what;
        EXPECT_EQ(t.clientSent(), "") << c.what << ": kept, not sent";
        const unsigned long long groups = PQmessageGroupsSent(t.conn);
        const char* values[1] = {"1"};
        int sent = 0;
        if (c.types == "CCSBDES")
            sent = PQsendQueryPrepared(t.conn, "PGODBCStmt-3", 1, values, nullptr, nullptr, 0);
        else if (c.types == "CCSPDS")
            sent = PQsendPrepareAndDescribe(t.conn, "PGODBCStmt-3", "select 1", 0, nullptr);
        else
            sent = PQsendQuery(t.conn, "select 7");
        ASSERT_EQ(sent, 1) << c.what;
        EXPECT_EQ(PQmessageGroupsSent(t.conn), groups + 1) << c.what << ": one group";
        EXPECT_EQ(PQdeferredCloses(t.conn), 0) << c.what;
        auto messages = splitMessages(t.clientSent());
        std::string types;
        for (const auto& m : messages)
            types += m.type;
        EXPECT_EQ(types, c.types) << c.what;
        ASSERT_GE(messages.size(), 2u);
        EXPECT_EQ(messages[0].body, std::string("SPGODBCStmt-1\0", 14)) << c.what;
        EXPECT_EQ(messages[1].body, std::string("SPGODBCStmt-2\0", 14)) << c.what;
        t.serverSends(c.closeAnswer + c.answer);
        if (c.answer.empty())
            t.closeServer();
        std::vector<pg_result*> results;
        while (pg_result* res = PQgetResult(t.conn))
            results.push_back(res);
        ASSERT_EQ(static_cast<int>(results.size()), c.results) << c.what;
        EXPECT_EQ(PQresultStatus(results[0]), c.first) << c.what << ": " << PQresultErrorMessage(results[0]);
        if (c.first == RESULT_TUPLES_OK)
        {
            EXPECT_STREQ(PQgetvalue(results[0], 0, 0), "7") << c.what;
        }
        if (c.first == RESULT_FATAL_ERROR)
        {
            EXPECT_STREQ(PQresultErrorField(results[0], PG_DIAG_SQLSTATE), "57P01") << c.what;
        }
        else
        {
            EXPECT_STREQ(PQerrorMessage(t.conn), "") << c.what << ": the closes' answers leave no text";
        }
        clearAll(results);
        EXPECT_EQ(PQtransactionStatus(t.conn), c.after) << c.what;
    }
}

// Closes kept while no command can be sent stay kept for the next one that goes; a connection dropped drops them.
TEST(Query, DeferredClosesWaitForACommandThatGoes)
{
    SocketPairConn t;
    ASSERT_EQ(PQdeferClose(t.conn, 'S', "a"), 1);
    EXPECT_EQ(PQsendQuery(t.conn, nullptr), 0);
    EXPECT_EQ(PQdeferredCloses(t.conn), 1) << "a refused command sends nothing";
    ASSERT_EQ(PQsendQuery(t.conn, "q"), 1);
    EXPECT_EQ(PQdeferClose(t.conn, 'S', "b"), 1) << "kept while a command runs";
    EXPECT_EQ(PQsendQuery(t.conn, "again"), 0);
    EXPECT_EQ(PQdeferredCloses(t.conn), 1);
    auto first = splitMessages(t.clientSent());
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0].body, std::string("Sa\0", 3));
    t.serverSends(message('3', Body()) + readyForQuery() + commandComplete("SELECT 0") + readyForQuery());
    std::vector<pg_result*> results;
    while (pg_result* res = PQgetResult(t.conn))
        results.push_back(res);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(PQresultStatus(results[0]), RESULT_COMMAND_OK);
    clearAll(results);
    EXPECT_EQ(t.clientSent(), "") << "nothing sent while the command was read";

    EXPECT_EQ(PQdeferClose(t.conn, 'S', "c"), 1);
    EXPECT_EQ(PQdeferredCloses(t.conn), 2);
    pqDropConnection(t.conn, true);
    EXPECT_EQ(PQdeferredCloses(t.conn), 0) << "the session's statements went with it";
    EXPECT_EQ(PQdeferClose(nullptr, 'S', "d"), 0);
    EXPECT_EQ(PQdeferClose(t.conn, 'S', nullptr), 0);
    EXPECT_EQ(PQdeferredCloses(nullptr), 0);
    EXPECT_EQ(PQmessageGroupsSent(nullptr), 0u);
}

} // namespace
