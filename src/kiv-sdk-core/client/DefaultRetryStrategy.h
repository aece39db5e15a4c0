// A fixed number of retries of retryable errors with doubling delays: 0, then scale << 1, scale << 2, ...
#pragma once

#include "kiv-sdk-core/client/RetryStrategy.h"

namespace Kiv
{
namespace Client
{
class DefaultRetryStrategy : public RetryStrategy
{
public:
    explicit DefaultRetryStrategy(long maxRetries = 10, long scaleFactor = 25)
        : m_scaleFactor(scaleFactor), m_maxRetries(maxRetries)
    {
    }

    /// A retryable or throttling error while fewer than maxRetries retries were made.
    bool ShouldRetry(const KIVError<CoreErrors>& error, long attemptedRetries) const override;
    /// 0 for the first retry's predecessor (attempt 0), else the scale factor shifted left by attemptedRetries;
    /// shifts past the 64-bit range give the largest value.
    long CalculateDelayBeforeNextRetry(const KIVError<CoreErrors>& error, long attemptedRetries) const override;
    /// maxRetries + 1.
    long GetMaxAttempts() const override;
    /// "default".
    const char* GetStrategyName() const override;

protected:
    long m_scaleFactor;
    long m_maxRetries;
};
} // namespace Client
} // namespace Kiv
