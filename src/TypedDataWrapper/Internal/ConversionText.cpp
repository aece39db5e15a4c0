// The shared text helpers of the conversions: trimming, special words and narrowing.
#include "TypedDataWrapper/Internal/ConversionText.h"

#include "Support/Assertions.h"
#include "Support/PlatformAbstraction/ICU/EncodingInfo.h"
#include "Support/PlatformAbstraction/ICU/IWStringConverter.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/SpecialValueStrings.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/IConversionListener.h"

#include <climits>
#include <string>

namespace Ovrin
{
namespace Support
{
namespace Internal
{
namespace
{
// The text must be a prefix of the word, so "inf" matches "INFINITY" but "infinityx" is too long.
// Only ASCII letters fold, and an empty text would match any word.
bool EqualsPrefixIgnoringCase(const char* in_text, std::size_t in_length, const std::string& in_word)
{
    if (in_length > in_word.size())
        return false;
    for (std::size_t i = 0; i < in_length; ++i)
    {
        const unsigned char a = static_cast<unsigned char>(in_text[i]);
        const unsigned char b = static_cast<unsigned char>(in_word[i]);
        const unsigned char lowerA = a >= 'A' && a <= 'Z' ? static_cast<unsigned char>(a + 32) : a;
        const unsigned char lowerB = b >= 'A' && b <= 'Z' ? static_cast<unsigned char>(b + 32) : b;
        if (lowerA != lowerB)
            return false;
    }
    return true;
}
} // namespace

bool CharacterEncodingsMatch(EncodingType in_source, EncodingType in_target)
{
    if (in_source == in_target)
        return true;
    if ((ENC_CP1252 == in_source && ENC_IBM_5348 == in_target) ||
        (ENC_IBM_5348 == in_source && ENC_CP1252 == in_target))
        return true;
    // The range test comes before the lookup because in_target indexes the table. The rule runs
    // one way: an ASCII-compatible source with a US-ASCII target does not match.
    return ENC_US_ASCII == in_source && in_target >= ENC_MIN && in_target <= ENC_MAX &&
           Impl::s_isAsciiCompatible[in_target];
}

bool TrimBlanks(const char*& io_text, std::size_t& io_length)
{
    // The length is tested first, so an empty text is not read. An all-blank text is used up here
    // and leaves nothing for the second loop.
    while (io_length > 0 && ' ' == *io_text)
    {
        ++io_text;
        --io_length;
    }
    while (io_length > 0 && ' ' == io_text[io_length - 1])
        --io_length;
    return io_length > 0;
}

SpecialWord MatchSpecialWord(const char* in_text, std::size_t in_length)
{
    // The comparison accepts prefixes, so without this limit an empty text, "i" or "in" would read
    // as infinity.
    if (in_length < 3)
        return SpecialWord::NONE;
    if (EqualsPrefixIgnoringCase(in_text, in_length, POS_INF_STR))
        return SpecialWord::POSITIVE_INFINITY;
    if (3 == in_length && EqualsPrefixIgnoringCase(in_text, in_length, NAN_STR))
        return SpecialWord::NOT_A_NUMBER;
    // Four characters are needed here, so "-inf" matches while "-in" falls through to NONE.
    if (in_length >= 4 && EqualsPrefixIgnoringCase(in_text, in_length, NEG_INF_STR))
        return SpecialWord::NEGATIVE_INFINITY;
    return SpecialWord::NONE;
}

bool NarrowedText::Narrow(const void* in_text, std::int64_t in_length, EncodingType in_encoding)
{
    // Resetting first means a reused object never shows its earlier text: after a failure the
    // length is 0.
    m_text = m_local;
    m_length = 0;
    if (in_length <= 0)
    {
        m_local[0] = '\0';
        return true;
    }
    if (in_length > INT_MAX)
        return false;
    // The division drops a partial unit: 7 bytes of a two-byte encoding give 3 units.
    const std::size_t units = static_cast<std::size_t>(in_length) / EncodingInfo::GetNumBytesInCodeUnit(in_encoding);
    char* buffer = m_local;
    // The extra byte is for the terminator, so 255 units still fit the local buffer and 256 go to
    // the heap.
    if (units + 1 > LOCAL_CAPACITY)
    {
        m_heap.reset(new char[units + 1]);
        buffer = m_heap.get();
    }
    Platform* platform = Platform::GetInstance();
    OVRIN_ASSERT(platform);
    if (!platform->GetWStringConverter()->ConvertToASCIIString(in_text, static_cast<int>(in_length), in_encoding,
                                                               buffer, static_cast<int>(units + 1)))
        return false;
    // Set only after the conversion succeeded, so GetText never hands out a half-converted buffer.
    m_text = buffer;
    m_length = units;
    return true;
}

bool NarrowedText::NarrowOrPost(const void* in_text, std::int64_t in_length, EncodingType in_encoding,
                                IConversionListener& in_listener)
{
    if (Narrow(in_text, in_length, in_encoding))
        return true;
    in_listener.Post(ConversionResult::MAKE_INVALID_CHAR_VAL_FOR_CAST());
    return false;
}
} // namespace Internal
} // namespace Support
} // namespace Ovrin
