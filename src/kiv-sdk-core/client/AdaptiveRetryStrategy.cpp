// The adaptive policy: the standard policy with a send-rate limiter.
#include "kiv-sdk-core/client/AdaptiveRetryStrategy.h"

#include <algorithm>

namespace Kiv
{
namespace Client
{
AdaptiveRetryStrategy::AdaptiveRetryStrategy(long maxAttempts) : StandardRetryStrategy(maxAttempts) {}

bool AdaptiveRetryStrategy::HasSendToken()
{
    return m_retryTokenBucket.Acquire(1, m_fastFail);
}

void AdaptiveRetryStrategy::RequestBookkeeping(const HttpResponseOutcome& httpResponseOutcome)
{
    StandardRetryStrategy::RequestBookkeeping(httpResponseOutcome);
    m_retryTokenBucket.UpdateClientSendingRate(IsThrottlingResponse(httpResponseOutcome), Utils::DateTime::Now());
}

void AdaptiveRetryStrategy::RequestBookkeeping(const HttpResponseOutcome& httpResponseOutcome,
                                               const KIVError<CoreErrors>& lastError)
{
    StandardRetryStrategy::RequestBookkeeping(httpResponseOutcome, lastError);
    m_retryTokenBucket.UpdateClientSendingRate(IsThrottlingResponse(httpResponseOutcome), Utils::DateTime::Now());
}

const char* AdaptiveRetryStrategy::GetStrategyName() const
{
    return "adaptive";
}

bool AdaptiveRetryStrategy::IsThrottlingResponse(const HttpResponseOutcome& httpResponseOutcome)
{
    if (httpResponseOutcome.IsSuccess())
        return false;
    const KIVError<CoreErrors>& error = httpResponseOutcome.GetError();
    if (error.GetRetryableType() == RetryableType::THROTTLING || error.GetErrorType() == CoreErrors::THROTTLING ||
        error.GetErrorType() == CoreErrors::SLOW_DOWN)
        return true;
    return std::find(std::begin(THROTTLING_EXCEPTIONS), std::end(THROTTLING_EXCEPTIONS), error.GetExceptionName()) !=
           std::end(THROTTLING_EXCEPTIONS);
}
} // namespace Client
} // namespace Kiv
