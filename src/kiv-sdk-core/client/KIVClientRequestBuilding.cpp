// Filling an HTTP request from a service request: headers, the user agent, the body and its length, compression,
// content MD5, handlers and query parameters.
#include "kiv-sdk-core/client/KIVClient.h"

#include "kiv-sdk-core/NorviaWebServiceRequest.h"
#include "kiv-sdk-core/client/RequestCompression.h"
#include "kiv-sdk-core/http/HttpClient.h"
#include "kiv-sdk-core/http/HttpRequest.h"
#include "kiv-sdk-core/utils/HashingUtils.h"
#include "kiv-sdk-core/utils/crypto/Hash.h"
#include "kiv-sdk-core/utils/logging/LogMacros.h"

#include <iostream>
#include <map>

namespace Kiv
{
namespace Client
{
namespace BuildingInternal
{
constexpr char kBuildingTag[] = "KIVClient";
constexpr char kContentMd5Header[] = "content-md5";
} // namespace BuildingInternal

using namespace BuildingInternal;

void KIVClient::BuildHttpRequest(const NorviaWebServiceRequest& request,
                                 const std::shared_ptr<Http::HttpRequest>& httpRequest) const
{
    for (const auto& [name, value] : request.GetHeaders())
        httpRequest->SetHeaderValue(name, value);
    httpRequest->SetHeaderValue(Http::USER_AGENT_HEADER, m_userAgent);
    for (const auto& [name, value] : request.GetAdditionalCustomHeaders())
        httpRequest->SetHeaderValue(name, value);
    httpRequest->SetHeaderValue(Http::USER_AGENT_HEADER, m_userAgent);

    if (request.IsEventStreamRequest())
        httpRequest->AddContentBody(request.GetBody());
    else
    {
        const CompressionAlgorithm algorithm = request.GetSelectedCompressionAlgorithm(m_requestCompressionConfig);
        const bool needsContentMd5 = request.ShouldComputeContentMd5();
        const bool isChunked =
            request.IsStreaming() && request.IsChunked() && m_httpClient->SupportsChunkedTransferEncoding();
        if (algorithm == CompressionAlgorithm::NONE)
            AddContentBodyToRequest(httpRequest, request.GetBody(), needsContentMd5, isChunked);
        else
        {
            auto body = request.GetBody();
            auto compressed = RequestCompression().compress(body, algorithm);
            if (compressed.IsSuccess())
            {
                AppendHeaderValueToRequest(httpRequest, Http::CONTENT_ENCODING_HEADER,
                                           GetCompressionAlgorithmId(algorithm));
                AddContentBodyToRequest(httpRequest, compressed.GetResult(), needsContentMd5, isChunked);
            }
            else
            {
                KIV_LOGSTREAM_ERROR(kBuildingTag, "Failed to compress request, submitting uncompressed");
                if (body)
                {
                    body->clear();
                    body->seekg(0);
                }
                AddContentBodyToRequest(httpRequest, body, needsContentMd5, isChunked);
            }
        }
    }

    httpRequest->SetHeadersReceivedEventHandler(request.GetHeadersReceivedEventHandler());
    httpRequest->SetDataReceivedEventHandler(request.GetDataReceivedEventHandler());
    httpRequest->SetDataSentEventHandler(request.GetDataSentEventHandler());
    httpRequest->SetContinueRequestHandler(request.GetContinueRequestHandler());
    httpRequest->SetServiceSpecificParameters(request.GetServiceSpecificParameters());
    request.AddQueryStringParameters(httpRequest->GetUri());
}

void KIVClient::AddContentBodyToRequest(const std::shared_ptr<Http::HttpRequest>& httpRequest,
                                        const std::shared_ptr<std::iostream>& body, bool needsContentMd5,
                                        bool isChunked) const
{
    httpRequest->AddContentBody(body);
    if (!body)
    {
        KIV_LOGSTREAM_TRACE(kBuildingTag, "No content body, content-length headers");
        const Http::HttpMethod method = httpRequest->GetMethod();
        if (method == Http::HttpMethod::HTTP_POST || method == Http::HttpMethod::HTTP_PUT)
            httpRequest->SetHeaderValue(Http::CONTENT_LENGTH_HEADER, "0");
        else
            httpRequest->DeleteHeader(Http::CONTENT_LENGTH_HEADER);
    }
    else if (isChunked && !httpRequest->HasHeader(Http::CONTENT_LENGTH_HEADER))
        httpRequest->SetHeaderValue(Http::TRANSFER_ENCODING_HEADER, "chunked");
    else if (!httpRequest->HasHeader(Http::CONTENT_LENGTH_HEADER))
    {
        if (!m_httpClient->SupportsChunkedTransferEncoding())
            KIV_LOGSTREAM_WARN(kBuildingTag, "This http client doesn't support transfer-encoding:chunked. "
                                             "The request may fail if it's not a seekable stream.");
        KIV_LOGSTREAM_TRACE(kBuildingTag, "Found body, but content-length has not been set, attempting to compute "
                                          "content-length");
        body->seekg(0, std::ios_base::end);
        auto size = body->tellg();
        body->seekg(0, std::ios_base::beg);
        httpRequest->SetHeaderValue(Http::CONTENT_LENGTH_HEADER, std::to_string(static_cast<long long>(size)));
    }

    if (needsContentMd5 && body && !httpRequest->HasHeader(kContentMd5Header))
    {
        KIV_LOGSTREAM_TRACE(kBuildingTag,
                            "Found body, and content-md5 needs to be set, attempting to compute content-md5");
        auto hash = m_hash->Calculate(*body);
        body->clear();
        if (hash.IsSuccess())
            httpRequest->SetHeaderValue(kContentMd5Header, Utils::HashingUtils::Base64Encode(hash.GetResult()));
    }
}

void KIVClient::AppendHeaderValueToRequest(const std::shared_ptr<Http::HttpRequest>& httpRequest, std::string header,
                                           std::string value) const
{
    if (httpRequest->HasHeader(header.c_str()))
        httpRequest->SetHeaderValue(header, httpRequest->GetHeaderValue(header.c_str()) + "," + value);
    else
        httpRequest->SetHeaderValue(header, value);
}
} // namespace Client
} // namespace Kiv
