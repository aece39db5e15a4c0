// KelmProfileCredentialsProvider: cloud credentials from a named profile of the cloud SDK's shared files: a plug-in
// the profile names, a role assumed with the keys of a source profile (a chain), a credential process, or static keys.
#pragma once

#include "DriverKelmSupport/Core/KelmConfiguration.h"
#include "DriverKelmSupport/Core/KelmConnectionSettingsSource.h"
#include "DriverKelmSupport/Core/KelmCredentials.h"
#include "kiv-sdk-core/auth/ProfileConfigFileKIVCredentialsProvider.h"

#include <memory>
#include <set>
#include <string>

namespace Ovrin
{
namespace Support
{
class ILogger;
}

namespace DriverKelmSupport
{
class KelmConfigFileProfileConfigLoader;
class KelmProfile;

/// One provider resolves its profile chain once: every name it loads is remembered for its life, so a name seen
/// again, also by a later resolution, is a loop. Takes no lock: one provider serves one connecting thread. Every
/// failure of its own is the layer's connection error; those of a plug-in, the process provider and the cloud SDK
/// pass unchanged, and no credentials are cached after any.
class KelmProfileCredentialsProvider : public Kiv::Auth::ProfileConfigFileKIVCredentialsProvider,
                                       public KelmConnectionSettingsSource
{
public:
    /// The profile of "profile_name", else of KIV_DEFAULT_PROFILE when it is set and not empty, else "default"; the
    /// two files of the cloud SDK's paths, read on first use. in_log may be null.
    KelmProfileCredentialsProvider(Support::ILogger* in_log, const KelmConfiguration& in_config);
    ~KelmProfileCredentialsProvider() override;

    /// The cached credentials while they can be used; otherwise the profile's, cached.
    Kiv::Auth::KIVCredentials GetKIVCredentials() override;

    /// True exactly when the cached access key id and secret key are both non-empty; no expiration is consulted.
    bool CanUseCachedKivCredentials() const;

    /// Runs GetKIVCredentials, then copies the database settings a plug-in profile obtained (none for any other
    /// kind of profile).
    void GetConnectionSettings(KelmCredentials& out_credentials) override;

private:
    /// By the profile's kind, in this order: its plug-in, its role (the source profile's credentials resolved
    /// first), its credential process, its own keys.
    Kiv::Auth::KIVCredentials GetKIVCredentials(const std::string& in_profileName);

    /// The profile of the credentials file, else of the config file; raises "Chained profiles loop, please update
    /// profile settings." for a name loaded before, "Maximum chained profiles reached, please update profile
    /// settings." once 101 names were loaded, and "No KIV profile found: " with the name.
    KelmProfile LoadProfile(const std::string& in_profileName);

    /// A signed AssumeRole with the source's credentials, to the token service of the connection's region, else of
    /// in_region (the role profile's); the session name "odbc-" and the time in milliseconds when none is given. A
    /// refusal raises "<exception name>: <message>".
    Kiv::Auth::KIVCredentials AssumeRole(const std::string& in_roleQox, const std::string& in_roleSessionName,
                                         const std::shared_ptr<Kiv::Auth::KIVCredentialsProvider>& in_source,
                                         const std::string& in_region);

    Support::ILogger* m_log;
    const KelmConfiguration m_config;
    std::string m_profileName;
    std::shared_ptr<KelmConfigFileProfileConfigLoader> m_configFileLoader;
    std::shared_ptr<KelmConfigFileProfileConfigLoader> m_credentialsFileLoader;
    KelmCredentials m_cachedCredentials;
    std::set<std::string> m_visitedProfiles;
};
} // namespace DriverKelmSupport
} // namespace Ovrin
