// The decoders and encoders behind the charset routines: one character at a time, 16-byte vector steps over runs
// of plain characters, and (where the processor has AVX2) 32-byte steps over mixed UTF-8. Only siconv.cpp
// includes this file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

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

namespace Ovrin
{
namespace Internal
{
namespace Siconv
{
constexpr std::uint32_t REPLACEMENT_CHARACTER = 0xFFFD;
constexpr std::uint8_t SUBSTITUTE_BYTE = 0x1A;

/// Windows-1252 bytes 0x80 to 0x9F; the five bytes the code page leaves undefined map to the C1 controls.
constexpr std::uint16_t CP1252_HIGH[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 0x98
};

inline bool IsContinuation(std::uint8_t in_byte)
{
    return 0x80 == (in_byte & 0xC0);
}

/// The well-formed two- and three-byte sequences, which both UTF-8 decoders read alike: stores the code point and
/// advances, or returns false and leaves everything else to the decoder's full rules.
inline bool DecodeWellFormedShort(const std::uint8_t*& io_p, const std::uint8_t* in_end, std::uint32_t& out_cp)
{
    const std::uint8_t* p = io_p;
    const std::uint8_t b = p[0];
    const std::ptrdiff_t available = in_end - p;
    if (b >= 0xC2 && b <= 0xDF && available >= 2 && IsContinuation(p[1]))
    {
        out_cp = (static_cast<std::uint32_t>(b & 0x1F) << 6) | (p[1] & 0x3F);
        io_p = p + 2;
        return true;
    }
    if (0xE0 == (b & 0xF0) && available >= 3 && IsContinuation(p[1]) && IsContinuation(p[2]))
    {
        const std::uint32_t cp =
            (static_cast<std::uint32_t>(b & 0x0F) << 12) | (static_cast<std::uint32_t>(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
        if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF))
        {
            out_cp = cp;
            io_p = p + 3;
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------------------------------
// Decoders: Decode reads one character at p (p < end), stores it and advances p, or returns false (p unchanged)
// when the source ends inside the character and more input may follow. Limit cuts the readable range.

/// UTF-8, one U+FFFD per maximal ill-formed subpart (the Unicode recommendation).
struct Utf8StrictDecoder
{
    static const std::uint8_t* Limit(const std::uint8_t*, const std::uint8_t* in_end) { return in_end; }

    static bool Decode(const std::uint8_t*& io_p, const std::uint8_t* in_end, bool in_final, std::uint32_t& out_cp)
    {
        const std::uint8_t* p = io_p;
        const std::uint8_t b = p[0];
        if (b < 0x80)
        {
            out_cp = b;
            io_p = p + 1;
            return true;
        }
        if (DecodeWellFormedShort(io_p, in_end, out_cp))
            return true;
        if (b < 0xC2 || b > 0xF4)
        {
            out_cp = REPLACEMENT_CHARACTER;
            io_p = p + 1;
            return true;
        }
        size_t n = 4;
        std::uint8_t low = 0x80, high = 0xBF;
        if (b <= 0xDF)
            n = 2;
        else if (b <= 0xEF)
        {
            n = 3;
            if (0xE0 == b)
                low = 0xA0;
            else if (0xED == b)
                high = 0x9F;
        }
        else if (0xF0 == b)
            low = 0x90;
        else if (0xF4 == b)
            high = 0x8F;

        const size_t available = static_cast<size_t>(in_end - p);
        const size_t k = available < n ? available : n;
        if (k >= 2 && (p[1] < low || p[1] > high))
        {
            out_cp = REPLACEMENT_CHARACTER;
            io_p = p + 1;
            return true;
        }
        for (size_t i = 2; i < k; ++i)
        {
            if (!IsContinuation(p[i]))
            {
                out_cp = REPLACEMENT_CHARACTER;
                io_p = p + i;
                return true;
            }
        }
        if (k < n)
        {
            if (!in_final)
                return false;
            out_cp = REPLACEMENT_CHARACTER;
            io_p = p + k;
            return true;
        }
        std::uint32_t cp = b & (0x7F >> n);
        for (size_t i = 1; i < n; ++i)
            cp = (cp << 6) | (p[i] & 0x3F);
        out_cp = cp;
        io_p = p + n;
        return true;
    }
};

/// UTF-8, one U+FFFD per sequence as its lead byte announces it; four-byte values up to 0x1FFFFF pass.
struct Utf8LenientDecoder
{
    static const std::uint8_t* Limit(const std::uint8_t*, const std::uint8_t* in_end) { return in_end; }

    static bool Decode(const std::uint8_t*& io_p, const std::uint8_t* in_end, bool in_final, std::uint32_t& out_cp)
    {
        const std::uint8_t* p = io_p;
        const std::uint8_t b = p[0];
        if (b < 0x80)
        {
            out_cp = b;
            io_p = p + 1;
            return true;
        }
        if (DecodeWellFormedShort(io_p, in_end, out_cp))
            return true;
        if (0xFF == b || b < 0xC0)
        {
            out_cp = REPLACEMENT_CHARACTER;
            io_p = p + 1;
            return true;
        }
        size_t length = 0;
        while (b & (0x80 >> length))
            ++length;
        std::uint32_t value = b & (0x7Fu >> length);

        const size_t available = static_cast<size_t>(in_end - p);
        const size_t k = available < length ? available : length;
        for (size_t i = 1; i < k; ++i)
        {
            if (!IsContinuation(p[i]))
            {
                out_cp = REPLACEMENT_CHARACTER;
                io_p = p + i;
                return true;
            }
            value = (value << 6) | (p[i] & 0x3F);
        }
        if (k < length)
        {
            if (!in_final)
                return false;
            out_cp = REPLACEMENT_CHARACTER;
            io_p = p + k;
            return true;
        }
        io_p = p + length;
        switch (length)
        {
        case 2:
            out_cp = value < 0x80 ? REPLACEMENT_CHARACTER : value;
            break;
        case 3:
            out_cp = (value < 0x800 || (value >= 0xD800 && value <= 0xDFFF)) ? REPLACEMENT_CHARACTER : value;
            break;
        case 4:
            out_cp = value < 0x10000 ? REPLACEMENT_CHARACTER : value;
            break;
        default:
            out_cp = REPLACEMENT_CHARACTER;
            break;
        }
        return true;
    }
};

/// UTF-16 in either byte order; a lone surrogate becomes U+FFFD.
template <bool BigEndian>
struct Utf16Decoder
{
    /// The little-endian form reads to the end (one byte left is reported incomplete); the big-endian form leaves
    /// an odd last byte outside its range.
    static const std::uint8_t* Limit(const std::uint8_t* in_p, const std::uint8_t* in_end)
    {
        return BigEndian ? in_p + ((in_end - in_p) & ~static_cast<std::ptrdiff_t>(1)) : in_end;
    }

    static std::uint32_t Unit(const std::uint8_t* in_p)
    {
        return BigEndian ? (static_cast<std::uint32_t>(in_p[0]) << 8) | in_p[1]
                         : (static_cast<std::uint32_t>(in_p[1]) << 8) | in_p[0];
    }

    static bool Decode(const std::uint8_t*& io_p, const std::uint8_t* in_end, bool in_final, std::uint32_t& out_cp)
    {
        const std::uint8_t* p = io_p;
        const size_t available = static_cast<size_t>(in_end - p);
        if (available < 2)
            return false;
        const std::uint32_t u = Unit(p);
        if (u < 0xD800 || u > 0xDFFF)
        {
            out_cp = u;
            io_p = p + 2;
            return true;
        }
        if (u >= 0xDC00)
        {
            out_cp = REPLACEMENT_CHARACTER;
            io_p = p + 2;
            return true;
        }
        if (available < 4)
        {
            if (!in_final)
                return false;
            out_cp = REPLACEMENT_CHARACTER;
            io_p = p + 2;
            return true;
        }
        const std::uint32_t v = Unit(p + 2);
        if (v < 0xDC00 || v > 0xDFFF)
        {
            out_cp = REPLACEMENT_CHARACTER;
            io_p = p + 2;
            return true;
        }
        out_cp = 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00);
        io_p = p + 4;
        return true;
    }
};

struct Latin1Decoder
{
    static const std::uint8_t* Limit(const std::uint8_t*, const std::uint8_t* in_end) { return in_end; }

    static bool Decode(const std::uint8_t*& io_p, const std::uint8_t*, bool, std::uint32_t& out_cp)
    {
        out_cp = *io_p++;
        return true;
    }
};

struct Cp1252Decoder
{
    static const std::uint8_t* Limit(const std::uint8_t*, const std::uint8_t* in_end) { return in_end; }

    static bool Decode(const std::uint8_t*& io_p, const std::uint8_t*, bool, std::uint32_t& out_cp)
    {
        const std::uint8_t b = *io_p++;
        out_cp = (b >= 0x80 && b < 0xA0) ? CP1252_HIGH[b - 0x80] : b;
        return true;
    }
};

// ---------------------------------------------------------------------------------------------------------------
// Encoders: Size gives the bytes a character takes, Put writes them.

struct Utf8Encoder
{
    static size_t Size(std::uint32_t in_cp) { return in_cp < 0x80 ? 1 : in_cp < 0x800 ? 2 : in_cp < 0x10000 ? 3 : 4; }

    static void Put(std::uint32_t in_cp, std::uint8_t* out)
    {
        if (in_cp < 0x80)
            out[0] = static_cast<std::uint8_t>(in_cp);
        else if (in_cp < 0x800)
        {
            out[0] = static_cast<std::uint8_t>(0xC0 | (in_cp >> 6));
            out[1] = static_cast<std::uint8_t>(0x80 | (in_cp & 0x3F));
        }
        else if (in_cp < 0x10000)
        {
            out[0] = static_cast<std::uint8_t>(0xE0 | (in_cp >> 12));
            out[1] = static_cast<std::uint8_t>(0x80 | ((in_cp >> 6) & 0x3F));
            out[2] = static_cast<std::uint8_t>(0x80 | (in_cp & 0x3F));
        }
        else
        {
            out[0] = static_cast<std::uint8_t>(0xF0 | (in_cp >> 18));
            out[1] = static_cast<std::uint8_t>(0x80 | ((in_cp >> 12) & 0x3F));
            out[2] = static_cast<std::uint8_t>(0x80 | ((in_cp >> 6) & 0x3F));
            out[3] = static_cast<std::uint8_t>(0x80 | (in_cp & 0x3F));
        }
    }
};

template <bool BigEndian>
struct Utf16Encoder
{
    static size_t Size(std::uint32_t in_cp) { return in_cp < 0x10000 ? 2 : 4; }

    static void PutUnit(std::uint32_t in_unit, std::uint8_t* out)
    {
        out[BigEndian ? 1 : 0] = static_cast<std::uint8_t>(in_unit);
        out[BigEndian ? 0 : 1] = static_cast<std::uint8_t>(in_unit >> 8);
    }

    /// Values above U+10FFFF (only the lenient decoder makes them) lose their bits above the low 20 of the
    /// supplementary offset: 0x110000 comes out as U+10000.
    static void Put(std::uint32_t in_cp, std::uint8_t* out)
    {
        if (in_cp < 0x10000)
        {
            PutUnit(in_cp, out);
            return;
        }
        const std::uint32_t offset = (in_cp - 0x10000) & 0xFFFFF;
        PutUnit(0xD800 + (offset >> 10), out);
        PutUnit(0xDC00 + (offset & 0x3FF), out + 2);
    }
};

template <bool BigEndian>
struct Utf32Encoder
{
    static size_t Size(std::uint32_t) { return 4; }

    static void Put(std::uint32_t in_cp, std::uint8_t* out)
    {
        for (int i = 0; i < 4; ++i)
            out[BigEndian ? 3 - i : i] = static_cast<std::uint8_t>(in_cp >> (8 * i));
    }
};

struct Latin1Encoder
{
    static size_t Size(std::uint32_t) { return 1; }
    static void Put(std::uint32_t in_cp, std::uint8_t* out)
    {
        *out = in_cp < 0x100 ? static_cast<std::uint8_t>(in_cp) : SUBSTITUTE_BYTE;
    }
};

struct Cp1252Encoder
{
    static size_t Size(std::uint32_t) { return 1; }

    static std::uint8_t Map(std::uint32_t in_cp)
    {
        if (in_cp < 0x80 || (in_cp >= 0xA0 && in_cp < 0x100))
            return static_cast<std::uint8_t>(in_cp);
        for (std::uint8_t i = 0; i < 32; ++i)
        {
            if (CP1252_HIGH[i] == in_cp)
                return static_cast<std::uint8_t>(0x80 + i);
        }
        return SUBSTITUTE_BYTE;
    }

    static void Put(std::uint32_t in_cp, std::uint8_t* out) { *out = Map(in_cp); }
};

#if OVRIN_SICONV_VECTOR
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

#if OVRIN_SICONV_AVX2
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
#endif
#endif
} // namespace Siconv
} // namespace Internal
} // namespace Ovrin
