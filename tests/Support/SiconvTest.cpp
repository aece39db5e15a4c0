// The charset routines: the edge table, both UTF-8 decoders, sizing and the routine table, the strict decoder
// against ICU, and the vector paths (baseline and processor-specific) against the character loop on random input
// and on every UTF-8 piece at every block position.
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
// Says that no more input follows: a character cut at the end of the text becomes U+FFFD instead
// of being left for the next call.
constexpr int FINAL = SICONV_FLAG_FINAL;
// Chooses the strict UTF-8 decoder, which replaces each ill-formed piece by itself; without it the
// lenient one runs.
constexpr int STRICT = SICONV_FLAG_STRICT_UTF8;

// One conversion with its expected end state. Input and output are bytes written as hexadecimal
// text.
struct RoutineCase
{
    SICONV_TYPE source;
    SICONV_TYPE target;
    int flags;
    const char* input;
    // Size of the target in bytes; small values force the stop on a full target.
    size_t room;
    const char* output;
    // 0 when the conversion came to its end, -2 when the source ends inside a character, -3 when
    // the next character does not fit into the target.
    int result;
    // Source bytes read. After -2 or -3 this is where the unread character begins, so a caller can
    // go on from there.
    size_t consumed;
    // What the row holds fast; it is printed with a failure.
    const char* pins;
};

// Two rows worked out: F0 9F 98 80 is U+1F600; less 0x10000 that leaves 0xF600, whose upper ten
// bits (0x3D) and lower ten bits (0x200) give the pair D83D DE00. For C3 A9 E2 82 AC with room for
// 2 bytes, the first character fills the target, so the routine returns -3 with 2 bytes read.
// Characters are written whole or not at all.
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
        // The routine is looked up for each row, so the table of routines is tested together with
        // the routines.
        const OvrinTest::RoutineRun run = OvrinTest::RunRoutine(siconv_proc(c.source, c.target), Hex(c.input), c.room, c.flags);
        EXPECT_EQ(c.output, ToHex(run.output));
        EXPECT_EQ(c.result, run.result);
        EXPECT_EQ(c.consumed, run.consumed);
    }
}

// One input with the output of both UTF-8 decoders, which differ in how many U+FFFD an ill-formed
// sequence gives.
struct DecoderCase
{
    const char* input;
    const char* strictOutput;  // UTF-16LE
    const char* lenientOutput; // UTF-16LE
    const char* pins;
};

// The strict decoder ends a piece at the first byte that cannot follow: after E0 the byte 80 is
// not allowed, so E0 80 80 gives three U+FFFD, while the lenient one reads the whole length
// announced by the lead and gives one. F7 BF BF BF is 0x1FFFFF; less 0x10000 and cut to 20 bits it
// is 0xEFFFF, which makes the pair DBBF DFFF.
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
        // Both runs are final and differ in the strict flag alone. The room of 64 bytes is far
        // more than the longest output here, so a full target plays no part.
        EXPECT_EQ(c.strictOutput, ToHex(OvrinTest::RunRoutine(proc, Hex(c.input), 64, FINAL | STRICT).output));
        EXPECT_EQ(c.lenientOutput, ToHex(OvrinTest::RunRoutine(proc, Hex(c.input), 64, FINAL).output));
    }
}

TEST(SiconvRoutines, FinalStrictEntryPointsMatchTheTable)
{
    // The final strict form of every pair is the table routine with both flags.
    const Bytes input = Hex("41 C3 A9 E2 82 AC C0 80 F0 9F 98 80 E2 82");
    BUF source;
    // A copy, because buf_map is given a pointer to bytes that may be changed and the input is
    // const.
    Bytes copy(input);
    buf_map(&source, copy.data(), copy.size());
    // put marks the end of the valid bytes and get the next one to read. The target needs no such
    // line: it starts empty and its put grows with the output.
    source.put = copy.size();
    unsigned char storage[64];
    BUF target;
    buf_map(&target, storage, sizeof(storage));
    // The input needs both flags: C0 80 gives two U+FFFD only in the strict decoder, and the cut
    // E2 82 at the end would give -2 if the call were not final. The extra parentheses keep the
    // macro from splitting the template arguments at their comma.
    EXPECT_EQ(0, (siconv_proc_icu69_final<SICONV_UTF8, SICONV_UTF16BE>(&source, &target)));
    EXPECT_EQ(ToHex(OvrinTest::RunRoutine(siconv_proc(SICONV_UTF8, SICONV_UTF16BE), input, 64, FINAL | STRICT).output),
              ToHex(storage, target.put));
}

