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

/// True when the logger's level is at least in_level, or else when the low-level trace's level is at least the
/// trace level of in_level (1, 2 -> 1; 3 -> 2; 4, 5 -> 3; 6 -> 4). Level 0 with no logger gives false; a level
/// above 6 raises the assertion exception.
bool WillLogOrTr4ce(const ILogger* in_log, LogLevel in_level);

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
