// Fixed credentials given at construction.
#pragma once

#include "kiv-sdk-core/auth/KIVCredentialsProvider.h"

#include <string>

namespace Kiv
{
namespace Auth
{
class SimpleKIVCredentialsProvider : public KIVCredentialsProvider
{
public:
    explicit SimpleKIVCredentialsProvider(const KIVCredentials& credentials);
    /// Never expiring.
    SimpleKIVCredentialsProvider(const std::string& accessKeyId, const std::string& secretKey,
                                 const std::string& sessionToken);

    /// Always those credentials.
    KIVCredentials GetKIVCredentials() override;

private:
    const KIVCredentials m_credentials;
};
} // namespace Auth
} // namespace Kiv
