// The charset routines: the edge table, both UTF-8 decoders, sizing and the routine table, the strict decoder
// against ICU, and the vector paths against the character loop on random input.
#include "Support/qel-tools/siconv.h"

#include "SiconvTestUtilities.h"

#include <gtest/gtest.h>
#include <unicode/ucnv.h>

#include <random>

using namespace Ovrin;
using OvrinTest::Bytes;
using OvrinTest::Hex;
using OvrinTest::ToHex;

namespace
{
constexpr int FINAL = SICONV_FLAG_FINAL;
constexpr int STRICT = SICONV_FLAG_STRICT_UTF8;

struct RoutineCase
{
    SICONV_TYPE source;
    SICONV_TYPE target;
    int flags;
    const char* input;
    size_t room;
    const char* output;
    int result;
    size_t consumed;
    const char* pins;
};

const RoutineCase ROUTINE_CASES[] = {
    {SICONV_UTF8, SICONV_UTF16LE, FINAL, "E2 82 AC", 8, "AC 20", 0, 3, "euro sign to UTF-16LE"},
    {SICONV_UTF8, SICONV_CP1252, FINAL, "E2 82 AC", 8, "80", 0, 3, "euro sign has a cp1252 byte"},
    {SICONV_UTF8, SICONV_LATIN1, FINAL, "E2 82 AC", 8, "1A", 0, 3, "no latin1 byte: substitute 0x1A"},
    {SICONV_UTF8, SICONV_UTF16LE, FINAL, "F0 9F 98 80", 8, "3D D8 00 DE", 0, 4, "supplementary: surrogate pair"},
    {SICONV_UTF8, SICONV_UTF16BE, FINAL, "F0 9F 98 80", 8, "D8 3D DE 00", 0, 4, "surrogate pair, big-endian"},
    {SICONV_UTF8, SICONV_UTF32LE, FINAL, "F0 9F 98 80", 8, "00 F6 01 00", 0, 4, "UTF-32LE code point"},
    {SICONV_UTF8, SICONV_UTF32BE, FINAL, "F0 9F 98 80", 8, "00 01 F6 00", 0, 4, "UTF-32BE code point"},
    {SICONV_UTF8, SICONV_UTF16LE, 0, "E2 82", 8, "", -2, 0, "cut character, not final: kept for later"},
    {SICONV_UTF8, SICONV_UTF16LE, FINAL, "E2 82", 8, "FD FF", 0, 2, "cut character, final: one U+FFFD"},
    {SICONV_UTF8, SICONV_UTF16LE, FINAL, "41 E2 82", 8, "41 00 FD FF", 0, 3, "text then a cut character"},
    {SICONV_UTF8, SICONV_UTF16LE, FINAL, "C3 A9 E2 82 AC", 2, "E9 00", -3, 2, "full target: stops on the euro"},
    {SICONV_UTF8, SICONV_UTF16LE, FINAL, "41 F0 9F 98 80", 4, "41 00", -3, 1, "no room for a whole pair"},
    {SICONV_UTF16LE, SICONV_UTF8, FINAL, "3D D8 41 00", 8, "EF BF BD 41", 0, 4, "lone high surrogate, then A"},
    {SICONV_UTF16LE, SICONV_UTF8, 0, "3D D8", 8, "", -2, 0, "high surrogate at the end, not final"},
    {SICONV_UTF16LE, SICONV_UTF8, FINAL, "3D D8", 8, "EF BF BD", 0, 2, "high surrogate at the end, final"},
    {SICONV_UTF16LE, SICONV_UTF8, FINAL, "41 00 42", 8, "41", -2, 2, "one byte left: -2 even when final"},
    {SICONV_UTF16LE, SICONV_UTF8, FINAL, "00 DC 41 00", 8, "EF BF BD 41", 0, 4, "lone low surrogate"},
    {SICONV_UTF16LE, SICONV_UTF8, FINAL, "3D D8 00 DE", 8, "F0 9F 98 80", 0, 4, "pair to four bytes"},
    {SICONV_UTF16BE, SICONV_UTF8, FINAL, "00 41 00", 8, "41", 0, 2, "odd last byte stays unread, result 0"},
    {SICONV_UTF16BE, SICONV_LATIN1, FINAL, "00 E9 20 AC", 8, "E9 1A", 0, 4, "big-endian source to latin1"},
    {SICONV_UTF16LE, SICONV_CP1252, FINAL, "AC 20 81 00 80 00", 8, "80 81 1A", 0, 6, "cp1252 C1 rules"},
    {SICONV_CP1252, SICONV_UTF8, FINAL, "80", 8, "E2 82 AC", 0, 1, "cp1252 euro byte"},
    {SICONV_CP1252, SICONV_UTF8, FINAL, "81", 8, "C2 81", 0, 1, "undefined cp1252 byte is a C1 control"},
    {SICONV_LATIN1, SICONV_CP1252, FINAL, "80", 8, "1A", 0, 1, "latin1 C1 control has no cp1252 byte"},
    {SICONV_LATIN1, SICONV_CP1252, FINAL, "81", 8, "81", 0, 1, "undefined cp1252 bytes stay"},
    {SICONV_CP1252, SICONV_LATIN1, FINAL, "80 9D E9", 8, "1A 9D E9", 0, 3, "cp1252 to latin1"},
    {SICONV_CP1252, SICONV_UTF16BE, FINAL, "9F", 8, "01 78", 0, 1, "cp1252 0x9F is U+0178"},
    {SICONV_LATIN1, SICONV_UTF32BE, FINAL, "E9", 8, "00 00 00 E9", 0, 1, "latin1 to UTF-32BE"},
    {SICONV_LATIN1, SICONV_UTF8, FINAL, "41 FF", 2, "41", -3, 1, "two-byte output without room"},
    {SICONV_UTF8, SICONV_LATIN1, FINAL, "", 0, "", 0, 0, "empty source: nothing to do"},
};

TEST(SiconvRoutines, EdgeTable)
{
    for (const RoutineCase& c : ROUTINE_CASES)
    {
        SCOPED_TRACE(c.pins);
        const OvrinTest::RoutineRun run = OvrinTest::RunRoutine(siconv_proc(c.source, c.target), Hex(c.input), c.room, c.flags);
        EXPECT_EQ(c.output, ToHex(run.output));
        EXPECT_EQ(c.result, run.result);
        EXPECT_EQ(c.consumed, run.consumed);
    }
}

struct DecoderCase
{
    const char* input;
    const char* strictOutput;  // UTF-16LE
    const char* lenientOutput; // UTF-16LE
    const char* pins;
};

const DecoderCase DECODER_CASES[] = {
    {"C0 80", "FD FF FD FF", "FD FF", "overlong NUL: two pieces strictly, one sequence leniently"},
    {"ED A0 80", "FD FF FD FF FD FF", "FD FF", "encoded surrogate"},
    {"F4 90 80 80", "FD FF FD FF FD FF FD FF", "00 D8 00 DC", "0x110000 passes leniently, as U+10000"},
    {"E2 28 A1", "FD FF 28 00 FD FF", "FD FF 28 00 FD FF", "bad second byte: lead alone, then the rest"},
    {"FF", "FD FF", "FD FF", "0xFF is never a lead"},
    {"80 BF", "FD FF FD FF", "FD FF FD FF", "stray continuation bytes"},
    {"F8 88 80 80 80", "FD FF FD FF FD FF FD FF FD FF", "FD FF", "five-byte sequence"},
    {"E0 80 80", "FD FF FD FF FD FF", "FD FF", "overlong three-byte form"},
    {"F0 8F BF BF", "FD FF FD FF FD FF FD FF", "FD FF", "overlong four-byte form"},
    {"F7 BF BF BF", "FD FF FD FF FD FF FD FF", "BF DB FF DF", "lenient keeps the low 20 bits of large values"},
    {"E1 80 41", "FD FF 41 00", "FD FF 41 00", "truncated by a non-continuation byte"},
    {"F1 80 80", "FD FF", "FD FF", "cut at the end of the text"},
    {"C2 80 DF BF", "80 00 FF 07", "80 00 FF 07", "well-formed two-byte sequences"},
};

TEST(SiconvRoutines, StrictAndLenientUtf8Decoders)
{
    const SICONV_PROC proc = siconv_proc(SICONV_UTF8, SICONV_UTF16LE);
    for (const DecoderCase& c : DECODER_CASES)
    {
        SCOPED_TRACE(std::string(c.pins) + ": " + c.input);
        EXPECT_EQ(c.strictOutput, ToHex(OvrinTest::RunRoutine(proc, Hex(c.input), 64, FINAL | STRICT).output));
        EXPECT_EQ(c.lenientOutput, ToHex(OvrinTest::RunRoutine(proc, Hex(c.input), 64, FINAL).output));
    }
}

TEST(SiconvRoutines, FinalStrictEntryPointsMatchTheTable)
{
    // The final strict form of every pair is the table routine with both flags.
    const Bytes input = Hex("41 C3 A9 E2 82 AC C0 80 F0 9F 98 80 E2 82");
    BUF source;
    Bytes copy(input);
    buf_map(&source, copy.data(), copy.size());
    source.put = copy.size();
    unsigned char storage[64];
    BUF target;
    buf_map(&target, storage, sizeof(storage));
    EXPECT_EQ(0, (siconv_proc_icu69_final<SICONV_UTF8, SICONV_UTF16BE>(&source, &target)));
    EXPECT_EQ(ToHex(OvrinTest::RunRoutine(siconv_proc(SICONV_UTF8, SICONV_UTF16BE), input, 64, FINAL | STRICT).output),
              ToHex(storage, target.put));
}

TEST(SiconvRoutines, RoutineTable)
{
    int routines = 0;
    for (int s = 0; s <= 7; ++s)
        for (int t = 0; t <= 7; ++t)
            routines += siconv_proc(static_cast<SICONV_TYPE>(s), static_cast<SICONV_TYPE>(t)) ? 1 : 0;
    EXPECT_EQ(22, routines);
    EXPECT_EQ(nullptr, siconv_proc(SICONV_UTF16LE, SICONV_UTF16BE)); // no routine between the UTF-16 forms
    EXPECT_EQ(nullptr, siconv_proc(SICONV_UTF32LE, SICONV_UTF8));    // none from UTF-32
    EXPECT_EQ(nullptr, siconv_proc(SICONV_CP1252, SICONV_UTF32LE));  // none from cp1252 to UTF-32
    EXPECT_EQ(nullptr, siconv_proc(SICONV_OTHER, SICONV_UTF8));      // "other" has no routine
    EXPECT_EQ(nullptr, siconv_proc(SICONV_OTHER, static_cast<SICONV_TYPE>(9))); // source 7 never aborts
    EXPECT_NE(nullptr, siconv_proc(SICONV_LATIN1, SICONV_UTF32BE));
}

TEST(SiconvRoutinesDeathTest, CodesAboveSevenAbort)
{
    EXPECT_DEATH(siconv_proc(static_cast<SICONV_TYPE>(9), SICONV_UTF8), "Should never get here! src=9 dst=0");
    EXPECT_DEATH(siconv_proc(SICONV_UTF8, static_cast<SICONV_TYPE>(8)), "Should never get here! src=0 dst=8");
}

TEST(SiconvRoutines, SizeBounds)
{
    EXPECT_EQ(10, siconv_size(SICONV_UTF8, SICONV_UTF16LE, 5));
    EXPECT_EQ(5, siconv_size(SICONV_UTF16LE, SICONV_UTF8, 3));     // 1.5 bytes per byte, rounded up
    EXPECT_EQ(3, siconv_size(SICONV_CP1252, SICONV_UTF8, 1));      // the euro sign takes three
    EXPECT_EQ(1, siconv_size(SICONV_UTF32LE, SICONV_LATIN1, 1));   // quarter factor rounds up
    EXPECT_EQ(-1, siconv_size(SICONV_UTF8, SICONV_OTHER, 1));      // no size for "other"
    EXPECT_EQ(-1, siconv_size(SICONV_UTF8, SICONV_UTF16LE, size_t(1) << 31)); // beyond 32 bits
    EXPECT_EQ(-1, siconv_size(SICONV_LATIN1, SICONV_UTF32LE, SIZE_MAX / 2)); // the product would wrap
    EXPECT_EQ(0x7FFFFFFF, siconv_size(SICONV_UTF8, SICONV_UTF16LE, (size_t(1) << 30) - 1) + 1);
}

TEST(SiconvRoutines, SizeBoundHoldsForWorstCaseInput)
{
    // The bound of each routine's worst input never makes a final conversion report a full target.
    const struct
    {
        SICONV_TYPE source;
        SICONV_TYPE target;
        const char* unit;
    } worst[] = {
        {SICONV_CP1252, SICONV_UTF8, "80"}, {SICONV_LATIN1, SICONV_UTF8, "E9"},
        {SICONV_UTF16LE, SICONV_UTF8, "AC 20"}, {SICONV_UTF8, SICONV_UTF32LE, "41"},
        {SICONV_UTF8, SICONV_UTF16LE, "41"}, {SICONV_UTF16BE, SICONV_UTF8, "20 AC"},
    };
    for (const auto& w : worst)
    {
        Bytes input;
        for (int i = 0; i < 37; ++i)
        {
            const Bytes unit = Hex(w.unit);
            input.insert(input.end(), unit.begin(), unit.end());
        }
        const long bound = siconv_size(w.source, w.target, input.size());
        EXPECT_EQ(0, OvrinTest::RunRoutine(siconv_proc(w.source, w.target), input, static_cast<size_t>(bound), FINAL).result)
            << w.source << "->" << w.target;
    }
}

/// Random bytes biased toward UTF-8 structure: ASCII runs, lead and continuation bytes, and ill-formed ones.
Bytes RandomUtf8ish(std::mt19937& io_random, size_t in_length)
{
    static const unsigned char interesting[] = {0x00, 0x41, 0x7F, 0x80, 0xBF, 0xC0, 0xC1, 0xC2, 0xDF, 0xE0,
                                                0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF, 0xA0, 0x9F, 0x8F, 0x90};
    Bytes bytes(in_length);
    for (unsigned char& b : bytes)
    {
        const unsigned int pick = io_random() % 8;
        b = pick < 3 ? static_cast<unsigned char>(io_random() % 0x80)
                     : pick < 6 ? interesting[io_random() % sizeof(interesting)] : static_cast<unsigned char>(io_random());
    }
    return bytes;
}

TEST(SiconvRoutines, StrictDecoderAgreesWithIcu)
{
    // ICU's UTF-8 converter substitutes each maximal ill-formed subpart with one U+FFFD, as the strict decoder must.
    UErrorCode status = U_ZERO_ERROR;
    UConverter* icu = ucnv_open("UTF-8", &status);
    ASSERT_TRUE(U_SUCCESS(status));
    const SICONV_PROC proc = siconv_proc(SICONV_UTF8, SICONV_UTF16LE);
    std::mt19937 random(20261216);
    for (int round = 0; round < 3000; ++round)
    {
        const Bytes input = RandomUtf8ish(random, 1 + random() % 40);
        std::vector<UChar> expected(input.size() * 2 + 2);
        status = U_ZERO_ERROR;
        const int32_t units = ucnv_toUChars(icu, expected.data(), static_cast<int32_t>(expected.size()),
                                            reinterpret_cast<const char*>(input.data()),
                                            static_cast<int32_t>(input.size()), &status);
        ASSERT_TRUE(U_SUCCESS(status));
        const OvrinTest::RoutineRun run = OvrinTest::RunRoutine(proc, input, input.size() * 4, FINAL | STRICT);
        ASSERT_EQ(0, run.result);
        ASSERT_EQ(ToHex(reinterpret_cast<const unsigned char*>(expected.data()), static_cast<size_t>(units) * 2),
                  ToHex(run.output))
            << "input " << ToHex(input);
    }
    ucnv_close(icu);
}

/// Random text for one source encoding: mostly runs that the vector steps take, broken by other characters.
Bytes RandomSource(std::mt19937& io_random, SICONV_TYPE in_source, size_t in_units)
{
    Bytes bytes;
    auto unit16 = [&](unsigned int in_unit) {
        const unsigned char lo = static_cast<unsigned char>(in_unit), hi = static_cast<unsigned char>(in_unit >> 8);
        if (SICONV_UTF16BE == in_source)
            bytes.insert(bytes.end(), {hi, lo});
        else
            bytes.insert(bytes.end(), {lo, hi});
    };
    while (bytes.size() < in_units)
    {
        const unsigned int kind = io_random() % 10;
        const size_t run = 1 + io_random() % 40;
        for (size_t i = 0; i < run; ++i)
        {
            switch (in_source)
            {
            case SICONV_UTF8:
                if (kind < 5)
                    bytes.push_back(static_cast<unsigned char>(io_random() % 0x80));
                else if (kind < 8)
                {
                    const unsigned int cp = 0x80 + io_random() % 0x780;
                    bytes.insert(bytes.end(), {static_cast<unsigned char>(0xC0 | (cp >> 6)),
                                               static_cast<unsigned char>(0x80 | (cp & 0x3F))});
                }
                else
                {
                    const Bytes noise = RandomUtf8ish(io_random, 1 + io_random() % 4);
                    bytes.insert(bytes.end(), noise.begin(), noise.end());
                }
                break;
            case SICONV_UTF16LE:
            case SICONV_UTF16BE:
                unit16(kind < 4 ? io_random() % 0x80
                       : kind < 6 ? io_random() % 0x100
                       : kind < 8 ? io_random() % 0x800
                       : kind < 9 ? 0xD800 + io_random() % 0x800 : io_random() % 0x10000);
                break;
            default:
                bytes.push_back(static_cast<unsigned char>(kind < 6 ? io_random() % 0x80 : io_random() % 0x100));
                break;
            }
        }
    }
    return bytes;
}

TEST(SiconvRoutines, VectorPathsMatchTheCharacterLoop)
{
    std::mt19937 random(77);
    for (int s = 0; s < 7; ++s)
    {
        for (int t = 0; t < 7; ++t)
        {
            const SICONV_TYPE source = static_cast<SICONV_TYPE>(s), target = static_cast<SICONV_TYPE>(t);
            const SICONV_PROC fast = siconv_proc(source, target);
            if (!fast)
                continue;
            const SICONV_PROC scalar = Internal::siconv_proc_scalar(source, target);
            ASSERT_NE(nullptr, scalar);
            for (int round = 0; round < 150; ++round)
            {
                const Bytes input = RandomSource(random, source, random() % 300);
                const size_t room = random() % 3 ? input.size() * 4 + 8 : random() % (input.size() * 2 + 1);
                const int flags = static_cast<int>(random() % 4);
                const OvrinTest::RoutineRun expected = OvrinTest::RunRoutine(scalar, input, room, flags);
                const OvrinTest::RoutineRun actual = OvrinTest::RunRoutine(fast, input, room, flags);
                ASSERT_EQ(expected.result, actual.result) << s << "->" << t << " input " << ToHex(input);
                ASSERT_EQ(expected.consumed, actual.consumed) << s << "->" << t << " input " << ToHex(input);
                ASSERT_EQ(ToHex(expected.output), ToHex(actual.output)) << s << "->" << t << " input " << ToHex(input);
            }
        }
    }
}
} // namespace
