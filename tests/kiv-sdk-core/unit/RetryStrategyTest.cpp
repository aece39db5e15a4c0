// The retry policies: default delays and attempts, the specified-errors list, the standard policy's jitter, cap and
// quota, and the adaptive policy's token bucket and throttling verdict.
#include "kiv-sdk-core/client/AdaptiveRetryStrategy.h"
#include "kiv-sdk-core/client/DefaultRetryQuotaContainer.h"
#include "kiv-sdk-core/client/DefaultRetryStrategy.h"
#include "kiv-sdk-core/client/RetryTokenBucket.h"
#include "kiv-sdk-core/client/SpecifiedRetryableErrorsRetryStrategy.h"
#include "kiv-sdk-core/client/StandardRetryStrategy.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
using Kiv::Client::CoreErrors;
using Kiv::Client::HttpResponseOutcome;
using Kiv::Client::KIVError;
using Kiv::Client::RetryableType;

// Each constant gives a policy one reason to decide on. This one is retryable by its flag and
// costs the retry quota 5 in the tests below.
const KIVError<CoreErrors> kRetryable(CoreErrors::SERVICE_UNAVAILABLE, true);
// Retryable like the one above, but its code makes it a time-out, which costs 10 instead of 5.
const KIVError<CoreErrors> kTimeout(CoreErrors::REQUEST_TIMEOUT, true);
// The code is UNKNOWN and no name is given, so only the kind can mark it as throttling.
const KIVError<CoreErrors> kThrottling(CoreErrors::UNKNOWN, RetryableType::THROTTLING);
const KIVError<CoreErrors> kFinal(CoreErrors::ACCESS_DENIED, false);

// The outcome holds a null response, so a policy given it may ask only whether the request
// succeeded and must not read the response.
HttpResponseOutcome Success()
{
    return HttpResponseOutcome(std::shared_ptr<Kiv::Http::HttpResponse>());
}

// The constructor's number counts retries, not attempts: 10 retries and the first request make 11
// attempts.
TEST(KivDefaultRetryStrategy, DoublingDelaysAndElevenAttempts)
{
    Kiv::Client::DefaultRetryStrategy strategy;
    EXPECT_EQ(strategy.GetMaxAttempts(), 11);
    EXPECT_STREQ(strategy.GetStrategyName(), "default");
    // From the second entry on, the delay is 25 * 2^retries: 25 * 2 = 50 for one retry and 25 * 16
    // = 400 for four. The first retry does not follow the formula, which would give 25; it is made
    // at once.
    const long delays[] = {0, 50, 100, 200, 400};
    for (long retries = 0; retries < 5; ++retries)
        EXPECT_EQ(strategy.CalculateDelayBeforeNextRetry(kRetryable, retries), delays[retries]) << retries;
    // The count passed in is of retries already made: after 9 the tenth is still allowed, after 10
    // none is left.
    EXPECT_TRUE(strategy.ShouldRetry(kRetryable, 9));
    EXPECT_TRUE(strategy.ShouldRetry(kThrottling, 0));
    EXPECT_FALSE(strategy.ShouldRetry(kRetryable, 10));
    EXPECT_FALSE(strategy.ShouldRetry(kFinal, 0));
    EXPECT_TRUE(strategy.HasSendToken());

    // The resource clients' policy: one retry, immediately.
    Kiv::Client::DefaultRetryStrategy resource(1, 1000);
    // One retry plus the first request.
    EXPECT_EQ(resource.GetMaxAttempts(), 2);
    // The scale factor of 1000 has no effect here, because the delay before the first retry is 0
    // whatever the scale.
    EXPECT_EQ(resource.CalculateDelayBeforeNextRetry(kRetryable, 0), 0);
    // 1000 * 2^70 does not fit in a long. The result must stop at the largest value; a plain shift
    // by 70 would be undefined.
    EXPECT_EQ(resource.CalculateDelayBeforeNextRetry(kRetryable, 70), std::numeric_limits<long>::max());
}

TEST(KivSpecifiedRetryableErrorsRetryStrategy, ListedNamesAreRetriedUntilTheMaximum)
{
    Kiv::Client::SpecifiedRetryableErrorsRetryStrategy strategy({"IDPCommunicationError", "InvalidIdentityToken"}, 3,
                                                                25);
    // The flag says not retryable, so a yes for this error can come only from its name being in
    // the list.
    KIVError<CoreErrors> listed(CoreErrors::UNKNOWN, "IDPCommunicationError", "m", false);
    KIVError<CoreErrors> unlisted(CoreErrors::UNKNOWN, "idpcommunicationerror", "m", false);
    EXPECT_TRUE(strategy.ShouldRetry(listed, 2));
    EXPECT_FALSE(strategy.ShouldRetry(listed, 3));
    EXPECT_FALSE(strategy.ShouldRetry(unlisted, 0)); // exact match only
    // This error has no listed name; the ordinary retryable flag still counts beside the list, and
    // the same maximum of 3 retries applies.
    EXPECT_TRUE(strategy.ShouldRetry(kRetryable, 0));
    EXPECT_FALSE(strategy.ShouldRetry(kRetryable, 3));
    EXPECT_EQ(strategy.GetMaxAttempts(), 4);
    EXPECT_STREQ(strategy.GetStrategyName(), "default");
    // The third constructor argument is the scale factor: 25 * 2^2 = 100.
    EXPECT_EQ(strategy.CalculateDelayBeforeNextRetry(listed, 2), 100);
}

