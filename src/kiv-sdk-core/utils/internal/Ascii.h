// ASCII character classes of the POSIX locale, whatever locale the process runs in; bytes of 0x80 and above belong
// to no class.
#pragma once

namespace Kiv
{
namespace Utils
{
namespace Internal
{
inline bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

inline bool IsAsciiAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

inline bool IsAsciiAlnum(char c)
{
    return IsAsciiDigit(c) || IsAsciiAlpha(c);
}

/// Space, tab, line feed, vertical tab, form feed and carriage return.
inline bool IsAsciiSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

inline char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
} // namespace Internal
} // namespace Utils
} // namespace Kiv
