// A retry quota of 500 that a time-out costs 10 and any other error 5, refilled up to 500.
#pragma once

#include "kiv-sdk-core/client/RetryQuotaContainer.h"
#include "kiv-sdk-core/utils/threading/ReaderWriterLock.h"

namespace Kiv
{
namespace Client
{
class DefaultRetryQuotaContainer : public RetryQuotaContainer
{
public:
    bool AcquireRetryQuota(int capacityAmount) override;
    bool AcquireRetryQuota(const KIVError<CoreErrors>& error) override;
    /// Never above 500.
    void ReleaseRetryQuota(int capacityAmount) override;
    void ReleaseRetryQuota(const KIVError<CoreErrors>& lastError) override;
    int GetRetryQuota() const override;

    static constexpr int INITIAL_RETRY_TOKENS = 500;
    static constexpr int RETRY_COST = 5;
    static constexpr int TIMEOUT_RETRY_COST = 10;

private:
    mutable Utils::Threading::ReaderWriterLock m_retryQuotaLock;
    int m_retryQuota = INITIAL_RETRY_TOKENS;
};
} // namespace Client
} // namespace Kiv
