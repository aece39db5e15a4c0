// The identity-provider plug-ins' own rules, without a provider: the Azure AD token read in each form it is written
// in, the CR LF pairs of a browser-posted SAML response, Ping's field picker, the argument maps the plug-ins add to
// and the defaults their checks store, and each plug-in's name through the factory.
#include "DriverKelmSupport/Plugin/KelmAdfsCredentialsProvider.h"
#include "DriverKelmSupport/Plugin/KelmAzureCredentialsProvider.h"
#include "DriverKelmSupport/Plugin/KelmAzureSaml.h"
#include "DriverKelmSupport/Plugin/KelmBrowserAzureCredentialsProvider.h"
#include "DriverKelmSupport/Plugin/KelmBrowserSamlCredentialsProvider.h"
#include "DriverKelmSupport/Plugin/KelmOktaCredentialsProvider.h"
#include "DriverKelmSupport/Plugin/KelmPingCredentialsProvider.h"
#include "DriverKelmSupport/Plugin/KelmPluginFactory.h"
#include "KelmTestSupport.h"
#include "kiv-sdk-core/utils/base64/Base64.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <typeindex>
#include <vector>

namespace kelm_identity_plugins_test
{
using KelmTest::ConnectionErrorOf;
using Ovrin::DriverKelmSupport::KelmConfiguration;
using Arguments = std::map<std::string, std::string>;

std::string Base64(const std::string& in_bytes)
{
    return Kiv::Utils::Base64::Base64().Encode(
        Kiv::Utils::ByteBuffer(reinterpret_cast<const unsigned char*>(in_bytes.data()), in_bytes.size()));
}

/// The token's alphabet turned into base64url, its padding dropped or written as given.
std::string UrlSafe(std::string in_base64, const std::string& in_padding)
{
    std::string padding;
    while (!in_base64.empty() && '=' == in_base64.back())
    {
        in_base64.pop_back();
        padding += in_padding;
    }
    for (char& c : in_base64)
        c = '+' == c ? '-' : '/' == c ? '_' : c;
    return in_base64 + padding;
}

TEST(KelmAzureSaml, TheTokenInEachOfItsFormsBecomesTheSameResponse)
{
    const std::string wrapperStart = "<samlp:Response xmlns:samlp=\"urn:oasis:names:tc:SAML:2.0:protocol\"><samlp:"
                                     "Status><samlp:StatusCode Value=\"urn:oasis:names:tc:SAML:2.0:status:Success\"/>"
                                     "</samlp:Status>";
    // Bytes whose Base64 holds "+" and "/", of each length modulo 3.
    for (const std::string& assertion : {std::string("<a>\xfb\xff\xbf</a>"), std::string("<a>\xfb\xff\xbf</a>x"),
                                         std::string("<a>\xfb\xff\xbf</a>xy")})
    {
        const std::string standard = Base64(assertion);
        const std::string expected = Base64(wrapperStart + assertion + "</samlp:Response>");
        const struct
        {
            std::string token;
            const char* pins;
        } cases[] = {
            {UrlSafe(standard, ""), "base64url without padding: 4n+2 and 4n+3 characters get theirs back"},
            {UrlSafe(standard, "="), "base64url with its padding"},
            {UrlSafe(standard, "&#x3d;"), "the padding HTML-escaped"},
            {standard, "the standard alphabet"},
        };
        for (const auto& c : cases)
            EXPECT_EQ(expected, Ovrin::DriverKelmSupport::KelmAzureSaml::ResponseFromAccessToken(c.token))
                << c.pins << ": " << c.token;
    }
    EXPECT_EQ(Base64(wrapperStart + "</samlp:Response>"),
              Ovrin::DriverKelmSupport::KelmAzureSaml::ResponseFromAccessToken(""))
        << "no token: a response without an assertion, which the SAML base refuses";
}

TEST(KelmBrowserSamlPlugin, EraseLineFeedsRemovesCrLfPairsOnly)
{
    const struct
    {
        std::string text;
        std::string erased;
        const char* pins;
    } cases[] = {
        {"PHNh\r\nbWw+\r\nPC9h", "PHNhbWw+PC9h", "Base64 lines joined"},
        {"\r\r\n\n", "", "a pair a removal brings together goes too"},
        {"\n\r", "\n\r", "LF before CR stays"},
        {"\r", "\r", "a lone CR"},
        {"a\nb\rc", "a\nb\rc", "lone line feeds and returns"},
        {"", "", "empty"},
        {"x\r\n", "x", "a pair at the end"},
    };
    for (const auto& c : cases)
    {
        std::string text = c.text;
        Ovrin::DriverKelmSupport::KelmBrowserSamlCredentialsProvider::EraseLineFeeds(text);
        EXPECT_EQ(c.erased, text) << c.pins;
    }
    std::string large;
    for (int line = 0; line < 4000; ++line)
        large += std::string(76, 'Q') + "\r\n";
    Ovrin::DriverKelmSupport::KelmBrowserSamlCredentialsProvider::EraseLineFeeds(large);
    EXPECT_EQ(std::string(76 * 4000, 'Q'), large) << "a 300 KB response";
}

KelmConfiguration WithUserAndPassword()
{
    KelmConfiguration config = KelmTest::EmptyConfiguration();
    config.SetUser("u@idp.test");
    config.SetPassword("secret");
    return config;
}

TEST(KelmPingPlugin, TheFieldPickerByIdTypeAndName)
{
    Ovrin::DriverKelmSupport::KelmPingCredentialsProvider plugin(nullptr, WithUserAndPassword(), {});
    const std::string text = " type=\"text\"";
    const std::string password = " type=\"password\"";
    const std::string parseFailed = "Failed to parse login form.";
    const struct
    {
        std::vector<std::string> tags;
        std::string fields; // name=value, ... in name order; or the error's text
        const char* pins;
    } cases[] = {
        {{" id=\"username\"" + text + " name=\"pf.username\" value=\"\"", password + " name=\"pf.pass\"",
          " type=\"hidden\" name=\"pf.adapterId\" value=\"form\"", " type=\"hidden\" name=\"pf.ok\" value=\"\""},
         "pf.adapterId=form,pf.pass=secret,pf.username=u@idp.test",
         "the login form; a hidden field without a value is left out"},
        {{" id=\"identifierInput\"" + text + " name=\"subject\"", " type=\"hidden\" name=\"x\" value=\"1\""},
         "subject=u@idp.test,x=1",
         "the identifier alone: no password needed"},
        {{" id=\"username\"" + text + " name=\"u\"", password + " name=\"pass1\"", password + " name=\"pass2\""},
         "Duplicate password fields on login page.",
         "a password and its confirmation"},
        {{" id=\"username\"" + text + " name=\"u\"", password + " name=\"secret\""},
         parseFailed,
         "a password field whose name lacks \"pass\" is not the password"},
        {{text + " name=\"Username\"", password + " name=\"pass\""}, parseFailed, "\"user\" is searched with its case"},
        {{text + " name=\"email\"", password + " name=\"pass\""},
         "email=u@idp.test,pass=secret",
         "an email field takes the user"},
        {{text + " name=\"user1\" value=\"a\"", text + " name=\"user2\" value=\"b\"", password + " name=\"pass\""},
         "pass=secret,user2=u@idp.test",
         "of several candidates the last is filled, the others not posted"},
        {{text + " name=\"user\" value=\"x\"", " id=\"username\"" + text + " name=\"login\"",
          password + " name=\"pass\""},
         "login=u@idp.test,pass=secret",
         "an id \"username\" wins: the earlier candidate is not posted at all"},
        {{" type=\"hidden\" name=\"user\" value=\"x\"", " id=\"username\"" + text + " name=\"login\"",
          password + " name=\"pass\""},
         "login=u@idp.test,pass=secret,user=x",
         "a hidden field named user keeps its value"},
        {{}, parseFailed, "no tags"},
    };
    for (const auto& c : cases)
    {
        std::string fields;
        const std::string error = ConnectionErrorOf(
            [&]
            {
                for (const auto& [name, value] : plugin.GetNameValuePairFromInputTag(c.tags))
                    fields += (fields.empty() ? "" : ",") + name + "=" + value;
            });
        EXPECT_EQ(c.fields, "<no error>" == error ? fields : error) << c.pins;
    }
}

/// A plug-in with its argument map open to the test.
template <typename Plugin> class Open : public Plugin
{
public:
    using Plugin::Plugin;
    Arguments& Map() { return this->m_argsMap; }
};

TEST(KelmIdentityPlugins, TheArgumentsThePluginsAdd)
{
    using Ovrin::DriverKelmSupport::KelmAdfsCredentialsProvider;
    using Ovrin::DriverKelmSupport::KelmOktaCredentialsProvider;
    using Ovrin::DriverKelmSupport::KelmPingCredentialsProvider;
    KelmConfiguration configured = KelmTest::EmptyConfiguration();
    configured.SetLoginToRp("urn:rp x");
    configured.SetAppName("zelvane app/1");
    configured.SetAppId("0oa/1 x");
    configured.SetPartnerSpId("urn:partner");
    const KelmConfiguration none = KelmTest::EmptyConfiguration();
    const Arguments given = {{"loginToRp", "a:b"}, {"app_name", "c d"}, {"app_id", "e"}, {"partner_spid", "f/g"}};
    const struct
    {
        std::string key;
        std::string fromConfiguration; // configured, then neither configured nor given, then only given
        std::string byDefault;
        std::string fromMap;
        std::function<Arguments(const KelmConfiguration&, const Arguments&)> made;
    } cases[] = {
        {"loginToRp", "urn%3Arp%20x", "urn%3Anorvia%3Awebservices", "a%3Ab",
         [](const KelmConfiguration& in_c, const Arguments& in_a)
         { return Open<KelmAdfsCredentialsProvider>(nullptr, in_c, in_a).Map(); }},
        {"app_name", "zelvane%20app%2F1", "norvia_kiv", "c%20d",
         [](const KelmConfiguration& in_c, const Arguments& in_a)
         { return Open<KelmOktaCredentialsProvider>(nullptr, in_c, in_a).Map(); }},
        {"app_id", "0oa/1 x", "<absent>", "e",
         [](const KelmConfiguration& in_c, const Arguments& in_a)
         { return Open<KelmOktaCredentialsProvider>(nullptr, in_c, in_a).Map(); }},
        {"partner_spid", "urn%3Apartner", "urn%3Anorvia%3Awebservices", "f%2Fg",
         [](const KelmConfiguration& in_c, const Arguments& in_a)
         { return Open<KelmPingCredentialsProvider>(nullptr, in_c, in_a).Map(); }},
    };
    for (const auto& c : cases)
    {
        auto value = [&](const Arguments& in_map)
        { return in_map.count(c.key) ? in_map.at(c.key) : std::string("<absent>"); };
        EXPECT_EQ(c.fromConfiguration, value(c.made(configured, given))) << c.key << ": configured";
        EXPECT_EQ(c.byDefault, value(c.made(none, {}))) << c.key << ": the default";
        EXPECT_EQ(c.fromMap, value(c.made(none, given))) << c.key << ": the map's own";
    }
}

TEST(KelmIdentityPlugins, WhatTheChecksRequireAndStore)
{
    using Ovrin::DriverKelmSupport::KelmBrowserAzureCredentialsProvider;
    using Ovrin::DriverKelmSupport::KelmBrowserSamlCredentialsProvider;
    using Ovrin::DriverKelmSupport::KelmOktaCredentialsProvider;
    KelmConfiguration browserSaml = KelmTest::EmptyConfiguration();
    browserSaml.SetLoginURL("https://idp.test/login");
    Open<KelmBrowserSamlCredentialsProvider> saml(nullptr, browserSaml, {});
    saml.ValidateArgumentsMap();
    EXPECT_EQ("120", saml.Map()["idp_response_timeout"]);
    EXPECT_EQ("7890", saml.Map()["listen_port"]);
    browserSaml.SetListenPort(8123);
    browserSaml.SetIdpResponseTimeout(5);
    Open<KelmBrowserSamlCredentialsProvider> configuredSaml(nullptr, browserSaml, {});
    configuredSaml.ValidateArgumentsMap();
    EXPECT_EQ("5", configuredSaml.Map()["idp_response_timeout"]);
    EXPECT_EQ("8123", configuredSaml.Map()["listen_port"]);

    KelmConfiguration browserAzure = KelmTest::EmptyConfiguration();
    browserAzure.SetIdpTenant("t");
    browserAzure.SetClientId("c");
    Open<KelmBrowserAzureCredentialsProvider> azure(nullptr, browserAzure, {});
    azure.ValidateArgumentsMap();
    EXPECT_EQ("120", azure.Map()["idp_response_timeout"]);

    KelmConfiguration okta = KelmTest::EmptyConfiguration();
    okta.SetIdpHost("idp-authn.test");
    Open<KelmOktaCredentialsProvider> emptyAppId(nullptr, okta, {{"app_id", ""}});
    EXPECT_EQ("<no error>", ConnectionErrorOf([&] { emptyAppId.ValidateArgumentsMap(); }))
        << "an app_id present with an empty value passes";
    EXPECT_EQ("443", emptyAppId.Map()["idp_port"]) << "the SAML base's checks ran first";
    EXPECT_EQ("Invalid HttpClient Exception.", ConnectionErrorOf([&] { emptyAppId.GetAuthSessionToken(nullptr); }));
}

TEST(KelmIdentityPlugins, EachNameMakesItsPluginInAnyCase)
{
    using namespace Ovrin::DriverKelmSupport;
    const std::vector<std::pair<std::string, std::type_index>> cases = {
        {"ADFS", typeid(KelmAdfsCredentialsProvider)},
        {"azuread", typeid(KelmAzureCredentialsProvider)},
        {"BROWSERAZUREAD", typeid(KelmBrowserAzureCredentialsProvider)},
        {"browserSaml", typeid(KelmBrowserSamlCredentialsProvider)},
        {"pInG", typeid(KelmPingCredentialsProvider)},
        {"okta", typeid(KelmOktaCredentialsProvider)},
    };
    for (const auto& [name, type] : cases)
    {
        const auto plugin = KelmPluginFactory::CreatePlugin(Ovrin::Support::ovrin_wstring::CreateFromUTF8(name),
                                                            nullptr, KelmTest::EmptyConfiguration(), {});
        ASSERT_NE(nullptr, plugin) << name;
        const KelmPluginCredentialsProvider& made = *plugin;
        EXPECT_EQ(type, std::type_index(typeid(made))) << name;
    }
}
} // namespace kelm_identity_plugins_test