// The amounts are chosen so that 7 units remain, which lies between the cost of an ordinary retry
// (5) and that of a time-out (10). One balance then shows both a refusal and a grant.
TEST(KivRetryQuota, CostsAndRefills)
{
    Kiv::Client::DefaultRetryQuotaContainer quota;
    EXPECT_EQ(quota.GetRetryQuota(), 500);
    ASSERT_TRUE(quota.AcquireRetryQuota(493));
    EXPECT_EQ(quota.GetRetryQuota(), 7);
    EXPECT_FALSE(quota.AcquireRetryQuota(kTimeout)); // costs 10: refused, nothing taken
    EXPECT_EQ(quota.GetRetryQuota(), 7);
    EXPECT_TRUE(quota.AcquireRetryQuota(kRetryable)); // costs 5
    EXPECT_EQ(quota.GetRetryQuota(), 2);
    // A release by error gives back what that error costs: 2 + 10 = 12.
    quota.ReleaseRetryQuota(kTimeout);
    EXPECT_EQ(quota.GetRetryQuota(), 12);
    quota.ReleaseRetryQuota(1000);
    EXPECT_EQ(quota.GetRetryQuota(), 500); // never above 500
}

// ShouldRetry is not a mere question here: a yes takes the error's cost from the quota, so asking
// twice about one retry would charge twice. The order of the calls in this test therefore decides
// each expected balance.
TEST(KivStandardRetryStrategy, AttemptsQuotaAndBookkeeping)
{
    // Unlike the default policy's number, this one counts attempts, so 3 allows two retries.
    Kiv::Client::StandardRetryStrategy strategy(3);
    EXPECT_EQ(strategy.GetMaxAttempts(), 3);
    EXPECT_STREQ(strategy.GetStrategyName(), "standard");
    // Later calls on the strategy change the balance seen through this reference, so it need not
    // be fetched again.
    const auto& quota = strategy.GetRetryQuotaContainer();
    EXPECT_TRUE(strategy.ShouldRetry(kRetryable, 0));
    EXPECT_TRUE(strategy.ShouldRetry(kTimeout, 1));
    // 500 - 5 for the first error - 10 for the time-out = 485.
    EXPECT_EQ(quota->GetRetryQuota(), 485);
    EXPECT_FALSE(strategy.ShouldRetry(kRetryable, 2)); // no attempt left, no quota taken
    EXPECT_FALSE(strategy.ShouldRetry(kFinal, 0));
    EXPECT_EQ(quota->GetRetryQuota(), 485);

    // A success after a retried time-out refills its cost; a first-attempt success refills 1.
    strategy.RequestBookkeeping(Success(), kTimeout);
    // The second argument is the error that led to the retry, and its cost of 10 comes back: 485 +
    // 10 = 495.
    EXPECT_EQ(quota->GetRetryQuota(), 495);
    strategy.RequestBookkeeping(Success());
    EXPECT_EQ(quota->GetRetryQuota(), 496);
    strategy.RequestBookkeeping(HttpResponseOutcome(kRetryable));
    strategy.RequestBookkeeping(HttpResponseOutcome(kRetryable), kTimeout);
    EXPECT_EQ(quota->GetRetryQuota(), 496); // failures refill nothing

    // With the quota at 7 a time-out is not retried and another retryable error is, leaving 2.
    ASSERT_TRUE(quota->AcquireRetryQuota(489));
    // 496 - 489 leaves 7, less than the 10 needed. The refusal must take nothing, or the next call
    // could not pay its 5.
    EXPECT_FALSE(strategy.ShouldRetry(kTimeout, 0));
    EXPECT_TRUE(strategy.ShouldRetry(kRetryable, 0));
    EXPECT_EQ(quota->GetRetryQuota(), 2);
}

