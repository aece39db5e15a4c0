// 32-byte AVX2 steps of the charset routines over mixed UTF-8, mixed UTF-16 and single-byte text. They are
// compiled for that extension function by function and run only after a processor check. Only siconv.cpp
// includes this file.
#pragma once

#include "Support/qel-tools/siconv_vector.h"

#if OVRIN_SICONV_AVX2
namespace Ovrin
{
namespace Internal
{
namespace Siconv
{
/// For each mask of 8 lanes: the byte shuffle that moves the marked 16-bit lanes to the front in their order
/// (zeros behind them), and how many lanes are marked.
struct alignas(16) UnitCompaction
{
    std::uint8_t shuffle[256][16];
    std::uint8_t count[256];
};

constexpr UnitCompaction MakeUnitCompaction()
{
    UnitCompaction table{};
    for (unsigned mask = 0; mask < 256; ++mask)
    {
        unsigned count = 0;
        for (unsigned lane = 0; lane < 8; ++lane)
        {
            if (mask & (1u << lane))
            {
                table.shuffle[mask][2 * count] = static_cast<std::uint8_t>(2 * lane);
                table.shuffle[mask][2 * count + 1] = static_cast<std::uint8_t>(2 * lane + 1);
                ++count;
            }
        }
        for (unsigned i = 2 * count; i < 16; ++i)
            table.shuffle[mask][i] = 0x80;
        table.count[mask] = static_cast<std::uint8_t>(count);
    }
    return table;
}

inline constexpr UnitCompaction UNIT_COMPACTION = MakeUnitCompaction();
static_assert(8 == UNIT_COMPACTION.count[0xFF] && 0 == UNIT_COMPACTION.count[0] && 3 == UNIT_COMPACTION.count[0x83] &&
                  14 == UNIT_COMPACTION.shuffle[0x83][4] && 0x80 == UNIT_COMPACTION.shuffle[0x83][6],
              "lanes 0, 1 and 7 of mask 0x83 move to the front");

/// UTF-8 sources toward UTF-16 (AVX2): steps of 32 source bytes that hold any mix of ASCII and well-formed two-
/// and three-byte sequences (which both decoders read alike), one unit per character. A step reads its block
/// together with the two bytes before it, decodes every byte as if it ended a character (its own low bits, with
/// those of the byte before when it is a continuation byte and those of the byte two before when that is a
/// three-byte lead), keeps the lanes where characters end and packs them with byte shuffles. A character begun at
/// the end of one block is written by the next, so blocks follow each other at a fixed stride and no step waits
/// for the one before it. At the first byte the steps do not take (ill-formed, or a character cut by the end of
/// the source), the characters before it are written; a well-formed four-byte sequence there is written as its
/// surrogate pair and the steps go on after it, anything else returns to the character loop at the start of the
/// character that holds that byte.
///
/// A step stores whole 16-byte vectors, which can write up to 16 bytes past its output. It does so only when at
/// least 64 source bytes and 32 bytes of room remain after it (and a four-byte character after it), so that the
/// routine is certain to write its output over those bytes before it returns: every character takes at most 7
/// source bytes, so 64 bytes give at least 16 bytes of output, or the target fills up to within 3 bytes of its
/// end. Closer to either end a step writes through a small buffer and never past its output.
struct Utf8MixedVectorSource
{
    static constexpr std::ptrdiff_t BLOCK = 32;
    static constexpr std::ptrdiff_t SOURCE_MARGIN = BLOCK + 4 + 64;   // the block, a four-byte character, 64 more
    static constexpr std::ptrdiff_t ROOM_MARGIN = 2 * BLOCK + 4 + 32; // the block's output, a pair, 32 more

