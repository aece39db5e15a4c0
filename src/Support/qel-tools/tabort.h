// The tools library's own fatal-abort reporter (TABORT) and its assertion.
#pragma once

namespace Ovrin
{
/// Ends the process at once with abort(): the last step of every fatal abort report. Never returns.
[[noreturn]] void OvrinFastFail();

/// Construct, output the reason, destroy: the destructor ends the process.
class tabort_helper
{
public:
    /// Writes "TABORT called at <function>:<line> in <file>: " to standard error.
    tabort_helper(const char* in_function, const char* in_file, int in_line, const char* in_condition, bool in_trace);

    /// Writes the reason to standard error and, with the trace flag, to the trace.
    void OutputAbortMessage(const char* in_format, ...) __attribute__((format(printf, 2, 3)));

    /// Dumps the stack, flushes every stream and ends the process. Never returns.
    [[noreturn]] ~tabort_helper();

    tabort_helper(const tabort_helper&) = delete;
    tabort_helper& operator=(const tabort_helper&) = delete;

private:
    const char* m_function;
    const char* m_file;
    int m_line;
    const char* m_condition;
    bool m_trace;
    bool m_printed;
};
} // namespace Ovrin

/// Ends the process with a formatted reason.
#define OVRIN_TABORT(trace, ...)                                                                                       \
    ::Ovrin::tabort_helper(__func__, __FILE__, __LINE__, #__VA_ARGS__, (trace)).OutputAbortMessage(__VA_ARGS__)

/// Ends the process with "Assertion failed: <condition>" when the condition is false.
#define OVRIN_TASSERT(condition)                                                                                       \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(condition))                                                                                              \
            ::Ovrin::tabort_helper(__func__, __FILE__, __LINE__, #condition, true)                                     \
                .OutputAbortMessage("Assertion failed: %s", #condition);                                               \
    } while (0)
