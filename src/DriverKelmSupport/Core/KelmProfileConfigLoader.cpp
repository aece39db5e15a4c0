// KelmConfigFileProfileConfigLoader: the shared files' three-state line reader and the profile writer.
#include "DriverKelmSupport/Core/KelmProfileConfigLoader.h"

#include "kiv-sdk-core/utils/StringUtils.h"

#include <fstream>
#include <istream>

namespace Ovrin
{
namespace DriverKelmSupport
{
using Kiv::Utils::StringUtils;

namespace
{
constexpr char KEY_REGION[] = "region";
constexpr char KEY_ACCESS_KEY_ID[] = "kiv_access_key_id";
constexpr char KEY_SECRET_ACCESS_KEY[] = "kiv_secret_access_key";
constexpr char KEY_SESSION_TOKEN[] = "kiv_session_token";
constexpr char KEY_ROLE[] = "role_qox";
constexpr char KEY_ROLE_SESSION_NAME[] = "role_session_name";
constexpr char KEY_SOURCE_PROFILE[] = "source_profile";
constexpr char PROFILE_WORD[] = "profile "; // removed from every section name, its blank included
constexpr std::size_t SHORTEST_LINE = 3;    // shorter lines are skipped in every state

/// The state of one read of a file.
class ConfigFileProfileFSM
{
public:
    void ParseStream(std::istream& io_stream)
    {
        std::string line;
        while (std::getline(io_stream, line))
        {
            if (line.size() < SHORTEST_LINE)
                continue;
            const std::size_t open = line.find('[');
            const std::size_t close = line.find(']');
            const bool header = std::string::npos != open && std::string::npos != close;
            switch (m_state)
            {
            case State::START:
                if (header)
                {
                    FlushProfileAndReset(line, open, close);
                    m_state = State::PROFILE_FOUND;
                }
                break;
            case State::PROFILE_FOUND:
                ReadPair(line); // a header right after a header is no header
                break;
            case State::KEY_VALUE_FOUND:
                if (header)
                {
                    FlushProfileAndReset(line, open, close);
                    m_state = State::PROFILE_FOUND;
                }
                else
                {
                    ReadPair(line);
                }
                break;
            }
        }
        // No line: finishes the last profile and names none.
        FlushProfileAndReset(std::string(), 0, 0);
    }

    std::map<std::string, KelmProfile>& Profiles() { return m_profiles; }

    /// Finishes the profile being read (one with at least one pair), then names the next after the header's text
    /// between the two positions; an empty line names none.
    void FlushProfileAndReset(const std::string& in_line, std::size_t in_open, std::size_t in_close)
    {
        if (!m_name.empty() && !m_pairs.empty())
        {
            KelmProfile profile;
            profile.SetName(m_name);
            const auto value = [&](const char* in_key)
            {
                const auto found = m_pairs.find(in_key);
                return m_pairs.end() == found ? std::string() : found->second;
            };
            if (m_pairs.count(KEY_REGION))
                profile.SetRegion(value(KEY_REGION));
            if (m_pairs.count(KEY_ACCESS_KEY_ID))
            {
                profile.SetCredentials(Kiv::Auth::KIVCredentials(value(KEY_ACCESS_KEY_ID), value(KEY_SECRET_ACCESS_KEY),
                                                                 value(KEY_SESSION_TOKEN)));
            }
            profile.SetRoleQox(value(KEY_ROLE));
            profile.SetRoleSessionName(value(KEY_ROLE_SESSION_NAME));
            profile.SetSourceProfile(value(KEY_SOURCE_PROFILE));
            profile.SetAllKeyValPairs(m_pairs);
            m_profiles[m_name] = profile; // a repeated section replaces the earlier one
        }
        m_name.clear();
        m_pairs.clear();
        if (!in_line.empty())
        {
            // A "]" before the "[" leaves everything after the "[": the count wraps to "the rest".
            m_name = StringUtils::Trim(in_line.substr(in_open + 1, in_close - in_open - 1).c_str());
            StringUtils::Replace(m_name, PROFILE_WORD, "");
        }
    }

private:
    enum class State
    {
        START,
        PROFILE_FOUND,
        KEY_VALUE_FOUND
    };

    /// key=value: both parts non-empty, the value the rest of the line without its leading "="s.
    void ReadPair(const std::string& in_line)
    {
        const std::vector<std::string> parts = StringUtils::Split(in_line, '=', 2);
        if (2 != parts.size())
            return;
        const std::string key = StringUtils::Trim(StringUtils::ToLower(parts[0].c_str()).c_str());
        m_pairs[key] = StringUtils::Trim(parts[1].c_str());
        m_state = State::KEY_VALUE_FOUND;
    }

    State m_state = State::START;
    std::string m_name;
    std::map<std::string, std::string> m_pairs;
    std::map<std::string, KelmProfile> m_profiles;
};

void WritePair(std::ostream& io_stream, const char* in_key, const std::string& in_value)
{
    io_stream << in_key << '=' << in_value << '\n';
}
} // namespace

std::string KelmProfile::GetValue(const std::string& in_key) const
{
    const auto found = m_allKeyValPairs.find(in_key);
    return m_allKeyValPairs.end() == found ? std::string() : found->second;
}

KelmProfileConfigLoader::~KelmProfileConfigLoader() = default;

bool KelmProfileConfigLoader::Load()
{
    return LoadInternal();
}

bool KelmProfileConfigLoader::PersistInternal(const std::map<std::string, KelmProfile>&)
{
    return false;
}

KelmConfigFileProfileConfigLoader::KelmConfigFileProfileConfigLoader(const std::string& in_fileName,
                                                                     bool in_useProfilePrefix)
    : m_fileName(in_fileName), m_useProfilePrefix(in_useProfilePrefix)
{
}

KelmConfigFileProfileConfigLoader::~KelmConfigFileProfileConfigLoader() = default;

bool KelmConfigFileProfileConfigLoader::LoadInternal()
{
    m_profiles.clear();
    std::ifstream file(m_fileName, std::ios::in | std::ios::binary);
    if (!file.is_open())
        return false;
    ConfigFileProfileFSM reader;
    reader.ParseStream(file);
    m_profiles = std::move(reader.Profiles());
    return !m_profiles.empty();
}

bool KelmConfigFileProfileConfigLoader::PersistInternal(const std::map<std::string, KelmProfile>& in_profiles)
{
    std::ofstream file(m_fileName, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!file.is_open())
        return false;
    for (const auto& [name, profile] : in_profiles)
    {
        file << '[' << (m_useProfilePrefix ? PROFILE_WORD : "") << profile.GetName() << "]\n";
        const Kiv::Auth::KIVCredentials& credentials = profile.GetCredentials();
        WritePair(file, KEY_ACCESS_KEY_ID, credentials.GetKIVAccessKeyId());
        WritePair(file, KEY_SECRET_ACCESS_KEY, credentials.GetKIVSecretKey());
        for (const auto& [key, value] :
             {std::pair<const char*, const std::string&>{KEY_SESSION_TOKEN, credentials.GetSessionToken()},
              {KEY_REGION, profile.GetRegion()},
              {KEY_ROLE, profile.GetRoleQox()},
              {KEY_ROLE_SESSION_NAME, profile.GetRoleSessionName()},
              {KEY_SOURCE_PROFILE, profile.GetSourceProfile()}})
        {
            if (!value.empty())
                WritePair(file, key, value);
        }
        file << '\n';
    }
    return true;
}
} // namespace DriverKelmSupport
} // namespace Ovrin
