// Connection settings and the connect functions against the in-memory test driver, with data-source entries from the
// stand-in installer library: merging and precedence, braces, SQLConnect's arguments, the missing lists, browse
// checks, the dialog, masked log lines, and SQLConnect, SQLDriverConnect, SQLBrowseConnect and SQLDisconnect.
#include "ODBC/ConnectionSettings/ConnectionSettings.h"
#include "DSI/DSIPropertyKeys.h"
#include "DSI/DSITestSupport.h"
#include "MemoryDriver/Driver/MemConnection.h"
#include "ODBC/Connection/Connection.h"
#include "ODBC/Connection/ConnectionState2.h"
#include "ODBC/Connection/ConnectionState3.h"
#include "ODBC/Connection/ConnectionState4.h"
#include "ODBC/DmTextTestSupport.h"
#include "ODBC/Driver/Driver.h"
#include "ODBC/Environment/Environment.h"
#include "ODBC/EnvironmentTestSupport.h"
#include "ODBC/FakeInstallerTestSupport.h"
#include "ODBC/ODBCDiagnostics/DiagManager.h"
#include "ODBC/ODBCDiagnostics/Exceptions/ODBCInternalException.h"
#include "Support/AttributeData.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/Exceptions/InvalidArgumentException.h"
#include "Support/Security/ICredentials.h"
#include "Support/Variant.h"
#include "Support/ovrin_wstring.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sqlext.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace Ovrin::ODBC;
using namespace Ovrin::Support;

namespace ConnectionSettingsTestSupport
{
/// The in-memory connection whose answer to "what is still needed" and whose connect can be scripted.
class ScriptedConnection : public Ovrin::MemoryDriver::MemConnection
{
public:
    using Answer = std::function<void(const VariantMap&, Ovrin::DSI::DSIConnSettingResponseMap&)>;

    using MemConnection::MemConnection;

    void UpdateConnectionSettings(const Ovrin::DSI::DSIConnSettingRequestMap& in_settings,
                                  Ovrin::DSI::DSIConnSettingResponseMap& out_response) override
    {
        if (answer)
            answer(in_settings, out_response);
        else
            MemConnection::UpdateConnectionSettings(in_settings, out_response);
    }
    using MemConnection::UpdateConnectionSettings;

    void Connect(const Ovrin::DSI::DSIConnSettingRequestMap& in_settings) override
    {
        ++connects;
        const auto pwd = in_settings.find(ovrin_wstring(L"PWD"));
        if (!requiredPassword.empty() &&
            (in_settings.end() == pwd || pwd->second.GetWStringValue().GetAsUTF8() != requiredPassword))
            throw ErrorException(DIAG_INVALID_AUTH_SPEC, ODBC_ERROR, ovrin_wstring(L"GenErr"));
        MemConnection::Connect(in_settings);
    }
    using MemConnection::Connect;

    void Disconnect() override
    {
        ++disconnects;
        MemConnection::Disconnect();
    }

    void SetProperty(Ovrin::DSI::DSIConnPropertyKey in_key, AutoPtr<AttributeData> in_value) override
    {
        if (failAutocommit && Ovrin::DSI::DSI_CONN_AUTOCOMMIT == in_key)
            throw ErrorException(DIAG_GENERAL_ERROR, ODBC_ERROR, ovrin_wstring(L"GenErr"));
        MemConnection::SetProperty(in_key, std::move(in_value));
    }

    Answer answer;
    std::string requiredPassword; // Connect refuses with 28000 unless PWD is this (when not empty)
    bool failAutocommit = false;  // setting the autocommit property fails
    int connects = 0;
    int disconnects = 0;
};

/// One required or optional setting for a scripted answer.
void Ask(Ovrin::DSI::DSIConnSettingResponseMap& io_response, const wchar_t* in_key, ConnectionSettingStatus in_status,
         const wchar_t* in_label, std::vector<const wchar_t*> in_values)
{
    AutoPtr<ConnectionSetting> setting(new ConnectionSetting(in_status));
    setting->SetLabel(ovrin_wstring(in_label));
    for (const wchar_t* value : in_values)
        setting->InsertValue(Variant(ovrin_wstring(value)));
    io_response.Insert(ovrin_wstring(in_key), std::move(setting));
}

using DmString = DmTextTestSupport::DmText;
using FakeInstallerTestSupport::FakeInstaller;

/// The driver with logging on, the stand-in installer library holding the data source "mem" and the "ODBC"
/// section, one ODBC 3 environment and connections around scripted DSI connections.
class ConnectionSettingsTest : public EnvironmentTestSupport::WithOwnConnections
{
protected:
    void SetUp() override
    {
        m_installer = std::make_unique<FakeInstaller>(std::string(OvrinTest::BesideTestProgram(OVRIN_FAKE_INSTALLER)));
        ASSERT_NE(nullptr, m_installer->add) << dlerror();
        m_installer->reset();
        m_installer->add("mem", "Database", "main");
        m_installer->add("mem", "Port", "5");
        m_installer->add("mem", "Note", "{kept}");
        m_installer->add("mem", "Token", "dsn-token-value");
        m_installer->add("ODBC", "Trace", "No");
        std::map<std::string, std::string> settings{
            {"LogLevel", "6"}, {"ODBCInstLib", std::string(OvrinTest::BesideTestProgram(OVRIN_FAKE_INSTALLER))}};
        settings.insert(m_extraSettings.begin(), m_extraSettings.end());
        ASSERT_NO_FATAL_FAILURE(StartEnvironment(SQL_OV_ODBC3, settings));
    }

