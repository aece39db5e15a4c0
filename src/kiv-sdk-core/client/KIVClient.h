// The core of every service client: builds, signs, sends and retries one service request until it succeeds or the
// retry strategy gives up, with clock-skew correction, region and endpoint hints, monitoring and telemetry.
#pragma once

#include "kiv-sdk-core/client/ClientConfiguration.h"
#include "kiv-sdk-core/client/HttpResponseOutcome.h"
#include "kiv-sdk-core/http/HttpTypes.h"

#include <iosfwd>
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
namespace interceptor
{
class Interceptor;
} // namespace interceptor
} // namespace tamsel

namespace Kiv
{
class NorviaWebServiceRequest;
namespace Auth
{
class KIVAuthSignerProvider;
} // namespace Auth
namespace Http
{
class HttpClient;
class HttpRequest;
class URI;
} // namespace Http
namespace Utils
{
namespace Crypto
{
class Hash;
} // namespace Crypto
namespace RateLimits
{
class RateLimiterInterface;
} // namespace RateLimits
} // namespace Utils

namespace Client
{
class KIVAuthSigner;
class KIVErrorMarshaller;
class RetryStrategy;

class KIVClient
{
public:
    /// Takes the configuration's policy objects (or makes them with its factories), a signer registry holding the
    /// null signer and the given signer, and a new HTTP client.
    KIVClient(const ClientConfiguration& configuration, const std::shared_ptr<KIVAuthSigner>& signer,
              const std::shared_ptr<KIVErrorMarshaller>& errorMarshaller);
    virtual ~KIVClient();
    KIVClient(const KIVClient&) = delete;
    KIVClient& operator=(const KIVClient&) = delete;

    virtual const char* GetServiceClientName() const { return m_serviceName.c_str(); }
    /// Also appends "api/<name>" to the user agent.
    virtual void SetServiceClientName(const std::string& name);
    /// Appends the filtered token with a blank, unless it is empty or already in the user agent.
    void AppendToUserAgent(const std::string& token);
    /// Switches request processing off for good and wakes every retry sleep.
    void DisableRequestProcessing();
    /// The registry's signer of that name, or null.
    KIVAuthSigner* GetSignerByName(const char* name) const;

    /// The successful response or the error of the last attempt. An invalid host fails at once with VALIDATION
    /// without traffic or monitoring.
    HttpResponseOutcome AttemptExhaustively(const Http::URI& uri, const NorviaWebServiceRequest& request,
                                            Http::HttpMethod method, const char* signerName,
                                            const char* signerRegionOverride = nullptr,
                                            const char* signerServiceNameOverride = nullptr) const;
    /// One attempt: build, interceptors, sign, send, classify. A signer the registry lacks or that refuses gives
    /// CLIENT_SIGNING_FAILURE and nothing is sent.
    HttpResponseOutcome AttemptOneRequest(const std::shared_ptr<Http::HttpRequest>& httpRequest,
                                          const NorviaWebServiceRequest& request, const char* signerName,
                                          const char* signerRegion, const char* signerServiceName) const;
    /// True when the server's date differs from the signing time by four minutes or more: the signer's skew is set
    /// and the outcome's error becomes retryable.
    bool AdjustClockSkew(HttpResponseOutcome& outcome, const char* signerName) const;

    /// The serverless-function trace header, when its two environment variables are set and the request lacks it.
    static void AppendRecursionDetectionHeader(std::shared_ptr<Http::HttpRequest> httpRequest);

protected:
    virtual KIVError<CoreErrors> BuildKIVError(const std::shared_ptr<Http::HttpResponse>& response) const = 0;
    /// Headers (the user agent always last word), body with its length, handlers and query parameters.
    virtual void BuildHttpRequest(const NorviaWebServiceRequest& request,
                                  const std::shared_ptr<Http::HttpRequest>& httpRequest) const;
    void AddContentBodyToRequest(const std::shared_ptr<Http::HttpRequest>& httpRequest,
                                 const std::shared_ptr<std::iostream>& body, bool needsContentMd5,
                                 bool isChunked) const;
    /// Appends ",value" to a present header, else sets it.
    void AppendHeaderValueToRequest(const std::shared_ptr<Http::HttpRequest>& httpRequest, std::string header,
                                    std::string value) const;

    const std::shared_ptr<tamsel::components::tracing::TelemetryProvider>& GetTelemetryProvider() const
    {
        return m_telemetryProvider;
    }
    const std::shared_ptr<KIVErrorMarshaller>& GetErrorMarshaller() const { return m_errorMarshaller; }
    const std::shared_ptr<Http::HttpClient>& GetHttpClient() const { return m_httpClient; }
    const std::shared_ptr<RetryStrategy>& GetRetryStrategy() const { return m_retryStrategy; }
    const std::string& GetUserAgent() const { return m_userAgent; }

private:
    std::string m_region;
    std::shared_ptr<tamsel::components::tracing::TelemetryProvider> m_telemetryProvider;
    std::shared_ptr<Auth::KIVAuthSignerProvider> m_signerProvider;
    std::shared_ptr<Http::HttpClient> m_httpClient;
    std::shared_ptr<KIVErrorMarshaller> m_errorMarshaller;
    std::shared_ptr<RetryStrategy> m_retryStrategy;
    std::shared_ptr<Utils::RateLimits::RateLimiterInterface> m_writeRateLimiter;
    std::shared_ptr<Utils::RateLimits::RateLimiterInterface> m_readRateLimiter;
    std::string m_userAgent;
    std::shared_ptr<Utils::Crypto::Hash> m_hash;
    int64_t m_requestTimeoutMs;
    bool m_enableClockSkewAdjustment;
    std::string m_serviceName;
    RequestCompressionConfig m_requestCompressionConfig;
    std::vector<std::shared_ptr<tamsel::interceptor::Interceptor>> m_interceptors;
};
} // namespace Client
} // namespace Kiv
