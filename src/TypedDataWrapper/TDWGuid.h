// TDWGuid: the value of SQL GUID data, laid out as ODBC's SQLGUID, and a flag telling whether it was set.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Ovrin
{
namespace Support
{
struct TDWGuid
{
    /// Characters of the text form XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX.
    static constexpr std::size_t TEXT_LENGTH = 36;

    std::uint32_t Data1 = 0;    // first group, host byte order
    std::uint16_t Data2 = 0;    // second group, host byte order
    std::uint16_t Data3 = 0;    // third group, host byte order
    std::uint8_t Data4[8] = {}; // fourth and fifth groups, in text order
    bool Valid = false;         // true after a successful Set
    std::uint8_t Padding[3] = {};

    TDWGuid() = default;

    /// Zero, then Set with the string's length (null gives length 0).
    TDWGuid(const char* in_text, bool in_throwOnError);

    /// Zero, then Set.
    TDWGuid(const char* in_text, std::size_t in_length, bool in_throwOnError);

    /// Parses XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX, optionally in braces, with blanks around. A bad text throws
    /// SupportException (InvalidGuidValue) with the throw flag; otherwise Valid becomes false (the bytes are not
    /// restored). Returns Valid.
    bool Set(const char* in_text, std::size_t in_length, bool in_throwOnError);

    /// The 36-character upper-case text form, with a NUL at offset 36 when asked. Prints whatever bytes it holds.
    void ToCharArray(char* out_buffer, bool in_terminate) const;

    TDWGuid& operator=(const TDWGuid& in_other) = default;
    TDWGuid(const TDWGuid& in_other) = default;

    /// The sixteen bytes and Valid are equal.
    bool operator==(const TDWGuid& in_other) const;
};
} // namespace Support
} // namespace Ovrin
