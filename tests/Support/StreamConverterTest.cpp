// The stream converters and right trimmers: the edge list, the factory's choice, the end of a UTF-16 source with
// an odd byte, and chunked conversion against one-shot conversion for random text, pairs and sizes.
#include "Support/PlatformAbstraction/ICU/IWStreamConverter.h"

#include "PlatformFixture.h"
#include "SiconvTestUtilities.h"
#include "SupportTestUtilities.h"
#include "Support/AutoPtr.h"
#include "Support/PlatformAbstraction/ICU/EncodingInfo.h"
#include "Support/PlatformAbstraction/ICU/RightTrimmer.h"
#include "Support/PlatformAbstraction/ICU/SiconvStreamConverter.h"
#include "Support/PlatformAbstraction/ICU/WideStreamBlitter.h"
#include "Support/PlatformAbstraction/ICU/WideStreamConverter.h"
#include "Support/PlatformAbstraction/ICU/WideStreamConverterFactory.h"

#include <unicode/ucnv.h>

#include <random>

using namespace Ovrin::Support;
using OvrinTest::Bytes;
using OvrinTest::Hex;
using OvrinTest::ToHex;

namespace
{
// Fill value for target memory. Both the bytes past the stated size and the target itself start as
// this non-zero value, so an overrun and a terminator that was never written both show up.
constexpr unsigned char GUARD = 0xEE;
// Storage kept past the size the converter is told. An overrun of up to this many bytes stays
// inside the vector, where Collect can find it by the changed fill.
constexpr size_t GUARD_BYTES = 8;

/// Feeds the source in chunks into targets of one size, as the conversion layer does, and collects the pieces
/// (terminators checked and left out). Fails the test when a target is overrun or the conversion never ends.
class ChunkedRun
{
public:
    // The first target is set here because Run sets a new one only after a piece has been
    // collected; the first Convert would otherwise have nowhere to write.
    ChunkedRun(IWStreamConverter& io_converter, size_t in_targetSize, size_t in_terminatorSize)
        : m_converter(io_converter), m_targetSize(in_targetSize), m_terminatorSize(in_terminatorSize)
    {
        NewTarget();
    }

    // Chunk sizes are used in turn and start over when the list ends, so the list must not be
    // empty and its sizes must not all be zero for a non-empty source. With sizes 3 and 5, a
    // source of 10 bytes is fed as 3, 5 and 2.
    Bytes Run(const Bytes& in_source, const std::vector<size_t>& in_chunkSizes)
    {
        size_t offset = 0;
        size_t chunk = 0;
        // The test stands at the end of the loop so that an empty source still gives one SetSource
        // of length 0 and one Convert with the last flag set.
        do
        {
            const size_t length = std::min(in_chunkSizes[chunk++ % in_chunkSizes.size()], in_source.size() - offset);
            // Worked out before the offset moves on. It tells Convert that no more input follows,
            // so that a code point cut off at the end is finished instead of held for another
            // chunk.
            const bool last = offset + length == in_source.size();
            m_converter.SetSource(in_source.data() + offset, static_cast<long>(length));
            offset += length;
            // One chunk may need many targets. The step limit turns a converter that keeps
            // reporting pending output into a test failure instead of a hang.
            for (int steps = 0;; ++steps)
            {
                if (steps > 100000)
                {
                    ADD_FAILURE() << "the conversion does not end";
                    return m_output;
                }
                const std::uint32_t written = m_converter.Convert(last);
                // The chunk is used up but the target still has room. The target is neither
                // collected nor replaced: the converter goes on filling it from the next chunk,
                // and a later Convert returns the count for both.
                if (WSTREAM_NEED_SOURCE == written)
                    break;
                // Collect has to read the target before NewTarget overwrites it with the fill
                // value.
                Collect(written);
                const bool more = m_converter.HasTargetDataLeft();
                NewTarget();
                // Nothing is pending for this chunk, so the next one is fed, and it begins in the
                // fresh target that has just been set.
                if (!more)
                    break;
            }
        } while (offset < in_source.size());
        return m_output;
    }

    size_t Pieces() const { return m_pieces; }

private:
    // Refills the whole storage, guard included, and gives the converter the address again. The
    // converter is told the size without the guard bytes.
    void NewTarget()
    {
        m_target.assign(m_targetSize + GUARD_BYTES, GUARD);
        m_converter.SetTarget(m_target.data(), static_cast<long>(m_targetSize));
    }

