// The driver's connection connecting in-process to the test service: the session it opens and names, the answers
// it records, a second connect of the same object, the read-only key and the identity login with a token.
#include "DSI/DSIDriverFactory.h"
#include "DSI/DSIDriverSingleton.h"
#include "DSI/DSITestSupport.h"
#include "DSI/IDriver.h"
#include "DSI/IEnvironment.h"
#include "DriverSupport/DSLogger.h"
#include "PostgreSQLODBC/API/VUDClient.h"
#include "PostgreSQLODBC/Core/VUDConnection.h"
#include "PostgreSQLODBC/Core/VUDProductUtils.h"
#include "PostgreSQLODBC/DataEngine/VUDQueryExecutor.h"
#include "PostgreSQLODBC/DataEngine/VUDResultSet.h"
#include "PostgreSQLODBC/service/ClientServiceSupport.h"
#include "PostgreSQLODBC/support/EmptyParameterSet.h"
#include "Support/AttributeData.h"
#include "Support/ErrorException.h"
#include "libpq/pq_fe.h"

#include <sqlext.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace Ovrin;
using namespace Ovrin::PostgreSQLODBC;
using Ovrin::Support::ovrin_wstring;
using namespace ClientServiceTest;

namespace connection_connect_test
{
class ConnectionConnect : public ClientService
{
protected:
    void SetUp() override
    {
        ClientService::SetUp();
        Support::Platform::InitializePlatform(false, Support::Platform::ODBC);
        Support::OvrinSettingReader::InitializeInstance(ovrin_wstring(L"ovrin.ini"), ovrin_wstring(L"OVRININI"),
                                                        ovrin_wstring(L"Driver"));
        m_driver = DSI::DSIDriverFactory(m_instanceId);
        DSI::DSIDriverSingleton::SetInstance(m_driver.Get(), m_instanceId);
        m_environment = m_driver->CreateEnvironment();
        m_connection = m_environment->CreateConnection();
    }
    void TearDown() override
    {
        m_connection.Reset();
        m_environment.Reset();
        DSI::DSIDriverSingleton::SetInstance(nullptr, 0);
        m_driver.Reset();
        Support::OvrinSettingReader::Finalize();
        Support::Platform::UninitializePlatform();
    }

    /// The service's keys over TLS to "localhost" with the test CA, no TLS mode given.
    DSI::DSIConnSettingRequestMap Keys() const
    {
        DSI::DSIConnSettingRequestMap keys;
        const auto put = [&](const wchar_t* in_key, const std::string& in_value)
        { keys[ovrin_wstring(in_key)] = Support::Variant(ovrin_wstring::CreateFromUTF8(in_value)); };
        put(L"Server", "localhost");
        put(L"Port", Env("ZELVANE_PORT"));
        put(L"Database", Env("ZELVANE_DATABASE"));
        put(L"UID", Env("ZELVANE_USER"));
        put(L"PWD", Env("ZELVANE_PASSWORD"));
        put(L"SSLCertPath", Env("ZELVANE_CA_FILE"));
        return keys;
    }

    VUDConnection& Connection() { return static_cast<VUDConnection&>(*m_connection); }

    /// The first value of the text's first row, run through the connection's client as an execution of its own (a
    /// statement of the application: the closes that wait go at the head of its message group); "<failed>" without
    /// rows.
    std::string Scalar(const std::string& in_sql)
    {
        VUDClient& client = *Connection().GetClient();
        const std::int32_t number = client.NextExecutionNumber();
        VUDResultSetPtr rows = client.ExecuteDirect(in_sql, number, false);
        const pg_result* result = rows ? rows->GetPGResult() : nullptr;
        std::string value =
            RESULT_TUPLES_OK == PQresultStatus(result) && PQntuples(result) > 0 ? PQgetvalue(result, 0, 0) : "<failed>";
        rows.reset();
        client.DiscardPendingResults(number);
        client.FinishExecution(number);
        return value;
    }

