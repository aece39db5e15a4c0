// The fatal-abort report of the support runtime.
#include "Support/abort_helper.h"

#include "Support/ErrorException.h"
#include "Support/qel-tools/crt.h"
#include "Support/qel-tools/ovrin_trace.h"

#include <cstdio>
#include <cstring>
#include <exception>

namespace Ovrin
{
namespace Support
{
namespace Impl
{
// Spreads a fatal report over the life of one object: construction prints where the abort was
// called, OutputAbortMessage adds the reason, and destruction dumps the stack and ends the
// process. The macros create it as a temporary, so the destructor runs at the end of that same
// statement. m_written tells the destructor whether a reason was output in between.
abort_helper::abort_helper(const char* in_function, const char* in_file, int in_line, const char* in_argText)
    : m_function(in_function), m_file(in_file), m_line(in_line), m_argText(in_argText), m_written(false)
{
    std::fprintf(stderr,
                 "ovrin_abort() called from %s%s at %s:%d for reason: ", in_function ? in_function : "<UNKNOWN>",
                 in_function ? "()" : "", in_file ? in_file : "<UNKNOWN>", in_line);
}

void abort_helper::OutputAbortMessage(const char* in_format, ...)
{
    va_list args;
    va_start(args, in_format);
    OutputAbortMessageV(in_format, args);
    va_end(args);
}

void abort_helper::OutputAbortMessageV(const char* in_format, va_list in_args)
{
    std::fputs("\n\n", stderr);
    va_list traceArgs;
    // Walking a va_list uses it up, so the trace and the standard error output each get their own
    // copy.
    va_copy(traceArgs, in_args);
    ovrin_trace_va(1, m_function, m_file, m_line, in_format, traceArgs);
    va_end(traceArgs);
    va_list errArgs;
    va_copy(errArgs, in_args);
    std::vfprintf(stderr, in_format, errArgs);
    va_end(errArgs);
    std::fputs("\n", stderr);
    // Set last, so that an exception in an earlier step leaves it false and the destructor writes
    // a substitute reason.
    m_written = true;
}

abort_helper::~abort_helper()
{
    try
    {
        // Still false when evaluating or formatting the arguments threw: unwinding then destroys
        // the temporary. The substitute shows the source text of the macro's arguments and the
        // message of that exception.
        if (!m_written)
        {
            OutputAbortMessage("Exception occurred while evaluating abort message [%s]: %s", m_argText,
                               ovrin_getCurrentExceptionMessageNoFail(nullptr));
        }
        ovrin_tstack(1, m_function, m_file, m_line);
        ovrin_stack(stderr);
        std::fflush(nullptr);
    }
    catch (...)
    {
        // An exception raised while reporting must not leave the destructor, so this path ends the
        // process too.
        std::terminate();
    }
    OvrinFastFail();
}
} // namespace Impl
} // namespace Support
} // namespace Ovrin
