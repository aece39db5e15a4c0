// Wire buffers: message framing, chunked sending, reading primitives, input growth, end of stream, waits and the
// wait limit of a command.
#include "libpq/pq_buffers.h"
#include "libpq/pq_conn.h"
#include "libpq/pq_fe.h"
#include "libpq/support/TestConnections.h"
#include "libpq/support/WireBuilder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
using namespace LibpqTest;

// A query's one result under a wait limit: its rows with the connection up, or the limit's error with the connection
// given up and its socket closed (not left to the caller).
void ExpectRowsOrTimeOut(pg_result* in_result, pg_conn* in_conn, bool in_answered)
{
    if (in_answered)
    {
        EXPECT_EQ(PQresultStatus(in_result), RESULT_TUPLES_OK) << PQresultErrorMessage(in_result);
        EXPECT_EQ(PQstatus(in_conn), CONNECTION_OK);
        return;
    }
    EXPECT_EQ(PQresultStatus(in_result), RESULT_FATAL_ERROR);
    EXPECT_STREQ(PQresultErrorMessage(in_result), "timeout expired\n");
    EXPECT_EQ(PQstatus(in_conn), CONNECTION_BAD);
    EXPECT_EQ(in_conn->sock, -1);
}

TEST(WireBuffers, MessageIsTypeLengthAndBody)
{
    SocketPairConn t;
    ASSERT_EQ(pqPutMsgStart('Q', t.conn), 0);
    ASSERT_EQ(pqPutnchar("hello", 5, t.conn), 0);
    ASSERT_EQ(pqPutMsgEnd(t.conn), 0);
    ASSERT_EQ(pqFlush(t.conn), 0);
    EXPECT_EQ(t.clientSent(), std::string("Q\0\0\0\x09hello", 10));

    // Integers are big-endian; the start-up form has no type byte.
    ASSERT_EQ(pqPutMsgStart(0, t.conn), 0);
    ASSERT_EQ(pqPutInt(0x0102, 2, t.conn), 0);
    ASSERT_EQ(pqPutInt(-2, 4, t.conn), 0);
    ASSERT_EQ(pqPutMsgEnd(t.conn), 0);
    ASSERT_EQ(pqFlush(t.conn), 0);
    EXPECT_EQ(t.clientSent(), std::string("\0\0\0\x0a\x01\x02\xff\xff\xff\xfe", 10));
}

TEST(WireBuffers, FullChunksGoOutWhileAssembling)
{
    SocketPairConn t;
    std::string body(20000 - 5, 'x');
    ASSERT_EQ(pqPutMsgStart('d', t.conn), 0);
    ASSERT_EQ(pqPutnchar(body.data(), body.size(), t.conn), 0);
    ASSERT_EQ(pqPutMsgEnd(t.conn), 0);
    EXPECT_EQ(t.conn->outCount, 20000 - 16384); // 16384 bytes went out, 3616 wait
    EXPECT_EQ(t.clientSent().size(), 16384u);
    ASSERT_EQ(pqFlush(t.conn), 0);
    EXPECT_EQ(t.clientSent().size(), 3616u);
}

TEST(WireBuffers, ReadPrimitivesNeedTheirBytes)
{
    SocketPairConn t;
    t.serverSends(std::string("\xff\xff"
                              "abc",
                              5));
    ASSERT_EQ(pqReadData(t.conn), 1);
    int v;
    ASSERT_EQ(pqGetInt(&v, 2, t.conn), 0);
    EXPECT_EQ(v, 65535); // two-byte integers are unsigned
    int cursor = t.conn->inCursor;
    PQExpBufferData buf;
    initPQExpBuffer(&buf);
    EXPECT_EQ(pqGets(&buf, t.conn), -1); // no NUL before the data end
    EXPECT_EQ(t.conn->inCursor, cursor);
    char three[3];
    EXPECT_EQ(pqGetnchar(three, 4, t.conn), -1);
    EXPECT_EQ(pqGetnchar(three, 3, t.conn), 0);
    EXPECT_EQ(pqGetInt(&v, 4, t.conn), -1);
    termPQExpBuffer(&buf);
}

