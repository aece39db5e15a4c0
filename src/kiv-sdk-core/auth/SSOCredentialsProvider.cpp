// The single-sign-on credentials provider.
#include "kiv-sdk-core/auth/SSOCredentialsProvider.h"

#include "kiv-sdk-core/auth/ProfileConfigFileKIVCredentialsProvider.h"
#include "kiv-sdk-core/client/ClientConfiguration.h"
#include "kiv-sdk-core/client/SpecifiedRetryableErrorsRetryStrategy.h"
#include "kiv-sdk-core/config/ConfigAndCredentialsCacheManager.h"
#include "kiv-sdk-core/internal/SSOCredentialsClient.h"
#include "kiv-sdk-core/utils/json/JsonSerializer.h"
#include "kiv-sdk-core/utils/logging/LogMacros.h"

#include <fstream>

namespace Kiv
{
namespace Auth
{
namespace
{
const char* const SSO_CREDENTIALS_PROVIDER_LOG_TAG = "SSOCredentialsProvider";
const long SSO_MAX_RETRIES = 3;
const long SSO_RETRY_SCALE_FACTOR = 25;

std::shared_ptr<const Client::ClientConfiguration> DefaultPortalConfiguration()
{
    auto config = std::make_shared<Client::ClientConfiguration>();
    config->scheme = Http::Scheme::HTTPS;
    config->retryStrategy = std::make_shared<Client::SpecifiedRetryableErrorsRetryStrategy>(
        std::vector<std::string>{"TooManyRequestsException"}, SSO_MAX_RETRIES, SSO_RETRY_SCALE_FACTOR);
    return config;
}
} // namespace

SSOCredentialsProvider::SSOCredentialsProvider(const std::string& profile,
                                               std::shared_ptr<const Client::ClientConfiguration> config)
    : m_profileToUse(profile), m_expiresAt(0LL), m_bearerTokenProvider(profile, nullptr), m_config(std::move(config))
{
    KIV_LOGSTREAM_INFO(SSO_CREDENTIALS_PROVIDER_LOG_TAG,
                       "Setting sso credentials provider to read config from " << m_profileToUse);
    if (!m_config)
        m_config = DefaultPortalConfiguration();
}

SSOCredentialsProvider::~SSOCredentialsProvider() = default;

KIVCredentials SSOCredentialsProvider::GetKIVCredentials()
{
    RefreshIfExpired();
    Utils::Threading::ReaderLockGuard guard(m_credentialsLock);
    return m_credentials;
}

void SSOCredentialsProvider::RefreshIfExpired()
{
    Utils::Threading::ReaderLockGuard guard(m_credentialsLock);
    if (!m_credentials.IsExpiredOrEmpty())
        return;
    guard.UpgradeToWriterLock();
    // Another thread may have reloaded while this one waited for the writer side.
    if (!m_credentials.IsExpiredOrEmpty())
        return;
    Reload();
}

void SSOCredentialsProvider::Reload()
{
    const Config::Profile profile = Config::GetCachedConfigProfile(m_profileToUse);
    std::string accessToken;
    if (profile.IsSsoSessionSet())
    {
        m_ssoRegion = profile.GetSsoSession().GetSsoRegion();
        const KIVBearerToken token = m_bearerTokenProvider.GetKIVBearerToken();
        accessToken = token.GetToken();
        m_expiresAt = token.GetExpiration();
    }
    else
    {
        const std::string path = SSOBearerTokenProvider::CacheFilePath(profile.GetSsoStartUrl());
        KIV_LOGSTREAM_DEBUG(SSO_CREDENTIALS_PROVIDER_LOG_TAG, "Loading token from: " << path);
        m_ssoRegion = profile.GetSsoRegion();
        accessToken = LoadAccessTokenFile(path);
    }
    if (accessToken.empty())
    {
        KIV_LOGSTREAM_TRACE(SSO_CREDENTIALS_PROVIDER_LOG_TAG, "Access token for SSO not available");
        return;
    }
    if (m_expiresAt < Utils::DateTime::Now())
    {
        KIV_LOGSTREAM_ERROR(SSO_CREDENTIALS_PROVIDER_LOG_TAG,
                            "Cached Token expired at " << m_expiresAt.ToGmtString("%Y-%m-%dT%H:%M:%SZ"));
        return;
    }

    Internal::SSOGetRoleCredentialsRequest request;
    request.ssoAccountId = profile.GetSsoAccountId();
    request.ssoRoleName = profile.GetSsoRoleName();
    request.accessToken = accessToken;
    m_client = MakeUnique<Internal::SSOCredentialsClient>(SSO_CREDENTIALS_PROVIDER_LOG_TAG, *m_config,
                                                          Http::Scheme::HTTPS, m_ssoRegion);
    KIV_LOGSTREAM_TRACE(SSO_CREDENTIALS_PROVIDER_LOG_TAG, "Requesting credentials with KIV_ACCESS_KEY: ");
    const Internal::SSOGetRoleCredentialsResult result = m_client->GetSSOCredentials(request);
    KIV_LOGSTREAM_TRACE(SSO_CREDENTIALS_PROVIDER_LOG_TAG,
                        "Successfully retrieved credentials with KIV_ACCESS_KEY: " << result.creds.GetKIVAccessKeyId());
    m_credentials = result.creds;
}

std::string SSOCredentialsProvider::LoadAccessTokenFile(const std::string& path)
{
    KIV_LOGSTREAM_DEBUG(SSO_CREDENTIALS_PROVIDER_LOG_TAG, "Preparing to load token from: " << path);
    std::ifstream file(path, std::ios::in | std::ios::binary);
    if (!file.is_open())
    {
        KIV_LOGSTREAM_INFO(SSO_CREDENTIALS_PROVIDER_LOG_TAG, "Unable to open token file on path: " << path);
        return std::string();
    }
    KIV_LOGSTREAM_DEBUG(SSO_CREDENTIALS_PROVIDER_LOG_TAG, "Reading content from token file: " << path);
    const Utils::Json::JsonValue document(file);
    if (!document.WasParseSuccessful())
    {
        KIV_LOGSTREAM_ERROR(SSO_CREDENTIALS_PROVIDER_LOG_TAG, "Failed to parse token file: " << path);
        return std::string();
    }
    const Utils::Json::JsonView root = document.View();
    const std::string accessToken = root.GetString("accessToken");
    const std::string expiresAtText = root.GetString("expiresAt");
    const Utils::DateTime expiresAt(expiresAtText, Utils::DateFormat::ISO_8601);
    KIV_LOGSTREAM_TRACE(SSO_CREDENTIALS_PROVIDER_LOG_TAG,
                        "The token file's expiresAt reads \"" << expiresAtText << "\"");
    if (!accessToken.empty() && expiresAt.WasParseSuccessful())
    {
        m_expiresAt = expiresAt;
        return accessToken;
    }
    KIV_LOGSTREAM_ERROR(SSO_CREDENTIALS_PROVIDER_LOG_TAG,
                        "The SSO session associated with this profile has expired or is otherwise invalid. To refresh "
                        "this SSO session run kiv sso login with the corresponding profile.");
    KIV_LOGSTREAM_TRACE(SSO_CREDENTIALS_PROVIDER_LOG_TAG,
                        "Token cache file failed because "
                            << (accessToken.empty() ? "AccessToken was empty " : "failed to parse expiration"));
    return std::string();
}
} // namespace Auth
} // namespace Kiv
