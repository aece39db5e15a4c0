// KelmVrelClientSettings: the token-service client settings of the identity layer's role exchanges, their log line,
// and the text of a refused exchange.
#pragma once

#include <cstdint>
#include <string>

namespace Kiv
{
namespace Client
{
struct ClientConfiguration;
}
} // namespace Kiv

namespace Ovrin
{
namespace Support
{
class ILogger;
}

namespace DriverKelmSupport
{
class KelmConfiguration;

/// All static.
class KelmVrelClientSettings
{
public:
    /// Which connection settings an exchange applies beyond those every one takes.
    enum class Scope
    {
        COMMON,  // region, CA file, HTTPS proxy, endpoint override, the three time-outs
        WITH_TLS // also "ssl_insecure" (the SAML exchange)
    };

    /// A client configuration built for the region the settings name, else in_fallbackRegion (a profile's own); only
    /// when neither names one is it the default configuration with the cloud SDK's own region discovery (the
    /// instance-metadata service among its sources). On it: the CA file (the configured one, else
    /// KelmUtils::GetDefaultCaFile), the HTTPS proxy when it is in use, the endpoint override from VrelEndpointUrl,
    /// and the HTTP request, connect and request time-outs from VrelConnectionTimeout; with WITH_TLS also the
    /// certificate checks. Writes the configuration's log line at debug level.
    static Kiv::Client::ClientConfiguration Make(Support::ILogger* in_log, const KelmConfiguration& in_settings,
                                                 Scope in_scope, const std::string& in_fallbackRegion = "");

    /// The client configuration at debug level in the layer's one-line format, never the proxy password.
    static void Log(Support::ILogger* in_log, const Kiv::Client::ClientConfiguration& in_config);

    /// "<exception name>: <message> (HTTP response code: <code>)".
    template <typename Error> static std::string FailureText(const Error& in_error)
    {
        return FailureText(in_error.GetExceptionName(), in_error.GetMessage(),
                           static_cast<std::uint16_t>(in_error.GetResponseCode()));
    }
    static std::string FailureText(const std::string& in_exceptionName, const std::string& in_message,
                                   std::uint16_t in_responseCode);
};
} // namespace DriverKelmSupport
} // namespace Ovrin
