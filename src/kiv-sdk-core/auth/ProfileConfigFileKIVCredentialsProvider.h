// Where the shared config and credentials files are, which profile is current, and the provider that serves the keys
// of one profile of the credentials file, re-reading the file at a fixed interval.
#pragma once

#include "kiv-sdk-core/auth/KIVCredentialsProvider.h"
#include "kiv-sdk-core/config/KIVConfigFileProfileConfigLoader.h"

#include <cstdint>
#include <string>

namespace Kiv
{
namespace Auth
{
/// KIV_CONFIG_FILE when set, else the home directory + ".kiv/config".
std::string GetConfigProfileFilename();
/// KIV_DEFAULT_PROFILE when set, else KIV_PROFILE when set, else "default"; unchanged, neither trimmed nor checked.
std::string GetConfigProfileName();

class ProfileConfigFileKIVCredentialsProvider : public KIVCredentialsProvider
{
public:
    /// The current profile (GetConfigProfileName). Nothing is read yet.
    explicit ProfileConfigFileKIVCredentialsProvider(long refreshRateMs = REFRESH_THRESHOLD);
    ProfileConfigFileKIVCredentialsProvider(const char* profile, long refreshRateMs);

    /// The profile's keys, re-reading the credentials file first once more than the interval has passed since the
    /// last read; empty credentials when the file or the profile is missing.
    KIVCredentials GetKIVCredentials() override;

    /// KIV_SHARED_CREDENTIALS_FILE when set, else the home directory + ".kiv/credentials".
    static std::string GetCredentialsProfileFilename();
    /// The credentials file's path up to its last "/"; "" when it has none.
    static std::string GetProfileDirectory();

    /// The reload interval the system's callers pass: 5 minutes.
    static constexpr long REFRESH_THRESHOLD = 300000;

protected:
    /// Reads the credentials file; the interval starts again whether or not the read succeeded.
    void Reload() override;

private:
    void RefreshIfExpired();

    std::string m_profileName;
    Config::KIVConfigFileProfileConfigLoader m_credentialsLoader;
    int64_t m_reloadIntervalMs;
};
} // namespace Auth
} // namespace Kiv
