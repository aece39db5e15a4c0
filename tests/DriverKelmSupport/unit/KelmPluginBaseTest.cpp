// The plug-in base: the argument map (checked whole against its own listing), the map's writers, the cached login
// results, the HTTP client recipe, the SAML attribute walk (10 000 siblings on a small stack), the JSON reader, the
// random state and the host check.
#include "DriverKelmSupport/Plugin/KelmPluginCredentialsProvider.h"

#include "DriverKelmSupport/Http/HttpClientConfig.h"
#include "DriverKelmSupport/KelmTestCommon.h"
#include "KelmTestSupport.h"
#include "Support/SupportTestDoubles.h"
#include "kiv-sdk-core/utils/json/JsonSerializer.h"
#include "kiv-sdk-core/utils/xml/XmlSerializer.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kelm_plugin_base_test
{
using Arguments = std::map<std::string, std::string>;
using KelmTest::EmptyConfiguration;
using KelmTest::TestPlugin;
using Ovrin::DriverKelmSupport::HttpClientConfig;
using Ovrin::DriverKelmSupport::KelmConfiguration;

/// Every setting the argument map reads, set to a value that is written.
KelmConfiguration EverySetting()
{
    // Starting from the empty configuration means that a setting added to the argument map but not
    // set here leaves no entry, so a new entry needs a line both here and in the expected map.
    KelmConfiguration config = EmptyConfiguration();
    config.SetDbUser("dbu");
    config.SetDbGroups("g1,g2");
    config.SetForceLowercase(true);
    config.SetAutoCreate(true);
    config.SetUser("alice");
    config.SetPassword("pw");
    config.SetIdpHost("idp.test");
    config.SetIdpPort(443);
    config.SetIdpTenant("tenant");
    config.SetClientSecret("cs");
    config.SetClientId("cid");
    config.SetIdpResponseTimeout(120);
    config.SetListenPort(65535);
    config.SetLoginURL("https://idp.test/login");
    config.SetPreferredRole("role");
    config.SetSslInsecure(true);
    config.SetWebIdentityToken("jwt");
    config.SetScope("openid");
    config.SetRoleQOX("qox:role");
    config.SetRoleSessionName("session");
    config.SetDuration(900);
    // The filter does not become an argument; the plug-in hands it out through GroupsFilter.
    config.SetDbGroupsFilter("^x");
    config.SetRegion("kv-east-1"); // read by no entry
    return config;
}

TEST(KelmPluginArguments, TheMapIsTheListedEntriesOfTheSettings)
{
    // Numbers are written in decimal and true flags as "1". The keys are the plug-in's own names,
    // which differ from the setter names in places, such as login_url for SetLoginURL.
    const Arguments every = {
        {"dbuser", "dbu"},
        {"dbgroups", "g1,g2"},
        {"forcelowercase", "1"},
        {"autocreate", "1"},
        {"user", "alice"},
        {"password", "pw"},
        {"idp_host", "idp.test"},
        {"idp_port", "443"},
        {"idp_tenant", "tenant"},
        {"client_secret", "cs"},
        {"client_id", "cid"},
        {"idp_response_timeout", "120"},
        {"listen_port", "65535"},
        {"login_url", "https://idp.test/login"},
        {"preferred_role", "role"},
        {"ssl_insecure", "1"},
        {"web_identity_token", "jwt"},
        {"scope", "openid"},
        {"role_qox", "qox:role"},
        {"role_session_name", "session"},
        {"duration", "900"},
    };
    // A map initializer silently drops a repeated key, so the count catches a slip in the list.
    // EverySetting makes 23 calls, and the groups filter and the region produce no entry, which
    // leaves 21.
    ASSERT_EQ(21u, every.size());
    TestPlugin plugin(EverySetting());
    // Comparing whole maps also fails on an entry that nobody listed, not just on a missing or
    // wrong one.
    EXPECT_EQ(every, plugin.Arguments());
    EXPECT_EQ("^x", plugin.GroupsFilter());

    EXPECT_EQ(Arguments(), TestPlugin(EmptyConfiguration()).Arguments())
        << "empty texts, zeros and false flags write nothing";
    // Setting a flag to false, a text to empty or a port to 0 explicitly must give the same result
    // as never setting it.
    KelmConfiguration falseFlag = EmptyConfiguration();
    falseFlag.SetSslInsecure(false);
    falseFlag.SetUser("");
    falseFlag.SetIdpPort(0);
    EXPECT_EQ(Arguments(), TestPlugin(falseFlag).Arguments());
}

TEST(KelmPluginArguments, TheConstructorsMapStaysWhereNothingIsWritten)
{
    // One key of each kind: user has a setting that is empty here, app_name has no setting among
    // those listed above, and idp_port has a setting that is written and so replaces 8443 with
    // 443.
    const Arguments given = {{"user", "from-profile"}, {"app_name", "x"}, {"idp_port", "8443"}};
    KelmConfiguration config = EmptyConfiguration();
    config.SetIdpPort(443);
    // The outer parentheses keep the preprocessor from splitting the macro argument at the commas
    // inside the braces.
    EXPECT_EQ((Arguments{{"user", "from-profile"}, {"app_name", "x"}, {"idp_port", "443"}}),
              TestPlugin(config, nullptr, given).Arguments());
}

TEST(KelmPluginArguments, SetArgumentKeyValuePair)
{
    // The order of choice is a non-empty value, then a non-empty entry already in the map, then
    // the default. Encoding comes last and applies to whichever was chosen: x:y is already
    // present, beats the default d and is stored as x%3Ay.
    const struct
    {
        Arguments before;
        std::string value;
        std::string defaultValue;
        bool encode;
        std::string stored;
        const char* pins;
    } cases[] = {
        {{}, "", "norvia_kiv", true, "norvia_kiv", "absent: the default, encoded"},
        {{}, "", "urn:norvia:webservices", true, "urn%3Anorvia%3Awebservices", "the default percent-encoded"},
        {{}, "a b", "d", true, "a%20b", "the value, encoded"},
        {{{"app_name", "x:y"}}, "", "d", true, "x%3Ay", "a present value stays and is encoded"},
        {{{"app_name", ""}}, "", "d", false, "d", "a present empty value takes the default"},
        {{{"app_name", "old"}}, "new", "d", false, "new", "a value replaces"},
        {{}, "", "", false, "", "nothing at all: present and empty"},
    };
    for (const auto& c : cases)
    {
        TestPlugin plugin(EmptyConfiguration(), nullptr, c.before);
        plugin.SetArgumentKeyValuePair("app_name", c.value, c.defaultValue, c.encode);
        // The presence check has to come first. Indexing a map with a missing key yields an empty
        // string, so the last case, which expects an empty entry, would pass even if nothing had
        // been stored.
        ASSERT_EQ(1u, plugin.Arguments().count("app_name")) << c.pins;
        EXPECT_EQ(c.stored, plugin.Arguments()["app_name"]) << c.pins;
    }
}

TEST(KelmPluginArguments, SaveSettingsCopiesTheLoginResultsAndNeverClearsAFlag)
{
    // Texts and flags follow different rules. A dbuser or dbgroups that is present overwrites the
    // cache even when empty, and an absent one leaves it alone. A flag can only be switched on:
    // forcelowercase "0" leaves the cached true in place, and autocreate "1" turns false into
    // true.
    const struct
    {
        Arguments arguments;
        std::string dbUser;
        std::string dbGroups;
        bool forceLowercase;
        bool autoCreate;
        const char* pins;
    } cases[] = {
        // The cache held "earlier", "eg", force-lowercase on and auto-create off before each case.
        {{}, "earlier", "eg", true, false, "nothing present: nothing changes"},
        {{{"dbuser", ""}}, "", "eg", true, false, "a present empty user is set"},
        {{{"dbuser", "u"}, {"dbgroups", "a,b"}}, "u", "a,b", true, false, "user and groups"},
        {{{"forcelowercase", "0"}, {"autocreate", "no"}}, "earlier", "eg", true, false, "false never clears"},
        {{{"forcelowercase", " TRUE "}, {"autocreate", "1"}}, "earlier", "eg", true, true, "true raises"},
    };
    for (const auto& c : cases)
    {
        TestPlugin plugin(EmptyConfiguration(), nullptr, c.arguments);
        plugin.Cache().SetDbUser("earlier");
        plugin.Cache().SetDbGroups("eg");
        plugin.Cache().SetForceLowercase(true);
        // The credentials go into the cache in every case, including the one without arguments.
        plugin.SaveSettings(Kiv::Auth::KIVCredentials("AKID", "secret", "token"));
        EXPECT_EQ("AKID|secret|token", plugin.Cache().GetAccessId() + "|" + plugin.Cache().GetSecretKey() + "|" +
                                           plugin.Cache().GetSessionToken())
            << c.pins;
        EXPECT_EQ(c.dbUser, plugin.Cache().GetDbUser()) << c.pins;
        EXPECT_EQ(c.dbGroups, plugin.Cache().GetDbGroups()) << c.pins;
        EXPECT_EQ(c.forceLowercase, plugin.Cache().GetForceLowercase()) << c.pins;
        EXPECT_EQ(c.autoCreate, plugin.Cache().GetAutoCreate()) << c.pins;
    }
}

TEST(KelmPluginBase, TheHttpClientRecipe)
{
    // The proxy is used only if both flags are set, so the cases cover each flag alone as well as
    // both together.
    const struct
    {
        Arguments arguments;
        bool usingProxy;
        bool proxyForIdp;
        bool verify;
        std::string proxyHost;
        const char* pins;
    } cases[] = {
        {{}, false, false, true, "", "defaults: verification on, no proxy"},
        {{{"ssl_insecure", "1"}}, false, false, false, "", "ssl_insecure true: off"},
        {{{"ssl_insecure", "no"}}, true, false, true, "", "the proxy in use but not for identity providers"},
        {{}, false, true, true, "", "identity providers through a proxy that is not in use"},
        {{}, true, true, true, "proxy.test", "both: the proxy"},
    };
    for (const auto& c : cases)
    {
        // The proxy host, port, user and password are set in every case, so an empty proxy in the
        // recipe comes from the flags and not from missing settings.
        KelmConfiguration config = EmptyConfiguration();
        config.SetCaFile("/ca.pem");
        config.SetVrelConnectionTimeout(1234);
        config.SetUsingHTTPSProxy(c.usingProxy);
        config.SetUseProxyIdpAuth(c.proxyForIdp);
        config.SetHTTPSProxyHost("proxy.test");
        config.SetHTTPSProxyPort(3128);
        config.SetHTTPSProxyUser("pu");
        config.SetHTTPSProxyPassword("proxy-password");
        TestPlugin plugin(config, nullptr, c.arguments);
        const HttpClientConfig recipe = plugin.MakeHttpClientConfig();
        EXPECT_EQ(c.verify, recipe.m_verifySSL) << c.pins;
        EXPECT_EQ("/ca.pem", recipe.m_caFile) << c.pins;
        EXPECT_EQ(1234, recipe.m_timeout) << c.pins;
        EXPECT_EQ(c.proxyHost, recipe.m_httpsProxyHost) << c.pins;
        // Without the proxy, its port and password must stay out of the recipe as well, not just
        // its host.
        EXPECT_EQ(c.proxyHost.empty() ? 0 : 3128, recipe.m_httpsProxyPort) << c.pins;
        EXPECT_EQ(c.proxyHost.empty() ? "" : "proxy-password", recipe.m_httpsProxyPassword) << c.pins;
        // The joined text is empty only if both fields are.
        EXPECT_EQ("", recipe.m_userAgent + recipe.m_caPath) << c.pins;
        // Building the recipe adds ssl_insecure to the map when it was absent, so the arguments
        // are not the same before and after the call. The first case starts with an empty map and
        // still ends with the key.
        EXPECT_EQ(1u, plugin.Arguments().count("ssl_insecure")) << "read with insertion: " << c.pins;
    }
    // No connection timeout is configured here, so the recipe falls back to 60000. The 1234 above
    // was passed on unchanged.
    EXPECT_EQ(60000, TestPlugin(EmptyConfiguration()).MakeHttpClientConfig().m_timeout);

    OvrinTest::RecordingLogger log(Ovrin::Support::LOG_DEBUG);
    KelmConfiguration config = EmptyConfiguration();
    config.SetUsingHTTPSProxy(true);
    config.SetUseProxyIdpAuth(true);
    config.SetHTTPSProxyHost("proxy.test");
    config.SetHTTPSProxyPassword("proxy-password");
    TestPlugin plugin(config, &log);
    // Creating the client is what logs the recipe, and the checks below read the last line
    // recorded.
    EXPECT_NE(nullptr, plugin.GetHttpClient(plugin.MakeHttpClientConfig()));
    ASSERT_FALSE(log.lines.empty());
    const std::string& line = log.lines.back();
    EXPECT_NE(std::string::npos, line.find("HttpClientConfig.m_verifySSL: true")) << line;
    // The redirect policy was never set in this test, and the log shows it as DEFAULT.
    EXPECT_NE(std::string::npos, line.find("HttpClientConfig.m_followRedirects: DEFAULT")) << line;
    EXPECT_NE(std::string::npos, line.find("HttpClientConfig.m_httpsProxyHost: proxy.test")) << line;
    EXPECT_NE(std::string::npos, line.find("HttpClientConfig.m_timeout: 60000")) << line;
    // The password was configured and the proxy is in use, so it is part of the recipe, but the
    // log line must leave it out.
    EXPECT_EQ(std::string::npos, line.find("proxy-password")) << line;
}

/// The walk's values for the document, from its root element.
std::vector<std::string> Walk(const std::string& in_document, const std::string& in_attributeValue,
                              bool in_ignoreNamespace = true)
{
    const auto document = Kiv::Utils::Xml::XmlDocument::CreateFromXmlString(in_document);
    // An ASSERT macro returns without a value and so cannot be used in a function that returns
    // one. A document that fails to parse is reported here and the walk goes on.
    EXPECT_TRUE(document.WasParseSuccessful()) << in_document;
    std::vector<std::string> values;
    TestPlugin(EmptyConfiguration())
        .GetXmlAttributeValues(document.GetRootElement(), "Attribute", "Name", in_attributeValue, values,
                               in_ignoreNamespace);
    return values;
}

TEST(KelmPluginBase, TheXmlAttributeWalk)
{
    using Values = std::vector<std::string>;
    // A match without any content and a match with only text behave differently. After <Attribute
    // Name='R'/> the walk drops the remaining siblings, so "skipped" is not collected, yet it
    // resumes one level up and finds "after". After "text only" it moves on to the next sibling
    // and finds "b".
    const struct
    {
        std::string document;
        bool ignoreNamespace;
        // The values are raw printed content, not decoded text: &amp; stays escaped, a nested
        // element keeps its tags and gains a line break, and an empty child still counts as an
        // empty string.
        Values values;
        const char* pins;
    } cases[] = {
        {"<r><Attribute Name='R'><V>a</V><V>b</V><V>c</V></Attribute></r>", true, {"a", "b", "c"}, "three, in order"},
        {"<r><s:Attribute Name='R'><s:V>a</s:V></s:Attribute></r>", true, {"a"}, "a prefix dropped"},
        {"<r><s:Attribute Name='R'><s:V>a</s:V></s:Attribute></r>", false, {}, "a prefix kept"},
        {"<r><Attribute Name='X'><V>x</V></Attribute><Attribute Name='R'><V>a</V></Attribute>"
         "<q><Attribute Name='R'><V>b</V></Attribute></q></r>",
         true,
         {"a", "b"},
         "every match, in document order, nested ones too"},
        {"<r><a><Attribute Name='R'/><Attribute Name='R'><V>skipped</V></Attribute></a>"
         "<Attribute Name='R'><V>after</V></Attribute></r>",
         true,
         {"after"},
         "an empty match ends its own siblings only"},
        {"<r><Attribute Name='R'>text only</Attribute><Attribute Name='R'><V>b</V></Attribute></r>",
         true,
         {"b"},
         "a match with text and no child element adds nothing and goes on"},
        {"<r><Attribute Name='R'><V>x&amp;y</V><V><i>n</i></V><V/></Attribute></r>",
         true,
         {"x&amp;y", "<i>n</i>\n", ""},
         "each child's text as the SDK prints it, escapes and markup kept"},
        {"<Attribute Name='R'><V>root</V></Attribute>", true, {"root"}, "the start node itself"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.values, Walk(c.document, "R", c.ignoreNamespace)) << c.pins;
}

TEST(KelmPluginBase, TheXmlWalkOfTenThousandSiblingsRunsOnASmallStack)
{
    // None of the 10000 names N0 to N9999 matches, so the walk has to pass them all to reach the
    // one R at the end.
    std::string document = "<r>";
    for (int i = 0; i < 10000; ++i)
        document += "<Attribute Name='N" + std::to_string(i) + "'><V>" + std::to_string(i) + "</V></Attribute>";
    document += "<Attribute Name='R'><V>last</V></Attribute></r>";
    std::vector<std::string> values;
    // 512 KB shared among 10000 siblings is about 52 bytes each, too little for a call frame per
    // sibling, so the walk must step along siblings in a loop. Parsing happens inside Walk and
    // runs on the small stack too.
    KelmTest::RunOnSmallStack(512 * 1024, [&] { values = Walk(document, "R"); });
    EXPECT_EQ(std::vector<std::string>{"last"}, values);
}

TEST(KelmPluginBase, JsonMembers)
{
    // The inner object has an access_token of its own, so a lookup that searched nested objects
    // could return "in" instead of "tok".
    const Kiv::Utils::Json::JsonValue json(
        R"({"access_token": "tok", "n": 5, "z": null, "o": {"access_token": "in"}})");
    TestPlugin plugin(EmptyConfiguration());
    const std::array<std::pair<const char*, const char*>, 5> cases = {{
        {"access_token", "tok"}, // a string member
        {"n", ""},               // not a string
        {"z", ""},               // null
        {"missing", ""},         // absent
        {"ACCESS_TOKEN", ""},    // names are case-sensitive
    }};
    for (const auto& [key, value] : cases)
        EXPECT_EQ(value, plugin.GetValueByKeyFromJson(json, key)) << key;
    // A document that is an array, or that did not parse at all, gives an empty string just as a
    // missing member does. A caller cannot tell these apart from the result.
    EXPECT_EQ("", plugin.GetValueByKeyFromJson(Kiv::Utils::Json::JsonValue("[1, 2]"), "access_token"));
    EXPECT_EQ("", plugin.GetValueByKeyFromJson(Kiv::Utils::Json::JsonValue("{not json"), "access_token"));
}

TEST(KelmPluginBase, TheStateIs32UniformCharactersOfTheWholeAlphabet)
{
    const std::string alphabet = "0123456789abcdefghijklmnopqrstuvwxyz";
    TestPlugin plugin(EmptyConfiguration());
    std::set<std::string> states;
    std::map<char, int> counts;
    // 2000 states of 32 characters give the 64 000 draws on which the bounds below are based.
    // Changing this number means working out 1400 and 2160 again.
    constexpr int DRAWS = 2000;
    for (int i = 0; i < DRAWS; ++i)
    {
        const std::string state = plugin.GenerateState();
        ASSERT_EQ(32u, state.size()) << state;
        for (char c : state)
        {
            ASSERT_NE(std::string::npos, alphabet.find(c)) << state;
            ++counts[c];
        }
        states.insert(state);
    }
    // The set drops duplicates, so its size falls below the number of draws if a state repeats.
    // With 36 possible characters in each of 32 places, a chance repeat is out of the question in
    // practice.
    EXPECT_EQ(static_cast<std::size_t>(DRAWS), states.size()) << "no state twice";
    // 64 000 characters, about 1778 of each: a uniform draw stays far inside these bounds (over 9 deviations).
    ASSERT_EQ(alphabet.size(), counts.size()) << "every character of the alphabet occurs";
    // The map has entries only for characters that occurred. One that was never drawn would escape
    // these bounds, which is why the number of entries is checked first.
    for (const auto& [character, count] : counts)
    {
        EXPECT_GT(count, 1400) << character;
        EXPECT_LT(count, 2160) << character;
    }
}

TEST(KelmPluginBase, ValidateHost)
{
    // The first character must be a letter or a digit; after it, dots and hyphens are accepted
    // too. Ports, paths, blanks, underscores and letters outside ASCII are refused. An empty host
    // passes, so a caller that needs one has to check for that separately.
    const struct
    {
        std::string host;
        bool valid;
    } cases[] = {
        {"idp.example.test", true},
        {"a", true},
        {"1a", true},
        {"9", true},
        {"idp-1.test", true},
        {"", true},
        {"-idp.test", false},
        {".idp.test", false},
        {"idp_1.test", false},
        {"idp .test", false},
        {"idp.test:443", false},
        {"idp.test/x", false},
        {"idp.tést", false},
    };
    TestPlugin plugin(EmptyConfiguration());
    for (const auto& c : cases)
    {
        // ConnectionErrorOf turns the outcome into text, with "<no error>" when nothing was
        // thrown, so one comparison covers both accepted and refused hosts.
        EXPECT_EQ(c.valid ? "<no error>" : "IDP_HOST contains invalid character(s)",
                  KelmTest::ConnectionErrorOf([&] { plugin.ValidateHost(c.host); }))
            << c.host;
    }
}

// Mend: a host of a megabyte on a 256 KB stack gets its answer, where std::regex's recursion per character ended the
// application.
TEST(KelmPluginBase, ValidateHostOfAMegabyteOnASmallStack)
{
    // That is 1 048 576 characters, four times as many as the stack has bytes, so no stack use
    // that grows with the length of the host can fit.
    const std::string name(1 << 20, 'a');
    TestPlugin plugin(EmptyConfiguration());
    std::string valid, refused;
    KelmTest::RunOnSmallStack(256 * 1024,
                              [&]
                              {
                                  valid = KelmTest::ConnectionErrorOf([&] { plugin.ValidateHost(name + ".test"); });
                                  // The bad character comes last, so the check has to go through
                                  // the whole megabyte before it can refuse.
                                  refused = KelmTest::ConnectionErrorOf([&] { plugin.ValidateHost(name + "_"); });
                              });
    EXPECT_EQ("<no error>", valid);
    EXPECT_EQ("IDP_HOST contains invalid character(s)", refused);
}
} // namespace kelm_plugin_base_test
