// The one concrete HTTP response.
#include "kiv-sdk-core/http/standard/StandardHttpResponse.h"

#include "kiv-sdk-core/http/HttpRequest.h"
#include "kiv-sdk-core/utils/StringUtils.h"
#include "kiv-sdk-core/utils/logging/LogMacros.h"

namespace Kiv
{
namespace Http
{
namespace Standard
{
namespace
{
const char* const RESPONSE_LOG_TAG = "StandardHttpResponse";

const std::string& EmptyResponseHeaderValue()
{
    static const std::string empty;
    return empty;
}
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
    return m_headerMap.count(Utils::StringUtils::ToLower(headerName)) != 0;
}

const std::string& StandardHttpResponse::GetHeader(const std::string& headerName) const
{
    auto found = m_headerMap.find(Utils::StringUtils::ToLower(headerName.c_str()));
    if (found != m_headerMap.end())
        return found->second;
    KIV_LOGSTREAM_ERROR(RESPONSE_LOG_TAG, "Requested a header value for a missing header key: " << headerName);
    return EmptyResponseHeaderValue();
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
