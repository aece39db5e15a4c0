// E'...' strings and dollar quotes of SQL text as the service reads them, for readers that must step over them.
#pragma once

#include <cstddef>
#include <string_view>
#include <type_traits>

namespace Ovrin
{
namespace Support
{
namespace Internal
{
/// A code unit of any character type as an unsigned number (a UTF-8 byte above 0x7F stays above it).
template <typename Char> constexpr unsigned long CodeUnit(Char in_c)
{
    return static_cast<unsigned long>(static_cast<std::make_unsigned_t<Char>>(in_c));
}

template <typename Char> constexpr bool IsAsciiLetterUnit(Char in_c)
{
    const unsigned long c = CodeUnit(in_c);
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

/// A character that may open a dollar quote's tag: an ASCII letter, "_" or any non-ASCII code unit.
template <typename Char> constexpr bool IsDollarTagStart(Char in_c)
{
    return IsAsciiLetterUnit(in_c) || Char('_') == in_c || CodeUnit(in_c) >= 0x80;
}

/// A character that may continue a dollar quote's tag: also a digit.
template <typename Char> constexpr bool IsDollarTagPart(Char in_c)
{
    return IsDollarTagStart(in_c) || (Char('0') <= in_c && in_c <= Char('9'));
}
} // namespace Internal

/// Whether the character before an E makes it part of a word, so that no E'...' string starts there: an ASCII letter
/// or digit, "_" or any non-ASCII code unit.
template <typename Char> constexpr bool IsEscapeStringBoundaryWordChar(Char in_c)
{
    return Internal::IsDollarTagPart(in_c);
}

/// One past the end of the E'...' string whose E (either case) stands at in_at of the in_size code units at in_text
/// (of any character type): a backslash escapes the character after it, a quote too, whatever the session's rule for
/// plain literals. Unclosed, it ends after its last escaped quote when it has one; in_at when it has none, and when
/// no E' stands there. The caller checks the character before the E (IsEscapeStringBoundaryWordChar).
template <typename Char>
constexpr std::size_t SkipEscapeString(const Char* in_text, std::size_t in_size, std::size_t in_at)
{
    if (in_at + 1 >= in_size || (Char('E') != in_text[in_at] && Char('e') != in_text[in_at]) ||
        Char('\'') != in_text[in_at + 1])
        return in_at;
    std::size_t lastEscapedQuote = 0;
    std::size_t i = in_at + 2;
    while (i < in_size)
    {
        const Char c = in_text[i];
        if (Char('\\') == c && i + 1 < in_size)
        {
            if (Char('\'') == in_text[i + 1])
                lastEscapedQuote = i + 1;
            i += 2;
        }
        else if (Char('\'') == c)
            return i + 1;
        else
            ++i;
    }
    return 0 == lastEscapedQuote ? in_at : lastEscapedQuote + 1;
}

/// One past the end of the dollar quote ($$...$$ or $tag$...$tag$, the tag matched with its case) whose first "$"
/// stands at in_at of the in_size code units at in_text (of any character type); in_at when none opens there (inside
/// a word, as in a$$, or before a marker such as $1) or when it is not closed.
template <typename Char>
constexpr std::size_t SkipDollarQuote(const Char* in_text, std::size_t in_size, std::size_t in_at)
{
    if (in_at >= in_size || Char('$') != in_text[in_at])
        return in_at;
    if (in_at > 0 && (Internal::IsDollarTagPart(in_text[in_at - 1]) || Char('$') == in_text[in_at - 1]))
        return in_at;
    std::size_t tagEnd = in_at + 1;
    if (tagEnd < in_size && Internal::IsDollarTagStart(in_text[tagEnd]))
    {
        while (tagEnd < in_size && Internal::IsDollarTagPart(in_text[tagEnd]))
            ++tagEnd;
    }
    if (tagEnd >= in_size || Char('$') != in_text[tagEnd])
        return in_at;
    const std::basic_string_view<Char> text(in_text, in_size);
    const std::basic_string_view<Char> delimiter = text.substr(in_at, tagEnd + 1 - in_at);
    const std::size_t close = text.find(delimiter, tagEnd + 1);
    return std::basic_string_view<Char>::npos == close ? in_at : close + delimiter.size();
}
} // namespace Support
} // namespace Ovrin
