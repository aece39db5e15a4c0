// What logging call sites share: the trace level that matches a logger level, and the hand-over of formatted text
// to the logger method of a level.
#pragma once

#include "Support/ILogger.h"

namespace Ovrin
{
namespace Support
{
namespace Internal
{
/// The low-level trace level that records messages of a logger level (0 for LOG_OFF and unknown levels).
constexpr int TraceLevelOf(LogLevel in_level)
{
    constexpr int TRACE_LEVELS[] = {
        0, // LOG_OFF
        1, // LOG_FATAL
        1, // LOG_ERROR
        2, // LOG_WARNING
        3, // LOG_INFO
        3, // LOG_DEBUG
        4, // LOG_TRACE
    };
    return (in_level >= LOG_OFF && in_level <= LOG_TRACE) ? TRACE_LEVELS[in_level] : 0;
}

/// Hands already formatted text to the logger method of the level. Throws the invalid-enum error for LOG_OFF and
/// unknown levels.
void LogTextAtLevel(ILogger& io_log, LogLevel in_level, const char* in_namespace, const char* in_className,
                    const char* in_functionName, const char* in_text);
} // namespace Internal
} // namespace Support
} // namespace Ovrin
