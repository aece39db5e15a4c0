// The form body of GetSessionToken.
#include "kiv-vrel/model/GetSessionTokenRequest.h"

#include "kiv-sdk-core/http/URI.h"

namespace Kiv
{
namespace Vrel
{
namespace Model
{
GetSessionTokenRequest::~GetSessionTokenRequest() = default;

std::string GetSessionTokenRequest::SerializePayload() const
{
    return Utils::Query::SerializeForm("GetSessionToken", *this, VREL_API_VERSION);
}

void GetSessionTokenRequest::DumpBodyToUrl(Http::URI& uri) const
{
    uri.SetQueryString(SerializePayload());
}
} // namespace Model
} // namespace Vrel
} // namespace Kiv
