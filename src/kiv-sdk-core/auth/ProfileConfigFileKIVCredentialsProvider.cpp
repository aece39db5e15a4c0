// The locations of the shared files, the current profile, and the provider over one profile of the credentials file.
#include "kiv-sdk-core/auth/ProfileConfigFileKIVCredentialsProvider.h"

#include "kiv-sdk-core/platform/Environment.h"
#include "kiv-sdk-core/platform/FileSystem.h"
#include "kiv-sdk-core/utils/logging/LogMacros.h"

namespace Kiv
{
namespace Auth
{
namespace
{
const char* const PROFILE_PROVIDER_LOG_TAG = "ProfileConfigFileKIVCredentialsProvider";
const char* const PROFILE_DIRECTORY = ".kiv";
const char* const DEFAULT_CONFIG_FILE = "config";
const char* const DEFAULT_CREDENTIALS_FILE = "credentials";

// The variable's value, else the home directory + ".kiv/" + the file name.
std::string SharedFilePath(const char* variable, const char* fileName)
{
    std::string path = Environment::GetEnv(variable);
    if (!path.empty())
        return path;
    return FileSystem::GetHomeDirectory() + PROFILE_DIRECTORY + FileSystem::PATH_DELIM + fileName;
}
} // namespace

std::string GetConfigProfileFilename()
{
    return SharedFilePath("KIV_CONFIG_FILE", DEFAULT_CONFIG_FILE);
}

std::string GetConfigProfileName()
{
    for (const char* variable : {"KIV_DEFAULT_PROFILE", "KIV_PROFILE"})
    {
        std::string profile = Environment::GetEnv(variable);
        if (!profile.empty())
            return profile;
    }
    return "default";
}

ProfileConfigFileKIVCredentialsProvider::ProfileConfigFileKIVCredentialsProvider(long refreshRateMs)
    : ProfileConfigFileKIVCredentialsProvider(GetConfigProfileName().c_str(), refreshRateMs)
{
}

ProfileConfigFileKIVCredentialsProvider::ProfileConfigFileKIVCredentialsProvider(const char* profile,
                                                                                 long refreshRateMs)
    : m_profileName(profile != nullptr ? profile : ""), m_credentialsLoader(GetCredentialsProfileFilename(), false),
      m_reloadIntervalMs(refreshRateMs)
{
    KIV_LOGSTREAM_INFO(PROFILE_PROVIDER_LOG_TAG, "Setting provider to read credentials from "
                                                     << GetCredentialsProfileFilename() << " for credentials file"
                                                     << " and " << GetConfigProfileFilename() << " for the config file "
                                                     << ", for use with profile " << m_profileName);
}

KIVCredentials ProfileConfigFileKIVCredentialsProvider::GetKIVCredentials()
{
    RefreshIfExpired();
    Utils::Threading::ReaderLockGuard guard(m_credentialsLock);
    const auto& profiles = m_credentialsLoader.GetProfiles();
    auto found = profiles.find(m_profileName);
    return found != profiles.end() ? found->second.GetCredentials() : KIVCredentials();
}

std::string ProfileConfigFileKIVCredentialsProvider::GetCredentialsProfileFilename()
{
    return SharedFilePath("KIV_SHARED_CREDENTIALS_FILE", DEFAULT_CREDENTIALS_FILE);
}

std::string ProfileConfigFileKIVCredentialsProvider::GetProfileDirectory()
{
    std::string credentialsFile = GetCredentialsProfileFilename();
    size_t lastSeparator = credentialsFile.rfind(FileSystem::PATH_DELIM);
    return lastSeparator == std::string::npos ? std::string() : credentialsFile.substr(0, lastSeparator);
}

void ProfileConfigFileKIVCredentialsProvider::Reload()
{
    m_credentialsLoader.Load();
    KIVCredentialsProvider::Reload();
}

void ProfileConfigFileKIVCredentialsProvider::RefreshIfExpired()
{
    Utils::Threading::ReaderLockGuard guard(m_credentialsLock);
    if (!IsTimeToRefresh(m_reloadIntervalMs))
        return;
    guard.UpgradeToWriterLock();
    // Another thread may have reloaded between the two sides of the lock.
    if (IsTimeToRefresh(m_reloadIntervalMs))
        Reload();
}
} // namespace Auth
} // namespace Kiv
