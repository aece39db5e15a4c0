// The decoders and encoders behind the charset routines, one character at a time. The vector steps
// (siconv_vector.h, siconv_avx2.h) hand everything they do not take to these loops.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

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
} // namespace Siconv
} // namespace Internal
} // namespace Ovrin
