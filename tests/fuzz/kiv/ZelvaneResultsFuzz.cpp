// Fuzz target: any text as the management service's XML answer, read into the four results the driver uses and into
// every other result of the operation table. Reading never fails: whatever parses is read, the rest keeps its
// defaults, a flag is only ever raised by an element of its name, and a list, a map entry or a request id only comes
// from elements of their names.
#include "../FuzzRequire.h"
#include "kiv-sdk-core/NorviaWebServiceResult.h"
#include "kiv-sdk-core/utils/xml/XmlSerializer.h"
#include "kiv-zelvane/ZelvaneServiceClientModel.h"

#include <stdint.h>

#include <string>

namespace
{
// The search covers the raw input, so a hit may come from a longer name, an attribute or plain
// text: "ClusterIdentifier" counts as "Cluster". It is a one-way test: a missing name shows that
// no such element was parsed, while a hit proves nothing.
bool mentions(const std::string& text, const char* name)
{
    return text.find(name) != std::string::npos;
}

// Assigns the answer to a default-built result, so the reading exercised here is the result's
// assignment from an answer. The callers share one const answer, which gives the result classes
// the same document.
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
    // The parse outcome is not looked at, so a document that failed to parse goes through the same
    // reads and checks. The second argument is the header collection, empty here, which leaves the
    // body as the one source for a request id.
    Kiv::NorviaWebServiceResult<Kiv::Utils::Xml::XmlDocument> answer(
        Kiv::Utils::Xml::XmlDocument::CreateFromXmlString(text), {});

    auto clusters = Read<DescribeClustersResult>(answer);
    OvrinFuzz::Require(clusters.GetClusters().empty() || mentions(text, "Cluster"),
                       "clusters only from Cluster elements");
    // From here a value is judged by its flag instead of the input text. The conditions read as
    // "flag up, or value still the default", so an empty element that raises its flag passes.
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
        // A default DateTime counts as parsed, so an invalid one means that some text was read,
        // and then the flag must be up.
        OvrinFuzz::Require(cluster.ClusterCreateTimeHasBeenSet() || cluster.GetClusterCreateTime().WasParseSuccessful(),
                           "an invalid creation time only with its flag");
    }
    const ResponseMetadata& metadata = clusters.GetResponseMetadata();
    OvrinFuzz::Require(!metadata.RequestIdHasBeenSet() || mentions(text, "RequestId"),
                       "a request id flag only from a RequestId element");
    // Together with the check above this forms a chain: a non-empty id needs the flag, and the
    // flag needs the name in the text.
    OvrinFuzz::Require(metadata.RequestIdHasBeenSet() || metadata.GetRequestId().empty(),
                       "a request id only with its flag");

    auto credentials = Read<GetClusterCredentialsResult>(answer);
    OvrinFuzz::Require(credentials.GetDbPassword().empty() || mentions(text, "DbPassword"),
                       "a password only from a DbPassword element");
    auto kelm = Read<GetClusterCredentialsWithKelmResult>(answer);
    OvrinFuzz::Require(kelm.GetNextRefreshTime().WasParseSuccessful() || mentions(text, "NextRefreshTime"),
                       "an invalid refresh time only from a NextRefreshTime element");
    // Every result class: its request id only from a RequestId element.
#define ZV_FUZZ_READ_Result(NAME)                                                                                      \
    OvrinFuzz::Require(Read<NAME##Result>(answer).GetResponseMetadata().GetRequestId().empty() ||                      \
                           mentions(text, "RequestId"),                                                                \
                       #NAME "Result: a request id only from a RequestId element");
// Operations without a result class expand to nothing.
#define ZV_FUZZ_READ_NoResult(NAME)
// The included table expands here, inside the function, because the checks use the local answer
// and text. RESULT_KIND picks the macro by token pasting: an entry X with kind Result becomes a
// read of XResult and its request id check.
#define ZELVANE_OP(NAME, RESULT_KIND, REQUEST_KIND) ZV_FUZZ_READ_##RESULT_KIND(NAME)
#include "kiv-zelvane/ZelvaneOperations.def"

    // The map, the union's lists and the three-level lists.
    auto integration = Read<CreateIntegrationResult>(answer);
    OvrinFuzz::Require(integration.GetAdditionalEncryptionContext().empty() || mentions(text, "entry"),
                       "map entries only from entry elements");
    auto applications = Read<DescribeZelvaneVuskApplicationsResult>(answer);
    // The lists nest, so a query is reached through an application, a union and a scope item; an
    // empty list at one level leaves nothing to check below it.
    for (const ZelvaneVuskApplication& application : applications.GetZelvaneVuskApplications())
        for (const ServiceIntegrationsUnion& integrations : application.GetServiceIntegrations())
            for (const PondworkScopeItem& item : integrations.GetPondwork())
                OvrinFuzz::Require(item.PondworkQueryHasBeenSet() || !item.GetPondworkQuery().AuthorizationHasBeenSet(),
                                   "a query's members only with the query");
    auto tracks = Read<DescribeClusterTracksResult>(answer);
    for (const MaintenanceTrack& track : tracks.GetMaintenanceTracks())
        for (const UpdateTarget& target : track.GetUpdateTargets())
            OvrinFuzz::Require(target.SupportedOperationsHasBeenSet() || target.GetSupportedOperations().empty(),
                               "supported operations only with their flag");

    auto profiles = Read<DescribeAuthenticationProfilesResult>(answer);
    for (const AuthenticationProfile& profile : profiles.GetAuthenticationProfiles())
        OvrinFuzz::Require(profile.AuthenticationProfileContentHasBeenSet() ||
                               profile.GetAuthenticationProfileContent().empty(),
                           "a profile's content only with its flag");
    return 0;
}
