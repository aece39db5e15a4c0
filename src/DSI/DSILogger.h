// DSILogger: the SDK's logger base: level, namespace filter and locale decide whether a line is written; a subclass
// writes it (LogLine).
#pragma once

#include "Support/ILogger.h"
#include "Support/ovrin_wstring.h"

#include <atomic>
#include <cstdarg>
#include <string>

namespace Ovrin
{
namespace DSI
{
/// A line of level L is written when L is not 0, the logger's level is L or higher and the namespace filter is a
/// prefix of the call's namespace (an empty filter lets every namespace through). The checks come before any
/// formatting. Shared by all threads of a driver; the level is read and set atomically.
class DSILogger : public Support::ILogger
{
public:
    static constexpr Support::LogLevel LOG_MIN = Support::LOG_OFF;
    static constexpr Support::LogLevel LOG_MAX = Support::LOG_TRACE;

    /// Level, namespace filter and locale from the "LogLevel", "LogNamespace" and "DriverLocale" settings.
    DSILogger();

    /// A level outside 0 to 6 fails an assertion; the locale comes from "DriverLocale".
    DSILogger(Support::LogLevel in_logLevel, const std::string& in_logNamespace);
    ~DSILogger() override;

    const std::string& GetLocale() const override { return m_locale; }
    Support::LogLevel GetLogLevel() const override { return m_logLevel.load(std::memory_order_relaxed); }

    __attribute__((format(printf, 5, 6))) void LogDebug(const char* in_namespace, const char* in_className,
                                                        const char* in_functionName, const char* in_format,
                                                        ...) override;

    /// The exception's text in this logger's locale through the registered driver's message source (its plain
    /// text when no driver is registered), at level 2.
    void LogError(const char* in_namespace, const char* in_className, const char* in_functionName,
                  const Support::ErrorException& in_exception) override;
    __attribute__((format(printf, 5, 6))) void LogError(const char* in_namespace, const char* in_className,
                                                        const char* in_functionName, const char* in_format,
                                                        ...) override;
    __attribute__((format(printf, 5, 6))) void LogFatal(const char* in_namespace, const char* in_className,
                                                        const char* in_functionName, const char* in_format,
                                                        ...) override;

    /// "+++++ enter +++++" at level 6.
    void LogFunctionEntrance(const char* in_namespace, const char* in_className, const char* in_functionName) override;
    __attribute__((format(printf, 5, 6))) void LogInfo(const char* in_namespace, const char* in_className,
                                                       const char* in_functionName, const char* in_format,
                                                       ...) override;
    __attribute__((format(printf, 5, 6))) void LogTrace(const char* in_namespace, const char* in_className,
                                                        const char* in_functionName, const char* in_format,
                                                        ...) override;
    __attribute__((format(printf, 5, 6))) void LogWarning(const char* in_namespace, const char* in_className,
                                                          const char* in_functionName, const char* in_format,
                                                          ...) override;

    /// The line at the given level; level 0 writes nothing.
    __attribute__((format(printf, 6, 7))) void Log(Support::LogLevel in_level, const char* in_namespace,
                                                   const char* in_className, const char* in_functionName,
                                                   const char* in_format, ...) override;
    void SetLocale(const std::string& in_locale) override { m_locale = in_locale; }

    /// No check of the level.
    void SetLogLevel(Support::LogLevel in_level) override { m_logLevel.store(in_level, std::memory_order_relaxed); }

    /// The level and the namespace filter, as every logging operation checks them.
    bool IsLogging(Support::LogLevel in_level, const char* in_namespace) const override
    {
        return Admits(in_level, in_namespace);
    }

    /// "0" to "6", the level names Off, Fatal, Error, Warning, Info, Debug, Trace (any case, also behind "LOG_"),
    /// or any integer clamped to 0..6; empty and unusable texts give 0.
    static Support::LogLevel ConvertStringToLogLevel(const std::string& in_text);
    static Support::LogLevel ConvertStringToLogLevel(const Support::ovrin_wstring& in_text);

    /// The 5-character level text ("INFO ", ...); "UNKWN" outside 0 to 6.
    static const char* ConvertLogLevelToCString(Support::LogLevel in_level);

    /// The level's name as "LogLevel" takes it ("Off", "Info", ...); "Unknown" outside 0 to 6.
    static const char* GetLogLevelName(Support::LogLevel in_level);

protected:
    /// Writes one line of the level (already admitted by the caller). Exceptions propagate to the caller.
    virtual void LogLine(Support::LogLevel in_level, const char* in_namespace, const char* in_className,
                         const char* in_functionName, const char* in_format, va_list& io_args) = 0;

    /// LogLine without any check of its own.
    void LogLineVarArgs(Support::LogLevel in_level, const char* in_namespace, const char* in_className,
                        const char* in_functionName, const char* in_format, ...) __attribute__((format(printf, 6, 7)));

private:
    bool Admits(Support::LogLevel in_level, const char* in_namespace) const;

    std::atomic<Support::LogLevel> m_logLevel;
    std::string m_logNamespace;
    std::string m_locale;
};
} // namespace DSI
} // namespace Ovrin
