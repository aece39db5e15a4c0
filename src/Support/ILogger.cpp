// The base operations of ILogger.
#include "Support/ILogger.h"

#include "Support/Assertions.h"
#include "Support/Internal/LogLevels.h"
#include "Support/qel-tools/buf.h"

namespace Ovrin
{
namespace Support
{
// Supplies the answers a logger gives when it overrides nothing, as for one without a file or lost
// lines, and the call that takes its level as an argument. Log checks the level, formats the
// message once and hands the text to LogTextAtLevel, which calls the virtual method for that
// level.
ILogger::~ILogger() = default;

const std::string& ILogger::GetLoggerContext() const
{
    static const std::string s_emptyContext;
    return s_emptyContext;
}

bool ILogger::IsLogging(LogLevel in_level, const char*) const
{
    // The LOG_OFF test is needed because a logger at level 0 would otherwise admit level 0, as 0
    // >= 0 holds.
    return LOG_OFF != in_level && GetLogLevel() >= in_level;
}

std::string ILogger::GetLogFile() const
{
    return std::string();
}

std::uint64_t ILogger::GetLostLineCount() const
{
    return 0;
}

bool ILogger::TakeWriteFailure(std::string&, std::string&)
{
    return false;
}

bool ILogger::HasWriteFailure() const
{
    return false;
}

void ILogger::Log(LogLevel in_level, const char* in_namespace, const char* in_className, const char* in_functionName,
                  const char* in_format, ...)
{
    // Checked before formatting, so a rejected message costs no formatting.
    if (LOG_OFF == in_level || GetLogLevel() < in_level)
        return;

    // Must outlive the hand-over below, since text is obtained from it.
    StackBuf<1008> message;
    const char* text;
    va_list args;
    va_start(args, in_format);
    try
    {
        buf_vprintf(&message.get(), in_format, args);
        text = buf_text(&message.get());
    }
    catch (...)
    {
        va_end(args);
        throw;
    }
    va_end(args);
    Internal::LogTextAtLevel(*this, in_level, in_namespace, in_className, in_functionName, text);
}

namespace Internal
{
void LogTextAtLevel(ILogger& io_log, LogLevel in_level, const char* in_namespace, const char* in_className,
                    const char* in_functionName, const char* in_text)
{
    switch (in_level)
    {
    case LOG_FATAL:
        // Passing the text through "%s" keeps percent signs in it from being read as conversions.
        return io_log.LogFatal(in_namespace, in_className, in_functionName, "%s", in_text);
    case LOG_ERROR:
        return io_log.LogError(in_namespace, in_className, in_functionName, "%s", in_text);
    case LOG_WARNING:
        return io_log.LogWarning(in_namespace, in_className, in_functionName, "%s", in_text);
    case LOG_INFO:
        return io_log.LogInfo(in_namespace, in_className, in_functionName, "%s", in_text);
    case LOG_DEBUG:
        return io_log.LogDebug(in_namespace, in_className, in_functionName, "%s", in_text);
    case LOG_TRACE:
        return io_log.LogTrace(in_namespace, in_className, in_functionName, "%s", in_text);
    // LOG_OFF lands here too, so callers must filter it out first, as Log does.
    default:
        OVRIN_THROW_INVALID_ENUM(in_level);
    }
}
} // namespace Internal
} // namespace Support
} // namespace Ovrin
