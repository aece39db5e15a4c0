// The shared config and credentials files, parsed once at SDK start-up and kept for the SDK's life: config-file
// lookups under a reader lock, re-reads on request. One process-wide instance exists between start-up and shutdown.
#pragma once

#include "kiv-sdk-core/config/KIVConfigFileProfileConfigLoader.h"
#include "kiv-sdk-core/config/Profile.h"
#include "kiv-sdk-core/utils/threading/ReaderWriterLock.h"

#include <string>

namespace Kiv
{
namespace Config
{
class ConfigAndCredentialsCacheManager
{
public:
    /// Reads both files.
    ConfigAndCredentialsCacheManager();
    ConfigAndCredentialsCacheManager(const ConfigAndCredentialsCacheManager&) = delete;
    ConfigAndCredentialsCacheManager& operator=(const ConfigAndCredentialsCacheManager&) = delete;

    /// Re-read their file from the path the environment names now; lookups wait for the whole read.
    void ReloadCredentialsFile();
    void ReloadConfigFile();

    /// A copy of the config file's profile of that name (exact match), or an empty profile.
    Profile GetConfigProfile(const std::string& profileName) const;
    /// The key's value in the config file's profile of that name; "" when either is absent.
    std::string GetConfig(const std::string& profileName, const std::string& key) const;

private:
    mutable Utils::Threading::ReaderWriterLock m_credentialsFileLock;
    KIVConfigFileProfileConfigLoader m_credentialsFileLoader;
    mutable Utils::Threading::ReaderWriterLock m_configFileLock;
    KIVConfigFileProfileConfigLoader m_configFileLoader;
};

/// The process-wide instance; null before InitConfigAndCredentialsCacheManager and after the clean-up. Lookups go
/// through the two functions below, which answer with the empty value when it is null.
extern ConfigAndCredentialsCacheManager* s_configManager;

/// Creates the instance (reading both files) unless one exists.
void InitConfigAndCredentialsCacheManager();
/// Destroys the instance, if any, and leaves the pointer null.
void CleanupConfigAndCredentialsCacheManager();

/// The instance's GetConfigProfile; an empty profile when no instance exists.
Profile GetCachedConfigProfile(const std::string& profileName);
/// The instance's GetConfig; "" when no instance exists.
std::string GetCachedConfigValue(const std::string& profileName, const std::string& key);
/// The key's value in the default profile (GetConfigProfileName); "" when absent or no instance exists.
std::string GetCachedConfigValue(const std::string& key);
} // namespace Config
} // namespace Kiv
