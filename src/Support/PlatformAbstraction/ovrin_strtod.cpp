// ovrin_strtod over fast_float, with the out-of-range report that fast_float leaves out.
#include "Support/PlatformAbstraction/ovrin_strtod.h"

#include "Support/PlatformAbstraction/Internal/DecimalTextParse.h"

#include <cerrno>

namespace Ovrin
{
double ovrin_strtod(const char* in_start, const char* in_end, const char** out_end) noexcept
{
    if (!in_start || !in_end)
    {
        errno = EINVAL;
        return 0.0;
    }
    const Support::Internal::DecimalTextParse parsed = Support::Internal::ParseDecimalText(in_start, in_end);
    if (out_end)
        *out_end = parsed.end;
    errno = parsed.error;
    return parsed.value;
}
} // namespace Ovrin
