// RightTrimmer: in-place trimmers over code units, and a trimmer that converts through UTF-16.
#include "Support/PlatformAbstraction/ICU/RightTrimmer.h"

#include "Support/Assertions.h"
#include "Support/PlatformAbstraction/ICU/ICUUtils.h"
#include "Support/PlatformAbstraction/ICU/IWStringConverter.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/ovrin_wstring.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace Ovrin
{
namespace Support
{
// Strips trailing spaces and tabs, picking the method by encoding. Fixed-width code units are
// compared from the end of the caller's buffer, which is neither copied nor changed. Other
// encodings pass through UTF-16 and back into a buffer the trimmer owns, so such a trimmer carries
// state between calls and must not be shared by threads at the same time. The list of in-place
// single-byte encodings is checked while compiling.
RightTrimmer::~RightTrimmer() = default;

namespace
{
/// The single-byte encodings whose space and tab are the bytes 0x20 and 0x09 and are trimmed in place (a narrower
/// list than the ASCII-compatible one).
struct EncodingRange
{
    int first;
    int last;
};
// Both ends of a range are included, so {5, 16} stands for 12 encodings. The ranges must not
// overlap with a wrong total in mind: 1+12+1+3+4+1+8+3+2+5 gives the 40 asserted below.
constexpr EncodingRange INPLACE_SINGLE_BYTE[] = {
    {0, 0}, {5, 16}, {20, 20}, {29, 31}, {33, 36}, {40, 40}, {54, 61}, {68, 70}, {82, 83}, {85, 89},
};

constexpr bool IsInplaceSingleByte(int in_encoding)
{
    for (const EncodingRange& range : INPLACE_SINGLE_BYTE)
    {
        if (in_encoding >= range.first && in_encoding <= range.last)
            return true;
    }
    return false;
}

constexpr int CountInplaceSingleByte()
{
    int count = 0;
    for (int encoding = ENC_MIN; encoding <= ENC_MAX; ++encoding)
        count += IsInplaceSingleByte(encoding) ? 1 : 0;
    return count;
}
// Fails the build when the table or the numbering limits change the total, so an edit to the
// ranges must adjust this number too.
static_assert(40 == CountInplaceSingleByte(), "40 single-byte encodings are trimmed in place");
static_assert(!IsInplaceSingleByte(ENC_IBM_1250) && !IsInplaceSingleByte(ENC_CESU_8),
              "not every ASCII-compatible encoding is trimmed in place");

/// Reads units of the given width in host order; skips trailing units equal to Space or Tab.
template <typename Unit, Unit Space, Unit Tab>
class InplaceRightTrimmer : public RightTrimmer
{
public:
    std::pair<const unsigned char*, unsigned int> RightTrim(const unsigned char* in_buffer,
                                                            unsigned int in_lengthInBytes) override
    {
        if (!in_buffer || in_lengthInBytes < sizeof(Unit))
            return {in_buffer, 0};
        // Bytes after the last whole unit are dropped: 7 bytes of two-byte units count as 3 units,
        // and the result is at most 6 bytes.
        unsigned int units = in_lengthInBytes / sizeof(Unit);
        while (units)
        {
            Unit unit;
            // Copied rather than read through a Unit pointer, because the buffer need not be
            // aligned for Unit.
            std::memcpy(&unit, in_buffer + (units - 1) * sizeof(Unit), sizeof(Unit));
            if (Space != unit && Tab != unit)
                break;
            --units;
        }
        return {in_buffer, units * static_cast<unsigned int>(sizeof(Unit))};
    }
};

/// Converts to UTF-16, trims U+0020 and U+0009, converts back into its own buffer.
class CopyingRightTrimmer : public RightTrimmer
{
public:
    CopyingRightTrimmer(IWStringConverter* in_converter, EncodingType in_encoding)
        : m_converter(in_converter), m_encoding(in_encoding)
    {
        OVRIN_ASSERT(m_converter);
    }

    // The result is valid until the next call or the trimmer's destruction. An empty input is
    // handed back without conversion.
    std::pair<const unsigned char*, unsigned int> RightTrim(const unsigned char* in_buffer,
                                                            unsigned int in_lengthInBytes) override
    {
        if (!in_buffer)
            return {nullptr, 0};
        if (!in_lengthInBytes)
            return {in_buffer, 0};
        m_converter->ConvertToWString(in_buffer, static_cast<int>(in_lengthInBytes), m_encoding, m_work);
        m_work.RTrim();
        // The buffer only grows, so later calls of similar size need no new allocation.
        if (m_output.size() < in_lengthInBytes)
            m_output.resize(in_lengthInBytes);
        bool truncated = false;
        std::int32_t length = m_converter->ConvertFromWString(m_work, m_output.data(),
                                                              static_cast<int>(m_output.size()), m_encoding, truncated);
        // The first call then returned the full length needed. If one bad byte becomes a
        // three-byte substitution, a buffer of 1 is too small, length is 3, and the second call
        // fits.
        if (truncated)
        {
            // Substitutions can make the text longer than it came in: grow to the length it needs.
            m_output.resize(static_cast<size_t>(length));
            length = m_converter->ConvertFromWString(m_work, m_output.data(), static_cast<int>(m_output.size()),
                                                     m_encoding, truncated);
            OVRIN_ASSERT(!truncated);
        }
        return {m_output.data(), static_cast<unsigned int>(length)};
    }

private:
    // Not owned; it must outlive the trimmer.
    IWStringConverter* m_converter;
    EncodingType m_encoding;
    ovrin_wstring m_work;
    std::vector<unsigned char> m_output;
};
} // namespace

RightTrimmer* RightTrimmer::CreateRightTrimmer(EncodingType in_encoding)
{
    switch (in_encoding)
    {
    case ENC_UTF_16LE:
        return new InplaceRightTrimmer<std::uint16_t, 32, 9>();
    case ENC_UTF_16BE:
        // Units are read in host order, so on a little-endian host the big-endian space 00 20
        // reads as 0x2000, which is 8192, and the tab 00 09 as 0x0900, which is 2304. The UTF-32
        // values below follow the same way.
        return new InplaceRightTrimmer<std::uint16_t, 8192, 2304>();
    case ENC_UTF_32LE:
        return new InplaceRightTrimmer<std::uint32_t, 32, 9>();
    case ENC_UTF_32BE:
        return new InplaceRightTrimmer<std::uint32_t, 536870912, 150994944>();
    default:
        break;
    }
    if (IsInplaceSingleByte(in_encoding))
        return new InplaceRightTrimmer<unsigned char, 32, 9>();
    Platform* platform = Platform::GetInstance();
    OVRIN_ASSERT(platform);
    // The name is not used; the call is there for its range assertion, which rejects a value
    // outside the table before a trimmer is made.
    ICUUtils::GetEncoding(in_encoding);
    return new CopyingRightTrimmer(platform->GetWStringConverter(), in_encoding);
}
} // namespace Support
} // namespace Ovrin
