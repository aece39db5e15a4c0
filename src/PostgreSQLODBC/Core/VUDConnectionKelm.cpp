// VUDConnection: the cloud-identity login of the connect sequence: the stored authentication profile, the
// process-wide cache of temporary credentials and the choice between the cache, the cloud and a token.
#include "PostgreSQLODBC/Core/VUDConnection.h"

#include "DriverSupport/DSConnectionKeys.h"
#include "PostgreSQLODBC/Core/VUDConnectKeyReader.h"
#include "PostgreSQLODBC/Core/VUDConnectionKeys.h"
#include "PostgreSQLODBC/Kelm/VUDCredentials.h"
#include "PostgreSQLODBC/Kelm/VUDKelmClient.h"
#include "PostgreSQLODBC/Utils/VUDUtils.h"
#include "PostgreSQLODBC/VUDLogHelpers.h"
#include "PostgreSQLODBC/VUDMessageKeys.h"
#include "Support/ErrorException.h"
#include "Support/LogAndOrTr4ce.h"
#include "Support/PlatformAbstraction/CriticalSection.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "Support/PlatformAbstraction/OvrinSettingReader.h"
#include "Support/ovrin_throw.h"
#include "kiv-sdk-core/auth/SimpleKIVCredentialsProvider.h"
#include "kiv-sdk-core/client/ClientConfiguration.h"
#include "kiv-sdk-core/utils/CallDeadline.h"
#include "kiv-sdk-core/utils/DateTime.h"
#include "kiv-sdk-core/utils/StringUtils.h"
#include "kiv-zelvane/ZelvaneClient.h"
#include "kiv-zelvane/ZelvaneServiceClientModel.h"

#include <chrono>
#include <string>
#include <tuple>
#include <unordered_map>

