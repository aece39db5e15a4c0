// TypeConverter: raw bytes as hexadecimal text.
#include "Support/TypeConverter.h"

namespace Ovrin
{
namespace Support
{
namespace
{
// Both conversions split a byte into two nibbles and use each as an index from 0 to 15 into this
// table; they keep no state and write straight into the caller's buffer.
constexpr char HEX_DIGIT_CHARACTERS[] = "0123456789ABCDEF";
} // namespace

void TypeConverter::ConvertToHexString(const unsigned char* in_bytes, size_t in_length, char* out_buffer,
                                       bool in_reverse)
{
    for (size_t i = 0; i < in_length; ++i)
    {
        // Reversal changes the order of bytes, not of the digits within one: the bytes 1A 2B
        // become "2B1A".
        const unsigned char byte = in_bytes[in_reverse ? in_length - 1 - i : i];
        out_buffer[2 * i] = HEX_DIGIT_CHARACTERS[byte >> 4];
        out_buffer[2 * i + 1] = HEX_DIGIT_CHARACTERS[byte & 0x0F];
    }
}

void TypeConverter::ConvertToHexDigits(const unsigned char* in_bytes, size_t in_firstDigit, size_t in_count,
                                       char* out_buffer)
{
    for (size_t i = 0; i < in_count; ++i)
    {
        // Digits are numbered across the whole text, two per byte. For the bytes 12 AB, first
        // digit 1 and count 2 read the low nibble of byte 0 and the high nibble of byte 1, giving
        // "2A".
        const size_t digit = in_firstDigit + i;
        const unsigned char byte = in_bytes[digit / 2];
        out_buffer[i] = HEX_DIGIT_CHARACTERS[0 == digit % 2 ? byte >> 4 : byte & 0x0F];
    }
}
} // namespace Support
} // namespace Ovrin
