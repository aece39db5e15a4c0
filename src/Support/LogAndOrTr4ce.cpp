// The out-of-line parts of WillLogOrTr4ce and the records of the low-level trace written by logging call sites.
#include "Support/LogAndOrTr4ce.h"

#include "Support/Assertions.h"
#include "Support/ErrorException.h"
#include "Support/Internal/LogLevels.h"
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
// True when the current trace level reaches the one that in_level needs: LOG_WARNING needs 2, so
// levels 2 and up pass. WillLogOrTr4ce refuses values outside the enum before calling this.
bool WillTr4ce(LogLevel in_level)
{
    return ovrin_trace_level() >= Internal::TraceLevelOf(in_level);
}

// The function name is given as text because the check sits in the inline WillLogOrTr4ce. The cast
// gives the variadic argument the type that %lld requires.
void ThrowInvalidLogLevel(LogLevel in_level)
{
    throw_assertion_exception("WillLogOrTr4ce", __FILE__, __LINE__, "Invalid enum value %lld",
                              static_cast<long long>(in_level));
}

namespace
{
/// The logger level of each LogAndTr4ceType, indexed by it; the trace level follows from the logger level.
constexpr LogLevel TYPE_LEVELS[] = {
    LOG_FATAL,   // LAT_FATAL
    LOG_ERROR,   // LAT_ERROR
    LOG_WARNING, // LAT_WARNING
    LOG_INFO,    // LAT_INFO
    LOG_DEBUG,   // LAT_DEBUG
    LOG_TRACE,   // LAT_TRACE
    LOG_TRACE,   // LAT_FUNCTION_ENTRANCE
};
// Seven rows for types 0 to 6. A missing row stops the build here, where it would otherwise let
// the lookup by type read past the table.
static_assert(sizeof(TYPE_LEVELS) / sizeof(TYPE_LEVELS[0]) == LAT_FUNCTION_ENTRANCE + 1, "one row per type");
} // namespace

void LogAndOrTr4ce(ILogger* in_log, LogAndTr4ceType in_type, bool in_trace, const char* in_file,
                   const char* in_namespace, const char* in_className, const char* in_functionName, int in_line,
                   const char* in_messageFormat, ...)
{
    OVRIN_ASSERT(in_file && in_namespace && in_className && in_functionName && in_messageFormat);
    // The unsigned cast lets one comparison cover both ends, since -1 becomes a very large number.
    // It has to come before the table lookup.
    if (static_cast<unsigned>(in_type) > LAT_FUNCTION_ENTRANCE)
        OVRIN_THROW_INVALID_ENUM(in_type);
    // LAT_INFO (3), for example, gives LOG_INFO (4) and from that trace level 3.
    const LogLevel level = TYPE_LEVELS[in_type];
    const int traceLevel = Internal::TraceLevelOf(level);
    // Logger and trace are decided separately, as the caller's test only says that at least one of
    // them wants the record. A null logger leaves just the trace.
    const bool logging = in_log && in_log->GetLogLevel() >= level;
    // The mode word is tested first, so with the trace off ovrin_trace_level() is not called.
    const bool tracing =
        in_trace && 0 != ovrin_trace_mode.load(std::memory_order_relaxed) && ovrin_trace_level() >= traceLevel;
    if (!logging && !tracing)
        return;

    // Declared outside the try block because text is taken from this buffer and is still needed by
    // both outputs below.
    StackBuf<504> message;
    const char* text;
    va_list args;
    va_start(args, in_messageFormat);
    try
    {
        buf_vprintf(&message.get(), in_messageFormat, args);
        text = buf_text(&message.get());
    }
    catch (...)
    {
        // Formatting may throw, and a started va_list must be ended in this same function on that
        // path too.
        va_end(args);
        throw;
    }
    va_end(args);

    if (tracing)
    {
        // One branch is a temporary, so the whole expression is one; binding it to a const
        // reference keeps it alive to the end of the block.
        const std::string& context = in_log ? in_log->GetLoggerContext() : std::string();
        // The finished text goes in as an argument of "%s", so a percent sign inside it is not
        // read as a conversion again.
        if (context.empty())
            ovrin_trace(traceLevel, in_functionName, in_file, in_line, "%s", text);
        else
            ovrin_trace(traceLevel, in_functionName, in_file, in_line, "%s %s", context.c_str(), text);
    }
    if (!logging)
        return;
    // The logger's entrance method takes only the three names; the formatted message of this type
    // reaches the trace alone.
    if (LAT_FUNCTION_ENTRANCE == in_type)
        in_log->LogFunctionEntrance(in_namespace, in_className, in_functionName);
    else
        Internal::LogTextAtLevel(*in_log, level, in_namespace, in_className, in_functionName, text);
}

// The level of the logger is not tested here, and without a logger the call does nothing.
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
    // The arguments are passed on as a va_list because a variadic function cannot forward its own
    // "..." to another one.
    ovrin_trace_va(in_level, in_function, in_file, in_line, in_format, args);
    va_end(args);
}

void TraceError(const char* in_prefix, const char* in_function, const char* in_file, int in_line,
                const char* in_format, ...)
{
    va_list args;
    va_start(args, in_format);
    // A null and an empty prefix count the same. With nothing to put in front, the arguments go
    // straight to the trace and no buffer is needed.
    if (!in_prefix || !*in_prefix)
    {
        ovrin_trace_va(1, in_function, in_file, in_line, in_format, args);
        va_end(args);
        return;
    }
    try
    {
        // Prefix and message are joined first so that they form one record: prefix "E" with "code
        // %d" and 5 gives "E code 5".
        StackBuf<1008> record;
        buf_printf(&record.get(), "%s ", in_prefix);
        buf_vprintf(&record.get(), in_format, args);
        ovrin_trace(1, in_function, in_file, in_line, "%s", buf_text(&record.get()));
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
    // Kept in a local variable so that the pointer from c_str() stays valid during the trace call.
    const std::string text = in_exception.ToString().GetAsUTF8();
    if (in_prefix && *in_prefix)
        ovrin_trace(1, in_function, in_file, in_line, "%s Exception: %s", in_prefix, text.c_str());
    else
        ovrin_trace(1, in_function, in_file, in_line, "Exception: %s", text.c_str());
}

void TraceCurrentException(const char* in_function, const char* in_file, int in_line) noexcept
{
    // Reading and converting the current exception can itself throw, and leaving a noexcept
    // function that way would end the process through std::terminate.
    try
    {
        TraceError("", in_function, in_file, in_line, ErrorException::GetCurrentExceptionAsErrorException(0));
    }
    catch (...)
    {
        // The fallback uses constant text, so it does not repeat the conversion that has just
        // failed.
        ovrin_trace(1, in_function, in_file, in_line, "%s",
                    "OVRIN_ERROR_TRACE(ErrorException::GetCurrentExceptionAsErrorException()) threw!");
    }
}
} // namespace Impl
} // namespace Support
} // namespace Ovrin
