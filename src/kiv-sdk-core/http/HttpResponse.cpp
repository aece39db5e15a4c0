// The response of one exchange: the members every response has, and the text of a status.
#include "kiv-sdk-core/http/HttpResponse.h"

#include "kiv-sdk-core/http/HttpRequest.h"

#include <ostream>
#include <string>

namespace Kiv
{
namespace Http
{
HttpResponse::HttpResponse(const std::shared_ptr<const HttpRequest>& originatingRequest)
    : m_httpRequest(originatingRequest)
{
}

HttpResponse::~HttpResponse() = default;

std::ostream& operator<<(std::ostream& stream, HttpResponseCode code)
{
    return stream << std::to_string(static_cast<int32_t>(code));
}
} // namespace Http
} // namespace Kiv
