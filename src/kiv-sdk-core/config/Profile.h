// One named profile of the shared config or credentials file, as every part of the SDK receives it: the settings
// with fields of their own, every key/value pair of its section, and the linked sso session.
#pragma once

#include "kiv-sdk-core/auth/KIVCredentials.h"

#include <map>
#include <string>

namespace Kiv
{
namespace Config
{
class Profile
{
public:
    /// An sso-session section: shared single-sign-on settings several profiles may name.
    class SsoSession
    {
    public:
        const std::string& GetName() const { return m_name; }
        void SetName(const std::string& value) { m_name = value; }
        const std::string& GetSsoRegion() const { return m_ssoRegion; }
        void SetSsoRegion(const std::string& value) { m_ssoRegion = value; }
        const std::string& GetSsoStartUrl() const { return m_ssoStartUrl; }
        void SetSsoStartUrl(const std::string& value) { m_ssoStartUrl = value; }
        const std::map<std::string, std::string>& GetAllKeyValPairs() const { return m_keyValPairs; }
        void SetAllKeyValPairs(const std::map<std::string, std::string>& map) { m_keyValPairs = map; }

        /// Names, regions, start URLs and all pairs equal.
        bool operator==(const SsoSession& other) const;
        bool operator!=(const SsoSession& other) const { return !(*this == other); }

    private:
        std::string m_name;
        std::string m_ssoRegion;
        std::string m_ssoStartUrl;
        std::map<std::string, std::string> m_keyValPairs;
    };

    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& value) { m_name = value; }
    const std::string& GetRegion() const { return m_region; }
    void SetRegion(const std::string& value) { m_region = value; }
    const Auth::KIVCredentials& GetCredentials() const { return m_credentials; }
    void SetCredentials(const Auth::KIVCredentials& value) { m_credentials = value; }
    const std::string& GetRoleQox() const { return m_roleQox; }
    void SetRoleQox(const std::string& value) { m_roleQox = value; }
    const std::string& GetExternalId() const { return m_externalId; }
    void SetExternalId(const std::string& value) { m_externalId = value; }
    const std::string& GetSourceProfile() const { return m_sourceProfile; }
    void SetSourceProfile(const std::string& value) { m_sourceProfile = value; }
    const std::string& GetCredentialProcess() const { return m_credentialProcess; }
    void SetCredentialProcess(const std::string& value) { m_credentialProcess = value; }
    const std::string& GetSsoStartUrl() const { return m_ssoStartUrl; }
    void SetSsoStartUrl(const std::string& value) { m_ssoStartUrl = value; }
    const std::string& GetSsoRegion() const { return m_ssoRegion; }
    void SetSsoRegion(const std::string& value) { m_ssoRegion = value; }
    const std::string& GetSsoAccountId() const { return m_ssoAccountId; }
    void SetSsoAccountId(const std::string& value) { m_ssoAccountId = value; }
    const std::string& GetSsoRoleName() const { return m_ssoRoleName; }
    void SetSsoRoleName(const std::string& value) { m_ssoRoleName = value; }
    const std::string& GetDefaultsMode() const { return m_defaultsMode; }
    void SetDefaultsMode(const std::string& value) { m_defaultsMode = value; }

    /// Every pair of the profile's last section, the keys with fields of their own included.
    const std::map<std::string, std::string>& GetAllKeyValPairs() const { return m_allKeyValPairs; }
    void SetAllKeyValPairs(const std::map<std::string, std::string>& map) { m_allKeyValPairs = map; }
    void SetAllKeyValPairs(std::map<std::string, std::string>&& map) { m_allKeyValPairs = std::move(map); }
    /// The value under the key; "" when absent.
    std::string GetValue(const std::string& key) const;

    bool IsSsoSessionSet() const { return m_ssoSessionSet; }
    const SsoSession& GetSsoSession() const { return m_ssoSession; }
    /// Copies the session and marks it set.
    void SetSsoSession(const SsoSession& value)
    {
        m_ssoSession = value;
        m_ssoSessionSet = true;
    }

private:
    std::string m_name;
    std::string m_region;
    Auth::KIVCredentials m_credentials;
    std::string m_roleQox;
    std::string m_externalId;
    std::string m_sourceProfile;
    std::string m_credentialProcess;
    std::string m_ssoStartUrl;
    std::string m_ssoRegion;
    std::string m_ssoAccountId;
    std::string m_ssoRoleName;
    std::string m_defaultsMode;
    std::map<std::string, std::string> m_allKeyValPairs;
    bool m_ssoSessionSet = false;
    SsoSession m_ssoSession;
};
} // namespace Config
} // namespace Kiv
