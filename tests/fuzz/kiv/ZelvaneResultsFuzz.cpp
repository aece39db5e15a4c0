// Fuzz target: any text as the management service's XML answer, read into the four results the driver uses.
// Reading never fails: whatever parses is read, the rest keeps its defaults, a flag is only ever raised by an element
// of its name, and a list or a request id only comes from elements of their names.
#include "../FuzzRequire.h"
#include "kiv-sdk-core/NorviaWebServiceResult.h"
#include "kiv-sdk-core/utils/xml/XmlSerializer.h"
#include "kiv-zelvane/model/DescribeAuthenticationProfilesResult.h"
#include "kiv-zelvane/model/DescribeClustersResult.h"
#include "kiv-zelvane/model/GetClusterCredentialsResult.h"
#include "kiv-zelvane/model/GetClusterCredentialsWithKelmResult.h"

#include <stdint.h>

#include <string>

namespace
{
bool mentions(const std::string& text, const char* name)
{
    return text.find(name) != std::string::npos;
}

template <typename Result> Result Read(const Kiv::NorviaWebServiceResult<Kiv::Utils::Xml::XmlDocument>& answer)
{
    Result result;
    result = answer;
    return result;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Kiv::Zelvane::Model;
    std::string text(reinterpret_cast<const char*>(data), size);
    Kiv::NorviaWebServiceResult<Kiv::Utils::Xml::XmlDocument> answer(
        Kiv::Utils::Xml::XmlDocument::CreateFromXmlString(text), {});

    auto clusters = Read<DescribeClustersResult>(answer);
    OvrinFuzz::Require(clusters.GetClusters().empty() || mentions(text, "Cluster"),
                       "clusters only from Cluster elements");
    for (const Cluster& cluster : clusters.GetClusters())
    {
        const Endpoint& endpoint = cluster.GetEndpoint();
        OvrinFuzz::Require(cluster.EndpointHasBeenSet() || (!endpoint.AddressHasBeenSet() && endpoint.GetPort() == 0),
                           "an endpoint's members only with the endpoint");
        OvrinFuzz::Require(endpoint.AddressHasBeenSet() || endpoint.GetAddress().empty(),
                           "an address only with its flag");
        OvrinFuzz::Require(cluster.TagsHasBeenSet() || cluster.GetTags().empty(), "tags only with their flag");
        OvrinFuzz::Require(cluster.SnapshotScheduleStateHasBeenSet() ||
                               cluster.GetSnapshotScheduleState() == ScheduleState::NOT_SET,
                           "a schedule state only with its flag");
        OvrinFuzz::Require(cluster.ClusterCreateTimeHasBeenSet() || cluster.GetClusterCreateTime().WasParseSuccessful(),
                           "an invalid creation time only with its flag");
    }
    const ResponseMetadata& metadata = clusters.GetResponseMetadata();
    OvrinFuzz::Require(!metadata.RequestIdHasBeenSet() || mentions(text, "RequestId"),
                       "a request id flag only from a RequestId element");
    OvrinFuzz::Require(metadata.RequestIdHasBeenSet() || metadata.GetRequestId().empty(),
                       "a request id only with its flag");

    auto credentials = Read<GetClusterCredentialsResult>(answer);
    OvrinFuzz::Require(credentials.GetDbPassword().empty() || mentions(text, "DbPassword"),
                       "a password only from a DbPassword element");
    auto kelm = Read<GetClusterCredentialsWithKelmResult>(answer);
    OvrinFuzz::Require(kelm.GetNextRefreshTime().WasParseSuccessful() || mentions(text, "NextRefreshTime"),
                       "an invalid refresh time only from a NextRefreshTime element");
    auto profiles = Read<DescribeAuthenticationProfilesResult>(answer);
    for (const AuthenticationProfile& profile : profiles.GetAuthenticationProfiles())
        OvrinFuzz::Require(profile.AuthenticationProfileContentHasBeenSet() ||
                               profile.GetAuthenticationProfileContent().empty(),
                           "a profile's content only with its flag");
    return 0;
}
