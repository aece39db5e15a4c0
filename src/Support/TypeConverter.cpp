// TypeConverter: raw bytes as hexadecimal text.
#include "Support/TypeConverter.h"

namespace Ovrin
{
namespace Support
{
void TypeConverter::ConvertToHexString(const unsigned char* in_bytes, size_t in_length, char* out_buffer,
                                       bool in_reverse)
{
    static const char DIGITS[] = "0123456789ABCDEF";
    for (size_t i = 0; i < in_length; ++i)
    {
        const unsigned char byte = in_bytes[in_reverse ? in_length - 1 - i : i];
        out_buffer[2 * i] = DIGITS[byte >> 4];
        out_buffer[2 * i + 1] = DIGITS[byte & 0x0F];
    }
}
} // namespace Support
} // namespace Ovrin
