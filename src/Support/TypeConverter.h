// TypeConverter: raw bytes as hexadecimal text.
#pragma once

#include <cstddef>

namespace Ovrin
{
namespace Support
{
class TypeConverter
{
public:
    /// Writes 2 * in_length upper-case hex digits, high nibble first, bytes from last to first with in_reverse.
    /// No terminator; the caller provides 2 * in_length bytes.
    static void ConvertToHexString(const unsigned char* in_bytes, size_t in_length, char* out_buffer, bool in_reverse);

    /// Writes in_count digits of the bytes' text (as above, not reversed) from digit in_firstDigit on: an odd first
    /// digit is the low nibble of byte in_firstDigit / 2, an odd end the high nibble of its last byte. No terminator;
    /// the caller provides in_count bytes.
    static void ConvertToHexDigits(const unsigned char* in_bytes, size_t in_firstDigit, size_t in_count,
                                   char* out_buffer);
};
} // namespace Support
} // namespace Ovrin