TEST(SiconvRoutines, RoutineTable)
{
    int routines = 0;
    // Tries the 64 pairs of codes 0 to 7. A pair without a routine gives null, so callers must
    // check the pointer before they use it.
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
    // Code 9 lies outside the table and ends the process, unlike a known pair without a routine,
    // which gives null. The message shows the codes as numbers, with UTF-8 as 0.
    EXPECT_DEATH(siconv_proc(static_cast<SICONV_TYPE>(9), SICONV_UTF8), "Should never get here! src=9 dst=0");
    EXPECT_DEATH(siconv_proc(SICONV_UTF8, static_cast<SICONV_TYPE>(8)), "Should never get here! src=0 dst=8");
}

TEST(SiconvRoutines, SizeBounds)
{
    // The bound is the input size times a factor for the pair, in bytes: 5 UTF-8 bytes of ASCII
    // give 5 units of 2 bytes. A fraction is rounded up, so 3 * 1.5 = 4.5 gives 5.
    EXPECT_EQ(10, siconv_size(SICONV_UTF8, SICONV_UTF16LE, 5));
    EXPECT_EQ(5, siconv_size(SICONV_UTF16LE, SICONV_UTF8, 3));     // 1.5 bytes per byte, rounded up
    EXPECT_EQ(3, siconv_size(SICONV_CP1252, SICONV_UTF8, 1));      // the euro sign takes three
    EXPECT_EQ(1, siconv_size(SICONV_UTF32LE, SICONV_LATIN1, 1));   // quarter factor rounds up
    EXPECT_EQ(-1, siconv_size(SICONV_UTF8, SICONV_OTHER, 1));      // no size for "other"
    EXPECT_EQ(-1, siconv_size(SICONV_UTF8, SICONV_UTF16LE, size_t(1) << 31)); // beyond 32 bits
    EXPECT_EQ(-1, siconv_size(SICONV_LATIN1, SICONV_UTF32LE, SIZE_MAX / 2)); // the product would wrap
    // (2^30 - 1) * 2 is 0x7FFFFFFE, the largest even number that fits a signed 32-bit value. The +
    // 1 is added to the result, not to the input size.
    EXPECT_EQ(0x7FFFFFFF, siconv_size(SICONV_UTF8, SICONV_UTF16LE, (size_t(1) << 30) - 1) + 1);
}

