// Decimal digits eight at a time in one 64-bit word; for the number converter's parsers and formatter only.
#pragma once

#include "Support/ovrin_pow.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Ovrin
{
namespace Support
{
namespace Internal
{
namespace DecimalSwar
{
static_assert(std::endian::native == std::endian::little, "eight text bytes are read as one little-endian word");

constexpr std::uint64_t ASCII_ZEROS = 0x3030303030303030ULL; // "00000000"
constexpr std::uint64_t HIGH_BITS = 0x8080808080808080ULL;

/// 10^0 to 10^19, shared with ovrin_pow10.
using Impl::POWERS_OF_TEN;

inline std::uint64_t Load8(const char* in_bytes)
{
    std::uint64_t word;
    std::memcpy(&word, in_bytes, sizeof(word));
    return word;
}

inline std::uint64_t Load4(const char* in_bytes)
{
    std::uint32_t word;
    std::memcpy(&word, in_bytes, sizeof(word));
    return word;
}

inline void Store8(char* out_bytes, std::uint64_t in_word)
{
    std::memcpy(out_bytes, &in_word, sizeof(in_word));
}

/// Zero exactly when each of the eight bytes is "0" to "9" (high nibble 3, and no carry out of the low nibble
/// when 6 is added).
inline std::uint64_t NonDigitBits(std::uint64_t in_chunk)
{
    constexpr std::uint64_t HIGH_NIBBLES = 0xF0F0F0F0F0F0F0F0ULL;
    return ((in_chunk & HIGH_NIBBLES) | (((in_chunk + 0x0606060606060606ULL) & HIGH_NIBBLES) >> 4)) ^
           0x3333333333333333ULL;
}

/// The high bit of each byte that is not "0" to "9", the other bits 0 (exact per byte: no carry or borrow crosses
/// a byte).
inline std::uint64_t NonDigitFlags(std::uint64_t in_chunk)
{
    const std::uint64_t atLeastZero = (in_chunk | HIGH_BITS) - ASCII_ZEROS;          // high bit: low 7 bits >= '0'
    const std::uint64_t aboveNine = (in_chunk & ~HIGH_BITS) + 0x4646464646464646ULL; // high bit: low 7 bits > '9'
    return (~atLeastZero | aboveNine | in_chunk) & HIGH_BITS;
}

/// The value of eight digit bytes, the first byte (lowest address) the most significant.
inline std::uint64_t EightDigitsValue(std::uint64_t in_chunk)
{
    in_chunk -= ASCII_ZEROS;
    in_chunk = in_chunk * 10 + (in_chunk >> 8); // pairs in the even bytes
    constexpr std::uint64_t PAIR_MASK = 0x000000FF000000FFULL;
    return (((in_chunk & PAIR_MASK) * (100 + (1000000ULL << 32))) +
            (((in_chunk >> 16) & PAIR_MASK) * (1 + (10000ULL << 32)))) >>
           32;
}

/// The eight decimal digits (leading zeros included) of a value below 10^8 as text, the most significant digit at the
/// lowest address: the two halves of four digits, each split into two pairs, each pair into two digits, every
/// division done in all lanes at once by a multiplication.
inline std::uint64_t EightDigitsText(std::uint32_t in_value)
{
    const std::uint64_t halves = (in_value / 10000) | (static_cast<std::uint64_t>(in_value % 10000) << 32);
    const std::uint64_t hundreds = ((halves * 10486) >> 20) & 0x0000007F0000007FULL; // lane / 100 below 10^4
    const std::uint64_t pairs = ((halves - 100 * hundreds) << 16) + hundreds;        // 16-bit lanes of 0 to 99
    std::uint64_t tens = ((pairs * 103) >> 10) & 0x000F000F000F000FULL;              // lane / 10 below 100
    tens += (pairs - 10 * tens) << 8;
    return tens + ASCII_ZEROS;
}

/// The chunk with its first in_count bytes (0 to 7) replaced by "0".
inline std::uint64_t PadWithZeros(std::uint64_t in_chunk, std::size_t in_count)
{
    const std::uint64_t keep = ~0ULL << (8 * in_count);
    return (in_chunk & keep) | (ASCII_ZEROS & ~keep);
}

/// The last min(in_length, 8) bytes of a text of at least one byte in the high bytes of a word, the rest 0. Reads
/// no byte outside the text: shorter texts are assembled from overlapping 4-byte or single-byte reads.
[[gnu::always_inline]] inline std::uint64_t LastEightBytes(const char* in_text, std::size_t in_length)
{
    if (in_length >= 8)
        return Load8(in_text + in_length - 8);
    if (in_length >= 4)
        return (Load4(in_text) << (8 * (8 - in_length))) | (Load4(in_text + in_length - 4) << 32);
    const std::uint64_t first = static_cast<unsigned char>(in_text[0]);
    const std::uint64_t middle = static_cast<unsigned char>(in_text[in_length / 2]);
    const std::uint64_t last = static_cast<unsigned char>(in_text[in_length - 1]);
    return (first << (8 * (8 - in_length))) | (middle << (8 * (8 - in_length + in_length / 2))) | (last << 56);
}

/// The first min(in_length, 8) bytes of a text of at least one byte in the low bytes of a word, the rest 0.
[[gnu::always_inline]] inline std::uint64_t FirstEightBytes(const char* in_text, std::size_t in_length)
{
    if (in_length >= 8)
        return Load8(in_text);
    return LastEightBytes(in_text, in_length) >> (8 * (8 - in_length));
}

/// The value of the last in_digits bytes (1 to 19) of a text of in_length bytes; false when one of them is not "0"
/// to "9". Reads no byte outside the text.
[[gnu::always_inline]] inline bool ReadLastDigits(const char* in_text, std::size_t in_length, std::size_t in_digits,
                                                  std::uint64_t& out_value)
{
    const char* const first = in_text + in_length - in_digits;
    std::uint64_t bad;
    if (in_digits <= 8)
    {
        const std::uint64_t chunk = PadWithZeros(LastEightBytes(in_text, in_length), 8 - in_digits);
        bad = NonDigitBits(chunk);
        out_value = EightDigitsValue(chunk);
    }
    else if (in_digits <= 16)
    {
        const std::uint64_t high = Load8(first);
        const std::uint64_t low = PadWithZeros(Load8(in_text + in_length - 8), 16 - in_digits);
        bad = NonDigitBits(high) | NonDigitBits(low);
        out_value = EightDigitsValue(high) * POWERS_OF_TEN[in_digits - 8] + EightDigitsValue(low);
    }
    else
    {
        const std::uint64_t high = Load8(first);
        const std::uint64_t middle = Load8(first + 8);
        const std::uint64_t low = PadWithZeros(Load8(in_text + in_length - 8), 24 - in_digits);
        bad = NonDigitBits(high) | NonDigitBits(middle) | NonDigitBits(low);
        out_value =
            (EightDigitsValue(high) * POWERS_OF_TEN[8] + EightDigitsValue(middle)) * POWERS_OF_TEN[in_digits - 16] +
            EightDigitsValue(low);
    }
    return 0 == bad;
}
} // namespace DecimalSwar
} // namespace Internal
} // namespace Support
} // namespace Ovrin
