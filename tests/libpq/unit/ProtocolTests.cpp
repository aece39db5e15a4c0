// Parsing of backend messages and the query operations, over a socketpair with an in-test message builder.
#include "libpq/pq_conn.h"
#include "libpq/pq_fe.h"
#include "libpq/pq_messages.h"
#include "libpq/pq_port.h"
#include "libpq/pq_protocol3.h"
#include "libpq/pq_result.h"
#include "libpq/support/TestConnections.h"
#include "libpq/support/WireBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace LibpqTest;

// Sends a simple query, lets the server answer with `reply`, and collects every result.
std::vector<pg_result*> runQuery(SocketPairConn& t, const char* sql, const std::string& reply)
{
    std::vector<pg_result*> results;
    if (PQsendQuery(t.conn, sql) != 1)
        return results;
    t.serverSends(reply);
    while (pg_result* res = PQgetResult(t.conn))
        results.push_back(res);
    return results;
}

void clearAll(std::vector<pg_result*>& results)
{
    for (pg_result* r : results)
        PQclear(r);
    results.clear();
}

TEST(Parser, StandardRowDescriptionAndRows)
{
    SocketPairConn t;
    std::string reply = rowDescription({{"id", 23}, {"name", 25}}, false) + dataRow({"1", "one"}) +
                        dataRow({"2", std::nullopt}) + dataRow({"3", ""}) + commandComplete("SELECT 3") +
                        readyForQuery();
    auto results = runQuery(t, "SELECT", reply);
    ASSERT_EQ(results.size(), 1u);
    pg_result* res = results[0];
    ASSERT_EQ(PQresultStatus(res), RESULT_TUPLES_OK) << PQresultErrorMessage(res);
    EXPECT_EQ(PQnfields(res), 2);
    EXPECT_EQ(PQntuples(res), 3);
    EXPECT_STREQ(PQfname(res, 1), "name");
    EXPECT_EQ(PQftype(res, 0), 23u);
    EXPECT_EQ(PQftable(res, 0), 16384u);
    EXPECT_EQ(PQftablecol(res, 0), 1);
    EXPECT_EQ(PQfmod(res, 0), -1);
    EXPECT_EQ(PQfschemaname(res, 0), nullptr);
    EXPECT_EQ(PQfnullable(res, 0), 1);
    EXPECT_STREQ(PQgetvalue(res, 0, 1), "one");
    EXPECT_EQ(PQgetisnull(res, 1, 1), 1);
    EXPECT_EQ(PQgetCell(res, 2, 1).len, 0);
    EXPECT_STREQ(PQcmdTuples(res), "3");
    EXPECT_EQ(PQtransactionStatus(t.conn), TRANS_IDLE);
    clearAll(results);

    // The query went out as one Query message.
    auto sent = splitMessages(t.clientSent());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, 'Q');
    EXPECT_EQ(sent[0].body, std::string("SELECT\0", 7));
}

