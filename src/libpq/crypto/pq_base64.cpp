// Base64 of RFC 4648 for the SCRAM messages: standard alphabet, '=' padding, no line breaks, strict decoding.
#include "libpq/crypto/pq_crypto.h"

#include <string.h>

namespace
{
// The index is the six-bit value; the mask 0x3F keeps it off the terminating null.
constexpr char B64_ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The value of one alphabet character, -1 for '=' and -2 for anything else.
int b64Value(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    // '=' has its own code so that the decoder can judge its position.
    return c == '=' ? -1 : -2;
}

// Clears the whole buffer, so no partial output survives a failure; explicit_bzero is not
// optimised away.
int failZeroed(char* dst, int dstlen)
{
    // A negative length would turn into a huge size_t.
    if (dst != nullptr && dstlen > 0)
        explicit_bzero(dst, static_cast<size_t>(dstlen));
    return -1;
}
} // namespace

int pg_b64_encode(const char* src, int len, char* dst, int dstlen)
{
    if (len < 0 || dstlen < 0)
        return failZeroed(dst, dstlen);
    const auto* s = reinterpret_cast<const unsigned char*>(src);
    int out = 0;
    for (int i = 0; i < len; i += 3)
    {
        int remaining = len - i;
        // One byte left gives two characters, two give three; '=' fills the rest.
        int chars = remaining >= 3 ? 4 : remaining + 1;
        // Checked before each group is written. No terminating null is added, so callers need the
        // returned length.
        if (out + 4 > dstlen)
            return failZeroed(dst, dstlen);
        uint32_t group = static_cast<uint32_t>(s[i]) << 16;
        if (remaining > 1)
            group |= static_cast<uint32_t>(s[i + 1]) << 8;
        if (remaining > 2)
            group |= s[i + 2];
        // "M" (0x4D) gives group 0x4D0000, values 19 and 16, and so "TQ==".
        for (int k = 0; k < 4; k++)
            dst[out + k] = k < chars ? B64_ALPHABET[(group >> (18 - 6 * k)) & 0x3F] : '=';
        out += 4;
    }
    return out;
}

int pg_b64_decode(const char* src, int len, char* dst, int dstlen)
{
    if (len < 0 || dstlen < 0 || len % 4 != 0)
        return failZeroed(dst, dstlen);
    int out = 0;
    for (int i = 0; i < len; i += 4)
    {
        bool last = i + 4 == len;
        uint32_t group = 0;
        int padding = 0;
        for (int k = 0; k < 4; k++)
        {
            int v = b64Value(static_cast<unsigned char>(src[i + k]));
            if (v == -2)
                return failZeroed(dst, dstlen);
            if (v == -1)
            {
                // Padding only closes the last group, in its last one or two places.
                if (!last || k < 2)
                    return failZeroed(dst, dstlen);
                padding++;
                // Padding counts as six zero bits, keeping the group at 24 bits.
                v = 0;
            }
            else if (padding > 0)
                return failZeroed(dst, dstlen);
            group = (group << 6) | static_cast<uint32_t>(v);
        }
        // "TQ==" has two paddings, so only 0x4D is written.
        int bytes = 3 - padding;
        if (out + bytes > dstlen)
            return failZeroed(dst, dstlen);
        for (int k = 0; k < bytes; k++)
            dst[out + k] = static_cast<char>((group >> (16 - 8 * k)) & 0xFF);
        out += bytes;
    }
    return out;
}

int pg_b64_enc_len(int srclen)
{
    // An upper bound: 4 bytes give 8, but 3 give 6 where 4 are written.
    return (srclen + 2) * 4 / 3;
}

int pg_b64_dec_len(int srclen)
{
    // Ignores padding, so it may exceed the decoded length: "TQ==" gives 3 for one byte.
    return srclen * 3 / 4;
}
