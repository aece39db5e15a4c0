// The common connection over a connection of the test's own: the file DSN merged from a temporary home folder, the
// ConfigValToTest outcomes, the sensitive names, the identifier length limits across a reset, ignored transactions
// and the keys reported to a browse-connect request.
#include "DSI/DSIConnPropertyKey.h"
#include "DriverSupport/Core/DSConnectionSettingProperties.h"
#include "DriverSupport/DSMessageKeys.h"
#include "DriverSupport/DSODBCSemantics.h"
#include "DriverSupportTestSupport.h"
#include "Support/AttributeData.h"
#include "Support/ErrorException.h"
#include "Support/SettingsTestUtilities.h"

#include <gtest/gtest.h>

using namespace Ovrin;
using namespace Ovrin::DriverSupport;
using namespace Ovrin::Support;
using OvrinTest::SettingsRequest;

namespace common_connection_test
{
class CommonConnectionTest : public OvrinTest::DriverSupportTest
{
protected:
    /// The thrown key and parameters of a connect with these settings ("<nothing thrown>" when it connected).
    std::string Connect(const std::map<std::string, std::string>& in_settings)
    {
        return OvrinTest::ThrownKeyAndParams([&] { m_connection->Connect(SettingsRequest(in_settings)); });
    }

    /// The settings HandleConnect received, "key=value|..." in the map's order; "<not connected>" without a connect.
    std::string Connected() const
    {
        return m_connection->connectedWith ? OvrinTest::DumpSettings(*m_connection->connectedWith) : "<not connected>";
    }

    unsigned short Property(DSI::DSIConnPropertyKey in_key) const
    {
        return m_connection->GetProperty(in_key)->GetUInt16Value();
    }

