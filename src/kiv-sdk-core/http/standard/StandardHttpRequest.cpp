// The one concrete HTTP request.
#include "kiv-sdk-core/http/standard/StandardHttpRequest.h"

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
const char* const REQUEST_LOG_TAG = "StandardHttpRequest";

bool IsDefaultPort(const URI& uri)
{
    return (uri.GetScheme() == Scheme::HTTP && uri.GetPort() == 80) ||
           (uri.GetScheme() == Scheme::HTTPS && uri.GetPort() == 443);
}
} // namespace

StandardHttpRequest::StandardHttpRequest(const URI& uri, HttpMethod method) : HttpRequest(uri, method)
{
    std::string host = uri.GetAuthority();
    if (!IsDefaultPort(uri))
        host.append(":").append(std::to_string(uri.GetPort()));
    SetHeaderValue(HOST_HEADER, host);
}

StandardHttpRequest::~StandardHttpRequest() = default;

HeaderValueCollection StandardHttpRequest::GetHeaders() const
{
    return m_headerMap;
}

const std::string& StandardHttpRequest::GetHeaderValue(const char* headerName) const
{
    return Internal::FindHeaderValue(m_headerMap, headerName, REQUEST_LOG_TAG);
}

void StandardHttpRequest::SetHeaderValue(const char* headerName, const std::string& headerValue)
{
    m_headerMap[Utils::StringUtils::ToLower(headerName)] = Utils::StringUtils::Trim(headerValue.c_str());
}

void StandardHttpRequest::SetHeaderValue(const std::string& headerName, const std::string& headerValue)
{
    SetHeaderValue(headerName.c_str(), headerValue);
}

void StandardHttpRequest::DeleteHeader(const char* headerName)
{
    m_headerMap.erase(Utils::StringUtils::ToLower(headerName));
}

bool StandardHttpRequest::HasHeader(const char* headerName) const
{
    return Internal::ContainsHeader(m_headerMap, headerName);
}

uint64_t StandardHttpRequest::GetSize() const
{
    uint64_t size = 0;
    for (const auto& [name, value] : m_headerMap)
        size += name.size() + value.size();
    return size;
}
} // namespace Standard
} // namespace Http
} // namespace Kiv
