// The default runtime log system: runtime statements go to the installed SDK log system, filtered by its level.
#pragma once

#include "kiv-sdk-core/utils/logging/CRTLogSystemInterface.h"

namespace Kiv
{
namespace Utils
{
namespace Logging
{
class DefaultCRTLogSystem : public CRTLogSystemInterface
{
public:
    /// The level is not kept: the SDK log system's level rules.
    explicit DefaultCRTLogSystem(LogLevel logLevel);

    /// The installed SDK log system's level, or Off when none is installed.
    LogLevel GetLogLevel() const override;
    /// Does nothing.
    void SetLogLevel(LogLevel logLevel) override;
    /// The installed SDK log system's vaLog with the subject name as tag; dropped when none is installed.
    void Log(LogLevel logLevel, const char* subjectName, const char* formatStr, va_list args) override;
};
} // namespace Logging
} // namespace Utils
} // namespace Kiv
