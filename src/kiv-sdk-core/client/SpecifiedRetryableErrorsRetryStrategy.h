// The default policy that also retries errors of a list of exception names, retryable or not.
#pragma once

#include "kiv-sdk-core/client/DefaultRetryStrategy.h"

#include <string>
#include <vector>

namespace Kiv
{
namespace Client
{
class SpecifiedRetryableErrorsRetryStrategy : public DefaultRetryStrategy
{
public:
    SpecifiedRetryableErrorsRetryStrategy(const std::vector<std::string>& specifiedRetryableErrors,
                                          long maxRetries = 10, long scaleFactor = 25);
    ~SpecifiedRetryableErrorsRetryStrategy() override;

    /// Never once maxRetries retries were made; otherwise for a listed name (exact) or a retryable error.
    bool ShouldRetry(const KIVError<CoreErrors>& error, long attemptedRetries) const override;

private:
    std::vector<std::string> m_specifiedRetryableErrors;
};
} // namespace Client
} // namespace Kiv
