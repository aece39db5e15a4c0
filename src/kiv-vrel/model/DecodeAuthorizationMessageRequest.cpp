// The form body of DecodeAuthorizationMessage.
#include "kiv-vrel/model/DecodeAuthorizationMessageRequest.h"

#include "kiv-sdk-core/http/URI.h"

namespace Kiv
{
namespace Vrel
{
namespace Model
{
DecodeAuthorizationMessageRequest::~DecodeAuthorizationMessageRequest() = default;

std::string DecodeAuthorizationMessageRequest::SerializePayload() const
{
    return Utils::Query::SerializeForm("DecodeAuthorizationMessage", *this, VREL_API_VERSION);
}

void DecodeAuthorizationMessageRequest::DumpBodyToUrl(Http::URI& uri) const
{
    uri.SetQueryString(SerializePayload());
}
} // namespace Model
} // namespace Vrel
} // namespace Kiv
