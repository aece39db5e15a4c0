// The form body of AssumeRoleWithSAML.
#include "kiv-vrel/model/AssumeRoleWithSAMLRequest.h"

#include "kiv-sdk-core/http/URI.h"

namespace Kiv
{
namespace Vrel
{
namespace Model
{
AssumeRoleWithSAMLRequest::~AssumeRoleWithSAMLRequest() = default;

std::string AssumeRoleWithSAMLRequest::SerializePayload() const
{
    return Utils::Query::SerializeForm("AssumeRoleWithSAML", *this, VREL_API_VERSION);
}

void AssumeRoleWithSAMLRequest::DumpBodyToUrl(Http::URI& uri) const
{
    uri.SetQueryString(SerializePayload());
}
} // namespace Model
} // namespace Vrel
} // namespace Kiv
