// Cancelling a running query through the test service, directly and through its CONNECT proxy.
#include "ServiceSupport/ZelvaneService.h"

#include "libpq/pq_conn.h"
#include "libpq/pq_fe.h"
#include "libpq/support/TestConnections.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace
{
using namespace LibpqTest;

// The changes are laid over these defaults, so a case lists only what differs. sslrootcert names a
// path where no file is expected, so these logins do not depend on a root certificate.
Pairs frontLogin(const ZelvaneService* svc, const Pairs& changes = {})
{
    return withChanges({{"host", "127.0.0.1"},
                        {"port", svc->env("ZELVANE_PORT")},
                        {"user", "zelvane"},
                        {"password", svc->env("ZELVANE_PASSWORD")},
                        {"dbname", svc->env("ZELVANE_DATABASE")},
                        {"sslrootcert", "/nonexistent/root.crt"}},
                       changes);
}

// Waits until the server runs the statement on the session with that backend process id.
bool waitUntilRunning(pg_conn* monitor, int pid)
{
    // Both conditions on the statement are needed: for an idle session pg_stat_activity still
    // shows the text of its last query, so the text alone would not prove that the sleep is
    // running.
    std::string sql = "SELECT count(*) FROM pg_stat_activity WHERE pid = " + std::to_string(pid) +
                      " AND state = 'active' AND query LIKE 'SELECT pg_sleep%'";
    // At most 400 polls 50 ms apart, so about 20 seconds plus the time of the queries before the
    // wait gives up.
    for (int i = 0; i < 400; i++)
    {
        pg_result* res = PQexec(monitor, sql.c_str());
        // The status is tested first, so a failed query counts as "not running" and its missing
        // row is not read. The value belongs to res and has to be compared before PQclear.
        bool running = PQresultStatus(res) == RESULT_TUPLES_OK && std::string(PQgetvalue(res, 0, 0)) == "1";
        PQclear(res);
        if (running)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

TEST(ServiceCancel, StopsARunningSleep)
{
    REQUIRE_ZELVANE_SERVICE();
    struct Case
    {
        Pairs changes;
        const char* pins;
    } cases[] = {
        {{}, "straight to the front"},
        {{{"proxyhost", "127.0.0.1"}, {"proxyport", svc->env("ZELVANE_PROXY_OK_PORT")}}, "through the CONNECT proxy"},
    };
    // A second session has to do the watching, because the session under test is busy with its
    // sleep. It serves both cases.
    pg_conn* monitor = connectWith(frontLogin(svc));
    ASSERT_EQ(PQstatus(monitor), CONNECTION_OK) << PQerrorMessage(monitor);
    for (const Case& c : cases)
    {
        pg_conn* conn = connectWith(frontLogin(svc, c.changes));
        ASSERT_EQ(PQstatus(conn), CONNECTION_OK) << c.pins << ": " << PQerrorMessage(conn);
        // PQsendQuery returns once the statement is handed over; PQexec would block here until the
        // sleep had ended.
        ASSERT_EQ(PQsendQuery(conn, "SELECT pg_sleep(10)"), 1);
        EXPECT_EQ(PQtransactionStatus(conn), TRANS_ACTIVE);
        // A cancel request that arrives before the statement runs has no effect, and the sleep
        // would then last its full 10 seconds and succeed. be_pid has to be the pid that
        // pg_stat_activity lists, or the wait returns false.
        ASSERT_TRUE(waitUntilRunning(monitor, conn->be_pid)) << c.pins;

        int delivered = 0;
        char errbuf[256] = "";
        // The request goes out from a second thread while this one blocks in PQgetResult. The
        // lambda writes delivered and errbuf by reference, so they may be read only after the
        // join.
        std::thread canceller(
            [&]
            {
                pg_cancel* cancel = PQgetCancel(conn);
                // A return of 1 means only that the request was sent, not that it stopped
                // anything; the SQLSTATE check below proves the effect.
                delivered = PQcancel(cancel, errbuf, sizeof(errbuf));
                PQfreeCancel(cancel);
            });
        pg_result* res = PQgetResult(conn);
        canceller.join();
        EXPECT_EQ(delivered, 1) << c.pins << ": " << errbuf;
        EXPECT_EQ(PQresultStatus(res), RESULT_FATAL_ERROR) << c.pins;
        // The field points into res, so it is compared before PQclear. 57014 is PostgreSQL's code
        // for a cancelled query.
        const char* sqlstate = PQresultErrorField(res, PG_DIAG_SQLSTATE);
        EXPECT_STREQ(sqlstate, "57014") << c.pins << ": " << PQresultErrorMessage(res);
        EXPECT_STREQ(PQresultErrorMessage(res), "ERROR:  canceling statement due to user request\n");
        PQclear(res);
        // The null result ends the sleep's results and leaves the connection idle, ready for the
        // next statement.
        EXPECT_EQ(PQgetResult(conn), nullptr);
        pg_result* after = PQexec(conn, "SELECT 1");
        EXPECT_EQ(PQresultStatus(after), RESULT_TUPLES_OK) << c.pins << ": the session goes on";
        PQclear(after);
        PQfinish(conn);
    }
    PQfinish(monitor);
}
} // namespace