    void TearDown() override
    {
        m_connections.clear();
        StopEnvironment();
        m_installer.reset();
    }

    Connection& NewConnection(ScriptedConnection** out_dsi = nullptr) { return NewConnectionAround(out_dsi); }

    /// The connection's records, each "SQLSTATE|text".
    static std::vector<std::string> Records(Connection& in_connection)
    {
        std::vector<std::string> records;
        for (SQLSMALLINT i = 1;; ++i)
        {
            std::vector<unsigned char> state(6 * 4, 0);
            std::vector<unsigned char> text(1024 * 4, 0);
            if (SQL_SUCCESS !=
                in_connection.GetDiagManager().SQLGetDiagRecW(i, reinterpret_cast<wchar_t*>(state.data()), nullptr,
                                                              reinterpret_cast<wchar_t*>(text.data()), 1000, nullptr))
                break;
            records.push_back(DmString::Read(state) + "|" + DmString::Read(text));
        }
        return records;
    }

    static std::string Value(const VariantMap& in_settings, const char* in_key)
    {
        const auto it = in_settings.find(ovrin_wstring::CreateFromUTF8(in_key));
        return in_settings.end() == it ? "<absent>" : it->second.GetWStringValue().GetAsUTF8();
    }

    /// The message key of the ErrorException the call throws, or "".
    template <typename Call> static std::string ErrorKeyOf(Call&& in_call)
    {
        try
        {
            in_call();
        }
        catch (const ErrorException& e)
        {
            return e.GetLocalizableDiagnostic().GetMessageKey().GetAsUTF8();
        }
        return "";
    }

    std::string LogText() const
    {
        std::string text;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_logs.Path()))
        {
            if (!entry.is_regular_file())
                continue;
            std::ifstream file(entry.path());
            std::stringstream content;
            content << file.rdbuf();
            text += content.str();
        }
        return text;
    }

    std::map<std::string, std::string> m_extraSettings; // further driver settings of a derived fixture
    std::unique_ptr<FakeInstaller> m_installer;
};
/// The driver with property 34 at 0: SQLConnect and a no-prompt driver connect do not ask what is missing.
class ConnectionSettingsWithoutPreCheckTest : public ConnectionSettingsTest
{
protected:
    ConnectionSettingsWithoutPreCheckTest() { m_extraSettings["DriverProperty34"] = "0"; }
};
} // namespace ConnectionSettingsTestSupport

using namespace ConnectionSettingsTestSupport;