TEST(SiconvRoutines, SizeBoundHoldsForWorstCaseInput)
{
    // The bound of each routine's worst input never makes a final conversion report a full target.
    const struct
    {
        SICONV_TYPE source;
        SICONV_TYPE target;
        // One character that gives the most output per source byte for its pair, such as the
        // cp1252 euro byte with three bytes of UTF-8.
        const char* unit;
    } worst[] = {
        {SICONV_CP1252, SICONV_UTF8, "80"}, {SICONV_LATIN1, SICONV_UTF8, "E9"},
        {SICONV_UTF16LE, SICONV_UTF8, "AC 20"}, {SICONV_UTF8, SICONV_UTF32LE, "41"},
        {SICONV_UTF8, SICONV_UTF16LE, "41"}, {SICONV_UTF16BE, SICONV_UTF8, "20 AC"},
    };
    for (const auto& w : worst)
    {
        Bytes input;
        // 37 copies make more than one 32-byte block plus a remainder, for units of one byte as
        // well as two.
        for (int i = 0; i < 37; ++i)
        {
            const Bytes unit = Hex(w.unit);
            input.insert(input.end(), unit.begin(), unit.end());
        }
        // The bound is used as the exact room. For 37 cp1252 euro bytes it must be at least 111,
        // or the result would be -3 instead of 0.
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
        // Of eight picks, 0 to 2 give an ASCII byte, 3 to 5 one from the list above, and 6 and 7
        // any byte. Neighbouring bytes are drawn independently, so most longer sequences come out
        // broken.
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
    // A fixed seed gives the same inputs on each run, so a failure can be repeated.
    std::mt19937 random(20261216);
    for (int round = 0; round < 3000; ++round)
    {
        const Bytes input = RandomUtf8ish(random, 1 + random() % 40);
        // A source byte gives at most one UTF-16 unit, so twice the size plus 2 has room for the
        // text and the zero that ICU puts after it.
        std::vector<UChar> expected(input.size() * 2 + 2);
        // ICU functions do nothing when they are called with a failed status, and a warning may
        // remain from the round before, so it is reset each time.
        status = U_ZERO_ERROR;
        const int32_t units = ucnv_toUChars(icu, expected.data(), static_cast<int32_t>(expected.size()),
                                            reinterpret_cast<const char*>(input.data()),
                                            static_cast<int32_t>(input.size()), &status);
        ASSERT_TRUE(U_SUCCESS(status));
        // Four target bytes per source byte is twice what UTF-16 can need, so the result must be
        // 0.
        const OvrinTest::RoutineRun run = OvrinTest::RunRoutine(proc, input, input.size() * 4, FINAL | STRICT);
        ASSERT_EQ(0, run.result);
        // Compares ICU's units as raw bytes. They are in the machine's byte order, so they equal
        // UTF-16LE output on a little-endian machine.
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
    // Writes one 16-bit unit in the byte order of the source: 0x20AC becomes 20 AC for UTF-16BE
    // and AC 20 for UTF-16LE.
    auto unit16 = [&](unsigned int in_unit) {
        const unsigned char lo = static_cast<unsigned char>(in_unit), hi = static_cast<unsigned char>(in_unit >> 8);
        if (SICONV_UTF16BE == in_source)
            bytes.insert(bytes.end(), {hi, lo});
        else
            bytes.insert(bytes.end(), {lo, hi});
    };
    // The limit is compared with the size in bytes, whatever the encoding. The last run is added
    // whole, so the text may be longer than asked for, and it is empty for 0.
    while (bytes.size() < in_units)
    {
        // The kind is drawn once per run of 1 to 40, not per character, so that one sort of text
        // lasts long enough to fill vector blocks.
        const unsigned int kind = io_random() % 10;
        const size_t run = 1 + io_random() % 40;
        for (size_t i = 0; i < run; ++i)
        {
            switch (in_source)
            {
            case SICONV_UTF8:
                // Kinds 0 to 4 give ASCII, 5 to 7 well-formed two-byte characters, 8 and 9 noise
                // that is mostly ill-formed.
                if (kind < 5)
                    bytes.push_back(static_cast<unsigned char>(io_random() % 0x80));
                else if (kind < 8)
                {
                    // Code points 0x80 to 0x7FF, the range of two bytes. 0xE9 gives C0 | 3 = C3
                    // and 80 | 0x29 = A9.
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
                // The ranges widen with the kind: ASCII, then below 0x100, then below 0x800, which
                // are the lengths at which the UTF-8 and single-byte targets change their path.
                // Kind 8 draws surrogates freely, so pairs, lone ones and wrong orders occur, and
                // kind 9 takes any unit.
                unit16(kind < 4 ? io_random() % 0x80
                       : kind < 6 ? io_random() % 0x100
                       : kind < 8 ? io_random() % 0x800
                       : kind < 9 ? 0xD800 + io_random() % 0x800 : io_random() % 0x10000);
                break;
            default:
                // In single-byte sources each byte is a character, so nothing here can be
                // ill-formed.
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
    // Code 7 is left out: it has no routine.
    for (int s = 0; s < 7; ++s)
    {
        for (int t = 0; t < 7; ++t)
        {
            const SICONV_TYPE source = static_cast<SICONV_TYPE>(s), target = static_cast<SICONV_TYPE>(t);
            const SICONV_PROC fast = siconv_proc(source, target);
            if (!fast)
                continue;
            // Three routines for the same pair: the character loop is the reference, and the
            // baseline one and the one that siconv_proc picks are held against it. All three must
            // exist wherever siconv_proc gives a routine.
            const SICONV_PROC scalar = Internal::siconv_proc_scalar(source, target);
            const SICONV_PROC baseline = Internal::siconv_proc_baseline(source, target);
            ASSERT_NE(nullptr, scalar);
            ASSERT_NE(nullptr, baseline);
            for (int round = 0; round < 150; ++round)
            {
                const Bytes input = RandomSource(random, source, random() % 300);
                // Two rounds in three have ample room. The third draws it from 0 to twice the
                // input, so that the vector paths must also stop at the right character on a full
                // target.
                const size_t room = random() % 3 ? input.size() * 4 + 8 : random() % (input.size() * 2 + 1);
                const int flags = static_cast<int>(random() % 4);
                const OvrinTest::RoutineRun expected = OvrinTest::RunRoutine(scalar, input, room, flags);
                for (const SICONV_PROC proc : {fast, baseline})
                {
                    const OvrinTest::RoutineRun actual = OvrinTest::RunRoutine(proc, input, room, flags);
                    // The result and the bytes read matter as much as the output, since a caller
                    // resumes from them: a vector step that stops one character early or late is
                    // an error.
                    ASSERT_EQ(expected.result, actual.result) << s << "->" << t << " input " << ToHex(input);
                    ASSERT_EQ(expected.consumed, actual.consumed) << s << "->" << t << " input " << ToHex(input);
                    ASSERT_EQ(ToHex(expected.output), ToHex(actual.output))
                        << s << "->" << t << " input " << ToHex(input);
                }
            }
        }
    }
}

/// A run into a target of exactly in_room bytes filled with a pattern, which must be intact past the bytes written.
struct GuardedRun
{
    OvrinTest::RoutineRun run;
    bool guardIntact;
};

GuardedRun RunGuarded(SICONV_PROC in_proc, const Bytes& in_input, size_t in_room, int in_flags)
{
    Bytes input(in_input);
    // The storage has exactly the size that the routine is told, without spare bytes behind it.
    Bytes storage(in_room);
    // The pattern changes from byte to byte, so it differs from the zeros or repeated values that
    // a wide store would leave.
    for (size_t i = 0; i < in_room; ++i)
        storage[i] = static_cast<unsigned char>(i * 37 + 11);
    BUF source;
    buf_map(&source, input.data(), input.size());
    source.put = input.size();
    BUF target;
    buf_map(&target, storage.data(), in_room);
    GuardedRun guarded;
    guarded.run.result = in_proc(&source, &target, in_flags);
    // The end states are read from the two buffers: get is the count of bytes read, put the count
    // of bytes written.
    guarded.run.consumed = source.get;
    guarded.run.output.assign(storage.begin(), storage.begin() + static_cast<long>(target.put));
    guarded.guardIntact = true;
    // Starts at the first byte after the output. A vector step that stores a full block but counts
    // just part of it would change bytes here.
    for (size_t i = target.put; i < in_room; ++i)
        guarded.guardIntact = guarded.guardIntact && storage[i] == static_cast<unsigned char>(i * 37 + 11);
    return guarded;
}

/// Every table's routine of the pair gives what the character loop gives, and none writes past its output.
void ExpectAllPathsAgree(SICONV_TYPE in_source, SICONV_TYPE in_target, const Bytes& in_input, size_t in_room,
                         int in_flags)
{
    // The character loop gives the reference, and it has to leave the pattern intact itself before
    // the others are measured by it.
    const GuardedRun expected =
        RunGuarded(Internal::siconv_proc_scalar(in_source, in_target), in_input, in_room, in_flags);
    ASSERT_TRUE(expected.guardIntact);
    for (const SICONV_PROC proc :
         {siconv_proc(in_source, in_target), Internal::siconv_proc_baseline(in_source, in_target)})
    {
        // Each run gets its own copy of the input and a freshly filled target, so no routine sees
        // what another one left.
        const GuardedRun actual = RunGuarded(proc, in_input, in_room, in_flags);
        // A lambda, because the text is needed only when a check fails; the macros evaluate what
        // is streamed into them just then.
        const auto where = [&]
        {
            return ::testing::Message() << in_source << "->" << in_target << " flags " << in_flags << " room "
                                        << in_room << " input " << ToHex(in_input);
        };
        ASSERT_EQ(expected.run.result, actual.run.result) << where();
        ASSERT_EQ(expected.run.consumed, actual.run.consumed) << where();
        // The bytes are compared first and the hexadecimal text is made only for a difference. The
        // block-position test alone makes over 100,000 calls of this helper, so the texts would
        // cost much time.
        if (expected.run.output != actual.run.output)
        {
            ASSERT_EQ(ToHex(expected.run.output), ToHex(actual.run.output)) << where();
        }
        ASSERT_TRUE(actual.guardIntact) << "wrote past its output: " << where();
    }
}

// Used by two tables: for UTF-8 the text is bytes, for UTF-16 it is 16-bit units that Utf16Units
// puts into byte order.
struct Utf8Piece
{
    const char* bytes;
    const char* pins;
};

/// Well-formed sequences at the edges of each length, and every kind of ill-formed one the two decoders read
/// differently; the AVX2 steps take the well-formed one- to four-byte ones and must stop exactly at the others.
const Utf8Piece UTF8_PIECES[] = {
    {"41", "ASCII"},
    {"C2 80", "smallest two-byte sequence"},
    {"DF BF", "largest two-byte sequence"},
    {"E0 A0 80", "smallest three-byte sequence (E0 asks for A0 up)"},
    {"ED 9F BF", "last three-byte sequence before the surrogates (ED asks for 9F down)"},
    {"EE 80 80", "first three-byte sequence after the surrogates"},
    {"EF BF BF", "U+FFFF"},
    {"F0 90 80 80", "smallest four-byte sequence"},
    {"F4 8F BF BF", "U+10FFFF"},
    {"F0 9F 98 80", "an emoji: a surrogate pair"},
    {"80", "stray continuation byte"},
    {"BF BF", "two stray continuation bytes"},
    {"C0 80", "overlong NUL: two pieces strictly, one sequence leniently"},
    {"C1 BF", "overlong two-byte form"},
    {"E0 9F BF", "overlong three-byte form"},
    {"ED A0 80", "encoded high surrogate"},
    {"ED BF BF", "encoded low surrogate"},
    {"F0 8F BF BF", "overlong four-byte form"},
    {"F4 90 80 80", "above U+10FFFF: lenient passes it"},
    {"F5 80 80 80", "lead F5"},
    {"F7 BF BF BF", "largest four-byte form"},
    {"F8 88 80 80 80", "five-byte form"},
    {"FC 84 80 80 80 80", "six-byte form"},
    {"FE 80", "FE lead"},
    {"FF", "FF"},
    {"C3", "two-byte lead without its continuation byte"},
    {"E2", "three-byte lead alone"},
    {"E2 82", "three-byte sequence cut after two bytes"},
    {"F0 9F", "four-byte sequence cut after two bytes"},
    {"F0 9F 98", "four-byte sequence cut after three bytes"},
    {"E2 28 A1", "bad second byte, then ASCII, then a stray byte"},
    {"C3 A9 80", "a continuation byte after a complete sequence"},
    {"E1 80 C3 A9", "three-byte sequence cut by a two-byte one"},
};

/// Text that the AVX2 steps take whole: ASCII, two- and three-byte sequences.
Bytes Background(int in_kind, size_t in_bytes)
{
    // The second and third unit are 10 and 7 bytes long. Neither length divides 16 or 32, so from
    // block to block the boundaries fall at other places within the characters.
    static const char* const UNITS[] = {"61 62 63 20", "C3 A9 E2 82 AC 20 E3 81 82 78", "D0 96 41 EF BC A1 7A"};
    const Bytes unit = Hex(UNITS[in_kind]);
    Bytes text;
    // Adds whole units, so the text may be longer than asked for: 72 bytes of the second kind give
    // 80. A caller that needs an exact length trims it.
    while (text.size() < in_bytes)
        text.insert(text.end(), unit.begin(), unit.end());
    return text;
}

TEST(SiconvRoutines, Utf8PiecesAtEveryBlockPositionMatchTheCharacterLoop)
{
    // Each piece at every offset of the first blocks of three backgrounds (crossing each 16- and 32-byte block
    // boundary), with the text cut right after the piece (a cut sequence at the end of the source) and going on.
    for (const Utf8Piece& piece : UTF8_PIECES)
    {
        SCOPED_TRACE(piece.pins);
        const Bytes bytes = Hex(piece.bytes);
        for (int kind = 0; kind < 3; ++kind)
        {
            for (size_t offset = 0; offset < 72; ++offset)
            {
                Bytes text = Background(kind, offset);
                text.resize(offset); // may cut a background sequence: one more ill-formed piece before this one
                text.insert(text.end(), bytes.begin(), bytes.end());
                // 140 bytes are more than four blocks of 32, so the vector steps get to run again
                // after the piece.
                const Bytes tail = Background(kind, 140);
                for (const bool cut : {true, false})
                {
                    Bytes input(text);
                    if (!cut)
                        input.insert(input.end(), tail.begin(), tail.end());
                    for (int flags = 0; flags < 4; ++flags)
                    {
                        for (const SICONV_TYPE target : {SICONV_UTF16LE, SICONV_UTF16BE})
                        {
                            // UTF-16 takes at most two bytes per source byte, so with 4 to spare
                            // the target is not filled and the piece alone decides where a step
                            // stops.
                            ExpectAllPathsAgree(SICONV_UTF8, target, input, input.size() * 2 + 4, flags);
                            // A fatal failure in the helper ends only the helper. Without this
                            // check the loops would go on and report the same fault for thousands
                            // of inputs.
                            if (HasFatalFailure())
                                return;
                        }
                    }
                }
            }
        }
    }
}

/// UTF-8 text of runs of pieces, mostly well-formed, with ill-formed pieces now and then.
Bytes RandomUtf8Mix(std::mt19937& io_random, size_t in_bytes)
{
    const size_t pieces = std::size(UTF8_PIECES);
    Bytes text;
    while (text.size() < in_bytes)
    {
        // Drawn once per run: 35 in 100 are ASCII runs of up to 70 bytes, 62 are up to 12
        // well-formed characters, and 3 take a piece from the table.
        const unsigned int pick = io_random() % 100;
        const size_t run = 1 + io_random() % (pick < 35 ? 70 : 12);
        for (size_t i = 0; i < run; ++i)
        {
            if (pick < 35)
                text.push_back(static_cast<unsigned char>(0x20 + io_random() % 0x5F));
            else if (pick < 97)
            {
                // A random well-formed character of one to four bytes.
                const unsigned int length = 1 + io_random() % 4;
                // Each length draws from its own range: up to 0x7F, 0x7FF, 0xFFFF and 0x10FFFF.
                std::uint32_t cp = length == 1   ? io_random() % 0x80
                                   : length == 2 ? 0x80 + io_random() % 0x780
                                   : length == 3 ? 0x800 + io_random() % 0xF800
                                                 : 0x10000 + io_random() % 0x100000;
                // Surrogates have no well-formed UTF-8 form. Taking off 0x1000 moves D800 to DFFF
                // down to C800 to CFFF, which still needs three bytes.
                if (cp >= 0xD800 && cp <= 0xDFFF)
                    cp -= 0x1000;
                // Spreads the code point over its bytes, six bits in each continuation byte:
                // 0x20AC gives E0 | 2 = E2, 80 | 2 = 82 and 80 | 0x2C = AC.
                if (cp < 0x80)
                    text.push_back(static_cast<unsigned char>(cp));
                else if (cp < 0x800)
                    text.insert(text.end(), {static_cast<unsigned char>(0xC0 | (cp >> 6)),
                                             static_cast<unsigned char>(0x80 | (cp & 0x3F))});
                else if (cp < 0x10000)
                    text.insert(text.end(), {static_cast<unsigned char>(0xE0 | (cp >> 12)),
                                             static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F)),
                                             static_cast<unsigned char>(0x80 | (cp & 0x3F))});
                else
                    text.insert(text.end(), {static_cast<unsigned char>(0xF0 | (cp >> 18)),
                                             static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F)),
                                             static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F)),
                                             static_cast<unsigned char>(0x80 | (cp & 0x3F))});
            }
            else
            {
                const Bytes piece = Hex(UTF8_PIECES[io_random() % pieces].bytes);
                text.insert(text.end(), piece.begin(), piece.end());
                // One piece ends the run, whatever length was drawn, so ill-formed places stay
                // rare and the vector steps get long stretches between them.
                break;
            }
        }
    }
    // Trims the last run to the exact size, which may cut a character and leave an incomplete
    // sequence at the end.
    text.resize(in_bytes);
    return text;
}

