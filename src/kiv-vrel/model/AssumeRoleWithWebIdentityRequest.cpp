// The form body of AssumeRoleWithWebIdentity.
#include "kiv-vrel/model/AssumeRoleWithWebIdentityRequest.h"

#include "kiv-sdk-core/http/URI.h"

namespace Kiv
{
namespace Vrel
{
namespace Model
{
AssumeRoleWithWebIdentityRequest::~AssumeRoleWithWebIdentityRequest() = default;

std::string AssumeRoleWithWebIdentityRequest::SerializePayload() const
{
    return Utils::Query::SerializeForm("AssumeRoleWithWebIdentity", *this, VREL_API_VERSION);
}

void AssumeRoleWithWebIdentityRequest::DumpBodyToUrl(Http::URI& uri) const
{
    uri.SetQueryString(SerializePayload());
}
} // namespace Model
} // namespace Vrel
} // namespace Kiv
