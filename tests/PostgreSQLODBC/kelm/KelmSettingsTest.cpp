// The identity keys read into the settings record: their order around the stored profile, the defaults and
// edge cases of each key, the enciphered keys, and what a loaded profile answers (numbers, booleans, texts, null).
#include "PostgreSQLODBC/Core/VUDAuthProfile.h"
#include "PostgreSQLODBC/Core/VUDConnectKeyReader.h"
#include "PostgreSQLODBC/Core/VUDSettings.h"
#include "Support/ErrorException.h"
#include "Support/Exceptions/NumberConversionException.h"
#include "Support/SupportTestDoubles.h"
#include "Support/Variant.h"
#include "Support/VariantMap.h"
#include "cloud/EnvironmentLocale.h"
#include "kiv-sdk-core/Kiv.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace Ovrin;
using namespace Ovrin::PostgreSQLODBC;
using Ovrin::Support::ovrin_wstring;
using Ovrin::Support::VariantMap;

namespace kelm_settings_test
{
OVRIN_ENVIRONMENT_LOCALE_TEST(KelmSettingsLocale)

using Keys = std::vector<std::pair<const wchar_t*, const wchar_t*>>;

constexpr char SYSTEM_BUNDLE[] = "/etc/ssl/certs/ca-certificates.crt";

VariantMap Request(const Keys& in_keys)
{
    VariantMap map;
    map[ovrin_wstring(L"Database")] = Support::Variant(ovrin_wstring(L"dev"));
    for (const auto& key : in_keys)
        map[ovrin_wstring(key.first)] = Support::Variant(ovrin_wstring(key.second));
    return map;
}

std::string Wide(const ovrin_wstring& in_text)
{
    return in_text.GetAsUTF8();
}

struct Read
{
    VUDSettings settings;
    OvrinTest::RecordingLogger log{Support::LOG_TRACE};

