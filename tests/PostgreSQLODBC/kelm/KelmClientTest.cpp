// The cloud-identity client: the provider each set of keys asks for, the identity configuration, the client
// configuration of the requests, the credential requests as the warehouse fake receives them (over HTTPS with the
// test CA) with every error they raise, and the cloud SDK's start and stop across clients and threads.
#include "DriverKelmSupport/Core/KelmConfiguration.h"
#include "PostgreSQLODBC/Core/VUDSettings.h"
#include "PostgreSQLODBC/Kelm/VUDCredentials.h"
#include "PostgreSQLODBC/Kelm/VUDKelmClient.h"
#include "Support/ErrorException.h"
#include "Support/SupportTestDoubles.h"
#include "cloud/LoopbackFake.h"
#include "kiv-sdk-core/Kiv.h"
#include "kiv-sdk-core/client/ClientConfiguration.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

using namespace Ovrin;
using namespace Ovrin::PostgreSQLODBC;
using Ovrin::Support::ovrin_wstring;

namespace kelm_client_test
{
// SetUp tells the fake this pair, SetUpSettings puts it into the login, and TheProfileLogin writes
// it into a credentials file. All three must use the same two constants, because the fake checks
// the signature against the pair it was told.
constexpr char KEY_ID[] = "AKIDKELMCLIENTTEST";
constexpr char SECRET[] = "kelm-client-test-secret";

std::string Text(const ovrin_wstring& in_text)
{
    return in_text.GetAsUTF8();
}

// Which provider the settings ask for (the empty type is the default chain).
TEST(KelmClient, ProviderInference)
{
    // Each case changes a default VUDSettings, so only the keys its lambda sets can influence the
    // answer.
    struct Case
    {
        const char* what;
        std::function<void(VUDSettings&)> keys;
        const char* authType;
    };
    const Case cases[] = {
        {"nothing: the default chain", [](VUDSettings&) {}, ""},
        {"an explicit type as given", [](VUDSettings& s) { s.m_authType = "Static"; }, "Static"},
        {"any other text as given (the default chain takes it)", [](VUDSettings& s) { s.m_authType = "Default"; },
         "Default"},
        {"no type, a plug-in and a profile: the plug-in wins",
         [](VUDSettings& s)
         {
             // Both are set on purpose: with the plug-in name alone the case would not show which
             // of the two is asked first.
             s.m_pluginName = "Okta";
             s.m_profile = "p";
         },
         "Plugin"},
        {"Profile with a profile name", [](VUDSettings& s) { s.m_authType = "Profile", s.m_profile = "p"; }, "Profile"},
        {"Profile with an instance profile: instance metadata",
         [](VUDSettings& s)
         {
             // The type is given here, yet the answer differs from it: an explicit "Profile" still
             // yields to the instance profile, even with a profile name set.
             s.m_authType = "Profile";
             s.m_profile = "p";
             s.m_instanceProfile = true;
         },
         "InstanceProfile"},
        {"Profile without a name or instance profile: the default chain",
         [](VUDSettings& s) { s.m_authType = "Profile"; }, ""},
        {"no type, a profile name", [](VUDSettings& s) { s.m_profile = "p"; }, "Profile"},
        {"no type, both keys",
         [](VUDSettings& s)
         {
             // Both halves are needed for "Static". The next case sets only the key id and falls
             // back to the empty type.
             s.m_accessKeyId = "a";
             s.m_secretAccessKey = "s";
         },
         "Static"},
        {"no type, only the key id: the default chain", [](VUDSettings& s) { s.m_accessKeyId = "a"; }, ""},
        {"no type, both keys and the instance profile: instance metadata",
         [](VUDSettings& s)
         {
             // Together with the plain two-key case above this fixes the order: the same keys give
             // "Static" alone, but "InstanceProfile" as soon as that flag is on.
             s.m_accessKeyId = "a";
             s.m_secretAccessKey = "s";
             s.m_instanceProfile = true;
         },
         "InstanceProfile"},
        {"no type, a profile name and the instance profile: instance metadata",
         [](VUDSettings& s)
         {
             s.m_profile = "p";
             s.m_instanceProfile = true;
         },
         "InstanceProfile"},
    };
    for (const Case& c : cases)
    {
        VUDSettings settings;
        c.keys(settings);
        EXPECT_EQ(c.authType, VUDKelmClient::InferCredentialsProvider(settings)) << c.what;
    }
}

// The identity configuration: the plug-in's keys only for "Plugin", the profile name only for "Profile", the keys
// only for "Static", the https proxy only with its host.
TEST(KelmClient, IdentityConfiguration)
{
    // One settings object carries plug-in, profile and static keys at once. What a configuration
    // leaves out is therefore decided by the provider type passed in, not by an empty setting.
    VUDSettings s;
    // The blanks and capitals are deliberate: the configuration must hold "okta", so the name is
    // trimmed and lower-cased on its way.
    s.m_pluginName = "  OKTA ";
    s.m_idpHost = ovrin_wstring(L"idp.test");
    s.m_profile = "prof";
    s.m_accessKeyId = "a";
    s.m_secretAccessKey = "k";
    // The two numbers travel differently: the duration is passed on as it is, 1200 to "1200",
    // while the time-out below goes from seconds to milliseconds, 30 to "30000".
    s.m_duration = 1200;
    s.m_vrelConnectionTimeout = 30;
    s.m_dbGroups = ovrin_wstring(L"g1,g2");
    const DriverKelmSupport::KelmConfiguration pluginConfiguration =
        VUDKelmClient::CreateKelmConfiguration(s, "Plugin");
    // The values are copied out as plain text so that at() can be used below. It throws on an
    // absent key and so fails the test, where operator[] would quietly insert an empty value.
    std::map<std::string, std::string> plugin;
    for (const auto& [key, value] : pluginConfiguration.GetSettings())
        plugin[key] = value.GetStringValue();
    EXPECT_EQ("okta", plugin.at("plugin_name"));
    EXPECT_EQ("idp.test", plugin.at("idp_host"));
    EXPECT_EQ("1200", plugin.at("duration"));
    EXPECT_EQ("30000", plugin.at("VrelConnectionTimeout"));
    // The settings do hold the profile name "prof", so a count of 0 shows that the type "Plugin"
    // keeps it out.
    EXPECT_EQ(0u, plugin.count("profile_name"));
    EXPECT_EQ(0u, plugin.count("https_proxy_host"));
    // The groups are still one unsplit text at this stage. They become separate numbered fields
    // only in the request, as GetClusterCredentialsAsSent checks.
    EXPECT_EQ("g1,g2", pluginConfiguration.GetDbGroups());

    const DriverKelmSupport::KelmConfiguration profile = VUDKelmClient::CreateKelmConfiguration(s, "Profile");
    EXPECT_EQ("prof", profile.GetProfileName());
    EXPECT_EQ(0u, profile.GetSettings().count("plugin_name"));
    // The key id "a" is in the settings all the time. It must come out empty for "Profile" and
    // filled for "Static" on the next line.
    EXPECT_EQ("", profile.GetAccessId());
    EXPECT_EQ("a", VUDKelmClient::CreateKelmConfiguration(s, "Static").GetAccessId());
    EXPECT_EQ("k", VUDKelmClient::CreateKelmConfiguration(s, "Static").GetSecretKey());

    // The proxy is set only now because the plug-in configuration above had to be built without a
    // host to show that https_proxy_host is then left out.
    s.m_httpsProxyHost = "proxy";
    s.m_httpsProxyPort = 3128;
    const DriverKelmSupport::KelmConfiguration proxied = VUDKelmClient::CreateKelmConfiguration(s, "");
    EXPECT_TRUE(proxied.GetUsingHTTPSProxy());
    EXPECT_EQ("proxy", proxied.GetHTTPSProxyHost());
    EXPECT_EQ(3128, proxied.GetHTTPSProxyPort());
}

/// The SDK runs for the whole test: the clients only count, and the fake's log can be read at any time.
class KelmSdk : public ::testing::Test
{
protected:
    // This start is the fixture's own, on top of those the clients make, so a client that ends in
    // the middle of a test does not stop the SDK under the test's remaining calls.
    void SetUp() override { Kiv::InitAPI(m_options); }
    // Balances SetUp. TwoClientsOnTwoThreads asserts an init count of 0 at its start, so a start
    // left over here would fail that test when both run in one process.
    void TearDown() override { Kiv::ShutdownAPI(m_options); }

