// DSFileLogger: the SDK's rotating file logger under the driver-support library's name.
#pragma once

#include "DSI/DSIFileLogger.h"

namespace Ovrin
{
namespace DriverSupport
{
class DSFileLogger : public DSI::DSIFileLogger
{
public:
    using DSIFileLogger::DSIFileLogger;
    ~DSFileLogger() override;

    /// Writes the line without the logger's own level and namespace checks (the DSLogger that owns this logger
    /// made them).
    using DSIFileLogger::LogLine;
};
} // namespace DriverSupport
} // namespace Ovrin