TEST(SiconvRoutines, RandomUtf8MixesMatchTheCharacterLoop)
{
    // Random mixes of one- to four-byte characters and ill-formed pieces, cut anywhere, converted into targets
    // from far too small to roomy (the AVX2 steps change how they store near the end of the source and target).
    std::mt19937 random(4242);
    for (int round = 0; round < 4000; ++round)
    {
        const Bytes input = RandomUtf8Mix(random, random() % 400);
        // Enough for UTF-16 from any input of this size. UTF-32 can need twice as much, so for
        // that target even the largest room below may fill up.
        const size_t needed = input.size() * 2;
        const unsigned int choice = random() % 4;
        // Four sorts of room: enough, anything from 0 up, short by up to 139 bytes, and about one
        // byte per source byte. The min keeps the unsigned subtraction from going below zero on
        // short inputs.
        const size_t room = choice == 0   ? needed + 4
                            : choice == 1 ? random() % (needed + 1)
                            : choice == 2 ? needed - std::min(needed, static_cast<size_t>(random() % 140))
                                          : input.size() + random() % 8;
        const int flags = static_cast<int>(random() % 4);
        for (const SICONV_TYPE target : {SICONV_UTF16LE, SICONV_UTF16BE, SICONV_UTF32LE, SICONV_LATIN1})
        {
            ExpectAllPathsAgree(SICONV_UTF8, target, input, room, flags);
            if (HasFatalFailure())
                return;
        }
    }
}