    /// The warnings the connection logged.
    std::vector<std::string> Warnings() const
    {
        std::vector<std::string> warnings;
        for (const std::string& line : m_connection->log.lines)
        {
            if (0 == line.rfind("WARNING:", 0))
                warnings.push_back(line.substr(8));
        }
        return warnings;
    }
};

// "ConfigsFromFileDSN" takes the listed keys from the section "ODBC" of the file DSN (the section written in lower
// case there): the file's value replaces the connection's under the connection's spelling, and a key the file lacks
// keeps the connection's value. A name without "/" is looked for as ./a.dsn, then in the home folder as ~/.a.dsn.
TEST_F(CommonConnectionTest, FileDsnMergesTheListedKeys)
{
    OvrinTest::TempDir home;
    OvrinTest::ScopedEnv homeVariable("HOME", home.Path());
    OvrinTest::WriteFile(home.Path() + ".a.dsn", "[other]\nDatabase=wrong\n[odbc]\ndatabase=dev\nPort=5440\n");

    EXPECT_EQ("<nothing thrown>", Connect({{"DataBase", "prod"},
                                           {"Server", "host1"},
                                           {"ConfigsFromFileDSN", " Server , Database,Port "},
                                           {"FILEDSN", " a.dsn "}}));
    EXPECT_EQ("ConfigsFromFileDSN= Server , Database,Port |DataBase=dev|FILEDSN= a.dsn |Port=5440|Server=host1",
              Connected());
}

TEST_F(CommonConnectionTest, FileDsnThatIsNotConfiguredChangesNothing)
{
    OvrinTest::TempDir home;
    OvrinTest::ScopedEnv homeVariable("HOME", home.Path());
    OvrinTest::WriteFile(home.Path() + "b.dsn", "[ODBC]\nDatabase=dev\n");
    const std::string pathFile = home.Path() + "b.dsn";
    struct Case
    {
        std::map<std::string, std::string> settings;
        const char* why;
    };
    const Case cases[] = {
        {{{"ConfigsFromFileDSN", "Database"}}, "no FILEDSN or FILEDSNPATH"},
        {{{"ConfigsFromFileDSN", "Database"}, {"FILEDSN", "  "}, {"FILEDSNPATH", pathFile}},
         "a blank FILEDSN hides FILEDSNPATH"},
        {{{"ConfigsFromFileDSN", " "}, {"FILEDSN", pathFile}}, "a blank list"},
        {{{"ConfigsFromFileDSN", "Database"}, {"FILEDSN", home.Path() + "missing.dsn"}}, "a file that does not open"},
        {{{"ConfigsFromFileDSN", "Server"}, {"FILEDSN", pathFile}}, "no listed key in the file"},
    };
    for (const Case& c : cases)
    {
        std::map<std::string, std::string> settings = c.settings;
        settings["Database"] = "prod";
        m_connection->connectedWith.reset();
        EXPECT_EQ("<nothing thrown>", Connect(settings)) << c.why;
        EXPECT_EQ(OvrinTest::DumpSettings(OvrinTest::Settings(settings)), Connected()) << c.why;
    }
    std::map<std::string, std::string> byPath = {
        {"ConfigsFromFileDSN", "Database"}, {"FILEDSNPATH", pathFile}, {"Database", "prod"}};
    EXPECT_EQ("<nothing thrown>", Connect(byPath));
    EXPECT_NE(std::string::npos, Connected().find("Database=dev")) << "FILEDSNPATH is read without FILEDSN";
}

// A non-empty "ConfigValToTest" always fails the connect, before the driver logs in; a secret is refused rather
// than echoed into the diagnostic, also for names beyond the library's list (SessionToken, web_identity_token).
TEST_F(CommonConnectionTest, ConfigValToTestOutcomes)
{
    struct Case
    {
        std::map<std::string, std::string> settings;
        const char* expected;
    };
    const Case cases[] = {
        {{{"ConfigValToTest", " Database "}, {"Database", "dev"}}, "DSConfigValTest|Database|dev"},
        {{{"ConfigValToTest", "Server"}}, "DSTestConfigNotPassedInError|Server"},
        {{{"ConfigValToTest", "PWD"}, {"PWD", "s3cret"}}, "DSSensitiveConfigUsedInTestError|PWD"},
        {{{"ConfigValToTest", "password"}, {"Password", "s3cret"}}, "DSSensitiveConfigUsedInTestError|password"},
        {{{"ConfigValToTest", "SessionToken"}, {"SessionToken", "tok"}},
         "DSSensitiveConfigUsedInTestError|SessionToken"},
        {{{"ConfigValToTest", "web_identity_token"}, {"web_identity_token", "jwt"}},
         "DSSensitiveConfigUsedInTestError|web_identity_token"},
    };
    for (const Case& c : cases)
    {
        m_connection->connectedWith.reset();
        EXPECT_EQ(c.expected, Connect(c.settings));
        EXPECT_EQ("<not connected>", Connected()) << c.expected;
    }
    try
    {
        m_connection->Connect(SettingsRequest(std::map<std::string, std::string>{{"ConfigValToTest", "Server"}}));
        FAIL() << "connected";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ(DIAG_GENERAL_ERROR, e.GetStateKey());
        EXPECT_EQ(DS_ERROR, e.GetComponentId());
    }
    EXPECT_EQ("<nothing thrown>", Connect({{"ConfigValToTest", "   "}})); // blanks only: the test does not run
    EXPECT_EQ("ConfigValToTest=   ", Connected());
}

TEST_F(CommonConnectionTest, SensitiveNames)
{
    for (const wchar_t* name : {L"PWD", L"pwd", L"Password", L"ProxyPWD", L"ClientPrivateKeyPWD", L"KerberosPassword",
                                L"SessionToken", L"web_identity_token", L"client_secret", L"SecretAccessKey", L"UID"})
    {
        EXPECT_TRUE(m_connection->IsSensitiveAttribute(ovrin_wstring(name))) << ovrin_wstring(name).GetAsUTF8();
    }
    for (const wchar_t* name : {L"Server", L"Database", L"LogLevel", L"ConfigValToTest"})
        EXPECT_FALSE(m_connection->IsSensitiveAttribute(ovrin_wstring(name))) << ovrin_wstring(name).GetAsUTF8();
}

// Valid limits become properties after the driver's connect and again after a reset; an invalid text is only
// warned about and leaves the earlier value.
TEST_F(CommonConnectionTest, NameLengthLimitsSurviveReset)
{
    const unsigned short defaultColumnLength = Property(DSI::DSI_CONN_MAX_COLUMN_NAME_LEN);
    EXPECT_EQ("<nothing thrown>", Connect({{"MaxTableNameLen", "64"},
                                           {"MaxColumnNameLen", "65535"},
                                           {"MaxSchemaNameLen", "+7"},
                                           {"MaxCatalogNameLen", "0"}}));
    EXPECT_EQ(64, Property(DSI::DSI_CONN_MAX_TABLE_NAME_LEN));
    EXPECT_EQ(65535, Property(DSI::DSI_CONN_MAX_COLUMN_NAME_LEN));
    EXPECT_EQ(7, Property(DSI::DSI_CONN_MAX_SCHEMA_NAME_LEN));
    EXPECT_EQ(0, Property(DSI::DSI_CONN_MAX_CATALOG_NAME_LEN));
    m_connection->Reset();
    EXPECT_EQ(1, m_connection->resets);
    EXPECT_EQ(64, Property(DSI::DSI_CONN_MAX_TABLE_NAME_LEN));
    EXPECT_EQ(65535, Property(DSI::DSI_CONN_MAX_COLUMN_NAME_LEN));

    for (const char* invalid : {"65536", "-1", "abc", ""})
    {
        m_connection->log.lines.clear();
        EXPECT_EQ("<nothing thrown>", Connect({{"MaxColumnNameLen", invalid}})) << invalid;
        EXPECT_EQ(65535, Property(DSI::DSI_CONN_MAX_COLUMN_NAME_LEN)) << invalid;
        const std::vector<std::string> warnings = Warnings();
        ASSERT_EQ(1u, warnings.size()) << invalid;
        // The error's English text through the driver's message source.
        EXPECT_EQ(0u, warnings[0].rfind(std::string("Invalid max column name length value ") + invalid +
                                            ". Error: [Ovrin][Support] (",
                                        0))
            << warnings[0];
    }

    AutoPtr<DSI::IConnection> fresh = m_environment->CreateConnection();
    fresh->Connect(SettingsRequest(std::map<std::string, std::string>{{"MaxColumnNameLen", "abc"}}));
    EXPECT_EQ(defaultColumnLength, fresh->GetProperty(DSI::DSI_CONN_MAX_COLUMN_NAME_LEN)->GetUInt16Value());
}

TEST_F(CommonConnectionTest, LimitsAreNotAppliedWhenTheDriverConnectFails)
{
    const unsigned short before = Property(DSI::DSI_CONN_MAX_TABLE_NAME_LEN);
    EXPECT_EQ("DSTestConfigNotPassedInError|Nothing",
              Connect({{"MaxTableNameLen", "64"}, {"ConfigValToTest", "Nothing"}}));
    EXPECT_EQ(before, Property(DSI::DSI_CONN_MAX_TABLE_NAME_LEN));
}

// "IgnoreTransactions" is read with the library's own boolean rule: TRUE ignores transactions, yes does not.
TEST_F(CommonConnectionTest, IgnoreTransactions)
{
    DSODBCSemantics semantics;
    struct Case
    {
        const char* value; // nullptr: absent
        bool ignored;
    };
    for (const Case& c : {Case{"TRUE", true}, Case{"yes", false}, Case{"1", true}, Case{nullptr, false}})
    {
        AutoPtr<DSI::IConnection> connection = m_environment->CreateConnection();
        std::map<std::string, std::string> settings;
        if (c.value)
            settings["IgnoreTransactions"] = c.value;
        connection->Connect(SettingsRequest(settings));
        const char* label = c.value ? c.value : "<absent>";
        EXPECT_EQ(c.ignored, static_cast<DSCommonConnection&>(*connection).IsTransactionIgnored()) << label;
        EXPECT_EQ(c.ignored, semantics.AllowFakeTransactions(*connection)) << label;
        EXPECT_EQ(c.ignored ? "<nothing thrown>" : "FuncNotSupported",
                  OvrinTest::ThrownKeyAndParams([&] { connection->BeginTransaction(); }))
            << label;
        EXPECT_EQ(c.ignored ? "<nothing thrown>" : "FuncNotSupported",
                  OvrinTest::ThrownKeyAndParams([&] { connection->Commit(); }))
            << label;
    }
}

TEST_F(CommonConnectionTest, BrowseConnectReportsTheLibrarysKeysAsOptional)
{
    DSI::DSIConnSettingResponseMap response;
    m_connection->UpdateConnectionSettings(SettingsRequest(std::map<std::string, std::string>{{"MaxTableNameLen", ""}}),
                                           response);
    std::string keys;
    for (const auto& entry : response)
        keys += entry.first.GetAsUTF8() + ";";
    EXPECT_EQ("IgnoreTransactions;MaxCatalogNameLen;MaxColumnNameLen;MaxSchemaNameLen;", keys);
}
} // namespace common_connection_test