TEST(WireBuffers, InputSpaceCompactsAndDoubles)
{
    SocketPairConn t;
    ASSERT_EQ(t.conn->inBufSize, 16384);
    ASSERT_EQ(pqCheckInBufferSpace(40000, t.conn), 0);
    EXPECT_EQ(t.conn->inBufSize, 65536);

    // Consumed bytes are dropped before growing.
    t.conn->inStart = t.conn->inCursor = 60000;
    t.conn->inEnd = 60010;
    ASSERT_EQ(pqCheckInBufferSpace(60000 + 30000, t.conn), 0);
    EXPECT_EQ(t.conn->inStart, 0);
    EXPECT_EQ(t.conn->inEnd, 10);
    EXPECT_EQ(t.conn->inBufSize, 65536);
}

TEST(WireBuffers, EndOfStreamDropsTheConnectionButKeepsTheInput)
{
    SocketPairConn t;
    t.serverSends("pending");
    t.closeServer();
    ASSERT_EQ(pqReadData(t.conn), 1);
    EXPECT_EQ(pqReadData(t.conn), -1);
    EXPECT_EQ(PQstatus(t.conn), CONNECTION_BAD);
    EXPECT_EQ(t.conn->sock, -1);
    EXPECT_EQ(t.conn->inEnd - t.conn->inStart, 7);
    EXPECT_STREQ(PQerrorMessage(t.conn), "server closed the connection unexpectedly\n"
                                         "\tThis probably means the server terminated abnormally\n"
                                         "\tbefore or while processing the request.\n");
    EXPECT_EQ(pqReadData(t.conn), -1);
    EXPECT_NE(std::string(PQerrorMessage(t.conn)).find("connection not open\n"), std::string::npos);
}

TEST(WireBuffers, TimedWaitThatHasPassedPollsOnce)
{
    SocketPairConn t;
    EXPECT_EQ(pqWaitTimed(1, 0, t.conn, time(nullptr) - 1), 1);
    EXPECT_STREQ(PQerrorMessage(t.conn), "timeout expired\n");
    t.serverSends("x");
    EXPECT_EQ(pqWaitTimed(1, 0, t.conn, time(nullptr) - 1), 0);
    EXPECT_EQ(pqReadReady(t.conn), 1);
}

TEST(WireBuffers, HardSendFailureIsDeferred)
{
    SocketPairConn t;
    shutdown(t.server, SHUT_RD); // our sends fail while the server can still talk
    ASSERT_EQ(pqPutMsgStart('Q', t.conn), 0);
    ASSERT_EQ(pqPuts("SELECT 1", t.conn), 0);
    ASSERT_EQ(pqPutMsgEnd(t.conn), 0);
    EXPECT_EQ(pqFlush(t.conn), 0); // the failure is not reported by the send itself
    EXPECT_TRUE(t.conn->write_failed);
    EXPECT_EQ(t.conn->outCount, 0);
    ASSERT_NE(t.conn->write_err_msg, nullptr);
    EXPECT_NE(std::string(t.conn->write_err_msg).find("server closed the connection unexpectedly"), std::string::npos);
}

