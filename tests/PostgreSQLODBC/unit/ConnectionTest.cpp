// The driver's connection before and without a session: its SQLGetInfo answers against the golden file, statement
// numbers, the access mode without a session, the connection-dead answer, sensitive keys and native SQL.
#include "PostgreSQLODBC/Core/VUDConnection.h"

#include "DSI/ConnectionSettingsRequest.h"
#include "DSI/DSIConnProperties.h"
#include "DriverTestSupport.h"
#include "Support/AttributeData.h"
#include "Support/ConnectionSetting.h"
#include "Support/ErrorException.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace Ovrin;
using namespace Ovrin::PostgreSQLODBC;
using Ovrin::Support::ovrin_wstring;

namespace connection_test
{
class VUDConnectionTest : public OvrinTest::DriverFixture
{
protected:
    // Puts the type in front of the value, so an answer that changes from UInt16 to UInt32 fails
    // even when the number stays the same. A type outside the three handled ones shows as its type
    // number, without the value.
    static std::string Text(const DSI::DSIConnPropertyValue& in_value)
    {
        switch (in_value->GetType())
        {
        case Support::ATTR_UINT16:
            return "UInt16 " + std::to_string(in_value->GetUInt16Value());
        case Support::ATTR_UINT32:
            return "UInt32 " + std::to_string(in_value->GetUInt32Value());
        case Support::ATTR_WSTRING:
            return "WString " + in_value->GetWStringValue()->GetAsUTF8();
        default:
            return "type " + std::to_string(in_value->GetType());
        }
    }
};

// Every constant answer, in the order it is set, against the checked-in golden file.
TEST_F(VUDConnectionTest, PropertiesMatchTheGoldenFile)
{
    VUDConnection connection(m_environment.Get());
    std::ostringstream actual;
// Including the .def file below expands its VUD_CONN_PROPERTY entries into statements that ask the
// connection, so the macro must be defined first. TYPE and VALUE go unused: the text shows what
// GetProperty returns, not what the table says.
#define VUD_CONN_PROPERTY(KEY, TYPE, VALUE)                                                                            \
    actual << "DSI_CONN_" #KEY " " << Text(connection.GetProperty(DSI::DSI_CONN_##KEY)) << "\n";
#include "PostgreSQLODBC/Core/VUDConnectionProperties.def"

    std::ifstream file(std::string(OvrinTest::BesideTestProgram(OVRIN_TEST_SOURCE_DIR)) +
                       "/PostgreSQLODBC/golden/connection-properties.txt");
    // Without this check, a file that cannot be opened would leave the expected text empty, and
    // the failure would look like wrong answers.
    ASSERT_TRUE(file.good());
    std::ostringstream expected;
    for (std::string line; std::getline(file, line);)
    {
        // Empty lines and lines starting with '#' are not part of the expected answers. The test
        // for an empty line comes first, so line[0] is read when there is a character to look at.
        if (!line.empty() && '#' != line[0])
            expected << line << "\n";
    }
    EXPECT_EQ(expected.str(), actual.str());
    EXPECT_EQ(2u, connection.GetProperty(DSI::DSI_CONN_TXN_CAPABLE)->GetUInt16Value());
}

// A call takes the next number, so the expected values depend on these being the first two calls
// on a new connection.
TEST_F(VUDConnectionTest, StatementNumbersStartAtOne)
{
    VUDConnection connection(m_environment.Get());
    EXPECT_EQ(1u, connection.GetStatementID());
    EXPECT_EQ(2u, connection.GetStatementID());
}

// Without a session: the access mode is recorded and answered, the connection is dead, transactions refuse.
TEST_F(VUDConnectionTest, WithoutASession)
{
    VUDConnection connection(m_environment.Get());
    // Access mode 1 is read-only. Without a session it still shows in two places, m_readOnly and
    // the "Y" for DATA_SOURCE_READ_ONLY, so it has to be set before both are read.
    connection.SetProperty(DSI::DSI_CONN_ACCESS_MODE, Support::AutoPtr<Support::AttributeData>(
                                                          Support::AttributeData::MakeNewUInt32AttributeData(1)));
    EXPECT_TRUE(connection.GetSettings().m_readOnly);
    EXPECT_EQ("Y", connection.GetProperty(DSI::DSI_CONN_DATA_SOURCE_READ_ONLY)->GetWStringValue()->GetAsUTF8());
    EXPECT_EQ(1u, connection.GetProperty(DSI::DSI_CONN_CONNECTION_DEAD)->GetUInt32Value());
    EXPECT_THROW(connection.Commit(), Support::ErrorException);
    connection.Disconnect(); // nothing to close
    EXPECT_FALSE(connection.IsCustomProperty(VUDConnection::TLS_DESCRIPTION_ATTRIBUTE));
}

TEST_F(VUDConnectionTest, SensitiveKeysInAnyCase)
{
    VUDConnection connection(m_environment.Get());
    struct Case
    {
        const wchar_t* key;
        bool sensitive;
    };
    // The spellings mix upper and lower case, so a comparison by exact text would fail here. UID
    // and Server make sure that the answer is not simply true for any key.
    const Case cases[] = {{L"PWD", true},       {L"pwd", true},  {L"EPwd", true},   {L"proxypwd", true},
                          {L"EPROXYPWD", true}, {L"UID", false}, {L"Server", false}};
    for (const Case& c : cases)
        EXPECT_EQ(c.sensitive, connection.IsSensitiveAttribute(ovrin_wstring(c.key)))
            << ovrin_wstring(c.key).GetAsUTF8();
}

TEST_F(VUDConnectionTest, NativeSql)
{
    VUDConnection connection(m_environment.Get());
    ovrin_wstring out;
    // The first ? becomes ($1) inside the function's own brackets, giving UPPER(($1)), and the
    // second becomes ($2), numbered from left to right. {fn ...} loses its wrapper and UCASE turns
    // into UPPER; {d '...'} becomes a DATE literal.
    connection.ToNativeSQL(ovrin_wstring(L"SELECT {fn UCASE(?)}, ? FROM t WHERE d = {d '2024-02-29'}"), out);
    EXPECT_EQ("SELECT UPPER(($1)), ($2) FROM t WHERE d = DATE '2024-02-29'", out.GetAsUTF8());
}
/// A connect request over a settings map.
class KeysRequest : public DSI::ConnectionSettingsRequest
{
public:
    explicit KeysRequest(const std::vector<std::pair<const wchar_t*, const wchar_t*>>& in_keys)
    {
        for (const auto& key : in_keys)
            m_settings[ovrin_wstring(key.first)] = Support::Variant(ovrin_wstring(key.second));
    }
    void AddOrUpdateConnectionSetting(const ovrin_wstring& in_key, const Support::Variant& in_value) override
    {
        m_settings[in_key] = in_value;
    }
    const Support::VariantMap& GetSettings() const override { return m_settings; }
    // Returns the same map as GetSettings, so this request cannot tell keys of an ODBC section
    // from the others; HasOdbcSettings answers false.
    const Support::VariantMap& GetOdbcSectionSettings() const override { return m_settings; }
    bool HasOdbcSettings() const override { return false; }
    bool IsUserInputSetting(const ovrin_wstring&) const override { return true; }
    void RemoveConnectionSetting(const ovrin_wstring& in_key) override { m_settings.erase(in_key); }
    bool AreSettingsModifiable() const override { return true; }

private:
    Support::VariantMap m_settings;
};

// The settings still required before a connect: Database, a user key (unless the identity login), a password key
// (unless the identity login or Kerberos) and a server key (unless the identity login).
TEST_F(VUDConnectionTest, RequiredSettingsBeforeAConnect)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<const wchar_t*, const wchar_t*>> keys;
        std::vector<std::string> required; // in key order, case-insensitive
    };
    // Gaps are reported under the main key names: Password and Host fill their places, but a
    // missing one is called PWD or Servername. An empty value does not count as given, so
    // {L"User", L""} still leaves UID required.
    const Case cases[] = {
        {"all given", {{L"UID", L"u"}, {L"PWD", L"p"}, {L"Server", L"s"}, {L"Database", L"d"}}, {}},
        {"nothing given", {}, {"Database", "PWD", "Servername", "UID"}},
        {"User alone names the user", {{L"User", L""}, {L"Password", L"p"}, {L"Host", L"h"}}, {"Database", "UID"}},
        {"identity login: no server, user or password needed", {{L"Kelm", L"1"}}, {"Database"}},
        {"Kerberos: no password needed", {{L"UseKerberos", L"1"}, {L"Database", L"d"}}, {"Servername", "UID"}},
    };
    for (const Case& c : cases)
    {
        VUDConnection connection(m_environment.Get());
        DSI::DSIConnSettingResponseMap out;
        connection.UpdateConnectionSettings(KeysRequest(c.keys), out);
        std::vector<std::string> required;
        // The map is walked in key order, which sets the order of the expected lists. Entries that
        // are not required are skipped, so an optional setting in the answer does not fail a row.
        for (const auto& entry : out)
        {
            if (entry.second->IsRequired())
                required.push_back(entry.first.GetAsUTF8());
        }
        EXPECT_EQ(c.required, required) << c.what;
    }
}
} // namespace connection_test