TEST(Parser, ExtendedRowDescriptionFollowsTheReportedProtocolVersion)
{
    SocketPairConn t;
    Column col{"c", 23, "sch", "tab", "colname", "cat", 0x0011};
    // At version 0 the extended fields make the message longer than its standard contents; parsing goes on
    // behind it, so the command's completion follows as a result of its own.
    auto results = runQuery(t, "q", rowDescription({col}, true) + commandComplete("SELECT 0") + readyForQuery());
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(PQresultStatus(results[0]), RESULT_FATAL_ERROR);
    EXPECT_STREQ(PQresultErrorMessage(results[0]), "message contents do not agree with length in message type \"T\"\n");
    EXPECT_EQ(PQresultStatus(results[1]), RESULT_COMMAND_OK);
    clearAll(results);

    // The server announces version 2: every later description is extended.
    results = runQuery(t, "q",
                       parameterStatus("server_protocol_version", "2") + rowDescription({col}, true) + dataRow({"7"}) +
                           commandComplete("SELECT 1") + readyForQuery());
    ASSERT_EQ(results.size(), 1u);
    pg_result* res = results[0];
    ASSERT_EQ(PQresultStatus(res), RESULT_TUPLES_OK) << PQresultErrorMessage(res);
    EXPECT_STREQ(PQextendedProtocolVersion(t.conn), "2");
    EXPECT_STREQ(PQfschemaname(res, 0), "sch");
    EXPECT_STREQ(PQftablename(res, 0), "tab");
    EXPECT_STREQ(PQfcolumnname(res, 0), "colname");
    EXPECT_STREQ(PQfcatalogname(res, 0), "cat");
    EXPECT_EQ(PQfnullable(res, 0), 0);
    EXPECT_EQ(PQfincrementable(res, 0), 1);
    clearAll(results);

    // Flag word bits: 0x1111 sets all four flags, 0x0022 none.
    Column all{"a", 23, "s", "t", "c", "d", 0x1111}, none{"b", 23, "s", "t", "c", "d", 0x0022};
    results = runQuery(t, "q", rowDescription({all, none}, true) + commandComplete("SELECT 0") + readyForQuery());
    ASSERT_EQ(results.size(), 1u);
    const pg_column_desc* d = results[0]->attDescs;
    EXPECT_EQ(d[0].notnull + d[0].autoincrement + d[0].flagBit8 + d[0].flagBit12, 4);
    EXPECT_EQ(d[1].notnull + d[1].autoincrement + d[1].flagBit8 + d[1].flagBit12, 0);
    clearAll(results);

    // A description that ends inside the extended fields.
    std::string cut =
        message('T', Body().i16(1).str("c").i32(0).i16(0).i32(23).i16(4).i32(-1).i16(0).str("s").str("t"));
    ASSERT_EQ(PQsendQuery(t.conn, "q"), 1);
    t.serverSends(cut);
    // ReadyForQuery arrives apart from the cut message and without a CommandComplete before it.
    std::thread later(
        [&]
        {
            usleep(100000);
            t.serverSends(readyForQuery());
        });
    pg_result* cutRes = PQgetResult(t.conn);
    later.join();
    EXPECT_STREQ(PQresultErrorMessage(cutRes), "insufficient data in extended \"T\" message\n");
    PQclear(cutRes);
    EXPECT_EQ(PQgetResult(t.conn), nullptr);

    // An empty report switches back to the standard form and forgets the parameter.
    results = runQuery(t, "q",
                       parameterStatus("server_protocol_version", "") + rowDescription({col}, false) +
                           commandComplete("SELECT 0") + readyForQuery());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(PQresultStatus(results[0]), RESULT_TUPLES_OK);
    EXPECT_EQ(PQparameterStatus(t.conn, "server_protocol_version"), nullptr);
    clearAll(results);
}

TEST(Parser, MalformedDataRowsEndTheRowSetButNotTheCommand)
{
    struct Case
    {
        std::string badRow;
        const char* text;
    } cases[] = {
        {dataRow({"1", "2"}), "unexpected field count in \"D\" message\n"}, // one field too many
        {message('D', Body().i16(1).i32(1).raw("1").raw("zz")), "extraneous data in \"D\" message\n"}, // bytes left
        {message('D', Body().i16(1).i32(1000).raw("1")), "insufficient data in \"D\" message\n"}, // value past the data
    };
    for (const Case& c : cases)
    {
        SocketPairConn t;
        std::string reply = rowDescription({{"a"}}, false) + dataRow({"0"}) + c.badRow + dataRow({"3"}) +
                            commandComplete("SELECT 3") + readyForQuery();
        auto results = runQuery(t, "q", reply);
        ASSERT_EQ(results.size(), 1u) << c.text;
        EXPECT_EQ(PQresultStatus(results[0]), RESULT_FATAL_ERROR) << c.text;
        EXPECT_STREQ(PQresultErrorMessage(results[0]), c.text);
        EXPECT_EQ(t.conn->asyncStatus, PGASYNC_IDLE) << c.text; // ReadyForQuery still ended the command
        EXPECT_EQ(PQstatus(t.conn), CONNECTION_OK);
        clearAll(results);
    }
}

TEST(Parser, DataRowWithoutDescription)
{
    SocketPairConn t;
    auto results = runQuery(t, "q", dataRow({"x"}) + commandComplete("SELECT 1") + readyForQuery());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_STREQ(PQresultErrorMessage(results[0]),
                 "server sent data (\"D\" message) without prior row description (\"T\" message)\n");
    clearAll(results);
}

TEST(Parser, ErrorFieldsDetailHintContextAndCaret)
{
    SocketPairConn t;
    std::string err = errorResponse({{'S', "ERROR"},
                                     {'V', "ERROR"},
                                     {'C', "42601"},
                                     {'M', "syntax error at or near \"FORM\""},
                                     {'D', "some detail"},
                                     {'H', "some hint"},
                                     {'P', "17"},
                                     {'W', "some context"}});
    auto results = runQuery(t, "SELECT 1\nSELECT FORM x", err + readyForQuery());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_STREQ(PQresultErrorMessage(results[0]), "ERROR:  syntax error at or near \"FORM\"\n"
                                                   "LINE 2: SELECT FORM x\n"
                                                   "               ^\n"
                                                   "DETAIL:  some detail\n"
                                                   "HINT:  some hint\n"
                                                   "CONTEXT:  some context\n");
    EXPECT_STREQ(PQresultErrorField(results[0], 'H'), "some hint");
    EXPECT_STREQ(PQsqlState(t.conn), "42601");
    EXPECT_STREQ(PQerrorMessage(t.conn), PQresultErrorMessage(results[0]));
    clearAll(results);
}

