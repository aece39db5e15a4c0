// The small unsigned HTTP client under the instance-metadata and credential clients: fetches one resource from a
// known endpoint with its own HTTP client, user agent and retry strategy; a failed fetch gives an empty body and a
// status other than 200, never an exception.
#pragma once

#include "kiv-sdk-core/Memory.h"

#include <memory>
#include <string>

namespace Kiv
{
template <typename PAYLOAD_TYPE> class NorviaWebServiceResult;

namespace Client
{
struct ClientConfiguration;
class KIVErrorMarshaller;
class RetryStrategy;
} // namespace Client

namespace Http
{
class HttpClient;
class HttpRequest;
} // namespace Http

namespace Internal
{
class KIVHttpResourceClient
{
public:
    /// Takes the configuration's retry strategy, or the one its factory makes, and an HTTP client from the installed
    /// factory; logs at Info under the tag.
    KIVHttpResourceClient(const Client::ClientConfiguration& clientConfiguration, const char* logtag);
    virtual ~KIVHttpResourceClient();
    KIVHttpResourceClient(const KIVHttpResourceClient&) = delete;
    KIVHttpResourceClient& operator=(const KIVHttpResourceClient&) = delete;

    /// The body alone; "" on any failure. resourcePath and authToken may be null.
    virtual std::string GetResource(const char* endpoint, const char* resourcePath, const char* authToken) const;
    /// GET of endpoint + resourcePath (nothing between them) with "user-agent" and, when authToken is not null,
    /// "authorization".
    virtual NorviaWebServiceResult<std::string>
    GetResourceWithKIVWebServiceResult(const char* endpoint, const char* resourcePath, const char* authToken) const;
    /// The fetch loop: retries as the strategy says, sleeping through the HTTP client.
    virtual NorviaWebServiceResult<std::string>
    GetResourceWithKIVWebServiceResult(const std::shared_ptr<Http::HttpRequest>& httpRequest) const;

    /// 2 connections, http, no proxy, 1000 ms connect and request time-outs, a default retry strategy with 1 retry
    /// and a scale factor of 1000 ms; the tag is not used.
    static Client::ClientConfiguration MakeDefaultHttpResourceClientConfiguration(const char* logtag);

protected:
    std::string m_logtag;
    std::string m_userAgent;
    std::shared_ptr<Client::RetryStrategy> m_retryStrategy;
    std::shared_ptr<Http::HttpClient> m_httpClient;
    UniquePtr<Client::KIVErrorMarshaller> m_errorMarshaller;
};
} // namespace Internal
} // namespace Kiv