    Kiv::SDKOptions m_options;
};

// The configuration of the requests: the region from the key, else a six-label server's third label, else empty;
// the three time-outs from VrelConnectionTimeout; the CA file; the https proxy only with its host.
TEST_F(KelmSdk, ClientConfiguration)
{
    // Each case changes the settings through keys, and field folds the members it cares about into
    // one string, so a single table can compare regions, time-outs and proxies alike.
    struct Case
    {
        const char* what;
        std::function<void(VUDSettings&)> keys;
        std::function<std::string(const Kiv::Client::ClientConfiguration&)> field;
        std::string expected;
    };
    const Case cases[] = {
        {"six labels: the third is the region",
         [](VUDSettings& s) { s.m_server = "c1.acct.kv-west-2.zelvane.kiv.test"; },
         [](const Kiv::Client::ClientConfiguration& c) { return c.region; }, "kv-west-2"},
        {"the key wins over the labels",
         [](VUDSettings& s)
         {
             // The server would give kv-west-2 by its third label. The different region here makes
             // it visible which source was used.
             s.m_server = "c1.acct.kv-west-2.zelvane.kiv.test";
             s.m_region = "kv-central-1";
         },
         [](const Kiv::Client::ClientConfiguration& c) { return c.region; }, "kv-central-1"},
        {"fewer than six labels and no key: empty", [](VUDSettings& s) { s.m_server = "c1.kv-west-2.kiv.test"; },
         [](const Kiv::Client::ClientConfiguration& c) { return c.region; }, ""},
        {"VrelConnectionTimeout 30: 30000 ms three times", [](VUDSettings& s) { s.m_vrelConnectionTimeout = 30; },
         [](const Kiv::Client::ClientConfiguration& c)
         {
             // All three time-outs are joined into one text, so a case fails if just one of them
             // does not follow the setting: 30 seconds must give 30000 each time.
             return std::to_string(c.httpRequestTimeoutMs) + " " + std::to_string(c.requestTimeoutMs) + " " +
                    std::to_string(c.connectTimeoutMs);
         },
         "30000 30000 30000"},
        {"the endpoint override and CA file",
         [](VUDSettings& s)
         {
             s.m_endpointUrl = ovrin_wstring(L"https://e.test");
             s.m_caFile = "/ca.pem";
         },
         [](const Kiv::Client::ClientConfiguration& c) { return c.endpointOverride + " " + c.caFile; },
         "https://e.test /ca.pem"},
        {"the https proxy",
         [](VUDSettings& s)
         {
             s.m_httpsProxyHost = "proxy";
             s.m_httpsProxyPort = 3128;
             s.m_httpsProxyUser = "u";
             s.m_httpsProxyPassword = "p";
         },
         [](const Kiv::Client::ClientConfiguration& c)
         { return c.proxyHost + ":" + std::to_string(c.proxyPort) + " " + c.proxyUserName + ":" + c.proxyPassword; },
         "proxy:3128 u:p"},
        {"proxy keys without the host do not reach it",
         [](VUDSettings& s)
         {
             // A port and a user without m_httpsProxyHost. The case compares the host and the user
             // name and expects both to be empty.
             s.m_httpsProxyPort = 3128;
             s.m_httpsProxyUser = "u";
         },
         [](const Kiv::Client::ClientConfiguration& c) { return c.proxyHost + c.proxyUserName; }, ""},
    };
    for (const Case& c : cases)
    {
        VUDSettings settings;
        c.keys(settings);
        // Debug level, because the checks below read the line that MakeClientConfiguration logs
        // about the finished configuration.
        OvrinTest::RecordingLogger log(Support::LOG_DEBUG);
        EXPECT_EQ(c.expected, c.field(VUDKelmClient::MakeClientConfiguration(settings, &log))) << c.what;
        // This has to be an ASSERT: back() on an empty vector is undefined, so the test must stop
        // here when nothing was logged.
        ASSERT_FALSE(log.lines.empty()) << c.what;
        EXPECT_NE(std::string::npos, log.lines.back().find("config.caFile: ")) << c.what;
        // Without this guard an empty password would make the search text a bare comma, which may
        // well occur in the line. The comma is added because a one-letter password such as "p"
        // could turn up inside other words.
        if (!settings.m_httpsProxyPassword.empty())
        {
            EXPECT_EQ(std::string::npos, log.lines.back().find(settings.m_httpsProxyPassword + ",")) << c.what;
        }
    }
    EXPECT_TRUE(VUDKelmClient::IsServerlessHost("wg.acct.kv-central-1.zelvane-serverless.kiv.test"));
    EXPECT_FALSE(VUDKelmClient::IsServerlessHost("wg.kv-central-1.zelvane-serverless.kiv.test")); // five labels
    EXPECT_FALSE(VUDKelmClient::IsServerlessHost("wg.acct.kv-central-1.Serverless.kiv.test"));    // case-sensitive
}

/// The warehouse fake over HTTPS, told the test's keys, and settings of a login with them that send to it.
class KelmRequests : public KelmSdk
{
protected:
    void SetUp() override
    {
        // The base must run first: it starts the SDK, and overriding SetUp without this call would
        // leave the tests without it. TearDown is inherited and needs no counterpart.
        KelmSdk::SetUp();
        // The JSON is joined by hand without escaping, so the two constants must stay free of
        // quotes and backslashes.
        m_fake.Control(std::string("{\"command\":\"keys\",\"keys\":{\"") + KEY_ID + "\":\"" + SECRET + "\"}}");
        SetUpSettings();
    }

