// WillLogOrTr4ce and the records of the low-level trace written by logging call sites.
#include "Support/LogAndOrTr4ce.h"

#include "Support/Assertions.h"
#include "Support/ErrorException.h"
#include "Support/ovrin_wstring.h"
#include "Support/qel-tools/buf.h"

#include <cstdarg>
#include <cstring>

namespace Ovrin
{
namespace Support
{
namespace Impl
{
bool WillLogOrTr4ce(const ILogger* in_log, LogLevel in_level)
{
    if (in_log && in_log->GetLogLevel() >= in_level)
        return true;
    int traceLevel;
    switch (in_level)
    {
    case LOG_OFF:
        return false;
    case LOG_FATAL:
    case LOG_ERROR:
        traceLevel = 1;
        break;
    case LOG_WARNING:
        traceLevel = 2;
        break;
    case LOG_INFO:
    case LOG_DEBUG:
        traceLevel = 3;
        break;
    case LOG_TRACE:
        traceLevel = 4;
        break;
    default:
        OVRIN_THROW_INVALID_ENUM(in_level);
    }
    const int mode = ovrin_trace_mode.load(std::memory_order_relaxed);
    return 0 != mode && ovrin_trace_level() >= traceLevel;
}

namespace
{
struct TypeRow
{
    LogLevel loggerLevel; // the logger level the type needs
    int traceLevel;       // the trace level the type needs
};

/// Indexed by LogAndTr4ceType.
constexpr TypeRow TYPE_ROWS[] = {
    {LOG_FATAL, 1},   // LAT_FATAL
    {LOG_ERROR, 1},   // LAT_ERROR
    {LOG_WARNING, 2}, // LAT_WARNING
    {LOG_INFO, 3},    // LAT_INFO
    {LOG_DEBUG, 3},   // LAT_DEBUG
    {LOG_TRACE, 4},   // LAT_TRACE
    {LOG_TRACE, 4},   // LAT_FUNCTION_ENTRANCE
};
static_assert(sizeof(TYPE_ROWS) / sizeof(TYPE_ROWS[0]) == LAT_FUNCTION_ENTRANCE + 1, "one row per type");

/// The logger method of the type, with the formatted message (dropped for the function entrance).
void LogGeneral(ILogger& in_log, LogAndTr4ceType in_type, const char* in_namespace, const char* in_className,
                const char* in_functionName, const char* in_message)
{
    switch (in_type)
    {
    case LAT_FATAL:
        return in_log.LogFatal(in_namespace, in_className, in_functionName, "%s", in_message);
    case LAT_ERROR:
        return in_log.LogError(in_namespace, in_className, in_functionName, "%s", in_message);
    case LAT_WARNING:
        return in_log.LogWarning(in_namespace, in_className, in_functionName, "%s", in_message);
    case LAT_INFO:
        return in_log.LogInfo(in_namespace, in_className, in_functionName, "%s", in_message);
    case LAT_DEBUG:
        return in_log.LogDebug(in_namespace, in_className, in_functionName, "%s", in_message);
    case LAT_TRACE:
        return in_log.LogTrace(in_namespace, in_className, in_functionName, "%s", in_message);
    case LAT_FUNCTION_ENTRANCE:
        return in_log.LogFunctionEntrance(in_namespace, in_className, in_functionName);
    }
    OVRIN_THROW_INVALID_ENUM(in_type);
}
} // namespace

void LogAndOrTr4ce(ILogger* in_log, LogAndTr4ceType in_type, bool in_trace, const char* in_file,
                   const char* in_namespace, const char* in_className, const char* in_functionName, int in_line,
                   const char* in_messageFormat, ...)
{
    OVRIN_ASSERT(in_file && in_namespace && in_className && in_functionName && in_messageFormat);
    if (static_cast<unsigned>(in_type) > LAT_FUNCTION_ENTRANCE)
        OVRIN_THROW_INVALID_ENUM(in_type);
    const TypeRow& row = TYPE_ROWS[in_type];
    const bool logging = in_log && in_log->GetLogLevel() >= row.loggerLevel;
    const bool tracing = in_trace && 0 != ovrin_trace_mode.load(std::memory_order_relaxed) &&
                         ovrin_trace_level() >= row.traceLevel;
    if (!logging && !tracing)
        return;

    StackBuf<504> message;
    va_list args;
    va_start(args, in_messageFormat);
    try
    {
        buf_vprintf(&message.get(), in_messageFormat, args);
    }
    catch (...)
    {
        va_end(args);
        throw;
    }
    va_end(args);
    buf_printf(&message.get(), "%c", 0);
    const char* text = reinterpret_cast<const char*>(message->begin());

    if (tracing)
    {
        const std::string& context = in_log ? in_log->GetLoggerContext() : std::string();
        if (context.empty())
            ovrin_trace(row.traceLevel, in_functionName, in_file, in_line, "%s", text);
        else
            ovrin_trace(row.traceLevel, in_functionName, in_file, in_line, "%s %s", context.c_str(), text);
    }
    if (logging)
        LogGeneral(*in_log, in_type, in_namespace, in_className, in_functionName, text);
}

void LogAndOrTr4ce(ILogger* in_log, LogAndTr4ceType, bool, const char*, const char* in_namespace,
                   const char* in_className, const char* in_functionName, int, ErrorException in_exception)
{
    if (in_log)
        in_log->LogError(in_namespace, in_className, in_functionName, in_exception);
}

void Trace(int in_level, const char* in_function, const char* in_file, int in_line, const char* in_format, ...)
{
    va_list args;
    va_start(args, in_format);
    ovrin_trace_va(in_level, in_function, in_file, in_line, in_format, args);
    va_end(args);
}

void TraceError(const char* in_prefix, const char* in_function, const char* in_file, int in_line,
                const char* in_format, ...)
{
    va_list args;
    va_start(args, in_format);
    if (!in_prefix || !*in_prefix)
    {
        ovrin_trace_va(1, in_function, in_file, in_line, in_format, args);
        va_end(args);
        return;
    }
    try
    {
        StackBuf<1008> record;
        buf_printf(&record.get(), "%s ", in_prefix);
        buf_vprintf(&record.get(), in_format, args);
        buf_printf(&record.get(), "%c", 0);
        ovrin_trace(1, in_function, in_file, in_line, "%s", reinterpret_cast<const char*>(record->begin()));
    }
    catch (...)
    {
        va_end(args);
        throw;
    }
    va_end(args);
}

void TraceError(const char* in_prefix, const char* in_function, const char* in_file, int in_line,
                const ErrorException& in_exception)
{
    const std::string text = in_exception.ToString().GetAsUTF8();
    if (in_prefix && *in_prefix)
        ovrin_trace(1, in_function, in_file, in_line, "%s Exception: %s", in_prefix, text.c_str());
    else
        ovrin_trace(1, in_function, in_file, in_line, "Exception: %s", text.c_str());
}

void TraceCurrentException(const char* in_function, const char* in_file, int in_line) noexcept
{
    try
    {
        TraceError("", in_function, in_file, in_line, ErrorException::GetCurrentExceptionAsErrorException(0));
    }
    catch (...)
    {
        ovrin_trace(1, in_function, in_file, in_line, "%s",
                    "OVRIN_ERROR_TRACE(ErrorException::GetCurrentExceptionAsErrorException()) threw!");
    }
}
} // namespace Impl
} // namespace Support
} // namespace Ovrin
