// The connection's session statements against the test service: the application name under both settings of
// standard_conforming_strings, the read-only switch, transactions with a failed statement, the liveness check after
// a cut, the TLS description and the closing of prepared statements.
#include "PostgreSQLODBC/API/VUDClient.h"
#include "PostgreSQLODBC/Core/VUDProductUtils.h"
#include "PostgreSQLODBC/Core/VUDSessionCommands.h"
#include "PostgreSQLODBC/service/ClientServiceSupport.h"
#include "Support/ErrorException.h"
#include "libpq/pq_fe.h"

#include <string>
#include <vector>

using namespace Ovrin;
using namespace Ovrin::PostgreSQLODBC;
using namespace ClientServiceTest;

namespace session_commands_test
{
class SessionCommands : public ClientService
{
protected:
    /// The first cell of a statement run outside the client's execution lock.
    static std::string Scalar(VUDClient& in_client, const std::string& in_sql)
    {
        pg_result* result = PQexec(in_client.GetPGConn(), in_sql.c_str());
        std::string value = RESULT_TUPLES_OK == PQresultStatus(result) && PQntuples(result) > 0
                                ? PQgetvalue(result, 0, 0)
                                : "<" + std::string(PQerrorMessage(in_client.GetPGConn())) + ">";
        PQclear(result);
        return value;
    }
};

// The name reads back whole whether the server takes backslashes in '...' as escapes or not; a name with ";" and
// an empty name give the driver's version text.
TEST_F(SessionCommands, ApplicationNameUnderBothStringSettings)
{
    const std::string version = VUDProductUtils::GetDriverVersionInfo().GetAsUTF8();
    struct Case
    {
        const char* name;
        std::string expected;
    };
    const Case cases[] = {
        {"", version},                        // no ApplicationName: the version text
        {"report tool", "report tool"},       // plain
        {"O'Brien's app", "O'Brien's app"},   // apostrophes doubled
        {"C:\\tools\\app", "C:\\tools\\app"}, // backslashes read as written
        {"ends in \\", "ends in \\"},         // a final backslash does not swallow the closing quote
        {"\\'; SELECT 1; --", version},       // ";" is never sent: the version text
        {"caf\xc3\xa9", "caf??"},             // sent whole; the server keeps printable ASCII only
    };
    for (const char* conforming : {"on", "off"})
    {
        for (const Case& c : cases)
        {
            VUDClient client(m_settings, &m_log, nullptr);
            ASSERT_EQ(conforming, Scalar(client, std::string("SELECT set_config('standard_conforming_strings', '") +
                                                     conforming + "', false)"));
            VUDSettings settings = m_settings;
            settings.m_sessionApplicationName = c.name;
            VUDSessionCommands::SetDriverVersion(client, settings, &m_log);
            EXPECT_EQ(c.expected, Scalar(client, "SELECT current_setting('application_name')"))
                << c.name << " with standard_conforming_strings " << conforming;
        }
    }
}

// "SET readonly" reaches the server as the default read-only mode of transactions; without a session it is
// only logged.
TEST_F(SessionCommands, ReadOnlySwitch)
{
    VUDClient client(m_settings, &m_log, nullptr);
    VUDSessionCommands::SetReadOnly(&client, true, &m_log);
    EXPECT_EQ("on", Scalar(client, "SHOW default_transaction_read_only"));
    EXPECT_EQ(1u, m_log.LinesWith("Query executed: SET readonly = true").size());
    VUDSessionCommands::SetReadOnly(&client, false, &m_log);
    EXPECT_EQ("off", Scalar(client, "SHOW default_transaction_read_only"));

    VUDSessionCommands::SetReadOnly(nullptr, true, &m_log);
    EXPECT_EQ(1u, m_log
                      .LinesWith("Query is not executed because connection has not been established: "
                                 "SET readonly = true")
                      .size());
}

// In manual-commit mode a statement begins the transaction when the server holds none, whoever ended the last one
// (the driver's COMMIT or ROLLBACK, the application's own COMMIT); in autocommit mode none. A COMMIT or ROLLBACK
// without a transaction sends nothing. A COMMIT after a failed statement goes through (the transaction is over) yet
// reports 25S03 "VUDCommitError", since the server rolled the work back.
TEST_F(SessionCommands, TransactionsBegunByTheStatementsAndTheFailedCommit)
{
    VUDClient client(m_settings, &m_log, nullptr);
    Scalar(client, "CREATE TEMP TABLE t_commit (i int)");
    const auto beginStatement = [&]
    {
        const std::int32_t number = client.NextExecutionNumber();
        client.BeginStatement(number);
        client.FinishExecution(number);
        return PQtransactionStatus(client.GetPGConn());
    };
    EXPECT_EQ(TRANS_IDLE, beginStatement()) << "autocommit begins nothing";
    client.SetManualCommit(true);
    EXPECT_EQ(TRANS_INTRANS, beginStatement());
    Scalar(client, "INSERT INTO t_commit VALUES (1)");
    EXPECT_EQ(TRANS_INTRANS, beginStatement());
    VUDSessionCommands::Commit(client);
    EXPECT_EQ(TRANS_IDLE, PQtransactionStatus(client.GetPGConn()));

    // The application's own COMMIT ends the transaction: the next statement begins another, which a rollback ends.
    EXPECT_EQ(TRANS_INTRANS, beginStatement());
    Scalar(client, "INSERT INTO t_commit VALUES (2)");
    Scalar(client, "COMMIT");
    EXPECT_EQ(TRANS_INTRANS, beginStatement());
    Scalar(client, "INSERT INTO t_commit VALUES (3)");
    VUDSessionCommands::Rollback(client);
    EXPECT_EQ("2", Scalar(client, "SELECT count(*) FROM t_commit"));
    VUDSessionCommands::Rollback(client);
    VUDSessionCommands::Commit(client);
    EXPECT_EQ(TRANS_IDLE, PQtransactionStatus(client.GetPGConn()));

    EXPECT_EQ(TRANS_INTRANS, beginStatement());
    Scalar(client, "INSERT INTO t_commit VALUES (4)");
    Scalar(client, "SELECT 1/0");
    EXPECT_EQ(TRANS_INERROR, PQtransactionStatus(client.GetPGConn()));
    try
    {
        VUDSessionCommands::Commit(client);
        ADD_FAILURE() << "the commit of a failed transaction reported success";
    }
    catch (const Support::ErrorException& e)
    {
        const ClientFailure failure = Describe(e);
        EXPECT_EQ("25S03", failure.state);
        EXPECT_EQ("VUDCommitError", failure.key);
    }
    EXPECT_EQ(TRANS_IDLE, PQtransactionStatus(client.GetPGConn()));
    EXPECT_EQ("2", Scalar(client, "SELECT count(*) FROM t_commit"));
}

// Alive while the session is good; dead once the service cut it in the middle of a result.
TEST_F(SessionCommands, ConnectionDeadAfterTheCut)
{
    VUDClient alive(m_settings, &m_log, nullptr);
    EXPECT_FALSE(VUDSessionCommands::IsConnectionDead(alive, &m_log));
    EXPECT_EQ(1u, m_log.LinesWith("Current connection status: CONNECTION_OK (pqReadReady: 0)").size());

    m_settings.m_user = "fault_close_mid_result";
    VUDClient client(m_settings, &m_log, nullptr);
    std::vector<DSI::IParameterSource*> none;
    client.ExecuteDirect("SELECT generate_series(1, 5)", none, 1);
    try
    {
        client.GetNextResult(1);
        ADD_FAILURE() << "the cut went unnoticed";
    }
    catch (const Support::ErrorException&)
    {
    }
    EXPECT_TRUE(VUDSessionCommands::IsConnectionDead(client, &m_log));
    EXPECT_EQ(1u, m_log.LinesWith("Current connection status: CONNECTION_BAD").size());
}

TEST_F(SessionCommands, TlsDescription)
{
    VUDClient tls(m_settings, &m_log, nullptr);
    const std::string text = VUDSessionCommands::DescribeTls(tls, m_settings.m_sslMode).GetAsUTF8();
    EXPECT_EQ(0u, text.rfind("protocol: TLSv1.", 0)) << text;
    for (const char* part : {", cipher: ", ", bits: ", ", compression: "})
        EXPECT_NE(std::string::npos, text.find(part)) << text;

    m_settings.m_sslMode = "disable";
    VUDClient plain(m_settings, &m_log, nullptr);
    EXPECT_EQ("SSL is either disabled or not used",
              VUDSessionCommands::DescribeTls(plain, m_settings.m_sslMode).GetAsUTF8());
}

TEST_F(SessionCommands, ClosesRecordedPreparedStatements)
{
    VUDClient client(m_settings, &m_log, nullptr);
    for (const char* name : {"s_one", "s_two"})
        PQclear(PQprepare(client.GetPGConn(), name, "SELECT 1", 0, nullptr));
    ASSERT_EQ("2", Scalar(client, "SELECT count(*) FROM pg_prepared_statements"));
    VUDSessionCommands::ClosePreparedStatements(client, {"s_one", "s_two", "s_never_prepared"});
    EXPECT_EQ("0", Scalar(client, "SELECT count(*) FROM pg_prepared_statements"));
}
} // namespace session_commands_test
