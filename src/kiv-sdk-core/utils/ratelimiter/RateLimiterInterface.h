// The rate limiter a client configuration may carry: the HTTP client charges it the bytes it sends or receives. The
// SDK makes none of its own; the configuration's factories give empty handles.
#pragma once

#include <cstdint>

namespace Kiv
{
namespace Utils
{
namespace RateLimits
{
class RateLimiterInterface
{
public:
    virtual ~RateLimiterInterface();

    /// Charges the bytes; may hold the caller back until the rate allows them.
    virtual void PayForBytes(int64_t bytes) = 0;
};
} // namespace RateLimits
} // namespace Utils
} // namespace Kiv
