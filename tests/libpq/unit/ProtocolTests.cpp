// Parsing of backend messages (descriptions, rows, errors, notices, lengths), over a socketpair with an in-test
// message builder (the query operations: QueryTests.cpp).
#include "QueryHelpers.h"

#include "libpq/pq_conn.h"
#include "libpq/pq_fe.h"
#include "libpq/pq_messages.h"
#include "libpq/pq_param_status.h"
#include "libpq/pq_port.h"
#include "libpq/pq_result.h"
#include "libpq/support/TestConnections.h"
#include "libpq/support/WireBuilder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace LibpqTest;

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

// The count a caller keeps to read a parameter again only after a change: every report the parser keeps (a value the
// same as before too) and the forgetting of all of them move it; a query without reports leaves it.
TEST(Parser, ParameterReportsAreCounted)
{
    SocketPairConn t;
    EXPECT_EQ(PQparameterStatusChanges(nullptr), 0u);
    const unsigned int start = PQparameterStatusChanges(t.conn);
    auto set = runQuery(t, "SET x",
                        parameterStatus("standard_conforming_strings", "off") +
                            parameterStatus("client_encoding", "UTF8") + commandComplete("SET") + readyForQuery());
    clearAll(set);
    EXPECT_EQ(PQparameterStatusChanges(t.conn), start + 2);
    EXPECT_STREQ(PQparameterStatus(t.conn, "standard_conforming_strings"), "off");
    auto select = runQuery(t, "SELECT", commandComplete("SELECT 0") + readyForQuery());
    clearAll(select);
    EXPECT_EQ(PQparameterStatusChanges(t.conn), start + 2) << "no report, no change";
    pqSaveParameterStatus(t.conn, "client_encoding", "UTF8");
    EXPECT_EQ(PQparameterStatusChanges(t.conn), start + 3) << "the same value again";
    pqFreeParameterStatus(t.conn);
    EXPECT_EQ(PQparameterStatusChanges(t.conn), start + 4);
    EXPECT_EQ(PQparameterStatus(t.conn, "client_encoding"), nullptr);
}

// A message whose fields do not end where its length says is refused, and sets nothing: a ParameterStatus without its
// value once took the next message's bytes for it (client_encoding "C", from CommandComplete's type byte); one with
// bytes after its value, a short BackendKeyData, a CommandComplete whose tag runs on and a notification whose payload
// is missing keep nothing either. Each is followed by the command's own messages, which still complete it.
TEST(Parser, RefusedMessagesSetNothing)
{
    struct Case
    {
        const char* what;
        std::string message;
        char type;
    } cases[] = {
        {"a report without its value", message('S', Body().str("client_encoding")), 'S'},
        {"a report with a byte after its value", message('S', Body().str("client_encoding").str("SQL_ASCII").raw("x")),
         'S'},
        {"a report of a new name without its value", message('S', Body().str("application_name")), 'S'},
        {"a key without its second half", message('K', Body().i32(4242).raw("\x01\x02")), 'K'},
        {"a tag with a byte after its end", message('C', Body().str("DISCARD ALL").raw("x")), 'C'},
        {"a notification without its payload", message('A', Body().i32(7).str("channel")), 'A'},
    };
    for (const Case& c : cases)
    {
        SocketPairConn t;
        pqSaveParameterStatus(t.conn, "client_encoding", "UTF8");
        const int encoding = t.conn->client_encoding_id;
        t.conn->be_pid = 11;
        t.conn->be_key = 12;
        const unsigned int changes = PQparameterStatusChanges(t.conn);
        const unsigned int prepared = PQpreparedStatementResets(t.conn);
        const unsigned int settings = PQsessionSettingResets(t.conn);
        auto results = runQuery(t, "q", c.message + commandComplete("SELECT 0") + readyForQuery());
        std::string errors;
        for (pg_result* res : results)
            errors += PQresultErrorMessage(res);
        EXPECT_NE(errors.find(std::string("message contents do not agree with length in message type \"") + c.type),
                  std::string::npos)
            << c.what << ": " << errors;
        clearAll(results);
        EXPECT_STREQ(PQparameterStatus(t.conn, "client_encoding"), "UTF8") << c.what;
        EXPECT_EQ(PQparameterStatus(t.conn, "application_name"), nullptr) << c.what;
        EXPECT_EQ(t.conn->client_encoding_id, encoding) << c.what;
        EXPECT_EQ(PQparameterStatusChanges(t.conn), changes) << c.what;
        EXPECT_EQ(t.conn->be_pid, 11) << c.what;
        EXPECT_EQ(t.conn->be_key, 12) << c.what;
        EXPECT_EQ(PQpreparedStatementResets(t.conn), prepared) << c.what;
        EXPECT_EQ(PQsessionSettingResets(t.conn), settings) << c.what;
        EXPECT_EQ(t.conn->notifyHead, nullptr) << c.what;
        EXPECT_EQ(PQtransactionStatus(t.conn), TRANS_IDLE) << c.what;
    }

    // Outside a command the same report is a notice, and sets nothing as well.
    SocketPairConn t;
    pqSaveParameterStatus(t.conn, "client_encoding", "UTF8");
    NoticeLog log;
    log.attach(t.conn);
    t.serverSends(message('S', Body().str("client_encoding")) + parameterStatus("TimeZone", "UTC"));
    PQconsumeInput(t.conn);
    EXPECT_EQ(PQisBusy(t.conn), 0);
    EXPECT_STREQ(PQparameterStatus(t.conn, "client_encoding"), "UTF8");
    EXPECT_STREQ(PQparameterStatus(t.conn, "TimeZone"), "UTC") << "the next report is read as it stands";
    ASSERT_EQ(log.texts.size(), 1u);
    EXPECT_EQ(log.texts[0], "message contents do not agree with length in message type \"S\"\n");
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
} // namespace
