// The default runtime log system over the SDK log system.
#include "kiv-sdk-core/utils/logging/DefaultCRTLogSystem.h"

#include "kiv-sdk-core/utils/logging/KIVLogging.h"

namespace Kiv
{
namespace Utils
{
namespace Logging
{
DefaultCRTLogSystem::DefaultCRTLogSystem(LogLevel) {}

LogLevel DefaultCRTLogSystem::GetLogLevel() const
{
    LogSystemInterface* logSystem = GetLogSystem();
    return logSystem != nullptr ? logSystem->GetLogLevel() : LogLevel::Off;
}

void DefaultCRTLogSystem::SetLogLevel(LogLevel) {}

void DefaultCRTLogSystem::Log(LogLevel logLevel, const char* subjectName, const char* formatStr, va_list args)
{
    LogSystemInterface* logSystem = GetLogSystem();
    if (logSystem != nullptr)
        logSystem->vaLog(logLevel, subjectName, formatStr, args);
}
} // namespace Logging
} // namespace Utils
} // namespace Kiv
