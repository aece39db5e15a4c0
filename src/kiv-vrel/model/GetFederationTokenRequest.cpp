// The form body of GetFederationToken.
#include "kiv-vrel/model/GetFederationTokenRequest.h"

#include "kiv-sdk-core/http/URI.h"

namespace Kiv
{
namespace Vrel
{
namespace Model
{
GetFederationTokenRequest::~GetFederationTokenRequest() = default;

std::string GetFederationTokenRequest::SerializePayload() const
{
    return Utils::Query::SerializeForm("GetFederationToken", *this, VREL_API_VERSION);
}

void GetFederationTokenRequest::DumpBodyToUrl(Http::URI& uri) const
{
    uri.SetQueryString(SerializePayload());
}
} // namespace Model
} // namespace Vrel
} // namespace Kiv
