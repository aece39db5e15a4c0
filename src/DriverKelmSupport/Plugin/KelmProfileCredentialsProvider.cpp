// KelmProfileCredentialsProvider: the lookup of a profile in the two files, the chain of role profiles with its loop
// and length limits, and the four kinds of profile.
#include "DriverKelmSupport/Plugin/KelmProfileCredentialsProvider.h"

#include "DriverKelmSupport/Core/KelmLogging.h"
#include "DriverKelmSupport/Core/KelmProfileConfigLoader.h"
#include "DriverKelmSupport/Core/KelmUtils.h"
#include "DriverKelmSupport/Plugin/KelmPluginCredentialsProvider.h"
#include "DriverKelmSupport/Plugin/KelmPluginFactory.h"
#include "DriverKelmSupport/Plugin/KelmVrelClientSettings.h"
#include "Support/ovrin_wstring.h"
#include "kiv-sdk-core/auth/ProcessCredentialsProvider.h"
#include "kiv-sdk-core/auth/SimpleKIVCredentialsProvider.h"
#include "kiv-sdk-core/client/ClientConfiguration.h"
#include "kiv-sdk-core/platform/Environment.h"
#include "kiv-sdk-core/utils/DateTime.h"
#include "kiv-vrel/VrelClient.h"
#include "kiv-vrel/model/AssumeRoleRequest.h"

namespace Ovrin
{
namespace DriverKelmSupport
{
namespace
{
constexpr char PROFILE_LOG_CLASS[] = "KelmProfileCredentialsProvider";
constexpr long PROFILE_REFRESH_MS = 300000; // the base's interval; its own reading is never used
constexpr char DEFAULT_PROFILE_VARIABLE[] = "KIV_DEFAULT_PROFILE";
constexpr char DEFAULT_PROFILE[] = "default";
constexpr char KEY_PLUGIN_NAME[] = "plugin_name";
constexpr char KEY_CREDENTIAL_PROCESS[] = "credential_process";
constexpr char GENERATED_SESSION_PREFIX[] = "odbc-";
/// The names one provider may load: the 102nd distinct one is refused.
constexpr std::size_t MAX_CHAINED_PROFILES = 101;

constexpr char PROFILE_LOOP[] = "Chained profiles loop, please update profile settings.";
constexpr char TOO_MANY_PROFILES[] = "Maximum chained profiles reached, please update profile settings.";
constexpr char NO_PROFILE[] = "No KIV profile found: ";

std::string InitialProfileName(const std::string& in_configured)
{
    if (!in_configured.empty())
        return in_configured;
    const std::string fromEnvironment = Kiv::Environment::GetEnv(DEFAULT_PROFILE_VARIABLE);
    return fromEnvironment.empty() ? DEFAULT_PROFILE : fromEnvironment;
}

/// The profile of that name, reading the file first while none of its profiles is known; null when not found.
const KelmProfile* Find(KelmConfigFileProfileConfigLoader& io_loader, const std::string& in_name)
{
    if (io_loader.GetProfiles().empty())
        io_loader.Load();
    const auto found = io_loader.GetProfiles().find(in_name);
    return io_loader.GetProfiles().end() == found ? nullptr : &found->second;
}
} // namespace

KelmProfileCredentialsProvider::KelmProfileCredentialsProvider(Support::ILogger* in_log,
                                                               const KelmConfiguration& in_config)
    : ProfileConfigFileKIVCredentialsProvider(in_config.GetProfileName().c_str(), PROFILE_REFRESH_MS), m_log(in_log),
      m_config(in_config), m_profileName(InitialProfileName(in_config.GetProfileName())),
      m_configFileLoader(
          std::make_shared<KelmConfigFileProfileConfigLoader>(Kiv::Auth::GetConfigProfileFilename(), true)),
      m_credentialsFileLoader(std::make_shared<KelmConfigFileProfileConfigLoader>(
          Kiv::Auth::ProfileConfigFileKIVCredentialsProvider::GetCredentialsProfileFilename(), false)),
      m_cachedCredentials(std::string(), std::string(), std::string())
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, PROFILE_LOG_CLASS, "KelmProfileCredentialsProvider");
}

KelmProfileCredentialsProvider::~KelmProfileCredentialsProvider()
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, PROFILE_LOG_CLASS, "~KelmProfileCredentialsProvider");
}

Kiv::Auth::KIVCredentials KelmProfileCredentialsProvider::GetKIVCredentials()
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, PROFILE_LOG_CLASS, "GetKIVCredentials");
    if (CanUseCachedKivCredentials())
        return m_cachedCredentials.GetKIVCredentials();
    const Kiv::Auth::KIVCredentials credentials = GetKIVCredentials(m_profileName);
    m_cachedCredentials.SetKIVCredentials(credentials);
    return credentials;
}

bool KelmProfileCredentialsProvider::CanUseCachedKivCredentials() const
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, PROFILE_LOG_CLASS, "CanUseCachedKivCredentials");
    return !m_cachedCredentials.GetAccessId().empty() && !m_cachedCredentials.GetSecretKey().empty();
}

void KelmProfileCredentialsProvider::GetConnectionSettings(KelmCredentials& out_credentials)
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, PROFILE_LOG_CLASS, "GetConnectionSettings");
    GetKIVCredentials();
    CopyDatabaseSettings(m_cachedCredentials, out_credentials);
}

