// The loader of one shared config or credentials file: the config-file syntax ("[profile NAME]", sso-session
// sections) with useProfilePrefix, the credentials-file syntax ("[NAME]") without.
#pragma once

#include "kiv-sdk-core/config/KIVProfileConfigLoader.h"

#include <string>

namespace Kiv
{
namespace Config
{
class KIVConfigFileProfileConfigLoader : public KIVProfileConfigLoader
{
public:
    /// Stores both; nothing is read.
    KIVConfigFileProfileConfigLoader(const std::string& fileName, bool useProfilePrefix = false);
    ~KIVConfigFileProfileConfigLoader() override;

    const std::string& GetFileName() const { return m_fileName; }
    void SetFileName(const std::string& fileName) { m_fileName = fileName; }

    /// Empties the profiles, then reads the file; false when it cannot be opened or yields no profile.
    bool LoadInternal() override;
    /// Rewrites the file from the profiles alone. False when it could not be written completely; the file is then
    /// left as it was.
    bool PersistInternal(const std::map<std::string, Profile>& profiles) override;

private:
    std::string m_fileName;
    bool m_useProfilePrefix;
};
} // namespace Config
} // namespace Kiv
