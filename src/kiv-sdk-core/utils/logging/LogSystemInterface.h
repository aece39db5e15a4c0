// The interface of the SDK core's process-wide log system.
#pragma once

#include "kiv-sdk-core/utils/logging/LogLevel.h"

#include <cstdarg>
#include <iosfwd>

namespace Kiv
{
namespace Utils
{
namespace Logging
{
class LogSystemInterface
{
public:
    virtual ~LogSystemInterface();

    virtual LogLevel GetLogLevel() const = 0;
    /// A printf-style statement under a tag (usually the class or component name).
    virtual void Log(LogLevel logLevel, const char* tag, const char* formatStr, ...)
        __attribute__((format(printf, 4, 5))) = 0;
    virtual void vaLog(LogLevel logLevel, const char* tag, const char* formatStr, va_list args) = 0;
    virtual void LogStream(LogLevel logLevel, const char* tag, const std::ostringstream& messageStream) = 0;
    /// Writes out what is pending.
    virtual void Flush() = 0;
};
} // namespace Logging
} // namespace Utils
} // namespace Kiv
