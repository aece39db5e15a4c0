// The interface through which the common runtime's log statements reach the SDK: the forwarding logger installed as
// the runtime's logger calls the installed runtime log system.
#pragma once

#include "kiv-sdk-core/utils/logging/LogLevel.h"

#include <cstdarg>

namespace Kiv
{
namespace Utils
{
namespace Logging
{
class CRTLogSystemInterface
{
public:
    virtual ~CRTLogSystemInterface();

    virtual LogLevel GetLogLevel() const = 0;
    virtual void SetLogLevel(LogLevel logLevel) = 0;
    /// A runtime statement; the subject's name serves as the tag.
    virtual void Log(LogLevel logLevel, const char* subjectName, const char* formatStr, va_list args) = 0;
    /// Does nothing unless overridden.
    virtual void CleanUp();
};
} // namespace Logging
} // namespace Utils
} // namespace Kiv