namespace
{
TEST_F(ConnectionSettingsTest, ConnectionStringsMergeWithTheDataSource)
{
    struct Case
    {
        const char* connStr;
        const char* errorKey;  // "" when the settings load
        const char* key;       // a master setting to look at
        const char* value;     // its value, "<absent>" when missing
        const char* completed; // the completed connection string
        const char* pins;
    };
    const Case cases[] = {
        {"DSN=mem", "", "Port", "5", "DSN=mem;", "the data source's entries complete the settings, not the output"},
        {"DSN=mem;Port=7", "", "Port", "7", "DSN=mem;Port=7;", "the connection string wins over the data source"},
        {"DSN=mem;Port=7;port=8", "", "Port", "7", "DSN=mem;Port=7;", "the first occurrence of a key wins"},
        {"DSN=mem;DRIVER={Mem Driver}", "", "Port", "5", "DSN=mem;DRIVER={Mem Driver};",
         "DSN first: the section is read and DRIVER is an ordinary key"},
        {"DRIVER={Mem Driver};DSN=mem", "", "Port", "<absent>", "DRIVER={Mem Driver};DSN=mem;",
         "DRIVER first: no section is read, DRIVER leads the output"},
        {"DSN=mem;PWD={a;b}}c}", "", "PWD", "a;b}c", "DSN=mem;PWD={a;b}}c};",
         "braces un-escaped for the driver, written back as the application wrote them"},
        {"DSN=mem", "", "Note", "{kept}", "DSN=mem;", "data-source values verbatim, braces kept"},
        {"DSN=mem", "", "Trace", "<absent>", "DSN=mem;", "the ODBC section stays out of the master settings"},
        {"UID=a;PWD=b", "InvalidConnStr", "", "", "", "neither DSN nor DRIVER"},
    };
    Connection& connection = NewConnection();
    for (const Case& c : cases)
    {
        std::unique_ptr<ConnectionSettings> settings;
        const std::string error = ErrorKeyOf(
            [&]
            { settings = std::make_unique<ConnectionSettings>(ovrin_wstring::CreateFromUTF8(c.connStr), connection); });
        EXPECT_EQ(c.errorKey, error) << c.pins;
        if (!settings)
            continue;
        EXPECT_EQ(c.value, Value(settings->GetMasterSettings(), c.key)) << c.pins;
        EXPECT_EQ(c.completed, settings->GetResultConnectionString(connection).GetAsUTF8()) << c.pins;
        EXPECT_EQ("No", Value(settings->GetOdbcSectionSettings(), "Trace")) << c.pins;
    }
}

TEST_F(ConnectionSettingsTest, SQLConnectArgumentsKeepAnEmptyUserButNotANullOne)
{
    struct Case
    {
        ovrin_wstring uid;
        ovrin_wstring pwd;
        const char* uidValue;
        const char* pwdValue;
        const char* pins;
    };
    const Case cases[] = {
        {ovrin_wstring(L""), ovrin_wstring(L"p"), "", "p", "an empty user name is stored empty"},
        {ovrin_wstring(), ovrin_wstring(), "<absent>", "<absent>", "null arguments are not stored"},
        {ovrin_wstring(L"u"), ovrin_wstring(L""), "u", "", "an empty password is stored empty"},
    };
    Connection& connection = NewConnection();
    for (const Case& c : cases)
    {
        ConnectionSettings settings(ovrin_wstring(L"mem"), c.uid, c.pwd, connection);
        EXPECT_EQ(c.uidValue, Value(settings.GetMasterSettings(), "UID")) << c.pins;
        EXPECT_EQ(c.pwdValue, Value(settings.GetMasterSettings(), "PWD")) << c.pins;
        EXPECT_EQ("main", Value(settings.GetMasterSettings(), "Database")) << c.pins << ": the section is read";
        EXPECT_FALSE(settings.IsDriverConnect()) << c.pins;
    }
}

TEST_F(ConnectionSettingsTest, MissingSettingsAreListed)
{
    ScriptedConnection* dsi = nullptr;
    Connection& connection = NewConnection(&dsi);
    dsi->answer = [](const VariantMap&, Ovrin::DSI::DSIConnSettingResponseMap& out_response)
    {
        Ask(out_response, L"UID", SETTING_REQUIRED, L"User Name", {L"?"});
        Ask(out_response, L"PWD", SETTING_REQUIRED, L"Password", {L"?"});
        Ask(out_response, L"Port", SETTING_OPTIONAL, L"", {L"?"});
    };
    ConnectionSettings settings(ovrin_wstring(L"DRIVER=x"), connection);
    settings.UpdateSettings(&connection);
    EXPECT_FALSE(settings.IsRequiredUnknownSettingsEmpty());
    EXPECT_EQ("{[PWD] [UID]}", settings.GetMissingRequiredSettingsAsString().GetAsUTF8());
    EXPECT_EQ("{[PWD] [UID]}", settings.GetMissingCredentialsAsString(connection).GetAsUTF8());

    std::vector<unsigned char> out(256 * 4, 0);
    SQLSMALLINT total = 0;
    bool truncated = true;
    EXPECT_FALSE(
        settings.GetResultConnectionString(connection, truncated, reinterpret_cast<wchar_t*>(out.data()), 256, &total));
    EXPECT_FALSE(truncated);
    // Required keys first, each map in key order, optional ones starred.
    EXPECT_EQ("PWD:Password=?;UID:User Name=?;*Port=?;", DmString::Read(out));
    EXPECT_EQ(39, total);
    EXPECT_EQ("GenErr", ErrorKeyOf([&] { settings.GetResultConnectionString(connection); }))
        << "no completed string while settings are missing";

    SQLSMALLINT cut = 0;
    EXPECT_FALSE(
        settings.GetResultConnectionString(connection, truncated, reinterpret_cast<wchar_t*>(out.data()), 5, &cut));
    EXPECT_TRUE(truncated);
    EXPECT_EQ(39, cut) << "the full length also when cut";

    dsi->answer = [](const VariantMap&, Ovrin::DSI::DSIConnSettingResponseMap& out_response)
    { Ask(out_response, L"Database", SETTING_REQUIRED, L"", {L"?"}); };
    settings.UpdateSettings(&connection);
    EXPECT_EQ("{[Database]}", settings.GetMissingRequiredSettingsAsString().GetAsUTF8());
    EXPECT_EQ("", settings.GetMissingCredentialsAsString(connection).GetAsUTF8()) << "no credential is missing";

    settings.RemoveUidPwdSettings();
    total = 77;
    std::fill(out.begin(), out.end(), 0);
    settings.RetrieveUnknownsAsConnectionString(reinterpret_cast<wchar_t*>(out.data()), 256, &total, truncated);
    EXPECT_FALSE(truncated);
    EXPECT_EQ(77, total) << "nothing to list: nothing written";
}

TEST_F(ConnectionSettingsTest, AnswersOfTheDriverAreChecked)
{
    ScriptedConnection* dsi = nullptr;
    Connection& connection = NewConnection(&dsi);
    ConnectionSettings settings(ovrin_wstring(L"DRIVER=x;Server=a;Port=1"), connection);

    dsi->answer = [](const VariantMap&, Ovrin::DSI::DSIConnSettingResponseMap& out_response)
    {
        Ask(out_response, L"Server", SETTING_REQUIRED, L"", {L"?"});
        Ask(out_response, L"Port", SETTING_REQUIRED, L"", {L"?"});
    };
    try
    {
        settings.UpdateSettings(&connection);
        ADD_FAILURE() << "supplied settings asked for again";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ(DIAG_CLIENT_CANT_CONNECT, e.GetStateKey());
        ASSERT_EQ(1u, e.GetLocalizableDiagnostic().GetMessageParameters().size());
        EXPECT_EQ("{[Port] [Server]}",
                  e.GetLocalizableDiagnostic().GetMessageParameters()[0].GetStringForLogging().GetAsUTF8());
    }

    dsi->answer = [](const VariantMap&, Ovrin::DSI::DSIConnSettingResponseMap& out_response)
    { Ask(out_response, L"Mode", SETTING_PROCESSED, L"", {}); };
    EXPECT_THROW(settings.UpdateSettings(&connection), InvalidArgumentException)
        << "a processed setting must carry exactly one value (a setting keeps no second one)";

    dsi->answer = [](const VariantMap&, Ovrin::DSI::DSIConnSettingResponseMap& out_response)
    { Ask(out_response, L"Mode", SETTING_PROCESSED, L"", {L"x;y"}); };
    settings.UpdateSettings(&connection);
    EXPECT_EQ("x;y", Value(settings.GetMasterSettings(), "Mode"));
    EXPECT_EQ("{x;y}", Value(settings.GetUserInputSettings(), "Mode")) << "quoted for the output string";
}

TEST_F(ConnectionSettingsTest, BrowseStepsAnswerWhatWasAsked)
{
    struct Case
    {
        const char* step;
        bool accepted;
        const char* errorKey; // "" without an exception
        const char* mode;     // the master setting Mode afterwards
        const char* pins;
    };
    const Case cases[] = {
        {"Mode=Yes", true, "", "Yes", "the required setting with an allowed value"},
        {"Mode=yes", false, "", "<absent>", "allowed values compare case-sensitively"},
        {"Port=3", false, "", "<absent>", "the required setting is missing"},
        {"Mode=No;Port=3", true, "", "No", "an optional setting with any value"},
        {"Mode=Yes;Other=1", false, "NonRequestedConnAttr", "<absent>", "a key never asked for"},
        {"Mode=Yes;Server=b", false, "ConnAttrAlreadyPresent", "<absent>", "a key given before, not asked for now"},
    };
    ScriptedConnection* dsi = nullptr;
    Connection& connection = NewConnection(&dsi);
    dsi->answer = [](const VariantMap& in_settings, Ovrin::DSI::DSIConnSettingResponseMap& out_response)
    {
        if (in_settings.end() == in_settings.find(ovrin_wstring(L"Mode")))
            Ask(out_response, L"Mode", SETTING_REQUIRED, L"", {L"Yes", L"No"});
        if (in_settings.end() == in_settings.find(ovrin_wstring(L"Port")))
            Ask(out_response, L"Port", SETTING_OPTIONAL, L"", {L"?"});
    };
    for (const Case& c : cases)
    {
        ConnectionSettings settings(ovrin_wstring(L"DRIVER=x;Server=a"), connection);
        settings.UpdateSettings(&connection);
        bool accepted = false;
        const std::string error = ErrorKeyOf(
            [&] { accepted = settings.AddAdditionalSettings(&connection, ovrin_wstring::CreateFromUTF8(c.step)); });
        EXPECT_EQ(c.errorKey, error) << c.pins;
        EXPECT_EQ(c.accepted, accepted) << c.pins;
        EXPECT_EQ(c.mode, Value(settings.GetMasterSettings(), "Mode")) << c.pins;
    }
}

TEST_F(ConnectionSettingsTest, CancelledDialogLeavesTheMapsAlone)
{
    Connection& connection = NewConnection();
    ConnectionSettings settings(ovrin_wstring(L"DRIVER=x;PromptScript=CANCEL"), connection);
    settings.UpdateSettings(&connection);
    ASSERT_FALSE(settings.IsRequiredUnknownSettingsEmpty()) << "the in-memory driver needs Database";
    const std::size_t required = settings.GetRequiredUnknownSettings().size();
    const std::size_t optional = settings.GetOptionalUnknownSettings().size();
    const VariantMap userInput = settings.GetUserInputSettings();
    EXPECT_EQ(SQL_NO_DATA, settings.UpdateSettingsWithDialog(&connection, nullptr, SQL_DRIVER_COMPLETE));
    EXPECT_EQ(required, settings.GetRequiredUnknownSettings().size());
    EXPECT_EQ(optional, settings.GetOptionalUnknownSettings().size());
    EXPECT_EQ(userInput.size(), settings.GetUserInputSettings().size());

    ConnectionSettings entered(ovrin_wstring(L"DRIVER=x;PromptScript={Database=main}"), connection);
    entered.UpdateSettings(&connection);
    EXPECT_EQ(SQL_SUCCESS, entered.UpdateSettingsWithDialog(&connection, nullptr, SQL_DRIVER_COMPLETE));
    EXPECT_TRUE(entered.IsRequiredUnknownSettingsEmpty());
    EXPECT_EQ("main", Value(entered.GetUserInputSettings(), "Database")) << "what the dialog entered is output";
}

// Regression: only the keys the DSI connection calls sensitive (UID and PWD) were masked in the settings' log
// lines; a secret under another name (a token or client secret) was written in the clear.
TEST_F(ConnectionSettingsTest, LogLinesMaskSecrets)
{
    Connection& connection = NewConnection();
    {
        ConnectionSettings settings(
            ovrin_wstring(L"DSN=mem;UID=bob-the-user;PWD=pwd-in-clear;ClientSecret=secret-in-clear"), connection);
        settings.UpdateSettings(&connection);
        ConnectionSettings connect(ovrin_wstring(L"mem"), ovrin_wstring(L"alice-the-user"),
                                   ovrin_wstring(L"connect-pwd"), connection);
    }
    const std::string log = LogText();
    ASSERT_NE(std::string::npos, log.find("ConnString setting")) << "the settings were logged";
    for (const char* secret :
         {"bob-the-user", "pwd-in-clear", "secret-in-clear", "dsn-token-value", "alice-the-user", "connect-pwd"})
        EXPECT_EQ(std::string::npos, log.find(secret)) << secret << " reached the log";
    EXPECT_NE(std::string::npos, log.find("\"ClientSecret\" = \"***\"")) << "the key in the clear, the value masked";
    EXPECT_NE(std::string::npos, log.find("UID = \"*****\"")) << "SQLConnect's user name";
}

TEST_F(ConnectionSettingsTest, ConnectFunctionsReachTheDriver)
{
    struct Case
    {
        const char* function; // "connect" (the string is the DSN) or a driver-connect completion
        const char* input;
        SQLSMALLINT bufferLength;
        SQLRETURN code;
        std::vector<std::string> states; // SQLSTATEs of the records in order
        int stateAfter;
        const char* output; // the output connection string, nullptr when not looked at
        const char* pins;
    };
    const Case cases[] = {
        {"connect", "", 0, SQL_ERROR, {"IM002"}, 2, nullptr, "an empty data source name"},
        {"connect", "mem", 0, SQL_SUCCESS, {}, 4, nullptr, "SQLConnect with the data source's entries"},
        {"connect", "nosuch", 0, SQL_ERROR, {"08001"}, 2, nullptr, "Database missing: checked before connecting"},
        {"noprompt",
         "DRIVER=x;Database=main",
         256,
         SQL_SUCCESS,
         {},
         4,
         "DRIVER=x;Database=main;",
         "no prompt, nothing missing"},
        {"noprompt", "DRIVER=x", 256, SQL_ERROR, {"08001"}, 2, nullptr, "no prompt: the missing Database"},
        {"complete",
         "DRIVER=x",
         256,
         SQL_ERROR,
         {"08001", "IM008"},
         2,
         nullptr,
         "complete without a dialog: IM008 after the missing list"},
        {"complete",
         "DRIVER=x;PromptScript={Database=main}",
         256,
         SQL_SUCCESS,
         {},
         4,
         nullptr,
         "complete through the dialog"},
        {"prompt",
         "DRIVER=x;Database=main;PromptScript=CANCEL",
         256,
         SQL_NO_DATA,
         {},
         2,
         "",
         "a cancelled dialog: nothing connected, nothing written"},
        {"noprompt",
         "DRIVER=x;Database=main",
         1,
         SQL_SUCCESS_WITH_INFO,
         {"01004"},
         4,
         "",
         "a one-character buffer still connects"},
        {"noprompt", "DSN=mem;Database=nosuch", 256, SQL_ERROR, {"08001"}, 2, nullptr, "the driver refuses"},
    };
    for (const Case& c : cases)
    {
        ScriptedConnection* dsi = nullptr;
        Connection& connection = NewConnection(&dsi);
        DmString input(c.input);
        std::vector<unsigned char> out(512 * 4, 0);
        SQLSMALLINT length = 0;
        SQLRETURN code = SQL_INVALID_HANDLE;
        const std::string function = c.function;
        if ("connect" == function)
            code = connection.SQLConnectW(input.Get(), SQL_NTS, nullptr, 0, nullptr, 0);
        else
        {
            const SQLUSMALLINT completion = "noprompt" == function ? SQL_DRIVER_NOPROMPT
                                            : "prompt" == function ? SQL_DRIVER_PROMPT
                                                                   : SQL_DRIVER_COMPLETE;
            code = connection.SQLDriverConnectW(nullptr, input.Get(), SQL_NTS, reinterpret_cast<wchar_t*>(out.data()),
                                                c.bufferLength, &length, completion);
        }
        EXPECT_EQ(c.code, code) << c.pins;
        std::vector<std::string> states;
        for (const std::string& record : Records(connection))
            states.push_back(record.substr(0, 5));
        EXPECT_EQ(c.states, states) << c.pins;
        EXPECT_EQ(c.stateAfter, StateOf(connection)) << c.pins;
        if (c.output)
        {
            EXPECT_EQ(c.output, DmString::Read(out)) << c.pins;
        }
        if (4 == c.stateAfter)
        {
            EXPECT_EQ(SQL_SUCCESS, connection.SQLDisconnect()) << c.pins;
        }
    }
}

TEST_F(ConnectionSettingsTest, CredentialsMissingWithoutPromptGiveTwoRecords)
{
    ScriptedConnection* dsi = nullptr;
    Connection& connection = NewConnection(&dsi);
    dsi->answer = [](const VariantMap& in_settings, Ovrin::DSI::DSIConnSettingResponseMap& out_response)
    {
        for (const wchar_t* key : {L"UID", L"PWD"})
        {
            if (in_settings.end() == in_settings.find(ovrin_wstring(key)))
                Ask(out_response, key, SETTING_REQUIRED, L"", {L"?"});
        }
    };
    DmString input("DRIVER=x;Database=main");
    std::vector<unsigned char> out(256 * 4, 0);
    EXPECT_EQ(SQL_ERROR,
              connection.SQLDriverConnectW(nullptr, input.Get(), SQL_NTS, reinterpret_cast<wchar_t*>(out.data()), 256,
                                           nullptr, SQL_DRIVER_NOPROMPT));
    const std::vector<std::string> records = Records(connection);
    ASSERT_EQ(2u, records.size());
    EXPECT_EQ("28000", records[0].substr(0, 5));
    EXPECT_NE(std::string::npos, records[0].find("{[PWD] [UID]}")) << records[0];
    EXPECT_EQ("08001", records[1].substr(0, 5));
    EXPECT_NE(std::string::npos, records[1].find("{[PWD] [UID]}")) << records[1];
}

TEST_F(ConnectionSettingsTest, BrowseConnectAsksUntilConnected)
{
    ScriptedConnection* dsi = nullptr;
    Connection& connection = NewConnection(&dsi);
    dsi->requiredPassword = "right";
    std::vector<unsigned char> out(512 * 4, 0);
    auto* outText = reinterpret_cast<wchar_t*>(out.data());
    SQLSMALLINT length = 0;

    DmString first("DRIVER=x");
    EXPECT_EQ(SQL_NEED_DATA, connection.SQLBrowseConnectW(first.Get(), SQL_NTS, outText, 512, &length));
    EXPECT_EQ(3, StateOf(connection));
    EXPECT_EQ(0, dsi->connects);
    EXPECT_EQ(0u, DmString::Read(out).find("Database")) << DmString::Read(out);

    DmString unasked("Database=main;Color=red");
    EXPECT_EQ(SQL_ERROR, connection.SQLBrowseConnectW(unasked.Get(), SQL_NTS, outText, 512, &length));
    EXPECT_EQ(3, StateOf(connection)) << "a refused step leaves the browse going";

    DmString wrongPassword("Database=main;UID=u;PWD=wrong");
    EXPECT_EQ(SQL_NEED_DATA, connection.SQLBrowseConnectW(wrongPassword.Get(), SQL_NTS, outText, 512, &length));
    EXPECT_EQ(1, dsi->connects);
    ASSERT_FALSE(Records(connection).empty());
    EXPECT_EQ("28000", Records(connection)[0].substr(0, 5)) << "the refused login is reported";
    EXPECT_EQ(3, StateOf(connection)) << "back to the previous step's settings";

    DmString rightPassword("Database=main;UID=u;PWD=right");
    EXPECT_EQ(SQL_SUCCESS, connection.SQLBrowseConnectW(rightPassword.Get(), SQL_NTS, outText, 512, &length));
    EXPECT_EQ(4, StateOf(connection));
    EXPECT_EQ("DRIVER=x;Database=main;PWD=right;UID=u;", DmString::Read(out));

    EXPECT_EQ(SQL_SUCCESS, connection.SQLDisconnect());
    EXPECT_EQ(2, StateOf(connection)) << "a browse that connected disconnects to C2";
    DmString again("DRIVER=x");
    EXPECT_EQ(SQL_NEED_DATA, connection.SQLBrowseConnectW(again.Get(), SQL_NTS, outText, 512, &length))
        << "the next browse starts anew";
}

TEST_F(ConnectionSettingsTest, AbandonedBrowseAndReconnect)
{
    ScriptedConnection* dsi = nullptr;
    Connection& connection = NewConnection(&dsi);
    std::vector<unsigned char> out(512 * 4, 0);
    DmString first("DRIVER=x");
    ASSERT_EQ(SQL_NEED_DATA,
              connection.SQLBrowseConnectW(first.Get(), SQL_NTS, reinterpret_cast<wchar_t*>(out.data()), 512, nullptr));
    EXPECT_EQ(SQL_SUCCESS, connection.SQLDisconnect());
    EXPECT_EQ(2, StateOf(connection));
    EXPECT_EQ(1, dsi->disconnects);
    const Ovrin::DSI::DSIConnPropertyValue connStr = dsi->GetProperty(Ovrin::DSI::DSI_CONN_CONNECTION_STRING);
    ASSERT_TRUE(connStr && connStr->GetWStringValue());
    EXPECT_TRUE(connStr->GetWStringValue()->IsNull());

    DmString dsn("mem");
    for (int round = 0; round < 2; ++round)
    {
        EXPECT_EQ(SQL_SUCCESS, connection.SQLConnectW(dsn.Get(), SQL_NTS, nullptr, 0, nullptr, 0)) << round;
        EXPECT_EQ(4, StateOf(connection)) << round;
        EXPECT_EQ(SQL_SUCCESS, connection.SQLDisconnect()) << round;
    }
}

// Regression: a step after a successful DSI connect that failed (here the delayed autocommit-off request) returned
// SQL_ERROR with the session open, and SQLDisconnect then refused because the connection counted as not connected.
TEST_F(ConnectionSettingsTest, FailureAfterTheDriverConnectedDisconnectsIt)
{
    ScriptedConnection* dsi = nullptr;
    Connection& connection = NewConnection(&dsi);
    connection.SetDelayedAutocommitOff(true);
    dsi->failAutocommit = true;
    DmString dsn("mem");
    EXPECT_EQ(SQL_ERROR, connection.SQLConnectW(dsn.Get(), SQL_NTS, nullptr, 0, nullptr, 0));
    EXPECT_EQ(1, dsi->connects);
    EXPECT_EQ(1, dsi->disconnects) << "the session is given up";
    EXPECT_FALSE(connection.IsConnected());
    const Ovrin::DSI::DSIConnPropertyValue connStr = dsi->GetProperty(Ovrin::DSI::DSI_CONN_CONNECTION_STRING);
    ASSERT_TRUE(connStr && connStr->GetWStringValue());
    EXPECT_TRUE(connStr->GetWStringValue()->IsNull()) << "the connection string is cleared";

    dsi->failAutocommit = false;
    EXPECT_EQ(SQL_SUCCESS, connection.SQLConnectW(dsn.Get(), SQL_NTS, nullptr, 0, nullptr, 0)) << "connects again";
    EXPECT_FALSE(connection.GetTransactionManager().GetAutoCommitEnabled()) << "the delayed request applied";
}
} // namespace