    /// The code point of a well-formed four-byte sequence at in_p (which both decoders read alike), else 0.
    static std::uint32_t FourByteSequence(const std::uint8_t* in_p, const std::uint8_t* in_end)
    {
        if (in_end - in_p < 4 || in_p[0] < 0xF0 || in_p[0] > 0xF4)
            return 0;
        const std::uint8_t low = 0xF0 == in_p[0] ? 0x90 : 0x80, high = 0xF4 == in_p[0] ? 0x8F : 0xBF;
        if (in_p[1] < low || in_p[1] > high || !IsContinuation(in_p[2]) || !IsContinuation(in_p[3]))
            return 0;
        return (static_cast<std::uint32_t>(in_p[0] & 0x07) << 18) | (static_cast<std::uint32_t>(in_p[1] & 0x3F) << 12) |
               (static_cast<std::uint32_t>(in_p[2] & 0x3F) << 6) | (in_p[3] & 0x3F);
    }

    OVRIN_SICONV_TARGET_AVX2 static __m256i Shuffles(unsigned in_lowMask, unsigned in_highMask)
    {
        return _mm256_inserti128_si256(
            _mm256_castsi128_si256(
                _mm_load_si128(reinterpret_cast<const __m128i*>(UNIT_COMPACTION.shuffle[in_lowMask]))),
            _mm_load_si128(reinterpret_cast<const __m128i*>(UNIT_COMPACTION.shuffle[in_highMask])), 1);
    }

