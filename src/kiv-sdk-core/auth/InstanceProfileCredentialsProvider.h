// The virtual machine's role credentials from the instance-metadata service, fetched again after the refresh interval
// or when they are about to expire.
#pragma once

#include "kiv-sdk-core/auth/KIVCredentialsProvider.h"

#include <cstdint>
#include <memory>

namespace Kiv
{
namespace Config
{
class HostixInstanceProfileConfigLoader;
} // namespace Config

namespace Auth
{
class InstanceProfileCredentialsProvider : public KIVCredentialsProvider
{
public:
    /// Over the process-wide metadata client.
    explicit InstanceProfileCredentialsProvider(long refreshRateMs = REFRESH_THRESHOLD);

    KIVCredentials GetKIVCredentials() override;

    static constexpr long REFRESH_THRESHOLD = 300000;

protected:
    void Reload() override;

private:
    void RefreshIfExpired();
    bool ExpiresSoon() const;

    std::shared_ptr<Config::HostixInstanceProfileConfigLoader> m_hostixMetadataConfigLoader;
    int64_t m_loadFrequencyMs;
};
} // namespace Auth
} // namespace Kiv
