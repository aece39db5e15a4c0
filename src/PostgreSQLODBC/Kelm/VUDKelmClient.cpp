// VUDKelmClient: the cloud SDK's start and stop across clients, the TLS requirement, the choice of the credentials
// provider, the identity configuration and the login's dispatch to the credential requests.
#include "PostgreSQLODBC/Kelm/VUDKelmClient.h"

#include "DriverKelmSupport/Core/KelmConfiguration.h"
#include "DriverKelmSupport/Core/KelmFactory.h"
#include "DriverKelmSupport/Plugin/KelmBrowserAzureADOAuth2CredentialsProvider.h"
#include "DriverKelmSupport/Plugin/KelmPluginCredentialsProvider.h"
#include "DriverKelmSupport/Plugin/KelmProfileCredentialsProvider.h"
#include "PostgreSQLODBC/Core/VUDSettings.h"
#include "PostgreSQLODBC/Utils/VUDUtils.h"
#include "PostgreSQLODBC/VUDLogHelpers.h"
#include "PostgreSQLODBC/VUDMessageKeys.h"
#include "Support/LogAndOrTr4ce.h"
#include "Support/PlatformAbstraction/CriticalSection.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "kiv-sdk-core/Kiv.h"
#include "kiv-sdk-core/auth/KIVCredentialsProvider.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
using DriverKelmSupport::KelmConfiguration;
using DriverKelmSupport::KelmFactory;
using Support::ovrin_wstring;

namespace
{
constexpr char CLIENT_LOG_CLASS[] = "VUDKelmClient";

/// The process's live clients and the lock over them and over the SDK's start and stop, made on first use.
Support::CriticalSection& ClientCountLock()
{
    static Support::CriticalSection s_criticalSection;
    return s_criticalSection;
}
std::uint32_t s_kelmClientCount = 0;

std::string Narrow(const ovrin_wstring& in_text)
{
    return in_text.GetAsUTF8();
}

/// Trimmed and lower-cased by Unicode's rules, never the Turkic ones of a process locale.
std::string TrimmedLower(const std::string& in_text)
{
    ovrin_wstring text = ovrin_wstring::CreateFromUTF8(in_text);
    text.Trim();
    text.ToLower(ovrin_wstring::US_LOCALE);
    return text.GetAsUTF8();
}
} // namespace

VUDKelmClient::VUDKelmClient(const VUDSettings& in_settings, Support::ILogger* in_log,
                             const std::string& in_sdkLogPrefix)
    : m_settings(&in_settings), m_credentials("", "", ""), m_log(in_log), m_sdkLogPrefix(in_sdkLogPrefix)
{
    DS_LOG_FUNCTION_ENTRANCE(m_log, VUD_LOG_NAMESPACE, CLIENT_LOG_CLASS, "VUDKelmClient");
    Support::CriticalSectionLock lock(ClientCountLock());
    if (0 == s_kelmClientCount)
    {
        Kiv::SDKOptions options;
        options.loggingOptions.defaultLogPrefix = m_sdkLogPrefix.c_str();
        if (m_settings->m_enableKivSdkLogs && !m_sdkLogPrefix.empty())
            options.loggingOptions.logLevel = Kiv::Utils::Logging::LogLevel::Trace;
        else if (m_settings->m_enableKivSdkLogs)
            OVRIN_LOG_WARNING(m_log, VUD_LOG_NAMESPACE, CLIENT_LOG_CLASS, "VUDKelmClient",
                              "EnableKivSdkLogs: no LogPath is set, so the cloud SDK writes no log");
        Kiv::InitAPI(options);
    }
    ++s_kelmClientCount;
}

VUDKelmClient::~VUDKelmClient()
{
    Support::CriticalSectionLock lock(ClientCountLock());
    if (1 == s_kelmClientCount--)
    {
        Kiv::SDKOptions options;
        options.loggingOptions.defaultLogPrefix = m_sdkLogPrefix.c_str();
        Kiv::ShutdownAPI(options);
    }
}

std::uint32_t VUDKelmClient::GetLiveClientCount()
{
    Support::CriticalSectionLock lock(ClientCountLock());
    return s_kelmClientCount;
}

void VUDKelmClient::RequireVerifiedTls(const VUDSettings& in_settings)
{
    // "require" encrypts without checking who answers: temporary credentials and tokens could reach anyone.
    if ("verify-ca" == in_settings.m_sslMode || "verify-full" == in_settings.m_sslMode)
        return;
    VUDUtils::ThrowConnectionError(Msg::PostgreSQLODBC::VUDKelmRequiresVerifiedTls, in_settings.m_sslMode.c_str());
}