    /// A static-keys login for the cluster zelvane-test of a configured server, over verify-full.
    void SetUpSettings()
    {
        // Starts again from defaults. RequestBuilding calls this before each case, so a key that
        // one case sets or clears does not reach the next.
        m_settings = VUDSettings();
        m_settings.m_kelmAuthentication = true;
        m_settings.m_sslMode = "verify-full";
        m_settings.m_accessKeyId = KEY_ID;
        m_settings.m_secretAccessKey = SECRET;
        // The fake serves TLS with a certificate of the test CA, and verify-full is set above, so
        // the requests need this file to accept it.
        m_settings.m_caFile = CloudTest::TestCaFile();
        // The override sends the requests to the fake whatever host m_server names. The server's
        // name then only matters for what is derived from its labels.
        m_settings.m_endpointUrl = ovrin_wstring::CreateFromUTF8(m_fake.Url());
        m_settings.m_region = "kv-central-1";
        m_settings.m_clusterId = "zelvane-test";
        // Not empty, so no DescribeClusters call precedes the credential request, and only two
        // labels, so neither region nor cluster can come from it. That is why both are set
        // explicitly above.
        m_settings.m_server = "cluster.example";
        m_settings.m_database = "dev";
        m_settings.m_dbUser = "alice";
        m_settings.m_duration = 900;
    }

