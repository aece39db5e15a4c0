// The headers of every management request.
#include "kiv-zelvane/ZelvaneRequest.h"

#include "kiv-sdk-core/http/HttpTypes.h"

namespace Kiv
{
namespace Zelvane
{
ZelvaneRequest::~ZelvaneRequest() = default;

Http::HeaderValueCollection ZelvaneRequest::GetHeaders() const
{
    Http::HeaderValueCollection headers = GetRequestSpecificHeaders();
    headers.emplace(Http::CONTENT_TYPE_HEADER, "application/x-www-form-urlencoded");
    headers.emplace("x-nrv-api-version", ZELVANE_API_VERSION);
    return headers;
}

Http::HeaderValueCollection ZelvaneRequest::GetRequestSpecificHeaders() const
{
    return Http::HeaderValueCollection();
}
} // namespace Zelvane
} // namespace Kiv
