// The headers of every token-service request.
#include "kiv-vrel/VrelRequest.h"

namespace Kiv
{
namespace Vrel
{
VrelRequest::~VrelRequest() = default;

Http::HeaderValueCollection VrelRequest::GetHeaders() const
{
    Http::HeaderValueCollection headers = GetRequestSpecificHeaders();
    headers.emplace("content-type", "application/x-www-form-urlencoded");
    headers.emplace("x-nrv-api-version", VREL_API_VERSION);
    return headers;
}

Http::HeaderValueCollection VrelRequest::GetRequestSpecificHeaders() const
{
    return Http::HeaderValueCollection();
}
} // namespace Vrel
} // namespace Kiv
