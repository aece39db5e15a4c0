// IHasher: hashes character data of one encoding with a replaceable seed.
#pragma once

#include <cstdint>

namespace Ovrin
{
namespace Support
{
class IHasher
{
public:
    virtual ~IHasher();
    virtual std::uint64_t Hash(const void* in_data, std::uint64_t in_length) = 0;
    virtual void Seed(std::uint32_t in_seed) = 0;
};
} // namespace Support
} // namespace Ovrin