namespace
{
TEST_F(ConnectionSettingsTest, InformationRecordsNameAttributesAndInfoTypes)
{
    Connection& connection = NewConnection();
    SQLUINTEGER value = 0;
    EXPECT_EQ(SQL_SUCCESS, connection.SQLGetInfoW(SQL_SCROLL_OPTIONS, &value, sizeof(value), nullptr));
    connection.SQLGetInfoW(9999, &value, sizeof(value), nullptr);
    EXPECT_EQ(SQL_SUCCESS, connection.SQLGetConnectAttr(SQL_ATTR_LOGIN_TIMEOUT, &value, 0, nullptr));
    connection.SQLGetConnectAttr(99999, &value, 0, nullptr);
    connection.SQLSetConnectAttr(99998, nullptr, 0);
    const std::string log = LogText();
    for (const char* line : {"InfoType: SQL_SCROLL_OPTIONS (44)", "InfoType: Unknown InfoType (9999)",
                             "Attribute: SQL_ATTR_LOGIN_TIMEOUT (103)", "Attribute: Unknown Attribute (99999)",
                             "Attribute: Unknown Attribute (99998)"})
        EXPECT_NE(std::string::npos, log.find(line)) << line;
}
} // namespace

namespace
{
TEST_F(ConnectionSettingsWithoutPreCheckTest, ConnectsGoStraightToTheDriver)
{
    struct Case
    {
        bool driverConnect;
        const char* input;
        const char* sqlState; // of the only record
        const char* pins;
    };
    const Case cases[] = {
        {false, "nosuch", "28000", "SQLConnect: the driver's own refusal, no 08001 list first"},
        {true, "DRIVER=x", "28000", "no prompt: the driver's own refusal"},
    };
    for (const Case& c : cases)
    {
        Connection& connection = NewConnection();
        DmString input(c.input);
        const SQLRETURN code = c.driverConnect ? connection.SQLDriverConnectW(nullptr, input.Get(), SQL_NTS, nullptr, 0,
                                                                              nullptr, SQL_DRIVER_NOPROMPT)
                                               : connection.SQLConnectW(input.Get(), SQL_NTS, nullptr, 0, nullptr, 0);
        EXPECT_EQ(SQL_ERROR, code) << c.pins;
        const std::vector<std::string> records = Records(connection);
        ASSERT_EQ(1u, records.size()) << c.pins;
        EXPECT_EQ(c.sqlState, records[0].substr(0, 5)) << c.pins << ": " << records[0];
        EXPECT_EQ(2, StateOf(connection)) << c.pins;
    }
}
} // namespace