// The delay is a random draw from 0 to 999 times 2^retries, limited to 20000 ms. As the draws
// differ on each run, the test checks ranges and divisibility instead of exact values.
TEST(KivStandardRetryStrategy, JitteredDelaysAreCappedAt20Seconds)
{
    Kiv::Client::StandardRetryStrategy strategy;
    std::set<long> firstDelays;
    for (int i = 0; i < 2000; ++i)
    {
        long first = strategy.CalculateDelayBeforeNextRetry(kRetryable, 0);
        ASSERT_GE(first, 0);
        ASSERT_LE(first, 999);
        firstDelays.insert(first);
        long third = strategy.CalculateDelayBeforeNextRetry(kRetryable, 2);
        // Two earlier retries multiply the draw by 4, so the result is a multiple of 4 and at most
        // 999 * 4 = 3996.
        ASSERT_EQ(third % 4, 0);
        ASSERT_LE(third, 3996);
        // A shift of 15 at most, then the cap.
        long late = strategy.CalculateDelayBeforeNextRetry(kRetryable, 20);
        ASSERT_LE(late, 20000);
        // 2^15 is 32768, so a draw of 1 already exceeds the cap and becomes 20000. Only a draw of
        // 0 gives anything else, namely 0.
        ASSERT_TRUE(late == 20000 || late == 0) << late;
    }
    // Even draws would give about 865 different values in 2000 rounds, so 500 leaves a wide margin
    // against chance failures.
    EXPECT_GT(firstDelays.size(), 500u); // drawn, not fixed
}

TEST(KivRetryTokenBucket, IdleUntilThrottledThenRateLimited)
{
    Kiv::Client::RetryTokenBucket bucket;
    EXPECT_TRUE(bucket.Acquire(1, true)); // disabled: at once, capacity untouched
    EXPECT_EQ(bucket.GetCurrentCapacity(), 0.0);
    EXPECT_FALSE(bucket.IsEnabled());

    // Both results are lower limits: a requested rate of 0.2 is raised to 0.5 tokens a second, and
    // the capacity does not fall below 1, without which a request for one token could never be
    // met.
    bucket.UpdateRate(0.2, Kiv::Utils::DateTime::Now());
    EXPECT_EQ(bucket.GetFillRate(), 0.5);
    EXPECT_EQ(bucket.GetMaxCapacity(), 1.0);

    // A throttling response 600 ms ago enables the bucket at the minimum rate with an empty bucket; 0.3 tokens
    // have accrued since, which a fast-failing caller cannot take one token from.
    Kiv::Client::RetryTokenBucket throttled;
    // Dating the response back lets tokens accrue without a real wait.
    throttled.UpdateClientSendingRate(true, Kiv::Utils::DateTime::Now() - std::chrono::milliseconds(600));
    EXPECT_TRUE(throttled.IsEnabled());
    EXPECT_EQ(throttled.GetFillRate(), 0.5);
    // The refused call still credits the elapsed time, which is why the capacity read next is at
    // least 0.6 s * 0.5 = 0.3.
    EXPECT_FALSE(throttled.Acquire(1, true));
    EXPECT_GE(throttled.GetCurrentCapacity(), 0.3); // at least 600 ms at 0.5 tokens a second
    EXPECT_LT(throttled.GetCurrentCapacity(), 1.0);
    // Without fast failing the caller waits for the missing tokens and leaves the bucket about empty.
    EXPECT_TRUE(throttled.Acquire(1, false));
    // About 0.7 tokens were missing, so the call above really takes about 1.4 seconds. The small
    // negative bound allows for rounding.
    EXPECT_GE(throttled.GetCurrentCapacity(), -0.01);
    EXPECT_LT(throttled.GetCurrentCapacity(), 0.5);
}

// All times are passed in, so the result does not depend on the clock and nothing sleeps.
TEST(KivRetryTokenBucket, CubicRecoveryStaysUnderTwiceTheMeasuredRate)
{
    Kiv::Client::RetryTokenBucket bucket;
    Kiv::Utils::DateTime start(static_cast<long long>(1700000000000LL));
    // Ten responses a second for two seconds, then a throttling one.
    for (int i = 0; i < 20; ++i)
        bucket.UpdateClientSendingRate(false, start + std::chrono::milliseconds(100 * i));
    double measured = bucket.GetMeasuredTxRate();
    // The true pace is 10 a second; the loose bound leaves room for a measurement that has not
    // fully caught up.
    EXPECT_GT(measured, 5.0);
    Kiv::Utils::DateTime throttleTime = start + std::chrono::milliseconds(2000);
    bucket.UpdateClientSendingRate(true, throttleTime);
    double dropped = bucket.GetFillRate();
    EXPECT_LT(dropped, measured);
    // Later successes at the same pace grow the rate back past the dropped one along the cubic curve, never beyond
    // twice the measured rate.
    for (int i = 1; i <= 30; ++i)
    {
        bucket.UpdateClientSendingRate(false, throttleTime + std::chrono::milliseconds(100 * i));
        // The 0.5 is the minimum fill rate, which may exceed twice a very low measured rate; 1e-9
        // absorbs rounding.
        EXPECT_LE(bucket.GetFillRate(), std::max(0.5, 2.0 * bucket.GetMeasuredTxRate()) + 1e-9);
    }
    // Only the rate after three seconds is compared, as the steps between need not each lie above
    // the dropped one.
    EXPECT_GT(bucket.GetFillRate(), dropped);
}

