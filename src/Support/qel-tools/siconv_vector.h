// 16-byte vector steps of the charset routines over runs of plain characters, and the switches that say which
// vector extensions this build can use. Only siconv.cpp includes this file (through siconv_avx2.h).
#pragma once

#include "Support/qel-tools/siconv_codecs.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define OVRIN_SICONV_VECTOR 1
#else
#define OVRIN_SICONV_VECTOR 0
#endif

// The AVX2 steps are compiled for that extension function by function and only run after a processor check.
#if OVRIN_SICONV_VECTOR && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define OVRIN_SICONV_AVX2 1
#define OVRIN_SICONV_TARGET_AVX2 __attribute__((target("avx2")))
#else
#define OVRIN_SICONV_AVX2 0
#endif

#if OVRIN_SICONV_VECTOR
namespace Ovrin
{
namespace Internal
{
namespace Siconv
{
// ---------------------------------------------------------------------------------------------------------------
// Vector steps over 16 source bytes. A source finds code points below 0x100 given as bytes, or 8 code points below
// 0x10000 that are not surrogates in 16-bit lanes, and hands them to the target, which says which of them it writes
// in a fixed width (ByteMask, UnitMask) and stores them. A whole block is stored straight into the output; a block
// whose plain run ends inside it is converted up to that point through a small buffer, so that nothing is ever
// written beyond the bytes reported, and the character loop takes the rest.

inline bool AllSet(__m128i in_mask)
{
    return 0xFFFF == _mm_movemask_epi8(in_mask);
}

inline __m128i Swap16(__m128i in_lanes)
{
    return _mm_or_si128(_mm_slli_epi16(in_lanes, 8), _mm_srli_epi16(in_lanes, 8));
}

/// Bit i set when byte i is ASCII.
inline unsigned AsciiBytes(__m128i in_bytes)
{
    return ~static_cast<unsigned>(_mm_movemask_epi8(in_bytes)) & 0xFFFF;
}

/// Bit i set when byte i is outside 0x80 to 0x9F (where cp1252 and latin1 part ways).
inline unsigned NonC1Bytes(__m128i in_bytes)
{
    const __m128i c1 = _mm_cmpeq_epi8(_mm_and_si128(in_bytes, _mm_set1_epi8(static_cast<char>(0xE0))),
                                      _mm_set1_epi8(static_cast<char>(0x80)));
    return ~static_cast<unsigned>(_mm_movemask_epi8(c1)) & 0xFFFF;
}

/// Bit i set when 16-bit lane i is below the limit (a power of two no larger than 0x8000).
inline unsigned LanesBelow(__m128i in_lanes, int in_limit)
{
    const __m128i high = _mm_and_si128(in_lanes, _mm_set1_epi16(static_cast<short>(~(in_limit - 1))));
    const __m128i below = _mm_cmpeq_epi16(high, _mm_setzero_si128());
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(below, _mm_setzero_si128()))) & 0xFF;
}

/// The number of set bits before the first clear one.
inline unsigned LeadingRun(unsigned in_mask, unsigned in_all)
{
    return in_mask == in_all ? static_cast<unsigned>(__builtin_popcount(in_all))
                             : static_cast<unsigned>(__builtin_ctz(~in_mask));
}

inline void Store(std::uint8_t* out, __m128i in_v)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), in_v);
}

/// Interleaving with zeros: bytes to 16-bit units, or 16-bit units to 32-bit units.
struct WidenBytes
{
    static __m128i Low(__m128i in_a, __m128i in_b) { return _mm_unpacklo_epi8(in_a, in_b); }
    static __m128i High(__m128i in_a, __m128i in_b) { return _mm_unpackhi_epi8(in_a, in_b); }
};
struct WidenUnits
{
    static __m128i Low(__m128i in_a, __m128i in_b) { return _mm_unpacklo_epi16(in_a, in_b); }
    static __m128i High(__m128i in_a, __m128i in_b) { return _mm_unpackhi_epi16(in_a, in_b); }
};