TEST(SiconvRoutines, StrictDecoderAgreesWithIcuOnLongMixedText)
{
    // The same differential as above on text long enough for the vector steps, through their whole range of
    // characters and ill-formed pieces.
    UErrorCode status = U_ZERO_ERROR;
    UConverter* icu = ucnv_open("UTF-8", &status);
    ASSERT_TRUE(U_SUCCESS(status));
    const SICONV_PROC proc = siconv_proc(SICONV_UTF8, SICONV_UTF16LE);
    std::mt19937 random(31337);
    for (int round = 0; round < 500; ++round)
    {
        const Bytes input = RandomUtf8Mix(random, 1 + random() % 500);
        std::vector<UChar> expected(input.size() * 2 + 2);
        // Reset for each round, as in the shorter comparison: a failed status would make ICU skip
        // the conversion.
        status = U_ZERO_ERROR;
        const int32_t units =
            ucnv_toUChars(icu, expected.data(), static_cast<int32_t>(expected.size()),
                          reinterpret_cast<const char*>(input.data()), static_cast<int32_t>(input.size()), &status);
        ASSERT_TRUE(U_SUCCESS(status));
        // Here the room is exactly two bytes per source byte, the most that UTF-16 can need. A
        // text of pure ASCII fills it to the last byte and must still end with 0.
        const OvrinTest::RoutineRun run = OvrinTest::RunRoutine(proc, input, input.size() * 2, FINAL | STRICT);
        ASSERT_EQ(0, run.result);
        ASSERT_EQ(ToHex(reinterpret_cast<const unsigned char*>(expected.data()), static_cast<size_t>(units) * 2),
                  ToHex(run.output))
            << "input " << ToHex(input);
    }
    ucnv_close(icu);
}

