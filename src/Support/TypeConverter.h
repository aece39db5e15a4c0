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
};
} // namespace Support
} // namespace Ovrin
