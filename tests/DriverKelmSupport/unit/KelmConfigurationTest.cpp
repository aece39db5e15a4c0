// The identity settings and credentials: the whole settings table against a list of its keys, kinds and defaults
// written apart from it, the two rules written by hand, and the credentials record.
#include "DriverKelmSupport/Core/KelmConfiguration.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace kelm_configuration_test
{
using Ovrin::DriverKelmSupport::KelmConfiguration;
using Ovrin::DriverKelmSupport::KelmCredentials;
using Ovrin::Support::Variant;
using Config = KelmConfiguration;

/// One key as the settings table lists it: what its setter stores for a sample value, and what its getter reads.
struct SettingCase
{
    // Also the label given to SCOPED_TRACE, so a failure inside the loops of the test names the
    // setting it belongs to.
    std::string key;
    Variant::Type storedType;
    // Takes the configuration as an argument because the test runs it twice, on a fresh
    // configuration and on one that collects the whole table.
    std::function<void(Config&)> setSample;
    std::string storedText;                        // the sample as stored
    std::function<std::string(const Config&)> get; // the getter's value as text; empty: the key has no getter
    std::string absent;                            // the getter's value on an empty configuration
};

// Builds the case of a text setting. The key is part of the sample, so "region" stores
// "v-region-é", and a getter that reads another key's entry cannot return the right text by
// chance. in_get may be nullptr for a key without a getter, and in_absent is needed only where the
// default is not the empty string.
SettingCase Text(const char* in_key, void (Config::*in_set)(const std::string&), std::string (Config::*in_get)() const,
                 const char* in_absent = "")
{
    // The two escaped bytes are é in UTF-8. The sample is also the expected stored text, so the
    // conversion to the wide Variant and back must return the same bytes.
    const std::string sample = std::string("v-") + in_key + "-\xC3\xA9"; // non-ASCII text survives
    // The lambda captures by value: it runs long after this function has returned, when the sample
    // and the parameters are gone. The {} leaves the getter as an empty std::function.
    SettingCase c{in_key,   Variant::TYPE_WSTRING, [=](Config& config) { (config.*in_set)(sample); }, sample, {},
                  in_absent};
    // A null member pointer must not be wrapped. The lambda would make the std::function
    // non-empty, the test's check of c.get would pass, and the call through the null pointer would
    // be undefined.
    if (in_get != nullptr)
        c.get = [=](const Config& config) { return (config.*in_get)(); };
    return c;
}

// Builds the case of a 16-bit setting. 65535 is the largest value of the type, so a detour through
// a signed 16-bit or a narrower type would change the text. The default is fixed at "0" here, so a
// key of this kind with another default would need a parameter, as Int64 has.
SettingCase UInt16(const char* in_key, void (Config::*in_set)(std::uint16_t), std::uint16_t (Config::*in_get)() const)
{
    // Aggregate initialization fills the members by position, so this order must follow the
    // declaration of SettingCase.
    return {in_key,
            Variant::TYPE_UINT16,
            [=](Config& config) { (config.*in_set)(65535); },
            "65535",
            [=](const Config& config) { return std::to_string((config.*in_get)()); },
            "0"};
}

// Builds the case of a flag. The sample has to be true, because false reads the same as a missing
// key and would prove nothing. std::to_string takes the bool as an int and gives "1" or "0", which
// is the text expected from the stored Variant too.
SettingCase Bool(const char* in_key, void (Config::*in_set)(bool), bool (Config::*in_get)() const)
{
    return {in_key,
            Variant::TYPE_BOOL,
            [=](Config& config) { (config.*in_set)(true); },
            "1",
            [=](const Config& config) { return std::to_string((config.*in_get)()); },
            "0"};
}

// Builds the case of a 64-bit setting. The sample is above 4294967295, the 32-bit limit, so a
// truncation would show. It is also positive, which matters for the timeout: a value of 0 or less
// would be replaced by the default and not read back as set.
SettingCase Int64(const char* in_key, void (Config::*in_set)(std::int64_t), std::int64_t (Config::*in_get)() const,
                  const char* in_absent)
{
    return {in_key,
            Variant::TYPE_INT64,
            [=](Config& config) { (config.*in_set)(123456789012); },
            "123456789012",
            [=](const Config& config) { return std::to_string((config.*in_get)()); },
            in_absent};
}

/// The 35 keys of the settings table, written out independently of Core/KelmSettings.def.
std::vector<SettingCase> SettingsTable()
{
    // Each row ties a key to its setter and getter, and the builder chosen fixes the expected
    // kind; a member of another type does not compile. nullptr marks a key that can only be
    // checked in the stored map. A key added to or removed from the settings needs a change here
    // and in both counts of 35 in the test below.
    return {
        Text("web_identity_token", &Config::SetWebIdentityToken, &Config::GetWebIdentityToken),
        Text("role_qox", &Config::SetRoleQOX, &Config::GetRoleQOX),
        UInt16("duration", &Config::SetDuration, &Config::GetDuration),
        Text("role_session_name", &Config::SetRoleSessionName, &Config::GetRoleSessionName),
        Text("profile_name", &Config::SetProfileName, &Config::GetProfileName),
        Text("plugin_name", &Config::SetPluginName, &Config::GetPluginName, "ADFS"),
        Text("user", &Config::SetUser, &Config::GetUser),
        Text("region", &Config::SetRegion, &Config::GetRegion),
        Text("password", &Config::SetPassword, &Config::GetPassword),
        Text("idp_host", &Config::SetIdpHost, &Config::GetIdpHost),
        UInt16("idp_port", &Config::SetIdpPort, &Config::GetIdpPort),
        Text("idp_tenant", &Config::SetIdpTenant, &Config::GetIdpTenant),
        Text("client_secret", &Config::SetClientSecret, &Config::GetClientSecret),
        Text("client_id", &Config::SetClientId, &Config::GetClientId),
        UInt16("idp_response_timeout", &Config::SetIdpResponseTimeout, &Config::GetIdpResponseTimeout),
        UInt16("listen_port", &Config::SetListenPort, &Config::GetListenPort),
        Text("login_url", &Config::SetLoginURL, &Config::GetLoginURL),
        Text("dbgroups_filter", &Config::SetDbGroupsFilter, &Config::GetDbGroupsFilter),
        Text("preferred_role", &Config::SetPreferredRole, &Config::GetPreferredRole),
        Text("app_id", &Config::SetAppId, &Config::GetAppId),
        Text("app_name", &Config::SetAppName, &Config::GetAppName),
        Text("partner_spid", &Config::SetPartnerSpId, &Config::GetPartnerSpId),
        Text("loginToRp", &Config::SetLoginToRp, &Config::GetLoginToRp),
        Bool("ssl_insecure", &Config::SetSslInsecure, &Config::GetSslInsecure),
        Text("CaFile", &Config::SetCaFile, &Config::GetCaFile),
        Text("https_proxy_host", &Config::SetHTTPSProxyHost, &Config::GetHTTPSProxyHost),
        UInt16("https_proxy_port", &Config::SetHTTPSProxyPort, &Config::GetHTTPSProxyPort),
        Text("https_proxy_username", &Config::SetHTTPSProxyUser, &Config::GetHTTPSProxyUser),
        Text("https_proxy_password", &Config::SetHTTPSProxyPassword, &Config::GetHTTPSProxyPassword),
        Bool("idp_use_https_proxy", &Config::SetUseProxyIdpAuth, &Config::GetUseProxyIdpAuth),
        Text("EndpointUrl", &Config::SetEndpointUrl, nullptr),
        Text("VrelEndpointUrl", &Config::SetVrelEndpointUrl, &Config::GetVrelEndpointUrl),
        Text("AuthProfile", &Config::SetAuthProfile, nullptr),
        Text("scope", &Config::SetScope, &Config::GetScope),
        Int64("VrelConnectionTimeout", &Config::SetVrelConnectionTimeout, &Config::GetVrelConnectionTimeout, "60000"),
    };
}

// Returns a new configuration by value, so that no test case sees settings left behind by another.
Config EmptyConfiguration()
{
    return Config(KelmCredentials("", "", ""));
}

TEST(KelmConfiguration, EveryKeyStoresItsKindUnderItsExactKeyAndReadsBackOrItsDefault)
{
    const std::vector<SettingCase> table = SettingsTable();
    // Stops the test at once on a wrong count, since the loops below would otherwise pass quietly
    // over a missing row.
    ASSERT_EQ(35u, table.size());

    // One configuration serves the reads of all rows, so the check after the loop can show that no
    // getter inserted its key, as operator[] on a standard map would.
    Config empty = EmptyConfiguration();
    EXPECT_FALSE(empty.GetUsingHTTPSProxy());
    for (const SettingCase& c : table)
    {
        SCOPED_TRACE(c.key);
        // Calling an empty std::function throws std::bad_function_call, so keys without a getter
        // are passed over here and in the second loop.
        if (c.get)
        {
            EXPECT_EQ(c.absent, c.get(empty)) << "the default of an empty configuration";
        }
    }
    EXPECT_TRUE(empty.GetSettings().empty()) << "a read adds no key";

    // Collects the samples of the whole table. Two rows with the same key would overwrite each
    // other and leave fewer than 35 entries at the end.
    Config all = EmptyConfiguration();
    for (const SettingCase& c : table)
    {
        SCOPED_TRACE(c.key);
        // A fresh configuration for each row means that the single entry found must come from this
        // setter, which also rules out a setter that writes a second key.
        Config one = EmptyConfiguration();
        c.setSample(one);
        // Must be an ASSERT: begin() is dereferenced below, which is undefined on an empty map.
        ASSERT_EQ(1u, one.GetSettings().size());
        const auto stored = one.GetSettings().begin();
        EXPECT_EQ(c.key, stored->first) << "stored under the exact key, in its letter case";
        // The kind is compared apart from the text, because the text alone cannot tell them apart:
        // "65535" looks the same whether it is held as 16 or 64 bits.
        EXPECT_EQ(c.storedType, stored->second.GetValueType());
        EXPECT_EQ(c.storedText, stored->second.GetStringValue());
        if (c.get)
        {
            EXPECT_EQ(c.storedText, c.get(one)) << "reads back as stored";
        }
        c.setSample(all);
    }
    EXPECT_EQ(35u, all.GetSettings().size()) << "35 distinct keys";
}

TEST(KelmConfiguration, TheRulesOfTheTimeOutThePluginNameAndRepeatedSettings)
{
    // The rows 0 and 1 sit on both sides of the limit, so a comparison off by one fails one of
    // them.
    const struct
    {
        std::int64_t set;
        std::int64_t read;
        const char* pins;
    } timeouts[] = {
        {0, 60000, "0 stores the default"},
        {-5, 60000, "a negative value stores the default"},
        {1, 1, "1 ms is kept"},
        {120000, 120000, "a large value is kept"},
    };
    for (const auto& c : timeouts)
    {
        Config config = EmptyConfiguration();
        config.SetVrelConnectionTimeout(c.set);
        EXPECT_EQ(c.read, config.GetVrelConnectionTimeout()) << c.pins;
        // Looks at the map as well as the getter, which places the rule in the setter: after
        // setting 0 the map itself holds "60000", so code that reads the settings directly gets
        // the default too.
        EXPECT_EQ(std::to_string(c.read), config.GetSettings().at("VrelConnectionTimeout").GetStringValue()) << c.pins;
    }

    // One configuration goes through the remaining checks. They use different keys, so the order
    // of the groups does not matter, only the order within a group.
    Config config = EmptyConfiguration();
    config.SetPluginName("");
    EXPECT_EQ("ADFS", config.GetPluginName()) << "a stored empty name reads as the default";
    config.SetPluginName("Okta");
    EXPECT_EQ("Okta", config.GetPluginName());
    config.SetDuration(0);
    EXPECT_EQ(0, config.GetDuration()) << "0 reads as 0, like a missing key";
    config.SetIdpHost("first.test");
    config.SetIdpHost("second.test");
    EXPECT_EQ("second.test", config.GetIdpHost()) << "a key holds only its last value";
    config.SetCaFile("/ca.pem");
    // The first count shows that the entry exists. The second would also be 1 if the map compared
    // its keys without regard to case.
    EXPECT_EQ(1u, config.GetSettings().count("CaFile"));
    EXPECT_EQ(0u, config.GetSettings().count("cafile")) << "keys keep their letter case";
    // The flag is state of its own beside the map, so code that carries over only GetSettings()
    // loses it.
    config.SetUsingHTTPSProxy(true);
    EXPECT_TRUE(config.GetUsingHTTPSProxy());
    EXPECT_EQ(0u, config.GetSettings().count("using_https_proxy")) << "the proxy flag is not in the map";
}

TEST(KelmConfiguration, TheCredentialsRecordAndItsForwarders)
{
    const KelmCredentials empty("", "", "");
    EXPECT_EQ("", empty.GetDbUser());
    EXPECT_EQ("", empty.GetDbGroups());
    EXPECT_FALSE(empty.GetForceLowercase());
    EXPECT_FALSE(empty.GetAutoCreate());
    EXPECT_EQ(Kiv::Auth::KIVCredentials::NeverExpires(), empty.GetKIVCredentials().GetExpiration());

    // Starts with other values than those set below, so the checks show a replacement and not what
    // the constructor stored.
    KelmCredentials record("AKID", "secret", "token");
    Kiv::Auth::KIVCredentials expiring("AKID2", "secret2", "token2");
    // Kept in a variable because a second call of now() would give another time and the comparison
    // would fail. An hour ahead also differs from the NeverExpires() of a new record.
    const Kiv::Utils::DateTime expiration(std::chrono::system_clock::now() + std::chrono::hours(1));
    expiring.SetExpiration(expiration);
    record.SetKIVCredentials(expiring);
    EXPECT_EQ(expiration, record.GetKIVCredentials().GetExpiration()) << "the expiration is replaced too";
    EXPECT_EQ("AKID2", record.GetAccessId());

    Config config(KelmCredentials("AKID", "secret", "token"));
    config.SetDbUser("dbuser");
    config.SetDbGroups("g1,g2");
    config.SetForceLowercase(true);
    config.SetAutoCreate(true);
    // Copied after the setters and read through a const object, so the test also covers that a
    // copy carries the whole record and that the getters are const.
    const Config copy = config;
    // Joining the fields shows two swapped values at a glance and reports the whole record in one
    // failure.
    EXPECT_EQ("AKID|secret|token|dbuser|g1,g2|1|1",
              copy.GetAccessId() + "|" + copy.GetSecretKey() + "|" + copy.GetSessionToken() + "|" + copy.GetDbUser() +
                  "|" + copy.GetDbGroups() + "|" + std::to_string(copy.GetForceLowercase()) + "|" +
                  std::to_string(copy.GetAutoCreate()));
    // The empty token must replace "token": the new credentials are taken as a whole and not
    // merged with the old ones.
    config.SetKIVCredentials(Kiv::Auth::KIVCredentials("AKID3", "secret3", ""));
    EXPECT_EQ("AKID3", config.GetAccessId());
    EXPECT_EQ("", config.GetSessionToken());
}
} // namespace kelm_configuration_test
