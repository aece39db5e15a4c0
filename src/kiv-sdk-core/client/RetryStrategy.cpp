// The retry-policy interface's defaults, the default policy and the specified-errors policy.
#include "kiv-sdk-core/client/RetryStrategy.h"

#include "kiv-sdk-core/client/DefaultRetryStrategy.h"
#include "kiv-sdk-core/client/SpecifiedRetryableErrorsRetryStrategy.h"

#include <algorithm>
#include <limits>

namespace Kiv
{
namespace Client
{
// Decides whether and when a failed attempt is repeated. The base class supplies hooks that hold
// nothing back and record nothing, so a policy without a quota or rate limit need not override
// them. The default policy combines a retry limit with the error's own retryable flag and doubles
// its delay; the specified-errors policy reuses that limit and adds a list of names.
RetryStrategy::~RetryStrategy() = default;

void RetryStrategy::GetSendToken() {}

bool RetryStrategy::HasSendToken()
{
    // A virtual call: a policy that overrides only GetSendToken still makes its callers wait here.
    GetSendToken();
    return true;
}

void RetryStrategy::RequestBookkeeping(const HttpResponseOutcome&) {}

void RetryStrategy::RequestBookkeeping(const HttpResponseOutcome&, const KIVError<CoreErrors>&) {}

// With m_maxRetries 10, counts 0 to 9 may retry and 10 may not.
bool DefaultRetryStrategy::ShouldRetry(const KIVError<CoreErrors>& error, long attemptedRetries) const
{
    return attemptedRetries < m_maxRetries && error.ShouldRetry();
}

long DefaultRetryStrategy::CalculateDelayBeforeNextRetry(const KIVError<CoreErrors>&, long attemptedRetries) const
{
    if (attemptedRetries <= 0)
        return 0;
    // The doubling stops at the largest value instead of shifting past the type.
    constexpr long largest = std::numeric_limits<long>::max();
    // The digit count is tested first because shifting by the type's width or more is undefined.
    // With a scale factor of 25, retry counts 1, 2 and 3 give 50, 100 and 200.
    if (attemptedRetries >= std::numeric_limits<long>::digits || m_scaleFactor > (largest >> attemptedRetries))
        return largest;
    return m_scaleFactor << attemptedRetries;
}

long DefaultRetryStrategy::GetMaxAttempts() const
{
    // The first attempt is not a retry, so 10 retries make 11 attempts.
    return m_maxRetries + 1;
}

const char* DefaultRetryStrategy::GetStrategyName() const
{
    return "default";
}

SpecifiedRetryableErrorsRetryStrategy::SpecifiedRetryableErrorsRetryStrategy(
    const std::vector<std::string>& specifiedRetryableErrors, long maxRetries, long scaleFactor)
    : DefaultRetryStrategy(maxRetries, scaleFactor), m_specifiedRetryableErrors(specifiedRetryableErrors)
{
}

SpecifiedRetryableErrorsRetryStrategy::~SpecifiedRetryableErrorsRetryStrategy() = default;

bool SpecifiedRetryableErrorsRetryStrategy::ShouldRetry(const KIVError<CoreErrors>& error, long attemptedRetries) const
{
    // The limit comes before the list, so a listed error also stops being retried.
    if (attemptedRetries >= m_maxRetries)
        return false;
    const std::string& name = error.GetExceptionName();
    // A listed name is retried even when the error itself says it is not retryable; the match is
    // exact.
    if (std::find(m_specifiedRetryableErrors.begin(), m_specifiedRetryableErrors.end(), name) !=
        m_specifiedRetryableErrors.end())
        return true;
    return error.ShouldRetry();
}
} // namespace Client
} // namespace Kiv