namespace Ovrin
{
namespace PostgreSQLODBC
{
using Support::ovrin_wstring;

namespace
{
constexpr char KELM_LOG_CLASS[] = "VUDConnection";
constexpr char SDK_LOG_FILE_PREFIX[] = "kiv_sdk_";

/// The cache, the settings of its last store and their recursive lock, made on first use and kept for the process.
struct CredentialsCache
{
    Support::CriticalSection lock;
    std::unordered_map<std::string, VUDCredentials> entries;
    VUDSettings lastStored;
};
CredentialsCache& Cache()
{
    static CredentialsCache s_cache;
    return s_cache;
}

/// The settings that name a login: a cached entry is served only while all of them equal those of the last store.
/// The port, the CA file and path, the proxies, the SDK's log, the time-out and the rest of the record do not count.
constexpr auto LOGIN_FIELDS = std::make_tuple(
    &VUDSettings::m_server, &VUDSettings::m_user, &VUDSettings::m_password, &VUDSettings::m_database,
    &VUDSettings::m_sslMode, &VUDSettings::m_disableCache, &VUDSettings::m_authType, &VUDSettings::m_dbUser,
    &VUDSettings::m_accessKeyId, &VUDSettings::m_secretAccessKey, &VUDSettings::m_sessionToken, &VUDSettings::m_region,
    &VUDSettings::m_clusterId, &VUDSettings::m_dbGroups, &VUDSettings::m_forceLowercase, &VUDSettings::m_autoCreate,
    &VUDSettings::m_endpointUrl, &VUDSettings::m_vrelEndpointUrl, &VUDSettings::m_vpcEndpointUrl,
    &VUDSettings::m_authProfile, &VUDSettings::m_duration, &VUDSettings::m_pluginName, &VUDSettings::m_idpHost,
    &VUDSettings::m_idpPort, &VUDSettings::m_idpTenant, &VUDSettings::m_clientSecret, &VUDSettings::m_clientId,
    &VUDSettings::m_idpResponseTimeout, &VUDSettings::m_loginUrl, &VUDSettings::m_webIdentityToken,
    &VUDSettings::m_providerName, &VUDSettings::m_dbGroupsFilter, &VUDSettings::m_listenPort, &VUDSettings::m_appId,
    &VUDSettings::m_appName, &VUDSettings::m_partnerSpId, &VUDSettings::m_loginToRp, &VUDSettings::m_preferredRole,
    &VUDSettings::m_sslInsecure, &VUDSettings::m_groupFederation, &VUDSettings::m_scope, &VUDSettings::m_roleQox,
    &VUDSettings::m_roleSessionName);
static_assert(43 == std::tuple_size_v<decltype(LOGIN_FIELDS)>, "the login's fields, as the cache compares them");

bool SameLogin(const VUDSettings& in_left, const VUDSettings& in_right)
{
    return std::apply([&](auto... in_fields) { return ((in_left.*in_fields == in_right.*in_fields) && ...); },
                      LOGIN_FIELDS);
}

/// ASCII letters without regard to case, whatever the locale.
bool IsEqualNoCase(const std::string& in_text, const char* in_name)
{
    return Kiv::Utils::StringUtils::CaselessCompare(in_text.c_str(), in_name);
}

/// The region the connection string names for the stored profile's look-up, which comes before the keys are read:
/// Region (trimmed and lower-cased as it is read later), else a six-label server's region.
std::string RequestedRegion(const DSI::DSIConnSettingRequestMap& in_request, Support::ILogger* in_log)
{
    const VUDConnectKeyReader reader(in_request, in_log, nullptr);
    VUDSettings named;
    const Support::Variant* value = nullptr;
    if (reader.GetOptionalSetting(ovrin_wstring(VUD_KEY_REGION), value))
    {
        ovrin_wstring region = value->GetWStringValue();
        region.Trim();
        region.ToLower(ovrin_wstring::US_LOCALE);
        named.m_region = region.GetAsUTF8();
    }
    for (const wchar_t* key : {VUD_KEY_SERVERNAME, VUD_KEY_SERVER, VUD_KEY_HOST})
    {
        if (reader.GetOptionalSetting(ovrin_wstring(key), value))
        {
            named.m_server = value->GetWStringValue().GetAsUTF8();
            break;
        }
    }
    return VUDKelmClient::KnownRegion(named);
}
} // namespace

std::string VUDConnection::GetCacheKey(const VUDSettings& in_settings)
{
    return in_settings.m_user + in_settings.m_password + in_settings.m_pluginName +
           in_settings.m_idpHost.GetAsAnsiString(ovrin_wstring::s_appCharEncoding) +
           std::to_string(in_settings.m_idpPort) +
           in_settings.m_preferredRole.GetAsAnsiString(ovrin_wstring::s_appCharEncoding);
}

bool VUDConnection::IsValidKelmCachedSettings(const VUDSettings& in_settings)
{
    CredentialsCache& cache = Cache();
    Support::CriticalSectionLock lock(cache.lock);
    const std::int64_t now = Kiv::Utils::DateTime::Now().Millis();
    // A profile's or the instance's keys may change behind the same settings: never served from the cache.
    if (VUD_KELM_AUTH_TYPE_PROFILE == in_settings.m_authType || !in_settings.m_profile.empty() ||
        in_settings.m_instanceProfile)
        return false;
    const auto entry = cache.entries.find(GetCacheKey(in_settings));
    if (cache.entries.end() == entry)
        return false;
    const VUDCredentials& credentials = entry->second;
    if (credentials.GetDbUser().empty() || credentials.GetDbPassword().empty() ||
        0 == credentials.GetExpirationTime() || now > credentials.GetExpirationTime())
    {
        cache.entries.erase(entry);
        return false;
    }
    return SameLogin(in_settings, cache.lastStored);
}

bool VUDConnection::GetKelmCachedSettings(VUDCredentials& out_credentials, const VUDSettings& in_settings)
{
    CredentialsCache& cache = Cache();
    Support::CriticalSectionLock lock(cache.lock);
    if (in_settings.m_disableCache || !IsValidKelmCachedSettings(in_settings))
        return false;
    out_credentials = cache.entries.at(GetCacheKey(in_settings));
    return true;
}

void VUDConnection::SetKelmCachedSettings(const VUDCredentials& in_credentials, const VUDSettings& in_settings)
{
    CredentialsCache& cache = Cache();
    Support::CriticalSectionLock lock(cache.lock);
    cache.entries.insert_or_assign(GetCacheKey(in_settings), in_credentials);
    cache.lastStored = in_settings;
}

void VUDConnection::UpdateConnectionSettingsWithCredentials(const VUDCredentials& in_credentials)
{
    DS_LOG_FUNCTION_ENTRANCE(GetLog(), VUD_LOG_NAMESPACE, KELM_LOG_CLASS, "UpdateConnectionSettingsWithCredentials");
    ApplyCredentials(m_settings, in_credentials, GetLog());
}

void VUDConnection::ApplyCredentials(VUDSettings& io_settings, const VUDCredentials& in_credentials,
                                     Support::ILogger* in_log)
{
    io_settings.m_user = in_credentials.GetDbUser();
    io_settings.m_password = in_credentials.GetDbPassword();
    if (!io_settings.m_vpcEndpointUrl.IsNull() && !io_settings.m_vpcEndpointUrl.IsEmpty())
    {
        io_settings.m_server = io_settings.m_vpcEndpointUrl.GetAsUTF8();
        OVRIN_LOG_INFO(in_log, VUD_LOG_NAMESPACE, KELM_LOG_CLASS, "UpdateConnectionSettingsWithCredentials",
                       "Using the specified VPC endpoint URL: %s", io_settings.m_server.c_str());
    }
    else if (!in_credentials.GetHost().empty())
    {
        io_settings.m_server = in_credentials.GetHost();
    }
    if (0 != in_credentials.GetPort())
        io_settings.m_port = in_credentials.GetPort();
}

std::string VUDConnection::KivSdkLogPrefix() const
{
    std::string folder;
    const auto key = m_connectionSettings.find(ovrin_wstring(DriverSupport::DS_KEY_LOG_PATH));
    if (m_connectionSettings.end() != key)
        folder = key->second.GetStringValue();
    if (folder.empty())
    {
        // The driver-wide reader answers "./" when nothing is set: the working directory, where this log never goes.
        folder = Support::OvrinSettingReader::GetLogPath();
        if ("./" == folder)
            folder.clear();
    }
    if (folder.empty())
        return std::string();
    if ('/' != folder.back())
        folder.push_back('/');
    return folder + SDK_LOG_FILE_PREFIX;
}

void VUDConnection::WithinLoginTimeout(const DSI::DSIConnSettingRequestMap& in_settings,
                                       std::optional<std::uint32_t> in_loginTimeout,
                                       const std::function<void()>& in_login)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    // The stored profile is looked up before the keys are read: the time-out comes from the request itself.
    std::uint32_t seconds = in_loginTimeout.value_or(0);
    const Support::Variant* value = nullptr;
    if (VUDConnectKeyReader(in_settings, GetLog(), nullptr)
            .GetOptionalSetting(ovrin_wstring(VUD_KEY_CONNECTION_TIMEOUT), value))
    {
        try
        {
            seconds = value->GetUInt32Value();
        }
        catch (const Support::ErrorException&)
        {
            // The reading of the keys reports the value.
        }
    }
    if (0 == seconds)
        return in_login();

