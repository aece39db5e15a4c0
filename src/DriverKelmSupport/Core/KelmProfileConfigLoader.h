// KelmProfile and its loaders: the named profiles of the cloud SDK's shared config and credentials files, with every
// key/value pair of a section kept for the profile login and the plug-ins it names.
#pragma once

#include "kiv-sdk-core/auth/KIVCredentials.h"

#include <map>
#include <string>

namespace Ovrin
{
namespace DriverKelmSupport
{
/// One named profile. Default: every text empty, no pairs, empty never-expiring credentials.
class KelmProfile
{
public:
    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& in_name) { m_name = in_name; }
    const std::string& GetRegion() const { return m_region; }
    void SetRegion(const std::string& in_region) { m_region = in_region; }
    /// From "kiv_access_key_id", "kiv_secret_access_key" and "kiv_session_token"; default without the first.
    const Kiv::Auth::KIVCredentials& GetCredentials() const { return m_credentials; }
    void SetCredentials(const Kiv::Auth::KIVCredentials& in_credentials) { m_credentials = in_credentials; }
    const std::string& GetRoleQox() const { return m_roleQox; }
    void SetRoleQox(const std::string& in_roleQox) { m_roleQox = in_roleQox; }
    const std::string& GetRoleSessionName() const { return m_roleSessionName; }
    void SetRoleSessionName(const std::string& in_name) { m_roleSessionName = in_name; }
    const std::string& GetSourceProfile() const { return m_sourceProfile; }
    void SetSourceProfile(const std::string& in_name) { m_sourceProfile = in_name; }
    /// Every pair of the section, lower-cased keys to trimmed values, the keys above included.
    const std::map<std::string, std::string>& GetAllKeyValPairs() const { return m_allKeyValPairs; }
    void SetAllKeyValPairs(const std::map<std::string, std::string>& in_pairs) { m_allKeyValPairs = in_pairs; }
    /// The pair's value; "" when the section has no such key.
    std::string GetValue(const std::string& in_key) const;

private:
    std::string m_name;
    std::string m_region;
    Kiv::Auth::KIVCredentials m_credentials;
    std::string m_roleQox;
    std::string m_roleSessionName;
    std::string m_sourceProfile;
    std::map<std::string, std::string> m_allKeyValPairs;
};

/// The profiles of one source, read on Load().
class KelmProfileConfigLoader
{
public:
    virtual ~KelmProfileConfigLoader();

    /// LoadInternal's answer: true when at least one profile was read.
    bool Load();

    /// Name to profile, as the last Load() left them.
    const std::map<std::string, KelmProfile>& GetProfiles() const { return m_profiles; }

protected:
    virtual bool LoadInternal() = 0;
    /// Writes nothing; false.
    virtual bool PersistInternal(const std::map<std::string, KelmProfile>& in_profiles);

    std::map<std::string, KelmProfile> m_profiles;
};

/// One shared file. The reader knows no comments and no quoting: lines shorter than 3 bytes are skipped; a line
/// with "[" and "]" names a section (but not right after a header, where it is read as a pair); every other line is a
/// pair split at its first "=", the key lower-cased and trimmed, the value trimmed; "profile " is removed from
/// section names; a section without pairs makes no profile and a repeated one replaces the earlier.
class KelmConfigFileProfileConfigLoader : public KelmProfileConfigLoader
{
public:
    /// in_useProfilePrefix: write "[profile name]" headers (the config file's form); reading ignores it.
    KelmConfigFileProfileConfigLoader(const std::string& in_fileName, bool in_useProfilePrefix);
    ~KelmConfigFileProfileConfigLoader() override;

    /// Replaces the profiles with the file's; false (and none) when it cannot be opened or holds no profile.
    bool LoadInternal() override;

    /// Replaces the file with the profiles in name order: the header, both keys always, the session token, region,
    /// role, session name and source profile when not empty, an empty line; no other pair. True when the file
    /// opened (later write errors are not reported).
    bool PersistInternal(const std::map<std::string, KelmProfile>& in_profiles) override;

private:
    std::string m_fileName;
    bool m_useProfilePrefix;
};
} // namespace DriverKelmSupport
} // namespace Ovrin
