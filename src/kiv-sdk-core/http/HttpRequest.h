// The HTTP request of one attempt: URI, method, headers (names lower-cased, values trimmed), body, the handlers the
// HTTP client calls during the transfer, the signer's notes, the per-request metrics and the checksums.
#pragma once

#include "kiv-sdk-core/http/HttpTypes.h"
#include "kiv-sdk-core/http/URI.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Kiv
{
namespace Crt
{
namespace Http
{
class HttpRequest;
} // namespace Http
} // namespace Crt
namespace Utils
{
namespace Crypto
{
class Hash;
} // namespace Crypto
} // namespace Utils

namespace Http
{
class HttpRequest;
class HttpResponse;
class ServiceSpecificParameters;

/// Called when the first piece of the body arrives, before it is stored.
using HeadersReceivedEventHandler = std::function<void(const HttpRequest*, HttpResponse*)>;
/// Called for every piece of body received, with its size.
using DataReceivedEventHandler = std::function<void(const HttpRequest*, HttpResponse*, long long)>;
/// Called for every piece of body sent, with its size.
using DataSentEventHandler = std::function<void(const HttpRequest*, long long)>;
/// False makes the HTTP client abandon the transfer.
using ContinueRequestHandler = std::function<bool(const HttpRequest*)>;

/// An algorithm name and the hash object computing it.
using RequestHash = std::pair<std::string, std::shared_ptr<Utils::Crypto::Hash>>;

class HttpRequest
{
public:
    HttpRequest(const URI& uri, HttpMethod method);
    virtual ~HttpRequest();

    /// A copy of the header map.
    virtual HeaderValueCollection GetHeaders() const = 0;
    /// The value; for a missing name an Error line and a process-wide empty string.
    virtual const std::string& GetHeaderValue(const char* headerName) const = 0;
    /// Lower-cases the name, trims the value, inserts or replaces.
    virtual void SetHeaderValue(const char* headerName, const std::string& headerValue) = 0;
    virtual void SetHeaderValue(const std::string& headerName, const std::string& headerValue) = 0;
    /// An absent name does nothing.
    virtual void DeleteHeader(const char* headerName) = 0;
    /// Shares the body; null means no body.
    virtual void AddContentBody(const std::shared_ptr<std::iostream>& strContent) = 0;
    virtual const std::shared_ptr<std::iostream>& GetContentBody() const = 0;
    virtual bool HasHeader(const char* name) const = 0;
    /// The bytes of header names and values; body, separators and line ends not counted.
    virtual uint64_t GetSize() const = 0;
    virtual const IOStreamFactory& GetResponseStreamFactory() const = 0;
    virtual void SetResponseStreamFactory(const IOStreamFactory& factory) = 0;
    /// The first value of a name stays.
    virtual void AddRequestMetric(const std::string& name, int64_t value);
    /// Replaces the whole map with a copy.
    virtual void SetRequestMetrics(const HttpClientMetricsCollection& collection);
    virtual const HttpClientMetricsCollection& GetRequestMetrics() const;
    /// The runtime's form of this request, for the runtime's signer: method, every header, the body (an empty stream
    /// when there is none) and as path the whole target text, scheme and authority included ("/" alone is left out,
    /// so a query follows the authority directly).
    virtual std::shared_ptr<Crt::Http::HttpRequest> ToCrtHttpRequest();

    /// The URI; the changeable form serves query-parameter and canonical-query edits in place.
    const URI& GetUri() const { return m_uri; }
    URI& GetUri() { return m_uri; }
    void SetUri(const URI& uri) { m_uri = uri; }
    HttpMethod GetMethod() const { return m_method; }
    void SetMethod(HttpMethod method) { m_method = method; }

    bool IsEventStreamRequest() const { return m_isEventStreamRequest; }
    void SetEventStreamRequest(bool eventStreamRequest) { m_isEventStreamRequest = eventStreamRequest; }

    const HeadersReceivedEventHandler& GetHeadersReceivedEventHandler() const { return m_onHeadersReceived; }
    void SetHeadersReceivedEventHandler(const HeadersReceivedEventHandler& handler) { m_onHeadersReceived = handler; }
    const DataReceivedEventHandler& GetDataReceivedEventHandler() const { return m_onDataReceived; }
    void SetDataReceivedEventHandler(const DataReceivedEventHandler& handler) { m_onDataReceived = handler; }
    const DataSentEventHandler& GetDataSentEventHandler() const { return m_onDataSent; }
    void SetDataSentEventHandler(const DataSentEventHandler& handler) { m_onDataSent = handler; }
    const ContinueRequestHandler& GetContinueRequestHandler() const { return m_continueRequest; }
    void SetContinueRequestHandler(const ContinueRequestHandler& handler) { m_continueRequest = handler; }

    /// Set by the signer; reported by monitoring.
    const std::string& GetSigningRegion() const { return m_signingRegion; }
    void SetSigningRegion(const std::string& region) { m_signingRegion = region; }
    const std::string& GetSigningAccessKey() const { return m_signingAccessKey; }
    void SetSigningAccessKey(const std::string& accessKey) { m_signingAccessKey = accessKey; }

    /// The peer address the HTTP client connected to.
    const std::string& GetResolvedRemoteHost() const { return m_resolvedRemoteHost; }
    void SetResolvedRemoteHost(const std::string& ip) { m_resolvedRemoteHost = ip; }

    /// The one checksum to send with a streamed body; replaces any earlier pair.
    const RequestHash& GetRequestHash() const { return m_requestHash; }
    void SetRequestHash(const std::string& algorithmName, const std::shared_ptr<Utils::Crypto::Hash>& hash)
    {
        m_requestHash = RequestHash(algorithmName, hash);
    }
    /// The hashes the HTTP client feeds with every body byte received, in the order added.
    const std::vector<RequestHash>& GetResponseValidationHashes() const { return m_responseValidationHashes; }
    void AddResponseValidationHash(const std::string& algorithmName, const std::shared_ptr<Utils::Crypto::Hash>& hash)
    {
        m_responseValidationHashes.emplace_back(algorithmName, hash);
    }

    const std::shared_ptr<ServiceSpecificParameters>& GetServiceSpecificParameters() const
    {
        return m_serviceSpecificParameters;
    }
    void SetServiceSpecificParameters(const std::shared_ptr<ServiceSpecificParameters>& parameters)
    {
        m_serviceSpecificParameters = parameters;
    }

private:
    URI m_uri;
    HttpMethod m_method;
    bool m_isEventStreamRequest = false;
    HeadersReceivedEventHandler m_onHeadersReceived;
    DataReceivedEventHandler m_onDataReceived;
    DataSentEventHandler m_onDataSent;
    ContinueRequestHandler m_continueRequest;
    std::string m_signingRegion;
    std::string m_signingAccessKey;
    std::string m_resolvedRemoteHost;
    HttpClientMetricsCollection m_httpRequestMetrics;
    RequestHash m_requestHash;
    std::vector<RequestHash> m_responseValidationHashes;
    std::shared_ptr<ServiceSpecificParameters> m_serviceSpecificParameters;
};
} // namespace Http
} // namespace Kiv
