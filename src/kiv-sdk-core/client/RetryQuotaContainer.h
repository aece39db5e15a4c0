// The retry quota a standard or adaptive policy spends on retries and refills on successes.
#pragma once

#include "kiv-sdk-core/client/CoreErrors.h"

#include <cstdint>

namespace Kiv
{
namespace Client
{
class RetryQuotaContainer
{
public:
    virtual ~RetryQuotaContainer();
    /// Takes the amount when that much is left; false, taking nothing, otherwise.
    virtual bool AcquireRetryQuota(int capacityAmount) = 0;
    /// The same with the error's cost.
    virtual bool AcquireRetryQuota(const KIVError<CoreErrors>& error) = 0;
    virtual void ReleaseRetryQuota(int capacityAmount) = 0;
    virtual void ReleaseRetryQuota(const KIVError<CoreErrors>& lastError) = 0;
    virtual int GetRetryQuota() const = 0;
};
} // namespace Client
} // namespace Kiv