    /// Connect() with the settings; the error's message key and parameters, or "" when it succeeded.
    std::string Connect(VUDCredentials* out_credentials = nullptr)
    {
        // Each call makes a new client from the current m_settings, so a test can change the
        // settings and call Connect() again. The log is shared by the calls of one test.
        VUDKelmClient client(m_settings, &m_log);
        try
        {
            client.Connect();
        }
        catch (const Support::ErrorException& e)
        {
            const std::string state = e.HasCustomState() ? e.GetCustomState().c_str() : "";
            const std::string key = e.GetMessageKeyOrText().GetAsUTF8();
            // Checked here for every failing connect, so the callers need to compare only the
            // text. It is an EXPECT, so the text is still returned when the state differs.
            EXPECT_EQ("08S01", state) << key;
            std::string text = e.GetMessageKeyOrText().GetAsUTF8();
            // Key and parameters are joined with bars: the key VUDKelmServiceError with a code and
            // a message gives "VUDKelmServiceError|ClusterNotFound|Cluster not found (scenario)".
            for (const ovrin_wstring& parameter : e.GetMessageParams())
                text += "|" + parameter.GetAsUTF8();
            return text;
        }
        // Reached only on success. After a failure the caller's credentials keep what they held
        // before.
        if (out_credentials)
            *out_credentials = client.GetCredentials();
        return "";
    }

    /// The form fields of a logged management call (a later key wins), URL-decoded.
    static std::map<std::string, std::string> Form(const std::string& in_body)
    {
        std::map<std::string, std::string> fields;
        std::size_t start = 0;
        // For "a=1&b=" (size 6) start goes 0, 4, 7: the pieces are "a=1" and "b=", and "b" is
        // stored as empty text. An empty body makes one round with an empty piece and gives no
        // fields.
        while (start <= in_body.size())
        {
            std::size_t end = in_body.find('&', start);
            // The last piece has no '&' after it. Left at npos, end + 1 would wrap round to 0 and
            // the loop would start over for ever.
            if (std::string::npos == end)
                end = in_body.size();
            const std::string pair = in_body.substr(start, end - start);
            const std::size_t equals = pair.find('=');
            // A piece without '=' is skipped. The key is stored as received and only the value is
            // decoded.
            if (std::string::npos != equals)
                fields[pair.substr(0, equals)] = Decode(pair.substr(equals + 1));
            start = end + 1;
        }
        return fields;
    }
    static std::string Decode(const std::string& in_text)
    {
        std::string text;
        for (std::size_t i = 0; i < in_text.size(); ++i)
        {
            // Decodes only when two characters follow: in "%2C" (size 3) the index 0 + 2 is still
            // inside, and 0x2C gives a comma. A '%' too near the end is copied as it is. Two
            // characters that are no hex digits make std::stoi throw.
            if ('%' == in_text[i] && i + 2 < in_text.size())
            {
                text += static_cast<char>(std::stoi(in_text.substr(i + 1, 2), nullptr, 16));
                // Steps over the two digits; the loop's own increment then passes the last of the
                // three characters.
                i += 2;
            }
            else
            {
                text += '+' == in_text[i] ? ' ' : in_text[i];
            }
        }
        return text;
    }
    /// The actions (or serverless targets) the fake received, in order.
    std::vector<std::string> Calls() const
    {
        std::vector<std::string> calls;
        for (const CloudTest::LoggedRequest& request : m_fake.Requests())
        {
            // The two services are told apart by this header: a serverless request carries its
            // target there and has a JSON body, while a management call names its action in the
            // form. A form without Action gives an empty entry, so the request is still counted.
            const std::vector<std::string> target = request.HeaderValues("X-Nrv-Target");
            calls.push_back(target.empty() ? Form(request.body)["Action"] : target.front());
        }
        return calls;
    }