    void From(const VariantMap& in_request, const VUDAuthProfile* in_profile = nullptr,
              VariantMap* in_resolved = nullptr, const VUDConnectKeyReader::AuthProfileLoader& in_loader = {})
    {
        VUDConnectKeyReader reader(in_request, &log, nullptr, in_profile, in_resolved);
        reader.Read(settings, VUDConnectKeyReader::ConnectionFacts(), in_loader);
    }
    /// Error lines naming the refused encryption, one per enciphered key that was tried.
    std::size_t EncryptionErrors() const
    {
        std::size_t count = 0;
        for (const std::string& line : log.errors)
            count += std::string::npos != line.find("VUDUnsupportedEncryptionMethod") ? 1 : 0;
        return count;
    }
};

// Each case reads one request; the field shows what the identity keys made of it.
TEST(KelmSettings, KeyCases)
{
    struct Case
    {
        const char* what;
        Keys keys;
        std::function<std::string(const VUDSettings&)> field;
        std::string expected;
        std::size_t encryptionErrors = 0; // error lines naming the refused encryption
    };
    const Case cases[] = {
        {"Kelm off: identity keys have no effect, no CA file",
         {{L"AuthType", L"Static"},
          {L"AccessKeyID", L"AKID"},
          {L"plugin_name", L"JWT"},
          {L"UID", L"u"},
          {L"PWD", L"p"},
          {L"Server", L"s"}},
         [](const VUDSettings& s)
         { return s.m_authType + "|" + s.m_accessKeyId + "|" + s.m_pluginName + "|" + s.m_caFile; },
         "|||"},
        {"Kelm on: no UID, PWD or Server needed",
         {{L"Kelm", L"1"}},
         [](const VUDSettings& s) { return s.m_user + "|" + s.m_password + "|" + s.m_server + "|" + s.m_database; },
         "|||dev"},
        {"Kelm on: without CaFile the system bundle (no root.crt beside the tests)",
         {{L"Kelm", L"yes"}},
         [](const VUDSettings& s) { return s.m_caFile; },
         SYSTEM_BUNDLE},
        {"CaFile given is kept",
         {{L"Kelm", L"1"}, {L"CaFile", L"/ca/test.pem"}},
         [](const VUDSettings& s) { return s.m_caFile; },
         "/ca/test.pem"},
        {"the clear secret wins; the enciphered key is not read",
         {{L"Kelm", L"1"}, {L"SecretAccessKey", L"clear"}, {L"SecretAccessKeyEncrypted", L"c2VjcmV0"}},
         [](const VUDSettings& s) { return s.m_secretAccessKey; },
         "clear"},
        {"the enciphered secret alone: empty, one error logged",
         {{L"Kelm", L"1"}, {L"SecretAccessKeyEncrypted", L"c2VjcmV0"}},
         [](const VUDSettings& s) { return s.m_secretAccessKey; },
         "",
         1},
        {"no secret: PWD serves",
         {{L"Kelm", L"1"}, {L"AccessKeyID", L"AKID"}, {L"PWD", L"pw"}},
         [](const VUDSettings& s) { return s.m_accessKeyId + ":" + s.m_secretAccessKey; },
         "AKID:pw"},
        {"Region trimmed and lower-cased",
         {{L"Kelm", L"1"}, {L"Region", L" \tKV-Central-1  "}},
         [](const VUDSettings& s) { return "[" + s.m_region + "]"; },
         "[kv-central-1]"},
        {"an empty Region leaves the field empty",
         {{L"Kelm", L"1"}, {L"Region", L""}},
         [](const VUDSettings& s) { return "[" + s.m_region + "]"; },
         "[]"},
        {"wide fields",
         {{L"Kelm", L"1"},
          {L"DbGroups", L"a, b"},
          {L"EndpointUrl", L"https://e"},
          {L"VrelEndpointUrl", L"https://v"},
          {L"VpcEndpointUrl", L"vpc"},
          {L"idp_host", L"idp"},
          {L"app_id", L"app"},
          {L"preferred_role", L"r"}},
         [](const VUDSettings& s)
         {
             return Wide(s.m_dbGroups) + "|" + Wide(s.m_endpointUrl) + "|" + Wide(s.m_vrelEndpointUrl) + "|" +
                    Wide(s.m_vpcEndpointUrl) + "|" + Wide(s.m_idpHost) + "|" + Wide(s.m_appId) + "|" +
                    Wide(s.m_preferredRole);
         },
         "a, b|https://e|https://v|vpc|idp|app|r"},
        {"numbers and flags",
         {{L"Kelm", L"1"},
          {L"idp_port", L"8443"},
          {L"idp_response_timeout", L"90"},
          {L"listen_port", L"7890"},
          {L"DisableCache", L"1"},
          {L"ForceLowercase", L"true"},
          {L"AutoCreate", L"1"},
          {L"InstanceProfile", L"1"},
          {L"ssl_insecure", L"1"},
          {L"group_federation", L"1"},
          {L"EnableKivSdkLogs", L"1"},
          {L"idp_use_https_proxy", L"1"}},
         [](const VUDSettings& s)
         {
             return std::to_string(s.m_idpPort) + " " + std::to_string(s.m_idpResponseTimeout) + " " +
                    std::to_string(s.m_listenPort) + " " + std::to_string(s.m_disableCache) +
                    std::to_string(s.m_forceLowercase) + std::to_string(s.m_autoCreate) +
                    std::to_string(s.m_instanceProfile) + std::to_string(s.m_sslInsecure) +
                    std::to_string(s.m_groupFederation) + std::to_string(s.m_enableKivSdkLogs) +
                    std::to_string(s.m_idpUseHttpsProxy);
         },
         "8443 90 7890 11111111"},
        {"texts of the plug-ins",
         {{L"Kelm", L"1"},
          {L"app_name", L"an"},
          {L"partner_spid", L"sp"},
          {L"loginToRp", L"rp"},
          {L"plugin_name", L"Okta"},
          {L"idp_tenant", L"t"},
          {L"scope", L"sc"},
          {L"client_id", L"ci"},
          {L"login_url", L"https://l"},
          {L"web_identity_token", L"tok"},
          {L"provider_name", L"pn"},
          {L"role_qox", L"rq"},
          {L"role_session_name", L"rs"},
          {L"dbgroups_filter", L"f.*"},
          {L"CaPath", L"/cp"},
          {L"Profile", L"prof"},
          {L"AuthType", L"Plugin"},
          {L"SessionToken", L"st"},
          {L"ClusterId", L"c1"},
          {L"DbUser", L"du"},
          {L"client_secret", L"cs"}},
         [](const VUDSettings& s)
         {
             return s.m_appName + s.m_partnerSpId + s.m_loginToRp + s.m_pluginName + s.m_idpTenant + s.m_scope +
                    s.m_clientId + s.m_loginUrl + s.m_webIdentityToken + s.m_providerName + s.m_roleQox +
                    s.m_roleSessionName + s.m_dbGroupsFilter + s.m_caPath + s.m_profile + s.m_authType +
                    s.m_sessionToken + s.m_clusterId + s.m_dbUser + s.m_clientSecret;
         },
         "ansprpOktatsccihttps://ltokpnrqrsf.*/cpprofPluginstc1ducs"},
        {"the enciphered client secret: empty, logged",
         {{L"Kelm", L"1"}, {L"client_secret_encrypted", L"c2VjcmV0"}},
         [](const VUDSettings& s) { return s.m_clientSecret; },
         "",
         1},
        {"the whole https proxy",
         {{L"Kelm", L"1"},
          {L"https_proxy_host", L"proxy"},
          {L"https_proxy_port", L"3128"},
          {L"https_proxy_username", L"pu"},
          {L"https_proxy_password", L"pp"}},
         [](const VUDSettings& s)
         {
             return s.m_httpsProxyHost + ":" + std::to_string(s.m_httpsProxyPort) + " " + s.m_httpsProxyUser + ":" +
                    s.m_httpsProxyPassword;
         },
         "proxy:3128 pu:pp"},
        {"a password without a proxy user is not read",
         {{L"Kelm", L"1"}, {L"https_proxy_host", L"proxy"}, {L"https_proxy_password", L"pp"}},
         [](const VUDSettings& s)
         { return s.m_httpsProxyHost + "|" + s.m_httpsProxyUser + "|" + s.m_httpsProxyPassword; },
         "proxy||"},
        {"port, user and password without a proxy host are not read",
         {{L"Kelm", L"1"},
          {L"https_proxy_port", L"3128"},
          {L"https_proxy_username", L"pu"},
          {L"https_proxy_password", L"pp"}},
         [](const VUDSettings& s)
         { return std::to_string(s.m_httpsProxyPort) + "|" + s.m_httpsProxyUser + "|" + s.m_httpsProxyPassword; },
         "0||"},
        {"the enciphered proxy password under a user: empty, logged",
         {{L"Kelm", L"1"},
          {L"https_proxy_host", L"proxy"},
          {L"https_proxy_username", L"pu"},
          {L"https_proxy_encrypted_password", L"c2VjcmV0"}},
         [](const VUDSettings& s) { return s.m_httpsProxyUser + ":" + s.m_httpsProxyPassword; },
         "pu:",
         1},
        {"duration is dropped: 900 without VrelConnectionTimeout",
         {{L"Kelm", L"1"}, {L"duration", L"3000"}},
         [](const VUDSettings& s) { return std::to_string(s.m_duration); },
         "900"},
        {"duration is dropped: VrelConnectionTimeout 1200 decides",
         {{L"Kelm", L"1"}, {L"duration", L"3000"}, {L"VrelConnectionTimeout", L"1200"}},
         [](const VUDSettings& s)
         { return std::to_string(s.m_duration) + " " + std::to_string(s.m_vrelConnectionTimeout); },
         "1200 1200"},
        {"keys match without regard to case",
         {{L"KELM", L"1"}, {L"accesskeyid", L"AKID"}, {L"REGION", L"X"}},
         [](const VUDSettings& s) { return s.m_accessKeyId + " " + s.m_region; },
         "AKID x"},
    };
    for (const Case& c : cases)
    {
        Read read;
        read.From(Request(c.keys));
        EXPECT_EQ(c.expected, c.field(read.settings)) << c.what;
        EXPECT_EQ(c.encryptionErrors, read.EncryptionErrors()) << c.what;
    }
}

// Mend: a number key that is no unsigned 16-bit number fails the read with a connection error naming the key and
// the value (the conversion's own error named neither), also the dropped duration; an empty value is no value.
// Database stays required with the identity login.
TEST(KelmSettings, Refusals)
{
    for (const wchar_t* key : {L"idp_port", L"idp_response_timeout", L"listen_port", L"duration"})
    {
        for (const wchar_t* value : {L"9x",            // not a number
                                     L"-1",            // negative
                                     L"1099511627776", // 2^40
                                     L"70000"})        // beyond 16 bits
        {
            Read read;
            try
            {
                read.From(Request({{L"Kelm", L"1"}, {key, value}}));
                ADD_FAILURE() << Wide(ovrin_wstring(key)) << "=" << Wide(ovrin_wstring(value)) << " was read";
            }
            catch (const Support::ErrorException& e)
            {
                std::string text = e.GetMessageKeyOrText().GetAsUTF8();
                for (const ovrin_wstring& parameter : e.GetMessageParams())
                    text += "|" + parameter.GetAsUTF8();
                EXPECT_EQ("VUDInvalidNumberKey|" + Wide(ovrin_wstring(key)) + "|" + Wide(ovrin_wstring(value)) +
                              "|65535",
                          text);
                EXPECT_EQ("08S01", std::string(e.GetCustomState().c_str())) << text;
            }
        }
        Read empty;
        EXPECT_NO_THROW(empty.From(Request({{L"Kelm", L"1"}, {key, L""}}))) << Wide(ovrin_wstring(key));
    }
    Read read;
    VariantMap request = Request({{L"Kelm", L"1"}});
    request.erase(ovrin_wstring(L"Database"));
    try
    {
        read.From(request);
        ADD_FAILURE() << "read without Database";
    }
    catch (const Support::ErrorException& e)
    {
        EXPECT_EQ("DSIReqSettingNotFound", e.GetMessageKeyOrText().GetAsUTF8());
        EXPECT_EQ("Database", e.GetMessageParams().at(0).GetAsUTF8());
    }
}

/// The cloud SDK runs while a test parses a stored profile (its JSON reader needs it).
class KelmProfile : public ::testing::Test
{
protected:
    void SetUp() override { Kiv::InitAPI(m_options); }
    void TearDown() override { Kiv::ShutdownAPI(m_options); }

