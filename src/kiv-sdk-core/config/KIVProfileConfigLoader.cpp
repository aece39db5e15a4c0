// The base of every loader of profiles.
#include "kiv-sdk-core/config/KIVProfileConfigLoader.h"

#include "kiv-sdk-core/utils/logging/LogMacros.h"

namespace Kiv
{
namespace Config
{
namespace
{
const char* const LOADER_BASE_LOG_TAG = "Kiv::Config::KIVProfileConfigLoaderBase";
} // namespace

KIVProfileConfigLoader::~KIVProfileConfigLoader() = default;

bool KIVProfileConfigLoader::Load()
{
    if (LoadInternal())
    {
        KIV_LOGSTREAM_INFO(LOADER_BASE_LOG_TAG, "Successfully reloaded configuration.");
        m_lastLoadTime = Utils::DateTime::Now();
        KIV_LOGSTREAM_TRACE(LOADER_BASE_LOG_TAG,
                            "reloaded config at " << m_lastLoadTime.ToGmtString(Utils::DateFormat::ISO_8601));
        return true;
    }
    KIV_LOGSTREAM_INFO(LOADER_BASE_LOG_TAG, "Failed to reload configuration.");
    return false;
}

bool KIVProfileConfigLoader::PersistInternal(const std::map<std::string, Profile>&)
{
    return false;
}
} // namespace Config
} // namespace Kiv