namespace
{
TEST_F(ConnectionSettingsTest, BrowseWithAnUnknownAttributeAsksForTheBareDriversSettings)
{
    ScriptedConnection* dsi = nullptr;
    Connection& connection = NewConnection(&dsi);
    DiagManager& diagnostics = connection.GetDiagManager();
    dsi->answer = [&diagnostics](const VariantMap& in_settings, Ovrin::DSI::DSIConnSettingResponseMap& out_response)
    {
        if (in_settings.end() != in_settings.find(ovrin_wstring(L"Unknown")))
            diagnostics.PostWarning(DIAG_INVALID_CONN_STR_ATTR, ODBC_ERROR, ovrin_wstring(L"GenErr"), -1, -1);
        if (in_settings.end() == in_settings.find(ovrin_wstring(L"Database")))
            Ask(out_response, L"Database", SETTING_REQUIRED, L"Catalog", {L"?"});
        if (in_settings.end() == in_settings.find(ovrin_wstring(L"Server")))
            Ask(out_response, L"Server", SETTING_REQUIRED, L"", {L"?"});
    };
    std::vector<unsigned char> out(512 * 4, 0);
    SQLSMALLINT length = 0;
    DmString first("DRIVER=x;Unknown=1;Database=main");
    EXPECT_EQ(SQL_NEED_DATA,
              connection.SQLBrowseConnectW(first.Get(), SQL_NTS, reinterpret_cast<wchar_t*>(out.data()), 512, &length));
    EXPECT_EQ("Database:Catalog=?;Server=?;", DmString::Read(out))
        << "the settings still needed for the bare DRIVER, the given Database dropped too";
    ASSERT_FALSE(Records(connection).empty());
    EXPECT_EQ("01S00", Records(connection)[0].substr(0, 5));
    EXPECT_EQ(3, StateOf(connection));
    ASSERT_NE(nullptr, connection.GetSettings());
    EXPECT_EQ("<absent>", Value(connection.GetSettings()->GetMasterSettings(), "Unknown"));
}
} // namespace

