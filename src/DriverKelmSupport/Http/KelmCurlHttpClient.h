// KelmCurlHttpClient: the identity HTTP client over one libcurl easy handle.
#pragma once

#include "DriverKelmSupport/Http/HttpClientConfig.h"
#include "DriverKelmSupport/Http/KelmHttpClient.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Ovrin
{
namespace DriverKelmSupport
{
class CurlConnection;

/// One easy handle for the client's whole life: cookies set by one answer go with the later requests of the same
/// client (in memory only). Used from one thread. Only https is followed on a redirect; a POST's body never goes to
/// another origin: a 301, 302 or 303 goes on as a GET without it, a 307 or 308 to another origin is returned as it is.
class KelmCurlHttpClient : public KelmHttpClient
{
public:
    /// Configures the handle once; a handle that cannot be made or configured raises the layer's connection error
    /// "Failed to initialize CurlHttpClient.".
    explicit KelmCurlHttpClient(const HttpClientConfig& in_config);
    ~KelmCurlHttpClient() override;

protected:
    /// A failed transfer raises the layer's connection error "Failed to authenticate server: " and libcurl's text;
    /// the client stays usable.
    HttpResponse DoMakeHttpRequest(const std::string& in_url, Kiv::Http::HttpMethod in_method,
                                   const std::map<std::string, std::string>& in_headers,
                                   const std::string& in_body) const override;

private:
    void Configure();

    /// One transfer; libcurl follows redirects only when in_follow is set.
    HttpResponse Perform(const std::string& in_url, bool in_post, const std::map<std::string, std::string>& in_headers,
                         const std::string& in_body, bool in_follow) const;

    /// A POST whose redirects are taken here rather than by libcurl.
    HttpResponse PostFollowingRedirects(const std::string& in_url, const std::map<std::string, std::string>& in_headers,
                                        const std::string& in_body) const;

    std::unique_ptr<CurlConnection> m_connection;
    std::string m_userAgent;
    std::string m_caPath;
    std::string m_caFile;
    bool m_verifySSL;
    FollowRedirects m_followRedirects;
    bool m_useProxy; // the proxy host is not empty
    std::string m_proxyUserName;
    std::string m_proxyPassword;
    std::string m_proxyHost;
    std::uint16_t m_proxyPort;
    std::int64_t m_timeout;
};
} // namespace DriverKelmSupport
} // namespace Ovrin
