// BinaryTypesConversion: bytes delivered to C BINARY as they are, as hexadecimal text to C CHAR and C WCHAR, and the
// fixed-size value images copied to C BINARY.
#pragma once

#include "Support/EncodingType.h"

#include <cstddef>
#include <cstdint>

namespace Ovrin
{
namespace Support
{
class IConversionListener;

/// A capacity is the functor's captured buffer length; a negative one counts as 0 (nothing is written, the value is
/// reported as not fitting). Without a target nothing is written and nothing is posted, except where said.
class BinaryTypesConversion
{
public:
    /// The bytes, without terminator or padding. The reported length is the source byte count (a negative source
    /// length counts by its magnitude, the six segment markers as 0, and posts 01004). More bytes than the capacity:
    /// the first capacity bytes and 01004.
    static void CopyBytes(const void* in_source, long in_sourceLength, void* out_target, long& io_length,
                          std::int64_t in_capacity, IConversionListener& in_listener);

    /// Upper-case hexadecimal text, two digits per byte, and a NUL. The reported length is always twice the byte
    /// count (a negative source length is no bytes). Not fitting: 01004 and the first capacity - 1 digits, which
    /// may end between a byte's two digits (character data is cut to the buffer less its terminator).
    static void ConvertToChar(const void* in_source, long in_sourceLength, void* out_target, long& io_length,
                              std::int64_t in_capacity, IConversionListener& in_listener);

    /// The same text, one code unit of the encoding per character, and a zero unit; io_length holds the capacity on
    /// entry, in_codeUnit the bytes of the encoding's code unit. The reported length is twice the byte count times
    /// the code unit. Not fitting: 01004 and as many digits as fit before the zero unit, as above. When not even the
    /// terminator fits, the capacity is zero-filled.
    static void ConvertToWChar(const void* in_source, const long& in_sourceLength, void* out_target, long& io_length,
                               const EncodingType& in_encoding, std::int64_t in_codeUnit,
                               IConversionListener& in_listener);

    /// The in_size bytes of a value image. A capacity below the size: 22003 invalid, nothing written, the capacity
    /// reported (also without a target); otherwise the size reported.
    static void CopyImage(const void* in_image, std::size_t in_size, void* out_target, long& io_length,
                          std::int64_t in_capacity, IConversionListener& in_listener);
};

/// A capacity as the binary, BIT and GUID functors use it: a negative capacity is 0.
constexpr std::int64_t NonNegativeCapacity(std::int64_t in_capacity)
{
    return in_capacity > 0 ? in_capacity : 0;
}
} // namespace Support
} // namespace Ovrin
