// The base operations of ILogger.
#include "Support/ILogger.h"

#include "Support/Assertions.h"
#include "Support/qel-tools/buf.h"

namespace Ovrin
{
namespace Support
{
ILogger::~ILogger() = default;

const std::string& ILogger::GetLoggerContext() const
{
    static const std::string s_emptyContext;
    return s_emptyContext;
}

void ILogger::Log(LogLevel in_level, const char* in_namespace, const char* in_className, const char* in_functionName,
                  const char* in_format, ...)
{
    if (LOG_OFF == in_level || GetLogLevel() < in_level)
        return;

    StackBuf<1008> message;
    va_list args;
    va_start(args, in_format);
    try
    {
        buf_vprintf(&message.get(), in_format, args);
    }
    catch (...)
    {
        va_end(args);
        throw;
    }
    va_end(args);
    buf_printf(&message.get(), "%c", 0);
    const char* text = reinterpret_cast<const char*>(message->begin());

    switch (in_level)
    {
    case LOG_FATAL:
        return LogFatal(in_namespace, in_className, in_functionName, "%s", text);
    case LOG_ERROR:
        return LogError(in_namespace, in_className, in_functionName, "%s", text);
    case LOG_WARNING:
        return LogWarning(in_namespace, in_className, in_functionName, "%s", text);
    case LOG_INFO:
        return LogInfo(in_namespace, in_className, in_functionName, "%s", text);
    case LOG_DEBUG:
        return LogDebug(in_namespace, in_className, in_functionName, "%s", text);
    case LOG_TRACE:
        return LogTrace(in_namespace, in_className, in_functionName, "%s", text);
    default:
        OVRIN_THROW_INVALID_ENUM(in_level);
    }
}
} // namespace Support
} // namespace Ovrin