    Kiv::SDKOptions m_options;
};

// The loader runs at AuthProfile, after the keys before it and before those after it: a profile member answers
// only keys read later, each of them under its exact name, the boolean and number readers under the lower-cased
// name; what it answered is stored in the connection's copy. The profile then stays loaded for the next read,
// which takes even the early keys from it.
TEST_F(KelmProfile, TheProfileAnswersTheKeysAfterIt)
{
    VUDAuthProfile profile;
    VariantMap resolved;
    std::vector<std::string> seenAtLoad;
    const auto loader = [&](const VUDSettings& in_soFar)
    {
        seenAtLoad = {in_soFar.m_accessKeyId, in_soFar.m_secretAccessKey, in_soFar.m_caFile, in_soFar.m_authProfile,
                      in_soFar.m_region};
        profile.Load(R"({"AccessKeyID": "late", "Region": " KV-West-2 ", "Port": 5440, "disablecache": true,
                         "DisableCache": false, "ForceLowercase": true, "ClusterId": null, "DbUser": 1200,
                         "Server": "from-profile", "UID": "u-profile", "maxvarchar": 300, "DbGroups": ["a"],
                         "autocreate": "true"})");
    };
    Read read;
    read.From(Request({{L"Kelm", L"1"},
                       {L"AuthProfile", L"p"},
                       {L"AccessKeyID", L"AKID"},
                       {L"SecretAccessKey", L"SK"},
                       {L"CaFile", L"/ca.pem"}}),
              &profile, &resolved, loader);
    EXPECT_EQ((std::vector<std::string>{"AKID", "SK", "/ca.pem", "p", ""}), seenAtLoad);
    const VUDSettings& s = read.settings;
    EXPECT_EQ("AKID", s.m_accessKeyId); // read before the load
    EXPECT_EQ("kv-west-2", s.m_region); // a string, trimmed and lower-cased like the key's value
    EXPECT_EQ(5440, s.m_port);          // an integer member
    EXPECT_TRUE(s.m_disableCache);      // the boolean reader's lower-cased name
    EXPECT_FALSE(s.m_forceLowercase);   // ... and not the exact one
    EXPECT_EQ("", s.m_clusterId);       // null counts as absent
    EXPECT_EQ("1200", s.m_dbUser);      // an integer read as a text key
    EXPECT_EQ("from-profile", s.m_server);
    EXPECT_EQ("u-profile", s.m_user);
    EXPECT_EQ(300, s.m_maxVarchar);    // the number reader's lower-cased name
    EXPECT_EQ("", Wide(s.m_dbGroups)); // a list is no text
    EXPECT_FALSE(s.m_autoCreate);      // a string is no boolean
    EXPECT_EQ(Support::Variant::TYPE_INT32, resolved.at(ovrin_wstring(L"Port")).GetValueType());
    EXPECT_EQ("", resolved.at(ovrin_wstring(L"ClusterId")).GetStringValue());
    EXPECT_EQ(0u, resolved.count(ovrin_wstring(L"AccessKeyID")));

