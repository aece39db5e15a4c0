// The web-identity provider: its settings from the environment and the profile, and the exchange at the token service.
#include "kiv-sdk-core/auth/VrelAssumeRoleWebIdentityCredentialsProvider.h"

#include "kiv-endpoints/EndpointSettings.h"
#include "kiv-sdk-core/auth/ProfileConfigFileKIVCredentialsProvider.h"
#include "kiv-sdk-core/client/ClientConfiguration.h"
#include "kiv-sdk-core/client/SpecifiedRetryableErrorsRetryStrategy.h"
#include "kiv-sdk-core/config/ConfigAndCredentialsCacheManager.h"
#include "kiv-sdk-core/internal/VrelCredentialsClient.h"
#include "kiv-sdk-core/platform/Environment.h"
#include "kiv-sdk-core/utils/DateTime.h"
#include "kiv-sdk-core/utils/UUID.h"
#include "kiv-sdk-core/utils/logging/LogMacros.h"

#include <fstream>
#include <iterator>

namespace Kiv
{
namespace Auth
{
namespace
{
const char* const VREL_WEB_IDENTITY_LOG_TAG = "VrelAssumeRoleWithWebIdentityCredentialsProvider";
const int64_t WEB_IDENTITY_RENEWAL_MARGIN_MS = 5000; // renewed when less than this remains
const long WEB_IDENTITY_MAX_RETRIES = 3;
const long WEB_IDENTITY_RETRY_SCALE_FACTOR = 25;
} // namespace

VrelAssumeRoleWebIdentityCredentialsProvider::VrelAssumeRoleWebIdentityCredentialsProvider()
{
    std::string region = Environment::GetEnv("KIV_DEFAULT_REGION");
    m_roleQox = Environment::GetEnv("KIV_ROLE_QOX");
    m_tokenFile = Environment::GetEnv("KIV_WEB_IDENTITY_TOKEN_FILE");
    m_sessionName = Environment::GetEnv("KIV_ROLE_SESSION_NAME");

    if (m_roleQox.empty() || m_tokenFile.empty() || region.empty())
    {
        const Config::Profile profile = Config::GetCachedConfigProfile(GetConfigProfileName());
        if (region.empty())
            region = profile.GetRegion();
        // The role, the token file and the session name come from one place: all three from the profile unless the
        // environment gave both the role and the token file.
        if (m_roleQox.empty() || m_tokenFile.empty())
        {
            m_roleQox = profile.GetRoleQox();
            m_tokenFile = profile.GetValue("web_identity_token_file");
            m_sessionName = profile.GetValue("role_session_name");
        }
    }

    if (m_tokenFile.empty())
    {
        KIV_LOGSTREAM_WARN(VREL_WEB_IDENTITY_LOG_TAG,
                           "Token file must be specified to use Vrel AssumeRole web identity creds provider.");
        return;
    }
    KIV_LOGSTREAM_DEBUG(VREL_WEB_IDENTITY_LOG_TAG,
                        "Resolved token_file from profile_config or environment variable to be " << m_tokenFile);
    if (m_roleQox.empty())
    {
        KIV_LOGSTREAM_WARN(VREL_WEB_IDENTITY_LOG_TAG,
                           "RoleQox must be specified to use Vrel AssumeRole web identity creds provider.");
        return;
    }
    KIV_LOGSTREAM_DEBUG(VREL_WEB_IDENTITY_LOG_TAG,
                        "Resolved role_qox from profile_config or environment variable to be " << m_roleQox);
    if (!region.empty())
        KIV_LOGSTREAM_DEBUG(VREL_WEB_IDENTITY_LOG_TAG,
                            "Resolved region from profile_config or environment variable to be " << region);
    else
        region = EndpointData::kDefaultRegion;
    if (!m_sessionName.empty())
        KIV_LOGSTREAM_DEBUG(VREL_WEB_IDENTITY_LOG_TAG,
                            "Resolved session_name from profile_config or environment variable to be "
                                << m_sessionName);
    else
        m_sessionName = Utils::UUID::PseudoRandomUUID();

    // The region is known by now: the configuration asks no instance-metadata service for one.
    Client::ClientConfiguration config(region);
    config.scheme = Http::Scheme::HTTPS;
    config.retryStrategy = std::make_shared<Client::SpecifiedRetryableErrorsRetryStrategy>(
        std::vector<std::string>{"IDPCommunicationError", "InvalidIdentityToken"}, WEB_IDENTITY_MAX_RETRIES,
        WEB_IDENTITY_RETRY_SCALE_FACTOR);
    m_client = MakeUnique<Internal::VrelCredentialsClient>(VREL_WEB_IDENTITY_LOG_TAG, config);
    m_initialized = static_cast<bool>(m_client);
    KIV_LOGSTREAM_INFO(VREL_WEB_IDENTITY_LOG_TAG, "Creating Vrel AssumeRole with web identity creds provider.");
}

VrelAssumeRoleWebIdentityCredentialsProvider::~VrelAssumeRoleWebIdentityCredentialsProvider() = default;

KIVCredentials VrelAssumeRoleWebIdentityCredentialsProvider::GetKIVCredentials()
{
    if (!m_initialized)
        return KIVCredentials();
    RefreshIfExpired();
    Utils::Threading::ReaderLockGuard guard(m_credentialsLock);
    return m_credentials;
}

bool VrelAssumeRoleWebIdentityCredentialsProvider::ExpiresSoon() const
{
    return (m_credentials.GetExpiration() - Utils::DateTime::Now()).count() < WEB_IDENTITY_RENEWAL_MARGIN_MS;
}

void VrelAssumeRoleWebIdentityCredentialsProvider::RefreshIfExpired()
{
    Utils::Threading::ReaderLockGuard guard(m_credentialsLock);
    if (!m_credentials.IsEmpty() && !ExpiresSoon())
        return;
    guard.UpgradeToWriterLock();
    // Another thread may have renewed them while this one waited for the writer side.
    if (!m_credentials.IsExpiredOrEmpty() && !ExpiresSoon())
        return;
    Reload();
}

void VrelAssumeRoleWebIdentityCredentialsProvider::Reload()
{
    KIV_LOGSTREAM_INFO(VREL_WEB_IDENTITY_LOG_TAG, "Credentials have expired, attempting to renew from Vrel.");
    std::ifstream tokenFile(m_tokenFile, std::ios::in | std::ios::binary);
    if (!tokenFile.is_open())
    {
        KIV_LOGSTREAM_ERROR(VREL_WEB_IDENTITY_LOG_TAG, "Can't open token file: " << m_tokenFile);
        return;
    }
    m_token.assign(std::istreambuf_iterator<char>(tokenFile), std::istreambuf_iterator<char>());

    Internal::VrelAssumeRoleWithWebIdentityRequest request;
    request.roleSessionName = m_sessionName;
    request.roleQox = m_roleQox;
    request.webIdentityToken = m_token;
    const Internal::VrelAssumeRoleWithWebIdentityResult result =
        m_client->GetAssumeRoleWithWebIdentityCredentials(request);
    KIV_LOGSTREAM_TRACE(VREL_WEB_IDENTITY_LOG_TAG,
                        "Successfully retrieved credentials with KIV_ACCESS_KEY: " << result.creds.GetKIVAccessKeyId());
    m_credentials = result.creds;
}
} // namespace Auth
} // namespace Kiv