    template <typename Target>
    OVRIN_SICONV_TARGET_AVX2 static void Run(const std::uint8_t*& io_p, const std::uint8_t* in_end, std::uint8_t*& io_o,
                                             std::uint8_t* in_oend)
    {
        const std::uint8_t* p = io_p;
        std::uint8_t* o = io_o;
        if (in_end - p < BLOCK)
            return;
        const __m256i zero = _mm256_setzero_si256();
        __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        // What comes before the first block is a whole character (the run starts where the character loop stood):
        // zeros shifted in.
        const __m256i carry = _mm256_permute2x128_si256(v, v, 0x08);
        __m256i before1 = _mm256_alignr_epi8(v, carry, 15), before2 = _mm256_alignr_epi8(v, carry, 14);
        unsigned lastEnds = 0x80000000u; // the character ends of the last block written
        for (;;)
        {
            const std::ptrdiff_t room = in_oend - o;
            const std::uint8_t* next = p + BLOCK;
            if (0 == _mm256_movemask_epi8(_mm256_or_si256(v, before2)))
            {
                // ASCII from two bytes before the block on: nothing is pending.
                if (room < 2 * BLOCK)
                    break;
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(o),
                                    Target::InOrder(_mm256_cvtepu8_epi16(_mm256_castsi256_si128(v))));
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(o + 32),
                                    Target::InOrder(_mm256_cvtepu8_epi16(_mm256_extracti128_si256(v, 1))));
                o += 2 * BLOCK;
                lastEnds = 0x80000000u;
            }
            else
            {
                // Byte classes, as signed bytes: 0x80-0xBF continuation, 0xC2-0xDF and 0xE0-0xEF leads; C0, C1
                // and 0xF0 up are none of them.
                const __m256i ascii = _mm256_cmpgt_epi8(v, _mm256_set1_epi8(-1));
                const __m256i cont = _mm256_cmpgt_epi8(_mm256_set1_epi8(-64), v);
                const __m256i lead = _mm256_and_si256(_mm256_cmpgt_epi8(v, _mm256_set1_epi8(-63)),
                                                      _mm256_cmpgt_epi8(_mm256_set1_epi8(-16), v));
                const __m256i below1F0 = _mm256_cmpgt_epi8(_mm256_set1_epi8(-16), before1);
                const __m256i lead1 = _mm256_and_si256(_mm256_cmpgt_epi8(before1, _mm256_set1_epi8(-63)), below1F0);
                const __m256i lead3of1 = _mm256_and_si256(_mm256_cmpgt_epi8(before1, _mm256_set1_epi8(-33)), below1F0);
                const __m256i lead3of2 = _mm256_and_si256(_mm256_cmpgt_epi8(before2, _mm256_set1_epi8(-33)),
                                                          _mm256_cmpgt_epi8(_mm256_set1_epi8(-16), before2));
                // A continuation byte exactly where a lead one or two bytes before asks for one; after E0 at least
                // 0xA0 (else overlong), after ED below it (else a surrogate).
                const __m256i expected = _mm256_or_si256(lead1, lead3of2);
                const __m256i secondHigh = _mm256_cmpgt_epi8(v, _mm256_set1_epi8(-97));
                const __m256i badSecond =
                    _mm256_or_si256(_mm256_andnot_si256(secondHigh, _mm256_cmpeq_epi8(before1, _mm256_set1_epi8(-32))),
                                    _mm256_and_si256(secondHigh, _mm256_cmpeq_epi8(before1, _mm256_set1_epi8(-19))));
                const __m256i known = _mm256_or_si256(_mm256_or_si256(ascii, cont), lead);
                const __m256i bad = _mm256_or_si256(_mm256_or_si256(_mm256_xor_si256(cont, expected), badSecond),
                                                    _mm256_xor_si256(known, _mm256_set1_epi8(-1)));
                // A byte ends a character unless it is a lead or the middle byte of a three-byte sequence.
                unsigned ends = ~static_cast<unsigned>(_mm256_movemask_epi8(_mm256_or_si256(lead, lead3of1)));
                const unsigned errors = static_cast<unsigned>(_mm256_movemask_epi8(bad));
                if (errors)
                    ends &= (1u << __builtin_ctz(errors)) - 1;

                const __m256i own = _mm256_and_si256(v, _mm256_set1_epi8(0x7F));
                const __m256i previous = _mm256_and_si256(_mm256_and_si256(before1, _mm256_set1_epi8(0x3F)), cont);
                const __m256i first =
                    _mm256_slli_epi16(_mm256_and_si256(_mm256_and_si256(before2, _mm256_set1_epi8(0x0F)), lead3of2), 4);
                const __m256i weights = _mm256_set1_epi16(0x4001); // own byte times 1, previous byte times 64
                // Lanes of bytes 0-7 and 16-23, and of bytes 8-15 and 24-31.
                const __m256i low = _mm256_or_si256(_mm256_maddubs_epi16(_mm256_unpacklo_epi8(own, previous), weights),
                                                    _mm256_unpacklo_epi8(zero, first));
                const __m256i high = _mm256_or_si256(_mm256_maddubs_epi16(_mm256_unpackhi_epi8(own, previous), weights),
                                                     _mm256_unpackhi_epi8(zero, first));
                const unsigned m0 = ends & 0xFF, m1 = (ends >> 8) & 0xFF, m2 = (ends >> 16) & 0xFF, m3 = ends >> 24;
                const __m256i packedLow = Target::InOrder(_mm256_shuffle_epi8(low, Shuffles(m0, m2)));
                const __m256i packedHigh = Target::InOrder(_mm256_shuffle_epi8(high, Shuffles(m1, m3)));
                const size_t n0 = 2u * UNIT_COMPACTION.count[m0], n1 = 2u * UNIT_COMPACTION.count[m1];
                const size_t n2 = 2u * UNIT_COMPACTION.count[m2], n3 = 2u * UNIT_COMPACTION.count[m3];
                const size_t bytes = n0 + n1 + n2 + n3;
                std::uint8_t* out = o;
                alignas(16) std::uint8_t block[2 * BLOCK + 16];
                const bool direct = in_end - p >= SOURCE_MARGIN && room >= ROOM_MARGIN;
                if (!direct)
                {
                    if (static_cast<size_t>(room) < bytes)
                        break;
                    out = block;
                }
                Store(out, _mm256_castsi256_si128(packedLow));
                Store(out + n0, _mm256_castsi256_si128(packedHigh));
                Store(out + n0 + n1, _mm256_extracti128_si256(packedLow, 1));
                Store(out + n0 + n1 + n2, _mm256_extracti128_si256(packedHigh, 1));
                if (!direct)
                    CopyShort(o, block, bytes);
                o += bytes;
                if (errors)
                {
                    // The character that holds the first byte not taken starts after the last one written, which
                    // can lie in an earlier block.
                    const std::uint8_t* const resume =
                        ends ? p + (32 - __builtin_clz(ends)) : p - __builtin_clz(lastEnds);
                    const std::uint32_t cp = FourByteSequence(resume, in_end);
                    if (0 == cp || in_oend - o < 4)
                    {
                        io_p = resume;
                        io_o = o;
                        return;
                    }
                    Target::PutPair(o, cp);
                    o += 4;
                    next = resume + 4; // its continuation bytes are no leads for the next block
                    ends = 0x80000000u;
                }
                lastEnds = ends;
            }
            p = next;
            if (in_end - p < BLOCK)
                break;
            v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
            before1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p - 1));
            before2 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p - 2));
        }
        // Back to the start of a character the last block began.
        io_p = p - __builtin_clz(lastEnds);
        io_o = o;
    }
};

