// TDWGuid: the text parser and the text form.
#include "TypedDataWrapper/TDWGuid.h"

#include "Support/Assertions.h"
#include "TypedDataWrapper/Internal/ConversionText.h"
#include "TypedDataWrapper/Internal/DateTimeText.h"

#include <cstring>

namespace Ovrin
{
namespace Support
{
namespace
{
// Turns GUID text into the fields of a TDWGuid and back into upper-case text. Both constructors
// end in Set, which trims blanks, checks braces, length and hyphens, then decodes each group
// through FromBinaryHex; ToCharArray mirrors that with WriteHex. The two helpers must agree on
// which groups are reversed, or a value would not survive the round trip. The Valid flag carries
// the outcome of the last Set and takes part in equality.
static_assert(20 == sizeof(TDWGuid), "the GUID value image");

constexpr char HEX_DIGITS[] = "0123456789ABCDEF";

/// Decodes pairs of hex digits into bytes, from the end when reversed (a number written most significant digit
/// first lands in little-endian order). Stops at the first bad pair, keeping what was decoded.
bool FromBinaryHex(const char* in_source, std::size_t in_length, std::uint8_t* out_target, bool in_reverse)
{
    OVRIN_ASSERT(in_source);
    OVRIN_ASSERT(out_target);
    OVRIN_ASSERT(0 == in_length % 2);
    const std::size_t bytes = in_length / 2;
    for (std::size_t i = 0; i < bytes; ++i)
    {
        // With in_reverse, "00112233" is read as 33, 22, 11, 00, which a little-endian host sees
        // as the number 0x00112233.
        const char* pair = in_reverse ? in_source + in_length - 2 * (i + 1) : in_source + 2 * i;
        const int high = Internal::HexDigitValue(pair[0]);
        const int low = Internal::HexDigitValue(pair[1]);
        if (high < 0 || low < 0)
            return false;
        out_target[i] = static_cast<std::uint8_t>(16 * high + low);
    }
    return true;
}

void WriteHex(const std::uint8_t* in_bytes, std::size_t in_count, bool in_reverse, char* out_text)
{
    for (std::size_t i = 0; i < in_count; ++i)
    {
        const std::uint8_t byte = in_bytes[in_reverse ? in_count - 1 - i : i];
        *out_text++ = HEX_DIGITS[byte >> 4];
        *out_text++ = HEX_DIGITS[byte & 0xF];
    }
}
} // namespace

// The null test keeps strlen from being called on a null pointer; the other constructor then hands
// null and length 0 to Set.
TDWGuid::TDWGuid(const char* in_text, bool in_throwOnError)
    : TDWGuid(in_text, in_text ? std::strlen(in_text) : 0, in_throwOnError)
{
}

TDWGuid::TDWGuid(const char* in_text, std::size_t in_length, bool in_throwOnError)
{
    Set(in_text, in_length, in_throwOnError);
}

bool TDWGuid::Set(const char* in_text, std::size_t in_length, bool in_throwOnError)
{
    const char* first = in_text;
    const char* last = in_text ? in_text + in_length : in_text;
    // Only the space character is trimmed; a tab stays and makes the length test fail. A null text
    // leaves first and last both null, so neither loop runs.
    while (first < last && ' ' == *first)
        ++first;
    while (last > first && ' ' == last[-1])
        --last;

    bool ok = in_text && first < last;
    const char* digits = first;
    if (ok && '{' == *first)
    {
        // A braced text must span 38 characters. A lone closing brace fails in the other branch,
        // because the text is then 37 long instead of 36.
        ok = '}' == last[-1] && static_cast<std::size_t>(last - first) == TDWGuid::TEXT_LENGTH + 2;
        digits = first + 1;
    }
    else if (ok)
    {
        ok = static_cast<std::size_t>(last - first) == TDWGuid::TEXT_LENGTH;
    }
    // The short circuit matters: digits may be read at these offsets only once the length is known
    // to be right.
    ok = ok && '-' == digits[8] && '-' == digits[13] && '-' == digits[18] && '-' == digits[23];
    // Little-endian host: the numbers of the first three groups are stored least significant byte first.
    ok = ok && FromBinaryHex(digits, 8, reinterpret_cast<std::uint8_t*>(&Data1), true) &&
         FromBinaryHex(digits + 9, 4, reinterpret_cast<std::uint8_t*>(&Data2), true) &&
         FromBinaryHex(digits + 14, 4, reinterpret_cast<std::uint8_t*>(&Data3), true) &&
         FromBinaryHex(digits + 19, 4, Data4, false) && FromBinaryHex(digits + 24, 12, Data4 + 2, false);
    // Stored before any throw, so an existing object whose Set raises is still marked invalid,
    // even if some groups were already overwritten.
    Valid = ok;
    if (!ok && in_throwOnError)
    {
        // The parameter is the whole text for an empty or blank one, else the trimmed text.
        if (!in_text)
            Internal::ThrowTextError(SI_ERR_INVALID_GUID_VALUE, "", 0);
        if (first == last)
            Internal::ThrowTextError(SI_ERR_INVALID_GUID_VALUE, in_text, in_length);
        Internal::ThrowTextError(SI_ERR_INVALID_GUID_VALUE, first, static_cast<std::size_t>(last - first));
    }
    return Valid;
}

// The caller provides 36 bytes, or 37 with in_terminate.
void TDWGuid::ToCharArray(char* out_buffer, bool in_terminate) const
{
    WriteHex(reinterpret_cast<const std::uint8_t*>(&Data1), 4, true, out_buffer);
    out_buffer[8] = '-';
    WriteHex(reinterpret_cast<const std::uint8_t*>(&Data2), 2, true, out_buffer + 9);
    out_buffer[13] = '-';
    WriteHex(reinterpret_cast<const std::uint8_t*>(&Data3), 2, true, out_buffer + 14);
    out_buffer[18] = '-';
    WriteHex(Data4, 2, false, out_buffer + 19);
    out_buffer[23] = '-';
    WriteHex(Data4 + 2, 6, false, out_buffer + 24);
    if (in_terminate)
        out_buffer[TDWGuid::TEXT_LENGTH] = '\0';
}

bool TDWGuid::operator==(const TDWGuid& in_other) const
{
    // Fields are compared one by one, so Padding has no influence. Equal bytes with different
    // Valid flags are unequal.
    return Data1 == in_other.Data1 && Data2 == in_other.Data2 && Data3 == in_other.Data3 &&
           0 == std::memcmp(Data4, in_other.Data4, sizeof Data4) && Valid == in_other.Valid;
}
} // namespace Support
} // namespace Ovrin
