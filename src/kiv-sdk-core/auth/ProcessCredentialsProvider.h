// Credentials printed as JSON by the external command a profile's "credential_process" names; run again only when
// the credentials held are empty or expired.
#pragma once

#include "kiv-sdk-core/auth/KIVCredentialsProvider.h"

#include <string>

namespace Kiv
{
namespace Auth
{
class ProcessCredentialsProvider : public KIVCredentialsProvider
{
public:
    /// The current profile.
    ProcessCredentialsProvider();
    explicit ProcessCredentialsProvider(const std::string& profile);

    KIVCredentials GetKIVCredentials() override;

protected:
    /// Runs the command of the profile in the config-file cache, if it has one.
    void Reload() override;

private:
    void RefreshIfExpired();

    std::string m_profileName;
    KIVCredentials m_credentials;
};

/// Runs the command with its error stream merged and converts what it prints (Version 1, AccessKeyId,
/// SecretAccessKey, SessionToken, Expiration); empty credentials when it prints no such document.
KIVCredentials GetCredentialsFromProcess(const std::string& process);
/// Converts a command's trimmed output; the command (as run) names it in the log, the output is never logged.
KIVCredentials CredentialsFromProcessOutput(const std::string& output, const std::string& command);
} // namespace Auth
} // namespace Kiv
