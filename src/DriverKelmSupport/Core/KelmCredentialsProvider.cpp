// KelmCredentialsProvider: the cache rule, the copy of the database results into the driver's record, and the URL
// check.
#include "DriverKelmSupport/Core/KelmCredentialsProvider.h"

#include "DriverKelmSupport/Core/KelmLogging.h"
#include "DriverKelmSupport/Core/KelmMessageKeys.h"
#include "DriverKelmSupport/Core/KelmUtils.h"

#include <regex>

namespace Ovrin
{
namespace DriverKelmSupport
{
namespace
{
constexpr char PROVIDER_LOG_CLASS[] = "KelmCredentialsProvider";
// The scheme, "://", then the allowed characters, the last one from the narrower set.
constexpr char LOGIN_URL_PATTERN[] = "^(https)://[-a-zA-Z0-9+&@#/%?=~_!:,.']*[-a-zA-Z0-9+&@#/%=~_']";
constexpr char INVALID_LOGIN_URL[] = "LOGIN_URL is not a valid URL starting with https://.";
} // namespace

KelmCredentialsProvider::KelmCredentialsProvider(Support::ILogger* in_log, const KelmConfiguration& in_config)
    : m_log(in_log), m_config(in_config), m_cachedCredentials(std::string(), std::string(), std::string())
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, PROVIDER_LOG_CLASS, "KelmCredentialsProvider");
}

KelmCredentialsProvider::~KelmCredentialsProvider()
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, PROVIDER_LOG_CLASS, "~KelmCredentialsProvider");
}

Kiv::Auth::KIVCredentials KelmCredentialsProvider::GetKIVCredentials()
{
    if (CanUseCachedKivCredentials())
        return m_cachedCredentials.GetKIVCredentials();
    return Kiv::Auth::KIVCredentials();
}

KelmCredentials KelmCredentialsProvider::GetKelmCredentials()
{
    GetKIVCredentials();
    return m_cachedCredentials;
}

bool KelmCredentialsProvider::CanUseCachedKivCredentials() const
{
    return !m_cachedCredentials.GetAccessId().empty() && !m_cachedCredentials.GetSecretKey().empty();
}

void KelmCredentialsProvider::SaveSettings(const Kiv::Auth::KIVCredentials& in_credentials)
{
    m_cachedCredentials.SetKIVCredentials(in_credentials);
}

void KelmCredentialsProvider::GetConnectionSettings(KelmCredentials& out_credentials)
{
    GetKIVCredentials();
    CopyDatabaseSettings(m_cachedCredentials, out_credentials);
}

void KelmCredentialsProvider::ValidateURL(const std::string& in_url) const
{
    // One short URL: std::regex's backtracking stays small.
    static const std::regex pattern(LOGIN_URL_PATTERN, std::regex::ECMAScript);
    if (!std::regex_match(in_url, pattern))
    {
        KelmUtils::ThrowConnectionExceptionWithInfo(Support::ovrin_wstring(INVALID_LOGIN_URL),
                                                    Msg::DriverKelmSupport::KelmConnectionError);
    }
}
} // namespace DriverKelmSupport
} // namespace Ovrin
