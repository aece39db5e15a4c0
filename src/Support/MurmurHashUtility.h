// MurmurHashUtility: MurmurHash3 in its x64 128-bit form.
#pragma once

#include <cstdint>

namespace Ovrin
{
namespace Support
{
class MurmurHashUtility
{
public:
    /// The first 64-bit word of the 128-bit hash; a null pointer gives the seed.
    static std::uint64_t Hash(const void* in_data, std::uint64_t in_length, std::uint32_t in_seed);

    /// Both words: both state words start as the zero-extended seed, blocks and tail are read little-endian.
    static void Hash128(const void* in_data, std::uint64_t in_length, std::uint32_t in_seed, std::uint64_t out_hash[2]);
};
} // namespace Support
} // namespace Ovrin
