// Per-encoding tables expanded from Encodings.def, and the length and sizing rules built on them.
#include "Support/PlatformAbstraction/ICU/EncodingInfo.h"

#include "Support/PlatformAbstraction/ICU/ICUUtils.h"

#include <cmath>
#include <cstring>

namespace Ovrin
{
namespace Support
{
namespace Impl
{
const bool s_isAsciiCompatible[ENC_COUNT] = {
#define ENCODING(NAME, ICU_NAME, BYTES_PER_CODE_UNIT, ASCII_COMPATIBLE, MAX_CODE_UNITS) ASCII_COMPATIBLE,
#include "Support/PlatformAbstraction/ICU/Encodings.def"
};
} // namespace Impl

namespace
{
constexpr std::uint8_t BYTES_IN_CODE_UNIT[ENC_COUNT] = {
#define ENCODING(NAME, ICU_NAME, BYTES_PER_CODE_UNIT, ASCII_COMPATIBLE, MAX_CODE_UNITS) BYTES_PER_CODE_UNIT,
#include "Support/PlatformAbstraction/ICU/Encodings.def"
};

constexpr std::uint8_t MAX_CODE_UNITS_IN_CODE_POINT[ENC_COUNT] = {
#define ENCODING(NAME, ICU_NAME, BYTES_PER_CODE_UNIT, ASCII_COMPATIBLE, MAX_CODE_UNITS) MAX_CODE_UNITS,
#include "Support/PlatformAbstraction/ICU/Encodings.def"
};

static_assert(BYTES_IN_CODE_UNIT[ENC_UTF_16LE] == 2 && BYTES_IN_CODE_UNIT[ENC_UTF_32BE] == 4, "code-unit widths");
static_assert(MAX_CODE_UNITS_IN_CODE_POINT[ENC_UTF_8] == 4 && MAX_CODE_UNITS_IN_CODE_POINT[ENC_CESU_8] == 6,
              "sizing values as tabled");

constexpr bool IsInTable(EncodingType in_encoding)
{
    return ENC_MIN <= in_encoding && in_encoding <= ENC_MAX;
}
} // namespace

const char* EncodingInfo::GetEncodingName(EncodingType in_encoding)
{
    return ICUUtils::GetEncoding(in_encoding);
}

std::uint8_t EncodingInfo::GetNumBytesInCodeUnit(EncodingType in_encoding)
{
    return IsInTable(in_encoding) ? BYTES_IN_CODE_UNIT[in_encoding] : 1;
}

std::uint8_t EncodingInfo::GetMaxCodeUnitsInCodePoint(EncodingType in_encoding)
{
    return IsInTable(in_encoding) ? MAX_CODE_UNITS_IN_CODE_POINT[in_encoding] : 2;
}

std::uint8_t EncodingInfo::GetMaxBytesInCodePoint(EncodingType in_encoding)
{
    return static_cast<std::uint8_t>(GetMaxCodeUnitsInCodePoint(in_encoding) * GetNumBytesInCodeUnit(in_encoding));
}

size_t EncodingInfo::GetNullTerminatedStringLength(const void* in_buffer, EncodingType in_encoding)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(in_buffer);
    switch (in_encoding)
    {
    case ENC_UTF_16LE:
    case ENC_UTF_16BE:
    {
        const unsigned char* p = bytes;
        while (p[0] || p[1])
            p += 2;
        return static_cast<size_t>(p - bytes);
    }
    case ENC_UTF_32LE:
    case ENC_UTF_32BE:
    {
        const unsigned char* p = bytes;
        while (p[0] || p[1] || p[2] || p[3])
            p += 4;
        return static_cast<size_t>(p - bytes);
    }
    default:
        return std::strlen(static_cast<const char*>(in_buffer));
    }
}

std::uint64_t EncodingInfo::DoGetMaxBytesAfterConversion(std::uint64_t in_numBytes, EncodingType in_source,
                                                         EncodingType in_target)
{
    if (in_source == in_target)
        return in_numBytes;
    if (ENC_US_ASCII == in_source && IsInTable(in_target) && Impl::s_isAsciiCompatible[in_target])
        return in_numBytes;

    // Each source code unit is taken to become one whole code point of the target.
    const double ratio =
        static_cast<double>(GetMaxBytesInCodePoint(in_target)) / static_cast<double>(GetNumBytesInCodeUnit(in_source));
    const double limit = 18446744073709551616.0 / ratio; // 2^64 / ratio
    if (static_cast<double>(in_numBytes) > limit)
        return UINT64_MAX;
    const double bound = std::ceil(static_cast<double>(in_numBytes) * ratio);
    if (bound >= 18446744073709551616.0)
        return UINT64_MAX;
    return static_cast<std::uint64_t>(bound);
}
} // namespace Support
} // namespace Ovrin
