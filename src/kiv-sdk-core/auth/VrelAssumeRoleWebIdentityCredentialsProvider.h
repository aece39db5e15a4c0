// Temporary credentials for a web-identity token read from a file, exchanged at the token service; configured by the
// environment or, where it is incomplete, by the current profile. Renewed when less than 5000 ms remain.
#pragma once

#include "kiv-sdk-core/Memory.h"
#include "kiv-sdk-core/auth/KIVCredentialsProvider.h"

#include <string>

namespace Kiv
{
namespace Internal
{
class VrelCredentialsClient;
} // namespace Internal

namespace Auth
{
class VrelAssumeRoleWebIdentityCredentialsProvider : public KIVCredentialsProvider
{
public:
    /// Never fails: without a token file or a role the provider stays inert and answers with empty credentials.
    VrelAssumeRoleWebIdentityCredentialsProvider();
    ~VrelAssumeRoleWebIdentityCredentialsProvider() override;

    KIVCredentials GetKIVCredentials() override;

    /// The role session name sent with every call (from the settings, or a UUID made for this instance).
    const std::string& GetSessionName() const { return m_sessionName; }
    bool IsInitialized() const { return m_initialized; }

protected:
    /// Reads the token file raw and calls the token service; the answer replaces the credentials, also when empty.
    /// A token file that cannot be opened leaves them as they were.
    void Reload() override;

private:
    void RefreshIfExpired();
    bool ExpiresSoon() const;

    UniquePtr<Internal::VrelCredentialsClient> m_client;
    KIVCredentials m_credentials;
    std::string m_roleQox;
    std::string m_tokenFile;
    std::string m_sessionName;
    std::string m_token;
    bool m_initialized = false;
};
} // namespace Auth
} // namespace Kiv
