// The setting reader: alternative keys, aliases, the driver-wide configuration, the required-key error, the boolean
// rule, the masked settings log and "LOCALE".
#include "DriverSupport/Core/DSConnectionSettingProperties.h"
#include "DriverSupport/Core/DSConnectionUtils.h"
#include "DriverSupportTestSupport.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/OvrinSettingReader.h"
#include "TypedDataWrapper/TypedDataTestUtilities.h"

#include <gtest/gtest.h>

using namespace Ovrin::DriverSupport;
using namespace Ovrin::Support;
using OvrinTest::Settings;

namespace connection_utils_test
{
/// What ReadSetting gives: "<value>", "absent" or the thrown key and parameters.
std::string Read(const std::map<std::string, std::string>& in_settings, const char* in_key, const char* in_alternative,
                 bool in_required, const DSConnectionSettingProperties& in_properties = DSConnectionSettingProperties())
{
    std::string result;
    const std::string thrown = OvrinTest::ThrownKeyAndParams(
        [&]
        {
            ovrin_wstring value(L"untouched");
            const bool found = DSConnectionUtils::ReadSetting(
                ovrin_wstring(in_key), Settings(in_settings), value, nullptr, in_required, in_properties,
                in_alternative ? ovrin_wstring(in_alternative) : ovrin_wstring());
            result = found ? "<" + value.GetAsUTF8() + ">" : "absent (" + value.GetAsUTF8() + ")";
        });
    return "<nothing thrown>" == thrown ? result : thrown;
}

class ConnectionUtilsTest : public OvrinTest::DriverSupportTest
{
};

TEST_F(ConnectionUtilsTest, ConnectionSettingsAndAlternativeKeys)
{
    struct Case
    {
        std::map<std::string, std::string> settings;
        const char* key;
        const char* alternative;
        bool required;
        const char* expected;
    };
    const Case cases[] = {
        {{{"Server", "a"}}, "Server", "Host", true, "<a>"},                // the primary key
        {{{"Host", "b"}}, "Server", "Host", true, "<b>"},                  // the alternative, no error
        {{{"Server", "a"}, {"Host", "b"}}, "Server", "Host", true, "<a>"}, // the primary wins
        {{}, "Server", "Host", true, "DSIReqSettingNotFound|Server"},      // the error names the primary key
        {{}, "Server", nullptr, true, "DSIReqSettingNotFound|Server"},
        {{}, "Server", "Host", false, "absent (untouched)"},   // nothing written
        {{{"Uid", "bob"}}, "UID", nullptr, true, "<bob>"},     // keys ignore case
        {{{"Database", ""}}, "Database", nullptr, true, "<>"}, // empty counts as found
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Read(c.settings, c.key, c.alternative, c.required)) << c.key << " " << c.expected;
}

TEST_F(ConnectionUtilsTest, MissingRequiredKeyIsAnAuthorisationError)
{
    try
    {
        ovrin_wstring value;
        DSConnectionUtils::ReadSetting(ovrin_wstring(L"PWD"), Settings({}), value, nullptr, true,
                                       DSConnectionSettingProperties());
        FAIL() << "no error";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ(DIAG_INVALID_AUTH_SPEC, e.GetStateKey()); // 28000
    }
}

// An alias entry is found by its exact key: one registered for "UID" serves a read of UID, not one of Uid.
TEST_F(ConnectionUtilsTest, AliasesAreKeyedExactly)
{
    DSConnectionSettingProperties properties;
    properties.m_aliases[ovrin_wstring(L"UID")] = {ovrin_wstring(L"Username"), ovrin_wstring(L"User")};
    const std::map<std::string, std::string> settings = {{"User", "carol"}, {"username", "dave"}};
    EXPECT_EQ("<dave>", Read(settings, "UID", nullptr, false, properties)); // aliases in list order
    EXPECT_EQ("absent (untouched)", Read(settings, "Uid", nullptr, false, properties));
    EXPECT_EQ("<carol>", Read({{"User", "carol"}}, "UID", nullptr, false, properties));
}

// The driver-wide configuration is read only when asked for (here by the properties; by the product switch in the
// driver's tests), after or before the connection settings as the properties say.
TEST_F(ConnectionUtilsTest, DriverWideConfiguration)
{
    DSConnectionSettingProperties after;
    after.m_useDriverWideConfigurations = true;
    DSConnectionSettingProperties before = after;
    before.m_preferDriverWideConfigurations = true;
    DSConnectionSettingProperties aliased = after;
    aliased.m_aliases[ovrin_wstring(L"Missing")] = {ovrin_wstring(L"DriverWideAlias")};

    EXPECT_EQ("absent (untouched)", Read({}, "DriverWideOnly", nullptr, false));
    EXPECT_EQ("<from-ini>", Read({}, "driverwideonly", nullptr, false, after)); // keys ignore case here too
    EXPECT_EQ("<conn-host>", Read({{"Server", "conn-host"}}, "Server", nullptr, false, after));
    EXPECT_EQ("<driver-wide-host>", Read({{"Server", "conn-host"}}, "Server", nullptr, false, before));
    EXPECT_EQ("<conn-only>", Read({{"ConnOnly", "conn-only"}}, "ConnOnly", nullptr, false, before));
    EXPECT_EQ("<alias-from-ini>", Read({}, "Missing", nullptr, false, aliased));
    EXPECT_EQ("DSIReqSettingNotFound|Nowhere", Read({}, "Nowhere", nullptr, true, before));
}

TEST_F(ConnectionUtilsTest, BooleanKeysAreTrueForOneAndTrueOnly)
{
    struct Case
    {
        const char* text; // nullptr: the key is absent
        bool expected;
    };
    const Case cases[] = {
        {"1", true}, {"true", true}, {"TRUE", true}, {"tRuE", true},  {"yes", false}, {"on", false},
        {"", false}, {"0", false},   {" 1", false},  {nullptr, true}, // absent: the caller's default stays
    };
    for (const Case& c : cases)
    {
        bool value = true;
        const std::map<std::string, std::string> settings =
            c.text ? std::map<std::string, std::string>{{"IgnoreTransactions", c.text}}
                   : std::map<std::string, std::string>{};
        const bool found =
            DSConnectionUtils::ReadBooleanSetting(ovrin_wstring(L"IgnoreTransactions"), Settings(settings), value,
                                                  false, nullptr, DSConnectionSettingProperties());
        EXPECT_EQ(nullptr != c.text, found) << (c.text ? c.text : "<absent>");
        EXPECT_EQ(c.expected, value) << (c.text ? c.text : "<absent>");
    }
}

TEST_F(ConnectionUtilsTest, LocaleChangesListenerProcessAndLog)
{
    OvrinTest::RecordingLogger log(LOG_OFF);
    OvrinTest::RecordingWarningListener listener;
    listener.SetLocale("unset");
    std::string locale = "kept";
    EXPECT_FALSE(DSConnectionUtils::UpdateConnectionLocale(Settings({{"Server", "x"}}), &listener, &log, locale));
    EXPECT_EQ("kept", locale);
    EXPECT_EQ("unset", listener.GetLocale());

    EXPECT_TRUE(DSConnectionUtils::UpdateConnectionLocale(Settings({{"locale", "fr-FR"}}), &listener, &log, locale));
    EXPECT_EQ("fr-FR", locale);
    EXPECT_EQ("fr-FR", listener.GetLocale());
    EXPECT_EQ("fr-FR", log.GetLocale());
    EXPECT_EQ("fr-FR", OvrinSettingReader::GetDriverLocale());
}
} // namespace connection_utils_test