    // Returns void because the ASSERT macros need that. A fatal failure leaves this method alone;
    // the loop in Run goes on.
    void Collect(std::uint32_t in_written)
    {
        ++m_pieces;
        // The count from Convert leaves the terminator out, so both must fit together: in a target
        // of 6 bytes with a 2-byte terminator, at most 4 bytes are text. Checked first, since the
        // lines below index by this count.
        ASSERT_LE(in_written + m_terminatorSize, m_targetSize);
        m_output.insert(m_output.end(), m_target.begin(), m_target.begin() + in_written);
        for (size_t i = 0; i < m_terminatorSize; ++i)
            EXPECT_EQ(0, m_target[in_written + i]) << "terminator";
        for (size_t i = m_targetSize; i < m_target.size(); ++i)
            ASSERT_EQ(GUARD, m_target[i]) << "target overrun";
    }

    // Not owned, and it keeps its state from one run to the next, so ReInitialize must come before
    // a second run over the same converter.
    IWStreamConverter& m_converter;
    size_t m_targetSize;
    // Size of one code unit of the target encoding, or 0 when the converter was made without
    // terminators; the terminator loop in Collect then does nothing.
    size_t m_terminatorSize;
    Bytes m_target;
    Bytes m_output;
    size_t m_pieces = 0;
};

class StreamConverterTest : public OvrinTest::WithPlatform
{
protected:
    // Goes through the platform's own factory, so the tests built on it also cover which converter
    // that factory picks for the pair.
    AutoPtr<IWStreamConverter> Make(EncodingType in_source, EncodingType in_target, bool in_nul)
    {
        return AutoPtr<IWStreamConverter>(
            m_platform->GetWStreamConverterFactory()->MakeNewWStreamConverter(in_source, in_target, in_nul));
    }

