// The single-sign-on bearer token: the cache file's reading, its refresh at the OIDC endpoint and its rewriting.
#include "kiv-sdk-core/auth/SSOBearerTokenProvider.h"

#include "kiv-sdk-core/auth/ProfileConfigFileKIVCredentialsProvider.h"
#include "kiv-sdk-core/client/ClientConfiguration.h"
#include "kiv-sdk-core/config/ConfigAndCredentialsCacheManager.h"
#include "kiv-sdk-core/internal/SSOCredentialsClient.h"
#include "kiv-sdk-core/utils/HashingUtils.h"
#include "kiv-sdk-core/utils/json/JsonSerializer.h"
#include "kiv-sdk-core/utils/logging/LogMacros.h"

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

namespace Kiv
{
namespace Auth
{
namespace
{
const char* const SSO_BEARER_TOKEN_PROVIDER_LOG_TAG = "SSOBearerTokenProvider";
const char* const SSO_GRANT_TYPE = "refresh_token";
const auto REFRESH_WINDOW = std::chrono::milliseconds(600000);     // refreshed from this long before expiry
const auto REFRESH_ATTEMPT_GAP = std::chrono::milliseconds(30000); // at most one refresh attempt per this long
const char* const CACHE_TIME_FORMAT = "%Y-%m-%dT%H:%M:%SZ";

// The time of a cache-file key; the epoch when absent or unparsable.
Utils::DateTime CacheTime(const Utils::Json::JsonView& root, const char* key)
{
    const Utils::DateTime time(root.GetString(key), Utils::DateFormat::ISO_8601);
    return time.WasParseSuccessful() ? time : Utils::DateTime();
}

// Writes the whole text to the descriptor; false on any short or failed write.
bool WriteAll(int descriptor, const std::string& text)
{
    size_t written = 0;
    while (written < text.size())
    {
        const ssize_t n = write(descriptor, text.data() + written, text.size() - written);
        if (n <= 0)
            return false;
        written += static_cast<size_t>(n);
    }
    return true;
}
} // namespace

SSOBearerTokenProvider::SSOBearerTokenProvider(const std::string& profile,
                                               std::shared_ptr<const Client::ClientConfiguration> config)
    : m_profileToUse(profile),
      m_config(config ? std::move(config) : std::make_shared<const Client::ClientConfiguration>()), m_token(),
      m_lastUpdateAttempt(0LL)
{
    KIV_LOGSTREAM_INFO(SSO_BEARER_TOKEN_PROVIDER_LOG_TAG,
                       "Setting sso bearerToken provider to read config from " << m_profileToUse);
}

SSOBearerTokenProvider::~SSOBearerTokenProvider() = default;

std::string SSOBearerTokenProvider::CacheFilePath(const std::string& hashedName)
{
    return ProfileConfigFileKIVCredentialsProvider::GetProfileDirectory() + "/sso/cache/" +
           Utils::HashingUtils::HexEncode(Utils::HashingUtils::CalculateSHA1(hashedName)) + ".json";
}

KIVBearerToken SSOBearerTokenProvider::GetKIVBearerToken()
{
    Utils::Threading::ReaderLockGuard guard(m_reloadLock);
    if (m_token.GetToken().empty())
        Reload();
    const Utils::DateTime now = Utils::DateTime::Now();
    if (!m_token.GetToken().empty() && now >= m_token.GetExpiration() - REFRESH_WINDOW &&
        m_lastUpdateAttempt + REFRESH_ATTEMPT_GAP < now)
    {
        guard.UpgradeToWriterLock();
        RefreshFromSso();
    }
    if (!m_token.GetToken().empty() && m_token.GetExpiration() > Utils::DateTime::Now())
        return m_token;
    KIV_LOGSTREAM_ERROR(SSO_BEARER_TOKEN_PROVIDER_LOG_TAG, "SSOBearerTokenProvider is unable to provide a token");
    return KIVBearerToken(std::string(), Utils::DateTime(0LL));
}

void SSOBearerTokenProvider::Reload()
{
    CachedSsoToken cached;
    LoadAccessTokenFile(cached);
    if (cached.accessToken.empty())
    {
        KIV_LOGSTREAM_TRACE(SSO_BEARER_TOKEN_PROVIDER_LOG_TAG, "Access token for SSO not available");
        return;
    }
    m_token = KIVBearerToken(cached.accessToken, cached.expiresAt);
    if (cached.expiresAt < Utils::DateTime::Now())
    {
        KIV_LOGSTREAM_ERROR(SSO_BEARER_TOKEN_PROVIDER_LOG_TAG,
                            "Cached Token is already expired at " << cached.expiresAt.ToGmtString(CACHE_TIME_FORMAT));
    }
}

void SSOBearerTokenProvider::RefreshFromSso()
{
    m_lastUpdateAttempt = Utils::DateTime::Now();
    // Another process may have renewed the file meanwhile: its current contents are the ones refreshed and kept.
    CachedSsoToken cached;
    if (!LoadAccessTokenFile(cached))
        return;
    if (!m_client)
        m_client = MakeUnique<Internal::SSOCredentialsClient>(SSO_BEARER_TOKEN_PROVIDER_LOG_TAG, *m_config,
                                                              Http::Scheme::HTTPS, cached.region);
    Internal::SSOCreateTokenRequest request;
    request.clientId = cached.clientId;
    request.clientSecret = cached.clientSecret;
    request.grantType = SSO_GRANT_TYPE;
    request.refreshToken = cached.refreshToken;
    const Internal::SSOCreateTokenResult result = m_client->CreateToken(request);
    // A failed refresh leaves the shared file exactly as the login tool wrote it.
    if (result.accessToken.empty())
        return;
    cached.accessToken = result.accessToken;
    cached.expiresAt = Utils::DateTime::Now() + std::chrono::milliseconds(result.expiresIn * 1000);
    if (!result.refreshToken.empty())
        cached.refreshToken = result.refreshToken;
    if (WriteAccessTokenFile(cached))
        m_token = KIVBearerToken(cached.accessToken, cached.expiresAt);
}

bool SSOBearerTokenProvider::LoadAccessTokenFile(CachedSsoToken& token) const
{
    const Config::Profile profile = Config::GetCachedConfigProfile(m_profileToUse);
    if (!profile.IsSsoSessionSet())
    {
        KIV_LOGSTREAM_ERROR(SSO_BEARER_TOKEN_PROVIDER_LOG_TAG,
                            "SSOBearerTokenProvider set to use a profile "
                                << m_profileToUse << " without a sso_session. Unable to load cached token.");
        return false;
    }
    const std::string path = CacheFilePath(profile.GetSsoSession().GetName());
    KIV_LOGSTREAM_DEBUG(SSO_BEARER_TOKEN_PROVIDER_LOG_TAG, "Preparing to load token from: " << path);
    std::ifstream file(path, std::ios::in | std::ios::binary);
    if (!file.is_open())
    {
        KIV_LOGSTREAM_INFO(SSO_BEARER_TOKEN_PROVIDER_LOG_TAG, "Unable to open token file on path: " << path);
        return false;
    }
    KIV_LOGSTREAM_DEBUG(SSO_BEARER_TOKEN_PROVIDER_LOG_TAG, "Reading content from token file: " << path);
    const Utils::Json::JsonValue document(file);
    if (!document.WasParseSuccessful())
    {
        KIV_LOGSTREAM_ERROR(SSO_BEARER_TOKEN_PROVIDER_LOG_TAG, "Failed to parse token file: " << path);
        return false;
    }
    const Utils::Json::JsonView root = document.View();
    token.accessToken = root.GetString("accessToken");
    token.expiresAt = CacheTime(root, "expiresAt");
    token.refreshToken = root.GetString("refreshToken");
    token.clientId = root.GetString("clientId");
    token.clientSecret = root.GetString("clientSecret");
    token.registrationExpiresAt = CacheTime(root, "registrationExpiresAt");
    token.region = root.GetString("region");
    token.startUrl = root.GetString("startUrl");
    return true;
}

bool SSOBearerTokenProvider::WriteAccessTokenFile(const CachedSsoToken& token) const
{
    const Config::Profile profile = Config::GetCachedConfigProfile(m_profileToUse);
    if (!profile.IsSsoSessionSet())
    {
        KIV_LOGSTREAM_ERROR(SSO_BEARER_TOKEN_PROVIDER_LOG_TAG,
                            "SSOBearerTokenProvider set to use a profile "
                                << m_profileToUse << " without a sso_session. Unable to write a cached token.");
        return false;
    }
    const std::string path = CacheFilePath(profile.GetSsoSession().GetName());
    KIV_LOGSTREAM_DEBUG(SSO_BEARER_TOKEN_PROVIDER_LOG_TAG, "Preparing to write token to: " << path);

    Utils::Json::JsonValue document;
    const auto withText = [&document](const char* key, const std::string& value)
    {
        if (!value.empty())
            document.WithString(key, value);
    };
    const auto withTime = [&document](const char* key, const Utils::DateTime& value)
    {
        if (value.Millis() != 0)
            document.WithString(key, value.ToGmtString(CACHE_TIME_FORMAT));
    };
    withText("accessToken", token.accessToken);
    withTime("expiresAt", token.expiresAt);
    withText("refreshToken", token.refreshToken);
    withText("clientId", token.clientId);
    withText("clientSecret", token.clientSecret);
    withTime("registrationExpiresAt", token.registrationExpiresAt);
    withText("region", token.region);
    withText("startUrl", token.startUrl);

    // The file holds tokens and a client secret: a new file of mode 0600 (mkstemp's) beside it, renamed over it once
    // written whole, so that no reader ever sees it truncated or half written.
    std::string temporary = path + ".XXXXXX";
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0)
    {
        KIV_LOGSTREAM_INFO(SSO_BEARER_TOKEN_PROVIDER_LOG_TAG,
                           "Unable to open token file on path for writing: " << path);
        return false;
    }
    KIV_LOGSTREAM_DEBUG(SSO_BEARER_TOKEN_PROVIDER_LOG_TAG, "Writing content to token file: " << path);
    const bool written = WriteAll(descriptor, document.View().WriteReadable(true)) && fsync(descriptor) == 0;
    const bool closed = close(descriptor) == 0;
    if (!written || !closed || rename(temporary.c_str(), path.c_str()) != 0)
    {
        unlink(temporary.c_str());
        KIV_LOGSTREAM_INFO(SSO_BEARER_TOKEN_PROVIDER_LOG_TAG, "Unable to write token file on path: " << path);
        return false;
    }
    return true;
}
} // namespace Auth
} // namespace Kiv
