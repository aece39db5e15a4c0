// The base of every loader of profiles: the profiles of its last read and when that read finished.
#pragma once

#include "kiv-sdk-core/config/Profile.h"
#include "kiv-sdk-core/utils/DateTime.h"

#include <map>
#include <string>

namespace Kiv
{
namespace Config
{
class KIVProfileConfigLoader
{
public:
    virtual ~KIVProfileConfigLoader();

    /// Reads the loader's source; on success notes the time and logs "Successfully reloaded configuration.",
    /// otherwise logs "Failed to reload configuration." and keeps the last load time.
    bool Load();

    /// Reads the source into the profiles; true when at least one profile came out of it.
    virtual bool LoadInternal() = 0;
    /// Writes the profiles to the loader's destination; the base writes nothing and returns false.
    virtual bool PersistInternal(const std::map<std::string, Profile>& profiles);

    const std::map<std::string, Profile>& GetProfiles() const { return m_profiles; }
    const Utils::DateTime& LastLoadTime() const { return m_lastLoadTime; }

protected:
    std::map<std::string, Profile> m_profiles;
    Utils::DateTime m_lastLoadTime;
};
} // namespace Config
} // namespace Kiv
