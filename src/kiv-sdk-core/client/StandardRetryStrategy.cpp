// The standard policy and its retry quota.
#include "kiv-sdk-core/client/StandardRetryStrategy.h"

#include "kiv-sdk-core/client/DefaultRetryQuotaContainer.h"

#include <algorithm>
#include <mutex>
#include <random>

namespace Kiv
{
namespace Client
{
namespace
{
// A uniform draw from 0 to 999 out of a per-thread generator seeded from the system's random device.
long DrawJitterMs()
{
    thread_local std::mt19937 generator{std::random_device{}()};
    return std::uniform_int_distribution<long>(0, 999)(generator);
}

int CostOf(const KIVError<CoreErrors>& error)
{
    return error.GetErrorType() == CoreErrors::REQUEST_TIMEOUT ? DefaultRetryQuotaContainer::TIMEOUT_RETRY_COST
                                                               : DefaultRetryQuotaContainer::RETRY_COST;
}
} // namespace

RetryQuotaContainer::~RetryQuotaContainer() = default;

bool DefaultRetryQuotaContainer::AcquireRetryQuota(int capacityAmount)
{
    Utils::Threading::WriterLockGuard guard(m_retryQuotaLock);
    if (m_retryQuota < capacityAmount)
        return false;
    m_retryQuota -= capacityAmount;
    return true;
}

bool DefaultRetryQuotaContainer::AcquireRetryQuota(const KIVError<CoreErrors>& error)
{
    return AcquireRetryQuota(CostOf(error));
}

void DefaultRetryQuotaContainer::ReleaseRetryQuota(int capacityAmount)
{
    Utils::Threading::WriterLockGuard guard(m_retryQuotaLock);
    m_retryQuota = std::min(m_retryQuota + capacityAmount, INITIAL_RETRY_TOKENS);
}

void DefaultRetryQuotaContainer::ReleaseRetryQuota(const KIVError<CoreErrors>& lastError)
{
    ReleaseRetryQuota(CostOf(lastError));
}

int DefaultRetryQuotaContainer::GetRetryQuota() const
{
    Utils::Threading::ReaderLockGuard guard(m_retryQuotaLock);
    return m_retryQuota;
}

StandardRetryStrategy::StandardRetryStrategy(long maxAttempts)
    : m_retryQuotaContainer(std::make_shared<DefaultRetryQuotaContainer>()), m_maxAttempts(maxAttempts)
{
}

bool StandardRetryStrategy::ShouldRetry(const KIVError<CoreErrors>& error, long attemptedRetries) const
{
    if (!error.ShouldRetry())
        return false;
    if (attemptedRetries + 1 >= m_maxAttempts)
        return false;
    return m_retryQuotaContainer->AcquireRetryQuota(error);
}

long StandardRetryStrategy::CalculateDelayBeforeNextRetry(const KIVError<CoreErrors>&, long attemptedRetries) const
{
    long shift = std::clamp(attemptedRetries, 0L, 15L);
    return std::min(DrawJitterMs() << shift, MAX_BACKOFF_MS);
}

void StandardRetryStrategy::RequestBookkeeping(const HttpResponseOutcome& httpResponseOutcome)
{
    if (httpResponseOutcome.IsSuccess())
        m_retryQuotaContainer->ReleaseRetryQuota(1);
}

void StandardRetryStrategy::RequestBookkeeping(const HttpResponseOutcome& httpResponseOutcome,
                                               const KIVError<CoreErrors>& lastError)
{
    if (httpResponseOutcome.IsSuccess())
        m_retryQuotaContainer->ReleaseRetryQuota(lastError);
}

const char* StandardRetryStrategy::GetStrategyName() const
{
    return "standard";
}
} // namespace Client
} // namespace Kiv
