// The retry policy of a retry mode, from the argument, the environment or the current profile.
#include "kiv-sdk-core/client/AdaptiveRetryStrategy.h"
#include "kiv-sdk-core/client/DefaultRetryStrategy.h"
#include "kiv-sdk-core/client/RetryStrategy.h"
#include "kiv-sdk-core/client/StandardRetryStrategy.h"

#include "kiv-sdk-core/auth/ProfileConfigFileKIVCredentialsProvider.h"
#include "kiv-sdk-core/config/ConfigAndCredentialsCacheManager.h"
#include "kiv-sdk-core/platform/Environment.h"
#include "kiv-sdk-core/utils/StringUtils.h"
#include "kiv-sdk-core/utils/logging/LogMacros.h"

namespace Kiv
{
namespace Client
{
namespace
{
const char* const RETRY_SETTINGS_LOG_TAG = "ClientConfiguration";

// The environment variable, else the key of the current profile in the cached config file.
std::string SettingFromEnvOrProfile(const char* variable, const char* profileKey)
{
    std::string value = Environment::GetEnv(variable);
    return value.empty() ? Config::GetCachedConfigValue(Auth::GetConfigProfileName(), profileKey) : value;
}
} // namespace

std::shared_ptr<RetryStrategy> InitRetryStrategy(std::string retryMode)
{
    std::string maxAttemptsText = SettingFromEnvOrProfile("KIV_MAX_ATTEMPTS", "max_attempts");
    long maxAttempts = 0;
    if (maxAttemptsText != "0")
    {
        maxAttempts = Utils::StringUtils::ConvertToInt32(maxAttemptsText.c_str());
        if (maxAttempts == 0)
        {
            maxAttempts = -1;
            KIV_LOGSTREAM_INFO(RETRY_SETTINGS_LOG_TAG, "Retry Strategy will use the default max attempts.");
        }
    }
    if (retryMode.empty())
        retryMode = SettingFromEnvOrProfile("KIV_RETRY_MODE", "retry_mode");

    long attempts = maxAttempts < 0 ? 3 : maxAttempts;
    if (retryMode == "standard")
        return std::make_shared<StandardRetryStrategy>(attempts);
    if (retryMode == "adaptive")
        return std::make_shared<AdaptiveRetryStrategy>(attempts);
    return std::make_shared<DefaultRetryStrategy>(10, 25);
}
} // namespace Client
} // namespace Kiv
