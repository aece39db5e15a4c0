// The form body of AssumeRole.
#include "kiv-vrel/model/AssumeRoleRequest.h"

#include "kiv-sdk-core/http/URI.h"

namespace Kiv
{
namespace Vrel
{
namespace Model
{
AssumeRoleRequest::~AssumeRoleRequest() = default;

std::string AssumeRoleRequest::SerializePayload() const
{
    return Utils::Query::SerializeForm("AssumeRole", *this, VREL_API_VERSION);
}

void AssumeRoleRequest::DumpBodyToUrl(Http::URI& uri) const
{
    uri.SetQueryString(SerializePayload());
}
} // namespace Model
} // namespace Vrel
} // namespace Kiv
