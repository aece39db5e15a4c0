// Role credentials from the single-sign-on portal for the current profile's account and role, with the access token
// of its sso-session (through a bearer-token provider) or, for an older profile, from the cache file named by its
// start URL. Kept until the instant they expire.
#pragma once

#include "kiv-sdk-core/Memory.h"
#include "kiv-sdk-core/auth/KIVCredentialsProvider.h"
#include "kiv-sdk-core/auth/SSOBearerTokenProvider.h"
#include "kiv-sdk-core/utils/DateTime.h"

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
class SSOCredentialsProvider : public KIVCredentialsProvider
{
public:
    /// Nothing is read yet. A null configuration gets HTTPS and a retry of TooManyRequestsException, at most 3 times
    /// with a scale factor of 25.
    SSOCredentialsProvider(const std::string& profile, std::shared_ptr<const Client::ClientConfiguration> config);
    ~SSOCredentialsProvider() override;

    KIVCredentials GetKIVCredentials() override;

protected:
    /// Gets the access token and, when it is valid, asks the portal through a new client; the answer replaces the
    /// credentials, also when empty.
    void Reload() override;

private:
    void RefreshIfExpired();
    /// An older profile's cache file: the token when it and its "expiresAt" are usable (then m_expiresAt is set).
    std::string LoadAccessTokenFile(const std::string& path);

    UniquePtr<Internal::SSOCredentialsClient> m_client;
    KIVCredentials m_credentials;
    std::string m_profileToUse;
    std::string m_ssoRegion;
    Utils::DateTime m_expiresAt;
    SSOBearerTokenProvider m_bearerTokenProvider;
    std::shared_ptr<const Client::ClientConfiguration> m_config;
};
} // namespace Auth
} // namespace Kiv
