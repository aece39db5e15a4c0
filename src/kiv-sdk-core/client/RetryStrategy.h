// The retry policy of a client: whether a failed attempt is tried again and after how long, how many attempts there
// can be, and whether a request may be sent now. Policies are chosen by name: "default", "standard", "adaptive".
#pragma once

#include "kiv-sdk-core/client/HttpResponseOutcome.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Kiv
{
namespace Client
{
class RetryStrategy
{
public:
    virtual ~RetryStrategy();

    /// attemptedRetries counts the retries already made: 0 after the first attempt.
    virtual bool ShouldRetry(const KIVError<CoreErrors>& error, long attemptedRetries) const = 0;
    virtual long CalculateDelayBeforeNextRetry(const KIVError<CoreErrors>& error, long attemptedRetries) const = 0;
    virtual long GetMaxAttempts() const = 0;
    /// May hold the caller back; does nothing here.
    virtual void GetSendToken();
    /// GetSendToken, then true.
    virtual bool HasSendToken();
    /// After the first attempt; does nothing here.
    virtual void RequestBookkeeping(const HttpResponseOutcome& httpResponseOutcome);
    /// After a later attempt, with the previous attempt's error; does nothing here.
    virtual void RequestBookkeeping(const HttpResponseOutcome& httpResponseOutcome,
                                    const KIVError<CoreErrors>& lastError);
    virtual const char* GetStrategyName() const = 0;
};

/// The policy of a retry mode: the argument, else KIV_RETRY_MODE, else the current profile's "retry_mode". "standard"
/// and "adaptive" (exactly) take their attempts from KIV_MAX_ATTEMPTS, else the profile's "max_attempts", 3 when
/// neither gives a number; any other mode is the default policy with 10 retries and a scale factor of 25 ms.
std::shared_ptr<RetryStrategy> InitRetryStrategy(std::string retryMode = "");
} // namespace Client
} // namespace Kiv
