// The loader and writer of one shared config or credentials file.
#include "kiv-sdk-core/config/KIVConfigFileProfileConfigLoader.h"

#include "kiv-sdk-core/config/ConfigFileProfileFSM.h"
#include "kiv-sdk-core/utils/logging/LogMacros.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace Kiv
{
namespace Config
{
namespace
{
const char* const CONFIG_LOADER_LOG_TAG = "Kiv::Config::KIVConfigFileProfileConfigLoader";

// The file's text: each profile in name order (credentials, the keys of the property table, the linked session's
// name), then each distinct linked sso session once.
std::string ProfilesText(const std::map<std::string, Profile>& profiles, bool useProfilePrefix)
{
    std::ostringstream text;
    std::map<std::string, const Profile::SsoSession*> sessionsMet;
    for (const auto& [name, profile] : profiles)
    {
        KIV_LOGSTREAM_DEBUG(CONFIG_LOADER_LOG_TAG, "Writing profile " << name << " to disk.");
        text << "[" << (useProfilePrefix ? std::string(PROFILE_SECTION) + " " : std::string()) << name << "]\n";
        const Auth::KIVCredentials& credentials = profile.GetCredentials();
        if (!credentials.GetKIVAccessKeyId().empty())
            text << ACCESS_KEY_ID_KEY << "=" << credentials.GetKIVAccessKeyId() << "\n";
        if (!credentials.GetKIVSecretKey().empty())
            text << SECRET_KEY_KEY << "=" << credentials.GetKIVSecretKey() << "\n";
        if (!credentials.GetSessionToken().empty())
            text << SESSION_TOKEN_KEY << "=" << credentials.GetSessionToken() << "\n";
        for (const ProfilePropertyAccessFunctions& entry : PROFILE_PROPERTY_FUNCS)
        {
            const std::string& value = entry.Getter(profile);
            if (!value.empty())
                text << entry.PropertyKeyName << "=" << value << "\n";
        }
        if (profile.IsSsoSessionSet())
        {
            const Profile::SsoSession& session = profile.GetSsoSession();
            auto [met, first] = sessionsMet.emplace(session.GetName(), &session);
            if (!first && *met->second != session)
                KIV_LOGSTREAM_WARN(CONFIG_LOADER_LOG_TAG,
                                   "2 or more profiles reference 'sso-session' section with the same name but "
                                   "different properties: "
                                       << session.GetName());
            text << SSO_SESSION_KEY << "=" << session.GetName() << "\n";
        }
        text << "\n";
    }
    for (const auto& [name, session] : sessionsMet)
    {
        KIV_LOGSTREAM_DEBUG(CONFIG_LOADER_LOG_TAG, "Writing sso-session " << name << " to disk.");
        text << "[" << SSO_SESSION_SECTION << " " << name << "]\n";
        for (const SsoSessionPropertyAccessFunctions& entry : SSO_SESSION_PROPERTY_FUNCS)
        {
            const std::string& value = entry.Getter(*session);
            if (!value.empty())
                text << entry.PropertyKeyName << "=" << value << "\n";
        }
        text << "\n";
    }
    return text.str();
}

// Writes all of the text to the descriptor and makes it durable; false on any error.
bool WriteAll(int fd, const std::string& text)
{
    size_t written = 0;
    while (written < text.size())
    {
        ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += static_cast<size_t>(n);
    }
    return fsync(fd) == 0;
}
} // namespace

KIVConfigFileProfileConfigLoader::KIVConfigFileProfileConfigLoader(const std::string& fileName, bool useProfilePrefix)
    : m_fileName(fileName), m_useProfilePrefix(useProfilePrefix)
{
    KIV_LOGSTREAM_INFO(CONFIG_LOADER_LOG_TAG, "Initializing config loader against fileName "
                                                  << m_fileName
                                                  << " and using profilePrefix = " << (m_useProfilePrefix ? "1" : "0"));
}

KIVConfigFileProfileConfigLoader::~KIVConfigFileProfileConfigLoader() = default;

bool KIVConfigFileProfileConfigLoader::LoadInternal()
{
    m_profiles.clear();
    std::ifstream file(m_fileName);
    if (!file)
    {
        KIV_LOGSTREAM_INFO(CONFIG_LOADER_LOG_TAG, "Unable to open config file " << m_fileName << " for reading.");
        return false;
    }
    ConfigFileProfileFSM parser(m_useProfilePrefix);
    parser.ParseStream(file);
    m_profiles = parser.GetProfiles();
    return !m_profiles.empty();
}

bool KIVConfigFileProfileConfigLoader::PersistInternal(const std::map<std::string, Profile>& profiles)
{
    // The new text goes to a private temporary file beside the old one (mode 0600, since the file may hold secret
    // keys), which replaces the old file only once it is completely written: a failed write leaves the old file.
    std::string temporaryName = m_fileName + ".XXXXXX";
    int fd = mkstemp(temporaryName.data());
    if (fd < 0)
    {
        KIV_LOGSTREAM_WARN(CONFIG_LOADER_LOG_TAG, "Unable to open config file " << m_fileName << " for writing.");
        return false;
    }
    bool written = WriteAll(fd, ProfilesText(profiles, m_useProfilePrefix));
    written = close(fd) == 0 && written;
    if (!written || std::rename(temporaryName.c_str(), m_fileName.c_str()) != 0)
    {
        std::remove(temporaryName.c_str());
        KIV_LOGSTREAM_WARN(CONFIG_LOADER_LOG_TAG, "Unable to write config file " << m_fileName << ".");
        return false;
    }
    KIV_LOGSTREAM_INFO(CONFIG_LOADER_LOG_TAG, "Profiles written to config file " << m_fileName);
    return true;
}
} // namespace Config
} // namespace Kiv
