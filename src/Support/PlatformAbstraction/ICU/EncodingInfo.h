// EncodingInfo: per-encoding facts (code-unit width, longest code point, ASCII compatibility) and sizing rules.
#pragma once

#include "Support/EncodingType.h"

#include <cstddef>
#include <cstdint>

namespace Ovrin
{
namespace Support
{
namespace Impl
{
/// One flag per encoding: US-ASCII text has the same bytes in it.
extern const bool s_isAsciiCompatible[ENC_COUNT];
} // namespace Impl

class EncodingInfo
{
public:
    /// The ICU converter name; a value outside 0 to 140 raises the assertion exception.
    static const char* GetEncodingName(EncodingType in_encoding);

    /// 2 for UTF-16, 4 for UTF-32, 1 for every other encoding (and for values outside the table).
    static std::uint8_t GetNumBytesInCodeUnit(EncodingType in_encoding);

    /// The table value; 2 for any value outside 0 to 140.
    static std::uint8_t GetMaxCodeUnitsInCodePoint(EncodingType in_encoding);

    /// Code units times bytes per code unit.
    static std::uint8_t GetMaxBytesInCodePoint(EncodingType in_encoding);

    /// Bytes of NUL-terminated text before its terminator (a whole zero code unit for UTF-16 and UTF-32).
    static size_t GetNullTerminatedStringLength(const void* in_buffer, EncodingType in_encoding);

    /// An upper bound of the bytes that in_numBytes bytes of in_source text take in in_target; saturates at
    /// 2^64 - 1.
    static std::uint64_t DoGetMaxBytesAfterConversion(std::uint64_t in_numBytes, EncodingType in_source,
                                                     EncodingType in_target);
};
} // namespace Support
} // namespace Ovrin
