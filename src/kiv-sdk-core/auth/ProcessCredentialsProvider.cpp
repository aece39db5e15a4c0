// Credentials from a profile's credential process: the command runs again only when the credentials held are empty or
// expired.
#include "kiv-sdk-core/auth/ProcessCredentialsProvider.h"

#include "kiv-sdk-core/auth/ProfileConfigFileKIVCredentialsProvider.h"
#include "kiv-sdk-core/config/ConfigAndCredentialsCacheManager.h"
#include "kiv-sdk-core/platform/OSVersionInfo.h"
#include "kiv-sdk-core/utils/DateTime.h"
#include "kiv-sdk-core/utils/json/JsonSerializer.h"
#include "kiv-sdk-core/utils/logging/LogMacros.h"

namespace Kiv
{
namespace Auth
{
namespace
{
const char* const PROCESS_LOG_TAG = "ProcessCredentialsProvider";
const char* const PROCESS_OUTPUT_LOG_TAG = "ProfileConfigFileKIVCredentialsProvider";
const int SUPPORTED_PAYLOAD_VERSION = 1;
} // namespace

ProcessCredentialsProvider::ProcessCredentialsProvider() : ProcessCredentialsProvider(GetConfigProfileName()) {}

ProcessCredentialsProvider::ProcessCredentialsProvider(const std::string& profile) : m_profileName(profile)
{
    KIV_LOGSTREAM_INFO(PROCESS_LOG_TAG, "Setting process credentials provider to read config from " << m_profileName);
}

KIVCredentials ProcessCredentialsProvider::GetKIVCredentials()
{
    RefreshIfExpired();
    Utils::Threading::ReaderLockGuard guard(m_credentialsLock);
    return m_credentials;
}

void ProcessCredentialsProvider::RefreshIfExpired()
{
    Utils::Threading::ReaderLockGuard guard(m_credentialsLock);
    if (!m_credentials.IsExpiredOrEmpty())
        return;
    guard.UpgradeToWriterLock();
    // Another thread may have run the command while this one waited for the writer side.
    if (!m_credentials.IsExpiredOrEmpty())
        return;
    Reload();
}

void ProcessCredentialsProvider::Reload()
{
    const std::string command = Config::GetCachedConfigProfile(m_profileName).GetCredentialProcess();
    if (command.empty())
    {
        KIV_LOGSTREAM_INFO(PROCESS_LOG_TAG, "Failed to find credential process's profile: " << m_profileName);
        return;
    }
    m_credentials = GetCredentialsFromProcess(command);
}

KIVCredentials GetCredentialsFromProcess(const std::string& process)
{
    const std::string command = process + " 2>&1";
    return CredentialsFromProcessOutput(OSVersionInfo::GetSysCommandOutput(command.c_str()), command);
}

KIVCredentials CredentialsFromProcessOutput(const std::string& output, const std::string& command)
{
    KIVCredentials credentials;
    const Utils::Json::JsonValue document(output);
    if (!document.WasParseSuccessful())
    {
        // The output is not written: it may hold the keys of a document that almost parsed.
        KIV_LOGSTREAM_ERROR(PROCESS_OUTPUT_LOG_TAG, "Failed to load credential from running: " << command);
        return credentials;
    }
    const Utils::Json::JsonView root = document.View();
    if (!root.KeyExists("Version") || root.GetInteger("Version") != SUPPORTED_PAYLOAD_VERSION)
    {
        KIV_LOGSTREAM_ERROR(PROCESS_OUTPUT_LOG_TAG,
                            "Encountered an unsupported process credentials payload version:"
                                << (root.KeyExists("Version") ? std::to_string(root.GetInteger("Version")) : ""));
        return credentials;
    }
    credentials.SetKIVAccessKeyId(root.GetString("AccessKeyId"));
    credentials.SetKIVSecretKey(root.GetString("SecretAccessKey"));
    credentials.SetSessionToken(root.GetString("SessionToken"));
    const std::string expirationText = root.GetString("Expiration");
    if (root.KeyExists("Expiration"))
    {
        const Utils::DateTime expiration(expirationText, Utils::DateFormat::ISO_8601);
        if (!expiration.WasParseSuccessful())
        {
            KIV_LOGSTREAM_ERROR(PROCESS_OUTPUT_LOG_TAG, "Failed to parse credential's expiration value as an ISO 8601 "
                                                        "Date. Credentials will be marked expired.");
            credentials.SetExpiration(Utils::DateTime::Now());
        }
        else
        {
            credentials.SetExpiration(expiration);
        }
    }
    KIV_LOGSTREAM_DEBUG(
        PROCESS_OUTPUT_LOG_TAG,
        "Successfully pulled credentials from process credential with AccessKey: , Expiration:" << expirationText);
    return credentials;
}
} // namespace Auth
} // namespace Kiv