    std::string Text(DSI::DSIConnPropertyKey in_key) const
    {
        return m_connection->GetProperty(in_key)->GetWStringValue()->GetAsUTF8();
    }
    std::uint32_t Number(DSI::DSIConnPropertyKey in_key) const
    {
        const DSI::DSIConnPropertyValue value = m_connection->GetProperty(in_key);
        return Support::ATTR_UINT16 == value->GetType() ? value->GetUInt16Value() : value->GetUInt32Value();
    }

    Support::AutoPtr<DSI::IDriver> m_driver;
    unsigned long m_instanceId = 0;
    Support::AutoPtr<DSI::IEnvironment> m_environment;
    Support::AutoPtr<DSI::IConnection> m_connection;
};

// Without a TLS mode the name "localhost" is verified against the certificate; the session is named with the
// driver's version and the connection answers from it.
TEST_F(ConnectionConnect, DefaultModeAndTheRecordedAnswers)
{
    m_connection->Connect(Keys());
    EXPECT_EQ("verify-full", Connection().GetSettings().m_sslMode);
    const std::string tls =
        m_connection->GetCustomProperty(VUDConnection::TLS_DESCRIPTION_ATTRIBUTE)->GetWStringValue()->GetAsUTF8();
    EXPECT_EQ(0u, tls.rfind("protocol: TLSv1.", 0)) << tls;
    EXPECT_EQ(Support::ATTR_WSTRING, m_connection->GetCustomPropertyType(VUDConnection::TLS_DESCRIPTION_ATTRIBUTE));
    EXPECT_EQ(VUDProductUtils::GetDriverVersionInfo().GetAsUTF8(),
              Scalar("SELECT current_setting('application_name')"));
    EXPECT_EQ("Zelvane", Text(DSI::DSI_CONN_DBMS_NAME));
    EXPECT_EQ(0u, Text(DSI::DSI_CONN_DBMS_VER).rfind("15.0", 0)) << Text(DSI::DSI_CONN_DBMS_VER);
    EXPECT_EQ(Env("ZELVANE_USER"), Text(DSI::DSI_CONN_USER_NAME));
    EXPECT_EQ(0u, Number(DSI::DSI_CONN_MAX_CONCURRENT_ACTIVITIES));
    EXPECT_EQ(31708382u, Number(DSI::DSI_CONN_SUPPORTED_SQL_WCHAR_CONVERSIONS));
    EXPECT_EQ(0u, Number(DSI::DSI_CONN_SUPPORTED_SQL_CHAR_CONVERSIONS));
    EXPECT_EQ(0u, m_connection->GetProperty(DSI::DSI_CONN_CONNECTION_DEAD)->GetUInt32Value());
    EXPECT_EQ("off", Scalar("SHOW default_transaction_read_only"));

    // A second connect of the same object starts from defaults: the keys of the first are gone; the TLS
    // description stays with the object, the prepared-statement names go with the session that had them.
    Connection().AddPreparedStatementName("s_gone");
    EXPECT_EQ(std::vector<std::string>{"s_gone"}, Connection().GetPreparedStatementNames());
    m_connection->Disconnect();
    EXPECT_EQ(nullptr, Connection().GetClient());
    EXPECT_TRUE(m_connection->IsCustomProperty(VUDConnection::TLS_DESCRIPTION_ATTRIBUTE));
    EXPECT_EQ(std::vector<std::string>{}, Connection().GetPreparedStatementNames());
    DSI::DSIConnSettingRequestMap keys = Keys();
    keys[ovrin_wstring(L"UseUnicode")] = Support::Variant(ovrin_wstring(L"0"));
    keys[ovrin_wstring(L"UseMultipleStatements")] = Support::Variant(ovrin_wstring(L"1"));
    keys[ovrin_wstring(L"ReadOnly")] = Support::Variant(ovrin_wstring(L"1"));
    keys[ovrin_wstring(L"SSLmode")] = Support::Variant(ovrin_wstring(L"disable"));
    keys[ovrin_wstring(L"ApplicationName")] = Support::Variant(ovrin_wstring(L"C:\\app's"));
    m_connection->Connect(keys);
    EXPECT_EQ("SSL is either disabled or not used",
              m_connection->GetCustomProperty(16385)->GetWStringValue()->GetAsUTF8());
    EXPECT_EQ("C:\\app's", Scalar("SELECT current_setting('application_name')"));
    EXPECT_EQ(0u, Number(DSI::DSI_CONN_MAX_CONCURRENT_ACTIVITIES));
    EXPECT_EQ(0u, Number(DSI::DSI_CONN_SUPPORTED_SQL_WCHAR_CONVERSIONS));
    EXPECT_EQ(17029087u, Number(DSI::DSI_CONN_SUPPORTED_SQL_CHAR_CONVERSIONS));
    EXPECT_EQ("on", Scalar("SHOW default_transaction_read_only"));
    EXPECT_EQ("Y", Text(DSI::DSI_CONN_DATA_SOURCE_READ_ONLY));
    m_connection->Disconnect();
    EXPECT_EQ(1u, m_connection->GetProperty(DSI::DSI_CONN_CONNECTION_DEAD)->GetUInt32Value());
}

// The connection's list of prepared names holds the statements the server still has: a name joins it at its
// statement's first execution and leaves it when the statement's executor goes, its close sent.
TEST_F(ConnectionConnect, PreparedNamesFollowTheServerStatements)
{
    m_connection->Connect(Keys());
    VUDClient& client = *Connection().GetClient();
    ASSERT_EQ("<failed>", Scalar("create temp table vud_names (v int)")); // a command: no rows
    const auto prepared = [&](std::int32_t in_number)
    {
        auto executor = std::make_unique<VUDQueryExecutor>(
            StatementSetup("insert into vud_names values (" + std::to_string(in_number) + ")", false, false, "c",
                           in_number),
            client, nullptr, &m_log);
        for (int round = 0; round < 2; ++round)
        {
            OvrinTest::EmptyParameterSet none;
            executor->Execute(nullptr, &none, nullptr, nullptr);
        }
        return executor;
    };
    std::unique_ptr<VUDQueryExecutor> first = prepared(11);
    std::unique_ptr<VUDQueryExecutor> second = prepared(12);
    EXPECT_EQ((std::vector<std::string>{"PGODBCStmt-11", "PGODBCStmt-12"}), Connection().GetPreparedStatementNames());
    first.reset();
    EXPECT_EQ(std::vector<std::string>{"PGODBCStmt-12"}, Connection().GetPreparedStatementNames());
    EXPECT_EQ("PGODBCStmt-12", Scalar("select string_agg(name, ',') from pg_prepared_statements"));
    EXPECT_EQ("4", Scalar("select count(*) from vud_names"));
    second.reset();
    EXPECT_EQ(std::vector<std::string>{}, Connection().GetPreparedStatementNames());
    EXPECT_EQ("0", Scalar("select count(*) from pg_prepared_statements"));
    m_connection->Disconnect();
}

// The connection-dead attribute of a connected object follows its session: alive after the connect, dead once the
// service cut the session in the middle of a result.
TEST_F(ConnectionConnect, DeadAfterTheServiceCutTheSession)
{
    DSI::DSIConnSettingRequestMap keys = Keys();
    keys[ovrin_wstring(L"UID")] = Support::Variant(ovrin_wstring(L"fault_close_mid_result"));
    m_connection->Connect(keys);
    EXPECT_EQ(0u, m_connection->GetProperty(DSI::DSI_CONN_CONNECTION_DEAD)->GetUInt32Value());
    VUDClient& client = *Connection().GetClient();
    std::vector<DSI::IParameterSource*> none;
    client.ExecuteDirect("SELECT generate_series(1, 5)", none, 1);
    try
    {
        client.GetNextResult(1);
        ADD_FAILURE() << "the cut went unnoticed";
    }
    catch (const Support::ErrorException& e)
    {
        EXPECT_EQ("08S01", Describe(e).state);
    }
    EXPECT_EQ(1u, m_connection->GetProperty(DSI::DSI_CONN_CONNECTION_DEAD)->GetUInt32Value());
    m_connection->Disconnect();
}

// Transactions through the connection: a COMMIT after a failed statement reports 25S03.
TEST_F(ConnectionConnect, CommitAfterAFailedStatement)
{
    m_connection->Connect(Keys());
    m_connection->SetProperty(DSI::DSI_CONN_AUTOCOMMIT,
                              Support::AutoPtr<Support::AttributeData>(
                                  Support::AttributeData::MakeNewUInt32AttributeData(SQL_AUTOCOMMIT_OFF)));
    m_connection->BeginTransaction();
    VUDClient& client = *Connection().GetClient();
    const std::int32_t number = client.NextExecutionNumber();
    client.BeginStatement(number);
    client.FinishExecution(number);
    Scalar("SELECT 1/0");
    try
    {
        m_connection->Commit();
        ADD_FAILURE() << "the commit of a failed transaction reported success";
    }
    catch (const Support::ErrorException& e)
    {
        EXPECT_EQ("25S03", Describe(e).state);
        EXPECT_EQ("VUDCommitError", Describe(e).key);
    }
    m_connection->BeginTransaction();
    m_connection->Rollback();
}

// A level set before the connect is the session's from its first transaction. A reset puts the attribute back to READ
// COMMITTED and the session with it, and the session's own answers stay: its database (the current catalog), its
// user (both once went back to the empty defaults while the session stayed).
TEST_F(ConnectionConnect, IsolationBeforeTheConnectAndAfterAReset)
{
    const auto level = [](std::uint32_t in_level)
    { return Support::AutoPtr<Support::AttributeData>(Support::AttributeData::MakeNewUInt32AttributeData(in_level)); };
    m_connection->SetProperty(DSI::DSI_CONN_TRANSACTION_ISOLATION, level(SQL_TXN_SERIALIZABLE));
    m_connection->Connect(Keys());
    EXPECT_EQ("serializable", Scalar("SELECT current_setting('transaction_isolation')"));
    m_connection->Reset();
    EXPECT_EQ(static_cast<std::uint32_t>(SQL_TXN_READ_COMMITTED), Number(DSI::DSI_CONN_TRANSACTION_ISOLATION));
    EXPECT_EQ("read committed", Scalar("SELECT current_setting('transaction_isolation')"));
    EXPECT_EQ(Env("ZELVANE_DATABASE"), Text(DSI::DSI_CONN_CURRENT_CATALOG));
    EXPECT_EQ(Env("ZELVANE_USER"), Text(DSI::DSI_CONN_USER_NAME));
    m_connection->Disconnect();
}

// A reset the session refuses (inside a transaction, which the ODBC layer rolls back before it resets) changes
// nothing: the attributes read what the session still runs. It once stored the defaults first and then failed on the
// isolation level, reading READ COMMITTED, autocommit on and read-write while the session ran the open SERIALIZABLE,
// read-only transaction. Outside the transaction the same reset puts the session and the attributes back.
TEST_F(ConnectionConnect, AResetTheSessionRefusesChangesNothing)
{
    const auto number = [](std::uint32_t in_value)
    { return Support::AutoPtr<Support::AttributeData>(Support::AttributeData::MakeNewUInt32AttributeData(in_value)); };
    m_connection->SetProperty(DSI::DSI_CONN_TRANSACTION_ISOLATION, number(SQL_TXN_SERIALIZABLE));
    m_connection->Connect(Keys());
    m_connection->SetProperty(DSI::DSI_CONN_AUTOCOMMIT, number(SQL_AUTOCOMMIT_OFF));
    m_connection->SetProperty(DSI::DSI_CONN_ACCESS_MODE, number(SQL_MODE_READ_ONLY));
    const auto session = [this]
    {
        return Scalar("SELECT current_setting('transaction_isolation') || ' ' || "
                      "current_setting('transaction_read_only')");
    };
    pg_conn* conn = Connection().GetClient()->GetPGConn();
    PQclear(PQexec(conn, "BEGIN"));
    try
    {
        m_connection->Reset();
        ADD_FAILURE() << "reset inside the transaction";
    }
    catch (const Support::ErrorException& e)
    {
        EXPECT_EQ("HY011", Describe(e).state);
    }
    EXPECT_EQ(static_cast<std::uint32_t>(SQL_TXN_SERIALIZABLE), Number(DSI::DSI_CONN_TRANSACTION_ISOLATION));
    EXPECT_EQ(static_cast<std::uint32_t>(SQL_AUTOCOMMIT_OFF), Number(DSI::DSI_CONN_AUTOCOMMIT));
    EXPECT_EQ(static_cast<std::uint32_t>(SQL_MODE_READ_ONLY), Number(DSI::DSI_CONN_ACCESS_MODE));
    EXPECT_EQ("Y", Text(DSI::DSI_CONN_DATA_SOURCE_READ_ONLY));
    EXPECT_EQ("serializable on", session());
    PQclear(PQexec(conn, "ROLLBACK"));
    m_connection->Reset();
    EXPECT_EQ(static_cast<std::uint32_t>(SQL_TXN_READ_COMMITTED), Number(DSI::DSI_CONN_TRANSACTION_ISOLATION));
    EXPECT_EQ(static_cast<std::uint32_t>(SQL_AUTOCOMMIT_ON), Number(DSI::DSI_CONN_AUTOCOMMIT));
    EXPECT_EQ(static_cast<std::uint32_t>(SQL_MODE_READ_WRITE), Number(DSI::DSI_CONN_ACCESS_MODE));
    EXPECT_EQ("N", Text(DSI::DSI_CONN_DATA_SOURCE_READ_ONLY));
    EXPECT_EQ("read committed off", session());
    m_connection->Disconnect();
}

// The identity login with the plug-in JWT makes no cloud call: the token is the answer to the server's token
// request, so it goes out only under a mode that verifies the server. Any other mode is refused before the
// session is opened; a wrong token is the server's refusal, never a password login.
TEST_F(ConnectionConnect, TheJwtLoginSendsItsTokenOnlyToAVerifiedServer)
{
    DSI::DSIConnSettingRequestMap keys = Keys();
    keys.erase(ovrin_wstring(L"PWD"));
    const auto put = [&](const wchar_t* in_key, const std::string& in_value)
    { keys[ovrin_wstring(in_key)] = Support::Variant(ovrin_wstring::CreateFromUTF8(in_value)); };
    put(L"Kelm", "1");
    put(L"plugin_name", "jwt");
    put(L"web_identity_token", Env("ZELVANE_TOKEN"));
    for (const char* mode : {"verify-full", "verify-ca"})
    {
        put(L"SSLmode", mode);
        m_connection->Connect(keys);
        EXPECT_EQ(Env("ZELVANE_USER"), Scalar("SELECT current_user")) << mode;
        m_connection->Disconnect();
    }
    for (const char* mode : {"require", "prefer", "allow", "disable"})
    {
        put(L"SSLmode", mode);
        try
        {
            m_connection->Connect(keys);
            ADD_FAILURE() << mode << ": connected";
        }
        catch (const Support::ErrorException& e)
        {
            EXPECT_EQ("08S01", Describe(e).state) << mode;
            EXPECT_EQ("VUDKelmRequiresVerifiedTls", Describe(e).key) << mode;
        }
        EXPECT_EQ(nullptr, Connection().GetClient()) << mode;
    }
    put(L"SSLmode", "verify-full");
    put(L"web_identity_token", "not-the-token");
    try
    {
        m_connection->Connect(keys);
        ADD_FAILURE() << "connected with a wrong token";
    }
    catch (const Support::ErrorException& e)
    {
        EXPECT_EQ("28P01", Describe(e).state);
    }
}
// The connection log at its most detailed level holds no password, proxy password or token, though the connect
// went through and the settings were written.
TEST_F(ConnectionConnect, LogsHoldNoSecrets)
{
    OvrinTest::TempDir folder;
    DSI::DSIConnSettingRequestMap keys = Keys();
    const auto put = [&](const wchar_t* in_key, const wchar_t* in_value)
    { keys[ovrin_wstring(in_key)] = Support::Variant(ovrin_wstring(in_value)); };
    put(L"LogLevel", L"6");
    put(L"LogPath", ovrin_wstring::CreateFromUTF8(folder.Path()).GetAsPlatformWString().c_str());
    put(L"ProxyUid", L"proxy-user");
    put(L"ProxyPwd", L"proxy-secret-4711");
    put(L"web_identity_token", L"token-secret-4712");
    put(L"password", L"other-secret-4713");
    auto* logger = dynamic_cast<DriverSupport::DSLogger*>(m_connection->GetLog());
    ASSERT_NE(nullptr, logger);
    logger->UpdateLoggingConfigs(keys);
    m_connection->Connect(keys);
    m_connection->Disconnect();

    std::string logs;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
    {
        std::ifstream file(entry.path());
        std::ostringstream text;
        text << file.rdbuf();
        logs += text.str();
    }
    ASSERT_NE(std::string::npos, logs.find("proxy-user")) << "the settings were not logged:\n" << logs;
    for (const std::string& secret : {Env("ZELVANE_PASSWORD"), std::string("proxy-secret-4711"),
                                      std::string("token-secret-4712"), std::string("other-secret-4713")})
        EXPECT_EQ(std::string::npos, logs.find(secret)) << secret;
}
// The TLS mode chosen without a key against listeners whose certificates differ, the minimum TLS version, the
// datashare flag and a wrong password, each through the whole connect.
TEST_F(ConnectionConnect, ListenersAndUsers)
{
    struct Case
    {
        const char* what;
        const char* portVariable;                                 // the listener
        std::vector<std::pair<const wchar_t*, std::string>> keys; // replacing or adding to the service's keys
        const char* failureState;                                 // nullptr: connects
        const char* mode;                                         // the TLS mode of the record
    };
    const Case cases[] = {
        {"host name against a certificate for other names: refused",
         "ZELVANE_PORT_TLS_WILDCARD",
         {},
         "08S01",
         "verify-full"},
        {"IP literal there: the chain alone is checked",
         "ZELVANE_PORT_TLS_WILDCARD",
         {{L"Server", "127.0.0.1"}},
         nullptr,
         "verify-ca"},
        {"explicit verify-ca with the host name",
         "ZELVANE_PORT_TLS_WILDCARD",
         {{L"SSLmode", "verify-ca"}},
         nullptr,
         "verify-ca"},
        {"TLS 1.3 required, 1.2 offered", "ZELVANE_PORT_TLS12", {{L"Min_TLS", "1.3"}}, "08S01", "verify-full"},
        {"TLS 1.2 offered and accepted", "ZELVANE_PORT_TLS12", {}, nullptr, "verify-full"},
        {"wrong password", "ZELVANE_PORT", {{L"PWD", "not-the-password"}}, "28P01", "verify-full"},
        {"datashare user", "ZELVANE_PORT", {{L"UID", "zelvane_datashare"}}, nullptr, "verify-full"},
    };
    for (const Case& c : cases)
    {
        DSI::DSIConnSettingRequestMap keys = Keys();
        keys[ovrin_wstring(L"Port")] = Support::Variant(ovrin_wstring::CreateFromUTF8(Env(c.portVariable)));
        for (const auto& key : c.keys)
            keys[ovrin_wstring(key.first)] = Support::Variant(ovrin_wstring::CreateFromUTF8(key.second));
        std::string state;
        try
        {
            m_connection->Connect(keys);
        }
        catch (const Support::ErrorException& e)
        {
            state = Describe(e).state;
        }
        EXPECT_EQ(c.failureState ? c.failureState : "", state) << c.what;
        EXPECT_EQ(c.mode, Connection().GetSettings().m_sslMode) << c.what;
        if (!c.failureState)
        {
            EXPECT_EQ(std::string(c.what) == "datashare user", Connection().GetSettings().m_datashareEnabled) << c.what;
            m_connection->Disconnect();
        }
    }
}
// A read-only access mode set before connecting makes the session read-only without the ReadOnly key.
TEST_F(ConnectionConnect, AccessModeSetBeforeConnecting)
{
    m_connection->SetProperty(DSI::DSI_CONN_ACCESS_MODE, Support::AutoPtr<Support::AttributeData>(
                                                             Support::AttributeData::MakeNewUInt32AttributeData(1)));
    m_connection->Connect(Keys());
    EXPECT_TRUE(Connection().GetSettings().m_readOnly);
    EXPECT_EQ("on", Scalar("SHOW default_transaction_read_only"));
    m_connection->SetProperty(DSI::DSI_CONN_ACCESS_MODE, Support::AutoPtr<Support::AttributeData>(
                                                             Support::AttributeData::MakeNewUInt32AttributeData(0)));
    EXPECT_EQ("off", Scalar("SHOW default_transaction_read_only"));
    EXPECT_EQ("N", Text(DSI::DSI_CONN_DATA_SOURCE_READ_ONLY));
}
// Native SQL as the server runs it: the rewritten functions and literals give the ODBC results.
TEST_F(ConnectionConnect, NativeSqlOnTheServer)
{
    m_connection->Connect(Keys());
    struct Case
    {
        const wchar_t* sql;
        const char* expected;
    };
    const Case cases[] = {
        {L"SELECT {interval -'1-2' YEAR TO MONTH} = interval '-14 months'", "t"}, // the sign covers both fields
        {L"SELECT {interval -'3 10:20' DAY TO MINUTE} = -(interval '3 days 10:20')", "t"},
        {L"SELECT {interval '3 10:20:30.5' DAY TO SECOND(2,1)} = interval '3 days 10:20:30.5'", "t"},
        {L"SELECT {fn LOCATE('b', 'abcb', 3)}", "4"},
        {L"SELECT {fn LOCATE('b', 'abcb', 5)}", "0"},
        {L"SELECT {fn LOCATE('b', 'abcb')}", "2"},
        {L"SELECT {fn RIGHT('abcdef', 2)}", "ef"},
        {L"SELECT {fn LEFT('abcdef', 2)}", "ab"},
        {L"SELECT {fn INSERT('abcdef', 2, 3, 'XY')}", "aXYef"},
        {L"SELECT {fn CONVERT('12', SQL_INTEGER)} + 1", "13"},
        {L"SELECT {fn DAYOFWEEK({d '2024-02-29'})}", "5"},
        {L"SELECT {fn CONCAT(1, 'a')}", "1a"},
        {L"SELECT {fn HOUR({t '10:30:00'})}", "10"},
    };
    for (const Case& c : cases)
    {
        ovrin_wstring native;
        m_connection->ToNativeSQL(ovrin_wstring(c.sql), native);
        EXPECT_EQ(c.expected, Scalar(native.GetAsUTF8())) << native.GetAsUTF8();
    }
}
} // namespace connection_connect_test