    Read again;
    again.From(Request({{L"Kelm", L"1"}}), &profile, &resolved);
    EXPECT_EQ("late", again.settings.m_accessKeyId);
    EXPECT_EQ("", again.settings.m_authProfile);
}

// With the profile loaded, a required key that neither the request nor the profile holds fails naming the key; an
// optional one takes its default.
TEST_F(KelmProfile, ARequiredKeyMissingFromBothFails)
{
    VUDAuthProfile profile;
    profile.Load(R"({"Region": "kv-central-1"})");
    ASSERT_TRUE(profile.IsLoaded());
    VariantMap resolved;
    VariantMap request = Request({{L"Kelm", L"1"}});
    request.erase(ovrin_wstring(L"Database"));
    Read read;
    try
    {
        read.From(request, &profile, &resolved);
        ADD_FAILURE() << "read without Database";
    }
    catch (const Support::ErrorException& e)
    {
        EXPECT_EQ("Database", e.GetMessageParams().at(0).GetAsUTF8());
    }
    EXPECT_EQ("kv-central-1", read.settings.m_region);
    // An optional key the profile lacks reads as absent: its default, not the conversion of an empty text.
    Read withDatabase;
    withDatabase.From(Request({{L"Kelm", L"1"}}), &profile, &resolved);
    EXPECT_EQ(5439, withDatabase.settings.m_port);
    EXPECT_EQ("", resolved.at(ovrin_wstring(L"Port")).GetStringValue());
}

