// The tools library's checked cast and recoverable assertion.
#include "Support/qel-tools/tcheck.h"

#include "Support/qel-tools/ovrin_trace.h"
#include "Support/qel-tools/tabort.h"

#include <atomic>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace Ovrin
{
namespace ToolsCheck
{
// Ends the process for a failed integer cast, or throws for a failed recoverable assertion. The
// two numeric AbortCast overloads turn the value into decimal text and forward to this one, whose
// temporary tabort_helper prints the message and aborts in its destructor. ThrowAssertion builds
// one text and uses it for both the trace and the exception, so a caller that catches it can go
// on.
void AbortCast(const char* in_function, const char* in_file, int in_line, const char* in_value,
               const std::type_info& in_from, const std::type_info& in_to, const char* in_failedCheck)
{
    tabort_helper(in_function, in_file, in_line, "CAST_FAILED_FORMAT", true)
        .OutputAbortMessage(CAST_FAILED_FORMAT, in_value, in_from.name(), in_to.name(), in_failedCheck);
    OvrinFastFail();
}

void AbortCast(const char* in_function, const char* in_file, int in_line, long long in_value,
               const std::type_info& in_from, const std::type_info& in_to, const char* in_failedCheck)
{
    // The longest value, -9223372036854775808, takes 20 characters and a NUL, so 24 bytes hold it.
    char value[24];
    std::snprintf(value, sizeof(value), "%lld", in_value);
    AbortCast(in_function, in_file, in_line, value, in_from, in_to, in_failedCheck);
}

void AbortCast(const char* in_function, const char* in_file, int in_line, unsigned long long in_value,
               const std::type_info& in_from, const std::type_info& in_to, const char* in_failedCheck)
{
    char value[24];
    std::snprintf(value, sizeof(value), "%llu", in_value);
    AbortCast(in_function, in_file, in_line, value, in_from, in_to, in_failedCheck);
}

AssertionFailure::~AssertionFailure() = default;

void ThrowAssertion(const char* in_function, const char* in_file, int in_line, const char* in_message)
{
    const char* const format = "Assertion Failed at %s:%s:%d: %s";
    // A first pass with no buffer only measures the text, so a long message is not cut.
    const int length = std::snprintf(nullptr, 0, format, in_function, in_file, in_line, in_message);
    // A formatting error gives a negative length, which becomes an empty text.
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    // The extra byte lets snprintf put its NUL on the string's own terminator.
    std::snprintf(text.data(), text.size() + 1, format, in_function, in_file, in_line, in_message);
    // Passed as an argument, not as the format, so a percent sign in the message stays plain text.
    OVRIN_TRACE(1, "%s", text.c_str());
    if (ovrin_trace_mode.load(std::memory_order_relaxed))
        ovrin_tstack(1, in_function, in_file, in_line);
    throw AssertionFailure(text);
}
} // namespace ToolsCheck
} // namespace Ovrin
