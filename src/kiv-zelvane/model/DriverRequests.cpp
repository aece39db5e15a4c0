// The form bodies of the management requests the driver sends.
#include "kiv-zelvane/model/DescribeAuthenticationProfilesRequest.h"
#include "kiv-zelvane/model/DescribeClustersRequest.h"
#include "kiv-zelvane/model/GetClusterCredentialsRequest.h"
#include "kiv-zelvane/model/GetClusterCredentialsWithKelmRequest.h"

#include "kiv-sdk-core/http/URI.h"

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
DescribeAuthenticationProfilesRequest::~DescribeAuthenticationProfilesRequest() = default;

std::string DescribeAuthenticationProfilesRequest::SerializePayload() const
{
    return Utils::Query::SerializeForm("DescribeAuthenticationProfiles", *this, ZELVANE_API_VERSION);
}

void DescribeAuthenticationProfilesRequest::DumpBodyToUrl(Http::URI& uri) const
{
    uri.SetQueryString(SerializePayload());
}

DescribeClustersRequest::~DescribeClustersRequest() = default;

std::string DescribeClustersRequest::SerializePayload() const
{
    return Utils::Query::SerializeForm("DescribeClusters", *this, ZELVANE_API_VERSION);
}

void DescribeClustersRequest::DumpBodyToUrl(Http::URI& uri) const
{
    uri.SetQueryString(SerializePayload());
}

GetClusterCredentialsRequest::~GetClusterCredentialsRequest() = default;

std::string GetClusterCredentialsRequest::SerializePayload() const
{
    return Utils::Query::SerializeForm("GetClusterCredentials", *this, ZELVANE_API_VERSION);
}

void GetClusterCredentialsRequest::DumpBodyToUrl(Http::URI& uri) const
{
    uri.SetQueryString(SerializePayload());
}

GetClusterCredentialsWithKelmRequest::~GetClusterCredentialsWithKelmRequest() = default;

std::string GetClusterCredentialsWithKelmRequest::SerializePayload() const
{
    return Utils::Query::SerializeForm("GetClusterCredentialsWithKelm", *this, ZELVANE_API_VERSION);
}

void GetClusterCredentialsWithKelmRequest::DumpBodyToUrl(Http::URI& uri) const
{
    uri.SetQueryString(SerializePayload());
}
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