// The profile is read once into plain memory: a later connect reads it after the SDK that parsed it has stopped
// (under AddressSanitizer a profile kept in the SDK's memory would be a use after its end).
TEST(KelmProfileLife, TheProfileOutlivesTheSdk)
{
    VUDAuthProfile profile;
    {
        Kiv::SDKOptions options;
        Kiv::InitAPI(options);
        profile.Load(R"({"Region": "kv-west-2", "Port": 5441, "autocreate": true})");
        Kiv::ShutdownAPI(options);
    }
    ASSERT_EQ(0u, Kiv::GetInitCount());
    VariantMap resolved;
    Read read;
    read.From(Request({{L"Kelm", L"1"}}), &profile, &resolved);
    EXPECT_EQ("kv-west-2", read.settings.m_region);
    EXPECT_EQ(5441, read.settings.m_port);
    EXPECT_TRUE(read.settings.m_autoCreate);
}

// What a stored profile's members become: integral numbers 32-bit integers, booleans booleans, strings their text,
// any other value an empty text, null and absent members nothing. Only content other than null loads the profile,
// and a later null content does not unload it.
TEST_F(KelmProfile, MemberKinds)
{
    VUDAuthProfile profile;
    profile.Load("null");
    EXPECT_FALSE(profile.IsLoaded());
    profile.Load("{not json");
    EXPECT_FALSE(profile.IsLoaded());
    profile.Load(R"({"i": 1200, "f": 3.0, "h": 2.5, "b": false, "s": "text", "n": null, "o": {"x": 1}, "e": ""})");
    ASSERT_TRUE(profile.IsLoaded());
    struct Case
    {
        const char* name;
        bool present;
        Support::Variant::Type type;
        const char* text;
    };
    const Case cases[] = {
        {"i", true, Support::Variant::TYPE_INT32, "1200"},  {"f", true, Support::Variant::TYPE_INT32, "3"},
        {"h", true, Support::Variant::TYPE_STRING, ""},     {"b", true, Support::Variant::TYPE_BOOL, "0"},
        {"s", true, Support::Variant::TYPE_STRING, "text"}, {"n", false, Support::Variant::TYPE_NULL, ""},
        {"o", true, Support::Variant::TYPE_STRING, ""},     {"e", true, Support::Variant::TYPE_STRING, ""},
        {"I", false, Support::Variant::TYPE_NULL, ""},
    };
    for (const Case& c : cases)
    {
        const std::optional<Support::Variant> value = profile.Get(c.name);
        ASSERT_EQ(c.present, value.has_value()) << c.name;
        if (!value)
            continue;
        EXPECT_EQ(c.type, value->GetValueType()) << c.name;
        EXPECT_EQ(c.text, value->GetStringValue()) << c.name;
    }
    EXPECT_EQ(1200, profile.GetInteger("i").value_or(-1));
    EXPECT_FALSE(profile.GetInteger("s").has_value());
    EXPECT_FALSE(profile.GetBool("b").value_or(true));
    EXPECT_FALSE(profile.GetBool("i").has_value());
    profile.Load("null");
    EXPECT_TRUE(profile.IsLoaded());
    EXPECT_FALSE(profile.Get("i").has_value());
}
} // namespace kelm_settings_test
