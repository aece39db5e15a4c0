// KelmCredentialsProvider: the base of every identity-provider plug-in: a cloud credentials provider with a cache
// that lives as long as the provider, the database user, groups and flags of a login, and the check of login URLs.
#pragma once

#include "DriverKelmSupport/Core/KelmConfiguration.h"
#include "DriverKelmSupport/Core/KelmConnectionSettingsSource.h"
#include "DriverKelmSupport/Core/KelmCredentials.h"
#include "kiv-sdk-core/auth/KIVCredentialsProvider.h"

#include <string>

namespace Ovrin
{
namespace Support
{
class ILogger;
}

namespace DriverKelmSupport
{
/// Takes no lock: one provider serves one connecting thread. Subclasses log in from GetKIVCredentials and fill the
/// cache; this class never logs in.
class KelmCredentialsProvider : public Kiv::Auth::KIVCredentialsProvider, public KelmConnectionSettingsSource
{
public:
    /// in_log may be null. The configuration is copied whole.
    KelmCredentialsProvider(Support::ILogger* in_log, const KelmConfiguration& in_config);
    ~KelmCredentialsProvider() override;

    /// The cached cloud credentials while they can be used, else empty ones (never expiring).
    Kiv::Auth::KIVCredentials GetKIVCredentials() override;

    /// Runs GetKIVCredentials (a subclass's login), then returns the whole cached record.
    virtual KelmCredentials GetKelmCredentials();

    /// True exactly when the cached access key id and secret key are both non-empty; no expiration is consulted.
    virtual bool CanUseCachedKivCredentials() const;

    /// Replaces the cached cloud credentials, expiration included; the database fields stay.
    virtual void SaveSettings(const Kiv::Auth::KIVCredentials& in_credentials);

    /// Runs GetKIVCredentials, then copies the cached database settings (CopyDatabaseSettings).
    void GetConnectionSettings(KelmCredentials& out_credentials) override;

    /// Returns when the whole URL is an https URL of the allowed characters (no trailing ? ! : , or .); otherwise
    /// raises the layer's connection error "LOGIN_URL is not a valid URL starting with https://.".
    void ValidateURL(const std::string& in_url) const;

protected:
    Support::ILogger* m_log;
    KelmConfiguration m_config;
    KelmCredentials m_cachedCredentials;
};
} // namespace DriverKelmSupport
} // namespace Ovrin
