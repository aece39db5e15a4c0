// The assertion exception: the message formatted, then traced and thrown by the tools library's assertion.
#include "Support/Assertions.h"

#include "Support/StringUtilities.h"
#include "Support/qel-tools/ovrin_trace.h"
#include "Support/qel-tools/tcheck.h"

#include <cstdarg>
#include <string>

namespace Ovrin
{
namespace Support
{
namespace Impl
{
void throw_assertion_exception(const char* in_function, const char* in_file, int in_line, const char* in_format, ...)
{
    std::string message;
    va_list args;
    va_start(args, in_format);
    try
    {
        message = FormatStringV(in_format, args);
    }
    catch (...)
    {
        va_end(args);
        OVRIN_TSTACK(1);
        OVRIN_TRACE(1, "Rethrowing current exception");
        throw;
    }
    va_end(args);
    ToolsCheck::ThrowAssertion(in_function, in_file, in_line, message.c_str());
}
} // namespace Impl
} // namespace Support
} // namespace Ovrin