    // GoogleTest builds a new fixture for each test, so each starts with its own fake and an empty
    // request log. Within one test the log grows until Reset().
    CloudTest::LoopbackFake m_fake{"zelvane", CloudTest::LoopbackFake::Options{.tls = true}};
    VUDSettings m_settings;
    OvrinTest::RecordingLogger m_log{Support::LOG_DEBUG};
};

// GetClusterCredentials as sent: the fields of the settings (DurationSeconds, DbUser, DbName, AutoCreate always
// sent), the cluster from ClusterId, the groups trimmed, lower-cased and split with the empty piece kept; the
// fake's answer becomes user, password and expiry, and a configured server looks nothing up.
TEST_F(KelmRequests, GetClusterCredentialsAsSent)
{
    m_settings.m_dbGroups = ovrin_wstring(L"Sales, ops");
    // This is what lower-cases "Sales". The "A,,B" case of RequestBuilding leaves it at its
    // default and the groups are sent as "A" and "B".
    m_settings.m_forceLowercase = true;
    VUDCredentials credentials("", "", "");
    ASSERT_EQ("", Connect(&credentials));
    // Comparing the whole list also proves that no lookup came before, and it guarantees that
    // front() below has an element.
    ASSERT_EQ(std::vector<std::string>{"GetClusterCredentials"}, Calls());
    const CloudTest::LoggedRequest request = m_fake.Requests().front();
    std::map<std::string, std::string> form = Form(request.body);
    EXPECT_EQ("zelvane-test", form["ClusterIdentifier"]);
    EXPECT_EQ("dev", form["DbName"]);
    EXPECT_EQ("alice", form["DbUser"]);
    EXPECT_EQ("900", form["DurationSeconds"]);
    EXPECT_EQ("false", form["AutoCreate"]);
    EXPECT_EQ("sales", form["DbGroups.member.1"]);
    EXPECT_EQ("ops", form["DbGroups.member.2"]);
    // Absence is tested with count(), because reading form["CustomDomainName"] would insert an
    // empty field and look the same as one sent empty.
    EXPECT_EQ(0u, form.count("CustomDomainName"));
    EXPECT_EQ("zelvane", request.signingService);
    EXPECT_EQ("kv-central-1", request.signingRegion);
    EXPECT_EQ("alice", credentials.GetDbUser());
    EXPECT_FALSE(credentials.GetDbPassword().empty());
    // Both sides are milliseconds, so an expiry left at 0 would fail here.
    EXPECT_GT(credentials.GetExpirationTime(), Kiv::Utils::DateTime::Now().Millis());
    // Without a lookup the credentials carry no host and port 0. ApplyCredentials then keeps the
    // configured server and port, as the cache tests show.
    EXPECT_EQ("", credentials.GetHost());
    EXPECT_EQ(0, credentials.GetPort());
}

// Request building from the settings, each case one connect: which calls the fake saw and the fields that matter.
TEST_F(KelmRequests, RequestBuilding)
{
    // One row is one login: the changes to the standard settings, the calls expected in order, the
    // fields of the last one and the error text.
    struct Case
    {
        const char* what;
        std::function<void(VUDSettings&)> keys;
        std::vector<std::string> calls;
        std::map<std::string, std::string> fields; // of the last call; "" = sent empty; absent = not sent
        std::string error = "";                    // key and parameters of the failure, "" for none
    };
    const Case cases[] = {
        {"a six-label server: the cluster from its first label, the region from its third",
         [](VUDSettings& s)
         {
             // Cluster and region are both cleared, so each can come only from the labels:
             // "zelvane-test" is the first and "kv-central-1" the third of six.
             s.m_server = "zelvane-test.acct.kv-central-1.zelvane.kiv.test";
             s.m_clusterId.clear();
             s.m_region.clear();
         },
         {"GetClusterCredentials"},
         {{"ClusterIdentifier", "zelvane-test"}}},
        {"explicit keys win over the labels",
         [](VUDSettings& s) { s.m_server = "other.acct.kv-west-9.zelvane.kiv.test"; },
         {"GetClusterCredentials"},
         {{"ClusterIdentifier", "zelvane-test"}}},
        {"a five-label server gives no cluster: sent empty",
         [](VUDSettings& s)
         {
             // The region key stays set, so only the cluster is lacking. The two blanks in the
             // expected message stand where the empty cluster name was put in.
             s.m_server = "zelvane-test.kv-central-1.zelvane.kiv.test";
             s.m_clusterId.clear();
         },
         {"GetClusterCredentials"},
         {{"ClusterIdentifier", ""}},
         "VUDKelmServiceError|ClusterNotFound|Cluster  not found."},
        {"no DbUser: sent empty",
         [](VUDSettings& s) { s.m_dbUser.clear(); },
         {"GetClusterCredentials"},
         {{"DbUser", ""}},
         "VUDKelmServiceError|InvalidParameterValue|DbUser and DbGroups must be words of 1 to 63 bytes"},
        {"two commas in a row: one empty group, sent",
         [](VUDSettings& s) { s.m_dbGroups = ovrin_wstring(L"A,,B"); },
         {"GetClusterCredentials"},
         {{"DbGroups.member.1", "A"}, {"DbGroups.member.2", ""}, {"DbGroups.member.3", "B"}},
         "VUDKelmServiceError|InvalidParameterValue|DbUser and DbGroups must be words of 1 to 63 bytes"},
        {"AutoCreate and a longer duration",
         [](VUDSettings& s)
         {
             s.m_autoCreate = true;
             s.m_duration = 3600;
         },
         {"GetClusterCredentials"},
         {{"AutoCreate", "true"}, {"DurationSeconds", "3600"}}},
        {"no server: DescribeClusters first",
         [](VUDSettings& s) { s.m_server.clear(); },
         {"DescribeClusters", "GetClusterCredentials"},
         {{"ClusterIdentifier", "zelvane-test"}}},
        {"no server and no region: refused before any call",
         [](VUDSettings& s)
         {
             // The lookup needs region and cluster. This case clears the region and the next the
             // cluster, and either is enough to refuse the login before a request is sent.
             s.m_server.clear();
             s.m_region.clear();
         },
         {},
         {},
         "VUDDescribeClusterMissingKeys"},
        {"no server and no cluster: refused before any call",
         [](VUDSettings& s)
         {
             s.m_server.clear();
             s.m_clusterId.clear();
         },
         {},
         {},
         "VUDDescribeClusterMissingKeys"},
        {"group_federation with static keys: GetClusterCredentialsWithKelm, no user or groups",
         [](VUDSettings& s)
         {
             s.m_groupFederation = true;
             // A group is set although it must not be sent. Without it the check for
             // DbGroups.member.1 after the connect would prove nothing.
             s.m_dbGroups = ovrin_wstring(L"g");
         },
         {"GetClusterCredentialsWithKelm"},
         {{"ClusterIdentifier", "zelvane-test"}, {"DbName", "dev"}, {"DurationSeconds", "900"}}},
        {"a serverless server: GetCredentials of the first label, never DescribeClusters",
         [](VUDSettings& s) { s.m_server = "zelvane-wg.acct.kv-central-1.zelvane-serverless.kiv.test"; },
         {"ZelvaneServerless.GetCredentials"},
         {}},
        {"a serverless server without the key's region: the third label signs",
         [](VUDSettings& s)
         {
             // Nothing but the server's third label can supply the region now; the check of
             // signingRegion below shows that it did.
             s.m_server = "zelvane-wg.acct.kv-central-1.zelvane-serverless.kiv.test";
             s.m_region.clear();
         },
         {"ZelvaneServerless.GetCredentials"},
         {}},
        {"an unknown workgroup: the serverless error",
         [](VUDSettings& s) { s.m_server = "nowg.acct.kv-central-1.zelvane-serverless.kiv.test"; },
         {"ZelvaneServerless.GetCredentials"},
         {},
         "VUDKelmServiceError|ResourceNotFoundException|Workgroup nowg not found."},
        {"a mode that does not verify the server: refused before any call",
         [](VUDSettings& s) { s.m_sslMode = "require"; },
         {},
         {},
         "VUDKelmRequiresVerifiedTls|require"},
    };
    for (const Case& c : cases)
    {
        // Empties the request log before the connect, so Calls() returns the calls of this case
        // alone.
        m_fake.Reset();
        SetUpSettings();
        c.keys(m_settings);
        EXPECT_EQ(c.error, Connect()) << c.what;
        const std::vector<std::string> calls = Calls();
        EXPECT_EQ(c.calls, calls) << c.what;
        // The refused logins end here, since back() below needs at least one request.
        if (calls.empty())
            continue;
        const CloudTest::LoggedRequest last = m_fake.Requests().back();
        // The region is the same for each case that sends something. For the server with kv-west-9
        // in its name this shows that the key wins over the label.
        EXPECT_EQ("kv-central-1", last.signingRegion) << c.what;
        std::map<std::string, std::string> form = Form(last.body);
        for (const auto& [key, value] : c.fields)
        {
            // Tells "sent empty" from "not sent": form[key] on the next line would create an
            // absent field with an empty value and match an expected "".
            ASSERT_EQ(1u, form.count(key)) << c.what << ": " << key;
            EXPECT_EQ(value, form[key]) << c.what << ": " << key;
        }
        if ("GetClusterCredentialsWithKelm" == calls.back())
        {
            // The three counts are added, so the sum is 0 only if none of these fields was sent.
            EXPECT_EQ(0u, form.count("DbUser") + form.count("DbGroups.member.1") + form.count("AutoCreate")) << c.what;
        }
        if ("ZelvaneServerless.GetCredentials" == calls.back())
        {
            // A serverless request has a JSON body, which Form() cannot read. That is why those
            // cases list no fields and are checked here.
            Kiv::Utils::Json::JsonValue body(last.body);
            EXPECT_EQ("dev", body.View().GetString("dbName")) << c.what;
            EXPECT_EQ(900, body.View().GetInteger("durationSeconds")) << c.what;
            EXPECT_EQ(std::string::npos, m_settings.m_server.find(body.View().GetString("workgroupName") + "x"));
            // The dot makes the name end at a label's end: "zelvane-wg." is found at position 0,
            // while a cut-off "zelvane" would not match there.
            EXPECT_EQ(0u, m_settings.m_server.find(body.View().GetString("workgroupName") + ".")) << c.what;
        }
    }
}

// DescribeClusters' answers: the endpoint of the first cluster into the credentials; an empty list, a port of 0 and
// a service error each fail with their own text.
TEST_F(KelmRequests, TheClusterEndpoint)
{
    // With no server the endpoint must be looked up. The setting stays empty for the whole test,
    // so each Connect() in the loop below begins with DescribeClusters too.
    m_settings.m_server.clear();
    VUDCredentials credentials("", "", "");
    ASSERT_EQ("", Connect(&credentials));
    EXPECT_EQ("localhost", credentials.GetHost());
    EXPECT_EQ(5439, credentials.GetPort());
    struct Case
    {
        const char* scenario;
        std::string error;
    };
    const Case cases[] = {
        {"no-clusters", "VUDDescribeClusterEmpty"},
        {"port-0", "VUDClusterNotReady"},
        {"ClusterNotFound", "VUDKelmServiceError|ClusterNotFound|Cluster not found (scenario)"},
    };
    for (const Case& c : cases)
    {
        m_fake.Reset();
        m_fake.Scenario(c.scenario);
        EXPECT_EQ(c.error, Connect()) << c.scenario;
        // One call only: after a failed lookup no credentials are requested.
        EXPECT_EQ(std::vector<std::string>{"DescribeClusters"}, Calls()) << c.scenario;
        // Turned off by name so that the scenario does not also shape the answer to the next one.
        m_fake.Scenario(c.scenario, false);
    }
}

// A named profile's keys sign the requests: the profile of the shared credentials file that the environment names.
TEST_F(KelmRequests, TheProfileLogin)
{
    // The process id keeps test processes that run at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kelm-profile-login-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "credentials")
        << "[named]\nkiv_access_key_id = " << KEY_ID << "\nkiv_secret_access_key = " << SECRET << "\n";
    setenv("KIV_SHARED_CREDENTIALS_FILE", (folder / "credentials").c_str(), 1);
    // This file is never created. Pointing the variable into the folder keeps the configuration of
    // whoever runs the test out of the result.
    setenv("KIV_CONFIG_FILE", (folder / "config").c_str(), 1);
    // With the static keys gone, a request that the fake accepts can only have been signed with
    // those of the profile.
    m_settings.m_accessKeyId.clear();
    m_settings.m_secretAccessKey.clear();
    m_settings.m_authType = "Profile";
    m_settings.m_profile = "named";
    EXPECT_EQ("", Connect());
    m_settings.m_profile = "absent";
    EXPECT_EQ("KelmConnectionError|No KIV profile found: absent", Connect());
    // The variables belong to the whole process, so they go before the ASSERT below, which could
    // leave the test early. Up to here only EXPECT is used, so the clean-up runs even after a
    // failed check.
    unsetenv("KIV_SHARED_CREDENTIALS_FILE");
    unsetenv("KIV_CONFIG_FILE");
    std::filesystem::remove_all(folder);
    // Two logins but one call: the absent profile failed before anything was sent.
    EXPECT_EQ(std::vector<std::string>{"GetClusterCredentials"}, Calls()) << "signed with the profile's keys";
    ASSERT_EQ(1u, m_fake.Requests().size());
    EXPECT_EQ("GetClusterCredentials", m_fake.Requests()[0].verdict) << "the fake checked the signature";
}

// The browser OAuth2 login checks the TLS mode first, then its plug-in's arguments, before any browser or call.
TEST_F(KelmRequests, TheBrowserOAuth2LoginChecksItsSettingsFirst)
{
    // Returns the token, or the error as its key and first parameter. at(0) throws when an error
    // has no parameters, so this suits only errors that carry one.
    const auto tokenOf = [&]
    {
        VUDKelmClient client(m_settings, &m_log);
        try
        {
            return client.GetBrowserAzureADOAuth2Credentials();
        }
        catch (const Support::ErrorException& e)
        {
            return e.GetMessageKeyOrText().GetAsUTF8() + "|" + e.GetMessageParams().at(0).GetAsUTF8();
        }
    };
    m_settings.m_pluginName = "BrowserAzureADOAuth2";
    // The tenant is not set yet either, so two checks could fail. The TLS error must be the one
    // reported, which fixes their order.
    m_settings.m_sslMode = "require";
    EXPECT_EQ("VUDKelmRequiresVerifiedTls|require", tokenOf());
    m_settings.m_sslMode = "verify-full";
    EXPECT_EQ("KelmConnectionError|Authentication failed, please verify that IDP_TENANT is provided.", tokenOf());
    // Tenant and client id are now given and the scope is not, so the complaint moves on from
    // IDP_TENANT to SCOPE.
    m_settings.m_idpTenant = "tenant";
    m_settings.m_clientId = "client";
    EXPECT_EQ("KelmConnectionError|Authentication failed, please verify that SCOPE is provided.", tokenOf())
        << "the plug-in's keys reach it";
    EXPECT_TRUE(Calls().empty());
}

// The SDK runs while at least one client lives: two clients made on two threads at once start it once, and it
// stops only with the second's end.
TEST(KelmSdkLife, TwoClientsOnTwoThreads)
{
    // The counts below are absolute, so the test must begin with the SDK stopped. If it is already
    // running, the ASSERT ends the test before any client is made.
    ASSERT_EQ(0u, Kiv::GetInitCount());
    VUDSettings settings;
    std::unique_ptr<VUDKelmClient> first;
    std::unique_ptr<VUDKelmClient> second;
    // Each thread writes only its own pointer, and both are joined before the pointers are used
    // again, so the test itself adds no race to the one it provokes between the constructors.
    std::thread one([&] { first = std::make_unique<VUDKelmClient>(settings, nullptr); });
    std::thread two([&] { second = std::make_unique<VUDKelmClient>(settings, nullptr); });
    one.join();
    two.join();
    EXPECT_EQ(2u, VUDKelmClient::GetLiveClientCount());
    EXPECT_EQ(1u, Kiv::GetInitCount());
    // The first client is destroyed on a third thread, not the one that made it. The SDK must keep
    // running, because the second client still lives.
    std::thread([&] { first.reset(); }).join();
    EXPECT_EQ(1u, Kiv::GetInitCount());
    second.reset();
    EXPECT_EQ(0u, Kiv::GetInitCount());
    EXPECT_EQ(0u, VUDKelmClient::GetLiveClientCount());
}

// With EnableKivSdkLogs the SDK's log lies where the prefix says, owner-only; without a prefix nothing is written
// and the connection's log says why.
TEST(KelmSdkLife, TheSdkLogGoesWhereThePrefixSays)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kelm-sdk-log-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    VUDSettings settings;
    settings.m_enableKivSdkLogs = true;
    {
        // The block ends the only client, and with it the SDK, before the folder is listed and the
        // size of the log is read.
        VUDKelmClient client(settings, nullptr, (folder / "kiv_sdk_").string());
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files.push_back(entry.path());
    ASSERT_EQ(1u, files.size());
    // rfind with position 0 looks only at the start of the name, so the result is 0 exactly when
    // the name begins with the prefix.
    EXPECT_EQ(0u, files[0].filename().string().rfind("kiv_sdk_", 0)) << files[0];
    struct stat status = {};
    ASSERT_EQ(0, stat(files[0].c_str(), &status));
    // The mask drops the file-type bits that st_mode also holds and leaves the permissions: read
    // and write for the owner, nothing for others.
    EXPECT_EQ(0600u, status.st_mode & 0777u);
    EXPECT_GT(status.st_size, 0);
    std::filesystem::remove_all(folder);

    OvrinTest::RecordingLogger log(Support::LOG_WARNING);
    {
        // The logs are still enabled in the settings, but no prefix is passed this time, so the
        // client has to report this through the logger it is given.
        VUDKelmClient client(settings, &log);
    }
    ASSERT_EQ(1u, log.lines.size());
    EXPECT_NE(std::string::npos, log.lines[0].find("no LogPath is set")) << log.lines[0];
}
} // namespace kelm_client_test
