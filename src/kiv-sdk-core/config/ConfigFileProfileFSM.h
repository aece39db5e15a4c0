// The shared config file format: its constants, the tables that map file keys to profile fields, and the five-state
// parser that reads one file into profiles. The parser never fails as a whole: it logs what it refuses, skips refused
// sections, stops at the first line it cannot place and keeps every profile completed before it.
#pragma once

#include "kiv-sdk-core/config/Profile.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <iterator>
#include <map>
#include <string>

namespace Kiv
{
namespace Config
{
inline constexpr char COMMENT_START[] = "#;";
/// The only blanks of the section syntax.
inline constexpr char WHITESPACE_CHARACTERS[] = "\t ";
inline constexpr char IDENTIFIER_ALLOWED_CHARACTERS[] =
    "%+-./0123456789:@ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
inline constexpr char PARSER_TAG[] = "Kiv::Config::ConfigFileProfileFSM";
inline constexpr char PROFILE_SECTION[] = "profile";
inline constexpr char DEFAULT[] = "default";
inline constexpr char SSO_SESSION_SECTION[] = "sso-session";
inline constexpr char ACCESS_KEY_ID_KEY[] = "kiv_access_key_id";
inline constexpr char SECRET_KEY_KEY[] = "kiv_secret_access_key";
inline constexpr char SESSION_TOKEN_KEY[] = "kiv_session_token";
inline constexpr char SSO_SESSION_KEY[] = "sso_session";

#define PROFILE_PROPERTY(TEXT, CONSTANT, ACCESSOR) inline constexpr char CONSTANT[] = TEXT;
#include "kiv-sdk-core/config/ProfileProperties.def"

struct ProfilePropertyAccessFunctions
{
    const char* PropertyKeyName;
    void (*Setter)(Profile&, const std::string&);
    const std::string& (*Getter)(const Profile&);
};

struct SsoSessionPropertyAccessFunctions
{
    const char* PropertyKeyName;
    void (*Setter)(Profile::SsoSession&, const std::string&);
    const std::string& (*Getter)(const Profile::SsoSession&);
};

/// Profile keys with a field, in the order the writer emits them.
inline constexpr ProfilePropertyAccessFunctions PROFILE_PROPERTY_FUNCS[] = {
#define PROFILE_PROPERTY(TEXT, CONSTANT, ACCESSOR)                                                                     \
    {CONSTANT, [](Profile& profile, const std::string& value) { profile.Set##ACCESSOR(value); },                       \
     [](const Profile& profile) -> const std::string& { return profile.Get##ACCESSOR(); }},
#include "kiv-sdk-core/config/ProfileProperties.def"
};
static_assert(std::size(PROFILE_PROPERTY_FUNCS) == 10, "ten profile keys have a field of their own");

/// Sso-session keys with a field, in the order the writer emits them.
inline constexpr SsoSessionPropertyAccessFunctions SSO_SESSION_PROPERTY_FUNCS[] = {
#define SSO_SESSION_PROPERTY(TEXT, ACCESSOR)                                                                           \
    {TEXT, [](Profile::SsoSession& session, const std::string& value) { session.Set##ACCESSOR(value); },               \
     [](const Profile::SsoSession& session) -> const std::string& { return session.Get##ACCESSOR(); }},
#include "kiv-sdk-core/config/SsoSessionProperties.def"
};
static_assert(std::size(SSO_SESSION_PROPERTY_FUNCS) == 2, "two sso-session keys have a field of their own");

/// The first entry whose key is exactly the given one (case-sensitive), or null.
template <typename EntryT, size_t N> const EntryT* FindInStaticArray(const EntryT (&table)[N], const std::string& key)
{
    for (const EntryT& entry : table)
        if (key == entry.PropertyKeyName)
            return &entry;
    return nullptr;
}

class ConfigFileProfileFSM
{
public:
    /// The numbers appear in a log message.
    enum class State : int32_t
    {
        START = 0,
        PROFILE_FOUND = 1,
        SSO_SESSION_FOUND = 2,
        UNKNOWN_SECTION_FOUND = 3,
        FAILURE = 4,
    };

    /// With useProfilePrefix the config-file syntax, without it the credentials-file syntax.
    explicit ConfigFileProfileFSM(bool useProfilePrefix);

    /// Reads the stream to its end, or to the first line it cannot place, then links the sso sessions.
    void ParseStream(std::istream& stream);
    /// The profiles found; sso sessions reach callers only as copies linked into profiles.
    const std::map<std::string, Profile>& GetProfiles() const { return m_foundProfiles; }

private:
    void FlushSection(State currentState, const std::string& currentSectionName,
                      std::map<std::string, std::string>& currentKeyValues);
    void FlushProfile(const std::string& sectionName, std::map<std::string, std::string>& keyValues);
    void FlushSsoSession(const std::string& sectionName, std::map<std::string, std::string>& keyValues);
    void ParseSectionDeclaration(const std::string& line, std::string& ioSectionName, State& ioState);
    /// The longest run of identifier characters from identifierBegin; "" with the reason in errorMessage when it is
    /// empty or not followed by a blank or "]".
    static std::string ParseIdentifier(const std::string& line, size_t identifierBegin, std::string& errorMessage);
    State LinkSsoSessions(State state);

    bool m_useProfilePrefix;
    std::map<std::string, Profile> m_foundProfiles;
    std::map<std::string, Profile::SsoSession> m_foundSsoSessions;
};
} // namespace Config
} // namespace Kiv
