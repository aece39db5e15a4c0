// What the text conversions share: the encodings whose text reads the same, blank trimming, the special words, and
// wide text narrowed to one byte per code unit.
#pragma once

#include "Support/EncodingType.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Ovrin
{
namespace Support
{
class IConversionListener;

namespace Internal
{
/// The special words a trimmed text may be.
enum class SpecialWord
{
    NONE,
    POSITIVE_INFINITY, // a prefix of "INFINITY" of at least 3 letters, any case
    NOT_A_NUMBER,      // "NaN", any case
    NEGATIVE_INFINITY  // a prefix of "-INFINITY" of at least 4 characters, any case
};

/// Whether text of the source encoding reads the same in the target encoding, so its bytes are copied unchanged:
/// equal encodings, cp1252 with ibm-5348 either way, or a US-ASCII source with an ASCII-compatible target.
bool CharacterEncodingsMatch(EncodingType in_source, EncodingType in_target);

/// Moves the text past its leading blanks and drops its trailing ones (blanks are spaces only); false when nothing
/// is left.
bool TrimBlanks(const char*& io_text, std::size_t& io_length);

/// The special word that the trimmed text is, compared over its own length.
SpecialWord MatchSpecialWord(const char* in_text, std::size_t in_length);

/// The value of a hexadecimal digit (either case), or -1 for any other character.
constexpr int HexDigitValue(char in_char)
{
    return in_char >= '0' && in_char <= '9'   ? in_char - '0'
           : in_char >= 'A' && in_char <= 'F' ? in_char - 'A' + 10
           : in_char >= 'a' && in_char <= 'f' ? in_char - 'a' + 10
                                              : -1;
}

/// Decimal digits of a value (1 for 0).
constexpr unsigned int CountDecimalDigits(std::uint64_t in_value)
{
    unsigned int digits = 1;
    while (in_value >= 10)
    {
        in_value /= 10;
        ++digits;
    }
    return digits;
}

/// Wide text narrowed to one byte per code unit (the unit's low-order byte) by the platform's wide-string
/// converter, in a buffer of its own: on the stack for short texts, else on the heap, released with the object.
class NarrowedText
{
public:
    NarrowedText() = default;
    NarrowedText(const NarrowedText&) = delete;
    NarrowedText& operator=(const NarrowedText&) = delete;

    /// False when a code unit holds a character above U+00FF or the text is longer than the platform converter
    /// takes (2^31 bytes or more); a trailing partial unit is ignored, a negative length is an empty text.
    bool Narrow(const void* in_text, std::int64_t in_length, EncodingType in_encoding);

    /// Narrows; on failure posts 22018 and returns false.
    bool NarrowOrPost(const void* in_text, std::int64_t in_length, EncodingType in_encoding,
                      IConversionListener& in_listener);

    const char* GetText() const { return m_text; }
    std::size_t GetLength() const { return m_length; }

private:
    static constexpr std::size_t LOCAL_CAPACITY = 256;

    char m_local[LOCAL_CAPACITY];
    std::unique_ptr<char[]> m_heap;
    const char* m_text = m_local;
    std::size_t m_length = 0;
};

/// Calls in_read(text, length) with the narrowed text, or posts 22018 when it cannot be narrowed.
template <typename Read>
void ReadNarrowedText(const void* in_text, std::int64_t in_length, EncodingType in_encoding,
                      IConversionListener& in_listener, Read&& in_read)
{
    NarrowedText narrowed;
    if (narrowed.NarrowOrPost(in_text, in_length, in_encoding, in_listener))
        in_read(narrowed.GetText(), narrowed.GetLength());
}
} // namespace Internal
} // namespace Support
} // namespace Ovrin
