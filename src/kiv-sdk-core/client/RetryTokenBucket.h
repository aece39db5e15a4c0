// The adaptive policy's client-side send-rate limiter: idle until the first throttling response, then a token bucket
// filled at a fraction of the measured send rate that grows back along a cubic curve. Every operation runs under one
// recursive mutex, which stays held while Acquire sleeps, so concurrent senders queue behind a waiting one.
#pragma once

#include "kiv-sdk-core/utils/DateTime.h"

#include <cstdint>
#include <mutex>

namespace Kiv
{
namespace Client
{
class RetryTokenBucket
{
public:
    /// True at once while disabled. Otherwise takes the amount, sleeping first until it has accrued; with fastFail,
    /// false instead of sleeping. The capacity may go below zero.
    bool Acquire(size_t amount = 1, bool fastFail = false);
    /// Fill rate at least 0.5 tokens per second, capacity at least 1.
    void UpdateRate(double newRps, const Utils::DateTime& now = Utils::DateTime::Now());
    /// Feeds one response into the measured send rate and sets the new rate: 0.7 of it after throttling, the cubic
    /// recovery otherwise, never above twice the measured rate.
    void UpdateClientSendingRate(bool isThrottlingResponse, const Utils::DateTime& now = Utils::DateTime::Now());

    double GetFillRate() const;
    double GetMaxCapacity() const;
    double GetCurrentCapacity() const;
    double GetMeasuredTxRate() const;
    bool IsEnabled() const;

private:
    void Refill(const Utils::DateTime& now);

    double m_fillRate = 0.0;
    double m_maxCapacity = 0.0;
    double m_currentCapacity = 0.0;
    Utils::DateTime m_lastTimestamp;
    double m_measuredTxRate = 0.0;
    double m_lastTxRateBucket = 0.0;
    uint64_t m_requestCount = 0;
    bool m_enabled = false;
    double m_lastMaxRate = 0.0;
    Utils::DateTime m_lastThrottleTime;
    mutable std::recursive_mutex m_mutex;
};
} // namespace Client
} // namespace Kiv
