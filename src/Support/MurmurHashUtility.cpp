// MurmurHashUtility: the block and tail steps and the finalisation of MurmurHash3 x64-128; the hasher interface's
// key function.
#include "Support/MurmurHashUtility.h"

#include "Support/IHasher.h"

#include <cstring>

namespace Ovrin
{
namespace Support
{
namespace
{
// Blocks and tail share one order: k1 is multiplied by C1, rotated, then multiplied by C2, while
// k2 takes C2 first and C1 last.
constexpr std::uint64_t C1 = 0x87C37B91114253D5ULL;
constexpr std::uint64_t C2 = 0x4CF5AD432745937FULL;

// in_bits must be 1 to 63, since 0 would shift right by 64, which is undefined. Rotating
// 0x8000000000000001 by 1 gives 3.
constexpr std::uint64_t RotateLeft(std::uint64_t in_value, int in_bits)
{
    return (in_value << in_bits) | (in_value >> (64 - in_bits));
}

constexpr std::uint64_t FinalMix(std::uint64_t in_value)
{
    in_value ^= in_value >> 33;
    in_value *= 0xFF51AFD7ED558CCDULL;
    in_value ^= in_value >> 33;
    in_value *= 0xC4CEB9FE1A85EC53ULL;
    in_value ^= in_value >> 33;
    return in_value;
}

// Builds the word from the last byte down to the first, so neither the host's byte order nor the
// alignment of in_bytes matters. The bytes 01 02 00 00 00 00 00 00 give 0x0201.
std::uint64_t ReadLittleEndian64(const unsigned char* in_bytes)
{
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | in_bytes[i];
    return value;
}
} // namespace

IHasher::~IHasher() = default;

void MurmurHashUtility::Hash128(const void* in_data, std::uint64_t in_length, std::uint32_t in_seed,
                                std::uint64_t out_hash[2])
{
    const unsigned char* data = static_cast<const unsigned char*>(in_data);
    std::uint64_t h1 = in_seed;
    std::uint64_t h2 = in_seed;
    const std::uint64_t blocks = in_length / 16;
    for (std::uint64_t i = 0; i < blocks; ++i)
    {
        std::uint64_t k1 = ReadLittleEndian64(data + i * 16);
        std::uint64_t k2 = ReadLittleEndian64(data + i * 16 + 8);
        k1 *= C1;
        k1 = RotateLeft(k1, 31);
        k1 *= C2;
        h1 ^= k1;
        h1 = RotateLeft(h1, 27);
        // h1 takes in h2 as the previous block left it, while h2 below takes in the new h1, so the
        // two halves cannot be swapped.
        h1 += h2;
        h1 = h1 * 5 + 0x52DCE729;
        k2 *= C2;
        k2 = RotateLeft(k2, 33);
        k2 *= C1;
        h2 ^= k2;
        h2 = RotateLeft(h2, 31);
        h2 += h1;
        h2 = h2 * 5 + 0x38495AB5;
    }

    const unsigned char* tail = data + blocks * 16;
    const std::uint64_t rest = in_length & 15;
    std::uint64_t k1 = 0;
    std::uint64_t k2 = 0;
    // With a rest of 11 this reads tail[10], tail[9] and tail[8], which ends in the low byte. With
    // 8 or less, k2 plays no part.
    for (std::uint64_t i = rest; i > 8; --i)
        k2 = (k2 << 8) | tail[i - 1];
    if (rest > 8)
    {
        k2 *= C2;
        k2 = RotateLeft(k2, 33);
        k2 *= C1;
        h2 ^= k2;
    }
    for (std::uint64_t i = rest < 8 ? rest : 8; i > 0; --i)
        k1 = (k1 << 8) | tail[i - 1];
    if (rest > 0)
    {
        k1 *= C1;
        k1 = RotateLeft(k1, 31);
        k1 *= C2;
        h1 ^= k1;
    }

    // The length enters as its low 32 bits, zero-extended.
    h1 ^= static_cast<std::uint32_t>(in_length);
    h2 ^= static_cast<std::uint32_t>(in_length);
    h1 += h2;
    h2 += h1;
    h1 = FinalMix(h1);
    h2 = FinalMix(h2);
    h1 += h2;
    h2 += h1;
    out_hash[0] = h1;
    out_hash[1] = h2;
}

std::uint64_t MurmurHashUtility::Hash(const void* in_data, std::uint64_t in_length, std::uint32_t in_seed)
{
    // A non-null pointer with length 0 does not stop here: it still goes through the finalisation.
    if (!in_data)
        return in_seed;
    std::uint64_t hash[2];
    Hash128(in_data, in_length, in_seed, hash);
    return hash[0];
}
} // namespace Support
} // namespace Ovrin