namespace
{
TEST_F(ConnectionSettingsTest, BrowseStepsTreatACutOutputDifferently)
{
    ScriptedConnection* dsi = nullptr;
    Connection& connection = NewConnection(&dsi);
    std::vector<unsigned char> out(64 * 4, 0);
    auto* outText = reinterpret_cast<wchar_t*>(out.data());
    SQLSMALLINT length = 0;

    DmString complete("DRIVER=x;Database=main");
    EXPECT_EQ(SQL_NEED_DATA, connection.SQLBrowseConnectW(complete.Get(), SQL_NTS, outText, 2, &length))
        << "first step: a complete string that does not fit does not connect";
    EXPECT_EQ(0, dsi->connects);
    EXPECT_EQ(3, StateOf(connection));
    ASSERT_FALSE(Records(connection).empty());
    EXPECT_EQ("01004", Records(connection)[0].substr(0, 5));
    EXPECT_EQ(static_cast<SQLSMALLINT>(std::string("DRIVER=x;Database=main;").size()), length);

    DmString password("PWD=p");
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, connection.SQLBrowseConnectW(password.Get(), SQL_NTS, outText, 2, &length))
        << "a further step: a complete string that does not fit still connects";
    EXPECT_EQ(1, dsi->connects);
    EXPECT_EQ(4, StateOf(connection));
    EXPECT_EQ("01004", Records(connection)[0].substr(0, 5));
}
} // namespace
