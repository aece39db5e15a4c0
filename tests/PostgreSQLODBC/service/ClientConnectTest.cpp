// The protocol client's session set-up against the test service: what the start-up packet carries, TLS and plain
// sessions, the proxy, refused and incomplete settings, and the accessors.
#include "PostgreSQLODBC/API/VUDClient.h"
#include "PostgreSQLODBC/API/VUDConnectKeywords.h"
#include "PostgreSQLODBC/service/ClientServiceSupport.h"
#include "Support/ErrorException.h"

#include <dirent.h>

#include <functional>

using namespace Ovrin;
using namespace Ovrin::PostgreSQLODBC;
using namespace Ovrin::Support;
using namespace ClientServiceTest;

namespace client_connect_test
{
/// The number of open file descriptors of this process.
int OpenDescriptors()
{
    int count = 0;
    DIR* dir = opendir("/proc/self/fd");
    while (dir != nullptr && readdir(dir) != nullptr)
        ++count;
    if (dir != nullptr)
        closedir(dir);
    return count;
}

class ClientConnect : public ClientService
{
};

// The start-up packet carries the driver's version, the operating system, no plug-in, protocol version 1 and the
// float-digits option, over TLS verified for "localhost".
TEST_F(ClientConnect, StartupPacketOverTls)
{
    const std::string marker = UniqueMarker();
    m_settings.m_providerName = marker;
    VUDClient client(m_settings, &m_log, nullptr);
    EXPECT_EQ("localhost", client.GetHost().GetAsUTF8());
    const std::vector<std::string> records = StartupRecordsWith(Env("ZELVANE_RECORD_FILE"), marker);
    ASSERT_EQ(1u, records.size());
    const std::string& record = records[0];
    for (const std::string& member : {JsonMember("driver_version", "Norvia Zelvane ODBC Driver 1.6.5.1013"),
                                      JsonMember("os_version", VUDConnectKeywords::GetOsVersion()),
                                      JsonMember("plugin_name", "none"), JsonMember("client_protocol_version", "1"),
                                      JsonMember("options", "-c extra_float_digits=2"), std::string("\"tls\":true")})
        EXPECT_NE(std::string::npos, record.find(member)) << member << "\n" << record;
    EXPECT_EQ(1u, m_log.LinesWith("Server PostgreSQL Type: Norvia Zelvane").size());
    EXPECT_EQ(1u, m_log.LinesWith("os_version: " + VUDConnectKeywords::GetOsVersion()).size());
}

// An IP address goes as hostaddr alone: the chain is checked with "require", never a name.
TEST_F(ClientConnect, IpAddressOverTlsAndPlainSessions)
{
    struct Case
    {
        const char* pins;
        const char* server;
        const char* sslMode;
        const char* tls;
    };
    const Case cases[] = {
        {"an IP literal with the chain checked", "127.0.0.1", "require", "\"tls\":true"},
        {"a plain session on the main listener", "localhost", "disable", "\"tls\":false"},
    };
    for (const Case& c : cases)
    {
        const std::string marker = UniqueMarker();
        m_settings.m_server = c.server;
        m_settings.m_sslMode = c.sslMode;
        m_settings.m_providerName = marker;
        VUDClient client(m_settings, &m_log, nullptr);
        EXPECT_EQ(c.server, client.GetHost().GetAsUTF8()) << c.pins;
        const std::vector<std::string> records = StartupRecordsWith(Env("ZELVANE_RECORD_FILE"), marker);
        ASSERT_EQ(1u, records.size()) << c.pins;
        EXPECT_NE(std::string::npos, records[0].find(c.tls)) << c.pins << "\n" << records[0];
    }
}

// The proxy rows reach the CONNECT proxy, with the Basic credentials the connect sequence made.
TEST_F(ClientConnect, ThroughTheProxyWithBasicCredentials)
{
    const std::size_t before = RecordsOfKind(Env("ZELVANE_RECORD_FILE"), "proxy").size();
    m_settings.m_proxyHost = "127.0.0.1";
    m_settings.m_proxyPort = std::stoi(Env("ZELVANE_PROXY_OK_PORT"));
    m_settings.m_proxyCredentials = "cHJveHl1c2VyOnByb3h5cHc="; // proxyuser:proxypw
    const std::string marker = UniqueMarker();
    m_settings.m_providerName = marker;
    VUDClient client(m_settings, &m_log, nullptr);
    ASSERT_EQ(1u, StartupRecordsWith(Env("ZELVANE_RECORD_FILE"), marker).size());
    bool seen = false;
    const std::vector<std::string> proxies = RecordsOfKind(Env("ZELVANE_RECORD_FILE"), "proxy");
    for (std::size_t i = before; i < proxies.size(); ++i)
        seen = seen || proxies[i].find("Proxy-Authorization: Basic cHJveHl1c2VyOnByb3h5cHc=") != std::string::npos;
    EXPECT_TRUE(seen) << "no proxy request with the credentials among " << proxies.size() - before;
}

// Missing settings name the connection key; with the identity login on only the database is checked.
TEST_F(ClientConnect, EmptyRequiredSettings)
{
    struct Case
    {
        const char* key;
        std::function<void(VUDSettings&)> change;
    };
    const Case cases[] = {
        {"UID", [](VUDSettings& s) { s.m_user.clear(); }},
        {"PWD", [](VUDSettings& s) { s.m_password.clear(); }},
        {"Server", [](VUDSettings& s) { s.m_server.clear(); }},
        {"Database", [](VUDSettings& s) { s.m_database.clear(); }},
        {"Database", // checked with the identity login on as well
         [](VUDSettings& s)
         {
             s.m_kelmAuthentication = true;
             s.m_user.clear();
             s.m_database.clear();
         }},
    };
    for (const Case& c : cases)
    {
        VUDSettings settings = m_settings;
        c.change(settings);
        try
        {
            VUDClient client(settings, &m_log, nullptr);
            ADD_FAILURE() << c.key << ": connected";
        }
        catch (const ErrorException& e)
        {
            const ClientFailure failure = Describe(e);
            EXPECT_EQ("HY000", failure.state) << c.key;
            EXPECT_EQ("VUDEmptyKeyError", failure.key) << c.key;
            EXPECT_EQ(std::vector<std::string>{c.key}, failure.params) << c.key;
        }
    }
}

// A refused login reports the server's state and leaves no socket open.
TEST_F(ClientConnect, WrongPasswordLeavesNothingOpen)
{
    m_settings.m_password = "not-the-password";
    const int before = OpenDescriptors();
    try
    {
        VUDClient client(m_settings, &m_log, nullptr);
        ADD_FAILURE() << "connected";
    }
    catch (const ErrorException& e)
    {
        const ClientFailure failure = Describe(e);
        EXPECT_EQ("28P01", failure.state);
        EXPECT_EQ("VUDConnectionError", failure.key);
        ASSERT_EQ(1u, failure.params.size());
        EXPECT_EQ(0u, failure.params[0].find("[SQLState 28P01] ")) << failure.params[0];
    }
    EXPECT_EQ(before, OpenDescriptors());
}

// A database value that reads like a connection string stays a database name: it cannot move the session (and
// its password) to another listener without TLS; the configured server is asked for a database of that whole name.
TEST_F(ClientConnect, DatabaseValueCannotRedirect)
{
    const std::string marker = UniqueMarker();
    m_settings.m_providerName = marker;
    const std::string database =
        Env("ZELVANE_DATABASE") + " host=127.0.0.1 port=" + Env("ZELVANE_PORT_SSL_OFF") + " sslmode=disable";
    m_settings.m_database = database;
    try
    {
        VUDClient client(m_settings, &m_log, nullptr);
        ADD_FAILURE() << "connected";
    }
    catch (const ErrorException& e)
    {
        const ClientFailure failure = Describe(e);
        EXPECT_EQ("3D000", failure.state) << failure.params[0]; // no such database, said by the configured server
    }
    const std::vector<std::string> records = StartupRecordsWith(Env("ZELVANE_RECORD_FILE"), marker);
    ASSERT_EQ(1u, records.size());
    EXPECT_NE(std::string::npos, records[0].find(JsonMember("database", database))) << records[0];
    EXPECT_NE(std::string::npos, records[0].find("\"tls\":true")) << records[0];
    EXPECT_NE(std::string::npos, records[0].find(JsonMember("listener", "main"))) << records[0];
}

// A minimum of TLS 1.3 refuses a server that offers at most TLS 1.2; a minimum of 1.2 connects to it.
TEST_F(ClientConnect, MinimumTlsAgainstATls12Listener)
{
    m_settings.m_port = std::stoi(Env("ZELVANE_PORT_TLS12"));
    m_settings.m_minTls = DriverSupport::DS_TLS_1_3;
    try
    {
        VUDClient client(m_settings, &m_log, nullptr);
        ADD_FAILURE() << "connected with a minimum of TLS 1.3";
    }
    catch (const ErrorException& e)
    {
        const ClientFailure failure = Describe(e);
        EXPECT_EQ("VUDConnectionError", failure.key);
        ASSERT_EQ(1u, failure.params.size());
        EXPECT_NE(std::string::npos, failure.params[0].find("SSL")) << failure.params[0];
    }
    m_settings.m_minTls = DriverSupport::DS_TLS_1_2;
    VUDClient client(m_settings, &m_log, nullptr);
    EXPECT_EQ("TLSv1.2", std::string(PQsslAttribute(client.GetPGConn(), "protocol")));
}

TEST_F(ClientConnect, ServerVersionAndProtocolVersions)
{
    struct Case
    {
        const char* pins;
        const char* user; // nullptr: the main user
        std::int32_t clientVersion;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"version 1 by default", nullptr, 1, 1},
        {"version 2 when the client asks for it", nullptr, 2, 2},
        {"a server forced to version 0", "zelvane_v0", 1, 0},
    };
    for (const Case& c : cases)
    {
        VUDSettings settings = m_settings;
        if (c.user != nullptr)
            settings.m_user = c.user;
        settings.m_clientProtocolVersion = c.clientVersion;
        VUDClient client(settings, &m_log, nullptr);
        EXPECT_EQ(c.expected, client.GetExtendedProtocolVersion()) << c.pins;
        EXPECT_EQ(1, client.GetDbmsFlavor()) << c.pins;
        EXPECT_EQ(0u, client.GetDatabaseVersion().GetAsUTF8().find("15.0.")) << client.GetDatabaseVersion().GetAsUTF8();
        EXPECT_EQ(m_settings.m_database, client.GetDatabase().GetAsUTF8()) << c.pins;
    }
}
} // namespace client_connect_test
