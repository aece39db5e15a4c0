// The query operations over a socketpair with an in-test message builder: simple and extended queries, single-row
// mode, copies, a server gone, large values and the client encoding (prepared statements: PreparedStatementTests).
#include "QueryHelpers.h"

#include "libpq/pq_buffers.h"
#include "libpq/pq_conn.h"
#include "libpq/pq_fe.h"
#include "libpq/support/TestConnections.h"
#include "libpq/support/WireBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace LibpqTest;

TEST(Query, TwoStatementsGiveTwoResultsAndExecKeepsTheSecond)
{
    SocketPairConn t;
    std::string reply = rowDescription({{"a"}}, false) + dataRow({"1"}) + commandComplete("SELECT 1") +
                        rowDescription({{"b"}}, false) + dataRow({"2"}) + commandComplete("SELECT 1") + readyForQuery();
    auto results = runQuery(t, "SELECT 1; SELECT 2", reply);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_STREQ(PQfname(results[0], 0), "a");
    EXPECT_STREQ(PQfname(results[1], 0), "b");
    clearAll(results);

    t.serverSends(reply);
    pg_result* last = PQexec(t.conn, "SELECT 1; SELECT 2");
    ASSERT_NE(last, nullptr);
    EXPECT_STREQ(PQfname(last, 0), "b");
    EXPECT_STREQ(PQgetvalue(last, 0, 0), "2");
    PQclear(last);
}

// The commands that remove prepared statements of the session, and those that put its settings back to their
// defaults, are counted by their CommandComplete tags, in every result of a text; nothing else counts.
TEST(Query, CommandsThatRemovePreparedStatementsOrResetSettingsAreCounted)
{
    struct Case
    {
        const char* tag;
        unsigned int statements; // counted as removing prepared statements
        unsigned int settings;   // counted as resetting the session's settings
    };
    const Case cases[] = {
        {"DEALLOCATE", 1, 0},      // DEALLOCATE of one name: which one the tag does not say
        {"DEALLOCATE ALL", 1, 0},  // every statement
        {"DISCARD ALL", 1, 1},     // every statement and every setting, with the rest of the session's state
        {"DISCARD PLANS", 0, 0},   // the plans only: the statements stay
        {"RESET", 0, 1},           // RESET ALL, or RESET of one setting (the same tag)
        {"SET", 0, 0},             // SET, SET SESSION AUTHORIZATION DEFAULT: no setting goes back
        {"PREPARE", 0, 0},         // other commands
        {"SELECT 1", 0, 0},        // a query
        {"DEALLOCATE ALL2", 0, 0}, // a tag that only begins alike
        {"RESETS", 0, 0},          // likewise
    };
    for (const Case& c : cases)
    {
        SocketPairConn t;
        const unsigned int before = PQpreparedStatementResets(t.conn);
        const unsigned int settingsBefore = PQsessionSettingResets(t.conn);
        std::vector<pg_result*> results =
            runQuery(t, "q; q", commandComplete(c.tag) + commandComplete(c.tag) + readyForQuery());
        clearAll(results);
        EXPECT_EQ(before + 2 * c.statements, PQpreparedStatementResets(t.conn)) << c.tag;
        EXPECT_EQ(settingsBefore + 2 * c.settings, PQsessionSettingResets(t.conn)) << c.tag;
    }
    EXPECT_EQ(0u, PQpreparedStatementResets(nullptr));
    EXPECT_EQ(0u, PQsessionSettingResets(nullptr));
}

TEST(Query, OneCommandAtATime)
{
    SocketPairConn t;
    ASSERT_EQ(PQsendQuery(t.conn, "q"), 1);
    EXPECT_EQ(PQsendQuery(t.conn, "again"), 0);
    EXPECT_STREQ(PQerrorMessage(t.conn), "another command is already in progress\n");
    EXPECT_EQ(PQtransactionStatus(t.conn), TRANS_ACTIVE);
}

