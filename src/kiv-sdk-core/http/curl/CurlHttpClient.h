// The HTTP client over libcurl: one transfer per MakeRequest on a pooled easy handle, with the configuration's TLS,
// proxy, redirect and Expect settings, plain, kiv-chunked or live event-stream bodies, rate limiters, per-request
// metrics, and every failure reported in the response instead of thrown.
#pragma once

#include "kiv-sdk-core/client/CoreErrors.h"
#include "kiv-sdk-core/http/HttpClient.h"
#include "kiv-sdk-core/http/curl/CurlHandleContainer.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace Kiv
{
namespace Client
{
struct ClientConfiguration;
} // namespace Client

namespace Http
{
/// The client error type of a transfer that the request's continuation handler stopped; the core table leaves the
/// number unnamed.
inline constexpr Client::CoreErrors REQUEST_CANCELLED_BY_CALLER = static_cast<Client::CoreErrors>(102);

class CurlHttpClient : public HttpClient
{
public:
    /// Creates no handle and touches no network. Redirects are followed unless followRedirects is NEVER, or DEFAULT
    /// with the region "kiv-global".
    explicit CurlHttpClient(const Client::ClientConfiguration& clientConfig);
    /// Waits until every lent handle is back.
    ~CurlHttpClient() override;

    /// Always a response. A header name or value holding CR, LF or NUL refuses the request before anything is sent
    /// (client error INVALID_PARAMETER_VALUE); libcurl failures give NETWORK_CONNECTION ("curlCode: N, text"); a
    /// continuation handler saying stop gives REQUEST_CANCELLED_BY_CALLER.
    std::shared_ptr<HttpResponse> MakeRequest(const std::shared_ptr<HttpRequest>& request,
                                              Utils::RateLimits::RateLimiterInterface* readLimiter,
                                              Utils::RateLimits::RateLimiterInterface* writeLimiter) const override;

    /// libcurl's process-wide set-up, once until CleanupGlobalState; a failure is logged at Fatal and tried again by
    /// the next call.
    static void InitGlobalState();
    static void CleanupGlobalState();

    /// The transfer-progress callback of event-stream uploads: resumes a paused upload once the body has data.
    static int CurlProgressCallback(void* userdata, int64_t dltotal, int64_t dlnow, int64_t ultotal, int64_t ulnow);

protected:
    /// Called with the easy handle (a CURL*) just before the transfer; subclasses may set further options.
    virtual void OverrideOptionsOnConnectionHandle(void* connectionHandle) const;

private:
    mutable CurlHandleContainer m_curlHandleContainer;
    bool m_isAllowSystemProxy;
    bool m_isUsingProxy;
    std::string m_proxyUserName;
    std::string m_proxyPassword;
    std::string m_proxyScheme;
    std::string m_proxyHost;
    uint32_t m_proxyPort;
    std::string m_nonProxyHosts; // joined with ","
    bool m_verifySSL;
    std::string m_caPath;
    std::string m_caFile;
    bool m_disableHostNameVerification;
    std::string m_proxyCaPath;
    std::string m_proxyCaFile;
    bool m_disableExpectHeader;
    bool m_allowRedirects;
    uint32_t m_streamProbeMode;
    int64_t m_httpRequestTimeoutMs; // the handles' own limits, put back after a transfer a deadline shortened
    int64_t m_connectTimeoutMs;

    static std::atomic<bool> isInit;
};
} // namespace Http
} // namespace Kiv