/// For each pattern of four code units by their UTF-8 lengths (two bits each, length − 1, first unit lowest): the
/// byte shuffle that gathers the first length bytes of each unit's 32-bit lane in order (zeros behind them), and
/// how many bytes that is.
struct alignas(16) Utf8Gathering
{
    std::uint8_t shuffle[256][16];
    std::uint8_t count[256];
};

constexpr Utf8Gathering MakeUtf8Gathering()
{
    Utf8Gathering table{};
    for (unsigned pattern = 0; pattern < 256; ++pattern)
    {
        unsigned count = 0;
        for (unsigned unit = 0; unit < 4; ++unit)
        {
            const unsigned length = ((pattern >> (2 * unit)) & 3) + 1;
            for (unsigned byte = 0; byte < length; ++byte)
                table.shuffle[pattern][count++] = static_cast<std::uint8_t>(4 * unit + byte);
        }
        for (unsigned i = count; i < 16; ++i)
            table.shuffle[pattern][i] = 0x80;
        table.count[pattern] = static_cast<std::uint8_t>(count);
    }
    return table;
}

inline constexpr Utf8Gathering UTF8_GATHERING = MakeUtf8Gathering();
static_assert(4 == UTF8_GATHERING.count[0] && 12 == UTF8_GATHERING.count[0xAA] && 7 == UTF8_GATHERING.count[0x24] &&
                  4 == UTF8_GATHERING.shuffle[0x24][1] && 8 == UTF8_GATHERING.shuffle[0x24][3] &&
                  10 == UTF8_GATHERING.shuffle[0x24][5] && 12 == UTF8_GATHERING.shuffle[0x24][6] &&
                  0x80 == UTF8_GATHERING.shuffle[0x24][7],
              "units of 1, 2, 3 and 1 bytes gather bytes 0, 4-5, 8-10 and 12");

/// UTF-16 sources toward UTF-8 (AVX2): steps of 16 code units that are not surrogates, each written as one to
/// three bytes. A step widens the units to 32-bit lanes, forms each unit's UTF-8 bytes in its lane and gathers the
/// bytes of four lanes at a time with a byte shuffle. At the first surrogate the units before it are written; a
/// high surrogate followed by a low one is written there as four bytes and the steps go on after the pair,
/// anything else returns to the character loop at that surrogate.
///
/// A step stores whole 16-byte vectors, which can write up to 16 bytes past its output, only when at least 64
/// source bytes and 32 bytes of room remain after it (and a pair after it), so that the routine is certain to write
/// its output over those bytes before it returns (every character takes at most 4 source bytes and gives at least
/// one byte per two, or the target fills up to within 3 bytes of its end). Closer to either end a step writes
/// through a small buffer and never past its output.
template <bool BigEndian>
struct Utf16MixedVectorSource
{
    static constexpr std::ptrdiff_t BLOCK = 32;                           // 16 code units
    static constexpr std::ptrdiff_t SOURCE_MARGIN = BLOCK + 4 + 64;       // the block, a pair, 64 more
    static constexpr std::ptrdiff_t ROOM_MARGIN = 3 * BLOCK / 2 + 4 + 32; // the block's output, a pair, 32 more