/// "D83D DE00" (16-bit units) to UTF-16 bytes in either byte order.
Bytes Utf16Units(const std::string& in_units, bool in_bigEndian)
{
    // Read as hexadecimal, the digits of a unit already stand in big-endian order: "D83D" gives D8
    // 3D.
    const Bytes pairs = Hex(in_units);
    Bytes bytes(pairs);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    {
        // Swapping the bytes of a unit makes it little-endian, so D8 3D becomes 3D D8.
        if (!in_bigEndian)
            std::swap(bytes[i], bytes[i + 1]);
    }
    return bytes;
}

/// Units at the edges of each UTF-8 length, and every surrogate arrangement; the AVX2 steps take the units below
/// the surrogates and the pairs, and must stop exactly at the lone surrogates.
const Utf8Piece UTF16_PIECES[] = {
    {"007F", "last one-byte unit"},
    {"0080", "first two-byte unit"},
    {"07FF", "last two-byte unit"},
    {"0800", "first three-byte unit"},
    {"D7FF", "last unit before the surrogates"},
    {"E000", "first unit after the surrogates"},
    {"FFFF", "last unit"},
    {"D800 DC00", "smallest pair"},
    {"DBFF DFFF", "largest pair"},
    {"D83D DE00", "an emoji"},
    {"D83D D83D DE00", "a lone high surrogate, then a pair"},
    {"DC00", "a lone low surrogate"},
    {"DE00 D83D", "a pair in the wrong order"},
    {"D83D 0041", "a high surrogate before ASCII"},
    {"D83D", "a high surrogate (at the end of the text when cut)"},
    {"D83D DE00 D83D DE00", "two pairs"},
};

