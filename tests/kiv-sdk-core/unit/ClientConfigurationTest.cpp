// The client configuration: its defaults, the environment and profile precedence with its log lines, copies, and the
// user agent computed from it.
#include "kiv-sdk-core/client/ClientConfiguration.h"
#include "kiv-sdk-core/client/DefaultRetryStrategy.h"
#include "kiv-sdk-core/client/UserAgent.h"
#include "kiv-sdk-core/config/ConfigAndCredentialsCacheManager.h"
#include "kiv-sdk-core/internal/HostixMetadataClient.h"
#include "kiv-sdk-core/platform/OSVersionInfo.h"
#include "kiv-sdk-core/tracing/TelemetryProvider.h"
#include "kiv-sdk-core/utils/threading/Executor.h"

#include "kiv-endpoints/EndpointSettings.h"
#include "kiv-sdk-core/CapturingLogSystem.h"
#include "kiv-sdk-core/PrivateHome.h"
#include "kiv-sdk-core/ScriptedHttp.h"

#include <gtest/gtest.h>

#include <sys/utsname.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace
{
using Kiv::Client::ClientConfiguration;

// A private home with an optional config file, the cache loaded from it, and none of the variables the
// configuration reads.
class KivClientConfiguration : public ::testing::Test
{
protected:
    // Values inherited from the machine that runs the tests would shift the defaults, so each test
    // starts without them and sets just what it examines.
    void SetUp() override
    {
        for (const char* name : {"KIV_DEFAULT_REGION", "KIV_REGION", "KIV_SDK_UA_APP_ID", "KIV_EXECUTION_ENV",
                                 "KIV_HOSTIX_METADATA_V1_DISABLED", "KIV_HOSTIX_METADATA_SERVICE_ENDPOINT",
                                 "DISABLE_REQUEST_COMPRESSION", "REQUEST_MIN_COMPRESSION_SIZE_BYTES"})
            home.Environment().Unset(name);
        // Without this, a configuration that finds no region would ask the metadata service for
        // one. A test that wants that path unsets the variable itself.
        home.Environment().Set("KIV_HOSTIX_METADATA_DISABLED", "true");
    }
    // The cache belongs to the process and not to the fixture, so it is dropped here to keep one
    // test's profiles from reaching the next.
    void TearDown() override { Kiv::Config::CleanupConfigAndCredentialsCacheManager(); }

    // Puts a new config file in force. The file is written first, then the old cache is dropped
    // and a new one loaded, so configurations built after this call see the new text.
    void UseConfigFile(const std::string& text)
    {
        home.Write(".kiv/config", text);
        Kiv::Config::CleanupConfigAndCredentialsCacheManager();
        Kiv::Config::InitConfigAndCredentialsCacheManager();
    }

    // A member, so each test gets a fresh one, and it outlives TearDown: the cache is cleaned up
    // while the home still exists.
    CloudTest::PrivateHome home;
};

TEST_F(KivClientConfiguration, DefaultsWithoutEnvironmentOrProfile)
{
    ClientConfiguration config;
    EXPECT_TRUE(config.userAgent.empty());
    EXPECT_EQ(config.scheme, Kiv::Http::Scheme::HTTPS);
    EXPECT_EQ(config.region, Kiv::EndpointData::kDefaultRegion); // no variable, no profile, metadata disabled
    EXPECT_FALSE(config.useDualStack);
    EXPECT_FALSE(config.useFIPS);
    EXPECT_EQ(config.maxConnections, 25u);
    EXPECT_EQ(config.httpRequestTimeoutMs, 0);
    EXPECT_EQ(config.requestTimeoutMs, 3000);
    EXPECT_EQ(config.connectTimeoutMs, 1000);
    EXPECT_TRUE(config.enableTcpKeepAlive);
    EXPECT_EQ(config.tcpKeepAliveIntervalMs, 30000u);
    EXPECT_EQ(config.lowSpeedLimit, 1u);
    // The policy objects (retry strategy, executor, both rate limiters, telemetry provider) start
    // out null; the factories checked at the end of this test supply them.
    EXPECT_FALSE(config.retryStrategy);
    EXPECT_TRUE(config.endpointOverride.empty());
    EXPECT_FALSE(config.allowSystemProxy);
    EXPECT_EQ(config.proxyScheme, Kiv::Http::Scheme::HTTP);
    EXPECT_TRUE(config.proxyHost.empty());
    EXPECT_EQ(config.proxyPort, 0u);
    EXPECT_EQ(config.nonProxyHosts.GetLength(), 0u);
    EXPECT_FALSE(config.executor);
    EXPECT_TRUE(config.verifySSL);
    EXPECT_TRUE(config.caFile.empty());
    EXPECT_FALSE(config.writeRateLimiter);
    EXPECT_FALSE(config.readRateLimiter);
    EXPECT_EQ(config.streamProbeMode, 0u);
    EXPECT_EQ(config.followRedirects, Kiv::Client::FollowRedirectsPolicy::DEFAULT);
    EXPECT_FALSE(config.disableExpectHeader);
    EXPECT_TRUE(config.enableClockSkewAdjustment);
    EXPECT_TRUE(config.enableHostPrefixInjection);
    EXPECT_FALSE(config.useSystemCaStore);
    EXPECT_FALSE(config.disableHostNameVerification);
    EXPECT_EQ(config.profileName, "default");
    EXPECT_EQ(config.requestCompressionConfig.useRequestCompression, Kiv::Client::UseRequestCompression::ENABLE);
    // 10 * 1024 bytes. The compression test below expects the same number when no size is given.
    EXPECT_EQ(config.requestCompressionConfig.requestMinCompressionSizeBytes, 10240u);
    // Stays false although SetUp disabled metadata through the environment: the field does not
    // mirror that variable.
    EXPECT_FALSE(config.disableInstanceMetadata);
    EXPECT_EQ(config.version, Kiv::Http::Version::HTTP_VERSION_2TLS);
    EXPECT_FALSE(config.disableInstanceMetadataV1);
    EXPECT_TRUE(config.appId.empty());
    EXPECT_FALSE(config.telemetryProvider);

    // The default factories: a strategy of the retry mode, a default executor, no limiters, a telemetry provider.
    const ClientConfiguration::ProviderFactories& factories = config.providerFactories;
    ASSERT_TRUE(factories.retryStrategyCreateFn);
    // The same name appears in the user agent as cfg/retry-mode#default once a strategy is set.
    EXPECT_STREQ(factories.retryStrategyCreateFn()->GetStrategyName(), "default");
    std::shared_ptr<Kiv::Utils::Threading::Executor> executor = factories.executorCreateFn();
    // The factory returns a base pointer; the cast gives null for a null executor or one of
    // another type, so this checks both.
    EXPECT_NE(dynamic_cast<Kiv::Utils::Threading::DefaultExecutor*>(executor.get()), nullptr);
    // The limiter factories can be called, but null is their normal answer, so a caller must test
    // the result before using it.
    EXPECT_FALSE(factories.writeRateLimiterCreateFn());
    EXPECT_FALSE(factories.readRateLimiterCreateFn());
    EXPECT_TRUE(factories.telemetryProviderCreateFn());
}

// Sources are added from the weakest to the strongest while the earlier ones stay in place, so
// each step shows the new one winning: the profile, then KIV_REGION, then KIV_DEFAULT_REGION.
TEST_F(KivClientConfiguration, TheRegionComesFromTheVariablesThenTheDefaultProfile)
{
    UseConfigFile("[default]\nregion = kv-east-2\n[profile other]\nregion = kv-west-1\n");
    EXPECT_EQ(ClientConfiguration().region, "kv-east-2");
    // The region is read from the default profile even when the configuration names another one.
    home.Environment().Set("KIV_PROFILE", "other");
    // KIV_PROFILE moves the lookup to the section it names, so "other" gives kv-west-1 instead of
    // kv-east-2.
    EXPECT_EQ(ClientConfiguration().region, "kv-west-1");
    home.Environment().Unset("KIV_PROFILE");
    home.Environment().Set("KIV_REGION", "kv-north-1");
    EXPECT_EQ(ClientConfiguration().region, "kv-north-1");
    home.Environment().Set("KIV_DEFAULT_REGION", "kv-south-1");
    EXPECT_EQ(ClientConfiguration().region, "kv-south-1");
}

TEST_F(KivClientConfiguration, TheApplicationIdOnlyWhenNoRegionWasFound)
{
    home.Environment().Set("KIV_SDK_UA_APP_ID", "Billing App");
    EXPECT_EQ(ClientConfiguration().appId, "billing app"); // lower-cased like every value read this way
    // KIV_SDK_UA_APP_ID is still set at this point. The region found in the variable ends
    // construction before the application id is read, which is why appId comes out empty.
    home.Environment().Set("KIV_DEFAULT_REGION", "kv-east-1");
    ClientConfiguration withRegion;
    EXPECT_EQ(withRegion.region, "kv-east-1");
    EXPECT_TRUE(withRegion.appId.empty());

    // Both variables have to go: the region would end construction early, and the application id
    // would be taken before the profile's. The file below names no region for the same reason.
    home.Environment().Unset("KIV_DEFAULT_REGION").Unset("KIV_SDK_UA_APP_ID");
    UseConfigFile("[default]\nsdk_ua_app_id = from-profile\n");
    EXPECT_EQ(ClientConfiguration().appId, "from-profile");
}

TEST_F(KivClientConfiguration, TheMetadataEndpointVariableIsAppliedOnlyWithoutARegion)
{
    // Installed before the metadata client is created, so that its HTTP goes to the script and not
    // to the network.
    CloudTest::ScopedHttpClientFactory factory(std::make_shared<CloudTest::ScriptedHttpClientFactory>());
    home.Environment().Set("KIV_HOSTIX_METADATA_SERVICE_ENDPOINT", "http://127.0.0.1:1");
    // The client takes its endpoint from the variable when it is created, here port 1. Port 2, set
    // below, can then only come from a later ClientConfiguration.
    Kiv::Internal::InitHostixMetadataClient();
    // This is the process-wide client, and constructing a ClientConfiguration may change it. The
    // test holds on to the pointer to watch that side effect.
    std::shared_ptr<Kiv::Internal::HostixMetadataClient> client = Kiv::Internal::GetHostixMetadataClient();
    ASSERT_NE(client, nullptr);

    home.Environment().Set("KIV_HOSTIX_METADATA_SERVICE_ENDPOINT", "http://127.0.0.1:2");
    home.Environment().Set("KIV_DEFAULT_REGION", "kv-east-1");
    // Built for its effect on the client: the region ends construction before the endpoint
    // variable is applied, so port 1 stays.
    ClientConfiguration withRegion;
    EXPECT_EQ(client->GetEndpoint(), "http://127.0.0.1:1");
    home.Environment().Unset("KIV_DEFAULT_REGION");
    // With the region gone the constructor gets as far as the endpoint, and the existing client
    // moves to port 2 without being created again.
    ClientConfiguration withoutRegion;
    EXPECT_EQ(client->GetEndpoint(), "http://127.0.0.1:2");
    // The client is global, so the test removes it, and does so while the scripted factory is
    // still installed.
    Kiv::Internal::CleanupHostixMetadataClient();
}

// Mend: a client whose region is known is built without asking the instance-metadata service, which outside the
// cloud kept each login waiting for it; the record is the default one without a metadata region, with that region.
TEST_F(KivClientConfiguration, AKnownRegionAsksNoMetadataService)
{
    // Kept in a variable of its own because the requests its client records are read further down.
    auto factory = std::make_shared<CloudTest::ScriptedHttpClientFactory>();
    CloudTest::ScopedHttpClientFactory installed(factory);
    home.Environment().Set("KIV_HOSTIX_METADATA_SERVICE_ENDPOINT", "http://127.0.0.1:1");
    home.Environment().Set("KIV_SDK_UA_APP_ID", "app");
    Kiv::Internal::InitHostixMetadataClient();
    // The reference record: built without a region while metadata is still disabled, it shows what
    // the other settings should be.
    const ClientConfiguration withoutMetadata; // KIV_HOSTIX_METADATA_DISABLED is set: no request
    // From here on metadata is allowed, so a constructor that asks for a region leaves a recorded
    // request.
    home.Environment().Unset("KIV_HOSTIX_METADATA_DISABLED");

    const ClientConfiguration known("kv-west-7");
    // Has to be checked before "unknown" is built, since that one adds requests to the same
    // record.
    EXPECT_TRUE(factory->Client()->Requests().empty()) << "a known region: no request";
    EXPECT_EQ(known.region, "kv-west-7");
    // Both hold "app". A region passed as an argument does not cut construction short, whereas one
    // found in the environment leaves appId empty.
    EXPECT_EQ(known.appId, withoutMetadata.appId); // the passes run as without a metadata region
    EXPECT_EQ(known.disableInstanceMetadataV1, withoutMetadata.disableInstanceMetadataV1);
    EXPECT_EQ(known.requestTimeoutMs, withoutMetadata.requestTimeoutMs);
    EXPECT_EQ(known.profileName, withoutMetadata.profileName);

    // The braces matter: with parentheses around std::string() the line would declare a function
    // instead of an object.
    const ClientConfiguration unknown{std::string()}; // no region named: the default constructor's discovery
    EXPECT_FALSE(factory->Client()->Requests().empty()) << "no region: the metadata service is asked";
    EXPECT_EQ(unknown.region, Kiv::EndpointData::kDefaultRegion); // the scripted client answers nothing
    Kiv::Internal::CleanupHostixMetadataClient();
}

TEST_F(KivClientConfiguration, RequestCompressionSwitchAndMinimumSize)
{
    // Each row sets the variable, builds a configuration, then checks the field and the log lines
    // written on the way.
    struct
    {
        const char* disable; // DISABLE_REQUEST_COMPRESSION
        bool enabled;        // compression afterwards
        bool warned;         // the unrecognised-value line
    } switches[] = {
        {"True", false, false}, // lower-cased before it is compared
        {"false", true, false}, //
        {"yes", true, true},    // not in the list: the default, and a warning
        {"", true, false},      // unset
    };
    for (const auto& c : switches)
    {
        SCOPED_TRACE(c.disable);
        home.Environment().Set("DISABLE_REQUEST_COMPRESSION", c.disable);
        // The constructor writes the lines, so capturing starts before it; a new capture for each
        // row keeps the previous row's lines out of the counts.
        CloudTest::ScopedCapturingLog log;
        ClientConfiguration config;
        EXPECT_EQ(config.requestCompressionConfig.useRequestCompression == Kiv::Client::UseRequestCompression::ENABLE,
                  c.enabled);
        // Exactly one line reports the outcome, whether the value was recognised or replaced by
        // the default.
        EXPECT_EQ(
            log->LinesContaining(c.enabled ? "Request Compression enabled" : "Request Compression disabled").size(),
            1u);
        std::vector<std::string> warnings = log->LinesContaining("[WARN]");
        // Asserted, because the text check below reads warnings[0].
        ASSERT_EQ(warnings.size(), c.warned ? 1u : 0u);
        if (c.warned)
        {
            // The "false" named as the default belongs to the disable switch, so falling back to
            // it leaves compression enabled.
            EXPECT_NE(warnings[0].find("Unrecognised value for DISABLE_REQUEST_COMPRESSION: yes. Using default "
                                       "instead: false. Expected empty or one of: [TRUE;FALSE;true;false;]"),
                      std::string::npos)
                << warnings[0];
        }
    }
    // Removed before the profile is tried at the end of the test, as the variable would win over
    // it.
    home.Environment().Unset("DISABLE_REQUEST_COMPRESSION");

    struct
    {
        const char* size;  // REQUEST_MIN_COMPRESSION_SIZE_BYTES
        // Unsigned, so "-1" ends up as 2^64 - 1 = 18446744073709551615. That is far above the
        // largest supported size, 10485760 (10 * 1024 * 1024), and is reported just like 20000000.
        uint64_t expected; // the field afterwards
        bool error;        // the unsupported-size line
    } sizes[] = {
        {"20000000", 20000000, true},                       // too large, but used
        {"-1", std::numeric_limits<uint64_t>::max(), true}, // sign-extended
        {"10485760", 10485760, false},                      // the largest supported size
        {"", 10240, false},                                 // unset: the default stays
    };
    for (const auto& c : sizes)
    {
        SCOPED_TRACE(c.size);
        home.Environment().Set("REQUEST_MIN_COMPRESSION_SIZE_BYTES", c.size);
        CloudTest::ScopedCapturingLog log;
        ClientConfiguration config;
        EXPECT_EQ(config.requestCompressionConfig.requestMinCompressionSizeBytes, c.expected);
        // The message carries the value as stored in the field, so for "-1" the search is for the
        // huge unsigned number.
        std::vector<std::string> errors = log->LinesContaining("ClientConfiguration for MinReqCompression is "
                                                               "unsupported, received: " +
                                                               std::to_string(c.expected));
        EXPECT_EQ(errors.size(), c.error ? 1u : 0u);
        // Written once for each row, after an error as well: an unsupported size is reported but
        // not replaced.
        EXPECT_EQ(log->LinesContaining("ClientConfiguration will use MinReqCompression: " + std::to_string(c.expected))
                      .size(),
                  1u);
    }
    home.Environment().Unset("REQUEST_MIN_COMPRESSION_SIZE_BYTES");
    // TRUE is accepted in capitals because profile values are lower-cased before the comparison,
    // like those from the environment.
    UseConfigFile("[default]\nrequest_min_compression_size_bytes = 4096\ndisable_request_compression = TRUE\n");
    ClientConfiguration fromProfile;
    EXPECT_EQ(fromProfile.requestCompressionConfig.requestMinCompressionSizeBytes, 4096u);
    EXPECT_EQ(fromProfile.requestCompressionConfig.useRequestCompression, Kiv::Client::UseRequestCompression::DISABLE);
}

TEST_F(KivClientConfiguration, TheInstanceMetadataV1SwitchIsReadOnlyWithoutARegion)
{
    home.Environment().Set("KIV_HOSTIX_METADATA_V1_DISABLED", "true");
    // SetUp left no region to find, so construction goes on far enough to read the switch.
    EXPECT_TRUE(ClientConfiguration().disableInstanceMetadataV1);
    home.Environment().Set("KIV_DEFAULT_REGION", "kv-east-1");
    EXPECT_FALSE(ClientConfiguration().disableInstanceMetadataV1); // a region ends construction first

    // The region would end construction before the switch is read, and the variable would hide the
    // profile, so both are removed to leave the profile as the only source.
    home.Environment().Unset("KIV_DEFAULT_REGION").Unset("KIV_HOSTIX_METADATA_V1_DISABLED");
    UseConfigFile("[default]\nhostix_metadata_v1_disabled = TRUE\n"); // lower-cased, then accepted
    EXPECT_TRUE(ClientConfiguration().disableInstanceMetadataV1);
}

// The arguments are the variable, the profile, the key in it, the accepted values and the default.
// The variable is tried first, then the profile; what is found is lower-cased, while the default
// is returned as given.
TEST_F(KivClientConfiguration, LoadConfigFromEnvOrProfile)
{
    UseConfigFile("[default]\nmode = Profile-Value\n[profile p]\nmode = OTHER\n");
    // An empty list accepts whatever is found, so "Profile-Value" passes and comes back in lower
    // case.
    EXPECT_EQ(ClientConfiguration::LoadConfigFromEnvOrProfile("KIV_TEST_MODE", "default", "mode", {}, "d"),
              "profile-value");
    // "OTHER" is read from the profile and becomes "other", which the list does not hold, so the
    // default "D" is returned with its capital.
    EXPECT_EQ(ClientConfiguration::LoadConfigFromEnvOrProfile("KIV_TEST_MODE", "p", "mode", {"OTHER"}, "D"),
              "D"); // upper-case list entries never match the lower-cased value
    EXPECT_EQ(ClientConfiguration::LoadConfigFromEnvOrProfile("KIV_TEST_MODE", "none", "mode", {"x"}, "Default"),
              "Default"); // empty gives the default unchanged
    home.Environment().Set("KIV_TEST_MODE", "X");
    // "X" becomes "x" and matches the list. The profile's "Profile-Value" is still there, but the
    // variable is used before it.
    EXPECT_EQ(ClientConfiguration::LoadConfigFromEnvOrProfile("KIV_TEST_MODE", "default", "mode", {"x"}, "d"), "x");
}

TEST_F(KivClientConfiguration, ACopySharesThePolicyObjectsAndOwnsTheRest)
{
    ClientConfiguration source;
    // Set on purpose: a fresh configuration holds null here, and two null pointers would compare
    // equal without showing that the object is shared.
    source.retryStrategy = std::make_shared<Kiv::Client::DefaultRetryStrategy>(1, 1);
    source.telemetryProvider = source.providerFactories.telemetryProviderCreateFn();
    source.proxyHost = "proxy.test";
    source.nonProxyHosts = Kiv::Utils::Array<std::string>(2);
    source.nonProxyHosts[0] = "a";
    source.nonProxyHosts[1] = "b";

    ClientConfiguration copy(source);
    // Compares the pointers, so the copy must refer to the very same strategy and not to an equal
    // one.
    EXPECT_EQ(copy.retryStrategy, source.retryStrategy);
    EXPECT_EQ(copy.telemetryProvider, source.telemetryProvider);
    // The changes are made in the copy and then looked for in the source, which shows that strings
    // and array elements are not shared.
    copy.proxyHost = "other.test";
    copy.nonProxyHosts[0] = "c";
    EXPECT_EQ(source.proxyHost, "proxy.test");
    EXPECT_EQ(source.nonProxyHosts[0], "a");
    // Different addresses show that the copy's array has storage of its own.
    EXPECT_NE(copy.nonProxyHosts.GetUnderlyingData(), source.nonProxyHosts.GetUnderlyingData());

    // Building the generic configuration from the full one keeps the shared strategy and the
    // contents of the host list.
    Kiv::Client::GenericClientConfiguration generic(source);
    EXPECT_EQ(generic.retryStrategy, source.retryStrategy);
    EXPECT_EQ(generic.nonProxyHosts[1], "b");
}

// A plain TEST, as the filter works on its argument alone and needs neither the private home nor
// the environment.
TEST(KivUserAgent, TokensAreFilteredToHeaderCharacters)
{
    const struct
    {
        std::string token;
        std::string expected;
    } cases[] = {
        {"My App (beta)", "My_App_-beta-"},                   // a space becomes '_', other characters '-'
        {"a/b.c-d_e~f!#$%&'*+^`|", "a/b.c-d_e~f!#$%&'*+^`|"}, // allowed characters stay
        {"tab\there\r\n", "tab-here--"},                      // control characters become '-'
        {"\xc3\xa9", "--"},                                   // every byte above 127 too
        {std::string(300, 'x'), std::string(256, 'x')},       // cut to 256 bytes
    };
    // One byte in gives one character out, up to the cut: "\r\n" becomes two dashes, and so do the
    // two bytes of "\xc3\xa9". A line break therefore cannot pass through into a header.
    for (const auto& c : cases)
        EXPECT_EQ(Kiv::Client::FilterUserAgentToken(c.token.c_str()), c.expected) << c.token;
    // Null is accepted and gives an empty token.
    EXPECT_EQ(Kiv::Client::FilterUserAgentToken(nullptr), "");
}

TEST_F(KivClientConfiguration, TheUserAgentText)
{
    // The expected system name, release and architecture are asked of the running machine, so the
    // test is not tied to one kernel or processor.
    utsname name{};
    ASSERT_EQ(uname(&name), 0);
    EXPECT_EQ(Kiv::OSVersionInfo::ComputeOSVersionString(), std::string(name.sysname) + "/" + name.release);
    EXPECT_EQ(Kiv::OSVersionInfo::ComputeOSVersionArch(), name.machine);

    ClientConfiguration config;
    std::string text = Kiv::Client::ComputeUserAgentString(&config);
    // rfind limited to position 0 can match only at the start, so the text must begin with these
    // tokens.
    EXPECT_EQ(text.rfind("kiv-sdk-cpp/1.11.462 ua/2.0 md/kiv-crt#", 0), 0u) << text;
    EXPECT_NE(text.find(" os/Linux/"), std::string::npos) << text;
    EXPECT_NE(text.find(std::string(" md/arch#") + name.machine + " lang/cpp#C++20 md/"), std::string::npos) << text;
    EXPECT_EQ(text.find("cfg/retry-mode"), std::string::npos) << text; // no strategy taken yet
    EXPECT_EQ(text.find("exec-env"), std::string::npos) << text;
    EXPECT_EQ(text.find("app/"), std::string::npos) << text;

    config.retryStrategy = std::make_shared<Kiv::Client::DefaultRetryStrategy>();
    config.appId = "my app";
    home.Environment().Set("KIV_EXECUTION_ENV", "Batch Runner");
    text = Kiv::Client::ComputeUserAgentString(&config);
    // The execution environment is filtered ("Batch Runner" becomes "Batch_Runner"), while the
    // configuration's appId keeps its space. Searching for one string also fixes the order of the
    // three tokens.
    EXPECT_NE(text.find(" cfg/retry-mode#default exec-env/Batch_Runner app/my app"), std::string::npos) << text;

    // Without a configuration the application id comes from the variable or the "default" profile.
    home.Environment().Set("KIV_SDK_UA_APP_ID", "Tool");
    // " app/tool" has 9 characters, so this compares the very end of the text; "Tool" was
    // lower-cased when it was read.
    text = Kiv::Client::ComputeUserAgentString(nullptr);
    EXPECT_EQ(text.substr(text.size() - 9), " app/tool") << text;

    CloudTest::ScopedCapturingLog log;
    // Holds characters the token filter would turn into dashes, the parentheses and \x01, so an
    // override that was filtered would show.
    config.userAgent = "Custom (agent) \x01";
    EXPECT_EQ(Kiv::Client::ComputeUserAgentString(&config), "Custom (agent) \x01"); // unfiltered
    std::vector<std::string> lines = log->LinesContaining("User agent is overridden in the config: Custom (agent)");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("[INFO]"), std::string::npos);
}
} // namespace
