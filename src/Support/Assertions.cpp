// The assertion exception: traced, then thrown as std::runtime_error.
#include "Support/Assertions.h"

#include "Support/StringUtilities.h"
#include "Support/qel-tools/ovrin_trace.h"

#include <cstdarg>
#include <stdexcept>
#include <string>

namespace Ovrin
{
namespace Support
{
namespace Impl
{
void throw_assertion_exception(const char* in_function, const char* in_file, int in_line, const char* in_format, ...)
{
    std::string text;
    try
    {
        text = FormatString("Assertion Failed at %s:%s:%d: ", in_function, in_file, in_line);
        va_list args;
        va_start(args, in_format);
        try
        {
            text += FormatStringV(in_format, args);
        }
        catch (...)
        {
            va_end(args);
            throw;
        }
        va_end(args);
    }
    catch (...)
    {
        OVRIN_TSTACK(1);
        OVRIN_TRACE(1, "Rethrowing current exception");
        throw;
    }
    OVRIN_TRACE(1, "%s", text.c_str());
    if (ovrin_trace_mode.load(std::memory_order_relaxed))
        ovrin_tstack(1, in_function, in_file, in_line);
    throw std::runtime_error(text);
}
} // namespace Impl
} // namespace Support
} // namespace Ovrin