/// Stores the vector's elements widened to twice their size (32 bytes), the zeros first in big-endian units.
template <bool BigEndian, typename Widen>
inline void StoreWidened(std::uint8_t* out, __m128i in_value)
{
    const __m128i zero = _mm_setzero_si128();
    Store(out, BigEndian ? Widen::Low(zero, in_value) : Widen::Low(in_value, zero));
    Store(out + 16, BigEndian ? Widen::High(zero, in_value) : Widen::High(in_value, zero));
}

/// Byte-valued code points to UTF-8: ASCII only.
struct Utf8VectorTarget
{
    static constexpr size_t WIDTH = 1;
    static unsigned ByteMask(__m128i in_bytes) { return AsciiBytes(in_bytes); }
    static void StoreBytes(std::uint8_t* out, __m128i in_bytes) { Store(out, in_bytes); }
    static unsigned UnitMask(__m128i in_lanes) { return LanesBelow(in_lanes, 0x80); }

    /// Eight units from 0x80 to 0x7FF as eight two-byte sequences (all-ASCII blocks go through UnitMask).
    static size_t Units8(std::uint8_t* out, size_t in_room, __m128i in_lanes)
    {
        if (in_room < 16 || 0xFF != LanesBelow(in_lanes, 0x800) || 0 != LanesBelow(in_lanes, 0x80))
            return 0;
        const __m128i lead = _mm_or_si128(_mm_srli_epi16(in_lanes, 6), _mm_set1_epi16(0xC0));
        const __m128i trail = _mm_or_si128(_mm_and_si128(in_lanes, _mm_set1_epi16(0x3F)), _mm_set1_epi16(0x80));
        Store(out, _mm_or_si128(lead, _mm_slli_epi16(trail, 8)));
        return 16;
    }
};

template <bool BigEndian>
struct Utf16VectorTarget
{
    static constexpr size_t WIDTH = 2;
    static unsigned ByteMask(__m128i) { return 0xFFFF; }
    static unsigned UnitMask(__m128i) { return 0; }

    static void StoreBytes(std::uint8_t* out, __m128i in_bytes) { StoreWidened<BigEndian, WidenBytes>(out, in_bytes); }

    static size_t Units8(std::uint8_t* out, size_t in_room, __m128i in_lanes)
    {
        if (in_room < 16)
            return 0;
        Store(out, BigEndian ? Swap16(in_lanes) : in_lanes);
        return 16;
    }

#if OVRIN_SICONV_AVX2
    /// The 16-bit lanes in the target's byte order.
    OVRIN_SICONV_TARGET_AVX2 static __m256i InOrder(__m256i in_lanes)
    {
        return BigEndian ? _mm256_or_si256(_mm256_slli_epi16(in_lanes, 8), _mm256_srli_epi16(in_lanes, 8)) : in_lanes;
    }
#endif

    /// A supplementary code point as its surrogate pair (4 bytes).
    static void PutPair(std::uint8_t* out, std::uint32_t in_cp)
    {
        Utf16Encoder<BigEndian>::Put(in_cp, out);
    }
};

template <bool BigEndian>
struct Utf32VectorTarget
{
    static constexpr size_t WIDTH = 4;
    static unsigned ByteMask(__m128i) { return 0xFFFF; }
    static unsigned UnitMask(__m128i) { return 0; }

    static void Store4(std::uint8_t* out, __m128i in_lanes)
    {
        StoreWidened<BigEndian, WidenUnits>(out, BigEndian ? Swap16(in_lanes) : in_lanes);
    }

    static void StoreBytes(std::uint8_t* out, __m128i in_bytes)
    {
        const __m128i zero = _mm_setzero_si128();
        Store4(out, _mm_unpacklo_epi8(in_bytes, zero));
        Store4(out + 32, _mm_unpackhi_epi8(in_bytes, zero));
    }

    static size_t Units8(std::uint8_t* out, size_t in_room, __m128i in_lanes)
    {
        if (in_room < 32)
            return 0;
        Store4(out, in_lanes);
        return 32;
    }
};

