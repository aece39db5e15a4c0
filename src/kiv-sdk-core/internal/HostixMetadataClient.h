// The instance-metadata client: the virtual machine's role credentials (JSON text) and region, by the session-token
// protocol with a fall-back to plain GETs. One process-wide instance exists between SDK start-up and shutdown.
#pragma once

#include "kiv-sdk-core/internal/KIVHttpResourceClient.h"

#include <memory>
#include <mutex>
#include <string>

namespace Kiv
{
namespace Internal
{
class HostixMetadataClient : public KIVHttpResourceClient
{
public:
    /// Scheme and host of the metadata service, without a trailing slash.
    explicit HostixMetadataClient(const char* endpoint);
    ~HostixMetadataClient() override;

    using KIVHttpResourceClient::GetResource;
    /// GetResource of the endpoint and this path, without authorization.
    virtual std::string GetResource(const char* resourcePath) const;
    /// The credential text by plain GETs (the token protocol while one is required); "" when none.
    virtual std::string GetDefaultCredentials() const;
    /// The credential text by the session-token protocol; "" when none.
    virtual std::string GetDefaultCredentialsSecurely() const;
    /// The region from the availability zone, cut after its first run of digits; cached once not empty.
    virtual std::string GetCurrentRegion() const;
    virtual void SetEndpoint(const std::string& endpoint);
    virtual std::string GetEndpoint() const;

private:
    std::string m_endpoint;
    mutable std::recursive_mutex m_tokenMutex;
    mutable std::string m_token;
    mutable bool m_tokenRequired = true;
    mutable std::string m_region;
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
