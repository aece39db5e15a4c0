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
