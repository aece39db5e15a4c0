// The settings record of one service client: endpoint choices, HTTP behaviour, the five policy objects with their
// factories, request compression, the instance-metadata switches, the profile and the application id. The default
// constructor reads the SDK's environment variables and shared-profile keys.
#pragma once

#include "kiv-sdk-core/http/Scheme.h"
#include "kiv-sdk-core/http/Version.h"
#include "kiv-sdk-core/utils/Array.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tamsel
{
namespace components
{
namespace tracing
{
class TelemetryProvider;
} // namespace tracing
} // namespace components
} // namespace tamsel

namespace Kiv
{
namespace Utils
{
namespace RateLimits
{
class RateLimiterInterface;
} // namespace RateLimits
namespace Threading
{
class Executor;
} // namespace Threading
} // namespace Utils

namespace Client
{
class RetryStrategy;

/// Redirect policy of the HTTP layer: DEFAULT follows redirects except for the global pseudo region.
enum class FollowRedirectsPolicy : int32_t
{
    DEFAULT = 0,
    ALWAYS = 1,
    NEVER = 2,
};

/// Choice of HTTP client; this system always builds the libcurl client.
enum class TransferLibType : int32_t
{
    DEFAULT_CLIENT = 0,
};

enum class UseRequestCompression : int32_t
{
    DISABLE = 0,
    ENABLE = 1,
};

struct RequestCompressionConfig
{
    UseRequestCompression useRequestCompression = UseRequestCompression::ENABLE;
    uint64_t requestMinCompressionSizeBytes = 10240;
};

struct ClientConfiguration
{
    /// Factories of the policy objects; a consumer calls one when the matching field is empty.
    struct ProviderFactories
    {
        std::function<std::shared_ptr<RetryStrategy>()> retryStrategyCreateFn;
        std::function<std::shared_ptr<Utils::Threading::Executor>()> executorCreateFn;
        std::function<std::shared_ptr<Utils::RateLimits::RateLimiterInterface>()> writeRateLimiterCreateFn;
        std::function<std::shared_ptr<Utils::RateLimits::RateLimiterInterface>()> readRateLimiterCreateFn;
        std::function<std::shared_ptr<tamsel::components::tracing::TelemetryProvider>()> telemetryProviderCreateFn;

        /// InitRetryStrategy with an empty mode, a new DefaultExecutor, two empty limiters and the no-op telemetry
        /// provider; built during static initialisation.
        static ProviderFactories defaultFactories;
    };

    /// The defaults, then the environment and the current profile; may ask the instance-metadata service for the
    /// region (see the .cpp).
    ClientConfiguration();
    /// For a client whose region is known before it is built: what the default constructor makes when the
    /// instance-metadata service names no region, with knownRegion as the region. The metadata service is never
    /// asked (outside the cloud it may keep a login waiting for seconds). An empty knownRegion is the default
    /// constructor.
    explicit ClientConfiguration(const std::string& knownRegion);
    /// Strings and the host array are copied; the five policy objects are shared with the copy.
    ClientConfiguration(const ClientConfiguration&) = default;
    ClientConfiguration& operator=(const ClientConfiguration&) = default;
    virtual ~ClientConfiguration();

    /// The environment variable, else the profile key of that profile in the cached config file, lower-cased. Empty
    /// gives the default unchanged; a value outside a non-empty allowed list (compared exactly) is logged at Warn and
    /// gives the default.
    static std::string LoadConfigFromEnvOrProfile(const std::string& envKey, const std::string& profile,
                                                  const std::string& profileProperty,
                                                  const std::vector<std::string>& allowedValues,
                                                  const std::string& defaultValue);

    ProviderFactories providerFactories;
    std::string userAgent; // empty: the client computes one
    Http::Scheme scheme = Http::Scheme::HTTPS;
    std::string region;
    bool useDualStack = false;
    bool useFIPS = false;
    uint32_t maxConnections = 25;     // transfer handles of the HTTP client's pool
    int64_t httpRequestTimeoutMs = 0; // whole transfer; 0 is no limit
    int64_t requestTimeoutMs = 3000;  // how long a transfer may stay below lowSpeedLimit bytes per second
    int64_t connectTimeoutMs = 1000;
    bool enableTcpKeepAlive = true;
    uint64_t tcpKeepAliveIntervalMs = 30000; // idle time and probe interval
    uint64_t lowSpeedLimit = 1;              // bytes per second
    std::shared_ptr<RetryStrategy> retryStrategy;
    std::string endpointOverride;
    bool allowSystemProxy = false; // without proxyHost: libcurl's own http_proxy, https_proxy and no_proxy
    Http::Scheme proxyScheme = Http::Scheme::HTTP;
    std::string proxyHost; // non-empty switches the proxy on
    uint32_t proxyPort = 0;
    std::string proxyUserName;
    std::string proxyPassword;
    std::string proxySSLCertPath; // the five proxy client-certificate fields are not read by the HTTP layer
    std::string proxySSLCertType;
    std::string proxySSLKeyPath;
    std::string proxySSLKeyType;
    std::string proxySSLKeyPassword;
    Utils::Array<std::string> nonProxyHosts;
    std::shared_ptr<Utils::Threading::Executor> executor;
    bool verifySSL = true;
    std::string caPath;
    std::string proxyCaPath;
    std::string caFile;
    std::string proxyCaFile;
    std::shared_ptr<Utils::RateLimits::RateLimiterInterface> writeRateLimiter; // charged for bytes sent
    std::shared_ptr<Utils::RateLimits::RateLimiterInterface> readRateLimiter;  // charged for bytes received
    TransferLibType httpLibOverride = TransferLibType::DEFAULT_CLIENT;
    uint32_t streamProbeMode =
        0; // streamed bodies: 0 peeks for more data, any other value reads a byte and puts it back
    FollowRedirectsPolicy followRedirects = FollowRedirectsPolicy::DEFAULT;
    bool disableExpectHeader = false; // sends "Expect:" with no value, so that none is sent
    bool enableClockSkewAdjustment = true;
    bool enableHostPrefixInjection = true;
    bool useSystemCaStore = false;
    bool disableHostNameVerification = false; // with verifySSL: the peer is verified, its host name is not
    std::string profileName;
    RequestCompressionConfig requestCompressionConfig;
    bool disableInstanceMetadata = false; // never ask the instance-metadata service for the region
    Http::Version version = Http::Version::HTTP_VERSION_2TLS;
    bool disableInstanceMetadataV1 = false; // never use the token-less instance-metadata flow
    std::string appId;                      // appended to the user agent
    std::shared_ptr<tamsel::components::tracing::TelemetryProvider> telemetryProvider;
};

/// The form a generated service client keeps its own copy in.
struct GenericClientConfiguration : public ClientConfiguration
{
    GenericClientConfiguration() = default;
    GenericClientConfiguration(const ClientConfiguration& config) : ClientConfiguration(config) {}
};

/// The first pass of the default constructor: the fixed defaults, the profile name, request compression, and the
/// region from KIV_DEFAULT_REGION, KIV_REGION or the default profile; only without a region the metadata endpoint
/// and the application id.
void setLegacyClientConfigurationParameters(ClientConfiguration& clientConfig);
/// The second pass, run only when no region was found: the instance-metadata V1 switch.
void setConfigFromEnvOrProfile(ClientConfiguration& clientConfig);
} // namespace Client
} // namespace Kiv