    /// Eight units in 32-bit lanes to their UTF-8 bytes, first byte lowest.
    OVRIN_SICONV_TARGET_AVX2 static __m256i Encode(__m256i in_units)
    {
        const __m256i low6 = _mm256_set1_epi32(0x3F), continuation = _mm256_set1_epi32(0x80);
        const __m256i last = _mm256_or_si256(_mm256_and_si256(in_units, low6), continuation);
        const __m256i shifted = _mm256_srli_epi32(in_units, 6);
        const __m256i middle = _mm256_or_si256(_mm256_and_si256(shifted, low6), continuation);
        const __m256i two =
            _mm256_or_si256(_mm256_or_si256(shifted, _mm256_set1_epi32(0xC0)), _mm256_slli_epi32(last, 8));
        const __m256i three =
            _mm256_or_si256(_mm256_or_si256(_mm256_srli_epi32(in_units, 12), _mm256_set1_epi32(0xE0)),
                            _mm256_or_si256(_mm256_slli_epi32(middle, 8), _mm256_slli_epi32(last, 16)));
        const __m256i bytes = _mm256_blendv_epi8(in_units, two, _mm256_cmpgt_epi32(in_units, _mm256_set1_epi32(0x7F)));
        return _mm256_blendv_epi8(bytes, three, _mm256_cmpgt_epi32(in_units, _mm256_set1_epi32(0x7FF)));
    }

    OVRIN_SICONV_TARGET_AVX2 static __m256i Gathering(unsigned in_lowPattern, unsigned in_highPattern)
    {
        return _mm256_inserti128_si256(
            _mm256_castsi128_si256(
                _mm_load_si128(reinterpret_cast<const __m128i*>(UTF8_GATHERING.shuffle[in_lowPattern]))),
            _mm_load_si128(reinterpret_cast<const __m128i*>(UTF8_GATHERING.shuffle[in_highPattern])), 1);
    }

    static std::uint32_t Unit(const std::uint8_t* in_p) { return Utf16Decoder<BigEndian>::Unit(in_p); }

