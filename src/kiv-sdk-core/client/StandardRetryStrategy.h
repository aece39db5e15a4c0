// Jittered exponential back-off, capped at 20 s, bounded by a retry quota that failures drain and successes refill.
#pragma once

#include "kiv-sdk-core/client/RetryQuotaContainer.h"
#include "kiv-sdk-core/client/RetryStrategy.h"

#include <memory>

namespace Kiv
{
namespace Client
{
class StandardRetryStrategy : public RetryStrategy
{
public:
    /// With a quota container of its own.
    explicit StandardRetryStrategy(long maxAttempts = 3);

    /// A retryable error, an attempt left, and the quota pays for the error.
    bool ShouldRetry(const KIVError<CoreErrors>& error, long attemptedRetries) const override;
    /// A uniform draw from 0 to 999 ms shifted left by attemptedRetries (at most 15), at most 20000 ms.
    long CalculateDelayBeforeNextRetry(const KIVError<CoreErrors>& error, long attemptedRetries) const override;
    long GetMaxAttempts() const override { return m_maxAttempts; }
    /// A success gives 1 back to the quota.
    void RequestBookkeeping(const HttpResponseOutcome& httpResponseOutcome) override;
    /// A success gives the previous error's cost back.
    void RequestBookkeeping(const HttpResponseOutcome& httpResponseOutcome,
                            const KIVError<CoreErrors>& lastError) override;
    /// "standard".
    const char* GetStrategyName() const override;

    const std::shared_ptr<RetryQuotaContainer>& GetRetryQuotaContainer() const { return m_retryQuotaContainer; }

    static constexpr long MAX_BACKOFF_MS = 20000;

protected:
    std::shared_ptr<RetryQuotaContainer> m_retryQuotaContainer;
    long m_maxAttempts;
};
} // namespace Client
} // namespace Kiv
