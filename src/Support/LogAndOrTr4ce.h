// The logging call sites' helpers: whether a record would be written, and records of the low-level trace.
#pragma once

#include "Support/ILogger.h"
#include "Support/qel-tools/ovrin_trace.h"

namespace Ovrin
{
namespace Support
{
namespace Impl
{
/// The kinds of a log-and-trace record: the logger method, the logger level needed and the trace level.
enum LogAndTr4ceType : int
{
    LAT_FATAL = 0,             // LogFatal, level 1, trace 1
    LAT_ERROR = 1,             // LogError, level 2, trace 1
    LAT_WARNING = 2,           // LogWarning, level 3, trace 2
    LAT_INFO = 3,              // LogInfo, level 4, trace 3
    LAT_DEBUG = 4,             // LogDebug, level 5, trace 3
    LAT_TRACE = 5,             // LogTrace, level 6, trace 4
    LAT_FUNCTION_ENTRANCE = 6  // LogFunctionEntrance, level 6, trace 4
};

/// The parts of WillLogOrTr4ce out of line: the trace level's test (the configuration read first if needed) and the
/// assertion exception of a level outside 0 to 6.
bool WillTr4ce(LogLevel in_level);
[[noreturn]] void ThrowInvalidLogLevel(LogLevel in_level);

/// True when the logger's level is at least in_level, or else when the low-level trace's level is at least the
/// trace level of in_level (1, 2 -> 1; 3 -> 2; 4, 5 -> 3; 6 -> 4). Level 0 with no logger gives false; a level
/// above 6 raises the assertion exception. With the trace off it costs the logger's level and one load.
inline bool WillLogOrTr4ce(const ILogger* in_log, LogLevel in_level)
{
    if (in_log && in_log->GetLogLevel() >= in_level)
        return true;
    if (LOG_OFF == in_level)
        return false;
    if (in_level < LOG_OFF || in_level > LOG_TRACE)
        ThrowInvalidLogLevel(in_level);
    return 0 != ovrin_trace_mode.load(std::memory_order_relaxed) && WillTr4ce(in_level);
}

/// The entry of every logging call site: formats the message once (only when something will be written) and
/// sends it to the low-level trace when in_trace is set and the trace level admits the type, then to the logger's
/// method of the type when its level admits it. Null texts or a type of 7 or more raise the assertion exception.
void LogAndOrTr4ce(ILogger* in_log, LogAndTr4ceType in_type, bool in_trace, const char* in_file,
                   const char* in_namespace, const char* in_className, const char* in_functionName, int in_line,
                   const char* in_messageFormat, ...) __attribute__((format(printf, 9, 10)));

/// Logs the exception through the logger's LogError (when a logger is given); type, flag, file and line are unused.
void LogAndOrTr4ce(ILogger* in_log, LogAndTr4ceType in_type, bool in_trace, const char* in_file,
                   const char* in_namespace, const char* in_className, const char* in_functionName, int in_line,
                   ErrorException in_exception);

/// A record of the low-level trace.
void Trace(int in_level, const char* in_function, const char* in_file, int in_line, const char* in_format, ...)
    __attribute__((format(printf, 5, 6)));

/// A level-1 error record: the prefix, one space and the formatted message (the message alone without a prefix).
void TraceError(const char* in_prefix, const char* in_function, const char* in_file, int in_line,
                const char* in_format, ...) __attribute__((format(printf, 5, 6)));

/// A level-1 record "<prefix> Exception: <text>" ("Exception: <text>" without a prefix).
void TraceError(const char* in_prefix, const char* in_function, const char* in_file, int in_line,
                const ErrorException& in_exception);

/// The error trace of the exception being handled (inside a catch block); never throws.
void TraceCurrentException(const char* in_function, const char* in_file, int in_line) noexcept;
} // namespace Impl
} // namespace Support
} // namespace Ovrin

/// Traces the exception being handled when the low-level trace is on (for catch blocks that swallow an error).
#define OVRIN_ERROR_TRACE()                                                                                            \
    do                                                                                                                 \
    {                                                                                                                  \
        if (::Ovrin::ovrin_trace_mode.load(std::memory_order_relaxed))                                                 \
            ::Ovrin::Support::Impl::TraceCurrentException(__func__, __FILE__, __LINE__);                               \
    } while (0)

/// Call-site forms: one level test (a virtual GetLogLevel and the trace mode word) when nothing is written; the
/// arguments are evaluated only when a record will be made.
#define OVRIN_LOG_AT(log, level, type, ns, cls, fn, ...)                                                               \
    do                                                                                                                 \
    {                                                                                                                  \
        if (::Ovrin::Support::Impl::WillLogOrTr4ce((log), (level)))                                                    \
            ::Ovrin::Support::Impl::LogAndOrTr4ce((log), (type), true, __FILE__, (ns), (cls), (fn), __LINE__,          \
                                                  __VA_ARGS__);                                                        \
    } while (0)
#define OVRIN_LOG_FATAL(log, ns, cls, fn, ...)                                                                         \
    OVRIN_LOG_AT(log, ::Ovrin::Support::LOG_FATAL, ::Ovrin::Support::Impl::LAT_FATAL, ns, cls, fn, __VA_ARGS__)
#define OVRIN_LOG_ERROR(log, ns, cls, fn, ...)                                                                         \
    OVRIN_LOG_AT(log, ::Ovrin::Support::LOG_ERROR, ::Ovrin::Support::Impl::LAT_ERROR, ns, cls, fn, __VA_ARGS__)
#define OVRIN_LOG_WARNING(log, ns, cls, fn, ...)                                                                       \
    OVRIN_LOG_AT(log, ::Ovrin::Support::LOG_WARNING, ::Ovrin::Support::Impl::LAT_WARNING, ns, cls, fn, __VA_ARGS__)
#define OVRIN_LOG_INFO(log, ns, cls, fn, ...)                                                                          \
    OVRIN_LOG_AT(log, ::Ovrin::Support::LOG_INFO, ::Ovrin::Support::Impl::LAT_INFO, ns, cls, fn, __VA_ARGS__)
#define OVRIN_LOG_DEBUG(log, ns, cls, fn, ...)                                                                         \
    OVRIN_LOG_AT(log, ::Ovrin::Support::LOG_DEBUG, ::Ovrin::Support::Impl::LAT_DEBUG, ns, cls, fn, __VA_ARGS__)
#define OVRIN_LOG_TRACE(log, ns, cls, fn, ...)                                                                         \
    OVRIN_LOG_AT(log, ::Ovrin::Support::LOG_TRACE, ::Ovrin::Support::Impl::LAT_TRACE, ns, cls, fn, __VA_ARGS__)
