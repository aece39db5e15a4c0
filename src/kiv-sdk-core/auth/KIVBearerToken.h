// A bearer token and the instant it expires.
#pragma once

#include "kiv-sdk-core/utils/DateTime.h"

#include <string>

namespace Kiv
{
namespace Auth
{
class KIVBearerToken
{
public:
    /// Empty, never expiring.
    KIVBearerToken();
    KIVBearerToken(const std::string& token, const Utils::DateTime& expiration)
        : m_token(token), m_expiration(expiration)
    {
    }

    const std::string& GetToken() const { return m_token; }
    Utils::DateTime GetExpiration() const { return m_expiration; }
    void SetToken(const std::string& token) { m_token = token; }
    void SetExpiration(const Utils::DateTime& expiration) { m_expiration = expiration; }

private:
    std::string m_token;
    Utils::DateTime m_expiration;
};
} // namespace Auth
} // namespace Kiv