/// latin1 (AllowC1) and cp1252, where code points 0x80 to 0x9F map elsewhere and are left to the character loop.
template <bool AllowC1>
struct SingleByteVectorTarget
{
    static constexpr size_t WIDTH = 1;
    static unsigned ByteMask(__m128i in_bytes) { return AllowC1 ? 0xFFFF : NonC1Bytes(in_bytes); }
    static void StoreBytes(std::uint8_t* out, __m128i in_bytes) { Store(out, in_bytes); }

    static unsigned UnitMask(__m128i in_lanes)
    {
        const unsigned below = LanesBelow(in_lanes, 0x100);
        if (AllowC1)
            return below;
        const unsigned nonC1 = NonC1Bytes(_mm_packus_epi16(in_lanes, in_lanes));
        return below & nonC1 & 0xFF;
    }

    static size_t Units8(std::uint8_t*, size_t, __m128i) { return 0; }
};

/// Copies fewer than 64 bytes with fixed-size moves that may overlap (no call, few branches).
inline void CopyShort(std::uint8_t* out, const std::uint8_t* in_from, size_t in_count)
{
    if (in_count >= 16)
    {
        for (size_t offset = 0; offset + 16 < in_count; offset += 16)
            Store(out + offset, _mm_loadu_si128(reinterpret_cast<const __m128i*>(in_from + offset)));
        Store(out + in_count - 16, _mm_loadu_si128(reinterpret_cast<const __m128i*>(in_from + in_count - 16)));
    }
    else if (in_count >= 8)
    {
        std::uint64_t head, tail;
        std::memcpy(&head, in_from, 8);
        std::memcpy(&tail, in_from + in_count - 8, 8);
        std::memcpy(out, &head, 8);
        std::memcpy(out + in_count - 8, &tail, 8);
    }
    else if (in_count >= 4)
    {
        std::uint32_t head, tail;
        std::memcpy(&head, in_from, 4);
        std::memcpy(&tail, in_from + in_count - 4, 4);
        std::memcpy(out, &head, 4);
        std::memcpy(out + in_count - 4, &tail, 4);
    }
    else
    {
        for (size_t i = 0; i < in_count; ++i)
            out[i] = in_from[i];
    }
}

/// Writes the first in_count byte-valued code points of the vector (a plain run that ends inside the block).
template <typename Target>
inline size_t StoreBytePrefix(std::uint8_t* out, size_t in_room, __m128i in_bytes, unsigned in_count)
{
    if (in_room < in_count * Target::WIDTH)
        return 0;
    alignas(16) std::uint8_t block[16 * 4];
    Target::StoreBytes(block, in_bytes);
    CopyShort(out, block, in_count * Target::WIDTH);
    return in_count * Target::WIDTH;
}

/// Runs of 16 byte-valued code points: whole blocks, then the plain prefix of the first block that is not whole.
/// Returns false when nothing more can be taken here.
template <typename Target>
inline bool BytesStep(const std::uint8_t*& io_p, std::uint8_t*& io_o, std::uint8_t* in_oend, __m128i in_bytes,
                      unsigned in_sourceMask)
{
    const unsigned mask = in_sourceMask & Target::ByteMask(in_bytes);
    const size_t room = static_cast<size_t>(in_oend - io_o);
    if (0xFFFF == mask && room >= 16 * Target::WIDTH)
    {
        Target::StoreBytes(io_o, in_bytes);
        io_p += 16;
        io_o += 16 * Target::WIDTH;
        return true;
    }
    const unsigned count = LeadingRun(mask, 0xFFFF);
    const size_t written = count ? StoreBytePrefix<Target>(io_o, room, in_bytes, count) : 0;
    io_p += written ? count : 0;
    io_o += written;
    return false;
}

