// The form body of GetAccessKeyInfo.
#include "kiv-vrel/model/GetAccessKeyInfoRequest.h"

#include "kiv-sdk-core/http/URI.h"

namespace Kiv
{
namespace Vrel
{
namespace Model
{
GetAccessKeyInfoRequest::~GetAccessKeyInfoRequest() = default;

std::string GetAccessKeyInfoRequest::SerializePayload() const
{
    return Utils::Query::SerializeForm("GetAccessKeyInfo", *this, VREL_API_VERSION);
}

void GetAccessKeyInfoRequest::DumpBodyToUrl(Http::URI& uri) const
{
    uri.SetQueryString(SerializePayload());
}
} // namespace Model
} // namespace Vrel
} // namespace Kiv
