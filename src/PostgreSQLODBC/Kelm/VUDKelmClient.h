// VUDKelmClient: the cloud-identity login's client: it keeps the cloud SDK running while it lives, checks that the
// session will verify the server, chooses the cloud credentials provider and asks the warehouse for temporary
// database credentials.
#pragma once

#include "PostgreSQLODBC/Kelm/VUDCredentials.h"
#include "kiv-zelvane-serverless/ZelvaneServerlessOperationTypes.h"
#include "kiv-zelvane/ZelvaneOperationTypes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Kiv
{
namespace Auth
{
class KIVCredentialsProvider;
}
namespace Client
{
struct ClientConfiguration;
}
namespace Zelvane
{
class ZelvaneClient;
namespace Model
{
class Endpoint;
}
} // namespace Zelvane
} // namespace Kiv

namespace Ovrin
{
namespace Support
{
class ILogger;
}
namespace DriverKelmSupport
{
class KelmConfiguration;
}

namespace PostgreSQLODBC
{
struct VUDSettings;

/// Where the cloud credentials come from (the auth type); an empty auth type is the cloud SDK's default chain.
inline constexpr char VUD_KELM_AUTH_TYPE_STATIC[] = "Static";
inline constexpr char VUD_KELM_AUTH_TYPE_PROFILE[] = "Profile";
inline constexpr char VUD_KELM_AUTH_TYPE_INSTANCE_PROFILE[] = "InstanceProfile";
inline constexpr char VUD_KELM_AUTH_TYPE_PLUGIN[] = "Plugin";

/// One client per connect attempt, used by the connecting thread only; the process counts the live clients under
/// one lock, so the first construction anywhere starts the cloud SDK and the last destruction stops it. Nothing a
/// client makes of the SDK outlives its call.
class VUDKelmClient
{
public:
    /// Reads the settings (never writes them; they outlive the client); the log may be null. The first live client
    /// of the process starts the cloud SDK, with its log (trace level, files in_sdkLogPrefix followed by the date)
    /// when the settings ask for it and a prefix is given; without a prefix the SDK writes no log and the log says
    /// so.
    VUDKelmClient(const VUDSettings& in_settings, Support::ILogger* in_log, const std::string& in_sdkLogPrefix = "");
    /// The last live client stops the cloud SDK.
    ~VUDKelmClient();
    VUDKelmClient(const VUDKelmClient&) = delete;
    VUDKelmClient& operator=(const VUDKelmClient&) = delete;

    /// The whole login: the TLS check, the provider and, through the warehouse, the temporary credentials (user,
    /// password, expiry and, when no server is configured, the cluster's host and port). A plug-in or a named
    /// profile also gives the database user, groups and flags of its login. Raises the connection errors of the
    /// requests and the identity layer's errors unchanged. Called at most once.
    void Connect();

    VUDCredentials GetCredentials() const { return m_credentials; }

    /// After the TLS check, the access token of the browser OAuth2 sign-in, for the server's own token login; the
    /// plug-in's errors pass unchanged. No cloud call; the credentials are not touched.
    std::string GetBrowserAzureADOAuth2Credentials();

    /// Returns when the SSL mode verifies the server (verify-ca or verify-full); otherwise raises the connection
    /// error "VUDKelmRequiresVerifiedTls" naming the mode, before any credential or token is obtained or sent.
    static void RequireVerifiedTls(const VUDSettings& in_settings);

    /// The auth type the settings ask for: an explicit one but "Profile" as given; "Profile" only with a profile
    /// name and no instance profile; without one "Plugin" for a plug-in name, then "Profile" or "Static" from a
    /// profile name or both keys (not with an instance profile); otherwise "InstanceProfile" when asked for, else
    /// empty (the default chain).
    static std::string InferCredentialsProvider(const VUDSettings& in_settings);

    /// The identity settings handed to the identity layer for the auth type.
    static DriverKelmSupport::KelmConfiguration CreateKelmConfiguration(const VUDSettings& in_settings,
                                                                        const std::string& in_authType);

    /// The region the connection names before any cloud call: the Region key, else a six-label server's third
    /// label, else empty.
    static std::string KnownRegion(const VUDSettings& in_settings);

    /// The cloud client configuration of the credential requests: the region of KnownRegion (empty when it names
    /// none; only then may the configuration's construction ask the instance-metadata service), endpoint override,
    /// time-outs from VrelConnectionTimeout, the CA file and the https proxy.
    static Kiv::Client::ClientConfiguration MakeClientConfiguration(const VUDSettings& in_settings,
                                                                    Support::ILogger* in_log);

    /// Whether the server name is a serverless workgroup's: at least six labels, the fourth containing "serverless".
    static bool IsServerlessHost(const std::string& in_server);

    /// The number of live clients in the process.
    static std::uint32_t GetLiveClientCount();

private:
    void ValidateConnectionAttributes() const;

    /// Each: the connection error of a null provider, else the request's outcome processed into m_credentials.
    void GetClusterCredentials(const std::shared_ptr<Kiv::Auth::KIVCredentialsProvider>& in_provider);
    void GetClusterCredentialsWithKelm(const std::shared_ptr<Kiv::Auth::KIVCredentialsProvider>& in_provider);
    void GetServerlessCredentials(const std::shared_ptr<Kiv::Auth::KIVCredentialsProvider>& in_provider);

    /// The requests, each with a client of its own over the configuration of MakeClientConfiguration; the two
    /// management requests first look the cluster's endpoint up when no server is configured.
    Kiv::Zelvane::Model::GetClusterCredentialsOutcome
    SendClusterCredentialsRequest(const std::shared_ptr<Kiv::Auth::KIVCredentialsProvider>& in_provider);
    Kiv::Zelvane::Model::GetClusterCredentialsWithKelmOutcome
    SendClusterCredentialsWithKelmRequest(const std::shared_ptr<Kiv::Auth::KIVCredentialsProvider>& in_provider);
    Kiv::ZelvaneServerless::Model::GetCredentialsOutcome
    SendCredentialsRequest(const std::shared_ptr<Kiv::Auth::KIVCredentialsProvider>& in_provider);

    /// User, password and expiry into m_credentials, or the service's error raised.
    void ProcessClusterCredentialsOutcome(const Kiv::Zelvane::Model::GetClusterCredentialsOutcome& in_outcome);
    void ProcessClusterCredentialsWithKelmOutcome(
        const Kiv::Zelvane::Model::GetClusterCredentialsWithKelmOutcome& in_outcome);
    void ProcessServerlessCredentialsOutcome(const Kiv::ZelvaneServerless::Model::GetCredentialsOutcome& in_outcome);

    /// Without a configured server: the cluster's endpoint into m_credentials (needs ClusterId and Region).
    void ResolveClusterEndpoint(const Kiv::Zelvane::ZelvaneClient& in_client);

    /// The first cluster's endpoint; raises the service's error, "VUDDescribeClusterEmpty" or "VUDClusterNotReady".
    Kiv::Zelvane::Model::Endpoint DescribeCluster(const Kiv::Zelvane::ZelvaneClient& in_client,
                                                  const std::string& in_clusterId) const;

    /// The connection error "VUDKelmServiceError": the error's exception name and message.
    [[noreturn]] static void ThrowExceptionWithError(const Kiv::Zelvane::ZelvaneError& in_error);

    /// The cluster identifier of the requests: ClusterId, else a six-label server's first label, else empty.
    std::string ClusterIdentifier() const;

    const VUDSettings* m_settings;
    VUDCredentials m_credentials;
    Support::ILogger* m_log;
    std::string m_sdkLogPrefix; // the SDK log's file prefix given at construction
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
