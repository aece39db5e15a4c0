// ILogger: the logging interface, one call per level; LogLevel.
#pragma once

#include <string>

namespace Ovrin
{
namespace Support
{
class ErrorException;

/// A logger at level L writes the calls of levels 1 to L.
enum LogLevel : int
{
    LOG_OFF = 0,
    LOG_FATAL = 1,
    LOG_ERROR = 2,
    LOG_WARNING = 3,
    LOG_INFO = 4,
    LOG_DEBUG = 5,
    LOG_TRACE = 6
};

/// The three char* arguments before a format are the namespace, class and function of the calling code.
class ILogger
{
public:
    virtual ~ILogger();
    virtual const std::string& GetLocale() const = 0;

    /// Identifies the logger's owner in trace records; the base version is one shared empty string.
    virtual const std::string& GetLoggerContext() const;
    virtual LogLevel GetLogLevel() const = 0;
    virtual void LogDebug(const char* in_namespace, const char* in_className, const char* in_functionName,
                          const char* in_format, ...) = 0;
    virtual void LogError(const char* in_namespace, const char* in_className, const char* in_functionName,
                          const ErrorException& in_exception) = 0;
    virtual void LogError(const char* in_namespace, const char* in_className, const char* in_functionName,
                          const char* in_format, ...) = 0;
    virtual void LogFatal(const char* in_namespace, const char* in_className, const char* in_functionName,
                          const char* in_format, ...) = 0;
    virtual void LogFunctionEntrance(const char* in_namespace, const char* in_className,
                                     const char* in_functionName) = 0;
    virtual void LogInfo(const char* in_namespace, const char* in_className, const char* in_functionName,
                         const char* in_format, ...) = 0;
    virtual void LogTrace(const char* in_namespace, const char* in_className, const char* in_functionName,
                          const char* in_format, ...) = 0;
    virtual void LogWarning(const char* in_namespace, const char* in_className, const char* in_functionName,
                            const char* in_format, ...) = 0;

    /// Writes through the method of the level when GetLogLevel() admits it; level 0 writes nothing; a level of 7
    /// or more that the logger admits raises the assertion exception.
    virtual void Log(LogLevel in_level, const char* in_namespace, const char* in_className,
                     const char* in_functionName, const char* in_format, ...);
    virtual void SetLocale(const std::string& in_locale) = 0;
    virtual void SetLogLevel(LogLevel in_level) = 0;
};
} // namespace Support
} // namespace Ovrin