    template <typename Target>
    OVRIN_SICONV_TARGET_AVX2 static void Run(const std::uint8_t*& io_p, const std::uint8_t* in_end, std::uint8_t*& io_o,
                                             std::uint8_t* in_oend)
    {
        static_assert(Target::WIDTH == 1, "UTF-8 targets only");
        const std::uint8_t* p = io_p;
        std::uint8_t* o = io_o;
        while (in_end - p >= BLOCK)
        {
            __m256i units = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
            if (BigEndian)
                units = _mm256_or_si256(_mm256_slli_epi16(units, 8), _mm256_srli_epi16(units, 8));
            const std::ptrdiff_t room = in_oend - o;
            const std::uint8_t* next = p + BLOCK;
            if (_mm256_testz_si256(units, _mm256_set1_epi16(static_cast<short>(0xFF80))))
            {
                // Sixteen ASCII units.
                if (room < BLOCK / 2)
                    break;
                Store(o, _mm_packus_epi16(_mm256_castsi256_si128(units), _mm256_extracti128_si256(units, 1)));
                o += BLOCK / 2;
                p = next;
                continue;
            }
            // Two mask bits per unit: from 0x80, from 0x800, a surrogate.
            const __m256i zero = _mm256_setzero_si256();
            const unsigned from80 = ~static_cast<unsigned>(_mm256_movemask_epi8(
                _mm256_cmpeq_epi16(_mm256_and_si256(units, _mm256_set1_epi16(static_cast<short>(0xFF80))), zero)));
            const __m256i high5 = _mm256_and_si256(units, _mm256_set1_epi16(static_cast<short>(0xF800)));
            const unsigned from800 = ~static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi16(high5, zero)));
            const unsigned surrogates = static_cast<unsigned>(
                _mm256_movemask_epi8(_mm256_cmpeq_epi16(high5, _mm256_set1_epi16(static_cast<short>(0xD800)))));
            // Length − 1 of each unit in two bits, four units to a byte.
            const unsigned patterns = (from80 & 0x55555555u) + (from800 & 0x55555555u);
            const __m256i low = Encode(_mm256_cvtepu16_epi32(_mm256_castsi256_si128(units)));
            const __m256i high = Encode(_mm256_cvtepu16_epi32(_mm256_extracti128_si256(units, 1)));
            const unsigned g0 = patterns & 0xFF, g1 = (patterns >> 8) & 0xFF, g2 = (patterns >> 16) & 0xFF,
                           g3 = patterns >> 24;
            const __m256i packedLow = _mm256_shuffle_epi8(low, Gathering(g0, g1));
            const __m256i packedHigh = _mm256_shuffle_epi8(high, Gathering(g2, g3));
            const size_t n0 = UTF8_GATHERING.count[g0], n1 = UTF8_GATHERING.count[g1];
            const size_t n2 = UTF8_GATHERING.count[g2], n3 = UTF8_GATHERING.count[g3];
            size_t bytes = n0 + n1 + n2 + n3;
            unsigned taken = 16; // units written
            if (surrogates)
            {
                // Only the units before the first surrogate: each unit's length from its two pattern bits.
                taken = static_cast<unsigned>(__builtin_ctz(surrogates)) / 2;
                bytes = taken;
                for (unsigned unit = 0; unit < taken; ++unit)
                    bytes += (patterns >> (2 * unit)) & 3;
            }
            std::uint8_t* out = o;
            alignas(16) std::uint8_t block[3 * BLOCK / 2 + 16];
            const bool direct = in_end - p >= SOURCE_MARGIN && room >= ROOM_MARGIN;
            if (!direct)
            {
                if (static_cast<size_t>(room) < bytes)
                    break;
                out = block;
            }
            Store(out, _mm256_castsi256_si128(packedLow));
            Store(out + n0, _mm256_extracti128_si256(packedLow, 1));
            Store(out + n0 + n1, _mm256_castsi256_si128(packedHigh));
            Store(out + n0 + n1 + n2, _mm256_extracti128_si256(packedHigh, 1));
            if (!direct)
                CopyShort(o, block, bytes);
            o += bytes;
            if (surrogates)
            {
                // A high surrogate followed by a low one is a supplementary character: four bytes here.
                p += 2 * taken;
                const std::uint32_t u = Unit(p);
                const std::uint32_t v = in_end - p >= 4 ? Unit(p + 2) : 0;
                if (u >= 0xDC00 || v < 0xDC00 || v > 0xDFFF || in_oend - o < 4)
                    break;
                Utf8Encoder::Put(0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00), o);
                o += 4;
                next = p + 4;
            }
            p = next;
        }
        io_p = p;
        io_o = o;
    }
};

/// latin1 (AllowC1) and cp1252 sources toward UTF-16 (AVX2): 32 bytes that are their own code points (for cp1252
/// none from 0x80 to 0x9F) widened at a time while a whole block of output fits; the baseline steps take the rest.
template <bool AllowC1>
struct SingleByteWideVectorSource
{
    template <typename Target>
    OVRIN_SICONV_TARGET_AVX2 static void Run(const std::uint8_t*& io_p, const std::uint8_t* in_end, std::uint8_t*& io_o,
                                             std::uint8_t* in_oend)
    {
        static_assert(Target::WIDTH == 2, "UTF-16 targets only");
        const std::uint8_t* p = io_p;
        std::uint8_t* o = io_o;
        while (in_end - p >= 32 && in_oend - o >= 64)
        {
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
            const __m256i c1 = _mm256_cmpeq_epi8(_mm256_and_si256(v, _mm256_set1_epi8(-32)), _mm256_set1_epi8(-128));
            if (!AllowC1 && !_mm256_testz_si256(c1, c1))
                break;
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(o),
                                Target::InOrder(_mm256_cvtepu8_epi16(_mm256_castsi256_si128(v))));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(o + 32),
                                Target::InOrder(_mm256_cvtepu8_epi16(_mm256_extracti128_si256(v, 1))));
            p += 32;
            o += 64;
        }
        io_p = p;
        io_o = o;
    }
};
} // namespace Siconv
} // namespace Internal
} // namespace Ovrin
#endif
