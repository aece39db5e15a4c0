// Plain '...' string literals of SQL text as the session reads them: with or without backslash escapes.
#pragma once

#include <cstddef>

namespace Ovrin
{
namespace Support
{
/// How the session reads a plain '...' literal (not an E'...' one, which always takes backslash escapes). A doubled
/// quote stands for one quote under both rules; readers may take it as two adjacent literals, which ends alike.
enum class PlainStringRule : unsigned char
{
    STANDARD,         // a backslash is an ordinary character (standard_conforming_strings on)
    BACKSLASH_ESCAPES // a backslash escapes the character after it, a quote too (standard_conforming_strings off)
};

/// The number of rules, for tables indexed by the rule.
constexpr std::size_t PLAIN_STRING_RULE_COUNT = static_cast<std::size_t>(PlainStringRule::BACKSLASH_ESCAPES) + 1;

/// One past the closing quote of the plain literal whose opening quote stands at in_at of the in_size code units at
/// in_text (of any character type), read under the rule; a doubled quote ends the literal (the next one starts at the
/// second quote). in_at when no quote stands there, and when the literal is not closed before the end of the text (the
/// caller then reads the quote as an ordinary character).
template <typename Char>
constexpr std::size_t SkipPlainString(const Char* in_text, std::size_t in_size, std::size_t in_at,
                                      PlainStringRule in_rule)
{
    if (in_at >= in_size || Char('\'') != in_text[in_at])
        return in_at;
    const bool backslashes = PlainStringRule::BACKSLASH_ESCAPES == in_rule;
    std::size_t i = in_at + 1;
    while (i < in_size)
    {
        if (Char('\'') == in_text[i])
            return i + 1;
        i += backslashes && Char('\\') == in_text[i] ? 2 : 1;
    }
    return in_at;
}
} // namespace Support
} // namespace Ovrin