TEST(SiconvRoutines, Utf16PiecesAtEveryBlockPositionMatchTheCharacterLoop)
{
    // Each piece at every unit offset of the first blocks of two backgrounds, in both byte orders, cut right after
    // the piece (and once more with an odd byte), or going on.
    static const char* const BACKGROUNDS[] = {"0061 0062 0020", "00E9 20AC 0020 3042 0416 0078"};
    for (const Utf8Piece& piece : UTF16_PIECES)
    {
        SCOPED_TRACE(piece.pins);
        for (const bool bigEndian : {false, true})
        {
            const SICONV_TYPE source = bigEndian ? SICONV_UTF16BE : SICONV_UTF16LE;
            const Bytes bytes = Utf16Units(piece.bytes, bigEndian);
            for (const char* background : BACKGROUNDS)
            {
                const Bytes unit = Utf16Units(background, bigEndian);
                Bytes filler;
                // 200 units cover the longest uses below: 39 units before the piece and 80 after
                // it.
                while (filler.size() < 2 * 200)
                    filler.insert(filler.end(), unit.begin(), unit.end());
                for (size_t offset = 0; offset < 40; ++offset)
                {
                    Bytes text(filler.begin(), filler.begin() + static_cast<long>(2 * offset));
                    text.insert(text.end(), bytes.begin(), bytes.end());
                    // Ending 0 stops right after the piece, 1 adds half a unit, and 2 goes on with
                    // 80 units. A high surrogate as the last unit therefore meets the end of the
                    // source, an odd byte, and ordinary text.
                    for (int ending = 0; ending < 3; ++ending)
                    {
                        Bytes input(text);
                        if (1 == ending)
                            input.push_back(0x41);
                        else if (2 == ending)
                            input.insert(input.end(), filler.begin(), filler.begin() + 2 * 80);
                        for (int flags = 0; flags < 2; ++flags)
                        {
                            // A unit of two bytes gives at most three bytes of UTF-8, so twice the
                            // input size plus 4 is ample.
                            ExpectAllPathsAgree(source, SICONV_UTF8, input, input.size() * 2 + 4, flags);
                            if (HasFatalFailure())
                                return;
                        }
                    }
                }
            }
        }
    }
}

