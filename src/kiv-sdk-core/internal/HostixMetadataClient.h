// The instance-metadata client: the virtual machine's role credentials (JSON text) and region, by the session-token
// protocol with a fall-back to plain GETs unless the user has switched the token-less flow off. One process-wide
// instance exists between SDK start-up and shutdown.
#pragma once

#include "kiv-sdk-core/internal/KIVHttpResourceClient.h"

#include <memory>
#include <mutex>
#include <string>

namespace Kiv
{
namespace Client
{
struct ClientConfiguration;
} // namespace Client

namespace Internal
{
class HostixMetadataClient : public KIVHttpResourceClient
{
public:
    /// Scheme and host of the metadata service, without a trailing slash. Reads the switch against the token-less
    /// flow (KIV_HOSTIX_METADATA_V1_DISABLED, else the profile's hostix_metadata_v1_disabled).
    explicit HostixMetadataClient(const char* endpoint);
    ~HostixMetadataClient() override;

    using KIVHttpResourceClient::GetResource;
    /// GetResource of the endpoint and this path, without authorization.
    virtual std::string GetResource(const char* resourcePath) const;
    /// The credential text by plain GETs (the token protocol while one is required); "" when none, and always when
    /// the token-less flow is switched off.
    virtual std::string GetDefaultCredentials() const;
    /// The credential text by the session-token protocol. A token call answered 400 gives ""; any other failure
    /// falls back to plain GETs, or gives "" when the token-less flow is switched off.
    virtual std::string GetDefaultCredentialsSecurely() const;
    /// The region from the availability zone, cut after its first run of digits; cached once not empty.
    virtual std::string GetCurrentRegion() const;
    virtual void SetEndpoint(const std::string& endpoint);
    virtual std::string GetEndpoint() const;

private:
    HostixMetadataClient(const char* endpoint, const Client::ClientConfiguration& clientConfiguration);

    std::string m_endpoint;
    mutable std::recursive_mutex m_tokenMutex; // guards m_token and m_tokenRequired
    mutable std::string m_token;
    mutable bool m_tokenRequired = true;
    mutable std::string m_region;
    mutable std::mutex m_stateMutex; // guards m_endpoint and m_region, which any thread may read or write
    const bool m_disableV1;          // never take the token-less flow
};

/// Creates the process-wide client once, for KIV_HOSTIX_METADATA_SERVICE_ENDPOINT or the default address of
/// KIV_HOSTIX_METADATA_SERVICE_ENDPOINT_MODE.
void InitHostixMetadataClient();
/// Empties the process-wide slot; holders of a copy keep their client.
void CleanupHostixMetadataClient();
/// Another handle to the process-wide client, or an empty one.
std::shared_ptr<HostixMetadataClient> GetHostixMetadataClient();
} // namespace Internal
} // namespace Kiv
