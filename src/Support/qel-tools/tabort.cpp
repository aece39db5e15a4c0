// TABORT: the tools library's fatal-abort reporter.
#include "Support/qel-tools/tabort.h"

#include "Support/qel-tools/ovrin_trace.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace Ovrin
{
// Reports a fatal error on standard error and in the trace, then aborts. A tabort_helper lives as
// a temporary for one statement: its constructor writes the place, OutputAbortMessage the reason,
// and its destructor dumps the stack and calls OvrinFastFail.
void OvrinFastFail()
{
    std::abort();
}

tabort_helper::tabort_helper(const char* in_function, const char* in_file, int in_line, const char* in_condition,
                             bool in_trace)
    : m_function(in_function), m_file(in_file), m_line(in_line), m_condition(in_condition), m_trace(in_trace),
      m_printed(false)
{
    std::fprintf(stderr, "TABORT called at %s:%d in %s: ", in_function ? in_function : "<UNKNOWN>", in_line,
                 in_file ? in_file : "<UNKNOWN>");
}

void tabort_helper::OutputAbortMessage(const char* in_format, ...)
{
    const int savedErrno = errno;
    std::fputs("\n\n", stderr);
    if (m_trace && ovrin_trace_level())
    {
        va_list args;
        va_start(args, in_format);
        // Restored because the fputs above may have changed the errno that the trace should see.
        errno = savedErrno;
        ovrin_trace_va(1, m_function, m_file, m_line, in_format, args);
        va_end(args);
    }
    // A second va_start is needed: the list handed to the trace is used up.
    va_list args;
    va_start(args, in_format);
    std::vfprintf(stderr, in_format, args);
    va_end(args);
    std::fputs("\n", stderr);
    m_printed = true;
}

tabort_helper::~tabort_helper()
{
    // Still false when OutputAbortMessage did not reach its end, so the condition text stands in
    // for the reason.
    if (!m_printed)
        std::fprintf(stderr, "Exception occurred while attempting to print/trace [%s]\n", m_condition);
    if (m_trace)
        ovrin_tstack(1, m_function, m_file, m_line);
    ovrin_stack(stderr);
    // abort() need not flush buffered streams, so it is done first.
    std::fflush(nullptr);
    OvrinFastFail();
}
} // namespace Ovrin
