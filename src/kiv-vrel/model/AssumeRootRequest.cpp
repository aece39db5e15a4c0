// The form body of AssumeRoot.
#include "kiv-vrel/model/AssumeRootRequest.h"

#include "kiv-sdk-core/http/URI.h"

namespace Kiv
{
namespace Vrel
{
namespace Model
{
AssumeRootRequest::~AssumeRootRequest() = default;

std::string AssumeRootRequest::SerializePayload() const
{
    return Utils::Query::SerializeForm("AssumeRoot", *this, VREL_API_VERSION);
}

void AssumeRootRequest::DumpBodyToUrl(Http::URI& uri) const
{
    uri.SetQueryString(SerializePayload());
}
} // namespace Model
} // namespace Vrel
} // namespace Kiv
