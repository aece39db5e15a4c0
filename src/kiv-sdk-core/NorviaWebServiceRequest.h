// The base of every service request: extra headers, the response-stream factory, the transfer handlers, the
// service-specific parameters and the queries through which the pipeline asks how to send the request.
#pragma once

#include "kiv-sdk-core/client/CompressionAlgorithm.h"
#include "kiv-sdk-core/endpoint/EndpointParameter.h"
#include "kiv-sdk-core/http/HttpRequest.h"
#include "kiv-sdk-core/http/HttpTypes.h"

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace Kiv
{
namespace Client
{
struct RequestCompressionConfig;
} // namespace Client
namespace Http
{
class ServiceSpecificParameters;
class URI;
} // namespace Http

class NorviaWebServiceRequest;

/// Called with the signed HTTP request.
using RequestSignedHandler = std::function<void(const Http::HttpRequest&)>;
/// Called with the request before each retry.
using RequestRetryHandler = std::function<void(const NorviaWebServiceRequest&)>;

class NorviaWebServiceRequest
{
public:
    /// No custom headers or handlers; the default response-stream factory (a new empty in-memory stream).
    NorviaWebServiceRequest();
    virtual ~NorviaWebServiceRequest();

    /// A new stream at every call; null for no body.
    virtual std::shared_ptr<std::iostream> GetBody() const = 0;
    virtual Http::HeaderValueCollection GetHeaders() const = 0;
    virtual const Http::HeaderValueCollection& GetAdditionalCustomHeaders() const;
    /// Lower-cased name, trimmed value; replaces the value of an existing name.
    virtual void SetAdditionalCustomHeaderValue(const std::string& headerName, const std::string& headerValue);
    virtual void AddQueryStringParameters(Http::URI& uri) const;
    /// DumpBodyToUrl, then AddQueryStringParameters.
    virtual void PutToPresignedUrl(Http::URI& uri) const;
    virtual bool IsStreaming() const;
    virtual bool IsEventStreamRequest() const;
    virtual bool SignBody() const;
    /// Asked after a 2xx response; a true answer makes the marshaller build the error from the body.
    virtual bool HasEmbeddedError(std::iostream& body, const Http::HeaderValueCollection& headers) const;
    virtual bool IsChunked() const;
    virtual void SetRequestSignedHandler(const RequestSignedHandler& handler);
    virtual const RequestSignedHandler& GetRequestSignedHandler() const;
    virtual void SetHeadersReceivedEventHandler(const Http::HeadersReceivedEventHandler& handler);
    virtual void SetHeadersReceivedEventHandler(Http::HeadersReceivedEventHandler&& handler);
    virtual void SetDataReceivedEventHandler(const Http::DataReceivedEventHandler& handler);
    virtual void SetDataReceivedEventHandler(Http::DataReceivedEventHandler&& handler);
    virtual void SetDataSentEventHandler(const Http::DataSentEventHandler& handler);
    virtual void SetDataSentEventHandler(Http::DataSentEventHandler&& handler);
    virtual void SetContinueRequestHandler(const Http::ContinueRequestHandler& handler);
    virtual void SetContinueRequestHandler(Http::ContinueRequestHandler&& handler);
    virtual void SetRequestRetryHandler(const RequestRetryHandler& handler);
    virtual void SetRequestRetryHandler(RequestRetryHandler&& handler);
    virtual const Http::HeadersReceivedEventHandler& GetHeadersReceivedEventHandler() const;
    virtual const Http::DataReceivedEventHandler& GetDataReceivedEventHandler() const;
    virtual const Http::DataSentEventHandler& GetDataSentEventHandler() const;
    virtual const Http::ContinueRequestHandler& GetContinueRequestHandler() const;
    virtual const RequestRetryHandler& GetRequestRetryHandler() const;
    virtual bool ShouldComputeContentMd5() const;
    virtual bool ShouldValidateResponseChecksum() const;
    virtual std::vector<std::string> GetResponseChecksumAlgorithmNames() const;
    virtual std::string GetChecksumAlgorithmName() const;
    /// The operation's name, for logs, metrics and monitoring.
    virtual const char* GetServiceRequestName() const = 0;
    /// Settable on a const request.
    virtual void SetServiceSpecificParameters(const std::shared_ptr<Http::ServiceSpecificParameters>& parameters) const;
    virtual std::shared_ptr<Http::ServiceSpecificParameters> GetServiceSpecificParameters() const;
    virtual Endpoint::EndpointParameters GetEndpointContextParams() const;
    virtual Client::CompressionAlgorithm
    GetSelectedCompressionAlgorithm(const Client::RequestCompressionConfig& config) const;
    /// Writes the serialised form into the URI's query; nothing here.
    virtual void DumpBodyToUrl(Http::URI& uri) const;

    const IOStreamFactory& GetResponseStreamFactory() const { return m_responseStreamFactory; }
    void SetResponseStreamFactory(const IOStreamFactory& factory) { m_responseStreamFactory = factory; }

private:
    Http::HeaderValueCollection m_additionalCustomHeaders;
    IOStreamFactory m_responseStreamFactory;
    Http::HeadersReceivedEventHandler m_onHeadersReceived;
    Http::DataReceivedEventHandler m_onDataReceived;
    Http::DataSentEventHandler m_onDataSent;
    Http::ContinueRequestHandler m_continueRequest;
    RequestSignedHandler m_onRequestSigned;
    RequestRetryHandler m_requestRetryHandler;
    mutable std::shared_ptr<Http::ServiceSpecificParameters> m_serviceSpecificParameters;
};
} // namespace Kiv
