// The single-sign-on access token of a profile's sso-session, read from the token cache file that the login tool
// writes, refreshed at the OIDC endpoint from 10 minutes before it expires (at most every 30 s), and written back.
#pragma once

#include "kiv-sdk-core/Memory.h"
#include "kiv-sdk-core/auth/KIVBearerTokenProviderBase.h"
#include "kiv-sdk-core/utils/DateTime.h"
#include "kiv-sdk-core/utils/threading/ReaderWriterLock.h"

#include <memory>
#include <string>

namespace Kiv
{
namespace Client
{
struct ClientConfiguration;
} // namespace Client

namespace Internal
{
class SSOCredentialsClient;
} // namespace Internal

namespace Auth
{
class SSOBearerTokenProvider : public KIVBearerTokenProviderBase
{
public:
    /// One token cache file in memory; unknown keys of the file are not kept.
    struct CachedSsoToken
    {
        std::string accessToken;
        Utils::DateTime expiresAt;
        std::string refreshToken;
        std::string clientId;
        std::string clientSecret;
        Utils::DateTime registrationExpiresAt;
        std::string region;
        std::string startUrl;
    };

    /// Nothing is read yet; a null configuration gets a default one of the provider's own.
    SSOBearerTokenProvider(const std::string& profile, std::shared_ptr<const Client::ClientConfiguration> config);
    ~SSOBearerTokenProvider() override;

    /// Not for concurrent callers: the single-sign-on credentials provider calls it under its own writer lock.
    KIVBearerToken GetKIVBearerToken() override;

    /// The cache file of an sso-session: the profile directory, "/sso/cache/", the SHA-1 of the name in lower-case
    /// hexadecimal, ".json".
    static std::string CacheFilePath(const std::string& hashedName);

private:
    void Reload();
    void RefreshFromSso();
    /// False when the profile has no sso-session or the file cannot be read or parsed.
    bool LoadAccessTokenFile(CachedSsoToken& token) const;
    /// Through a new file of mode 0600 beside the cache file, renamed over it: the old file stays whole until then.
    bool WriteAccessTokenFile(const CachedSsoToken& token) const;

    UniquePtr<Internal::SSOCredentialsClient> m_client;
    std::string m_profileToUse;
    std::shared_ptr<const Client::ClientConfiguration> m_config;
    KIVBearerToken m_token;
    Utils::DateTime m_lastUpdateAttempt;
    mutable Utils::Threading::ReaderWriterLock m_reloadLock;
};
} // namespace Auth
} // namespace Kiv
