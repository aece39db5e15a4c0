// Fixed credentials.
#include "kiv-sdk-core/auth/SimpleKIVCredentialsProvider.h"

namespace Kiv
{
namespace Auth
{
SimpleKIVCredentialsProvider::SimpleKIVCredentialsProvider(const KIVCredentials& credentials)
    : m_credentials(credentials)
{
}

SimpleKIVCredentialsProvider::SimpleKIVCredentialsProvider(const std::string& accessKeyId, const std::string& secretKey,
                                                           const std::string& sessionToken)
    : m_credentials(accessKeyId, secretKey, sessionToken)
{
}

KIVCredentials SimpleKIVCredentialsProvider::GetKIVCredentials()
{
    return m_credentials;
}
} // namespace Auth
} // namespace Kiv
