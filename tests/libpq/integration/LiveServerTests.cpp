// The library against a real PostgreSQL 15 server with trust authentication.
#include "PgServer.h"

#include "libpq/pq_fe.h"
#include "libpq/support/TestConnections.h"
#include "libpq/support/WireBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using LibpqTest::PgServer;

using LibpqTest::connectWith;

pg_conn* connectTcp(const PgServer* pg)
{
    return connectWith({{"host", "127.0.0.1"}, {"port", pg->portText()}, {"user", "postgres"}, {"dbname", "postgres"},
                    {"sslmode", "disable"}});
}

TEST(LiveServer, ConnectsOverTcpAndUnixSocket)
{
    REQUIRE_PG_SERVER();
    for (const std::string& host : {std::string("127.0.0.1"), pg->socketDir()})
    {
        SCOPED_TRACE(host);
        pg_conn* conn = connectWith({{"host", host}, {"port", pg->portText()}, {"user", "postgres"}, {"dbname", "postgres"}});
        ASSERT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn);
        EXPECT_STREQ(PQerrorMessage(conn), "");
        EXPECT_GE(PQserverVersion(conn), 150000);
        EXPECT_STREQ(PQparameterStatus(conn, "client_encoding"), "UTF8");
        EXPECT_STREQ(PQextendedProtocolVersion(conn), "0"); // a vanilla server never reports it
        EXPECT_EQ(PQtransactionStatus(conn), TRANS_IDLE);
        PQfinish(conn);
    }
}

TEST(LiveServer, RefusedFirstHostThenWorkingSecond)
{
    REQUIRE_PG_SERVER();
    std::string ports = std::to_string(LibpqTest::refusedPort()) + "," + pg->portText();
    pg_conn* conn = connectWith({{"host", "127.0.0.1,127.0.0.1"}, {"port", ports}, {"user", "postgres"},
                             {"dbname", "postgres"}, {"sslmode", "disable"}});
    EXPECT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn);
    EXPECT_STREQ(PQerrorMessage(conn), ""); // the first host's failure is forgotten after success
    PQfinish(conn);
}

// The first host answers 57P03 (cannot connect now); the connect moves on to the real server.
TEST(LiveServer, CannotConnectNowMovesToTheNextHost)
{
    REQUIRE_PG_SERVER();
    using namespace LibpqTest;
    LoopbackServer starting([](int fd) {
        readStartupPacket(fd);
        writeAll(fd, errorResponse({{'S', "FATAL"}, {'C', "57P03"}, {'M', "the database system is starting up"}}));
    });
    std::string ports = starting.portText() + "," + pg->portText();
    pg_conn* conn = connectWith({{"host", "127.0.0.1,127.0.0.1"}, {"port", ports}, {"user", "postgres"},
                             {"dbname", "postgres"}, {"sslmode", "disable"}});
    EXPECT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn);
    PQfinish(conn);
}

