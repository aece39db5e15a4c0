// KelmCredentialsProvider: the cache rule, the copy of the database results into the driver's record, and the URL
// check.
#include "DriverKelmSupport/Core/KelmCredentialsProvider.h"

#include "DriverKelmSupport/Core/KelmLogging.h"
#include "DriverKelmSupport/Core/KelmMessageKeys.h"
#include "DriverKelmSupport/Core/KelmUtils.h"

#include <string_view>

namespace Ovrin
{
namespace DriverKelmSupport
{
namespace
{
constexpr char PROVIDER_LOG_CLASS[] = "KelmCredentialsProvider";
// The language of a login URL (the scheme, "://", then the allowed characters, the last one from the narrower set):
// "^(https)://[-a-zA-Z0-9+&@#/%?=~_!:,.']*[-a-zA-Z0-9+&@#/%=~_']", matched whole.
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
    // A scan of the login URL's language (above), without the recursion per character of std::regex (a URL of a
    // megabyte ended the application): the scheme, then at least one character of the first class, the last one
    // of the second.
    constexpr std::string_view scheme = "https://";
    constexpr std::string_view inside = "-+&@#/%?=~_!:,.'";
    constexpr std::string_view last = "-+&@#/%=~_'";
    const auto alphanumeric = [](char c)
    { return ('a' <= c && c <= 'z') || ('A' <= c && c <= 'Z') || ('0' <= c && c <= '9'); };
    bool valid = in_url.size() > scheme.size() && 0 == in_url.compare(0, scheme.size(), scheme);
    for (std::size_t i = scheme.size(); valid && i < in_url.size(); ++i)
    {
        const std::string_view allowed = in_url.size() - 1 == i ? last : inside;
        valid = alphanumeric(in_url[i]) || std::string_view::npos != allowed.find(in_url[i]);
    }
    if (!valid)
    {
        KelmUtils::ThrowConnectionExceptionWithInfo(Support::ovrin_wstring(INVALID_LOGIN_URL),
                                                    Msg::DriverKelmSupport::KelmConnectionError);
    }
}
} // namespace DriverKelmSupport
} // namespace Ovrin