// A command under PQsetWaitLimit against a server whose replies come on a schedule (or never): the limit bounds only
// how long the server may stay silent once it has passed, and a server silent for the whole grace costs the
// connection.
TEST(WireBuffers, WaitLimitGivesUpOnlyASilentServer)
{
    const std::string head = rowDescription({{"n", 23}}, false);
    const std::string tail = commandComplete("SELECT 8") + readyForQuery();
    std::vector<std::pair<int, std::string>> trickle = {{0, head}};
    for (int i = 0; i < 8; i++)
        trickle.emplace_back(250, dataRow({std::to_string(i)}));
    trickle.emplace_back(250, tail);
    struct Case
    {
        const char* what;
        long long limitMs;
        int graceMs;
        bool removed;                                  // the bound is taken off again before the command
        std::vector<std::pair<int, std::string>> plan; // what the server sends, each after a pause in milliseconds
        bool answered;                                 // the command ends with its rows and the connection is kept
    } cases[] = {
        {"a server that never answers is given up after the grace", 100, 300, false, {}, false},
        {"an answer after the limit, within the grace", 100, 2000, false, {{400, head + dataRow({"1"}) + tail}}, true},
        {"rows that trickle in well past limit and grace, none later than the grace", 100, 600, false, trickle, true},
        {"a removed bound waits as long as it takes", 100, 100, true, {{500, head + dataRow({"1"}) + tail}}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SocketPairConn t;
        PQsetWaitLimit(t.conn, c.limitMs, c.graceMs);
        if (c.removed)
            PQsetWaitLimit(t.conn, -1, 0);
        ASSERT_EQ(PQsendQuery(t.conn, "q"), 1);
        std::thread server(
            [&]
            {
                for (const auto& [pauseMs, bytes] : c.plan)
                {
                    std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
                    t.serverSends(bytes);
                }
            });
        const auto started = std::chrono::steady_clock::now();
        pg_result* result = PQgetResult(t.conn);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        server.join();
        ASSERT_NE(result, nullptr);
        ExpectRowsOrTimeOut(result, t.conn, c.answered);
        if (!c.answered)
        {
            EXPECT_LT(seconds, 5.0);
        }
        PQclear(result);
        EXPECT_EQ(PQgetResult(t.conn), nullptr);
    }
}

// A notice processor that takes its time over each notice: a server that keeps sending them always has more ready.
void slowNoticeProcessor(void*, const char*)
{
    std::this_thread::sleep_for(std::chrono::microseconds(100));
}

// A bound without a grace is a hard one: the command is given up at the limit, also while the server keeps sending
// (notices faster than they are read); an answer within the limit ends the command as always.
TEST(WireBuffers, WaitLimitWithoutGraceIsHard)
{
    std::string notices;
    for (int i = 0; i < 1000; i++)
        notices += errorResponse({{'S', "NOTICE"}, {'C', "00000"}, {'M', "busy"}}, 'N');
    const std::string answer =
        rowDescription({{"n", 23}}, false) + dataRow({"1"}) + commandComplete("SELECT 1") + readyForQuery();
    struct Case
    {
        const char* what;
        long long limitMs;
        bool flood;    // notices without end instead of the answer
        int answerMs;  // when the answer comes (-1: never)
        bool answered; // the command ends with its row and the connection is kept
    } cases[] = {
        {"a server that never answers", 300, false, -1, false},
        {"a server that sends notices without end", 300, true, -1, false},
        {"an answer within the limit", 1000, false, 100, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SocketPairConn t;
        PQsetNoticeProcessor(t.conn, &slowNoticeProcessor, nullptr);
        PQsetWaitLimit(t.conn, c.limitMs, 0);
        ASSERT_EQ(PQsendQuery(t.conn, "q"), 1);
        std::atomic<bool> done{false};
        std::thread server(
            [&]
            {
                if (c.answerMs >= 0)
                {
                    std::this_thread::sleep_for(std::chrono::milliseconds(c.answerMs));
                    t.serverSends(answer);
                }
                const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
                while (c.flood && !done && std::chrono::steady_clock::now() < end)
                    t.serverSends(notices);
            });
        const auto started = std::chrono::steady_clock::now();
        pg_result* result = PQgetResult(t.conn);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        done = true;
        server.join();
        ASSERT_NE(result, nullptr);
        ExpectRowsOrTimeOut(result, t.conn, c.answered);
        if (!c.answered)
        {
            EXPECT_GE(seconds, c.limitMs / 1000.0 - 0.01);
            EXPECT_LT(seconds, c.limitMs / 1000.0 + 0.5);
        }
        PQclear(result);
    }
}

// A command too large for the socket's buffers, to a server that reads nothing: the send is bounded as well.
TEST(WireBuffers, WaitLimitBoundsASendNobodyReads)
{
    SocketPairConn t;
    PQsetWaitLimit(t.conn, 100, 300);
    const std::string huge(16 * 1024 * 1024, 'x');
    const auto started = std::chrono::steady_clock::now();
    const int sent = PQsendQuery(t.conn, huge.c_str());
    pg_result* result = sent == 1 ? PQgetResult(t.conn) : nullptr;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_TRUE(sent == 0 || PQresultStatus(result) == RESULT_FATAL_ERROR);
    EXPECT_EQ(PQstatus(t.conn), CONNECTION_BAD);
    EXPECT_NE(std::string(PQerrorMessage(t.conn)).find("timeout expired\n"), std::string::npos)
        << PQerrorMessage(t.conn);
    EXPECT_LT(seconds, 5.0);
    PQclear(result);
}
} // namespace
