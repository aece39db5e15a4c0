// Block comments of SQL text as the service reads them: they nest, so "/* a /* b */ c */" is one comment.
#pragma once

#include <cstddef>

namespace Ovrin
{
namespace Support
{
/// One past the end of the block comment whose "/*" stands at in_at of the in_size code units at in_text (of any
/// character type), the comments inside it included: each "/*" opens one more level and each "*/" closes the
/// innermost, scanning on after the two characters. Inside a comment nothing else counts (quotes, line comments,
/// markers and braces are its text). in_at when no "/*" stands there, and when the comment is not closed before the
/// end of the text (the caller then reads the "/" as an ordinary character).
template <typename Char>
constexpr std::size_t SkipBlockComment(const Char* in_text, std::size_t in_size, std::size_t in_at)
{
    if (in_at + 1 >= in_size || Char('/') != in_text[in_at] || Char('*') != in_text[in_at + 1])
        return in_at;
    std::size_t depth = 1;
    std::size_t i = in_at + 2;
    while (i + 1 < in_size)
    {
        if (Char('/') == in_text[i] && Char('*') == in_text[i + 1])
        {
            ++depth;
            i += 2;
        }
        else if (Char('*') == in_text[i] && Char('/') == in_text[i + 1])
        {
            if (0 == --depth)
                return i + 2;
            i += 2;
        }
        else
        {
            ++i;
        }
    }
    return in_at;
}
} // namespace Support
} // namespace Ovrin
