// ICollator: compares two character values of one encoding.
#pragma once

#include <cstdint>

namespace Ovrin
{
namespace DSI
{
class ICollator
{
public:
    virtual ~ICollator();

    /// Negative, 0 or positive as the first value orders before, with or after the second.
    virtual int Compare(const void* in_string1, std::uint64_t in_length1, const void* in_string2,
                        std::uint64_t in_length2) = 0;
};
} // namespace DSI
} // namespace Ovrin
