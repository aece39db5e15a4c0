// VUDKelmClient: the warehouse credential requests: the client configuration, the cluster's endpoint when no
// server is configured, GetClusterCredentials, GetClusterCredentialsWithKelm and the serverless GetCredentials.
#include "PostgreSQLODBC/Kelm/VUDKelmClient.h"

#include "DriverKelmSupport/Core/KelmUtils.h"
#include "DriverKelmSupport/Plugin/KelmVrelClientSettings.h"
#include "PostgreSQLODBC/Core/VUDProductUtils.h"
#include "PostgreSQLODBC/Core/VUDSettings.h"
#include "PostgreSQLODBC/Utils/VUDUtils.h"
#include "PostgreSQLODBC/VUDLogHelpers.h"
#include "PostgreSQLODBC/VUDMessageKeys.h"
#include "Support/LogAndOrTr4ce.h"
#include "kiv-sdk-core/client/ClientConfiguration.h"
#include "kiv-zelvane-serverless/ZelvaneServerlessClient.h"
#include "kiv-zelvane-serverless/ZelvaneServerlessServiceClientModel.h"
#include "kiv-zelvane/ZelvaneClient.h"
#include "kiv-zelvane/ZelvaneServiceClientModel.h"

#include <vector>

namespace Ovrin
{
namespace PostgreSQLODBC
{
using Kiv::Client::ClientConfiguration;
using Support::ovrin_wstring;

namespace
{
constexpr char REQUESTS_LOG_CLASS[] = "VUDKelmClient";
// Fewer labels than this means that the name does not follow the host pattern, so neither a region
// nor a cluster name is read from it.
constexpr std::size_t HOST_LABELS = 6; // the labels of a warehouse host name: <name>.<account>.<region>.<service>...

/// The labels of the server name, when it has a warehouse host's six or more; otherwise none.
std::vector<std::string> HostLabels(const std::string& in_server)
{
    // An empty server still gives one empty piece, and a dotted IPv4 address gives four, so both
    // fall under the minimum below.
    std::vector<std::string> labels =
        VUDUtils::TokenizeSetting(ovrin_wstring::CreateFromUTF8(in_server), ovrin_wstring(L"."));
    // Callers index labels[0] and labels[2] after testing only for an empty list, so a list that
    // is too short has to be emptied here. "a.b.c.d.e" has five labels and gives none;
    // "a.b.c.d.e.f" gives all six, with "c" as the region.
    if (labels.size() < HOST_LABELS)
        labels.clear();
    return labels;
}

/// The groups of a GetClusterCredentials request: the key's text, else the provider's, lower-cased when asked
/// (for the provider's groups also by the provider), split at commas with each piece trimmed; none without a text.
std::vector<std::string> DbGroups(const VUDSettings& in_settings, const VUDCredentials& in_provider)
{
    // The key's text replaces the provider's groups as a whole; the two lists are not merged. In
    // that case the provider's lower-case flag is not consulted either.
    ovrin_wstring groups = in_settings.m_dbGroups;
    bool lower = in_settings.m_forceLowercase;
    if (groups.IsNull() || groups.IsEmpty())
    {
        groups = ovrin_wstring::CreateFromUTF8(in_provider.GetDbGroups());
        lower = lower || in_provider.GetForceLowercase();
    }
    // Without this return the tokenizer would give one empty piece for an empty text, and the
    // request would carry a group with an empty name.
    if (groups.IsNull() || groups.IsEmpty())
        return {};
    // A fixed locale keeps the result independent of the machine's language settings. With the
    // flag on, "Admins, Dev" becomes "admins" and "dev".
    if (lower)
        groups.ToLower(ovrin_wstring::US_LOCALE);
    // Empty pieces are kept, so "a,,b" gives three groups, the middle one empty.
    return VUDUtils::TokenizeSetting(groups, ovrin_wstring(L","));
}
} // namespace

ClientConfiguration VUDKelmClient::MakeClientConfiguration(const VUDSettings& in_settings, Support::ILogger* in_log)
{
    // A region the connection names is the region: the configuration is built with it, and only without one does
    // the cloud SDK look for a region of its own (the instance-metadata service among its sources).
    const std::string region = KnownRegion(in_settings);
    // The region goes into the constructor because the SDK's own search happens during
    // construction; assigning it only afterwards would be too late to avoid that search.
    ClientConfiguration config(region);
    // After this the field holds exactly what KnownRegion gave. When that is empty, a region found
    // during construction is overwritten with the empty text.
    config.region = region;
    config.endpointOverride = in_settings.m_endpointUrl.GetAsUTF8();
    // Zero or a negative value leaves the three time-outs as the configuration's constructor set
    // them.
    if (in_settings.m_vrelConnectionTimeout > 0)
    {
        // The setting is in seconds and the configuration in milliseconds: 30 becomes 30000, used
        // alike for the two request time-outs and the connect time-out.
        const std::int64_t milliseconds = in_settings.m_vrelConnectionTimeout * 1000;
        config.httpRequestTimeoutMs = milliseconds;
        config.requestTimeoutMs = milliseconds;
        config.connectTimeoutMs = milliseconds;
    }
    // A CA file from the settings wins; the driver's default is looked up only when there is none.
    config.caFile =
        !in_settings.m_caFile.empty()
            ? in_settings.m_caFile
            : DriverKelmSupport::KelmUtils::GetDefaultCaFile(VUDProductUtils::GetDefaultCaFile()).GetAsUTF8();
    // The host decides whether a proxy is configured here: without it the port, user and password
    // settings are ignored and the configuration keeps its own proxy values.
    if (!in_settings.m_httpsProxyHost.empty())
    {
        config.proxyHost = in_settings.m_httpsProxyHost;
        config.proxyPort = static_cast<std::uint32_t>(in_settings.m_httpsProxyPort);
        config.proxyUserName = in_settings.m_httpsProxyUser;
        config.proxyPassword = in_settings.m_httpsProxyPassword;
    }
    // Logged last, after every assignment above, so that the logger is handed the same values as
    // the client.
    DriverKelmSupport::KelmVrelClientSettings::Log(in_log, config);
    return config;
}

std::string VUDKelmClient::KnownRegion(const VUDSettings& in_settings)
{
    // The explicit key wins even when the server name contains another region; the host name is
    // not compared with it.
    if (!in_settings.m_region.empty())
        return in_settings.m_region;
    const std::vector<std::string> labels = HostLabels(in_settings.m_server);
    return labels.empty() ? std::string() : labels[2];
}

// The result may be empty. With no server and no ClusterId the two management requests still do
// not go out, because ResolveClusterEndpoint raises an error before they are sent.
std::string VUDKelmClient::ClusterIdentifier() const
{
    if (!m_settings->m_clusterId.empty())
        return m_settings->m_clusterId;
    const std::vector<std::string> labels = HostLabels(m_settings->m_server);
    return labels.empty() ? std::string() : labels[0];
}

// Control runs in three steps: the null check, the send method, which builds the client and the
// request, and the process method, which raises the service's error or fills m_credentials. The
// other two credential methods follow the same pattern.
void VUDKelmClient::GetClusterCredentials(const std::shared_ptr<Kiv::Auth::KIVCredentialsProvider>& in_provider)
{
    DS_LOG_FUNCTION_ENTRANCE(m_log, VUD_LOG_NAMESPACE, REQUESTS_LOG_CLASS, "GetClusterCredentials");
    // Checked before the send method builds a client, so a null provider never reaches the SDK.
    // The throw does not return, hence no else.
    if (!in_provider)
        VUDUtils::ThrowConnectionError(Msg::PostgreSQLODBC::VUDClusterCredentialsProviderNull);
    ProcessClusterCredentialsOutcome(SendClusterCredentialsRequest(in_provider));
}

void VUDKelmClient::GetClusterCredentialsWithKelm(const std::shared_ptr<Kiv::Auth::KIVCredentialsProvider>& in_provider)
{
    DS_LOG_FUNCTION_ENTRANCE(m_log, VUD_LOG_NAMESPACE, REQUESTS_LOG_CLASS, "GetClusterCredentialsWithKelm");
    if (!in_provider)
        VUDUtils::ThrowConnectionError(Msg::PostgreSQLODBC::VUDClusterCredentialsProviderNull);
    ProcessClusterCredentialsWithKelmOutcome(SendClusterCredentialsWithKelmRequest(in_provider));
}

void VUDKelmClient::GetServerlessCredentials(const std::shared_ptr<Kiv::Auth::KIVCredentialsProvider>& in_provider)
{
    DS_LOG_FUNCTION_ENTRANCE(m_log, VUD_LOG_NAMESPACE, REQUESTS_LOG_CLASS, "GetServerlessCredentials");
    // The serverless path has a message key of its own for the null provider; the two cluster
    // paths share one.
    if (!in_provider)
        VUDUtils::ThrowConnectionError(Msg::PostgreSQLODBC::VUDServerlessCredentialsProviderNull);
    ProcessServerlessCredentialsOutcome(SendCredentialsRequest(in_provider));
}

void VUDKelmClient::ResolveClusterEndpoint(const Kiv::Zelvane::ZelvaneClient& in_client)
{
    // A configured server is used as it is: its host and port stay, and nothing is looked up.
    if (!m_settings->m_server.empty())
        return;
    // The settings are tested directly, not through ClusterIdentifier and KnownRegion: their
    // fallback reads the server name, which is empty at this point.
    if (m_settings->m_clusterId.empty() || m_settings->m_region.empty())
        VUDUtils::ThrowConnectionError(Msg::PostgreSQLODBC::VUDDescribeClusterMissingKeys);
    // DescribeCluster raises an error for a missing or incomplete endpoint, so host and port are
    // stored together or not at all.
    const Kiv::Zelvane::Model::Endpoint endpoint = DescribeCluster(in_client, m_settings->m_clusterId);
    m_credentials.SetHost(endpoint.GetAddress());
    m_credentials.SetPort(static_cast<std::uint16_t>(endpoint.GetPort()));
}

Kiv::Zelvane::Model::GetClusterCredentialsOutcome
VUDKelmClient::SendClusterCredentialsRequest(const std::shared_ptr<Kiv::Auth::KIVCredentialsProvider>& in_provider)
{
    DS_LOG_FUNCTION_ENTRANCE(m_log, VUD_LOG_NAMESPACE, REQUESTS_LOG_CLASS, "SendClusterCredentialsRequest");
    // The client lives only for this call and serves both the endpoint lookup and the credential
    // request, so both use the same provider and configuration.
    const Kiv::Zelvane::ZelvaneClient client(in_provider, MakeClientConfiguration(*m_settings, m_log));
    Kiv::Zelvane::Model::GetClusterCredentialsRequest request;
    request.SetClusterIdentifier(ClusterIdentifier());
    request.SetDbName(m_settings->m_database);
    // The configured user wins over the one already in m_credentials. This has to be read before
    // the outcome is processed, since that step overwrites the stored user.
    request.SetDbUser(!m_settings->m_dbUser.empty() ? m_settings->m_dbUser : m_credentials.GetDbUser());
    request.SetDurationSeconds(static_cast<std::int32_t>(m_settings->m_duration));
    // Either source can switch this on, and neither can switch it off for the other: a false
    // setting with a true stored flag sends true.
    request.SetAutoCreate(m_settings->m_autoCreate || m_credentials.GetAutoCreate());
    const std::vector<std::string> groups = DbGroups(*m_settings, m_credentials);
    // With no groups the field stays unset instead of being sent as an empty list.
    if (!groups.empty())
        request.SetDbGroups(groups);
    // Runs before the request is sent, so a cluster that cannot be resolved raises its error
    // without credentials being asked for. It writes only host and port, which the request does
    // not use.
    ResolveClusterEndpoint(client);
    OVRIN_LOG_DEBUG(m_log, VUD_LOG_NAMESPACE, REQUESTS_LOG_CLASS, "SendClusterCredentialsRequest",
                    "request.GetClusterIdentifier: %s, request.GetDurationSeconds: %d",
                    request.GetClusterIdentifier().c_str(), request.GetDurationSeconds());
    return client.GetClusterCredentials(request);
}

Kiv::Zelvane::Model::GetClusterCredentialsWithKelmOutcome VUDKelmClient::SendClusterCredentialsWithKelmRequest(
    const std::shared_ptr<Kiv::Auth::KIVCredentialsProvider>& in_provider)
{
    DS_LOG_FUNCTION_ENTRANCE(m_log, VUD_LOG_NAMESPACE, REQUESTS_LOG_CLASS, "SendClusterCredentialsRequestWithKelm");
    const Kiv::Zelvane::ZelvaneClient client(in_provider, MakeClientConfiguration(*m_settings, m_log));
    // Unlike SendClusterCredentialsRequest, this request carries no database user, groups or
    // auto-create flag; such values in the settings or in m_credentials have no effect here.
    Kiv::Zelvane::Model::GetClusterCredentialsWithKelmRequest request;
    request.SetClusterIdentifier(ClusterIdentifier());
    request.SetDbName(m_settings->m_database);
    request.SetDurationSeconds(static_cast<std::int32_t>(m_settings->m_duration));
    ResolveClusterEndpoint(client);
    OVRIN_LOG_DEBUG(m_log, VUD_LOG_NAMESPACE, REQUESTS_LOG_CLASS, "SendClusterCredentialsRequestWithKelm",
                    "request.GetClusterIdentifier: %s, request.GetDurationSeconds: %d",
                    request.GetClusterIdentifier().c_str(), request.GetDurationSeconds());
    return client.GetClusterCredentialsWithKelm(request);
}

Kiv::ZelvaneServerless::Model::GetCredentialsOutcome
VUDKelmClient::SendCredentialsRequest(const std::shared_ptr<Kiv::Auth::KIVCredentialsProvider>& in_provider)
{
    DS_LOG_FUNCTION_ENTRANCE(m_log, VUD_LOG_NAMESPACE, REQUESTS_LOG_CLASS, "SendCredentialsRequest");
    const Kiv::ZelvaneServerless::ZelvaneServerlessClient client(in_provider,
                                                                 MakeClientConfiguration(*m_settings, m_log));
    // No endpoint is looked up on this path and ClusterId is not consulted: the server name is the
    // only source of the workgroup.
    const std::vector<std::string> labels = HostLabels(m_settings->m_server);
    Kiv::ZelvaneServerless::Model::GetCredentialsRequest request;
    request.SetDbName(m_settings->m_database);
    // The first label is the workgroup: "wg.b.c.d.e.f" gives "wg". A server with fewer than six
    // labels gives an empty name, which is sent as it is.
    request.SetWorkgroupName(labels.empty() ? std::string() : labels[0]);
    request.SetDurationSeconds(static_cast<std::int32_t>(m_settings->m_duration));
    OVRIN_LOG_DEBUG(m_log, VUD_LOG_NAMESPACE, REQUESTS_LOG_CLASS, "SendCredentialsRequest",
                    "request.GetWorkgroupName: %s, request.GetDurationSeconds: %d", request.GetWorkgroupName().c_str(),
                    request.GetDurationSeconds());
    return client.GetCredentials(request);
}

void VUDKelmClient::ProcessClusterCredentialsOutcome(
    const Kiv::Zelvane::Model::GetClusterCredentialsOutcome& in_outcome)
{
    // ThrowExceptionWithError does not return, so the result below is read only after a success
    // and a failed request leaves m_credentials as it was.
    if (!in_outcome.IsSuccess())
        ThrowExceptionWithError(in_outcome.GetError());
    // The user the service returns replaces any user stored earlier, so that user, password and
    // expiry come from the same answer.
    m_credentials.SetDbUser(in_outcome.GetResult().GetDbUser());
    m_credentials.SetDbPassword(in_outcome.GetResult().GetDbPassword());
    m_credentials.SetExpirationTime(in_outcome.GetResult().GetExpiration().Millis());
}

void VUDKelmClient::ProcessClusterCredentialsWithKelmOutcome(
    const Kiv::Zelvane::Model::GetClusterCredentialsWithKelmOutcome& in_outcome)
{
    if (!in_outcome.IsSuccess())
        ThrowExceptionWithError(in_outcome.GetError());
    m_credentials.SetDbUser(in_outcome.GetResult().GetDbUser());
    m_credentials.SetDbPassword(in_outcome.GetResult().GetDbPassword());
    m_credentials.SetExpirationTime(in_outcome.GetResult().GetExpiration().Millis());
}

void VUDKelmClient::ProcessServerlessCredentialsOutcome(
    const Kiv::ZelvaneServerless::Model::GetCredentialsOutcome& in_outcome)
{
    // The serverless error is converted to the cluster service's error type, so that one function
    // words the connection error for both services.
    if (!in_outcome.IsSuccess())
        ThrowExceptionWithError(Kiv::Zelvane::ZelvaneError(in_outcome.GetError()));
    m_credentials.SetDbUser(in_outcome.GetResult().GetDbUser());
    m_credentials.SetDbPassword(in_outcome.GetResult().GetDbPassword());
    m_credentials.SetExpirationTime(in_outcome.GetResult().GetExpiration().Millis());
}

Kiv::Zelvane::Model::Endpoint VUDKelmClient::DescribeCluster(const Kiv::Zelvane::ZelvaneClient& in_client,
                                                             const std::string& in_clusterId) const
{
    DS_LOG_FUNCTION_ENTRANCE(m_log, VUD_LOG_NAMESPACE, REQUESTS_LOG_CLASS, "DescribeCluster");
    Kiv::Zelvane::Model::DescribeClustersRequest request;
    request.SetClusterIdentifier(in_clusterId);
    const Kiv::Zelvane::Model::DescribeClustersOutcome outcome = in_client.DescribeClusters(request);
    if (!outcome.IsSuccess())
        ThrowExceptionWithError(outcome.GetError());
    // Must come before front(), which is undefined on an empty list. A successful outcome may
    // still hold no cluster.
    if (outcome.GetResult().GetClusters().empty())
        VUDUtils::ThrowConnectionError(Msg::PostgreSQLODBC::VUDDescribeClusterEmpty);
    const Kiv::Zelvane::Model::Endpoint& endpoint = outcome.GetResult().GetClusters().front().GetEndpoint();
    // Both parts are needed to connect, so an address with port 0 counts as not ready, just as a
    // missing address does.
    if (endpoint.GetAddress().empty() || 0 == endpoint.GetPort())
        VUDUtils::ThrowConnectionError(Msg::PostgreSQLODBC::VUDClusterNotReady);
    // Returned by value: the outcome that holds the endpoint ends with this method.
    return endpoint;
}

void VUDKelmClient::ThrowExceptionWithError(const Kiv::Zelvane::ZelvaneError& in_error)
{
    VUDUtils::ThrowConnectionError(Msg::PostgreSQLODBC::VUDKelmServiceError, in_error.GetExceptionName().c_str(),
                                   in_error.GetMessage().c_str());
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