TEST(LiveServer, SimpleParameterisedAndPreparedQueries)
{
    REQUIRE_PG_SERVER();
    pg_conn* conn = connectTcp(pg);
    ASSERT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn);

    pg_result* res = PQexec(conn, "SELECT 1 AS one, NULL::text AS nothing, 'x'::varchar(5) AS x");
    ASSERT_EQ(PQresultStatus(res), RESULT_TUPLES_OK) << PQresultErrorMessage(res);
    EXPECT_EQ(PQntuples(res), 1);
    EXPECT_STREQ(PQfname(res, 0), "one");
    EXPECT_STREQ(PQgetvalue(res, 0, 0), "1");
    EXPECT_EQ(PQgetisnull(res, 0, 1), 1);
    EXPECT_EQ(PQftype(res, 0), 23u);
    EXPECT_STREQ(PQcmdTuples(res), "1");
    EXPECT_EQ(PQfschemaname(res, 0), nullptr); // standard row description
    PQclear(res);

    // Two statements in one text: the last result is returned.
    res = PQexec(conn, "CREATE TEMP TABLE t(a int, b text); INSERT INTO t VALUES (1,'a'),(2,'b'),(3,NULL)");
    ASSERT_EQ(PQresultStatus(res), RESULT_COMMAND_OK) << PQresultErrorMessage(res);
    EXPECT_STREQ(PQcmdTuples(res), "3");
    PQclear(res);

    const char* params[1] = {"1"};
    ASSERT_EQ(PQsendQueryParams(conn, "SELECT b FROM t WHERE a > $1 ORDER BY a", 1, nullptr, params, nullptr, nullptr,
                                0),
              1);
    res = PQgetResult(conn);
    ASSERT_EQ(PQresultStatus(res), RESULT_TUPLES_OK) << PQresultErrorMessage(res);
    ASSERT_EQ(PQntuples(res), 2);
    EXPECT_STREQ(PQgetvalue(res, 0, 0), "b");
    EXPECT_EQ(PQgetisnull(res, 1, 0), 1);
    PQclear(res);
    EXPECT_EQ(PQgetResult(conn), nullptr);

    res = PQprepare(conn, "ins", "INSERT INTO t VALUES ($1, $2)", 2, nullptr);
    ASSERT_EQ(PQresultStatus(res), RESULT_COMMAND_OK) << PQresultErrorMessage(res);
    PQclear(res);
    res = PQdescribePrepared(conn, "ins");
    ASSERT_EQ(PQresultStatus(res), RESULT_COMMAND_OK);
    EXPECT_EQ(PQnparams(res), 2);
    EXPECT_EQ(PQparamtype(res, 0), 23u);
    EXPECT_EQ(PQnfields(res), 0);
    PQclear(res);
    const char* row[2] = {"4", "d"};
    ASSERT_EQ(PQsendQueryPrepared(conn, "ins", 2, row, nullptr, nullptr, 0), 1);
    res = PQgetResult(conn);
    EXPECT_STREQ(PQcmdTuples(res), "1");
    PQclear(res);
    EXPECT_EQ(PQgetResult(conn), nullptr);
    EXPECT_EQ(PQclosePrepared(conn, "ins"), 1);

    // A server error carries its fields, its SQLSTATE and the caret line under the error position.
    res = PQexec(conn, "SELECT 1,\n  nosuchcolumn FROM t");
    ASSERT_EQ(PQresultStatus(res), RESULT_FATAL_ERROR);
    EXPECT_STREQ(PQresultErrorField(res, PG_DIAG_SQLSTATE), "42703");
    EXPECT_STREQ(PQsqlState(conn), "42703");
    EXPECT_STREQ(PQresultErrorMessage(res), "ERROR:  column \"nosuchcolumn\" does not exist\n"
                                            "LINE 2:   nosuchcolumn FROM t\n"
                                            "          ^\n");
    PQclear(res);

    // The server's tags of the commands that remove prepared statements are counted; DISCARD PLANS keeps them.
    const unsigned int resets = PQpreparedStatementResets(conn);
    for (const char* command : {"PREPARE p AS SELECT 1", "DEALLOCATE p", "DEALLOCATE ALL", "DISCARD PLANS",
                                "DISCARD ALL", "PREPARE p AS SELECT 1; DEALLOCATE ALL; SELECT 1"})
        PQclear(PQexec(conn, command));
    EXPECT_EQ(resets + 4, PQpreparedStatementResets(conn));
    // So are those that put its settings back: DISCARD ALL and RESET, whatever it resets; a SET, also of the session's
    // authorization, puts nothing back.
    const unsigned int settingResets = PQsessionSettingResets(conn);
    for (const char* command : {"DISCARD ALL", "RESET ALL", "RESET search_path", "SET SESSION AUTHORIZATION DEFAULT",
                                "RESET SESSION AUTHORIZATION", "SET search_path TO DEFAULT"})
        PQclear(PQexec(conn, command));
    EXPECT_EQ(settingResets + 4, PQsessionSettingResets(conn));
    PQfinish(conn);
}

TEST(LiveServer, SingleRowModeDeliversRowsOneByOne)
{
    REQUIRE_PG_SERVER();
    pg_conn* conn = connectTcp(pg);
    ASSERT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn);
    ASSERT_EQ(PQsendQuery(conn, "SELECT g FROM generate_series(1,3) g"), 1);
    ASSERT_EQ(PQsetSingleRowMode(conn), 1);
    for (int i = 1; i <= 3; i++)
    {
        pg_result* res = PQgetResult(conn);
        ASSERT_EQ(PQresultStatus(res), RESULT_SINGLE_TUPLE);
        EXPECT_EQ(PQntuples(res), 1);
        EXPECT_EQ(std::string(PQgetvalue(res, 0, 0)), std::to_string(i));
        PQclear(res);
    }
    pg_result* res = PQgetResult(conn);
    EXPECT_EQ(PQresultStatus(res), RESULT_TUPLES_OK);
    EXPECT_EQ(PQntuples(res), 0);
    PQclear(res);
    EXPECT_EQ(PQgetResult(conn), nullptr);
    PQfinish(conn);
}

