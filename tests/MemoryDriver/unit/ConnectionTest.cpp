// The driver started through its factory, and its connections: the settings a connect needs, the switches, the
// scripted prompt and the transactions kept in memory.
#include "DSI/Client/IResults.h"
#include "DSI/ConnectionSettingsRequest.h"
#include "DSI/DSIDriverSingleton.h"
#include "DSI/ITransactionStateListener.h"
#include "DSI/SharedSingletonManager.h"
#include "MemoryDriver/Driver/MemDriver.h"
#include "MemoryDriver/Driver/MemMessageKeys.h"
#include "MemoryDriver/support/MemTestSupport.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/OvrinSettingReader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace Ovrin;
using namespace Ovrin::DSI;
using namespace Ovrin::Support;
using namespace OvrinTest;

namespace connection_test
{
// The whole file as one text. A file that cannot be opened gives an empty text, so a missing log
// shows up as a failed search in the caller.
std::string ReadLogFile(const std::string& in_path)
{
    std::ifstream file(in_path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// For properties kept as wide strings; the numeric ones are read in the tests with the getter of
// their own type.
std::string PropertyText(const DSIConnPropertyValue& in_value)
{
    return in_value->GetWStringValue()->GetAsUTF8();
}

/// The settings still needed: "key:required|optional:values" in key order.
std::string Needed(const DSIConnSettingResponseMap& in_response)
{
    // A space follows each entry, the last one included, so the expected texts end in a space and
    // a response without entries gives an empty text.
    std::string text;
    for (const auto& entry : in_response)
    {
        text += entry.first.GetAsUTF8() + (entry.second->IsRequired() ? ":required" : ":optional");
        for (const Variant& value : entry.second->GetValues())
            text += ":" + value.GetStringValue();
        text += " ";
    }
    return text;
}

// Appends one word per notification, so that a single string shows both the number of
// notifications and their order.
class RecordingTransactionListener : public ITransactionStateListener
{
public:
    void NotifyBeginTransaction() override { events += "begin "; }
    void NotifyCommit() override { events += "commit "; }
    void NotifyRollback() override { events += "rollback "; }

    std::string events;
};
} // namespace connection_test

using namespace connection_test;

TEST_F(MemDriverTest, TheFactoryMakesTheDriverWithItsNamesVersionAndLog)
{
    Start({{"LogLevel", "4"}});
    ASSERT_NE(nullptr, dynamic_cast<MemoryDriver::MemDriver*>(DSIDriverSingleton::GetDSIDriver()));
    EXPECT_EQ("MemoryDriver", m_driver->GetProperty(DSI_DRIVER_DRIVER_NAME)->GetWStringValue()->GetAsUTF8());
    // Read while the driver is still running, so the version lines must have reached the file
    // during the start.
    const std::string log = ReadLogFile(m_dir.Path() + "driver.log");
    EXPECT_NE(std::string::npos, log.find("SDK Version: 10.03.08.1007")) << log;
    EXPECT_NE(std::string::npos, log.find("DSII Version: 01.00.0001")) << log;
}

TEST_F(MemDriverTest, DriverPropertiesComeFromTheIniSection)
{
    // The number in the ini key is the number of the property key, and the text is converted to
    // the type of that property: below, 12 is read as a 16-bit integer, 9 as a signed 32-bit one,
    // and 2 and 34 as unsigned ones.
    Start({{"DriverProperty12", "0"}, {"DriverProperty9", "100"}, {"DriverProperty2", "1"}, {"DriverProperty34", "0"}});
    EXPECT_EQ(0, m_driver->GetProperty(static_cast<DSIDriverPropertyKey>(12))->GetInt16Value());
    EXPECT_EQ(100, m_driver->GetProperty(DSI_DRIVER_MAXIMUM_RETRIEVE_DATA_CHUNK_SIZE)->GetInt32Value());
    EXPECT_EQ(1u, m_driver->GetProperty(DSI_DRIVER_ASYNC_MODE)->GetUInt32Value());
    EXPECT_EQ(0u, m_driver->GetProperty(static_cast<DSIDriverPropertyKey>(34))->GetUInt32Value());
    // Properties the section leaves alone keep the SDK's defaults.
    EXPECT_EQ(65532, m_driver->GetProperty(DSI_DRIVER_MAXIMUM_PUSH_PARAM_DATA_CHUNK_SIZE)->GetInt32Value());
}

TEST_F(MemDriverTest, ADriverPropertyOutsideItsTypeStopsTheStart)
{
    // Three ways to miss a 16-bit integer: 70000 is above its maximum of 32767, "1x" has text
    // after the digits, and "-" has no digits at all.
    for (const char* value : {"70000", "1x", "-"})
    {
        // Declared inside the loop, so a start that throws nothing leaves it empty and the
        // comparison with the message key fails.
        std::string key;
        try
        {
            Start({{"DriverProperty12", value}});
        }
        catch (const ErrorException& e)
        {
            key = e.GetMessageKeyOrText().GetAsUTF8();
        }
        EXPECT_EQ(Msg::MemoryDriver::MemBadSetting.Key().GetAsUTF8(), key) << value;
        // The failed start must have given back its hold on the shared singletons, or the next
        // value would be tried on top of what is left of this one.
        EXPECT_EQ(0u, SharedSingletonManager::GetInitCount()) << value;
        // A start that fails in the driver factory leaves the settings reader with the settings it read (the
        // start-up's unwinding does not finalise it); the next start must read the ini file again.
        OvrinSettingReader::Finalize();
    }
}

TEST_F(MemDriverTest, UpdateConnectionSettingsAsksForWhatIsMissing)
{
    Start();
    const struct
    {
        DSIConnSettingRequestMap settings;
        // The second case finds the database under a lower-case key, so the case of a key does not
        // matter. In the third, an empty PWD counts as given, and nothing is left to ask for.
        std::string needed;
    } cases[] = {
        // "Database" is required, with "?" as the value to fill in; the credentials are optional
        {Settings({}), "Database:required:? PWD:optional:? UID:optional:? "},
        {Settings({{"database", "main"}}), "PWD:optional:? UID:optional:? "},
        {Settings({{"Database", "main"}, {"UID", "u"}, {"PWD", ""}}), ""},
    };
    for (const auto& entry : cases)
    {
        // A new map for each case, so that no entry of an earlier case can show up in this one's
        // text.
        DSIConnSettingResponseMap response;
        m_connection->UpdateConnectionSettings(entry.settings, response);
        EXPECT_EQ(entry.needed, Needed(response));
    }
}

TEST_F(MemDriverTest, ConnectFailsWithTheTextsOfTheMessageFiles)
{
    Start();
    // ErrorOf gives SQLSTATE, native code and message, separated by "|". The component in the
    // second brackets tells who raised the error: a missing required setting is reported by DSI,
    // while a wrong value is reported by the driver itself.
    EXPECT_EQ("28000|2006|[MemoryStore][DSI] (2006) The required connection setting Database is missing.",
              ErrorOf(
                  [&] {
                      Connect(Settings({{"UID", "u"}}));
                  }));
    EXPECT_EQ("08001|9007|[MemoryStore][MemoryDriver] (9007) The database nowhere does not exist.",
              ErrorOf(
                  [&] {
                      Connect(Settings({{"Database", "nowhere"}}));
                  }));
    // The number is checked while connecting, so a bad value is reported here and not at the first
    // bulk fetch.
    EXPECT_EQ("08001|9008|[MemoryStore][MemoryDriver] (9008) Invalid value fast for the setting BulkThreads.",
              ErrorOf(
                  [&] {
                      Connect(Settings({{"Database", "main"}, {"BulkThreads", "fast"}}));
                  }));
}

TEST_F(MemDriverTest, ConnectMakesTheDatabaseTheCurrentCatalog)
{
    Start();
    Connect(Settings({{"Database", "other"}, {"UID", "alice"}}));
    EXPECT_EQ("other", PropertyText(m_connection->GetProperty(DSI_CONN_CURRENT_CATALOG)));
    // "UID" was optional in the settings; when given, it becomes the user name that the connection
    // reports.
    EXPECT_EQ("alice", PropertyText(m_connection->GetProperty(DSI_CONN_USER_NAME)));
    EXPECT_EQ("MemoryStore", PropertyText(m_connection->GetProperty(DSI_CONN_DBMS_NAME)));
    // pyodbc turns autocommit off right after connecting: transactions must be offered
    EXPECT_EQ(2, m_connection->GetProperty(DSI_CONN_TXN_CAPABLE)->GetUInt16Value());
    // the current catalog only takes catalogs of the driver
    EXPECT_EQ("3D000|2103|[MemoryStore][DSI] (2103) The catalog elsewhere cannot be made the current catalog.",
              ErrorOf(
                  [&]
                  {
                      m_connection->SetProperty(DSI_CONN_CURRENT_CATALOG,
                                                AutoPtr<AttributeData>(AttributeData::MakeNewWStringAttributeData(
                                                    ovrin_wstring(L"elsewhere"))));
                  }));
}

TEST_F(MemDriverTest, SwitchesComeFromTheConnectionKeysThenTheIniSection)
{
    // "PushedParamMode" is given here and, with another value, in the connection settings below,
    // which makes the precedence visible; "BulkThreads" is given only here.
    Start({{"BulkThreads", "3"}, {"PushedParamMode", "1"}, {"CatalogSupport", "0"}});
    Connect(Settings({{"Database", "main"}, {"PushedParamMode", "0"}}));
    const MemoryDriver::MemSettings& settings = MemConnection().GetSettings();
    EXPECT_EQ(3, settings.bulkThreads);     // from the ini section
    EXPECT_EQ(0, settings.pushedParamMode); // the connection key wins
    EXPECT_FALSE(settings.catalogSupport);
    EXPECT_TRUE(settings.schemaSupport); // the default
    // The switch also reaches the properties an application asks for: catalog names are reported
    // as unsupported, and the usage mask has no bit set.
    EXPECT_EQ("N", PropertyText(m_connection->GetProperty(DSI_CONN_CATALOG_NAME)));
    EXPECT_EQ(0u, m_connection->GetProperty(DSI_CONN_CATALOG_USAGE)->GetUInt32Value());
}

TEST_F(MemDriverTest, ThePromptIsScripted)
{
    Start();
    // A request with a single map behind it: what AddOrUpdateConnectionSetting stores is what
    // GetSettings returns, so the test can read back what the prompt filled in.
    class Request : public ConnectionSettingsRequest
    {
    public:
        explicit Request(DSIConnSettingRequestMap in_settings) : m_settings(std::move(in_settings)) {}
        void AddOrUpdateConnectionSetting(const ovrin_wstring& in_key, const Variant& in_value) override
        {
            m_settings[in_key] = in_value;
        }
        const VariantMap& GetSettings() const override { return m_settings; }
        const VariantMap& GetOdbcSectionSettings() const override { return m_settings; }
        bool HasOdbcSettings() const override { return false; }
        bool IsUserInputSetting(const ovrin_wstring&) const override { return true; }
        void RemoveConnectionSetting(const ovrin_wstring& in_key) override { m_settings.erase(in_key); }
        bool AreSettingsModifiable() const override { return true; }

    private:
        DSIConnSettingRequestMap m_settings;
    };
    // without a script the driver cannot prompt (the base class would say it can, and then fail)
    EXPECT_FALSE(m_connection->CanPrompt(Request(Settings({}))));
    Request filling(Settings({{"PromptScript", "Database=other,UID=bob"}}));
    ASSERT_TRUE(m_connection->CanPrompt(filling));
    DSIConnSettingResponseMap response;
    // The answers of the script go into the request and not into the response, which is why the
    // connect below takes its settings from "filling".
    EXPECT_TRUE(m_connection->PromptDialog(response, filling, nullptr, PROMPT_COMPLETE));
    Connect(filling.GetSettings());
    EXPECT_EQ("other", PropertyText(m_connection->GetProperty(DSI_CONN_CURRENT_CATALOG)));
    EXPECT_EQ("bob", PropertyText(m_connection->GetProperty(DSI_CONN_USER_NAME)));
    // This script plays a user who closes the dialog: PromptDialog returns false, which tells the
    // caller not to go on connecting.
    Request cancelling(Settings({{"PromptScript", "CANCEL"}}));
    EXPECT_FALSE(m_connection->PromptDialog(response, cancelling, nullptr, PROMPT_COMPLETE));
}

TEST_F(MemDriverTest, TransactionsAreKeptInMemoryAndShownByACommand)
{
    Start();
    Connect();
    RecordingTransactionListener listener;
    // The listener is registered by its address, so it has to live until the Disconnect below has
    // sent its last notification.
    m_connection->RegisterTransactionStateListener(&listener);
    // The single row of the command: the state, then how many transactions were begun, committed
    // and rolled back. Running the command does not begin a transaction itself, as the first check
    // shows with NONE and a count of 0.
    const auto state = [this]
    {
        AutoPtr<IQueryExecutor> executor = Execute("TRANSACTION");
        return Rows(*executor->GetResults()->GetCurrentResult()).at(0);
    };
    EXPECT_EQ((std::vector<std::string>{"NONE", "0", "0", "0"}), state());
    m_connection->BeginTransaction();
    EXPECT_EQ((std::vector<std::string>{"OPEN", "1", "0", "0"}), state());
    m_connection->Commit();
    m_connection->BeginTransaction();
    m_connection->Rollback();
    m_connection->BeginTransaction();
    // Three begins so far, one of them committed and one rolled back; the third is still open.
    EXPECT_EQ((std::vector<std::string>{"OPEN", "3", "1", "1"}), state());
    // a disconnect rolls an open transaction back
    m_connection->Disconnect();
    // The command is run after the disconnect and still finds the counts. The third transaction
    // now counts as the second rollback, and the listener was told of it as of an explicit one.
    EXPECT_EQ((std::vector<std::string>{"NONE", "3", "1", "2"}), state());
    EXPECT_EQ("begin commit begin rollback begin rollback ", listener.events);
}
