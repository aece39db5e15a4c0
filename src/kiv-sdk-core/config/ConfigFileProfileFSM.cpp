// The five-state parser of the shared config and credentials files.
#include "kiv-sdk-core/config/ConfigFileProfileFSM.h"

#include "kiv-sdk-core/utils/StringUtils.h"
#include "kiv-sdk-core/utils/logging/LogMacros.h"

#include <istream>

namespace Kiv
{
namespace Config
{
namespace
{
constexpr size_t PROFILE_KEYWORD_LENGTH = sizeof(PROFILE_SECTION) - 1;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

size_t SkipBlanks(const std::string& line, size_t from)
{
    return from >= line.size() ? std::string::npos : line.find_first_not_of(WHITESPACE_CHARACTERS, from);
}

bool IsProfileKey(const std::string& key)
{
    return key == ACCESS_KEY_ID_KEY || key == SECRET_KEY_KEY || key == SESSION_TOKEN_KEY || key == SSO_SESSION_KEY;
}

std::string ValueOr(const std::map<std::string, std::string>& pairs, const char* key, const std::string& fallback)
{
    auto found = pairs.find(key);
    return found != pairs.end() ? found->second : fallback;
}
} // namespace

ConfigFileProfileFSM::ConfigFileProfileFSM(bool useProfilePrefix) : m_useProfilePrefix(useProfilePrefix) {}

void ConfigFileProfileFSM::ParseStream(std::istream& stream)
{
    State state = State::START;
    std::string sectionName;
    std::map<std::string, std::string> pairs;
    std::string line;
    while (state != State::FAILURE && std::getline(stream, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A comment starts at any "#" or ";": there is no quoting, so a value cannot hold either.
        size_t comment = line.find_first_of(COMMENT_START);
        if (comment != std::string::npos)
            line.erase(comment);
        if (line.size() < 3 || line.find_first_not_of(WHITESPACE_CHARACTERS) == std::string::npos)
            continue;

        if (line.find('[') != std::string::npos && line.find(']') != std::string::npos)
        {
            FlushSection(state, sectionName, pairs);
            pairs.clear();
            ParseSectionDeclaration(line, sectionName, state);
            continue;
        }
        size_t equals = line.find('=');
        if ((state == State::PROFILE_FOUND || state == State::SSO_SESSION_FOUND) && equals != std::string::npos)
        {
            std::string key = Utils::StringUtils::Trim(line.substr(0, equals).c_str());
            pairs[key] = Utils::StringUtils::Trim(line.substr(equals + 1).c_str());
            continue;
        }
        if (state == State::UNKNOWN_SECTION_FOUND)
            continue;
        KIV_LOGSTREAM_ERROR(PARSER_TAG, "Unexpected line in the kiv shared profile: ");
        state = State::FAILURE;
    }
    FlushSection(state, sectionName, pairs);
    state = LinkSsoSessions(state);
    if (state == State::FAILURE)
        KIV_LOGSTREAM_ERROR(PARSER_TAG, "KIV shared profile config parsing failed");
}

void ConfigFileProfileFSM::FlushSection(State currentState, const std::string& currentSectionName,
                                        std::map<std::string, std::string>& currentKeyValues)
{
    if (currentState == State::START || currentSectionName.empty())
        return;
    switch (currentState)
    {
    case State::PROFILE_FOUND:
        FlushProfile(currentSectionName, currentKeyValues);
        return;
    case State::SSO_SESSION_FOUND:
        FlushSsoSession(currentSectionName, currentKeyValues);
        return;
    default:
        KIV_LOGSTREAM_FATAL(PARSER_TAG,
                            "Unknown parser error: unexpected state " << static_cast<int32_t>(currentState));
        return;
    }
}

void ConfigFileProfileFSM::FlushProfile(const std::string& sectionName, std::map<std::string, std::string>& keyValues)
{
    Profile& profile = m_foundProfiles[sectionName];
    for (const auto& [key, value] : keyValues)
    {
        if (const ProfilePropertyAccessFunctions* entry = FindInStaticArray(PROFILE_PROPERTY_FUNCS, key))
        {
            KIV_LOGSTREAM_DEBUG(PARSER_TAG, "Found " << entry->PropertyKeyName << " " << value);
            entry->Setter(profile, value);
        }
        else if (!IsProfileKey(key))
        {
            KIV_LOGSTREAM_INFO(PARSER_TAG, "Unknown property: " << key << " in the profile: " << sectionName);
        }
    }

    auto accessKey = keyValues.find(ACCESS_KEY_ID_KEY);
    if (accessKey != keyValues.end())
    {
        KIV_LOGSTREAM_DEBUG(PARSER_TAG, "found access key " << accessKey->second);
        if (keyValues.find(SECRET_KEY_KEY) == keyValues.end())
            KIV_LOGSTREAM_ERROR(PARSER_TAG, "No secret access key found even though an access key was specified. "
                                            "This will cause all signed KIV calls to fail.");
        profile.SetCredentials(Auth::KIVCredentials(accessKey->second, ValueOr(keyValues, SECRET_KEY_KEY, ""),
                                                    ValueOr(keyValues, SESSION_TOKEN_KEY, "")));
    }

    // Single-sign-on settings, as they stand after every section of this name so far.
    if (!profile.GetSsoStartUrl().empty() || !profile.GetSsoRegion().empty() || !profile.GetSsoAccountId().empty() ||
        !profile.GetSsoRoleName().empty())
    {
        bool linksSession = keyValues.find(SSO_SESSION_KEY) != keyValues.end();
        bool valid = !profile.GetSsoAccountId().empty() && !profile.GetSsoRoleName().empty() &&
                     (linksSession || (!profile.GetSsoStartUrl().empty() && !profile.GetSsoRegion().empty()));
        if (!valid)
        {
            profile.SetSsoStartUrl("");
            profile.SetSsoRegion("");
            profile.SetSsoAccountId("");
            profile.SetSsoRoleName("");
            KIV_LOGSTREAM_ERROR(PARSER_TAG, "invalid SSO configuration for kiv profile " << sectionName);
        }
    }

    profile.SetName(sectionName);
    profile.SetAllKeyValPairs(std::move(keyValues));
    keyValues.clear();
}

void ConfigFileProfileFSM::FlushSsoSession(const std::string& sectionName,
                                           std::map<std::string, std::string>& keyValues)
{
    Profile::SsoSession& session = m_foundSsoSessions[sectionName];
    for (const auto& [key, value] : keyValues)
    {
        if (const SsoSessionPropertyAccessFunctions* entry = FindInStaticArray(SSO_SESSION_PROPERTY_FUNCS, key))
        {
            KIV_LOGSTREAM_DEBUG(PARSER_TAG, "Found sso-session property " << entry->PropertyKeyName << " " << value);
            entry->Setter(session, value);
        }
        else
        {
            KIV_LOGSTREAM_INFO(PARSER_TAG, "Unknown property: " << key << " in the sso-session: " << sectionName);
        }
    }
    session.SetName(sectionName);
    session.SetAllKeyValPairs(keyValues);
}

void ConfigFileProfileFSM::ParseSectionDeclaration(const std::string& line, std::string& ioSectionName, State& ioState)
{
    auto refuse = [&](const std::string& message)
    {
        KIV_LOGSTREAM_ERROR(PARSER_TAG, message << line);
        ioSectionName.clear();
        ioState = State::UNKNOWN_SECTION_FOUND;
    };

    size_t at = SkipBlanks(line, 0);
    if (at == std::string::npos || line[at] != '[')
        return refuse("First non-blank space character of a section definition must be [, line:");
    at = SkipBlanks(line, at + 1);

    bool keyword = false;
    if (m_useProfilePrefix && at != std::string::npos && line.compare(at, PROFILE_KEYWORD_LENGTH, PROFILE_SECTION) == 0)
    {
        size_t after = at + PROFILE_KEYWORD_LENGTH;
        if (after >= line.size() || !IsBlank(line[after]))
            return refuse("Expected a blank space after \"profile\" keyword: ");
        keyword = true;
        at = SkipBlanks(line, after);
    }

    std::string error;
    std::string identifier = ParseIdentifier(line, at, error);
    if (!error.empty())
        return refuse("Failed to parse section identifier: " + error + " ");
    size_t end = at + identifier.size();

    if (m_useProfilePrefix && !keyword && identifier != DEFAULT && identifier != SSO_SESSION_SECTION)
        return refuse("In configuration files, the profile name must start with profile keyword (except default "
                      "profile): ");

    State state = State::PROFILE_FOUND;
    std::string name = identifier;
    if (m_useProfilePrefix && identifier == SSO_SESSION_SECTION)
    {
        size_t second = SkipBlanks(line, end);
        name = ParseIdentifier(line, second, error);
        if (!error.empty())
            return refuse("Failed to parse section identifier: " + error + " ");
        state = State::SSO_SESSION_FOUND;
        end = second + name.size();
    }

    size_t closing = SkipBlanks(line, end);
    if (closing == std::string::npos || line[closing] != ']')
        return refuse("Missing closing bracket after Section Identifier (i.e. missing \"]\" or extra non-blank "
                      "characters before \"]\"): ");
    size_t rest = SkipBlanks(line, closing + 1);
    if (rest != std::string::npos && line[rest] != '#' && line[rest] != ';')
        return refuse("Found unexpected characters after closing bracket of Section Identifier ");

    ioSectionName = name;
    ioState = state;
}

std::string ConfigFileProfileFSM::ParseIdentifier(const std::string& line, size_t identifierBegin,
                                                  std::string& errorMessage)
{
    errorMessage.clear();
    size_t end = identifierBegin >= line.size()
                     ? std::string::npos
                     : line.find_first_not_of(IDENTIFIER_ALLOWED_CHARACTERS, identifierBegin);
    if (identifierBegin >= line.size() || end == identifierBegin)
    {
        errorMessage = "identifier is missing";
        return std::string();
    }
    if (end == std::string::npos || (!IsBlank(line[end]) && line[end] != ']'))
    {
        errorMessage = "a blank space character or closing bracket is expected after Identifier";
        return std::string();
    }
    return line.substr(identifierBegin, end - identifierBegin);
}

ConfigFileProfileFSM::State ConfigFileProfileFSM::LinkSsoSessions(State state)
{
    for (auto& [name, profile] : m_foundProfiles)
    {
        std::string sessionName = profile.GetValue(SSO_SESSION_KEY);
        if (sessionName.empty())
            continue;
        auto found = m_foundSsoSessions.find(sessionName);
        if (found == m_foundSsoSessions.end())
        {
            KIV_LOGSTREAM_ERROR(PARSER_TAG, "KIV profile has reference to a missing sso_session: " << sessionName);
            state = State::FAILURE;
            continue;
        }
        const Profile::SsoSession& session = found->second;
        auto differ = [](const std::string& a, const std::string& b) { return !a.empty() && !b.empty() && a != b; };
        if (differ(session.GetSsoStartUrl(), profile.GetSsoStartUrl()) ||
            differ(session.GetSsoRegion(), profile.GetSsoRegion()))
        {
            KIV_LOGSTREAM_ERROR(PARSER_TAG, "SSO profile has a start url or region conflict with sso session");
            profile.SetSsoStartUrl("");
            profile.SetSsoRegion("");
            profile.SetSsoAccountId("");
            profile.SetSsoRoleName("");
            continue;
        }
        profile.SetSsoSession(session);
    }
    return state;
}
} // namespace Config
} // namespace Kiv
