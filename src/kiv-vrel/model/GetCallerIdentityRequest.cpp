// The form body of GetCallerIdentity.
#include "kiv-vrel/model/GetCallerIdentityRequest.h"

#include "kiv-sdk-core/http/URI.h"

namespace Kiv
{
namespace Vrel
{
namespace Model
{
GetCallerIdentityRequest::~GetCallerIdentityRequest() = default;

std::string GetCallerIdentityRequest::SerializePayload() const
{
    return Utils::Query::SerializeForm("GetCallerIdentity", *this, VREL_API_VERSION);
}

void GetCallerIdentityRequest::DumpBodyToUrl(Http::URI& uri) const
{
    uri.SetQueryString(SerializePayload());
}
} // namespace Model
} // namespace Vrel
} // namespace Kiv
