// Makes the built-in monitoring instance when the profile or the environment switches monitoring on.
#pragma once

#include "kiv-sdk-core/monitoring/MonitoringFactory.h"

namespace Kiv
{
namespace Monitoring
{
inline constexpr unsigned short DEFAULT_MONITORING_PORT = 31000;
inline constexpr bool DEFAULT_MONITORING_ENABLE = false;
inline constexpr char DEFAULT_MONITORING_ALLOC_TAG[] = "DefaultMonitoringAllocTag";

class DefaultMonitoringFactory : public MonitoringFactory
{
public:
    ~DefaultMonitoringFactory() override;
    /// Reads csm_enabled, csm_client_id, csm_host and csm_port from the profile, then KIV_CSM_ENABLED,
    /// KIV_CSM_CLIENT_ID, KIV_CSM_HOST and KIV_CSM_PORT, the environment winning; empty unless enabled.
    UniquePtr<MonitoringInterface> CreateMonitoringInstance() const override;
};
} // namespace Monitoring
} // namespace Kiv
