// ovrin_strtod over fast_float, with the out-of-range report that fast_float leaves out.
#include "Support/PlatformAbstraction/ovrin_strtod.h"

#include <fast_float/fast_float.h>

#include <cerrno>
#include <cmath>

namespace Ovrin
{
namespace StrtodDetail
{
bool IsSpace(char in_char)
{
    return ' ' == in_char || (in_char >= '\t' && in_char <= '\r');
}

/// Whether the mantissa of a parsed decimal number has a digit other than 0.
bool HasNonZeroDigit(const char* in_first, const char* in_last)
{
    for (const char* p = in_first; p != in_last && 'e' != *p && 'E' != *p; ++p)
    {
        if (*p >= '1' && *p <= '9')
            return true;
    }
    return false;
}

/// Whether the parsed text is one of the words (an optional "-" and a letter).
bool IsWord(const char* in_first, const char* in_last)
{
    if (in_first != in_last && '-' == *in_first)
        ++in_first;
    return in_first != in_last && ((*in_first >= 'a' && *in_first <= 'z') || (*in_first >= 'A' && *in_first <= 'Z'));
}
} // namespace StrtodDetail
using namespace StrtodDetail;

double ovrin_strtod(const char* in_start, const char* in_end, const char** out_end) noexcept
{
    if (!in_start || !in_end)
    {
        errno = EINVAL;
        return 0.0;
    }
    const char* p = in_start;
    while (p != in_end && IsSpace(*p))
        ++p;
    if (p != in_end && '+' == *p)
    {
        ++p;
        if (p != in_end && '-' == *p)
        {
            if (out_end)
                *out_end = p;
            errno = EINVAL;
            return 0.0;
        }
    }

    double value = 0.0;
    const fast_float::from_chars_result result =
        fast_float::from_chars_advanced(p, in_end, value, fast_float::parse_options(fast_float::chars_format::general, '.'));
    if (out_end)
        *out_end = result.ptr;
    if (result.ec != std::errc())
    {
        errno = EINVAL;
        return value;
    }
    int error = 0;
    if (std::isinf(value) && !IsWord(p, result.ptr))
        error = ERANGE; // finite digits too large for a double
    else if (0.0 == value && HasNonZeroDigit(p, result.ptr))
        error = ERANGE; // non-zero digits too small for a double
    errno = error;
    return value;
}
} // namespace Ovrin
