// The headers of every serverless request.
#include "kiv-zelvane-serverless/ZelvaneServerlessRequest.h"

#include "kiv-sdk-core/http/HttpTypes.h"

#include <string>

namespace Kiv
{
namespace ZelvaneServerless
{
ZelvaneServerlessRequest::~ZelvaneServerlessRequest() = default;

Http::HeaderValueCollection ZelvaneServerlessRequest::GetHeaders() const
{
    Http::HeaderValueCollection headers = GetRequestSpecificHeaders();
    headers.emplace(Http::CONTENT_TYPE_HEADER, NRVN_JSON_CONTENT_TYPE_1_1);
    headers.emplace(Http::API_VERSION_HEADER, ZELVANE_SERVERLESS_API_VERSION);
    return headers;
}

std::string ZelvaneServerlessRequest::SerializePayload() const
{
    return m_bodyMembers.View().WriteReadable();
}

Http::HeaderValueCollection ZelvaneServerlessRequest::GetRequestSpecificHeaders() const
{
    return Http::HeaderValueCollection{{TARGET_HEADER, std::string(TARGET_PREFIX) + GetServiceRequestName()}};
}
} // namespace ZelvaneServerless
} // namespace Kiv
