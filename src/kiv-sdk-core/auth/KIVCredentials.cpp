// One set of cloud credentials.
#include "kiv-sdk-core/auth/KIVCredentials.h"

#include <chrono>

namespace Kiv
{
namespace Auth
{
KIVCredentials::KIVCredentials() : m_expiration(NeverExpires()) {}

KIVCredentials::KIVCredentials(const std::string& accessKeyId, const std::string& secretKey,
                               const std::string& sessionToken)
    : m_accessKeyId(accessKeyId), m_secretKey(secretKey), m_sessionToken(sessionToken), m_expiration(NeverExpires())
{
}

bool KIVCredentials::IsExpired() const
{
    return m_expiration <= Utils::DateTime::Now();
}

bool KIVCredentials::operator==(const KIVCredentials& other) const
{
    return m_accessKeyId == other.m_accessKeyId && m_secretKey == other.m_secretKey &&
           m_sessionToken == other.m_sessionToken && m_expiration == other.m_expiration;
}

Utils::DateTime KIVCredentials::NeverExpires()
{
    return Utils::DateTime((std::chrono::time_point<std::chrono::system_clock>::max)());
}
} // namespace Auth
} // namespace Kiv
