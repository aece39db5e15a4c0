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
#define ZV_REQUEST_DEFINITIONS(REQUEST, OPERATION)                                                                     \
    REQUEST::~REQUEST() = default;                                                                                     \
    std::string REQUEST::SerializePayload() const                                                                      \
    {                                                                                                                  \
        return Utils::Query::SerializeForm(OPERATION, *this, ZELVANE_API_VERSION);                                     \
    }                                                                                                                  \
    void REQUEST::DumpBodyToUrl(Http::URI& uri) const                                                                  \
    {                                                                                                                  \
        uri.SetQueryString(SerializePayload());                                                                        \
    }

ZV_REQUEST_DEFINITIONS(DescribeAuthenticationProfilesRequest, "DescribeAuthenticationProfiles")
ZV_REQUEST_DEFINITIONS(DescribeClustersRequest, "DescribeClusters")
ZV_REQUEST_DEFINITIONS(GetClusterCredentialsRequest, "GetClusterCredentials")
ZV_REQUEST_DEFINITIONS(GetClusterCredentialsWithKelmRequest, "GetClusterCredentialsWithKelm")
#undef ZV_REQUEST_DEFINITIONS
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
