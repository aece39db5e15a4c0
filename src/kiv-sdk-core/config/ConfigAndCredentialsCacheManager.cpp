// The cache of the shared config and credentials files, and its process-wide instance.
#include "kiv-sdk-core/config/ConfigAndCredentialsCacheManager.h"

#include "kiv-sdk-core/Memory.h"
#include "kiv-sdk-core/auth/ProfileConfigFileKIVCredentialsProvider.h"

namespace Kiv
{
namespace Config
{
ConfigAndCredentialsCacheManager* s_configManager = nullptr;

ConfigAndCredentialsCacheManager::ConfigAndCredentialsCacheManager()
    : m_credentialsFileLoader(Auth::ProfileConfigFileKIVCredentialsProvider::GetCredentialsProfileFilename(), false),
      m_configFileLoader(Auth::GetConfigProfileFilename(), true)
{
    ReloadCredentialsFile();
    ReloadConfigFile();
}

void ConfigAndCredentialsCacheManager::ReloadCredentialsFile()
{
    Utils::Threading::WriterLockGuard guard(m_credentialsFileLock);
    m_credentialsFileLoader.SetFileName(Auth::ProfileConfigFileKIVCredentialsProvider::GetCredentialsProfileFilename());
    m_credentialsFileLoader.Load();
}

void ConfigAndCredentialsCacheManager::ReloadConfigFile()
{
    Utils::Threading::WriterLockGuard guard(m_configFileLock);
    m_configFileLoader.SetFileName(Auth::GetConfigProfileFilename());
    m_configFileLoader.Load();
}

Profile ConfigAndCredentialsCacheManager::GetConfigProfile(const std::string& profileName) const
{
    Utils::Threading::ReaderLockGuard guard(m_configFileLock);
    const auto& profiles = m_configFileLoader.GetProfiles();
    auto found = profiles.find(profileName);
    return found != profiles.end() ? found->second : Profile();
}

std::string ConfigAndCredentialsCacheManager::GetConfig(const std::string& profileName, const std::string& key) const
{
    Utils::Threading::ReaderLockGuard guard(m_configFileLock);
    const auto& profiles = m_configFileLoader.GetProfiles();
    auto found = profiles.find(profileName);
    return found != profiles.end() ? found->second.GetValue(key) : std::string();
}

void InitConfigAndCredentialsCacheManager()
{
    if (s_configManager == nullptr)
        s_configManager = New<ConfigAndCredentialsCacheManager>("ConfigAndCredentialsCacheManager");
}

void CleanupConfigAndCredentialsCacheManager()
{
    Delete(s_configManager);
    s_configManager = nullptr;
}

Profile GetCachedConfigProfile(const std::string& profileName)
{
    return s_configManager != nullptr ? s_configManager->GetConfigProfile(profileName) : Profile();
}

std::string GetCachedConfigValue(const std::string& profileName, const std::string& key)
{
    return s_configManager != nullptr ? s_configManager->GetConfig(profileName, key) : std::string();
}

std::string GetCachedConfigValue(const std::string& key)
{
    return GetCachedConfigValue(Auth::GetConfigProfileName(), key);
}
} // namespace Config
} // namespace Kiv