// The whole table of throttling names, against the list written out independently.
TEST(KivAdaptiveRetryStrategy, ThrottlingVerdicts)
{
    const std::vector<std::string> names = {"Throttling",
                                            "ThrottlingException",
                                            "ThrottledException",
                                            "RequestThrottledException",
                                            "TooManyRequestsException",
                                            "ProvisionedThroughputExceededException",
                                            "TransactionInProgressException",
                                            "RequestLimitExceeded",
                                            "BandwidthLimitExceeded",
                                            "LimitExceededException",
                                            "RequestThrottled",
                                            "SlowDown",
                                            "PriorRequestNotComplete",
                                            "HostixThrottledException"};
    // This must stop the test on a mismatch, since the loop indexes both lists with one counter.
    // The order of the names matters for the same reason.
    ASSERT_EQ(std::size(Kiv::Client::THROTTLING_EXCEPTIONS), names.size());
    for (size_t i = 0; i < names.size(); ++i)
    {
        EXPECT_EQ(Kiv::Client::THROTTLING_EXCEPTIONS[i], names[i]);
        // Code UNKNOWN and the flag false leave the name as the only ground for the verdict.
        KIVError<CoreErrors> named(CoreErrors::UNKNOWN, names[i], "m", false);
        EXPECT_TRUE(Kiv::Client::AdaptiveRetryStrategy::IsThrottlingResponse(HttpResponseOutcome(named))) << names[i];
    }
    using Strategy = Kiv::Client::AdaptiveRetryStrategy;
    EXPECT_TRUE(Strategy::IsThrottlingResponse(HttpResponseOutcome(kThrottling)));
    // Here the code alone decides, although the error is flagged as not retryable.
    EXPECT_TRUE(
        Strategy::IsThrottlingResponse(HttpResponseOutcome(KIVError<CoreErrors>(CoreErrors::SLOW_DOWN, false))));
    EXPECT_TRUE(
        Strategy::IsThrottlingResponse(HttpResponseOutcome(KIVError<CoreErrors>(CoreErrors::THROTTLING, false))));
    EXPECT_FALSE(Strategy::IsThrottlingResponse(HttpResponseOutcome(kRetryable)));
    // Names are compared with their case, and being retryable does not make an error a throttling
    // one.
    EXPECT_FALSE(Strategy::IsThrottlingResponse(
        HttpResponseOutcome(KIVError<CoreErrors>(CoreErrors::UNKNOWN, "slowdown", "m", true))));
    EXPECT_FALSE(Strategy::IsThrottlingResponse(Success()));
}

// Opens the inherited token bucket to the test for reading only; the const reference is valid as
// long as the strategy lives.
class ObservedAdaptiveRetryStrategy : public Kiv::Client::AdaptiveRetryStrategy
{
public:
    using AdaptiveRetryStrategy::AdaptiveRetryStrategy;
    const Kiv::Client::RetryTokenBucket& Bucket() const { return m_retryTokenBucket; }
};

TEST(KivAdaptiveRetryStrategy, ThrottlingEnablesTheBucket)
{
    ObservedAdaptiveRetryStrategy strategy(5);
    EXPECT_STREQ(strategy.GetStrategyName(), "adaptive");
    EXPECT_EQ(strategy.GetMaxAttempts(), 5);
    EXPECT_TRUE(strategy.HasSendToken());
    strategy.RequestBookkeeping(Success());
    // A first-attempt success would refill 1, but the quota is already at its limit of 500.
    EXPECT_EQ(strategy.GetRetryQuotaContainer()->GetRetryQuota(), 500);
    EXPECT_FALSE(strategy.Bucket().IsEnabled());
    // "SlowDown" with the kind RETRYABLE counts as throttling.
    strategy.RequestBookkeeping(HttpResponseOutcome(KIVError<CoreErrors>(CoreErrors::UNKNOWN, "SlowDown", "m", true)),
                                kRetryable);
    EXPECT_TRUE(strategy.Bucket().IsEnabled());
    EXPECT_EQ(strategy.Bucket().GetFillRate(), 0.5);
    EXPECT_TRUE(strategy.ShouldRetry(kRetryable, 0));
    // The adaptive policy charges the same quota as the standard one: 500 - 5 = 495. The throttled
    // outcome before it refilled nothing.
    EXPECT_EQ(strategy.GetRetryQuotaContainer()->GetRetryQuota(), 495);
}
} // namespace
