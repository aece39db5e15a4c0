// The plug-in factory and the external plug-in: every plug-in name in any letter case against the name table
// (checked whole: its rows are known names in the known order), names outside it with external plug-ins allowed
// and switched off by a product file (in a fresh process, through the layer's probe), the plug-in creator of the
// credentials-provider factory, and an external plug-in that signs nobody in and sends nothing.
#include "DriverKelmSupport/Plugin/KelmPluginFactory.h"

#include "DriverKelmSupport/Core/KelmFactory.h"
#include "DriverKelmSupport/KelmTestCommon.h"
#include "DriverKelmSupport/Plugin/KelmExternalCredentialsProvider.h"
#include "KelmTestSupport.h"
#include "cloud/EnvironmentLocale.h"
#include "cloud/LoopbackFake.h"
#include "cloud/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <typeindex>
#include <vector>

namespace kelm_plugin_factory_test
{
OVRIN_ENVIRONMENT_LOCALE_TEST(KelmPluginFactoryLocale)

using Ovrin::DriverKelmSupport::KelmConfiguration;
using Ovrin::DriverKelmSupport::KelmExternalCredentialsProvider;
using Ovrin::DriverKelmSupport::KelmFactory;
using Ovrin::DriverKelmSupport::KelmPluginFactory;
using Ovrin::Support::ovrin_wstring;

// The identity-provider plug-in names, in the order the factory compares them.
const std::vector<std::string> PLUGIN_NAMES = {
    "ADFS", "AzureAD", "BrowserAzureAD", "BrowserAzureADOAuth2", "BrowserSAML", "JwtKelmAuthPlugin", "Ping", "Okta"};

struct TableRow
{
    std::string name;
    KelmPluginFactory::Creator creator;
};
const std::vector<TableRow> TABLE = {
#define KELM_PLUGIN(NAME, CREATOR, CLASS) {NAME, &KelmPluginFactory::CREATOR},
#include "DriverKelmSupport/Plugin/KelmPlugins.def"
};

std::type_index TypeOf(const Ovrin::DriverKelmSupport::KelmPluginCredentialsProvider& in_plugin)
{
    return std::type_index(typeid(in_plugin));
}

std::type_index Made(const std::string& in_name)
{
    const auto plugin = KelmPluginFactory::CreatePlugin(ovrin_wstring::CreateFromUTF8(in_name), nullptr,
                                                        KelmTest::EmptyConfiguration(), {});
    EXPECT_NE(nullptr, plugin) << in_name;
    return TypeOf(*plugin);
}

TEST(KelmPluginFactory, TheTableHoldsKnownNamesInTheirOrder)
{
    std::size_t next = 0;
    for (const TableRow& row : TABLE)
    {
        const auto found =
            std::find(PLUGIN_NAMES.begin() + static_cast<std::ptrdiff_t>(next), PLUGIN_NAMES.end(), row.name);
        ASSERT_NE(PLUGIN_NAMES.end(), found) << row.name << ": a known name, after the rows before it";
        next = static_cast<std::size_t>(found - PLUGIN_NAMES.begin()) + 1;
    }
}

TEST(KelmPluginFactory, EachNameInAnyCaseMakesItsPluginAndOthersTheExternalOne)
{
    for (const std::string& name : PLUGIN_NAMES)
    {
        const auto row = std::find_if(TABLE.begin(), TABLE.end(), [&](const TableRow& r) { return r.name == name; });
        // A name without its row yet falls to the external plug-in.
        const std::type_index expected = TABLE.end() == row
                                             ? std::type_index(typeid(KelmExternalCredentialsProvider))
                                             : TypeOf(*row->creator(nullptr, KelmTest::EmptyConfiguration(), {}));
        std::string lower = name;
        std::string upper = name;
        std::string mixed = name;
        for (std::size_t i = 0; i < name.size(); ++i)
        {
            // ASCII here: under a Turkish locale std::toupper leaves 'i' as it is, and "PING" would not be tried.
            const char c = name[i];
            lower[i] = 'A' <= c && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
            upper[i] = 'a' <= c && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
            mixed[i] = 0 == i % 2 ? lower[i] : upper[i];
        }
        for (const std::string& variant : {name, lower, upper, mixed})
            EXPECT_EQ(expected, Made(variant)) << variant;
    }
    for (const std::string& other : {std::string(" ADFS"), std::string("ADFS "), std::string(""), std::string("Adfs2"),
                                     std::string("BrowserAzure")})
    {
        EXPECT_EQ(std::type_index(typeid(KelmExternalCredentialsProvider)), Made(other))
            << "'" << other << "': not trimmed, compared whole";
    }
}

TEST(KelmPluginFactory, WithExternalPluginsSwitchedOffAnUnknownNameFails)
{
    CloudTest::TemporaryDirectory folder;
    OvrinTest::WriteProductFile(
        OvrinTest::ProductXml({{"vendor-name", "Norvia"}, {"kelm-disable-external-plugin", "1"}}),
        (folder.Path() / "probe.did").string());
    std::string expected = "error=Plugin  ADFS is not supported.\nerror=Plugin nope is not supported.\n";
    // Without a name the factory asks for ADFS: its row, or the same refusal until the row joins the table.
    const bool adfsRow = std::any_of(TABLE.begin(), TABLE.end(), [](const TableRow& r) { return r.name == "ADFS"; });
    if (!adfsRow)
        expected += "error=Plugin ADFS is not supported.\n";
    const std::string answer = KelmTest::RunProbe(folder.Path(), {"plugin= ADFS", "plugin=nope", "plugin="});
    EXPECT_EQ(expected, adfsRow ? answer.substr(0, expected.size()) : answer);

    CloudTest::TemporaryDirectory allowed;
    OvrinTest::WriteProductFile(OvrinTest::ProductXml({{"vendor-name", "Norvia"}}),
                                (allowed.Path() / "probe.did").string());
    EXPECT_EQ("plugin=external\n", KelmTest::RunProbe(allowed.Path(), {"plugin=nope"}));
}

TEST(KelmPluginFactory, TheExternalPluginSignsNobodyInAndSendsNothing)
{
    CloudTest::LoopbackFake vrel("vrel");
    KelmConfiguration config = KelmTest::EmptyConfiguration();
    config.SetPluginName("SomeOtherIdp");
    config.SetVrelEndpointUrl(vrel.Url());
    config.SetUser("alice");
    const auto plugin = KelmFactory::CreatePluginCredentialsProvider(nullptr, config);
    ASSERT_NE(nullptr, dynamic_cast<KelmExternalCredentialsProvider*>(plugin.get()));
    EXPECT_EQ("Failed to retrieve SAML assertion. Please verify the connection settings.",
              KelmTest::ConnectionErrorOf([&] { plugin->GetKIVCredentials(); }))
        << "no idp_host needed: the empty assertion is what fails";
    EXPECT_TRUE(vrel.Requests().empty());

    const auto second = KelmFactory::CreatePluginCredentialsProvider(nullptr, config);
    EXPECT_NE(plugin, second) << "each call makes a new provider";
    plugin->SaveSettings(Kiv::Auth::KIVCredentials("AKID", "secret", ""));
    EXPECT_TRUE(plugin->CanUseCachedKivCredentials());
    EXPECT_FALSE(second->CanUseCachedKivCredentials()) << "two share no cache";
    EXPECT_EQ("AKID", plugin->GetKIVCredentials().GetKIVAccessKeyId()) << "a cache it has is served";
}
} // namespace kelm_plugin_factory_test
