// ovrin_wstring: search, substrings, editing, trimming, tokens and character properties.
#include "Support/ovrin_wstring.h"

#include "Support/Assertions.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace Ovrin
{
namespace Support
{
namespace
{
bool IsSpaceOrTab(UChar32 in_char)
{
    return 0x20 == in_char || 0x09 == in_char;
}

bool IsTrimmedByTrim(UChar32 in_char)
{
    return 0x20 == in_char || u_isWhitespace(in_char);
}

/// Removes the leading (in_leading) and trailing code points the predicate selects.
template <typename Predicate>
void TrimWhile(icu::UnicodeString* io_string, bool in_leading, bool in_trailing, Predicate in_trimmed)
{
    if (!io_string)
        return;
    if (in_trailing)
    {
        std::int32_t end = io_string->length();
        while (end > 0)
        {
            const std::int32_t previous = io_string->moveIndex32(end, -1);
            if (!in_trimmed(io_string->char32At(previous)))
                break;
            end = previous;
        }
        io_string->truncate(end);
    }
    if (in_leading)
    {
        std::int32_t start = 0;
        const std::int32_t length = io_string->length();
        while (start < length && in_trimmed(io_string->char32At(start)))
            start = io_string->moveIndex32(start, 1);
        io_string->remove(0, start);
    }
}

bool IsIndexInString(const icu::UnicodeString* in_string, int in_index)
{
    return in_string && in_index >= 0 && in_index < in_string->length();
}
} // namespace

int ovrin_wstring::Find(const ovrin_wstring& in_sub, int in_start) const
{
    if (!m_string || !in_sub.m_string || in_sub.Impl()->isEmpty())
        return -1;
    return Impl()->indexOf(*in_sub.Impl(), in_start);
}

int ovrin_wstring::FindLast(const ovrin_wstring& in_sub, int in_start) const
{
    if (!m_string || !in_sub.m_string || in_sub.Impl()->isEmpty())
        return -1;
    return Impl()->lastIndexOf(*in_sub.Impl(), in_start);
}

ovrin_wstring ovrin_wstring::Substr(int in_start, int in_count) const
{
    if (!m_string)
        return ovrin_wstring();
    const icu::UnicodeString part = Impl()->tempSubString(in_start, in_count);
    return ovrin_wstring(part.getBuffer(), part.length() * 2, ENC_UTF_16LE);
}

ovrin_wstring ovrin_wstring::Substr(int in_start) const
{
    return Substr(in_start, OVRIN_INT32_MAX);
}

void ovrin_wstring::Remove(int in_start, int in_count)
{
    if (m_string)
        OwnImpl()->remove(in_start, in_count < 0 ? 0 : in_count);
}

void ovrin_wstring::Replace(const ovrin_wstring& in_find, const ovrin_wstring& in_replacement)
{
    if (!m_string || !in_find.m_string || !in_replacement.m_string || in_find.Impl()->isEmpty())
        return;
    OwnImpl()->findAndReplace(*in_find.Impl(), *in_replacement.Impl());
}

void ovrin_wstring::ShrinkToNullChar(int in_start)
{
    if (!m_string)
        return;
    const std::int32_t position = Impl()->indexOf(static_cast<UChar>(0), in_start < 0 ? 0 : in_start);
    if (position >= 0)
        OwnImpl()->truncate(position);
}

void ovrin_wstring::Trim()
{
    TrimWhile(m_string ? OwnImpl() : nullptr, true, true, IsTrimmedByTrim);
}

void ovrin_wstring::LTrim()
{
    TrimWhile(m_string ? OwnImpl() : nullptr, true, false, IsSpaceOrTab);
}

void ovrin_wstring::RTrim()
{
    TrimWhile(m_string ? OwnImpl() : nullptr, false, true, IsSpaceOrTab);
}

ovrin_wstring ovrin_wstring::Tokenize(int& io_position, const ovrin_wstring& in_delimiter) const
{
    if (!m_string || io_position < 0 || io_position >= Impl()->length())
    {
        io_position = -1;
        return ovrin_wstring();
    }
    if (in_delimiter.IsEmpty())
    {
        ovrin_wstring rest = Substr(io_position);
        io_position = -1;
        return rest;
    }
    static const icu::UnicodeString s_backslash(static_cast<UChar32>(U'\\'));
    const std::int32_t delimiterLength = in_delimiter.Impl()->length();
    ovrin_wstring token(u"", 0, ENC_UTF_16LE);
    std::int32_t start = io_position;
    for (;;)
    {
        const std::int32_t delimiter = Impl()->indexOf(*in_delimiter.Impl(), start);
        if (delimiter < 0)
        {
            token += Substr(start);
            io_position = -1;
            return token;
        }
        const std::int32_t backslash = Impl()->indexOf(s_backslash, start);
        if (backslash < 0 || backslash + 1 != delimiter)
        {
            token += Substr(start, delimiter - start);
            io_position = delimiter + delimiterLength;
            return token;
        }
        // An escaped delimiter stays in the token without its backslash.
        token += Substr(start, backslash - start);
        token += in_delimiter;
        start = delimiter + delimiterLength;
        if (start >= Impl()->length())
        {
            io_position = -1;
            return token;
        }
    }
}

char32_t ovrin_wstring::CharAt(int in_index) const
{
    OVRIN_ASSERT_MSG(m_string, "%s", "Object is NULL");
    OVRIN_ASSERT_MSG(IsIndexInString(Impl(), in_index), "Index %d not in valid range [0, %d)", in_index,
                     static_cast<int>(Impl()->length()));
    return static_cast<char32_t>(Impl()->char32At(in_index));
}

char32_t ovrin_wstring::Char32At(int in_index) const
{
    return CharAt(in_index);
}

bool ovrin_wstring::IsAlpha(int in_index) const
{
    return IsIndexInString(Impl(), in_index) && u_isalpha(Impl()->char32At(in_index));
}

bool ovrin_wstring::IsAlphaNumeric(int in_index) const
{
    return IsIndexInString(Impl(), in_index) && u_isalnum(Impl()->char32At(in_index));
}

bool ovrin_wstring::IsWhitespace(int in_index) const
{
    return IsIndexInString(Impl(), in_index) && u_isWhitespace(Impl()->char32At(in_index));
}
} // namespace Support
} // namespace Ovrin
