// The HTTP request of one attempt: the members every request has.
#include "kiv-sdk-core/http/HttpRequest.h"

#include "kiv-sdk-core/http/ServiceSpecificParameters.h"
#include "kiv-sdk-core/utils/crypto/Hash.h"

namespace Kiv
{
namespace Http
{
HttpRequest::HttpRequest(const URI& uri, HttpMethod method) : m_uri(uri), m_method(method) {}

HttpRequest::~HttpRequest() = default;

void HttpRequest::AddRequestMetric(const std::string& name, int64_t value)
{
    m_httpRequestMetrics.emplace(name, value);
}

void HttpRequest::SetRequestMetrics(const HttpClientMetricsCollection& collection)
{
    if (&collection != &m_httpRequestMetrics)
        m_httpRequestMetrics = collection;
}

const HttpClientMetricsCollection& HttpRequest::GetRequestMetrics() const
{
    return m_httpRequestMetrics;
}
} // namespace Http
} // namespace Kiv