TEST(SiconvRoutines, RandomUtf16MixesMatchTheCharacterLoop)
{
    // Random runs of units of every UTF-8 length with surrogates now and then, cut anywhere (also inside a unit),
    // converted into targets from far too small to roomy.
    std::mt19937 random(5150);
    for (int round = 0; round < 3000; ++round)
    {
        const bool bigEndian = random() % 2;
        std::string units;
        const size_t count = random() % 260;
        // Each unit is written as four digits and a blank, so the length divided by 5 is the
        // number of units so far. The last run may go beyond the count.
        while (units.size() / 5 < count)
        {
            const unsigned int pick = random() % 100;
            const size_t run = 1 + random() % (pick < 40 ? 60 : 8);
            for (size_t i = 0; i < run; ++i)
            {
                // In 100 runs about 40 are ASCII, 25 take two bytes in UTF-8, 25 take three, 7 are
                // high surrogates and 3 low ones.
                unsigned int unit = pick < 40   ? 0x20 + random() % 0x5F
                                    : pick < 65 ? 0x80 + random() % 0x780
                                    : pick < 90 ? 0x800 + random() % 0xF800
                                    : pick < 97 ? 0xD800 + random() % 0x400 // a high surrogate, mostly paired below
                                                : 0xDC00 + random() % 0x400;
                // Keeps the three-byte kind free of surrogates: D800 to DFFF move down to D000 to
                // D7FF, which also take three bytes. Surrogates come only from the two kinds meant
                // for them.
                if (pick >= 65 && pick < 90 && unit >= 0xD800 && unit <= 0xDFFF)
                    unit -= 0x800;
                char text[16];
                std::snprintf(text, sizeof(text), "%04X ", unit);
                units += text;
                // Three times in four the high surrogate gets its low one. Otherwise it stays
                // alone, unless the next unit drawn happens to be a low one.
                if (pick >= 90 && pick < 97 && random() % 4)
                {
                    std::snprintf(text, sizeof(text), "%04X ", 0xDC00 + static_cast<unsigned int>(random() % 0x400));
                    units += text;
                }
            }
        }
        Bytes input = Utf16Units(units, bigEndian);
        // Cuts to at most 519 bytes, also at odd lengths, so the text may end inside a unit or a
        // pair. The min keeps resize from lengthening the text with zero bytes.
        input.resize(std::min(input.size(), static_cast<size_t>(random() % 520)));
        // Three bytes for each whole unit, the worst case in UTF-8; a pair takes four bytes for
        // two units and so stays below it.
        const size_t needed = input.size() / 2 * 3;
        const unsigned int choice = random() % 4;
        // The same four sorts of room as in the UTF-8 mixes, the last being about one byte per
        // unit, which just holds ASCII text. The min again guards the unsigned subtraction.
        const size_t room = choice == 0   ? needed + 4
                            : choice == 1 ? random() % (needed + 1)
                            : choice == 2 ? needed - std::min(needed, static_cast<size_t>(random() % 140))
                                          : input.size() / 2 + random() % 8;
        ExpectAllPathsAgree(bigEndian ? SICONV_UTF16BE : SICONV_UTF16LE, SICONV_UTF8, input, room,
                            static_cast<int>(random() % 2));
        if (HasFatalFailure())
            return;
    }
}
} // namespace
