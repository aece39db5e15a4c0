// The standard policy with a client-side send-rate limiter: every attempt first takes a token from the bucket, and
// every response feeds the rate bookkeeping.
#pragma once

#include "kiv-sdk-core/client/RetryTokenBucket.h"
#include "kiv-sdk-core/client/StandardRetryStrategy.h"

#include <iterator>
#include <string_view>

namespace Kiv
{
namespace Client
{
/// The exception names that count as throttling, in table order.
inline constexpr std::string_view THROTTLING_EXCEPTIONS[] = {
#define THROTTLING_EXCEPTION(NAME) NAME,
#include "kiv-sdk-core/client/ThrottlingExceptions.def"
};
static_assert(std::size(THROTTLING_EXCEPTIONS) == 14, "fourteen throttling names");

class AdaptiveRetryStrategy : public StandardRetryStrategy
{
public:
    explicit AdaptiveRetryStrategy(long maxAttempts = 3);

    /// A token from the bucket (see RetryTokenBucket::Acquire).
    bool HasSendToken() override;
    /// The standard bookkeeping, then the response's throttling verdict into the send rate.
    void RequestBookkeeping(const HttpResponseOutcome& httpResponseOutcome) override;
    void RequestBookkeeping(const HttpResponseOutcome& httpResponseOutcome,
                            const KIVError<CoreErrors>& lastError) override;
    /// "adaptive".
    const char* GetStrategyName() const override;

    /// A failed outcome whose own error has the throttling kind, the type THROTTLING or SLOW_DOWN, or a throttling
    /// name.
    static bool IsThrottlingResponse(const HttpResponseOutcome& httpResponseOutcome);

protected:
    RetryTokenBucket m_retryTokenBucket;
    bool m_fastFail = false;
};
} // namespace Client
} // namespace Kiv
