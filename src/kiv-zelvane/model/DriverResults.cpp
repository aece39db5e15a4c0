// The readers of the results of the driver's four management operations and of the records only they hold.
#include "kiv-zelvane/model/AuthenticationProfile.h"
#include "kiv-zelvane/model/DescribeAuthenticationProfilesResult.h"
#include "kiv-zelvane/model/DescribeClustersResult.h"
#include "kiv-zelvane/model/GetClusterCredentialsResult.h"
#include "kiv-zelvane/model/GetClusterCredentialsWithKelmResult.h"
#include "kiv-zelvane/model/ResponseMetadata.h"

#include "kiv-sdk-core/utils/xml/XmlRecordReader.h"

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
KIV_XML_RECORD_READER(ResponseMetadata, ZV_RESPONSE_METADATA)
KIV_XML_RECORD_READER(AuthenticationProfile, ZV_AUTHENTICATION_PROFILE)
KIV_XML_RESULT_READER(DescribeAuthenticationProfilesResult, ZV_DESCRIBE_AUTHENTICATION_PROFILES_RESULT,
                      "Kiv::Zelvane::Model::")
KIV_XML_RESULT_READER(DescribeClustersResult, ZV_DESCRIBE_CLUSTERS_RESULT, "Kiv::Zelvane::Model::")
KIV_XML_RESULT_READER(GetClusterCredentialsResult, ZV_GET_CLUSTER_CREDENTIALS_RESULT, "Kiv::Zelvane::Model::")
KIV_XML_RESULT_READER(GetClusterCredentialsWithKelmResult, ZV_GET_CLUSTER_CREDENTIALS_WITH_KELM_RESULT,
                      "Kiv::Zelvane::Model::")
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
