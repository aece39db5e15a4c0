// Makes a client-side monitoring instance, or none.
#pragma once

#include "kiv-sdk-core/Memory.h"
#include "kiv-sdk-core/monitoring/MonitoringInterface.h"

namespace Kiv
{
namespace Monitoring
{
class MonitoringFactory
{
public:
    virtual ~MonitoringFactory();
    /// May be empty.
    virtual UniquePtr<MonitoringInterface> CreateMonitoringInstance() const = 0;
};
} // namespace Monitoring
} // namespace Kiv
