// The adaptive policy's send-rate limiter.
#include "kiv-sdk-core/client/RetryTokenBucket.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace Kiv
{
namespace Client
{
namespace
{
// Limits how fast requests go out, using the rate of responses and whether they were throttled.
// UpdateClientSendingRate measures the rate, picks a new one and hands it to UpdateRate, which
// sets the fill rate and capacity that Acquire spends from. Refill credits tokens for elapsed time
// and runs before either is changed. These methods call each other with the lock held, which is
// why the mutex is recursive.
constexpr double SMOOTH = 0.8;         // weight of the newest rate sample
constexpr double BETA = 0.7;           // decrease after throttling
constexpr double SCALE_CONSTANT = 0.4; // cubic growth factor
// Keeps the division by the fill rate in Acquire finite once limiting is on.
constexpr double MIN_FILL_RATE = 0.5;
constexpr double MIN_CAPACITY = 1.0;
constexpr double TIME_BUCKET_SECONDS = 0.5;
constexpr double RATE_CAP_FACTOR = 2.0;

double SecondsBetween(const Utils::DateTime& later, const Utils::DateTime& earlier)
{
    return static_cast<double>((later - earlier).count()) / 1000.0;
}
} // namespace

bool RetryTokenBucket::Acquire(size_t amount, bool fastFail)
{
    std::lock_guard<std::recursive_mutex> locker(m_mutex);
    if (!m_enabled)
        return true;
    Refill(Utils::DateTime::Now());
    auto wanted = static_cast<double>(amount);
    if (wanted > m_currentCapacity)
    {
        if (fastFail)
            return false;
        // The mutex stays held while the caller waits: later senders queue behind this one.
        double waitSeconds = (wanted - m_currentCapacity) / m_fillRate;
        if (waitSeconds > 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(waitSeconds));
        Refill(Utils::DateTime::Now());
    }
    // Refill stops at the maximum, so an amount above it leaves a debt: 3 wanted at a maximum of 1
    // ends at -2, and later callers wait that off.
    m_currentCapacity -= wanted;
    return true;
}

void RetryTokenBucket::Refill(const Utils::DateTime& now)
{
    std::lock_guard<std::recursive_mutex> locker(m_mutex);
    // A zero timestamp means no earlier refill; the first call only starts the clock.
    if (m_lastTimestamp.Millis() != 0)
    {
        double elapsed = std::fabs(SecondsBetween(now, m_lastTimestamp));
        m_currentCapacity = std::min(m_maxCapacity, m_currentCapacity + elapsed * m_fillRate);
    }
    m_lastTimestamp = now;
}

void RetryTokenBucket::UpdateRate(double newRps, const Utils::DateTime& now)
{
    std::lock_guard<std::recursive_mutex> locker(m_mutex);
    // Credits the time already passed at the old rate, before the new one replaces it.
    Refill(now);
    m_fillRate = std::max(MIN_FILL_RATE, newRps);
    m_maxCapacity = std::max(MIN_CAPACITY, newRps);
    m_currentCapacity = std::min(m_currentCapacity, m_maxCapacity);
}

void RetryTokenBucket::UpdateClientSendingRate(bool isThrottlingResponse, const Utils::DateTime& now)
{
    std::lock_guard<std::recursive_mutex> locker(m_mutex);

    double t = static_cast<double>(now.Millis()) / 1000.0;
    // Rounds down to half seconds: 10.7 becomes 10.5.
    double timeBucket = std::floor(t * 2.0) * TIME_BUCKET_SECONDS;
    ++m_requestCount;
    if (timeBucket > m_lastTxRateBucket)
    {
        // Six responses between buckets 10.0 and 10.5 give 12 per second; with a previous measure
        // of 5 the smoothed rate is 10.6.
        double currentRate = static_cast<double>(m_requestCount) / (timeBucket - m_lastTxRateBucket);
        m_measuredTxRate = currentRate * SMOOTH + m_measuredTxRate * (1.0 - SMOOTH);
        m_requestCount = 0;
        m_lastTxRateBucket = timeBucket;
    }

    double calculatedRate;
    if (isThrottlingResponse)
    {
        // Before the first throttling the fill rate does not limit sending, so only the measured
        // rate counts. m_enabled must therefore be set after this line.
        double rateToUse = m_enabled ? std::min(m_fillRate, m_measuredTxRate) : m_measuredTxRate;
        m_lastMaxRate = rateToUse;
        m_lastThrottleTime = now;
        calculatedRate = rateToUse * BETA;
        m_enabled = true;
    }
    else
    {
        // The time the curve needs to return to the last maximum. For a maximum of 10 it is about
        // 1.96 seconds: the curve starts at 7, reaches 10 then, and climbs beyond it.
        double timeWindow = std::cbrt(m_lastMaxRate * (1.0 - BETA) / SCALE_CONSTANT);
        calculatedRate =
            SCALE_CONSTANT * std::pow(SecondsBetween(now, m_lastThrottleTime) - timeWindow, 3) + m_lastMaxRate;
    }
    UpdateRate(std::min(calculatedRate, RATE_CAP_FACTOR * m_measuredTxRate), now);
}

double RetryTokenBucket::GetFillRate() const
{
    std::lock_guard<std::recursive_mutex> locker(m_mutex);
    return m_fillRate;
}

double RetryTokenBucket::GetMaxCapacity() const
{
    std::lock_guard<std::recursive_mutex> locker(m_mutex);
    return m_maxCapacity;
}

double RetryTokenBucket::GetCurrentCapacity() const
{
    // No refill happens here, so the value is as of the last update.
    std::lock_guard<std::recursive_mutex> locker(m_mutex);
    return m_currentCapacity;
}

double RetryTokenBucket::GetMeasuredTxRate() const
{
    std::lock_guard<std::recursive_mutex> locker(m_mutex);
    return m_measuredTxRate;
}

bool RetryTokenBucket::IsEnabled() const
{
    std::lock_guard<std::recursive_mutex> locker(m_mutex);
    return m_enabled;
}
} // namespace Client
} // namespace Kiv