TEST(Parser, ErrorPositionDisplay)
{
    struct Case
    {
        std::string query;
        int position;
        std::string lines; // what follows the primary message line
    } cases[] = {
        {"SELECT x", 8, "LINE 1: SELECT x\n               ^\n"},  // one line
        {"a\r\nb\rc", 6, "LINE 3: c\n        ^\n"},               // CR LF counts once, CR alone once
        {"SELECT\tx", 8, "LINE 1: SELECT x\n               ^\n"}, // a tab shows as a space
        {std::string(100, 'a') + "b", 101,                        // long line cut on the left
         "LINE 1: ..." + std::string(59, 'a') + "b\n" + std::string(70, ' ') + "^\n"},
        {"b" + std::string(100, 'a'), 1, // long line cut on the right
         "LINE 1: b" + std::string(59, 'a') + "...\n" + std::string(8, ' ') + "^\n"},
        {"abc", 5, ""}, // beyond one past the end: nothing
        {"\xe4\xb8\x80\xe4\xb8\x80x", 3, "LINE 1: \xe4\xb8\x80\xe4\xb8\x80x\n            ^\n"}, // wide characters
    };
    for (const Case& c : cases)
    {
        SocketPairConn t;
        t.conn->client_encoding_id = PG_UTF8;
        std::string pos = std::to_string(c.position);
        auto results =
            runQuery(t, c.query.c_str(), errorResponse({{'S', "ERROR"}, {'M', "m"}, {'P', pos}}) + readyForQuery());
        ASSERT_EQ(results.size(), 1u);
        std::string expected = "ERROR:  m\n" + c.lines;
        EXPECT_EQ(std::string(PQresultErrorMessage(results[0])), expected) << c.query;
        clearAll(results);
    }
}

TEST(Parser, NoticesReachTheProcessorAndSetTheSqlState)
{
    SocketPairConn t;
    NoticeLog log;
    log.attach(t.conn);
    std::string notice = errorResponse({{'S', "WARNING"}, {'C', "01000"}, {'M', "careful"}, {'W', "ctx"}}, 'N');
    auto results = runQuery(t, "q", notice + commandComplete("DO") + readyForQuery());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(PQresultStatus(results[0]), RESULT_COMMAND_OK);
    EXPECT_STREQ(PQsqlState(t.conn), "01000");
    ASSERT_EQ(log.texts.size(), 1u);
    EXPECT_EQ(log.texts[0], "WARNING:  careful\n"); // a notice shows no context
    clearAll(results);

    // An error outside a command is a notice too; other messages raise an internal notice.
    t.serverSends(errorResponse({{'S', "FATAL"}, {'M', "terminating"}}) + message('2', Body()));
    PQconsumeInput(t.conn);
    EXPECT_EQ(PQisBusy(t.conn), 0);
    ASSERT_EQ(log.texts.size(), 3u);
    EXPECT_EQ(log.texts[1], "FATAL:  terminating\n");
    EXPECT_EQ(log.texts[2], "message type 0x32 arrived from server while idle\n");
}

// The SQLSTATE field of an error or a notice is kept whole, whatever its length and bytes: the caller decides what a
// field that is no SQLSTATE becomes (it once was cut to five bytes, which made a long field look like a state).
TEST(Parser, TheSqlStateFieldIsKeptWhole)
{
    struct Case
    {
        char type; // 'E' an error, 'N' a notice
        std::string field;
        const char* pins;
    } const cases[] = {
        {'E', "42601", "an SQLSTATE"},
        {'E', "42P01X", "one byte too long"},
        {'E', std::string(300, '7'), "long"},
        {'E', "42", "short"},
        {'N', "\x1b[31m", "a notice's terminal escape code"},
        {'E', "4\u20ac0", "a euro sign in five bytes"},
        {'N', "\xff\xfe\x30\x30\x31", "bytes that are no UTF-8"},
    };
    for (const Case& c : cases)
    {
        SocketPairConn t;
        NoticeLog log;
        log.attach(t.conn);
        const std::string message = errorResponse({{'S', "ERROR"}, {'C', c.field}, {'M', "m"}}, c.type);
        auto results = runQuery(t, "q", message + (c.type == 'N' ? commandComplete("DO") : "") + readyForQuery());
        EXPECT_EQ(c.field, PQsqlState(t.conn)) << c.pins;
        if (c.type == 'E')
        {
            ASSERT_EQ(results.size(), 1u) << c.pins;
            EXPECT_EQ(c.field, PQresultErrorField(results[0], 'C')) << c.pins;
        }
        clearAll(results);
    }
}