TEST(LiveServer, CopyOutIsDrainedByTheNextCommand)
{
    REQUIRE_PG_SERVER();
    pg_conn* conn = connectTcp(pg);
    ASSERT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn);
    pg_result* res = PQexec(conn, "COPY (SELECT g FROM generate_series(1,1000) g) TO STDOUT");
    EXPECT_EQ(PQresultStatus(res), RESULT_COPY_OUT);
    PQclear(res);
    res = PQexec(conn, "SELECT 'after copy'");
    ASSERT_EQ(PQresultStatus(res), RESULT_TUPLES_OK) << PQresultErrorMessage(res);
    EXPECT_STREQ(PQgetvalue(res, 0, 0), "after copy");
    PQclear(res);
    PQfinish(conn);
}
// Abandoned copies against the server: a COPY FROM STDIN fails with the reason (simple and extended, whose Sync ends
// the server's error), a COPY TO STDOUT of 200,000 rows is read away, each time with the server's own outcome, then
// the end of the command; the next command runs, and the table took no row.
TEST(LiveServer, AbandonedCopiesEndWithTheServersOutcome)
{
    REQUIRE_PG_SERVER();
    pg_conn* conn = connectTcp(pg);
    ASSERT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn);
    pg_result* res = PQexec(conn, "CREATE TEMP TABLE abandoned (v int)");
    ASSERT_EQ(PQresultStatus(res), RESULT_COMMAND_OK) << PQresultErrorMessage(res);
    PQclear(res);
    struct Case
    {
        const char* sql;
        bool extended;
        ExecStatusType copy;
        ExecStatusType outcome;
        const char* text; // of the outcome: its error, or its command tag
    };
    const Case cases[] = {
        {"COPY abandoned FROM STDIN", false, RESULT_COPY_IN, RESULT_FATAL_ERROR, "COPY from stdin failed: no data"},
        {"COPY abandoned FROM STDIN", true, RESULT_COPY_IN, RESULT_FATAL_ERROR, "COPY from stdin failed: no data"},
        {"COPY (SELECT g FROM generate_series(1, 200000) g) TO STDOUT", false, RESULT_COPY_OUT, RESULT_COMMAND_OK,
         "200000"},
        {"COPY (SELECT g FROM generate_series(1, 200000) g) TO STDOUT", true, RESULT_COPY_OUT, RESULT_COMMAND_OK,
         "200000"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.sql) + (c.extended ? " (extended)" : ""));
        ASSERT_EQ(c.extended ? PQsendQueryParams(conn, c.sql, 0, nullptr, nullptr, nullptr, nullptr, 0)
                             : PQsendQuery(conn, c.sql),
                  1);
        res = PQgetResult(conn);
        EXPECT_EQ(PQresultStatus(res), c.copy) << PQresultErrorMessage(res);
        PQclear(res);
        ASSERT_EQ(PQabandonCopy(conn, "no data"), 1);
        res = PQgetResult(conn);
        ASSERT_EQ(PQresultStatus(res), c.outcome) << PQresultErrorMessage(res);
        const std::string text = c.outcome == RESULT_FATAL_ERROR ? PQresultErrorMessage(res) : PQcmdTuples(res);
        EXPECT_NE(text.find(c.text), std::string::npos) << text;
        PQclear(res);
        EXPECT_EQ(PQgetResult(conn), nullptr);
        res = PQexec(conn, "SELECT count(*) FROM abandoned");
        ASSERT_EQ(PQresultStatus(res), RESULT_TUPLES_OK) << PQresultErrorMessage(res);
        EXPECT_STREQ(PQgetvalue(res, 0, 0), "0");
        PQclear(res);
    }
    PQfinish(conn);
}
} // namespace
