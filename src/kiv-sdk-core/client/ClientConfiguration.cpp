// The client configuration's defaults and the two passes over the environment and the shared profile.
#include "kiv-sdk-core/client/ClientConfiguration.h"

#include "kiv-endpoints/EndpointSettings.h"
#include "kiv-sdk-core/auth/ProfileConfigFileKIVCredentialsProvider.h"
#include "kiv-sdk-core/client/RetryStrategy.h"
#include "kiv-sdk-core/config/ConfigAndCredentialsCacheManager.h"
#include "kiv-sdk-core/internal/HostixMetadataClient.h"
#include "kiv-sdk-core/platform/Environment.h"
#include "kiv-sdk-core/tracing/NoopTelemetryProvider.h"
#include "kiv-sdk-core/utils/StringUtils.h"
#include "kiv-sdk-core/utils/logging/LogMacros.h"
#include "kiv-sdk-core/utils/ratelimiter/RateLimiterInterface.h"
#include "kiv-sdk-core/utils/threading/Executor.h"

namespace Kiv
{
namespace Client
{
namespace
{
const char* const CLIENT_CONFIG_LOG_TAG = "ClientConfiguration";
const uint32_t MAX_SUPPORTED_MIN_COMPRESSION_SIZE = 10485760;

ClientConfiguration::ProviderFactories MakeDefaultFactories()
{
    ClientConfiguration::ProviderFactories factories;
    factories.retryStrategyCreateFn = [] { return InitRetryStrategy(""); };
    factories.executorCreateFn = [] { return std::make_shared<Utils::Threading::DefaultExecutor>(); };
    factories.writeRateLimiterCreateFn = [] { return nullptr; };
    factories.readRateLimiterCreateFn = [] { return nullptr; };
    factories.telemetryProviderCreateFn = []
    {
        using tamsel::components::tracing::NoopTelemetryProvider;
        using tamsel::components::tracing::TelemetryProvider;
        return std::shared_ptr<TelemetryProvider>(NoopTelemetryProvider::CreateProvider());
    };
    return factories;
}

// "[" + each value followed by ";" + "]".
std::string AllowedValuesText(const std::vector<std::string>& allowedValues)
{
    std::string list = "[";
    for (const std::string& allowed : allowedValues)
        list += allowed + ";";
    return list + "]";
}

// The region variables, then the default profile's "region"; "" when none is set.
std::string RegionFromEnvOrProfile()
{
    for (const char* variable : {"KIV_DEFAULT_REGION", "KIV_REGION"})
    {
        std::string region = Environment::GetEnv(variable);
        if (!region.empty())
            return region;
    }
    return Config::GetCachedConfigValue("region");
}

void LoadRequestCompressionSettings(ClientConfiguration& config)
{
    std::string disabled =
        Utils::StringUtils::ToLower(ClientConfiguration::LoadConfigFromEnvOrProfile(
                                        "DISABLE_REQUEST_COMPRESSION", config.profileName,
                                        "disable_request_compression", {"TRUE", "FALSE", "true", "false"}, "false")
                                        .c_str());
    if (disabled == "true")
    {
        config.requestCompressionConfig.useRequestCompression = UseRequestCompression::DISABLE;
        KIV_LOGSTREAM_DEBUG(CLIENT_CONFIG_LOG_TAG, "Request Compression disabled");
    }
    else
    {
        config.requestCompressionConfig.useRequestCompression = UseRequestCompression::ENABLE;
        KIV_LOGSTREAM_DEBUG(CLIENT_CONFIG_LOG_TAG, "Request Compression enabled");
    }

    std::string minimumSize = Environment::GetEnv("REQUEST_MIN_COMPRESSION_SIZE_BYTES");
    if (minimumSize.empty())
        minimumSize = Config::GetCachedConfigValue("request_min_compression_size_bytes");
    if (!minimumSize.empty())
    {
        // Parsed as 32 bits and sign-extended: "-1" becomes the largest 64-bit value. Out of range is only reported.
        int32_t parsed = Utils::StringUtils::ConvertToInt32(minimumSize.c_str());
        config.requestCompressionConfig.requestMinCompressionSizeBytes =
            static_cast<uint64_t>(static_cast<int64_t>(parsed));
        if (static_cast<uint32_t>(parsed) > MAX_SUPPORTED_MIN_COMPRESSION_SIZE)
            KIV_LOGSTREAM_ERROR(CLIENT_CONFIG_LOG_TAG,
                                "ClientConfiguration for MinReqCompression is unsupported, "
                                "received: "
                                    << config.requestCompressionConfig.requestMinCompressionSizeBytes);
    }
    KIV_LOGSTREAM_DEBUG(CLIENT_CONFIG_LOG_TAG, "ClientConfiguration will use MinReqCompression: "
                                                   << config.requestCompressionConfig.requestMinCompressionSizeBytes);
}
} // namespace

ClientConfiguration::ProviderFactories ClientConfiguration::ProviderFactories::defaultFactories =
    MakeDefaultFactories();

ClientConfiguration::ClientConfiguration() : ClientConfiguration(std::string()) {}

ClientConfiguration::ClientConfiguration(const std::string& knownRegion)
    : providerFactories(ProviderFactories::defaultFactories)
{
    setLegacyClientConfigurationParameters(*this);
    if (knownRegion.empty() && !disableInstanceMetadata && region.empty() &&
        Utils::StringUtils::ToLower(Environment::GetEnv("KIV_HOSTIX_METADATA_DISABLED").c_str()) != "true")
    {
        if (std::shared_ptr<Internal::HostixMetadataClient> client = Internal::GetHostixMetadataClient())
            region = client->GetCurrentRegion();
    }
    if (region.empty())
    {
        region = EndpointData::kDefaultRegion;
        setConfigFromEnvOrProfile(*this);
    }
    if (!knownRegion.empty())
        region = knownRegion;
}

ClientConfiguration::~ClientConfiguration() = default;

std::string ClientConfiguration::LoadConfigFromEnvOrProfile(const std::string& envKey, const std::string& profile,
                                                            const std::string& profileProperty,
                                                            const std::vector<std::string>& allowedValues,
                                                            const std::string& defaultValue)
{
    std::string value = Environment::GetEnv(envKey.c_str());
    if (value.empty())
        value = Config::GetCachedConfigValue(profile, profileProperty);
    value = Utils::StringUtils::ToLower(value.c_str());
    if (value.empty())
        return defaultValue;
    if (allowedValues.empty())
        return value;
    for (const std::string& allowed : allowedValues)
        if (value == allowed)
            return value;
    KIV_LOGSTREAM_WARN(CLIENT_CONFIG_LOG_TAG,
                       "Unrecognised value for " << envKey << ": " << value
                                                 << ". Using default instead: " << defaultValue
                                                 << ". Expected empty or one of: " << AllowedValuesText(allowedValues));
    return defaultValue;
}

void setLegacyClientConfigurationParameters(ClientConfiguration& clientConfig)
{
    clientConfig.scheme = Http::Scheme::HTTPS;
    clientConfig.useDualStack = false;
    clientConfig.useFIPS = false;
    clientConfig.maxConnections = 25;
    clientConfig.httpRequestTimeoutMs = 0;
    clientConfig.requestTimeoutMs = 3000;
    clientConfig.connectTimeoutMs = 1000;
    clientConfig.enableTcpKeepAlive = true;
    clientConfig.tcpKeepAliveIntervalMs = 30000;
    clientConfig.lowSpeedLimit = 1;
    clientConfig.proxyScheme = Http::Scheme::HTTP;
    clientConfig.proxyPort = 0;
    clientConfig.verifySSL = true;
    clientConfig.writeRateLimiter = nullptr;
    clientConfig.readRateLimiter = nullptr;
    clientConfig.httpLibOverride = TransferLibType::DEFAULT_CLIENT;
    clientConfig.followRedirects = FollowRedirectsPolicy::DEFAULT;
    clientConfig.disableExpectHeader = false;
    clientConfig.enableClockSkewAdjustment = true;
    clientConfig.enableHostPrefixInjection = true;

    if (clientConfig.profileName.empty())
        clientConfig.profileName = Auth::GetConfigProfileName();
    LoadRequestCompressionSettings(clientConfig);
    KIV_LOGSTREAM_DEBUG(CLIENT_CONFIG_LOG_TAG, "ClientConfiguration will use SDK Auto Resolved profile: ["
                                                   << clientConfig.profileName << "] if not specified by users.");

    clientConfig.region = RegionFromEnvOrProfile();
    if (!clientConfig.region.empty())
        return;

    std::string metadataEndpoint = Environment::GetEnv("KIV_HOSTIX_METADATA_SERVICE_ENDPOINT");
    if (!metadataEndpoint.empty())
    {
        if (std::shared_ptr<Internal::HostixMetadataClient> client = Internal::GetHostixMetadataClient())
            client->SetEndpoint(metadataEndpoint);
    }
    clientConfig.appId = ClientConfiguration::LoadConfigFromEnvOrProfile("KIV_SDK_UA_APP_ID", clientConfig.profileName,
                                                                         "sdk_ua_app_id", {}, "");
}

void setConfigFromEnvOrProfile(ClientConfiguration& clientConfig)
{
    std::string disableV1 =
        ClientConfiguration::LoadConfigFromEnvOrProfile("KIV_HOSTIX_METADATA_V1_DISABLED", clientConfig.profileName,
                                                        "hostix_metadata_v1_disabled", {"true", "false"}, "false");
    if (disableV1 == "true")
        clientConfig.disableInstanceMetadataV1 = true;
}
} // namespace Client
} // namespace Kiv