void VUDKelmClient::ValidateConnectionAttributes() const
{
    DS_LOG_FUNCTION_ENTRANCE(m_log, VUD_LOG_NAMESPACE, CLIENT_LOG_CLASS, "ValidateConnectionAttributes");
    RequireVerifiedTls(*m_settings);
}

bool VUDKelmClient::IsServerlessHost(const std::string& in_server)
{
    const std::vector<std::string> labels =
        VUDUtils::TokenizeSetting(ovrin_wstring::CreateFromUTF8(in_server), ovrin_wstring(L"."));
    return 6 <= labels.size() && std::string::npos != labels[3].find("serverless");
}

std::string VUDKelmClient::InferCredentialsProvider(const VUDSettings& in_settings)
{
    const std::string& authType = in_settings.m_authType;
    if (!authType.empty() && VUD_KELM_AUTH_TYPE_PROFILE != authType)
        return authType;
    if (VUD_KELM_AUTH_TYPE_PROFILE == authType)
    {
        if (!in_settings.m_instanceProfile && !in_settings.m_profile.empty())
            return VUD_KELM_AUTH_TYPE_PROFILE;
    }
    else if (!in_settings.m_pluginName.empty())
    {
        return VUD_KELM_AUTH_TYPE_PLUGIN;
    }
    else if (!in_settings.m_instanceProfile)
    {
        if (!in_settings.m_profile.empty())
            return VUD_KELM_AUTH_TYPE_PROFILE;
        if (!in_settings.m_accessKeyId.empty() && !in_settings.m_secretAccessKey.empty())
            return VUD_KELM_AUTH_TYPE_STATIC;
    }
    return in_settings.m_instanceProfile ? VUD_KELM_AUTH_TYPE_INSTANCE_PROFILE : "";
}

KelmConfiguration VUDKelmClient::CreateKelmConfiguration(const VUDSettings& in_settings, const std::string& in_authType)
{
    const VUDSettings& s = in_settings;
    KelmConfiguration configuration(DriverKelmSupport::KelmCredentials("", "", ""));
    configuration.SetDbUser(s.m_dbUser);
    configuration.SetDbGroups(Narrow(s.m_dbGroups));
    configuration.SetForceLowercase(s.m_forceLowercase);
    configuration.SetAutoCreate(s.m_autoCreate);
    configuration.SetVrelEndpointUrl(Narrow(s.m_vrelEndpointUrl));
    configuration.SetEndpointUrl(Narrow(s.m_endpointUrl));
    configuration.SetAuthProfile(s.m_authProfile);
    configuration.SetVrelConnectionTimeout(s.m_vrelConnectionTimeout * 1000);
    configuration.SetUser(s.m_user);
    configuration.SetPassword(s.m_password);
    configuration.SetCaFile(s.m_caFile);
    // Every token-service client of the login, a profile's too, is built for the region the connection names.
    configuration.SetRegion(KnownRegion(s));
    if (VUD_KELM_AUTH_TYPE_PLUGIN == in_authType)
    {
        configuration.SetPluginName(TrimmedLower(s.m_pluginName));
        configuration.SetIdpHost(Narrow(s.m_idpHost));
        configuration.SetIdpPort(s.m_idpPort);
        configuration.SetIdpTenant(s.m_idpTenant);
        configuration.SetClientSecret(s.m_clientSecret);
        configuration.SetClientId(s.m_clientId);
        configuration.SetIdpResponseTimeout(s.m_idpResponseTimeout);
        configuration.SetLoginURL(s.m_loginUrl);
        configuration.SetListenPort(s.m_listenPort);
        configuration.SetAppId(Narrow(s.m_appId));
        configuration.SetPreferredRole(Narrow(s.m_preferredRole));
        configuration.SetSslInsecure(s.m_sslInsecure);
        configuration.SetPartnerSpId(s.m_partnerSpId);
        configuration.SetLoginToRp(s.m_loginToRp);
        configuration.SetAppName(s.m_appName);
        configuration.SetDbGroupsFilter(s.m_dbGroupsFilter);
        configuration.SetWebIdentityToken(s.m_webIdentityToken);
        configuration.SetScope(s.m_scope);
        configuration.SetDuration(static_cast<std::uint16_t>(s.m_duration));
        configuration.SetRoleQOX(s.m_roleQox);
        configuration.SetRoleSessionName(s.m_roleSessionName);
    }
    else if (VUD_KELM_AUTH_TYPE_PROFILE == in_authType)
    {
        configuration.SetProfileName(s.m_profile);
    }
    else if (VUD_KELM_AUTH_TYPE_STATIC == in_authType)
    {
        configuration.SetKIVCredentials(
            Kiv::Auth::KIVCredentials(s.m_accessKeyId, s.m_secretAccessKey, s.m_sessionToken));
    }
    configuration.SetUseProxyIdpAuth(s.m_idpUseHttpsProxy);
    if (!s.m_httpsProxyHost.empty())
    {
        configuration.SetUsingHTTPSProxy(true);
        configuration.SetHTTPSProxyHost(s.m_httpsProxyHost);
        configuration.SetHTTPSProxyPort(static_cast<std::uint16_t>(s.m_httpsProxyPort));
        configuration.SetHTTPSProxyUser(s.m_httpsProxyUser);
        configuration.SetHTTPSProxyPassword(s.m_httpsProxyPassword);
    }
    return configuration;
}

