// KelmVrelClientSettings: one recipe and one log line for every token-service client the identity layer builds.
#include "DriverKelmSupport/Plugin/KelmVrelClientSettings.h"

#include "DriverKelmSupport/Core/KelmConfiguration.h"
#include "DriverKelmSupport/Core/KelmLogging.h"
#include "DriverKelmSupport/Core/KelmUtils.h"
#include "kiv-sdk-core/client/ClientConfiguration.h"

namespace Ovrin
{
namespace DriverKelmSupport
{
namespace
{
const char* Bool(bool in_value)
{
    return in_value ? "true" : "false";
}

const char* Policy(Kiv::Client::FollowRedirectsPolicy in_policy)
{
    switch (in_policy)
    {
    case Kiv::Client::FollowRedirectsPolicy::DEFAULT:
        return "DEFAULT";
    case Kiv::Client::FollowRedirectsPolicy::ALWAYS:
        return "ALWAYS";
    default:
        return "NEVER";
    }
}

const char* Library(Kiv::Client::TransferLibType in_library)
{
    switch (static_cast<int>(in_library))
    {
    case 0:
        return "DEFAULT";
    case 1:
        return "CURL";
    case 3:
        return "WIN_HTTP";
    default:
        return "WIN_INET";
    }
}

const char* Scheme(Kiv::Http::Scheme in_scheme)
{
    return Kiv::Http::Scheme::HTTPS == in_scheme ? "HTTPS" : "HTTP";
}
} // namespace

Kiv::Client::ClientConfiguration KelmVrelClientSettings::Make(Support::ILogger* in_log,
                                                              const KelmConfiguration& in_settings, Scope in_scope,
                                                              const std::string& in_fallbackRegion)
{
    const std::string region = !in_settings.GetRegion().empty() ? in_settings.GetRegion() : in_fallbackRegion;
    Kiv::Client::ClientConfiguration config(region);
    const std::string caFile = in_settings.GetCaFile();
    config.caFile = !caFile.empty()
                        ? caFile
                        : KelmUtils::GetDefaultCaFile().GetAsAnsiString(Support::ovrin_wstring::s_appCharEncoding);
    if (in_settings.GetUsingHTTPSProxy())
    {
        config.proxyHost = in_settings.GetHTTPSProxyHost();
        config.proxyPort = in_settings.GetHTTPSProxyPort();
        config.proxyUserName = in_settings.GetHTTPSProxyUser();
        config.proxyPassword = in_settings.GetHTTPSProxyPassword();
    }
    if (Scope::WITH_TLS == in_scope)
        config.verifySSL = !in_settings.GetSslInsecure();
    config.endpointOverride = in_settings.GetVrelEndpointUrl();
    const std::int64_t timeoutMs = in_settings.GetVrelConnectionTimeout();
    config.httpRequestTimeoutMs = timeoutMs;
    config.connectTimeoutMs = timeoutMs;
    config.requestTimeoutMs = timeoutMs;
    Log(in_log, config);
    return config;
}

void KelmVrelClientSettings::Log(Support::ILogger* in_log, const Kiv::Client::ClientConfiguration& in_config)
{
    OVRIN_LOG_DEBUG(
        in_log, KELM_LOG_NAMESPACE, "KelmVrelClientSettings", "Log",
        "config.caFile: %s, config.verifySSL: %s, config.caPath: %s, config.userAgent: %s, config.followRedirects: %s, "
        "config.region: %s, config.endpointOverride: %s, config.disableExpectHeader: %s, "
        "config.enableClockSkewAdjustment: %s, config.httpLibOverride: %s, config.enableHostPrefixInjection: %s, "
        "config.enableTcpKeepAlive: %s, config.useDualStack: %s, config.profileName: %s, config.scheme: %s, "
        "config.proxyHost: %s, config.proxyUserName: %s, config.proxyScheme: %s, config.proxySSLCertPath: %s, "
        "config.proxySSLCertType: %s, config.proxySSLKeyPath: %s, config.proxyPort: %u, "
        "config.httpRequestTimeoutMs: %ld, config.connectTimeoutMs: %ld, config.requestTimeoutMs: %ld, "
        "config.tcpKeepAliveIntervalMs: %ld, config.lowSpeedLimit: %ld, config.maxConnections: %u",
        in_config.caFile.c_str(), Bool(in_config.verifySSL), in_config.caPath.c_str(), in_config.userAgent.c_str(),
        Policy(in_config.followRedirects), in_config.region.c_str(), in_config.endpointOverride.c_str(),
        Bool(in_config.disableExpectHeader), Bool(in_config.enableClockSkewAdjustment),
        Library(in_config.httpLibOverride), Bool(in_config.enableHostPrefixInjection),
        Bool(in_config.enableTcpKeepAlive), Bool(in_config.useDualStack), in_config.profileName.c_str(),
        Scheme(in_config.scheme), in_config.proxyHost.c_str(), in_config.proxyUserName.c_str(),
        Scheme(in_config.proxyScheme), in_config.proxySSLCertPath.c_str(), in_config.proxySSLCertType.c_str(),
        in_config.proxySSLKeyPath.c_str(), static_cast<unsigned>(in_config.proxyPort),
        static_cast<long>(in_config.httpRequestTimeoutMs), static_cast<long>(in_config.connectTimeoutMs),
        static_cast<long>(in_config.requestTimeoutMs), static_cast<long>(in_config.tcpKeepAliveIntervalMs),
        static_cast<long>(in_config.lowSpeedLimit), static_cast<unsigned>(in_config.maxConnections));
}

std::string KelmVrelClientSettings::FailureText(const std::string& in_exceptionName, const std::string& in_message,
                                                std::uint16_t in_responseCode)
{
    return in_exceptionName + ": " + in_message + " (HTTP response code: " + std::to_string(in_responseCode) + ")";
}
} // namespace DriverKelmSupport
} // namespace Ovrin