TEST(Parser, ServerVersionNumbers)
{
    struct Case
    {
        const char* text;
        int number;
    } cases[] = {{"9.6.1", 90601}, {"14.3", 140003}, {"9.6", 90600}, {"16devel", 160000}, {"x", 0}};
    for (const Case& c : cases)
    {
        SocketPairConn t;
        pqSaveParameterStatus(t.conn, "server_version", c.text);
        EXPECT_EQ(PQserverVersion(t.conn), c.number) << c.text;
    }
}

TEST(Parser, LossOfSynchronisationClosesTheConnection)
{
    struct Case
    {
        std::string bytes;
        const char* text;
    } cases[] = {
        {messageWithLength('C', 40000, std::string(39996, 'x')),
         "lost synchronization with server: got message type \"C\", length 40000\n"}, // too long for its type
        {messageWithLength('Z', 3, ""), "lost synchronization with server: got message type \"Z\", length 3\n"},
    };
    for (const Case& c : cases)
    {
        SocketPairConn t;
        auto results = runQuery(t, "q", c.bytes);
        ASSERT_GE(results.size(), 1u);
        EXPECT_EQ(std::string(PQresultErrorMessage(results[0])).rfind(c.text, 0), 0u)
            << PQresultErrorMessage(results[0]);
        EXPECT_EQ(PQstatus(t.conn), CONNECTION_BAD);
        clearAll(results);
    }
}

// Only the types whose length grows with the statement or the data (RowDescription, DataRow, CopyData,
// FunctionCallResponse, ErrorResponse, NoticeResponse, NotificationResponse and ParameterDescription) may be longer
// than a short message: every type byte against that list.
TEST(Parser, LongMessageTypesAreExactlyTheProtocolsList)
{
    const std::string longTypes = "TDdVENAt";
    for (int c = 0; c < 256; c++)
    {
        const char type = static_cast<char>(c);
        EXPECT_EQ(pqMessageMayBeLong(type), longTypes.find(type) != std::string::npos) << "type byte " << c;
    }
}

// A message whose fields contradict its length while the whole of it is buffered does not stall parsing.
TEST(Parser, UnreadableBufferedMessageGivesAnErrorInsteadOfAHang)
{
    SocketPairConn t;
    ASSERT_EQ(PQsendQuery(t.conn, "q"), 1);
    // An ErrorResponse whose last field has no terminator: complete by its length, unreadable by its contents.
    t.serverSends(message('E', Body().byte('S').str("ERROR").byte('M').raw("no end")));
    pg_result* res = PQgetResult(t.conn);
    ASSERT_NE(res, nullptr);
    EXPECT_EQ(PQresultStatus(res), RESULT_FATAL_ERROR);
    EXPECT_STREQ(PQresultErrorMessage(res), "message contents do not agree with length in message type \"E\"\n");
    PQclear(res);
    t.serverSends(readyForQuery());
    EXPECT_EQ(PQgetResult(t.conn), nullptr);
    EXPECT_EQ(PQstatus(t.conn), CONNECTION_OK);

    // A ReadyForQuery without its status byte still ends the command once its error is taken.
    ASSERT_EQ(PQsendQuery(t.conn, "q"), 1);
    t.serverSends(commandComplete("SELECT 0") + messageWithLength('Z', 4, ""));
    res = PQgetResult(t.conn);
    EXPECT_EQ(PQresultStatus(res), RESULT_COMMAND_OK);
    PQclear(res);
    res = PQgetResult(t.conn);
    EXPECT_STREQ(PQresultErrorMessage(res), "message contents do not agree with length in message type \"Z\"\n");
    PQclear(res);
    EXPECT_EQ(PQgetResult(t.conn), nullptr);
    EXPECT_EQ(PQtransactionStatus(t.conn), TRANS_UNKNOWN);
    res = nullptr;
    ASSERT_EQ(PQsendQuery(t.conn, "next"), 1); // the connection takes the next command
}

TEST(Parser, UnexpectedMessageType)
{
    SocketPairConn t;
    auto results = runQuery(t, "q", message('?', Body().raw("x")) + readyForQuery());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_STREQ(PQresultErrorMessage(results[0]),
                 "unexpected response from server; first received character was \"?\"\n");
    clearAll(results);
}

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
} // namespace

namespace
{
using namespace LibpqTest;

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