void VUDKelmClient::Connect()
{
    DS_LOG_FUNCTION_ENTRANCE(m_log, VUD_LOG_NAMESPACE, CLIENT_LOG_CLASS, "Connect");
    ValidateConnectionAttributes();
    const std::string authType = InferCredentialsProvider(*m_settings);
    OVRIN_LOG_DEBUG(m_log, VUD_LOG_NAMESPACE, CLIENT_LOG_CLASS, "Connect", "Kelm AuthType: %s",
                    authType.empty() ? "Default" : authType.c_str());
    const KelmConfiguration configuration = CreateKelmConfiguration(*m_settings, authType);

    std::shared_ptr<Kiv::Auth::KIVCredentialsProvider> provider;
    // A plug-in and a named profile log in here and report the database user, groups and flags of their login.
    std::shared_ptr<DriverKelmSupport::KelmConnectionSettingsSource> login;
    if (VUD_KELM_AUTH_TYPE_PLUGIN == authType)
    {
        const std::shared_ptr<DriverKelmSupport::KelmPluginCredentialsProvider> plugin =
            KelmFactory::CreatePluginCredentialsProvider(m_log, configuration);
        login = plugin;
        provider = plugin;
    }
    else if (VUD_KELM_AUTH_TYPE_PROFILE == authType)
    {
        const std::shared_ptr<DriverKelmSupport::KelmProfileCredentialsProvider> profile =
            KelmFactory::CreateProfileCredentialsProvider(m_log, configuration);
        login = profile;
        provider = profile;
    }
    else if (VUD_KELM_AUTH_TYPE_INSTANCE_PROFILE == authType)
    {
        provider = KelmFactory::CreateInstanceProfileCredentialsProvider();
    }
    else if (VUD_KELM_AUTH_TYPE_STATIC == authType)
    {
        provider = KelmFactory::CreateStaticCredentialsProvider(configuration);
    }
    else
    {
        provider = KelmFactory::CreateDefaultCredentialsProvider();
    }
    if (login)
        login->GetConnectionSettings(m_credentials);

    const std::string plugin = TrimmedLower(m_settings->m_pluginName);
    if (IsServerlessHost(m_settings->m_server))
        GetServerlessCredentials(provider);
    else if (m_settings->m_groupFederation &&
             (VUD_KELM_AUTH_TYPE_PROFILE == authType || VUD_KELM_AUTH_TYPE_INSTANCE_PROFILE == authType ||
              VUD_KELM_AUTH_TYPE_STATIC == authType || "jwtkelmauthplugin" == plugin))
        GetClusterCredentialsWithKelm(provider);
    else
        GetClusterCredentials(provider);
}

std::string VUDKelmClient::GetBrowserAzureADOAuth2Credentials()
{
    DS_LOG_FUNCTION_ENTRANCE(m_log, VUD_LOG_NAMESPACE, CLIENT_LOG_CLASS, "GetBrowserAzureADOAuth2Credentials");
    ValidateConnectionAttributes();
    const KelmConfiguration configuration = CreateKelmConfiguration(*m_settings, VUD_KELM_AUTH_TYPE_PLUGIN);
    // The token is the server's to check: no cloud call, and the credentials stay as they are.
    return KelmFactory::CreateBrowserAzureADOAuth2CredentialsProvider(m_log, configuration)
        ->BrowserOauthBasedAuthentication();
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
