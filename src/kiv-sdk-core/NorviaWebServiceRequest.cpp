// The base behaviour of every service request: no streaming, chunking, checksums, compression or embedded errors.
#include "kiv-sdk-core/NorviaWebServiceRequest.h"

#include "kiv-sdk-core/client/ClientConfiguration.h"
#include "kiv-sdk-core/http/ServiceSpecificParameters.h"
#include "kiv-sdk-core/http/URI.h"
#include "kiv-sdk-core/utils/StringUtils.h"
#include "kiv-sdk-core/utils/stream/ResponseStream.h"

#include <utility>

namespace Kiv
{
NorviaWebServiceRequest::NorviaWebServiceRequest()
    : m_responseStreamFactory(Utils::Stream::DefaultResponseStreamFactoryMethod)
{
}

NorviaWebServiceRequest::~NorviaWebServiceRequest() = default;

const Http::HeaderValueCollection& NorviaWebServiceRequest::GetAdditionalCustomHeaders() const
{
    return m_additionalCustomHeaders;
}

void NorviaWebServiceRequest::SetAdditionalCustomHeaderValue(const std::string& headerName,
                                                             const std::string& headerValue)
{
    m_additionalCustomHeaders[Utils::StringUtils::ToLower(headerName.c_str())] =
        Utils::StringUtils::Trim(headerValue.c_str());
}

void NorviaWebServiceRequest::AddQueryStringParameters(Http::URI&) const {}

void NorviaWebServiceRequest::PutToPresignedUrl(Http::URI& uri) const
{
    DumpBodyToUrl(uri);
    AddQueryStringParameters(uri);
}

bool NorviaWebServiceRequest::IsStreaming() const
{
    return false;
}
bool NorviaWebServiceRequest::IsEventStreamRequest() const
{
    return false;
}
bool NorviaWebServiceRequest::SignBody() const
{
    return true;
}
bool NorviaWebServiceRequest::HasEmbeddedError(std::iostream&, const Http::HeaderValueCollection&) const
{
    return false;
}
bool NorviaWebServiceRequest::IsChunked() const
{
    return false;
}

void NorviaWebServiceRequest::SetRequestSignedHandler(const RequestSignedHandler& handler)
{
    m_onRequestSigned = handler;
}
const RequestSignedHandler& NorviaWebServiceRequest::GetRequestSignedHandler() const
{
    return m_onRequestSigned;
}

void NorviaWebServiceRequest::SetHeadersReceivedEventHandler(const Http::HeadersReceivedEventHandler& handler)
{
    m_onHeadersReceived = handler;
}
void NorviaWebServiceRequest::SetHeadersReceivedEventHandler(Http::HeadersReceivedEventHandler&& handler)
{
    m_onHeadersReceived = std::move(handler);
}
void NorviaWebServiceRequest::SetDataReceivedEventHandler(const Http::DataReceivedEventHandler& handler)
{
    m_onDataReceived = handler;
}
void NorviaWebServiceRequest::SetDataReceivedEventHandler(Http::DataReceivedEventHandler&& handler)
{
    m_onDataReceived = std::move(handler);
}
void NorviaWebServiceRequest::SetDataSentEventHandler(const Http::DataSentEventHandler& handler)
{
    m_onDataSent = handler;
}
void NorviaWebServiceRequest::SetDataSentEventHandler(Http::DataSentEventHandler&& handler)
{
    m_onDataSent = std::move(handler);
}
void NorviaWebServiceRequest::SetContinueRequestHandler(const Http::ContinueRequestHandler& handler)
{
    m_continueRequest = handler;
}
void NorviaWebServiceRequest::SetContinueRequestHandler(Http::ContinueRequestHandler&& handler)
{
    m_continueRequest = std::move(handler);
}
void NorviaWebServiceRequest::SetRequestRetryHandler(const RequestRetryHandler& handler)
{
    m_requestRetryHandler = handler;
}
void NorviaWebServiceRequest::SetRequestRetryHandler(RequestRetryHandler&& handler)
{
    m_requestRetryHandler = std::move(handler);
}

const Http::HeadersReceivedEventHandler& NorviaWebServiceRequest::GetHeadersReceivedEventHandler() const
{
    return m_onHeadersReceived;
}
const Http::DataReceivedEventHandler& NorviaWebServiceRequest::GetDataReceivedEventHandler() const
{
    return m_onDataReceived;
}
const Http::DataSentEventHandler& NorviaWebServiceRequest::GetDataSentEventHandler() const
{
    return m_onDataSent;
}
const Http::ContinueRequestHandler& NorviaWebServiceRequest::GetContinueRequestHandler() const
{
    return m_continueRequest;
}
const RequestRetryHandler& NorviaWebServiceRequest::GetRequestRetryHandler() const
{
    return m_requestRetryHandler;
}

bool NorviaWebServiceRequest::ShouldComputeContentMd5() const
{
    return false;
}
bool NorviaWebServiceRequest::ShouldValidateResponseChecksum() const
{
    return false;
}
std::vector<std::string> NorviaWebServiceRequest::GetResponseChecksumAlgorithmNames() const
{
    return {};
}
std::string NorviaWebServiceRequest::GetChecksumAlgorithmName() const
{
    return std::string();
}

void NorviaWebServiceRequest::SetServiceSpecificParameters(
    const std::shared_ptr<Http::ServiceSpecificParameters>& parameters) const
{
    m_serviceSpecificParameters = parameters;
}
std::shared_ptr<Http::ServiceSpecificParameters> NorviaWebServiceRequest::GetServiceSpecificParameters() const
{
    return m_serviceSpecificParameters;
}

Endpoint::EndpointParameters NorviaWebServiceRequest::GetEndpointContextParams() const
{
    return {};
}

Client::CompressionAlgorithm
NorviaWebServiceRequest::GetSelectedCompressionAlgorithm(const Client::RequestCompressionConfig&) const
{
    return Client::CompressionAlgorithm::NONE;
}

void NorviaWebServiceRequest::DumpBodyToUrl(Http::URI&) const {}
} // namespace Kiv