/// UTF-8 sources: runs of ASCII, and blocks of eight well-formed two-byte sequences (leads 0xC2 to 0xDF), which
/// both decoders read alike.
struct Utf8VectorSource
{
    template <typename Target>
    static void Run(const std::uint8_t*& io_p, const std::uint8_t* in_end, std::uint8_t*& io_o, std::uint8_t* in_oend)
    {
        while (in_end - io_p >= 16)
        {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(io_p));
            const unsigned ascii = AsciiBytes(v);
            if (0xFFFF != ascii)
            {
                const __m128i lead = _mm_and_si128(v, _mm_set1_epi16(0xFF));
                const __m128i trail = _mm_srli_epi16(v, 8);
                const __m128i leadOk = _mm_and_si128(_mm_cmpgt_epi16(lead, _mm_set1_epi16(0xC1)),
                                                     _mm_cmplt_epi16(lead, _mm_set1_epi16(0xE0)));
                const __m128i trailOk =
                    _mm_cmpeq_epi16(_mm_and_si128(trail, _mm_set1_epi16(0xC0)), _mm_set1_epi16(0x80));
                if (AllSet(_mm_and_si128(leadOk, trailOk)))
                {
                    const __m128i lanes = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(lead, _mm_set1_epi16(0x1F)), 6),
                                                       _mm_and_si128(trail, _mm_set1_epi16(0x3F)));
                    if (const size_t written = Target::Units8(io_o, static_cast<size_t>(in_oend - io_o), lanes))
                    {
                        io_p += 16;
                        io_o += written;
                        continue;
                    }
                    if (0xFF == Target::UnitMask(lanes) && in_oend - io_o >= 8)
                    {
                        // Eight two-byte sequences to eight single bytes.
                        _mm_storel_epi64(reinterpret_cast<__m128i*>(io_o), _mm_packus_epi16(lanes, lanes));
                        io_p += 16;
                        io_o += 8;
                        continue;
                    }
                }
            }
            if (!BytesStep<Target>(io_p, io_o, in_oend, v, ascii))
                return;
        }
    }
};

/// UTF-16 sources: eight units at a time (the targets refuse surrogates by their ranges).
template <bool BigEndian>
struct Utf16VectorSource
{
    template <typename Target>
    static void Run(const std::uint8_t*& io_p, const std::uint8_t* in_end, std::uint8_t*& io_o, std::uint8_t* in_oend)
    {
        while (in_end - io_p >= 16)
        {
            __m128i lanes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(io_p));
            if (BigEndian)
                lanes = Swap16(lanes);
            const size_t room = static_cast<size_t>(in_oend - io_o);
            const unsigned single = Target::UnitMask(lanes);
            if (0xFF == single && room >= 8)
            {
                _mm_storel_epi64(reinterpret_cast<__m128i*>(io_o), _mm_packus_epi16(lanes, lanes));
                io_p += 16;
                io_o += 8;
                continue;
            }
            if (const size_t written = Target::Units8(io_o, room, lanes))
            {
                io_p += 16;
                io_o += written;
                continue;
            }
            const unsigned count = LeadingRun(single, 0xFF);
            if (count && room >= count)
            {
                alignas(16) std::uint8_t block[16];
                _mm_storel_epi64(reinterpret_cast<__m128i*>(block), _mm_packus_epi16(lanes, lanes));
                CopyShort(io_o, block, count);
                io_p += 2 * count;
                io_o += count;
            }
            return;
        }
    }
};

/// Single-byte sources: runs of bytes that are their own code point (every latin1 byte; cp1252 outside 0x80-0x9F).
template <bool AllowC1>
struct SingleByteVectorSource
{
    template <typename Target>
    static void Run(const std::uint8_t*& io_p, const std::uint8_t* in_end, std::uint8_t*& io_o, std::uint8_t* in_oend)
    {
        while (in_end - io_p >= 16)
        {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(io_p));
            if (!BytesStep<Target>(io_p, io_o, in_oend, v, AllowC1 ? 0xFFFF : NonC1Bytes(v)))
                return;
        }
    }
};

} // namespace Siconv
} // namespace Internal
} // namespace Ovrin
#endif
