// The HTTP request of one attempt: the members every request has.
#include "kiv-sdk-core/http/HttpRequest.h"

#include "kiv-sdk-core/http/ServiceSpecificParameters.h"
#include "kiv-sdk-core/utils/crypto/Hash.h"

#include "kiv-crt/http/HttpRequestResponse.h"

#include <sstream>

namespace Kiv
{
namespace Http
{
HttpRequest::HttpRequest(const URI& uri, HttpMethod method) : m_uri(uri), m_method(method) {}

HttpRequest::~HttpRequest() = default;

void HttpRequest::AddRequestMetric(const std::string& name, int64_t value)
{
    // emplace leaves an existing entry alone: adding 5 and then 7 under one name keeps 5.
    // SetRequestMetrics is the way to overwrite.
    m_httpRequestMetrics.emplace(name, value);
}

void HttpRequest::SetRequestMetrics(const HttpClientMetricsCollection& collection)
{
    // Handing back the reference obtained from GetRequestMetrics is a no-op rather than a
    // self-assignment.
    if (&collection != &m_httpRequestMetrics)
        m_httpRequestMetrics = collection;
}

const HttpClientMetricsCollection& HttpRequest::GetRequestMetrics() const
{
    return m_httpRequestMetrics;
}

std::shared_ptr<Crt::Http::HttpRequest> HttpRequest::ToCrtHttpRequest()
{
    auto request = std::make_shared<Crt::Http::HttpRequest>(Crt::ApiAllocator());
    std::shared_ptr<std::iostream> body = GetContentBody();
    if (!body)
        body = std::make_shared<std::stringstream>();
    request->SetBody(body);

    // GetHeaders returns a copy that lives until the loop ends, so the c_str pointers put into
    // each header are valid only that long.
    for (const auto& [name, value] : GetHeaders())
    {
        Crt::Http::HttpHeader header{};
        header.name = Crt::ByteCursorFromCString(name.c_str());
        header.value = Crt::ByteCursorFromCString(value.c_str());
        request->AddHeader(header);
    }

    std::string target = SchemeMapper::ToString(m_uri.GetScheme());
    target.append(SEPARATOR).append(m_uri.GetAuthority());
    // The port is written only when it is not the scheme's default: HTTPS on 8443 adds ":8443" and
    // HTTPS on 443 adds nothing, while HTTP on 443 adds ":443".
    if ((m_uri.GetScheme() == Scheme::HTTP && m_uri.GetPort() != 80) ||
        (m_uri.GetScheme() == Scheme::HTTPS && m_uri.GetPort() != 443))
        target.append(":").append(std::to_string(m_uri.GetPort()));
    // The test reads the unencoded path, but the encoded form is appended. An empty path differs
    // from "/" and so also takes the append.
    if (m_uri.GetPath() != "/")
        target.append(m_uri.GetURLEncodedPath());
    target.append(m_uri.GetQueryString());
    request->SetPath(Crt::ByteCursorFromCString(target.c_str()));
    request->SetMethod(Crt::ByteCursorFromCString(HttpMethodMapper::GetNameForHttpMethod(m_method)));
    return request;
}
} // namespace Http
} // namespace Kiv
