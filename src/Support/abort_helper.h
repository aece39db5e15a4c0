// The fatal-abort report: reason to standard error and the trace, stack dump, process end.
#pragma once

#include "Support/qel-tools/tabort.h"

#include <cstdarg>

namespace Ovrin
{
namespace Support
{
namespace Impl
{
/// Construct, output the reason, destroy: the destructor ends the process.
class abort_helper
{
public:
    /// Writes "ovrin_abort() called from <function>() at <file>:<line> for reason: " to standard error.
    abort_helper(const char* in_function, const char* in_file, int in_line, const char* in_argText);

    void OutputAbortMessage(const char* in_format, ...) __attribute__((format(printf, 2, 3)));
    void OutputAbortMessageV(const char* in_format, va_list in_args);

    /// Dumps the stack to the trace and standard error, flushes every stream and ends the process.
    [[noreturn]] ~abort_helper();

    abort_helper(const abort_helper&) = delete;
    abort_helper& operator=(const abort_helper&) = delete;

private:
    const char* m_function;
    const char* m_file;
    int m_line;
    const char* m_argText;
    bool m_written;
};
} // namespace Impl
} // namespace Support
} // namespace Ovrin

/// Ends the process with a formatted reason.
#define OVRIN_ABORT(...)                                                                                               \
    ::Ovrin::Support::Impl::abort_helper(__func__, __FILE__, __LINE__, #__VA_ARGS__).OutputAbortMessage(__VA_ARGS__)

/// Ends the process with "Assertion Failed: <condition>" when the condition is false. Costs one test when it holds.
#define OVRIN_ABORT_ASSERT(condition)                                                                                  \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(condition))                                                                                              \
            OVRIN_ABORT("Assertion Failed: %s", #condition);                                                           \
    } while (0)

/// Ends the process with "Invalid enum value <value>".
#define OVRIN_ABORT_INVALID_ENUM(value) OVRIN_ABORT("Invalid enum value %lld", static_cast<long long>(value))
