// The SAML plug-in base: its edge cases over assertions built here (a plug-in that records the exchange it
// would make), the page search, and the whole flow against the token-service fake over HTTPS with assertions minted
// by tests/cloud/mint.py: an unsigned AssumeRoleWithSAML, credentials cached, a refusal, a 200 KB assertion on a small
// stack, and debug logs that pass the secret check of the cloud fakes.
#include "DriverKelmSupport/Plugin/KelmSamlPluginCredentialsProvider.h"

#include "DriverKelmSupport/Http/WEBServer.h"

#include "DriverKelmSupport/KelmTestCommon.h"
#include "KelmExchangeFixture.h"
#include "KelmTestSupport.h"
#include "Support/SupportTestDoubles.h"
#include "kiv-endpoints/EndpointSettings.h"
#include "kiv-sdk-core/utils/base64/Base64.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kelm_saml_plugin_test
{
using KelmTest::ConnectionErrorOf;
using Ovrin::DriverKelmSupport::KelmConfiguration;
using Ovrin::DriverKelmSupport::KelmSamlPluginCredentialsProvider;
using Arguments = std::map<std::string, std::string>;
using Values = std::vector<std::string>;

const std::string CLOUD = std::string("https://") + Kiv::EndpointData::kCloudWebHost + "/SAML/Attributes/";
const std::string WAREHOUSE = std::string("https://") + Kiv::EndpointData::kWarehouseWebHost + "/SAML/Attributes/";
const std::string PRINCIPAL = "qox:kiv:kelm::1:saml-provider/idp";

std::string Attribute(const std::string& in_name, const Values& in_values)
{
    std::string text = "<saml:Attribute Name=\"" + in_name + "\">";
    for (const std::string& value : in_values)
        text += "<saml:AttributeValue>" + value + "</saml:AttributeValue>";
    return text + "</saml:Attribute>";
}

std::string Base64(const std::string& in_text)
{
    return Kiv::Utils::Base64::Base64().Encode(
        Kiv::Utils::ByteBuffer(reinterpret_cast<const unsigned char*>(in_text.data()), in_text.size()));
}

/// A Base64 SAML response whose assertion holds the attributes.
std::string Assertion(const std::string& in_attributes)
{
    return Base64("<samlp:Response xmlns:samlp=\"urn:oasis:names:tc:SAML:2.0:protocol\" "
                  "xmlns:saml=\"urn:oasis:names:tc:SAML:2.0:assertion\"><saml:Assertion><saml:AttributeStatement>" +
                  in_attributes + "</saml:AttributeStatement></saml:Assertion></samlp:Response>");
}

/// A SAML plug-in that signs in with the assertion it is given and, unless told to exchange it, records the role
/// and principal it would send instead of calling the token service.
class SamlPlugin : public KelmSamlPluginCredentialsProvider
{
public:
    explicit SamlPlugin(const KelmConfiguration& in_config, Ovrin::Support::ILogger* in_log = nullptr,
                        const Arguments& in_arguments = {})
        : KelmSamlPluginCredentialsProvider(in_log, in_config, in_arguments)
    {
        InitArgumentsMap();
    }

    std::string GetSamlAssertion() override
    {
        ++signIns;
        return assertion;
    }

    Kiv::Auth::KIVCredentials AssumeRoleWithSamlRequest(const std::string& in_assertion, const std::string& in_role,
                                                        const std::string& in_principal) override
    {
        if (exchange)
            return KelmSamlPluginCredentialsProvider::AssumeRoleWithSamlRequest(in_assertion, in_role, in_principal);
        exchanges.push_back(in_role + " | " + in_principal);
        return Kiv::Auth::KIVCredentials("AKID", "SECRET", "TOKEN");
    }

    Arguments& Map() { return m_argsMap; }

    std::string assertion;
    bool exchange = false;
    int signIns = 0;
    std::vector<std::string> exchanges;
};

KelmConfiguration WithIdpHost()
{
    KelmConfiguration config = KelmTest::EmptyConfiguration();
    config.SetIdpHost("idp.test");
    return config;
}

/// What one credentials request with the assertion exchanged: "role | principal", or the error's text.
std::string Exchanged(const std::string& in_assertion, const Arguments& in_arguments = {})
{
    SamlPlugin plugin(WithIdpHost(), nullptr, in_arguments);
    plugin.assertion = in_assertion;
    const std::string error = ConnectionErrorOf([&] { plugin.GetKIVCredentials(); });
    return error != "<no error>" ? error : plugin.exchanges.at(0);
}

TEST(KelmSamlPlugin, TheRoleTable)
{
    const std::string reader = "qox:kiv:kelm::1:role/reader";
    const std::string writer = "qox:kiv:kelm::1:role/writer";
    const struct
    {
        Values roles;
        Arguments arguments;
        std::string outcome;
        const char* pins;
    } cases[] = {
        {{reader + "," + PRINCIPAL}, {}, reader + " | " + PRINCIPAL, "role, then principal"},
        {{PRINCIPAL + "," + reader}, {}, reader + " | " + PRINCIPAL, "the principal first: the same pair"},
        {{"  " + reader + " , " + PRINCIPAL + " "}, {}, reader + " | " + PRINCIPAL, "blanks trimmed"},
        {{reader + "," + PRINCIPAL + ",x", reader}, {}, "No role found in the SAML assertion.", "three parts, none"},
        {{reader + "," + PRINCIPAL + ",x", writer + "," + PRINCIPAL},
         {},
         writer + " | " + PRINCIPAL,
         "a value of three parts is skipped"},
        {{reader + ",p1", reader + ",p2"}, {}, reader + " | p2", "a later duplicate wins"},
        {{writer + ",pw", "Zrole,pz", reader + ",pr"}, {}, "Zrole | pz", "the smallest in byte order, capitals first"},
        {{writer + ",pw", reader + ",pr"}, {{"preferred_role", writer}}, writer + " | pw", "the preferred role"},
        {{writer + ",pw"},
         {{"preferred_role", "QOX:KIV:KELM::1:ROLE/WRITER"}},
         "Preferred role not found in the SAML assertion.",
         "matched exactly"},
        {{writer + ","},
         {{"preferred_role", writer}},
         "Preferred role not found in the SAML assertion.",
         "a preferred role without principal"},
        {{}, {}, "No role found in the SAML assertion.", "no Role attribute"},
    };
    for (const auto& c : cases)
    {
        const std::string attributes =
            c.roles.empty() ? Attribute(CLOUD + "Other", {"x"}) : Attribute(CLOUD + "Role", c.roles);
        EXPECT_EQ(c.outcome, Exchanged(Assertion(attributes), c.arguments)) << c.pins;
    }
    EXPECT_EQ("Failed to retrieve SAML assertion. Please verify the connection settings.", Exchanged(""));
    EXPECT_EQ("XML_ERROR_MISMATCHED_ELEMENT", Exchanged(Base64("<a><b></a>"))) << "the parser's error text";
}

TEST(KelmSamlPlugin, TheDatabaseAttributes)
{
    const std::string role = Attribute(CLOUD + "Role", {"r," + PRINCIPAL});
    const struct
    {
        std::string attributes;
        Arguments arguments;
        std::string filter;
        Arguments expected; // the four entries after the request; absent ones left out
        const char* pins;
    } cases[] = {
        {Attribute(WAREHOUSE + "DbUser", {"du", "second"}) + Attribute(CLOUD + "RoleSessionName", {"rsn"}),
         {},
         "",
         {{"dbuser", "du"}},
         "DbUser's first value before RoleSessionName"},
        {Attribute(CLOUD + "RoleSessionName", {"rsn"}), {}, "", {{"dbuser", "rsn"}}, "RoleSessionName alone"},
        {Attribute(WAREHOUSE + "DbUser", {"du"}),
         {{"dbuser", "given"}},
         "",
         {{"dbuser", "given"}},
         "a database user already there: neither is read"},
        {Attribute(WAREHOUSE + "DbGroups", {"a", "b", "c"}), {}, "b", {{"dbgroups", "a,c"}}, "a filtered group"},
        {Attribute(WAREHOUSE + "DbGroups", {"a", "admin", "data"}),
         {},
         "a.*",
         {{"dbgroups", "data"}},
         "a full match, not a search"},
        {Attribute(WAREHOUSE + "DbGroups", {"a", "ab"}), {}, "a.*", {}, "every group filtered: unset"},
        {Attribute(WAREHOUSE + "DbGroups", {"x"}),
         {{"dbgroups", "given"}},
         "",
         {{"dbgroups", "given"}},
         "groups already there"},
        {Attribute(WAREHOUSE + "ForceLowercase", {"false"}) + Attribute(WAREHOUSE + "AutoCreate", {"true"}),
         {{"forcelowercase", "keep"}},
         "",
         {{"forcelowercase", "keep"}, {"autocreate", "1"}},
         "false changes nothing, true writes 1"},
        {Attribute(WAREHOUSE + "ForceLowercase", {"TRUE "}), {}, "", {{"forcelowercase", "1"}}, "TRUE and a blank"},
        {Attribute("https://www.other.test/SAML/Attributes/DbUser", {"no"}), {}, "", {}, "another host: not read"},
    };
    for (const auto& c : cases)
    {
        KelmConfiguration config = WithIdpHost();
        config.SetDbGroupsFilter(c.filter);
        SamlPlugin plugin(config, nullptr, c.arguments);
        plugin.assertion = Assertion(role + c.attributes);
        plugin.GetKIVCredentials();
        Arguments found;
        for (const char* key : {"dbuser", "dbgroups", "forcelowercase", "autocreate"})
        {
            if (plugin.Map().count(key))
                found[key] = plugin.Map()[key];
        }
        EXPECT_EQ(c.expected, found) << c.pins;
    }
}

TEST(KelmSamlPlugin, AnInvalidGroupsFilterIsTheConnectionError)
{
    KelmConfiguration config = WithIdpHost();
    config.SetDbGroupsFilter("(unclosed");
    SamlPlugin plugin(config);
    plugin.assertion =
        Assertion(Attribute(CLOUD + "Role", {"r," + PRINCIPAL}) + Attribute(WAREHOUSE + "DbGroups", {"a"}));
    const std::string error = ConnectionErrorOf([&] { plugin.GetKIVCredentials(); });
    EXPECT_EQ(0u, error.find("The dbgroups_filter setting is not a valid regular expression: ")) << error;
    EXPECT_TRUE(plugin.exchanges.empty());
}

TEST(KelmSamlPlugin, ValidationAndTheCache)
{
    EXPECT_EQ("Authentication failed, please verify that IDP_HOST is provided.",
              ConnectionErrorOf([] { SamlPlugin(KelmTest::EmptyConfiguration()).ValidateArgumentsMap(); }));
    KelmConfiguration badHost = KelmTest::EmptyConfiguration();
    badHost.SetIdpHost("idp.test/path");
    EXPECT_EQ("IDP_HOST contains invalid character(s)",
              ConnectionErrorOf([&] { SamlPlugin(badHost).ValidateArgumentsMap(); }));

    SamlPlugin plugin(WithIdpHost(), nullptr, {{"idp_port", "8443"}});
    plugin.ValidateArgumentsMap();
    EXPECT_EQ("8443", plugin.Map()["idp_port"]) << "a given port stays";
    SamlPlugin defaulted(WithIdpHost());
    defaulted.ValidateArgumentsMap();
    EXPECT_EQ("443", defaulted.Map()["idp_port"]);

    plugin.assertion =
        Assertion(Attribute(CLOUD + "Role", {"r," + PRINCIPAL}) + Attribute(WAREHOUSE + "DbUser", {"u"}));
    const Kiv::Auth::KIVCredentials first = plugin.GetKIVCredentials();
    const Kiv::Auth::KIVCredentials second = plugin.GetKIVCredentials();
    EXPECT_EQ(1, plugin.signIns) << "the second request is served from the cache";
    EXPECT_EQ("AKID", second.GetKIVAccessKeyId());
    KelmTest::RecordingCredentials record;
    plugin.GetConnectionSettings(record);
    EXPECT_EQ(std::vector<std::string>{"SetDbUser(u)"}, record.calls);
}

// Mend: a numeric plug-in setting of a profile (the argument map's text) that is no whole number up to 65535 fails
// with a connection error naming the setting and the value, where the listener's std::stoi raised the standard
// library's exception and idp_port went into the provider's address as given.
TEST(KelmSamlPlugin, NumericSettingsOfAProfile)
{
    const std::map<std::string, std::function<void(const std::string&)>> consumers = {
        {"idp_port",
         [](const std::string& in_value) {
             SamlPlugin(WithIdpHost(), nullptr, {{"idp_port", in_value}}).ValidateArgumentsMap();
         }},
        {"idp_response_timeout",
         [](const std::string& in_value)
         {
             std::string state = "s", port = "0", timeout = in_value;
             Ovrin::DriverKelmSupport::WEBServer server(nullptr, state, port, timeout);
         }},
        {"listen_port",
         [](const std::string& in_value)
         {
             std::string state = "s", port = in_value, timeout = "1";
             Ovrin::DriverKelmSupport::WEBServer server(nullptr, state, port, timeout);
         }},
    };
    for (const auto& consumer : consumers)
    {
        const std::string& key = consumer.first;
        const auto& consume = consumer.second;           // a reference, not a binding: lambdas capture it
        for (const std::string value : {"abc",           // text
                                        "-1",            // negative
                                        "1099511627776", // 2^40
                                        "",              // empty
                                        "443/x"})        // a number and more
        {
            EXPECT_EQ("Invalid value for " + key + ": \"" + value + "\". It must be a whole number from 0 to 65535.",
                      ConnectionErrorOf([&] { consume(value); }))
                << key << "=" << value;
        }
        EXPECT_EQ("<no error>", ConnectionErrorOf([&] { consume("65535"); })) << key;
    }
}

TEST(KelmSamlPlugin, TheAssertionOfAPage)
{
    const std::string pattern = "SAMLResponse.+?value=\"([^\"]+)\"";
    const struct
    {
        std::string page;
        std::string assertion;
        const char* pins;
    } cases[] = {
        {"<input type=\"hidden\" name=\"SAMLResponse\" value=\"PHNh+bWw=\" />", "PHNh+bWw=", "the value as written"},
        {"<input name=\"SAMLResponse\"\nvalue=\"x\">", "SAML assertion not found.", "not across a line end"},
        {"<input name=\"SAMLResponse\" value=\"\"> <input value=\"second\">", "second",
         "the shortest run that leads to a non-empty value"},
        {"<input name=\"SAMLResponse\" \xC3\x85\x0B\x0C value=\"ok\">", "ok",
         "bytes such as 0x85, VT and FF do not stop \".\", as in ECMAScript over bytes"},
        {"<p>nothing</p>", "SAML assertion not found.", "no match"},
    };
    SamlPlugin plugin(WithIdpHost());
    for (const auto& c : cases)
    {
        std::string found;
        const std::string error = ConnectionErrorOf([&] { found = plugin.ExtractSamlAssertion(c.page, pattern); });
        EXPECT_EQ(c.assertion, error == "<no error>" ? found : error) << c.pins;
    }
    EXPECT_EQ("", plugin.ExtractSamlAssertion("abc", "a(x)?bc")) << "a group that took no part";

    const std::string value(1024 * 1024, 'Q');
    const std::string page = "<form><input type=\"hidden\" name=\"SAMLResponse\" value=\"" + value + "\"/></form>";
    std::string found;
    KelmTest::RunOnSmallStack(512 * 1024, [&] { found = plugin.ExtractSamlAssertion(page, pattern); });
    EXPECT_EQ(value, found) << "a 1 MB page on a 512 KB stack";
}

TEST(KelmSamlPlugin, APageWithoutTheAssertionIsLoggedShortAndMasked)
{
    OvrinTest::RecordingLogger log(Ovrin::Support::LOG_DEBUG);
    SamlPlugin plugin(WithIdpHost(), &log);
    const std::string page = "<input name=\"RelayState\" value=\"HIDDEN-VALUE\">" + std::string(5000, 'x') + "TAIL";
    EXPECT_EQ("SAML assertion not found.",
              ConnectionErrorOf([&] { plugin.ExtractSamlAssertion(page, "SAMLResponse.+?value=\"([^\"]+)\""); }));
    ASSERT_FALSE(log.lines.empty());
    const std::string& line = log.lines.back();
    EXPECT_NE(std::string::npos, line.find("SAML assertion pattern not found in: <input name=\"RelayState\" value=\""))
        << line;
    for (const char* hidden : {"HIDDEN-VALUE", "TAIL"})
        EXPECT_EQ(std::string::npos, line.find(hidden)) << hidden;
}

/// The token-service fake with an identity-provider host and a region configured, minting SAML responses.
class KelmSamlExchange : public KelmTest::VrelExchange
{
protected:
    /// A minted SAML response (mint.py saml with the options).
    std::string Mint(const std::string& in_options = "") { return VrelExchange::Mint("saml " + in_options); }

    KelmConfiguration Settings() const
    {
        KelmConfiguration config = VrelExchange::Settings();
        config.SetIdpHost("idp.test");
        config.SetRegion("kv-east-1");
        return config;
    }
};

const std::string READER = "qox:kiv:kelm::100000000001:role/zelvane-reader"; // mint.py's default roles
const std::string MINTED_PRINCIPAL = "qox:kiv:kelm::100000000001:saml-provider/idp-test";

TEST_F(KelmSamlExchange, AnUnsignedAssumeRoleWithSamlWhoseCredentialsAreCached)
{
    OvrinTest::RecordingLogger log(Ovrin::Support::LOG_TRACE);
    SamlPlugin plugin(Settings(), &log);
    plugin.exchange = true;
    plugin.assertion = Mint("--db-user alice --db-groups g1,g2 --auto-create true");
    const Kiv::Auth::KIVCredentials credentials = plugin.GetKIVCredentials();
    EXPECT_EQ("FAKEASSUMED1|fake-secret-1|fake-token-1", credentials.GetKIVAccessKeyId() + "|" +
                                                             credentials.GetKIVSecretKey() + "|" +
                                                             credentials.GetSessionToken());
    EXPECT_EQ(Kiv::Auth::KIVCredentials::NeverExpires(), credentials.GetExpiration()) << "the result's is not kept";

    const std::vector<Arguments> forms = Forms();
    ASSERT_EQ(1u, forms.size());
    EXPECT_EQ((Arguments{{"Action", "AssumeRoleWithSAML"},
                         {"Version", "2011-06-15"},
                         {"RoleQox", READER},
                         {"PrincipalQox", MINTED_PRINCIPAL},
                         {"SAMLAssertion", plugin.assertion},
                         {"<verdict>", "AssumeRoleWithSAML"},
                         {"<signed>", "no"},
                         {"<signer>", ""}}),
              forms[0])
        << "exactly three fields besides the action, the assertion as received, no signature";

    plugin.GetKIVCredentials();
    EXPECT_EQ(1u, fake.Requests().size()) << "served from the cache";
    EXPECT_EQ(1, plugin.signIns);
    KelmTest::RecordingCredentials record;
    plugin.GetConnectionSettings(record);
    EXPECT_EQ((std::vector<std::string>{"SetDbUser(alice)", "SetDbGroups(g1,g2)", "SetAutoCreate(1)"}), record.calls);

    bool configLogged = false;
    for (const std::string& line : log.lines)
        configLogged = configLogged || std::string::npos != line.find("config.endpointOverride: " + fake.Url());
    EXPECT_TRUE(configLogged);
    EXPECT_EQ(0, SecretCheck(log.lines)) << "no secret of the run in the trace and debug lines";
    EXPECT_EQ(1, SecretCheck({"leaked fake-secret-1"})) << "the check is live";
}

TEST_F(KelmSamlExchange, AnExpirationThatDoesNotParseLeavesTheCredentialsValid)
{
    fake.Script("/",
                R"([{"status": 200, "headers": {"Content-Type": "text/xml"}, "body": "<AssumeRoleWithSAMLResponse>)"
                R"(<AssumeRoleWithSAMLResult><Credentials><AccessKeyId>AKSCRIPTED</AccessKeyId><SecretAccessKey>)"
                R"(scripted-secret</SecretAccessKey><SessionToken>scripted-token</SessionToken><Expiration>)"
                R"(not-a-time</Expiration></Credentials></AssumeRoleWithSAMLResult></AssumeRoleWithSAMLResponse>"}])",
                "POST");
    SamlPlugin plugin(Settings());
    plugin.exchange = true;
    plugin.assertion = Mint();
    const Kiv::Auth::KIVCredentials credentials = plugin.GetKIVCredentials();
    EXPECT_EQ("AKSCRIPTED", credentials.GetKIVAccessKeyId());
    EXPECT_TRUE(credentials.GetExpiration().WasParseSuccessful())
        << "the result's flag is up for a time that does not parse; the credentials never carry that time";
    EXPECT_EQ(Kiv::Auth::KIVCredentials::NeverExpires(), credentials.GetExpiration());
    EXPECT_FALSE(credentials.IsExpiredOrEmpty());
}