TEST(Query, ArgumentChecks)
{
    SocketPairConn t;
    const char* binary[1] = {"\x01\x02"};
    int formats[1] = {1};
    struct Case
    {
        int sent;
        const char* text; // the connection's whole error text
    } cases[] = {
        {PQsendQuery(t.conn, nullptr), "command string is a null pointer\n"},
        {PQsendQueryParams(t.conn, "q", 65536, nullptr, nullptr, nullptr, nullptr, 0),
         "number of parameters must be between 0 and 65535\n"},
        {PQsendQueryParams(t.conn, "q", 1, nullptr, binary, nullptr, formats, 0),
         "length must be given for binary parameter\n"},
        {PQsendPrepare(t.conn, nullptr, nullptr, 0, nullptr), "statement name is a null pointer\n"},
        {PQsendQueryPrepared(t.conn, nullptr, 0, nullptr, nullptr, nullptr, 0), "statement name is a null pointer\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.sent, 0) << c.text;
    // Each refusal reset the text first, so only the last one is left; nothing went out.
    EXPECT_STREQ(PQerrorMessage(t.conn), "statement name is a null pointer\n");
    EXPECT_EQ(t.clientSent(), "");
    EXPECT_EQ(t.conn->outCount, 0);

    pg_conn* none = nullptr;
    EXPECT_EQ(PQsendQuery(none, "q"), 0);
    t.conn->status = CONNECTION_BAD;
    EXPECT_EQ(PQsendQuery(t.conn, "q"), 0);
    EXPECT_STREQ(PQerrorMessage(t.conn), "no connection to the server\n");
    t.conn->status = CONNECTION_OK;
}

TEST(Query, ExtendedQueryMessages)
{
    SocketPairConn t;
    const char* values[3] = {"12", nullptr, "\x00\x01"};
    int lengths[3] = {0, 0, 2};
    int formats[3] = {0, 0, 1};
    Oid types[3] = {23, 0, 17};
    ASSERT_EQ(PQsendQueryParams(t.conn, "SELECT $1, $2, $3", 3, types, values, lengths, formats, 0), 1);
    auto sent = splitMessages(t.clientSent());
    ASSERT_EQ(sent.size(), 5u);
    std::string types_;
    for (const auto& m : sent)
        types_ += m.type;
    EXPECT_EQ(types_, "PBDES");
    EXPECT_EQ(sent[0].body, std::string("\0SELECT $1, $2, $3\0", 19) + Body().i16(3).i32(23).i32(0).i32(17).bytes());
    EXPECT_EQ(sent[1].body, std::string("\0\0", 2) + Body()
                                                         .i16(3)
                                                         .i16(0)
                                                         .i16(0)
                                                         .i16(1)
                                                         .i16(3)
                                                         .i32(2)
                                                         .raw("12")
                                                         .i32(-1)
                                                         .i32(2)
                                                         .raw(std::string("\0\x01", 2))
                                                         .i16(1)
                                                         .i16(0)
                                                         .bytes());
    EXPECT_EQ(sent[2].body, std::string("P\0", 2));
    EXPECT_EQ(sent[3].body, std::string("\0\0\0\0\0", 5));
    EXPECT_EQ(sent[4].body, "");
    t.serverSends(message('1', Body()) + message('2', Body()) + message('n', Body()) + commandComplete("SELECT 1") +
                  readyForQuery());
    pg_result* res = PQgetResult(t.conn);
    EXPECT_EQ(PQresultStatus(res), RESULT_COMMAND_OK);
    PQclear(res);
    EXPECT_EQ(PQgetResult(t.conn), nullptr);
}

TEST(Query, SingleRowMode)
{
    SocketPairConn t;
    ASSERT_EQ(PQsendQuery(t.conn, "SELECT"), 1);
    ASSERT_EQ(PQsetSingleRowMode(t.conn), 1);
    t.serverSends(rowDescription({{"n"}}, false) + dataRow({"1"}) + dataRow({"2"}) + dataRow({"3"}) +
                  commandComplete("SELECT 3") + readyForQuery());
    for (const char* expected : {"1", "2", "3"})
    {
        pg_result* res = PQgetResult(t.conn);
        ASSERT_EQ(PQresultStatus(res), RESULT_SINGLE_TUPLE);
        ASSERT_EQ(PQntuples(res), 1);
        EXPECT_STREQ(PQgetvalue(res, 0, 0), expected);
        EXPECT_STREQ(PQfschemaname(res, 0), ""); // a row copy has its own (empty) names
        PQclear(res);
    }
    pg_result* res = PQgetResult(t.conn);
    EXPECT_EQ(PQresultStatus(res), RESULT_TUPLES_OK);
    EXPECT_EQ(PQntuples(res), 0);
    EXPECT_STREQ(PQcmdTuples(res), "3");
    PQclear(res);
    EXPECT_EQ(PQgetResult(t.conn), nullptr);

    // Allowed only right after a query was sent.
    EXPECT_EQ(PQsetSingleRowMode(t.conn), 0);
    ASSERT_EQ(PQsendPrepare(t.conn, "s", "SELECT 1", 0, nullptr), 1);
    EXPECT_EQ(PQsetSingleRowMode(t.conn), 0);
    t.serverSends(message('1', Body()) + readyForQuery());
    res = PQgetResult(t.conn);
    EXPECT_EQ(PQresultStatus(res), RESULT_COMMAND_OK);
    PQclear(res);
    EXPECT_EQ(PQgetResult(t.conn), nullptr);

    ASSERT_EQ(PQsendQuery(t.conn, "SELECT"), 1);
    t.serverSends(rowDescription({{"n"}}, false));
    PQconsumeInput(t.conn);
    PQisBusy(t.conn); // the parser has started the result
    EXPECT_EQ(PQsetSingleRowMode(t.conn), 0);
}

// The connection's last SQLSTATE is that of the command running now: each command starts without the state an earlier
// one's error or notice left, so that a failure with no state of its own reports none (an earlier ROLLBACK's warning
// 25P01 once became the state of the next prepare's refusal, and a notice's 00000 that of an error).
TEST(Query, EachCommandStartsWithoutTheLastSqlState)
{
    const std::string warned =
        errorResponse({{'S', "WARNING"}, {'C', "25P01"}, {'M', "there is no transaction in progress"}}, 'N') +
        commandComplete("ROLLBACK") + readyForQuery();
    struct Case
    {
        const char* pins;
        const char* state; // the connection's last SQLSTATE after the command
        int (*command)(SocketPairConn& t);
    } const cases[] = {
        {"a command that succeeds", "",
         [](SocketPairConn& t)
         {
             auto results = runQuery(t, "q", commandComplete("SET") + readyForQuery());
             clearAll(results);
             return 1;
         }},
        {"the library's refusal of a command", "",
         [](SocketPairConn& t)
         { return PQsendQueryParams(t.conn, "q", 65536, nullptr, nullptr, nullptr, nullptr, 0); }},
        {"a describe through the synchronous call", "",
         [](SocketPairConn& t)
         {
             t.serverSends(message('t', Body().i16(1).i32(19)) + message('n', Body()) + readyForQuery());
             PQclear(PQdescribePrepared(t.conn, "stmt"));
             return 1;
         }},
        {"an error of the command itself", "42601",
         [](SocketPairConn& t)
         {
             auto results =
                 runQuery(t, "q", errorResponse({{'S', "ERROR"}, {'C', "42601"}, {'M', "m"}}) + readyForQuery());
             clearAll(results);
             return 1;
         }},
    };
    for (const Case& c : cases)
    {
        SocketPairConn t;
        NoticeLog log;
        log.attach(t.conn);
        auto results = runQuery(t, "ROLLBACK", warned);
        clearAll(results);
        ASSERT_STREQ(PQsqlState(t.conn), "25P01") << c.pins; // the command's own notice
        c.command(t);
        EXPECT_STREQ(PQsqlState(t.conn), c.state) << c.pins;
    }
}

// A statement with many markers: its parameter description (6 + 4n bytes) passes the short-message limit from 7,499
// parameters on and reads whole up to the protocol's 65,535; the connection stays usable.
TEST(Query, LongParameterDescriptionsAreRead)
{
    for (int count : {7500, 30000, 65535})
    {
        SocketPairConn t;
        Body body;
        body.i16(static_cast<std::int16_t>(static_cast<std::uint16_t>(count)));
        for (int i = 0; i < count; i++)
            body.i32(i % 2 == 0 ? 23 : 25);
        const std::string reply = message('t', body) + message('n', Body()) + readyForQuery();
        ASSERT_GT(reply.size(), 30000u);
        std::thread writer([&] { t.serverSends(reply); });
        pg_result* res = PQdescribePrepared(t.conn, "stmt");
        writer.join();
        ASSERT_EQ(PQresultStatus(res), RESULT_COMMAND_OK) << count << ": " << PQresultErrorMessage(res);
        EXPECT_EQ(PQnparams(res), count);
        EXPECT_EQ(PQparamtype(res, count - 1), count % 2 == 1 ? 23u : 25u) << count;
        PQclear(res);
        EXPECT_EQ(PQstatus(t.conn), CONNECTION_OK) << count;
    }
}

// Answers each Query message the client sends with the next reply, on a thread of its own.
class Responder
{
public:
    Responder(int fd, std::vector<std::string> replies)
        : m_thread(
              [fd, replies]
              {
                  std::string pending;
                  size_t next = 0;
                  while (next < replies.size())
                  {
                      std::string more = readAvailable(fd, 2000);
                      if (more.empty())
                          return;
                      pending += more;
                      for (const FrontendMessage& m : splitMessages(pending))
                      {
                          if (m.type == 'Q' && next < replies.size())
                              writeAll(fd, replies[next++]);
                      }
                      pending.clear();
                  }
              })
    {
    }
    ~Responder() { m_thread.join(); }

private:
    std::thread m_thread;
};

TEST(Query, CopyOutIsSkippedByTheNextExec)
{
    SocketPairConn t;
    t.serverSends(message('H', Body().byte(0).i16(1).i16(0)));
    pg_result* res = PQexec(t.conn, "COPY t TO STDOUT");
    EXPECT_EQ(PQresultStatus(res), RESULT_COPY_OUT);
    PQclear(res);
    res = PQgetResult(t.conn); // while copying out, every call answers a fresh copy result
    EXPECT_EQ(PQresultStatus(res), RESULT_COPY_OUT);
    PQclear(res);
    EXPECT_EQ(t.conn->asyncStatus, PGASYNC_COPY_OUT);

    t.clientSent();
    t.serverSends(message('d', Body().raw("1\n")) + message('c', Body()) + commandComplete("COPY 1") + readyForQuery());
    Responder responder(t.server, {rowDescription({{"x"}}, false) + dataRow({"after"}) + commandComplete("SELECT 1") +
                                   readyForQuery()});
    res = PQexec(t.conn, "SELECT 'after'");
    ASSERT_EQ(PQresultStatus(res), RESULT_TUPLES_OK) << PQresultErrorMessage(res);
    EXPECT_STREQ(PQgetvalue(res, 0, 0), "after");
    PQclear(res);
}

// A copy the caller does not take part in ends with its outcome: copy-in fails with the given reason (a Sync follows
// the CopyFail after an extended command, for the server's error to end at), copy-both ends with CopyDone, copy-out
// sends nothing; the server's copy data is skipped, the outcome and then the end of the command come, and no copy
// result is answered again.
TEST(Query, AnAbandonedCopyEndsWithItsOutcome)
{
    const std::string copyFailed =
        errorResponse({{'S', "ERROR"}, {'C', "57014"}, {'M', "COPY from stdin failed: no data"}}) + readyForQuery();
    const std::string copiedOut = message('d', Body().raw("1\n")) + message('d', Body().raw("2\n")) +
                                  message('c', Body()) + commandComplete("COPY 2") + readyForQuery();
    struct Case
    {
        const char* pins;
        bool extended;
        std::string start;   // the server's copy response
        ExecStatusType copy; // the result it gives
        std::string sent;    // the types of the messages the abandon sends
        std::string body;    // the first one's body
        std::string answer;  // what the server says then
        ExecStatusType outcome;
    };
    const Case cases[] = {
        {"copy-in fails with the reason", false, message('G', Body().byte(0).i16(1).i16(0)), RESULT_COPY_IN, "f",
         std::string("no data\0", 8), copyFailed, RESULT_FATAL_ERROR},
        {"copy-in of an extended command: CopyFail, then Sync", true, message('G', Body().byte(0).i16(0)),
         RESULT_COPY_IN, "fS", std::string("no data\0", 8), copyFailed, RESULT_FATAL_ERROR},
        {"copy-out sends nothing; its data is skipped", false, message('H', Body().byte(0).i16(1).i16(0)),
         RESULT_COPY_OUT, "", "", copiedOut, RESULT_COMMAND_OK},
        {"copy-both ends with CopyDone, never CopyFail", false, message('W', Body().byte(0).i16(0)), RESULT_COPY_BOTH,
         "c", "", copiedOut, RESULT_COMMAND_OK},
    };
    for (const Case& c : cases)
    {
        SocketPairConn t;
        const Oid type = 23;
        const char* value = "1";
        ASSERT_EQ(c.extended ? PQsendQueryParams(t.conn, "COPY t FROM STDIN", 1, &type, &value, nullptr, nullptr, 0)
                             : PQsendQuery(t.conn, "COPY"),
                  1)
            << c.pins;
        t.serverSends(c.start);
        pg_result* res = PQgetResult(t.conn);
        EXPECT_EQ(PQresultStatus(res), c.copy) << c.pins;
        PQclear(res);
        t.clientSent();
        ASSERT_EQ(PQabandonCopy(t.conn, "no data"), 1) << c.pins;
        const auto sent = splitMessages(t.clientSent());
        std::string types;
        for (const FrontendMessage& m : sent)
            types += m.type;
        EXPECT_EQ(types, c.sent) << c.pins;
        if (!sent.empty())
        {
            EXPECT_EQ(sent[0].body, c.body) << c.pins;
        }
        EXPECT_EQ(PQabandonCopy(t.conn, "again"), 0) << c.pins << ": no copy is left to end";
        t.serverSends(c.answer);
        res = PQgetResult(t.conn);
        EXPECT_EQ(PQresultStatus(res), c.outcome) << c.pins << ": " << PQresultErrorMessage(res);
        PQclear(res);
        EXPECT_EQ(PQgetResult(t.conn), nullptr) << c.pins;
        EXPECT_EQ(t.conn->asyncStatus, PGASYNC_IDLE) << c.pins;
        EXPECT_EQ(PQstatus(t.conn), CONNECTION_OK) << c.pins;
    }
    EXPECT_EQ(PQabandonCopy(nullptr, "x"), -1);
}

// The copy data read away is not kept: 40 MB of copy-out pass through an input buffer that stays at the size of one
// data message, and a copy start nobody took is dropped with them.
TEST(Query, CopyDataReadAwayIsNotKept)
{
    SocketPairConn t;
    ASSERT_EQ(PQsendQuery(t.conn, "COPY big TO STDOUT"), 1);
    t.serverSends(message('H', Body().byte(0).i16(1).i16(0)));
    ASSERT_EQ(PQconsumeInput(t.conn), 1);
    ASSERT_EQ(PQisBusy(t.conn), 0); // parsed: the copy start waits, untaken, in the connection
    ASSERT_EQ(PQabandonCopy(t.conn, nullptr), 1);
    const std::string row = message('d', Body().raw(std::string(4000, 'x') + "\n"));
    std::thread writer(
        [&]
        {
            std::string block;
            for (int i = 0; i < 100; ++i)
                block += row;
            for (int i = 0; i < 100; ++i)
                t.serverSends(block);
            t.serverSends(message('c', Body()) + commandComplete("COPY 10000") + readyForQuery());
        });
    pg_result* res = PQgetResult(t.conn);
    writer.join();
    ASSERT_EQ(PQresultStatus(res), RESULT_COMMAND_OK) << PQresultErrorMessage(res);
    EXPECT_STREQ(PQcmdTuples(res), "10000");
    PQclear(res);
    EXPECT_EQ(PQgetResult(t.conn), nullptr);
    EXPECT_LT(t.conn->inBufSize, 1 << 20);
}

// A copy that cannot be ended (the server went away: the CopyFail finds no peer) gives the connection up: the next
// result is an error, then none; no copy result comes again.
TEST(Query, ACopyThatCannotBeEndedGivesTheConnectionUp)
{
    SocketPairConn t;
    ASSERT_EQ(PQsendQuery(t.conn, "COPY t FROM STDIN"), 1);
    t.serverSends(message('G', Body().byte(0).i16(0)));
    pg_result* res = PQgetResult(t.conn);
    ASSERT_EQ(PQresultStatus(res), RESULT_COPY_IN);
    PQclear(res);
    t.closeServer();
    EXPECT_EQ(PQabandonCopy(t.conn, "no data"), -1);
    EXPECT_EQ(PQstatus(t.conn), CONNECTION_BAD);
    res = PQgetResult(t.conn);
    EXPECT_EQ(PQresultStatus(res), RESULT_FATAL_ERROR);
    EXPECT_NE(std::string(PQresultErrorMessage(res)).find("could not end the COPY"), std::string::npos)
        << PQresultErrorMessage(res);
    PQclear(res);
    EXPECT_EQ(PQgetResult(t.conn), nullptr);
}

TEST(Query, ServerGoneWhileWaiting)
{
    SocketPairConn t;
    ASSERT_EQ(PQsendQuery(t.conn, "q"), 1);
    t.closeServer();
    pg_result* res = PQgetResult(t.conn);
    EXPECT_EQ(PQresultStatus(res), RESULT_FATAL_ERROR);
    std::string text = PQresultErrorMessage(res);
    const std::string tail = "server closed the connection unexpectedly\n"
                             "\tThis probably means the server terminated abnormally\n"
                             "\tbefore or while processing the request.\n";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    PQclear(res);
    EXPECT_EQ(PQgetResult(t.conn), nullptr);
    EXPECT_EQ(PQstatus(t.conn), CONNECTION_BAD);
}

// A connection lost while the server held a transaction keeps the state the last ReadyForQuery reported, for a caller
// that must know whether a transaction was lost with it; PQtransactionStatus says unknown once the connection is bad.
TEST(Query, TheReportedTransactionStateOutlivesTheConnection)
{
    struct Case
    {
        char reported;                  // the status byte of the ReadyForQuery before the loss
        PGTransactionStatusType wanted; // PQreportedTransactionStatus before and after the loss
    };
    const Case cases[] = {
        {'I', TRANS_IDLE},    // no transaction: lost while idle
        {'T', TRANS_INTRANS}, // inside a transaction block
        {'E', TRANS_INERROR}, // inside a failed transaction block
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.reported);
        SocketPairConn t;
        auto results = runQuery(t, "q", commandComplete("SELECT 0") + readyForQuery(c.reported));
        clearAll(results);
        EXPECT_EQ(PQtransactionStatus(t.conn), c.wanted);
        EXPECT_EQ(PQreportedTransactionStatus(t.conn), c.wanted);
        ASSERT_EQ(PQsendQuery(t.conn, "q"), 1);
        EXPECT_EQ(PQreportedTransactionStatus(t.conn), c.wanted); // a command under way changes nothing yet
        t.closeServer();
        PQclear(PQgetResult(t.conn));
        EXPECT_EQ(PQgetResult(t.conn), nullptr);
        ASSERT_EQ(PQstatus(t.conn), CONNECTION_BAD);
        EXPECT_EQ(PQtransactionStatus(t.conn), TRANS_UNKNOWN);
        EXPECT_EQ(PQreportedTransactionStatus(t.conn), c.wanted);
    }
    EXPECT_EQ(PQreportedTransactionStatus(nullptr), TRANS_UNKNOWN);
}

// A connection lost while a command waited for its ReadyForQuery leaves the command's outcome unknown: the server may
// have run a BEGIN or a COMMIT of it. Not so when the server ended the session before it answered anything of the
// command: a server that ends an idle session sends its error first, which the next command then meets.
TEST(Query, ALossDuringACommandIsToldFromTheEndOfAnIdleSession)
{
    const auto ending = [](const char* severity)
    {
        return errorResponse({{'S', severity},
                              {'V', severity},
                              {'C', "57P01"},
                              {'M', "terminating connection due to administrator command"}});
    };
    const std::string translatedOnly = errorResponse({{'S', "FATAL"}, {'C', "57P01"}, {'M', "terminating"}});
    const std::string notice = errorResponse({{'S', "NOTICE"}, {'V', "NOTICE"}, {'M', "n"}}, 'N');
    const std::string failure = errorResponse({{'S', "ERROR"}, {'V', "ERROR"}, {'C', "22012"}, {'M', "division"}});
    const std::string closesAnswered = message('3', Body()) + readyForQuery('I');
    const std::string closesThenBegin = closesAnswered + commandComplete("BEGIN") + ending("FATAL");
    struct Case
    {
        const char* what;
        std::string whileIdle; // the server's messages before the command is sent; the server closes after them
        std::string answer;    // else its messages after the command; the server closes after them
        bool sendsCommand;     // a command is sent at all
        int wanted;            // PQlostDuringCommand once the connection is bad
        bool closes = false;   // the command carries a close kept for it (PQdeferClose), answered first
    };
    const Case cases[] = {
        {"the server ended the idle session", ending("FATAL"), "", true, 0},
        {"the end is the command's first answer", "", ending("FATAL"), true, 0},
        {"a PANIC", "", ending("PANIC"), true, 0},
        {"only the translated severity", "", translatedOnly, true, 0},
        {"lost while idle, nothing sent", "", "", false, 0},
        {"part of the answer came before the end", "", commandComplete("BEGIN") + ending("FATAL"), true, 1},
        {"a notice came before the end", "", notice + ending("FATAL"), true, 1},
        {"an error that does not end the session", "", failure, true, 1},
        {"no answer at all (the network failed)", "", "", true, 1},
        {"only the carried close was answered before the end", "", closesAnswered + ending("FATAL"), true, 0, true},
        {"the command's answer began after the close's", "", closesThenBegin, true, 1, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SocketPairConn t;
        NoticeLog notices;
        notices.attach(t.conn);
        auto results = runQuery(t, "q", commandComplete("SELECT 0") + readyForQuery('I'));
        clearAll(results);
        if (!c.whileIdle.empty() || !c.sendsCommand)
        {
            t.serverSends(c.whileIdle);
            t.closeServer();
        }
        if (c.sendsCommand)
        {
            if (c.closes)
            {
                ASSERT_EQ(PQdeferClose(t.conn, 'S', "s1"), 1);
            }
            ASSERT_EQ(PQsendQuery(t.conn, "begin; insert into t values (1); select pg_sleep(3)"), 1);
            if (c.whileIdle.empty())
            {
                t.serverSends(c.answer);
                t.closeServer();
            }
            while (pg_result* res = PQgetResult(t.conn))
                PQclear(res);
        }
        else
            EXPECT_EQ(PQconsumeInput(t.conn), 0);
        ASSERT_EQ(PQstatus(t.conn), CONNECTION_BAD);
        EXPECT_EQ(PQlostDuringCommand(t.conn), c.wanted);
        // Nothing sent on the lost connection changes it.
        EXPECT_EQ(PQsendQuery(t.conn, "commit"), 0);
        EXPECT_EQ(PQlostDuringCommand(t.conn), c.wanted);
    }
    EXPECT_EQ(PQlostDuringCommand(nullptr), 0);
}

TEST(Query, LargeValuesGrowTheInputBuffer)
{
    SocketPairConn t;
    std::string big(300000, 'v');
    ASSERT_EQ(PQsendQuery(t.conn, "q"), 1);
    std::string reply =
        rowDescription({{"big"}}, false) + dataRow({big}) + commandComplete("SELECT 1") + readyForQuery();
    std::thread writer([&] { t.serverSends(reply); });
    pg_result* res = PQgetResult(t.conn);
    writer.join();
    ASSERT_EQ(PQresultStatus(res), RESULT_TUPLES_OK) << PQresultErrorMessage(res);
    EXPECT_EQ(PQgetCell(res, 0, 0).len, 300000);
    EXPECT_EQ(std::string(PQgetvalue(res, 0, 0)), big);
    EXPECT_GE(t.conn->inBufSize, 300000);
    PQclear(res);
    EXPECT_EQ(PQgetResult(t.conn), nullptr);
}

TEST(Query, SetClientEncoding)
{
    SocketPairConn t;
    EXPECT_EQ(PQsetClientEncoding(t.conn, std::string(101, 'x').c_str()), -1);
    EXPECT_EQ(PQsetClientEncoding(t.conn, "x'; DROP TABLE t; --"), -1); // a quote would end the literal
    EXPECT_EQ(PQsetClientEncoding(t.conn, nullptr), -1);
    EXPECT_EQ(t.clientSent(), ""); // nothing was sent for any of them

    t.serverSends(commandComplete("SET") + readyForQuery());
    EXPECT_EQ(PQsetClientEncoding(t.conn, "LATIN1"), 0);
    auto sent = splitMessages(t.clientSent());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, std::string("set client_encoding to 'LATIN1'\0", 32));

    t.serverSends(errorResponse({{'S', "ERROR"}, {'M', "invalid value"}}) + readyForQuery());
    EXPECT_EQ(PQsetClientEncoding(t.conn, "NOPE"), -1);
}
} // namespace
