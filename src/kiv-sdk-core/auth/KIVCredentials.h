// One set of cloud credentials: access key id, secret key, session token and the instant they expire.
#pragma once

#include "kiv-sdk-core/utils/DateTime.h"

#include <string>

namespace Kiv
{
namespace Auth
{
class KIVCredentials
{
public:
    /// Empty, never expiring.
    KIVCredentials();
    /// Never expiring; a provider whose source names an expiration sets it afterwards.
    KIVCredentials(const std::string& accessKeyId, const std::string& secretKey, const std::string& sessionToken);

    const std::string& GetKIVAccessKeyId() const { return m_accessKeyId; }
    const std::string& GetKIVSecretKey() const { return m_secretKey; }
    const std::string& GetSessionToken() const { return m_sessionToken; }
    Utils::DateTime GetExpiration() const { return m_expiration; }
    void SetKIVAccessKeyId(const std::string& accessKeyId) { m_accessKeyId = accessKeyId; }
    void SetKIVSecretKey(const std::string& secretKey) { m_secretKey = secretKey; }
    void SetSessionToken(const std::string& sessionToken) { m_sessionToken = sessionToken; }
    void SetExpiration(Utils::DateTime expiration) { m_expiration = expiration; }

    /// Access key id and secret key both empty; the session token is not looked at.
    bool IsEmpty() const { return m_accessKeyId.empty() && m_secretKey.empty(); }
    /// The expiration is at or before now.
    bool IsExpired() const;
    bool IsExpiredOrEmpty() const { return IsEmpty() || IsExpired(); }

    bool operator==(const KIVCredentials& other) const;
    bool operator!=(const KIVCredentials& other) const { return !(*this == other); }

    /// The largest time point the clock can hold: how "never" is written.
    static Utils::DateTime NeverExpires();

private:
    std::string m_accessKeyId;
    std::string m_secretKey;
    std::string m_sessionToken;
    Utils::DateTime m_expiration;
};
} // namespace Auth
} // namespace Kiv
