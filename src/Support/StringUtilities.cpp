// Free functions for plain 8-bit strings.
#include "Support/StringUtilities.h"

#include "Support/qel-tools/buf.h"
#include "Support/qel-tools/ovrin_trace.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <strings.h>

namespace Ovrin
{
namespace Support
{
// Formats, compares, trims, edits and splits byte strings, with no state kept between calls. The
// convenience overloads only work out lengths and pass them on: the variadic formatter to the
// va_list one, the string comparison to the pointer one, and the shorter replace forms to the one
// taking both lengths. The editing functions change the caller's string in place.
std::string FormatString(const char* in_format, ...)
{
    va_list args;
    va_start(args, in_format);
    // va_end has to run on both ways out, so an exception from the formatting is caught, the list
    // closed and the exception passed on.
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

bool IsEqualCI(const char* in_a, size_t in_aLength, const char* in_b, size_t in_bLength)
{
    // Comparing the lengths first means one bound holds for both buffers, which therefore need no
    // terminator.
    return in_aLength == in_bLength && 0 == strncasecmp(in_a, in_b, in_aLength);
}

bool IsEqualCI(const std::string& in_a, const std::string& in_b)
{
    return IsEqualCI(in_a.data(), in_a.size(), in_b.data(), in_b.size());
}

bool DoesStringBeginWithCI(const char* in_string, size_t in_stringLength, const char* in_prefix,
                           size_t in_prefixLength)
{
    return in_stringLength >= in_prefixLength && 0 == strncasecmp(in_string, in_prefix, in_prefixLength);
}

namespace
{
constexpr const char* C_WHITE_SPACE = " \t\n\v\f\r";
} // namespace

std::string& LTrim(std::string& io_string)
{
    // A string of white space only gives npos, which is clamped to the size, so all of it is
    // erased.
    io_string.erase(0, std::min(io_string.find_first_not_of(C_WHITE_SPACE), io_string.size()));
    return io_string;
}

std::string& RTrim(std::string& io_string)
{
    const size_t last = io_string.find_last_not_of(C_WHITE_SPACE);
    // For "ab  " the last kept index is 1 and erasing starts at 2; with nothing to keep it starts
    // at 0.
    io_string.erase(std::string::npos == last ? 0 : last + 1);
    return io_string;
}

void StrToLower(std::string& io_string)
{
    // tolower is undefined for negative values other than EOF, hence the cast for bytes above
    // 0x7F.
    for (char& c : io_string)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

void RemoveAll(std::string& io_string, char in_byte)
{
    // std::remove only moves the kept bytes forward; erase then cuts off the leftover tail.
    io_string.erase(std::remove(io_string.begin(), io_string.end(), in_byte), io_string.end());
}

void ReplaceAll(std::string& io_string, const char* in_find, size_t in_findLength, const char* in_replacement,
                size_t in_replacementLength)
{
    // An empty search text would match at every position and the loop would never end.
    if (!in_find || !in_findLength)
        return;
    if (!in_replacement)
        in_replacementLength = 0;
    size_t position = 0;
    while (std::string::npos != (position = io_string.find(in_find, position, in_findLength)))
    {
        io_string.replace(position, in_findLength, in_replacement ? in_replacement : "", in_replacementLength);
        // Stepping over the inserted text guarantees an end even when it contains the search text:
        // "a" to "aa" in "aba" matches at 0, resumes at 2, matches at 3 and yields "aabaa".
        position += in_replacementLength;
    }
}

void ReplaceAll(std::string& io_string, const char* in_find, char in_replacement)
{
    // The single character is passed by address with length 1, so it needs no terminator.
    ReplaceAll(io_string, in_find, in_find ? std::strlen(in_find) : 0, &in_replacement, 1);
}

void ReplaceAll(std::string& io_string, char in_find, const char* in_replacement)
{
    ReplaceAll(io_string, &in_find, 1, in_replacement, in_replacement ? std::strlen(in_replacement) : 0);
}

void ReplaceAll(std::string& io_string, const char* in_find, const char* in_replacement)
{
    ReplaceAll(io_string, in_find, in_find ? std::strlen(in_find) : 0, in_replacement,
               in_replacement ? std::strlen(in_replacement) : 0);
}

void Split(const std::string& in_string, char in_separator, std::vector<std::string>& out_parts)
{
    // Without this return the loop would append one empty piece.
    if (in_string.empty())
        return;
    size_t start = 0;
    for (;;)
    {
        const size_t separator = in_string.find(in_separator, start);
        if (std::string::npos == separator)
        {
            // After a trailing separator start equals the size, which substr accepts and answers
            // with an empty piece: "a,,b," gives "a", "", "b" and "".
            out_parts.push_back(in_string.substr(start));
            return;
        }
        out_parts.push_back(in_string.substr(start, separator - start));
        start = separator + 1;
    }
}
} // namespace Support
} // namespace Ovrin