Kiv::Auth::KIVCredentials KelmProfileCredentialsProvider::GetKIVCredentials(const std::string& in_profileName)
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, PROFILE_LOG_CLASS, "GetKIVCredentials");
    const KelmProfile profile = LoadProfile(in_profileName);
    const std::string pluginName = profile.GetValue(KEY_PLUGIN_NAME);
    const std::string credentialProcess = profile.GetValue(KEY_CREDENTIAL_PROCESS);

    if (!pluginName.empty())
    {
        OVRIN_LOG_DEBUG(m_log, KELM_LOG_NAMESPACE, PROFILE_LOG_CLASS, "GetKIVCredentials",
                        "Using plugin based profile: %s", pluginName.c_str());
        Support::ovrin_wstring name = Support::ovrin_wstring::CreateFromUTF8(pluginName);
        name.Trim();
        // The profile's pairs are the plug-in's first arguments; without a region of the connection its token
        // service is the profile's region's.
        KelmConfiguration config = m_config;
        if (config.GetRegion().empty() && !profile.GetRegion().empty())
            config.SetRegion(profile.GetRegion());
        const std::unique_ptr<KelmPluginCredentialsProvider> plugin =
            KelmPluginFactory::CreatePlugin(name, m_log, config, profile.GetAllKeyValPairs());
        if (!plugin)
            KelmUtils::ThrowConnectionError("Plugin " + pluginName + " is not supported.");
        plugin->GetConnectionSettings(m_cachedCredentials);
        return plugin->GetKIVCredentials();
    }
    if (!profile.GetRoleQox().empty())
    {
        OVRIN_LOG_DEBUG(m_log, KELM_LOG_NAMESPACE, PROFILE_LOG_CLASS, "GetKIVCredentials",
                        "Using role based profile: %s", profile.GetRoleQox().c_str());
        const Kiv::Auth::KIVCredentials source = GetKIVCredentials(profile.GetSourceProfile());
        return AssumeRole(profile.GetRoleQox(), profile.GetRoleSessionName(),
                          std::make_shared<Kiv::Auth::SimpleKIVCredentialsProvider>(source), profile.GetRegion());
    }
    if (!credentialProcess.empty())
    {
        OVRIN_LOG_DEBUG(m_log, KELM_LOG_NAMESPACE, PROFILE_LOG_CLASS, "GetKIVCredentials",
                        "Using credential process based profile: %s", credentialProcess.c_str());
        // The command this profile's reading found, run and read by the SDK's process provider: its own reading of
        // the config file takes only "[profile name]" sections, and a "[name]" section would run nothing.
        return Kiv::Auth::GetCredentialsFromProcess(credentialProcess);
    }
    return profile.GetCredentials();
}

KelmProfile KelmProfileCredentialsProvider::LoadProfile(const std::string& in_profileName)
{
    if (m_visitedProfiles.count(in_profileName))
        KelmUtils::ThrowConnectionError(PROFILE_LOOP);
    if (m_visitedProfiles.size() >= MAX_CHAINED_PROFILES)
        KelmUtils::ThrowConnectionError(TOO_MANY_PROFILES);
    m_visitedProfiles.insert(in_profileName);
    OVRIN_LOG_DEBUG(m_log, KELM_LOG_NAMESPACE, PROFILE_LOG_CLASS, "LoadProfile", "Loading profile: %s",
                    in_profileName.c_str());
    // The credentials file wins when both hold the name.
    const KelmProfile* found = Find(*m_credentialsFileLoader, in_profileName);
    if (nullptr == found)
        found = Find(*m_configFileLoader, in_profileName);
    if (nullptr == found)
        KelmUtils::ThrowConnectionError(NO_PROFILE + in_profileName);
    return *found;
}

Kiv::Auth::KIVCredentials
KelmProfileCredentialsProvider::AssumeRole(const std::string& in_roleQox, const std::string& in_roleSessionName,
                                           const std::shared_ptr<Kiv::Auth::KIVCredentialsProvider>& in_source,
                                           const std::string& in_region)
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, PROFILE_LOG_CLASS, "AssumeRole");
    const Kiv::Client::ClientConfiguration configuration =
        KelmVrelClientSettings::Make(m_log, m_config, KelmVrelClientSettings::Scope::COMMON, in_region);
    const Kiv::Vrel::VrelClient client(in_source, configuration);
    Kiv::Vrel::Model::AssumeRoleRequest request;
    request.SetRoleQox(in_roleQox);
    request.SetRoleSessionName(!in_roleSessionName.empty()
                                   ? in_roleSessionName
                                   : GENERATED_SESSION_PREFIX + std::to_string(Kiv::Utils::DateTime::Now().Millis()));
    OVRIN_LOG_DEBUG(m_log, KELM_LOG_NAMESPACE, PROFILE_LOG_CLASS, "AssumeRole",
                    "Calling client.AssumeRole with role_qox: %s and role_session_name: %s",
                    request.GetRoleQox().c_str(), request.GetRoleSessionName().c_str());
    const auto outcome = client.AssumeRole(request);
    if (!outcome.IsSuccess())
        KelmUtils::ThrowConnectionError(outcome.GetError().GetExceptionName() + ": " + outcome.GetError().GetMessage());
    const auto& result = outcome.GetResult().GetCredentials();
    return Kiv::Auth::KIVCredentials(result.GetAccessKeyId(), result.GetSecretAccessKey(), result.GetSessionToken());
}
} // namespace DriverKelmSupport
} // namespace Ovrin
