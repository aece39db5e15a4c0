// The one concrete HTTP response.
#include "kiv-sdk-core/http/standard/StandardHttpResponse.h"

#include "kiv-sdk-core/http/HttpRequest.h"
#include "kiv-sdk-core/http/standard/HeaderMap.h"
#include "kiv-sdk-core/utils/StringUtils.h"

namespace Kiv
{
namespace Http
{
namespace Standard
{
namespace
{
const char* const RESPONSE_LOG_TAG = "StandardHttpResponse";
} // namespace

StandardHttpResponse::StandardHttpResponse(const std::shared_ptr<const HttpRequest>& originatingRequest)
    : HttpResponse(originatingRequest), m_bodyStream(originatingRequest->GetResponseStreamFactory())
{
}

StandardHttpResponse::~StandardHttpResponse() = default;

HeaderValueCollection StandardHttpResponse::GetHeaders() const
{
    return m_headerMap;
}

bool StandardHttpResponse::HasHeader(const char* headerName) const
{
    return Internal::ContainsHeader(m_headerMap, headerName);
}

const std::string& StandardHttpResponse::GetHeader(const std::string& headerName) const
{
    return Internal::FindHeaderValue(m_headerMap, headerName.c_str(), RESPONSE_LOG_TAG);
}

void StandardHttpResponse::AddHeader(const std::string& headerName, const std::string& headerValue)
{
    m_headerMap[Utils::StringUtils::ToLower(headerName.c_str())] = headerValue;
}

void StandardHttpResponse::AddHeader(const std::string& headerName, std::string&& headerValue)
{
    m_headerMap.emplace(Utils::StringUtils::ToLower(headerName.c_str()), std::move(headerValue));
}
} // namespace Standard
} // namespace Http
} // namespace Kiv