    const Clock::time_point deadline = start + std::chrono::seconds(seconds);
    const auto timedOut = [&]
    {
        OVRIN_LOG_ERROR(GetLog(), VUD_LOG_NAMESPACE, KELM_LOG_CLASS, "WithinLoginTimeout",
                        "The cloud-identity login ran out of its login time-out of %u seconds", seconds);
        OVRIN_THROW(Support::ErrorException(
            Support::DIAG_TIMEOUT_EXPIRED, VUD_ERROR, Msg::PostgreSQLODBC::VUDKelmLoginTimeout,
            Support::MakeMessageParams(Msg::PostgreSQLODBC::VUDKelmLoginTimeout, std::to_string(seconds).c_str())));
    };
    try
    {
        const Kiv::Utils::ScopedCallDeadline scope(deadline);
        in_login();
    }
    catch (...)
    {
        // Whatever gave up once the time had run out (a transfer cut short, a retry not made, a listener closed)
        // failed for the time-out.
        if (Clock::now() >= deadline)
            timedOut();
        throw;
    }
    if (!m_settings.m_kelmAuthentication)
        return;
    // The session gets what the cloud calls left of the time-out, in whole seconds rounded up.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0)
        timedOut();
    const auto leftSeconds = static_cast<std::uint32_t>((left + 999) / 1000);
    if (0 == m_settings.m_connectionTimeout || leftSeconds < m_settings.m_connectionTimeout)
        m_settings.m_connectionTimeout = leftSeconds;
}

void VUDConnection::LoadAuthProfile(const VUDSettings& in_settings)
{
    DS_LOG_FUNCTION_ENTRANCE(GetLog(), VUD_LOG_NAMESPACE, KELM_LOG_CLASS, "LoadAuthProfile");
    if (in_settings.m_accessKeyId.empty() || in_settings.m_secretAccessKey.empty())
        VUDUtils::ThrowConnectionError(Msg::PostgreSQLODBC::VUDAuthProfileMissingKeys);
    // The client keeps the cloud SDK running for this call and the rest of the connect.
    if (!m_kelmClient)
        m_kelmClient = std::make_unique<VUDKelmClient>(m_settings, GetLog(), KivSdkLogPrefix());

    // Built for the region the connection string names, when it names one, so that no instance-metadata request
    // comes first; otherwise the cloud SDK's own region.
    Kiv::Client::ClientConfiguration config(RequestedRegion(m_connectionSettings, GetLog()));
    config.caFile = in_settings.m_caFile;
    const auto provider = std::make_shared<Kiv::Auth::SimpleKIVCredentialsProvider>(
        in_settings.m_accessKeyId, in_settings.m_secretAccessKey, std::string());
    const Kiv::Zelvane::ZelvaneClient client(provider, config);
    Kiv::Zelvane::Model::DescribeAuthenticationProfilesRequest request;
    request.SetAuthenticationProfileName(in_settings.m_authProfile);
    const Kiv::Zelvane::Model::DescribeAuthenticationProfilesOutcome outcome =
        client.DescribeAuthenticationProfiles(request);
    // A failed call has no profiles either: both are "not found" to the application, the reason is in the log.
    const auto& profiles = outcome.GetResult().GetAuthenticationProfiles();
    if (profiles.empty())
    {
        if (!outcome.IsSuccess())
            OVRIN_LOG_ERROR(GetLog(), VUD_LOG_NAMESPACE, KELM_LOG_CLASS, "LoadAuthProfile",
                            "DescribeAuthenticationProfiles failed: %s: %s",
                            outcome.GetError().GetExceptionName().c_str(), outcome.GetError().GetMessage().c_str());
        VUDUtils::ThrowConnectionError(Msg::PostgreSQLODBC::VUDAuthProfileNotFound, in_settings.m_authProfile.c_str());
    }
    m_authProfile.Load(profiles.front().GetAuthenticationProfileContent());
}

void VUDConnection::EnableKelmAuthentication()
{
    DS_LOG_FUNCTION_ENTRANCE(GetLog(), VUD_LOG_NAMESPACE, KELM_LOG_CLASS, "EnableKelmAuthentication");
    if (!m_settings.m_kelmAuthentication)
        return;
    // Whatever comes next goes to the server (a token, temporary credentials, cached ones): it must be verified.
    VUDKelmClient::RequireVerifiedTls(m_settings);
    // The protocol client answers the server's token request with the configured token: no cloud call.
    if (IsEqualNoCase(m_settings.m_pluginName, "JWT"))
        return;
    if (!m_kelmClient)
        m_kelmClient = std::make_unique<VUDKelmClient>(m_settings, GetLog(), KivSdkLogPrefix());
    VUDCredentials credentials("", "", "");
    if (!GetKelmCachedSettings(credentials, m_settings))
    {
        if (IsEqualNoCase(m_settings.m_pluginName, "BrowserAzureADOAuth2"))
        {
            m_settings.m_webIdentityToken = m_kelmClient->GetBrowserAzureADOAuth2Credentials();
            return;
        }
        m_kelmClient->Connect();
        credentials = m_kelmClient->GetCredentials();
        SetKelmCachedSettings(credentials, m_settings);
    }
    UpdateConnectionSettingsWithCredentials(credentials);
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