    /// The pieces of one whole conversion in targets of one size, joined by '|'.
    std::string Pieces(EncodingType in_source, EncodingType in_target, bool in_nul, const char* in_hex,
                       size_t in_targetSize)
    {
        AutoPtr<IWStreamConverter> converter = Make(in_source, in_target, in_nul);
        const Bytes source = Hex(in_hex);
        converter->SetSource(source.data(), static_cast<long>(source.size()));
        std::string pieces;
        // The whole source is set once and every Convert gets the last flag; just the target
        // changes. Fifty targets are far more than the short inputs of the edge list need, so
        // reaching the limit is reported as endless.
        for (int i = 0; i < 50; ++i)
        {
            Bytes target(in_targetSize + GUARD_BYTES, GUARD);
            converter->SetTarget(target.data(), static_cast<long>(in_targetSize));
            const std::uint32_t written = converter->Convert(true);
            // Prints the text bytes without the terminator. The bar depends on the joined text so
            // far, so an empty first piece leaves no trace, while an empty later one shows as a
            // trailing bar.
            pieces += (pieces.empty() ? "" : "|") + ToHex(target.data(), written);
            if (!converter->HasTargetDataLeft())
                return pieces;
        }
        return pieces + "|<endless>";
    }
};

TEST_F(StreamConverterTest, FactoryChoosesCopyRoutinesOrIcu)
{
    // Copying is expected where the bytes of the source already are valid in the target, as for
    // US-ASCII to Latin-1. UTF-16LE to UTF-16BE is not such a pair, and goes to ICU.
    const struct
    {
        EncodingType source;
        EncodingType target;
        const char* kind;
    } cases[] = {
        {ENC_UTF_8, ENC_UTF_8, "copy"},          {ENC_US_ASCII, ENC_LATIN1, "copy"},
        {ENC_CP1252, ENC_IBM_5348, "copy"},      {ENC_IBM_5348, ENC_CP1252, "copy"},
        {ENC_UTF_8, ENC_UTF_16LE, "routine"},    {ENC_IBM_5348, ENC_UTF_8, "routine"},
        {ENC_UTF_16BE, ENC_CP1252, "routine"},   {ENC_UTF_16LE, ENC_UTF_16BE, "icu"},
        {ENC_CP1252, ENC_UTF_32LE, "icu"},       {ENC_US_ASCII, ENC_UTF_16LE, "icu"},
        {ENC_SJIS, ENC_UTF_8, "icu"},
    };
    for (const auto& c : cases)
    {
        AutoPtr<IWStreamConverter> converter = Make(c.source, c.target, false);
        // The kind is read from the dynamic type; a converter of none of the three classes gives a
        // question mark, which matches no case.
        const std::string kind = dynamic_cast<WideStreamBlitter*>(converter.Get())       ? "copy"
                                 : dynamic_cast<SiconvStreamConverter*>(converter.Get()) ? "routine"
                                 : dynamic_cast<WideStreamConverter*>(converter.Get())   ? "icu"
                                                                                          : "?";
        EXPECT_EQ(c.kind, kind) << c.source << "->" << c.target;
        EXPECT_TRUE(converter->CanConvert(c.source, c.target));
        // GBK is the target of no case, so this pair must be refused by each converter made here.
        EXPECT_FALSE(converter->CanConvert(c.target, ENC_GBK));
    }
    // With the routines turned off, the pair listed above as "routine" must fall back to ICU.
    WideStreamConverterFactory withoutRoutines(false);
    AutoPtr<IWStreamConverter> icu(withoutRoutines.MakeNewWStreamConverter(ENC_UTF_8, ENC_UTF_16LE, false));
    EXPECT_NE(nullptr, dynamic_cast<WideStreamConverter*>(icu.Get()));
}

TEST_F(StreamConverterTest, EdgeList)
{
    const struct
    {
        EncodingType source;
        EncodingType target;
        bool nul;
        const char* input;
        // Includes the terminator. UTF-16LE to UTF-8 with a terminator and 3 bytes leaves 2 for
        // text: 61 takes one, C3 A9 no longer fits in the other, so it moves whole to the next
        // target. Without a terminator the same character may be cut, as in C3|A9|61.
        size_t targetSize;
        // Expected text bytes of each target, in order, in the form that Pieces returns.
        const char* pieces;
        const char* pins;
    } cases[] = {
        {ENC_UTF_16LE, ENC_UTF_8, false, "E9 00 61 00", 3, "C3 A9 61", "one target takes everything"},
        {ENC_UTF_16LE, ENC_UTF_8, false, "E9 00 61 00", 1, "C3|A9|61", "a code point cut between targets"},
        {ENC_UTF_16LE, ENC_UTF_8, true, "61 00 E9 00", 3, "61|C3 A9", "whole code points beside the terminator"},
        {ENC_UTF_16LE, ENC_SJIS, true, "61 00 42 30", 3, "61|82 A0", "the same through ICU"},
        {ENC_UTF_8, ENC_UTF_16LE, false, "FF", 8, "FD FF", "the routines substitute invalid input"},
        {ENC_UTF_8, ENC_UTF_16LE, false, "C0 80", 8, "FD FF FD FF", "streams use the strict UTF-8 decoder"},
        {ENC_UTF_8, ENC_UTF_16LE, false, "F0 9F 98 80", 3, "3D D8 00|DE", "a target filled to its last byte"},
        {ENC_UTF_8, ENC_UTF_16BE, true, "F0 9F 98 80 41", 6, "D8 3D DE 00|00 41", "UTF-16BE terminators"},
        {ENC_UTF_8, ENC_UTF_32LE, true, "41 42", 8, "41 00 00 00|42 00 00 00", "UTF-32 terminators"},
        {ENC_UTF_8, ENC_UTF_8, true, "61 62 63", 3, "61 62|63", "copy with a terminator"},
        {ENC_UTF_16LE, ENC_UTF_16LE, true, "61 00 62 00", 5, "61 00|62 00", "copy in whole code units"},
        {ENC_UTF_16LE, ENC_UTF_8, false, "41 00 42", 8, "41 EF BF BD", "odd last byte: U+FFFD, then the end"},
        {ENC_UTF_16BE, ENC_UTF_8, false, "00 41 00", 8, "41 EF BF BD", "odd last byte of UTF-16BE"},
        {ENC_UTF_16LE, ENC_UTF_8, false, "41 00 42", 2, "41 EF|BF BD", "the substitute cut between targets"},
        {ENC_UTF_16LE, ENC_UTF_32LE, false, "41 00 42", 16, "41 00 00 00 FD FF 00 00", "odd byte through ICU"},
        {ENC_UTF_8, ENC_UTF_16LE, false, "E2 82", 8, "FD FF", "a cut code point at the end is flushed"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pins);
        EXPECT_EQ(c.pieces, Pieces(c.source, c.target, c.nul, c.input, c.targetSize));
    }
}

TEST_F(StreamConverterTest, ChunkBoundariesAndTheConvertProtocol)
{
    // Both converter kinds must follow the same protocol, so a caller need not know which one the
    // factory chose.
    for (const bool useRoutines : {true, false})
    {
        SCOPED_TRACE(useRoutines ? "routines" : "ICU");
        WideStreamConverterFactory factory(useRoutines);
        AutoPtr<IWStreamConverter> converter(factory.MakeNewWStreamConverter(ENC_UTF_8, ENC_UTF_16LE, false));
        unsigned char target[16] = {};
        converter->SetTarget(target, sizeof(target));
        // The cut falls inside U+00E9: C3 ends the first chunk and A9 opens the second.
        const Bytes first = Hex("41 C3"), second = Hex("A9 42");
        converter->SetSource(first.data(), 2);
        EXPECT_EQ(WSTREAM_NEED_SOURCE, converter->Convert(false)); // room left, the chunk consumed
        // The two queries differ: no finished output waits for a new target, yet an input byte is
        // held that needs more source.
        EXPECT_FALSE(converter->HasTargetDataLeft());
        EXPECT_TRUE(converter->HasUnflushedData()); // the head of U+00E9 is held
        converter->SetSource(second.data(), 2);
        // The count covers everything in this target since SetTarget, including the 41 00 written
        // by the call that asked for more source: 2 + 2 + 2 = 6.
        EXPECT_EQ(6u, converter->Convert(true));
        EXPECT_EQ("41 00 E9 00 42 00", ToHex(target, 6));
        EXPECT_FALSE(converter->HasTargetDataLeft());

        // Reused for a new value after ReInitialize.
        converter->ReInitialize();
        converter->SetSource(first.data(), 2);
        converter->SetTarget(target, sizeof(target));
        EXPECT_EQ(WSTREAM_NEED_SOURCE, converter->Convert(false));
        converter->ReInitialize(); // the held head is dropped
        // Skips A9 and feeds just 42. A held C3 that survived ReInitialize would add output in
        // front of it, and the count would not be 2.
        converter->SetSource(second.data() + 1, 1);
        converter->SetTarget(target, sizeof(target));
        EXPECT_EQ(2u, converter->Convert(true));
        EXPECT_EQ("42 00", ToHex(target, 2));
    }
}

// A 1-byte target cannot hold the 2-byte UTF-16 terminator. The converter must then write nothing,
// report 0 bytes and keep the text for the next target.
TEST_F(StreamConverterTest, TargetsTooSmallForATerminator)
{
    AutoPtr<IWStreamConverter> converter = Make(ENC_UTF_8, ENC_UTF_16LE, true);
    const Bytes source = Hex("41");
    converter->SetSource(source.data(), 1);
    unsigned char target[4] = {GUARD, GUARD, GUARD, GUARD};
    converter->SetTarget(target, 1);
    EXPECT_EQ(0u, converter->Convert(true));
    EXPECT_TRUE(converter->HasTargetDataLeft()); // output pending
    EXPECT_EQ(GUARD, target[0]);                 // nothing written
    // Exactly enough: 2 bytes of text and 2 of terminator. The source is not set again, so the 41
    // must come from what the converter kept.
    converter->SetTarget(target, 4);
    EXPECT_EQ(2u, converter->Convert(true));
    // Compares 4 bytes although Convert returned 2, because the last two are the terminator; they
    // held the fill value before.
    EXPECT_EQ("41 00 00 00", ToHex(target, 4));
}

TEST_F(StreamConverterTest, ContractChecks)
{
    AutoPtr<IWStreamConverter> converter = Make(ENC_UTF_8, ENC_UTF_16LE, false);
    EXPECT_TRUE(OvrinTest::ThrowsAssertion([&] { converter->SetSource(nullptr, 3); }, "in_buffer || !in_length"));
    const unsigned char text[] = "abc";
    EXPECT_TRUE(OvrinTest::ThrowsAssertion([&] { converter->SetSource(text, -1); }, "0 <= in_length"));
    // Three letters give 6 bytes, so the closing zero of the array ends the measuring and is not
    // converted. It also shows that the two refused calls above left the converter usable.
    converter->SetSource(text, OVRIN_NTS); // measured
    unsigned char target[8];
    converter->SetTarget(target, sizeof(target));
    EXPECT_EQ(6u, converter->Convert(true));
    EXPECT_TRUE(OvrinTest::ThrowsAssertion(
        [] { SiconvStreamConverter(ENC_UTF_8, ENC_UTF_16LE, false, nullptr); }, "m_siconvConv"));
}

/// Random text of the given encoding: code points of every width, made with ICU; sometimes raw random bytes.
Bytes RandomText(std::mt19937& io_random, EncodingType in_encoding)
{
    // Built as UTF-16 first, since that is the form ICU converts from. The length below runs from
    // 0 to 119 code points, so empty values occur too.
    std::u16string text;
    const size_t length = io_random() % 120;
    for (size_t i = 0; i < length; ++i)
    {
        const unsigned int kind = io_random() % 10;
        // Four in ten are printable ASCII (20 to 7E), two are A0 to FF, one is the euro sign, two
        // are Hiragana and one lies above U+FFFF, which needs a surrogate pair.
        const char32_t cp = kind < 4   ? 0x20 + io_random() % 0x5F
                            : kind < 6 ? 0xA0 + io_random() % 0x60
                            : kind < 7 ? 0x20AC
                            : kind < 9 ? 0x3041 + io_random() % 0x50
                                       : 0x1F600 + io_random() % 0x40;
        if (cp > 0xFFFF)
        {
            // D7C0 is D800 less 40, which takes off the 10000 offset in the same step. U+1F600
            // shifted right by 10 is 7D, giving D83D; its low ten bits are 200, giving DE00.
            text += static_cast<char16_t>(0xD7C0 + (cp >> 10));
            text += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        }
        else
            text += static_cast<char16_t>(cp);
    }
    // Generous room per UTF-16 unit, and the constant part keeps the buffer non-empty when the
    // text is empty.
    Bytes bytes(text.size() * 8 + 16);
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(EncodingInfo::GetEncodingName(in_encoding), &status);
    // Characters the encoding lacks are replaced by ICU's substitution character by default, so
    // the text stays valid in narrow encodings. The returned length then cuts the buffer down to
    // the bytes written.
    const int32_t written = ucnv_fromUChars(converter, reinterpret_cast<char*>(bytes.data()),
                                            static_cast<int32_t>(bytes.size()), text.data(),
                                            static_cast<int32_t>(text.size()), &status);
    ucnv_close(converter);
    bytes.resize(static_cast<size_t>(written));
    // One value in five is damaged. Empty ones are left out because the index below is taken
    // modulo the size.
    if (0 == io_random() % 5 && !bytes.empty())
    {
        // Damage: random bytes anywhere, and sometimes an odd length.
        for (int i = 0; i < 3; ++i)
            bytes[io_random() % bytes.size()] = static_cast<unsigned char>(io_random());
        if (io_random() % 2)
            bytes.push_back(static_cast<unsigned char>(io_random()));
    }
    return bytes;
}

TEST_F(StreamConverterTest, ChunkedConversionEqualsOneShotAndNeverOverruns)
{
    const EncodingType encodings[] = {ENC_UTF_8,  ENC_UTF_16LE, ENC_UTF_16BE, ENC_UTF_32LE, ENC_UTF_32BE,
                                      ENC_LATIN1, ENC_CP1252,   ENC_IBM_5348, ENC_US_ASCII, ENC_SJIS,
                                      ENC_EUC_JP, ENC_GBK,      ENC_ISO_8859_2, ENC_CESU_8};
    // A fixed seed and plain modulo instead of library distributions make every run draw the same
    // cases. Adding or moving a draw changes all the cases after it.
    std::mt19937 random(4242);
    for (int round = 0; round < 1500; ++round)
    {
        const EncodingType source = encodings[random() % std::size(encodings)];
        const EncodingType target = encodings[random() % std::size(encodings)];
        const bool nul = random() % 2;
        const Bytes text = RandomText(random, source);
        const size_t unit = EncodingInfo::GetNumBytesInCodeUnit(target);
        // With a terminator, code points stay whole, so the target must hold the longest one plus
        // the terminator: 4 + 2 = 6 for UTF-16. Without one, code points may be cut and a single
        // byte is enough.
        const size_t smallest = nul ? unit + EncodingInfo::GetMaxBytesInCodePoint(target) : 1;
        const size_t targetSize = smallest + random() % 24;
        std::vector<size_t> chunks;
        for (int i = 0; i < 4; ++i)
            chunks.push_back(1 + random() % 9);
        SCOPED_TRACE(testing::Message() << source << "->" << target << (nul ? " nul" : "") << " target "
                                        << targetSize << " chunks " << chunks[0] << "," << chunks[1] << ","
                                        << chunks[2] << "," << chunks[3] << " text " << ToHex(text));

        AutoPtr<IWStreamConverter> oneShot = Make(source, target, nul);
        // The reference result: one chunk and a roomy target. This test proves that both ways
        // agree, not that the bytes are right; the edge list pins actual bytes.
        const Bytes expected = ChunkedRun(*oneShot, text.size() * 8 + 64, nul ? unit : 0).Run(text, {text.size()});

        AutoPtr<IWStreamConverter> chunked = Make(source, target, nul);
        ChunkedRun run(*chunked, targetSize, nul ? unit : 0);
        const Bytes actual = run.Run(text, chunks);
        ASSERT_EQ(ToHex(expected), ToHex(actual));

        // The same converter serves the next value after ReInitialize.
        chunked->ReInitialize();
        // The new ChunkedRun sets its own target in its constructor, so state left over from the
        // first run would show as a difference here.
        ASSERT_EQ(ToHex(expected), ToHex(ChunkedRun(*chunked, targetSize, nul ? unit : 0).Run(text, chunks)));
    }
}

TEST_F(StreamConverterTest, RightTrimmers)
{
    const struct
    {
        EncodingType encoding;
        const char* input;
        // Counted in bytes, not characters: the UTF-32BE case keeps one letter and expects 4.
        unsigned int length;
        // Whether the result must point into the input itself or at other storage, as for
        // encodings trimmed by way of UTF-16.
        bool inPlace;
        const char* pins;
    } cases[] = {
        {ENC_UTF_16LE, "61 00 20 00 09 00", 2, true, "UTF-16LE space and tab"},
        {ENC_UTF_16BE, "00 61 00 20", 2, true, "UTF-16BE reads the swapped space"},
        {ENC_UTF_32LE, "20 00 00 00", 0, true, "all blanks"},
        {ENC_UTF_32BE, "00 00 00 61 00 00 00 09", 4, true, "UTF-32BE tab"},
        {ENC_UTF_8, "61 62 20 09", 2, true, "single-byte in place"},
        {ENC_UTF_8, "61 0A", 2, true, "a line feed stays"},
        {ENC_UTF_8, "61 C2 A0", 3, true, "a no-break space stays"},
        {ENC_LATIN1, "61 A0 20", 2, true, "latin1 no-break space stays"},
        {ENC_UTF_16LE, "61 00 20 00 20", 2, true, "a partial last unit is ignored"},
        {ENC_US_ASCII, "61 20", 1, true, "US-ASCII is in place"},
        {ENC_SJIS, "82 A0 20 20", 2, false, "Shift-JIS through UTF-16"},
        {ENC_IBM_1250, "61 20 09", 1, false, "ASCII-compatible but not in the in-place list"},
        {ENC_CESU_8, "61 20", 1, false, "CESU-8 through UTF-16"},
        {ENC_IBM037, "81 40 40", 1, false, "EBCDIC space is 0x40"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pins);
        AutoPtr<RightTrimmer> trimmer(RightTrimmer::CreateRightTrimmer(c.encoding));
        const Bytes input = Hex(c.input);
        const auto result = trimmer->RightTrim(input.data(), static_cast<unsigned int>(input.size()));
        EXPECT_EQ(c.length, result.second);
        EXPECT_EQ(c.inPlace, result.first == input.data());
        // The trimmed text must equal the start of the input byte for byte, which for the cases
        // not in place also checks the way through UTF-16 and back.
        EXPECT_EQ(ToHex(input.data(), c.length), ToHex(result.first, result.second));
        // A null input gives length 0 even when the stated length is not 0, for every encoding in
        // the list.
        EXPECT_EQ(0u, trimmer->RightTrim(nullptr, 4).second);
    }
}
} // namespace
