// lookup3's hashlittle2 over bytes (the result of the published function on a little-endian machine).
#include "kiv-c-common/lookup3.h"

namespace
{
inline uint32_t rot(uint32_t x, int k)
{
    // k must be from 1 to 31, because a shift by 32 is undefined; the callers here use 4 to 25.
    return (x << k) | (x >> (32 - k));
}

inline void mix(uint32_t& a, uint32_t& b, uint32_t& c)
{
    a -= c;
    a ^= rot(c, 4);
    c += b;
    b -= a;
    b ^= rot(a, 6);
    a += c;
    c -= b;
    c ^= rot(b, 8);
    b += a;
    a -= c;
    a ^= rot(c, 16);
    c += b;
    b -= a;
    b ^= rot(a, 19);
    a += c;
    c -= b;
    c ^= rot(b, 4);
    b += a;
}

inline void final_mix(uint32_t& a, uint32_t& b, uint32_t& c)
{
    c ^= b;
    c -= rot(b, 14);
    a ^= c;
    a -= rot(c, 11);
    b ^= a;
    b -= rot(a, 25);
    c ^= b;
    c -= rot(b, 16);
    a ^= c;
    a -= rot(c, 4);
    b ^= a;
    b -= rot(a, 14);
    c ^= b;
    c -= rot(b, 24);
}

// Up to four bytes as a little-endian word.
inline uint32_t word(const uint8_t* k, size_t count)
{
    // Building the word byte by byte makes the result independent of host byte order and
    // alignment: bytes 01 02 give 0x0201.
    uint32_t w = 0;
    for (size_t i = 0; i < count; ++i)
        w |= static_cast<uint32_t>(k[i]) << (8 * i);
    return w;
}
} // namespace

void kiv_hashlittle2(const void* key, size_t length, uint32_t* pc, uint32_t* pb)
{
    // The length is part of the starting state, so keys that differ only in trailing zero bytes
    // start differently. Unsigned wrap-around is intended.
    uint32_t a = 0xdeadbeef + static_cast<uint32_t>(length) + *pc;
    uint32_t b = a;
    uint32_t c = a + *pb;
    const auto* k = static_cast<const uint8_t*>(key);

    // Strictly greater, so a last full block is left for final_mix: 24 bytes take one round and
    // leave 12. Only an empty key therefore reaches the zero-length case below.
    while (length > 12)
    {
        a += word(k, 4);
        b += word(k + 4, 4);
        c += word(k + 8, 4);
        mix(a, b, c);
        length -= 12;
        k += 12;
    }
    if (length == 0)
    {
        // Zero remaining bytes need no final mixing.
        *pc = c;
        *pb = b;
        return;
    }
    // The tail of 1 to 12 bytes fills a, then b, then c; 7 bytes put 4 in a and 3 in b.
    a += word(k, length < 4 ? length : 4);
    if (length > 4)
        b += word(k + 4, length < 8 ? length - 4 : 4);
    if (length > 8)
        c += word(k + 8, length - 8);
    final_mix(a, b, c);
    *pc = c;
    *pb = b;
}
