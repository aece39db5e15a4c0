// ILikeMatcher: a LIKE pattern compiled once, matched against any number of values.
#pragma once

#include <cstdint>

namespace Ovrin
{
namespace DSI
{
class ILikeMatcher
{
public:
    virtual ~ILikeMatcher();

    /// Whether the value (bytes in the matcher's encoding) matches. Reads the matcher only: any number of threads
    /// may match at once; nothing is allocated.
    virtual bool Match(const void* in_data, std::uint64_t in_length) const = 0;
};
} // namespace DSI
} // namespace Ovrin
