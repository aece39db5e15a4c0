// Fuzz target: any text as the management service's XML answer, read into the four results the driver uses.
// Reading never fails: whatever parses is read, the rest keeps its defaults, a flag is only ever raised by an element
// of its name, and a list or a request id only comes from elements of their names.
#include "kiv-sdk-core/NorviaWebServiceResult.h"
#include "kiv-sdk-core/utils/xml/XmlSerializer.h"
#include "kiv-zelvane/model/DescribeAuthenticationProfilesResult.h"
#include "kiv-zelvane/model/DescribeClustersResult.h"
#include "kiv-zelvane/model/GetClusterCredentialsResult.h"
#include "kiv-zelvane/model/GetClusterCredentialsWithKelmResult.h"

#include <stdint.h>
#include <stdlib.h>

#include <string>

namespace
{
void check(bool condition)
{
    if (!condition)
        abort();
}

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
    check(clusters.GetClusters().empty() || mentions(text, "Cluster"));
    for (const Cluster& cluster : clusters.GetClusters())
    {
        const Endpoint& endpoint = cluster.GetEndpoint();
        check(cluster.EndpointHasBeenSet() || (!endpoint.AddressHasBeenSet() && endpoint.GetPort() == 0));
        check(endpoint.AddressHasBeenSet() || endpoint.GetAddress().empty());
        check(cluster.TagsHasBeenSet() || cluster.GetTags().empty());
        check(cluster.SnapshotScheduleStateHasBeenSet() ||
              cluster.GetSnapshotScheduleState() == ScheduleState::NOT_SET);
        check(cluster.ClusterCreateTimeHasBeenSet() || cluster.GetClusterCreateTime().WasParseSuccessful());
    }
    const ResponseMetadata& metadata = clusters.GetResponseMetadata();
    check(!metadata.RequestIdHasBeenSet() || mentions(text, "RequestId"));
    check(metadata.RequestIdHasBeenSet() || metadata.GetRequestId().empty());

    auto credentials = Read<GetClusterCredentialsResult>(answer);
    check(credentials.GetDbPassword().empty() || mentions(text, "DbPassword"));
    auto kelm = Read<GetClusterCredentialsWithKelmResult>(answer);
    check(kelm.GetNextRefreshTime().WasParseSuccessful() || mentions(text, "NextRefreshTime"));
    auto profiles = Read<DescribeAuthenticationProfilesResult>(answer);
    for (const AuthenticationProfile& profile : profiles.GetAuthenticationProfiles())
        check(profile.AuthenticationProfileContentHasBeenSet() || profile.GetAuthenticationProfileContent().empty());
    return 0;
}
