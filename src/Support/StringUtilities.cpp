// Free functions for plain 8-bit strings.
#include "Support/StringUtilities.h"

#include "Support/qel-tools/buf.h"
#include "Support/qel-tools/ovrin_trace.h"

namespace Ovrin
{
namespace Support
{
std::string FormatString(const char* in_format, ...)
{
    va_list args;
    va_start(args, in_format);
    try
    {
        std::string result = FormatStringV(in_format, args);
        va_end(args);
        return result;
    }
    catch (...)
    {
        va_end(args);
        throw;
    }
}

std::string FormatStringV(const char* in_format, va_list in_args)
{
    try
    {
        StackBuf<1008> text;
        buf_vprintf(&text.get(), in_format, in_args);
        return std::string(reinterpret_cast<const char*>(text->begin()), text->length());
    }
    catch (...)
    {
        OVRIN_TRACE(1, "Rethrowing current exception");
        throw;
    }
}
} // namespace Support
} // namespace Ovrin
