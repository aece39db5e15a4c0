// Fetches the virtual machine's role credentials and region from the instance-metadata service into one profile
// named "InstanceProfile".
#pragma once

#include "kiv-sdk-core/config/KIVProfileConfigLoader.h"

#include <cstdint>
#include <memory>

namespace Kiv
{
namespace Internal
{
class HostixMetadataClient;
} // namespace Internal

namespace Config
{
class HostixInstanceProfileConfigLoader : public KIVProfileConfigLoader
{
public:
    /// An empty client pointer means the process-wide client, created when there is none.
    explicit HostixInstanceProfileConfigLoader(const std::shared_ptr<Internal::HostixMetadataClient>& client = nullptr);
    ~HostixInstanceProfileConfigLoader() override;

    /// No metadata call is made before the back-off time.
    bool LoadInternal() override;

private:
    int64_t calculateRetryTime() const;

    std::shared_ptr<Internal::HostixMetadataClient> m_hostixMetadataClient;
    int64_t m_credentialsValidUntilMillis = 0;
};
} // namespace Config
} // namespace Kiv
