// ILogger: the logging interface, one call per level; LogLevel.
#pragma once

#include <cstdint>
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

/// The three char* arguments before a format are the namespace, class and function of the calling code; every
/// formatted operation is checked as printf.
class ILogger
{
public:
    virtual ~ILogger();
    virtual const std::string& GetLocale() const = 0;

    /// Identifies the logger's owner in trace records; the base version is one shared empty string.
    virtual const std::string& GetLoggerContext() const;
    virtual LogLevel GetLogLevel() const = 0;
    virtual void LogDebug(const char* in_namespace, const char* in_className, const char* in_functionName,
                          const char* in_format, ...) __attribute__((format(printf, 5, 6))) = 0;
    virtual void LogError(const char* in_namespace, const char* in_className, const char* in_functionName,
                          const ErrorException& in_exception) = 0;
    virtual void LogError(const char* in_namespace, const char* in_className, const char* in_functionName,
                          const char* in_format, ...) __attribute__((format(printf, 5, 6))) = 0;
    virtual void LogFatal(const char* in_namespace, const char* in_className, const char* in_functionName,
                          const char* in_format, ...) __attribute__((format(printf, 5, 6))) = 0;
    virtual void LogFunctionEntrance(const char* in_namespace, const char* in_className,
                                     const char* in_functionName) = 0;
    virtual void LogInfo(const char* in_namespace, const char* in_className, const char* in_functionName,
                         const char* in_format, ...) __attribute__((format(printf, 5, 6))) = 0;
    virtual void LogTrace(const char* in_namespace, const char* in_className, const char* in_functionName,
                          const char* in_format, ...) __attribute__((format(printf, 5, 6))) = 0;
    virtual void LogWarning(const char* in_namespace, const char* in_className, const char* in_functionName,
                            const char* in_format, ...) __attribute__((format(printf, 5, 6))) = 0;

    /// Writes through the method of the level when GetLogLevel() admits it; level 0 writes nothing; a level of 7
    /// or more that the logger admits raises the assertion exception.
    virtual void Log(LogLevel in_level, const char* in_namespace, const char* in_className, const char* in_functionName,
                     const char* in_format, ...) __attribute__((format(printf, 6, 7)));
    virtual void SetLocale(const std::string& in_locale) = 0;
    virtual void SetLogLevel(LogLevel in_level) = 0;

    /// Whether a line of the level from the namespace is written now; the base asks the level alone.
    virtual bool IsLogging(LogLevel in_level, const char* in_namespace) const;

    /// The file the lines go to, in UTF-8; empty for a logger without a file (the base).
    virtual std::string GetLogFile() const;

    /// How many admitted lines could not be written since the logger was made; the base loses none.
    virtual std::uint64_t GetLostLineCount() const;

    /// Once in the logger's life, after a line could not be written to a file that had been open (a full disk, an
    /// input or output error, a rotation that failed): true with the file and the system's error. False otherwise,
    /// and always in the base. A file that was never opened is not reported here (a connect checks its log itself).
    virtual bool TakeWriteFailure(std::string& out_file, std::string& out_error);

    /// Whether TakeWriteFailure has a failure to give, cheaply (for callers that ask after every call); the base:
    /// false.
    virtual bool HasWriteFailure() const;

    /// The process-wide logger that hands every call to all registered sinks in registration order (each sink
    /// filters by its own level). Its level is the highest sink level (0 without sinks), its locale the first
    /// sink's ("en-US" without sinks). A message is formatted once; a sink's exception ends the fan-out.
    static ILogger* GetGlobalLogger();

    /// Adds a sink; a sink already registered raises the assertion exception. The sink must be unregistered
    /// before it is destroyed, and must not register or unregister from inside a log call.
    static void RegisterGlobalLoggerSink(ILogger& in_logger);

    /// Removes a sink; a sink that is not registered ends the process.
    static void UnregisterGlobalLoggerSink(ILogger& in_logger);
};

namespace Impl
{
/// Keeps the global logger's state alive from the first static initialiser of any file that includes this header
/// to the last matching destructor at exit (one instance per file, counted).
class GlobalLoggerInitializer
{
public:
    GlobalLoggerInitializer();
    ~GlobalLoggerInitializer();
    GlobalLoggerInitializer(const GlobalLoggerInitializer&) = delete;
    GlobalLoggerInitializer& operator=(const GlobalLoggerInitializer&) = delete;
};

static GlobalLoggerInitializer s_globalLoggerInitializer;
} // namespace Impl
} // namespace Support
} // namespace Ovrin