TEST_F(KelmSamlExchange, ARefusalIsTheServicesTextAndCachesNothing)
{
    fake.Scenario("AccessDenied");
    SamlPlugin plugin(Settings());
    plugin.exchange = true;
    plugin.assertion = Mint("--db-user alice");
    EXPECT_EQ("AccessDenied: the caller may not assume this role (HTTP response code: 403)",
              ConnectionErrorOf([&] { plugin.GetKIVCredentials(); }));
    EXPECT_FALSE(plugin.CanUseCachedKivCredentials());
    EXPECT_EQ("alice", plugin.Map()["dbuser"]) << "the attributes were read before the exchange";
}

TEST_F(KelmSamlExchange, A200KilobyteAssertionWith500GroupsOnASmallStack)
{
    KelmConfiguration config = Settings();
    config.SetDbGroupsFilter("zelvane_group_00[1-9]");
    SamlPlugin plugin(config);
    plugin.exchange = true;
    plugin.assertion = Mint("--large");
    ASSERT_GT(plugin.assertion.size(), 200u * 1024);
    KelmTest::RunOnSmallStack(512 * 1024, [&] { plugin.GetKIVCredentials(); });
    ASSERT_EQ(1u, fake.Requests().size());
    EXPECT_EQ("AssumeRoleWithSAML", fake.Requests()[0].verdict);
    const std::string groups = plugin.Map()["dbgroups"];
    EXPECT_EQ(490, std::count(groups.begin(), groups.end(), ',')) << "491 groups left";
    EXPECT_EQ(0u, groups.find("zelvane_group_010,"));
}
} // namespace kelm_saml_plugin_test
