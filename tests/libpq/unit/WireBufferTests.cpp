// Wire buffers: message framing, chunked sending, reading primitives, input growth, end of stream, waits.
#include "libpq/pq_buffers.h"
#include "libpq/pq_conn.h"
#include "libpq/pq_fe.h"
#include "libpq/support/TestConnections.h"
#include "libpq/support/WireBuilder.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using namespace LibpqTest;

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
} // namespace
