// HttpClientConfig: the options an identity-provider plug-in gives its HTTP client.
#pragma once

#include <cstdint>
#include <string>

namespace Ovrin
{
namespace DriverKelmSupport
{
/// Whether the client follows redirects; DEFAULT and ALWAYS behave alike.
enum class FollowRedirects : std::int32_t
{
    DEFAULT = 0,
    ALWAYS = 1,
    NEVER = 2
};

struct HttpClientConfig
{
    std::string m_userAgent;          // the User-Agent header; empty: none is set
    std::string m_caPath;             // folder of trusted CA certificates; empty: not set
    std::string m_caFile;             // file of trusted CA certificates; empty: KelmUtils::GetDefaultCaFile
    std::string m_httpsProxyHost;     // proxy host; empty: no proxy, not even one named by the environment
    std::string m_httpsProxyUserName; // proxy user name
    std::string m_httpsProxyPassword; // proxy password
    std::uint16_t m_httpsProxyPort = 0;
    bool m_verifySSL = true; // verify the server's certificate and host name
    FollowRedirects m_followRedirects = FollowRedirects::DEFAULT;
    std::int64_t m_timeout = 60000; // ms; bounds the connection and each whole transfer (0: libcurl's defaults)
};
} // namespace DriverKelmSupport
} // namespace Ovrin
