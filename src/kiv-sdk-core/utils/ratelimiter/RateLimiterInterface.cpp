// The rate limiter's key function.
#include "kiv-sdk-core/utils/ratelimiter/RateLimiterInterface.h"

namespace Kiv
{
namespace Utils
{
namespace RateLimits
{
RateLimiterInterface::~RateLimiterInterface() = default;
} // namespace RateLimits
} // namespace Utils
} // namespace Kiv
