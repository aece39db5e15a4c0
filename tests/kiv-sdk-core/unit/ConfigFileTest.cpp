// The shared config and credentials files: the section syntax of both modes with every refusal, pairs, comments and
// line ends, stray lines, sso sessions, and the loader that reads a file in the test's private home.
#include "kiv-sdk-core/config/ConfigFileProfileFSM.h"
#include "kiv-sdk-core/config/KIVConfigFileProfileConfigLoader.h"

#include "kiv-sdk-core/CapturingLogSystem.h"
#include "kiv-sdk-core/PrivateHome.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using Kiv::Config::ConfigFileProfileFSM;
using Kiv::Config::Profile;

// Runs text through a fresh parser held in memory, so no test shares state with another. The flag
// chooses the mode: true reads by the rules of the config file, false by those of the credentials
// file. The map is returned by value because the parser ends with this call.
std::map<std::string, Profile> Parse(const std::string& text, bool useProfilePrefix)
{
    std::istringstream stream(text);
    ConfigFileProfileFSM parser(useProfilePrefix);
    parser.ParseStream(stream);
    return parser.GetProfiles();
}

// The parser's messages at Error and Fatal, in order, without the prefix of level, time, tag and thread.
std::vector<std::string> Problems(const CloudTest::CapturingLogSystem& log)
{
    std::vector<std::string> problems;
    for (const std::string& line : log.Lines())
    {
        // Lines at lower levels are dropped here, so the notices about unknown properties never
        // count as problems.
        if (line.find("[ERROR]") == std::string::npos && line.find("[FATAL]") == std::string::npos)
            continue;
        // Only lines tagged with the parser's class pass; an error logged under another tag is not
        // the parser's. The blank and the "[" around the name make it match the tag field.
        size_t tag = line.find(" Kiv::Config::ConfigFileProfileFSM [");
        if (tag == std::string::npos)
            continue;
        // The search starts at the tag, so the first "] " found closes the thread field, and
        // adding 2 steps over both characters: "... ConfigFileProfileFSM [7] text" gives "text".
        // Brackets inside the message come later and stay in it.
        std::string message = line.substr(line.find("] ", tag) + 2);
        // Only line ends are removed. Several messages end in a blank, which the tests compare
        // too.
        while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
            message.pop_back();
        problems.push_back(message);
    }
    return problems;
}

// These are the fixed beginnings of the refusal messages. The parser appends the refused line
// directly, so the blank at the end of a text, or its absence here after "line:", is part of what
// is compared.
const char kNotFirst[] = "First non-blank space character of a section definition must be [, line:";
const char kNoBlankAfterKeyword[] = "Expected a blank space after \"profile\" keyword: ";
const char kMissing[] = "Failed to parse section identifier: identifier is missing ";
const char kNotFollowed[] =
    "Failed to parse section identifier: a blank space character or closing bracket is expected after Identifier ";
const char kNeedsKeyword[] =
    "In configuration files, the profile name must start with profile keyword (except default profile): ";
const char kNoClosing[] = "Missing closing bracket after Section Identifier (i.e. missing \"]\" or extra non-blank "
                          "characters before \"]\"): ";
const char kAfterClosing[] = "Found unexpected characters after closing bracket of Section Identifier ";

// What one section line must lead to in one mode. The kind decides how the test reads the subject.
struct SectionOutcome
{
    char kind;           // 'P' a profile, 'S' an sso session, 'R' refused
    const char* subject; // the profile or session name, or the refusal message
};

// One section line with its expected outcome in each mode, side by side, since the same line is
// often valid in one and refused in the other.
struct SectionCase
{
    const char* line;
    SectionOutcome config;      // useProfilePrefix set
    SectionOutcome credentials; // clear
};

// In config mode a name needs the "profile" keyword, except for default, and "sso-session" opens a
// session. In credentials mode both words are ordinary names: "[profile]" is a profile called
// profile, while in "[profile a]" the identifier ends at the blank and the "a" stands where the
// closing bracket is expected, hence kNoClosing. Blanks and tabs around the brackets and the
// identifier are accepted in both modes, but other text outside the brackets is refused.
const SectionCase kSections[] = {
    {"[default]", {'P', "default"}, {'P', "default"}},
    {"[ default ]", {'P', "default"}, {'P', "default"}},
    {"\t[default]\t", {'P', "default"}, {'P', "default"}},
    {"[profile a]", {'P', "a"}, {'R', kNoClosing}},
    {"[profile  \tdefault ]", {'P', "default"}, {'R', kNoClosing}},
    {"[profile a.b-c_d:e@f%g+h/i]", {'P', "a.b-c_d:e@f%g+h/i"}, {'R', kNoClosing}},
    {"[sso-session s]", {'S', "s"}, {'R', kNoClosing}},
    {"[profile sso-session s]", {'S', "s"}, {'R', kNoClosing}},
    {"[a]", {'R', kNeedsKeyword}, {'P', "a"}},
    {"[profile]", {'R', kNoBlankAfterKeyword}, {'P', "profile"}},
    {"[profileX]", {'R', kNoBlankAfterKeyword}, {'P', "profileX"}},
    {"[sso-session]", {'R', kMissing}, {'P', "sso-session"}},
    {"[sso-session s$]", {'R', kNotFollowed}, {'R', kNoClosing}},
    {"[ ]", {'R', kMissing}, {'R', kMissing}},
    {"[profile a$b]", {'R', kNotFollowed}, {'R', kNoClosing}},
    {"[a b]", {'R', kNeedsKeyword}, {'R', kNoClosing}},
    {"x [default]", {'R', kNotFirst}, {'R', kNotFirst}},
    {"[default]]", {'R', kAfterClosing}, {'R', kAfterClosing}},
    {"[default] x", {'R', kAfterClosing}, {'R', kAfterClosing}},
    {"]default[", {'R', kNotFirst}, {'R', kNotFirst}},
};

// Puts each table row through the parser twice, once per mode, followed by the same few pairs, and
// then looks at where those pairs ended up.
TEST(KivConfigFileParser, SectionKindsAndRefusalsInBothModes)
{
    for (const SectionCase& c : kSections)
    {
        for (bool config : {true, false})
        {
            // Names the row and the mode in a failure message; without it all rows would fail at
            // the same source line.
            SCOPED_TRACE(std::string(c.line) + (config ? " (config file)" : " (credentials file)"));
            const SectionOutcome& expected = config ? c.config : c.credentials;
            // A new capture for each row and mode, so that problems[0] below belongs to this
            // section line and not to an earlier one.
            CloudTest::ScopedCapturingLog log;
            // The section, one pair, and a default profile that names session "s".
            std::string text = std::string(c.line) + "\nsso_region = r\nsso_start_url = u\nregion = r\n" +
                               (config ? "[default]\n" : "[linker]\n") + "sso_session = s\n";
            // For "[sso-session s]" in config mode the pairs fill session s and the closing
            // [default] links to it. In the other config rows no session s exists, and a link to a
            // missing session is itself reported as an error. That is why the 'P' rows do not ask
            // for an empty list of problems. The closing section is called "linker" in credentials
            // mode, a name that no row uses.
            std::map<std::string, Profile> profiles = Parse(text, config);
            std::vector<std::string> problems = Problems(*log);
            switch (expected.kind)
            {
            case 'P':
                // The count is asserted first because at() throws on a missing key. A failed
                // ASSERT leaves the whole test, so the remaining rows do not run.
                ASSERT_EQ(profiles.count(expected.subject), 1u);
                EXPECT_EQ(profiles.at(expected.subject).GetRegion(), "r");
                EXPECT_EQ(profiles.at(expected.subject).GetName(), expected.subject);
                break;
            // A session is not an entry in the map of profiles. It can be seen only through a
            // profile linked to it, here the default one.
            case 'S':
                ASSERT_EQ(profiles.count("default"), 1u);
                ASSERT_TRUE(profiles.at("default").IsSsoSessionSet());
                EXPECT_EQ(profiles.at("default").GetSsoSession().GetName(), expected.subject);
                EXPECT_EQ(profiles.at("default").GetSsoSession().GetSsoRegion(), "r");
                break;
            default:
                // Guards the index on the next line.
                ASSERT_FALSE(problems.empty());
                // Only the first message is compared: the refusal comes while lines are being
                // read, and the failed link to session s may add more after it.
                EXPECT_EQ(problems[0], std::string(expected.subject) + c.line);
                for (const auto& [name, profile] : profiles)
                    EXPECT_EQ(profile.GetRegion(), "") << name; // the refused section's pairs were skipped
            }
        }
    }
}

// The rules for ordinary lines: "#" and ";" start a comment wherever they stand, blanks around key
// and value are trimmed, and a key given twice keeps its last value.
TEST(KivConfigFileParser, CommentsShortLinesAndPairs)
{
    CloudTest::ScopedCapturingLog log;
    std::map<std::string, Profile> profiles = Parse("[profile a] ; note\n"
                                                    "region = west-1 # note\n"
                                                    "key = a;b\n"
                                                    "credential_process = sh -c 'a; b'\n"
                                                    "a=\n"
                                                    "b=c\n"
                                                    "   indented   =   value  \n"
                                                    " = x\n"
                                                    "outer =\n"
                                                    "  inner = 1\n"
                                                    "region = east-2\n",
                                                    true);
    ASSERT_EQ(profiles.count("a"), 1u);
    const Profile& profile = profiles.at("a");
    EXPECT_EQ(profile.GetRegion(), "east-2"); // the second value wins
    // The value "a;b" ends at the semicolon, although no blank precedes it.
    EXPECT_EQ(profile.GetValue("key"), "a");
    EXPECT_EQ(profile.GetCredentialProcess(), "sh -c 'a"); // cut at ";": no quoting
    EXPECT_EQ(profile.GetAllKeyValPairs().count("a"), 0u); // "a=" is too short to be a line
    // With three characters "b=c" is just long enough, whereas the two of "a=" are passed over.
    EXPECT_EQ(profile.GetValue("b"), "c");
    EXPECT_EQ(profile.GetValue("indented"), "value");
    // A line with nothing before the "=" is stored under the empty key, not refused.
    EXPECT_EQ(profile.GetAllKeyValPairs().at(""), "x");
    EXPECT_EQ(profile.GetAllKeyValPairs().at("outer"), ""); // a nested block is flat
    EXPECT_EQ(profile.GetValue("inner"), "1");
    // None of these lines is an error, not even the one that is too short or the one without a
    // key.
    EXPECT_TRUE(Problems(*log).empty());
}

// A key with a field of its own is reached through its getter, while an unknown key is kept among
// the profile's plain pairs and logged. Here "Region" takes the second way, because it differs
// from "region" in case.
TEST(KivConfigFileParser, KeysOfTheirOwnAndUnknownKeys)
{
    CloudTest::ScopedCapturingLog log;
    std::map<std::string, Profile> profiles = Parse("[default]\n"
                                                    "Region = x\n"
                                                    "role_qox = q\n"
                                                    "external_id = e\n"
                                                    "source_profile = s\n"
                                                    "defaults_mode = standard\n"
                                                    "output = json\n",
                                                    true);
    const Profile& profile = profiles.at("default");
    EXPECT_EQ(profile.GetRegion(), ""); // keys are case-sensitive
    EXPECT_EQ(profile.GetValue("Region"), "x");
    EXPECT_EQ(profile.GetRoleQox(), "q");
    EXPECT_EQ(profile.GetExternalId(), "e");
    EXPECT_EQ(profile.GetSourceProfile(), "s");
    EXPECT_EQ(profile.GetDefaultsMode(), "standard");
    EXPECT_EQ(log->LinesContaining("Unknown property: Region in the profile: default").size(), 1u);
    EXPECT_EQ(log->LinesContaining("Unknown property: output in the profile: default").size(), 1u);
    // The two notices above are the only lines at this level, so the known keys were accepted
    // without a notice.
    EXPECT_EQ(log->LinesContaining("[INFO]").size(), 2u);
}

// The table ties each key to a setter and a getter. It is checked entry by entry first, and then
// through the parser with all the keys in one profile.
TEST(KivConfigFileParser, TheWholePropertyTable)
{
    // Every key with a field of its own, in the order the writer emits them, reaches that field.
    const char* const keys[] = {"region",   "sso_start_url", "sso_region",         "sso_account_id", "sso_role_name",
                                "role_qox", "external_id",   "credential_process", "source_profile", "defaults_mode"};
    // The sizes must agree before the loop, which uses one index for both arrays. A key added to
    // the table has to be added to the list above as well, at the same position.
    ASSERT_EQ(std::size(Kiv::Config::PROFILE_PROPERTY_FUNCS), std::size(keys));
    for (size_t i = 0; i < std::size(keys); ++i)
    {
        const auto& entry = Kiv::Config::PROFILE_PROPERTY_FUNCS[i];
        EXPECT_STREQ(entry.PropertyKeyName, keys[i]);
        Profile profile;
        // The value contains the key, for example "vregion", so a mix-up between two fields shows
        // in the failure message.
        entry.Setter(profile, std::string("v") + keys[i]);
        EXPECT_EQ(entry.Getter(profile), std::string("v") + keys[i]);
        // The lookup must return the entry inside the table itself, not merely one that is equal
        // to it, hence the comparison of addresses.
        EXPECT_EQ(Kiv::Config::FindInStaticArray(Kiv::Config::PROFILE_PROPERTY_FUNCS, keys[i]), &entry);
    }
    // The parser fills the same fields.
    std::string text = "[default]\nsso_session = s\n";
    // All ten keys go into one profile. If two of them shared a field, the later would overwrite
    // the earlier and the getter loop below would see the wrong value.
    for (const char* key : keys)
        text += std::string(key) + " = v" + key + "\n";
    // The session repeats the profile's own start url, "vsso_start_url". A different one would
    // count as a conflict, and the profile would lose its sso fields. The profile is copied out
    // because the map returned by Parse is a temporary.
    Profile parsed = Parse(text + "[sso-session s]\nsso_start_url = vsso_start_url\n", true).at("default");
    for (const auto& entry : Kiv::Config::PROFILE_PROPERTY_FUNCS)
        EXPECT_EQ(entry.Getter(parsed), std::string("v") + entry.PropertyKeyName);

    // The session table is short enough to be checked by index. Its order, region before start
    // url, is also the order in which the writer emits the two lines.
    ASSERT_EQ(std::size(Kiv::Config::SSO_SESSION_PROPERTY_FUNCS), 2u);
    EXPECT_STREQ(Kiv::Config::SSO_SESSION_PROPERTY_FUNCS[0].PropertyKeyName, "sso_region");
    EXPECT_STREQ(Kiv::Config::SSO_SESSION_PROPERTY_FUNCS[1].PropertyKeyName, "sso_start_url");
    // The lookup takes neither another case nor, on the next line, a mere beginning of a key. Both
    // give a null pointer.
    EXPECT_EQ(Kiv::Config::FindInStaticArray(Kiv::Config::PROFILE_PROPERTY_FUNCS, "Region"), nullptr);
    EXPECT_EQ(Kiv::Config::FindInStaticArray(Kiv::Config::PROFILE_PROPERTY_FUNCS, "regio"), nullptr);
}

// "[default]" and "[profile default]" name the same profile in config mode. The second section
// adds to what the first one set and does not start again.
TEST(KivConfigFileParser, SectionsOfOneNameContinueOneProfile)
{
    std::map<std::string, Profile> profiles = Parse("[default]\nregion = a\n[profile default]\noutput = json\n", true);
    const Profile& profile = profiles.at("default");
    EXPECT_EQ(profile.GetRegion(), "a");
    // The region is absent from the pairs because it has a field of its own; only the unknown key
    // "output" is stored there.
    EXPECT_EQ(profile.GetAllKeyValPairs(), (std::map<std::string, std::string>{{"output", "json"}}));
}

// The access key id decides whether a profile has credentials at all. A secret without an id is
// dropped, while an id without a secret is kept and reported as an error.
TEST(KivConfigFileParser, Credentials)
{
    CloudTest::ScopedCapturingLog log;
    std::map<std::string, Profile> profiles = Parse("[full]\n"
                                                    "kiv_access_key_id = AK\n"
                                                    "kiv_secret_access_key = SK\n"
                                                    "kiv_session_token = TK\n"
                                                    "[secret-only]\n"
                                                    "kiv_secret_access_key = SK\n"
                                                    "[id-only]\n"
                                                    "kiv_access_key_id = AK2\n",
                                                    false);
    EXPECT_EQ(profiles.at("full").GetCredentials(), Kiv::Auth::KIVCredentials("AK", "SK", "TK"));
    EXPECT_TRUE(profiles.at("secret-only").GetCredentials().IsEmpty());
    EXPECT_EQ(profiles.at("id-only").GetCredentials(), Kiv::Auth::KIVCredentials("AK2", "", ""));
    // There is one error, for "id-only". The lone secret in "secret-only" is dropped without a
    // message at this level.
    EXPECT_EQ(Problems(*log),
              (std::vector<std::string>{"No secret access key found even though an access key was specified. This will "
                                        "cause all signed KIV calls to fail."}));
    // Neither the secret nor the token may appear in the log at any level, so the whole capture is
    // searched here and not only the problems.
    EXPECT_FALSE(log->AnyLineContains("SK"));
    EXPECT_FALSE(log->AnyLineContains("TK"));
}

// What happens to lines that are neither a section nor a pair in its place. Some end the parse and
// others are only skipped. Each block has its own capture, which ends with the block, so the
// messages do not mix.
TEST(KivConfigFileParser, StrayLines)
{
    {
        SCOPED_TRACE("a pair before the first section stops at once");
        CloudTest::ScopedCapturingLog log;
        // The valid [default] section after the stray pair is not read any more, so the result is
        // empty.
        EXPECT_TRUE(Parse("region = r\n[default]\nregion = r\n", true).empty());
        EXPECT_EQ(Problems(*log), (std::vector<std::string>{"Unexpected line in the kiv shared profile: ",
                                                            "KIV shared profile config parsing failed"}));
    }
    {
        SCOPED_TRACE("a line without '=' in the second profile keeps the first");
        CloudTest::ScopedCapturingLog log;
        std::map<std::string, Profile> profiles =
            Parse("[profile first]\nregion = 1\n[profile second]\nregion = 2\nno equals sign\n[profile third]\n", true);
        // Only "first" remains. The profile "second" was still open when the parse stopped and is
        // lost together with its valid region, and "third" was never reached.
        EXPECT_EQ(profiles.size(), 1u);
        EXPECT_EQ(profiles.at("first").GetRegion(), "1");
        EXPECT_EQ(Problems(*log), (std::vector<std::string>{"Unexpected line in the kiv shared profile: ",
                                                            "Unknown parser error: unexpected state 4",
                                                            "KIV shared profile config parsing failed"}));
        // The message ends at its colon without quoting the line, and no other line of the log may
        // contain it either.
        EXPECT_FALSE(log->AnyLineContains("no equals sign"));
    }
    {
        SCOPED_TRACE("inside a refused section a line without '=' is skipped silently");
        CloudTest::ScopedCapturingLog log;
        std::map<std::string, Profile> profiles = Parse("[refused]\nno equals sign\n[default]\nregion = r\n", true);
        // A refused section does not end the parse: its lines are passed over until the next valid
        // section line.
        EXPECT_EQ(profiles.at("default").GetRegion(), "r");
        EXPECT_EQ(Problems(*log), (std::vector<std::string>{std::string(kNeedsKeyword) + "[refused]"}));
    }
    {
        SCOPED_TRACE("a value in brackets is a section line");
        CloudTest::ScopedCapturingLog log;
        // The line "key = [x]" contains both brackets and is therefore taken for a section line.
        // It is refused because it does not begin with "[", and "skipped = 1" is then skipped as
        // part of a refused section. The region read before it stays, and "[profile b]" starts
        // normal reading again.
        std::map<std::string, Profile> profiles =
            Parse("[default]\nregion = r\nkey = [x]\nskipped = 1\n[profile b]\nregion = b\n", true);
        EXPECT_EQ(profiles.at("default").GetRegion(), "r");
        EXPECT_EQ(profiles.at("default").GetValue("skipped"), "");
        EXPECT_EQ(profiles.at("b").GetRegion(), "b");
        // In contrast to a stray line, a refused section line is quoted in full.
        EXPECT_EQ(Problems(*log), (std::vector<std::string>{std::string(kNotFirst) + "key = [x]"}));
    }
    {
        SCOPED_TRACE("a '[' without ']' is an ordinary line");
        CloudTest::ScopedCapturingLog log;
        // The last line lacks both the "]" of a section and the "=" of a pair, so it ends the
        // parse while the default profile is still open. That profile is lost, region included.
        EXPECT_EQ(Parse("[default]\nregion = r\n[default\n", true).size(), 0u);
        EXPECT_EQ(Problems(*log)[0], "Unexpected line in the kiv shared profile: ");
    }
}

// Windows line ends make no difference to the result, but a byte order mark costs the first
// section.
TEST(KivConfigFileParser, CarriageReturnsAndByteOrderMarks)
{
    const std::string lf = "[default]\nregion = r\n[profile b]\nkiv_access_key_id = AK\nkiv_secret_access_key = SK\n";
    std::string crlf;
    // Turns each "\n" into "\r\n" and copies the other characters, so the two texts differ in
    // their line ends alone.
    for (char c : lf)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    std::map<std::string, Profile> fromLf = Parse(lf, true);
    std::map<std::string, Profile> fromCrlf = Parse(crlf, true);
    ASSERT_EQ(fromCrlf.size(), 2u);
    EXPECT_EQ(fromCrlf.at("default").GetRegion(), "r");
    EXPECT_EQ(fromCrlf.at("b").GetCredentials(), fromLf.at("b").GetCredentials());
    // A carriage return left on a key or a value would make these maps differ.
    EXPECT_EQ(fromCrlf.at("b").GetAllKeyValPairs(), fromLf.at("b").GetAllKeyValPairs());

    // The capture begins after the two parses above, so the problems checked below come only from
    // the text with the mark.
    CloudTest::ScopedCapturingLog log;
    std::map<std::string, Profile> withMark =
        Parse("\xEF\xBB\xBF[default]\nregion = r\n[profile b]\nregion = b\n", true);
    // The mark's bytes stand before the "[", so the first section is refused and its region
    // skipped. The next section reads normally.
    EXPECT_EQ(withMark.count("default"), 0u);
    EXPECT_EQ(withMark.at("b").GetRegion(), "b");
    EXPECT_EQ(Problems(*log), (std::vector<std::string>{std::string(kNotFirst) + "\xEF\xBB\xBF[default]"}));
}

// Profiles may name a session that is defined further down: here "[sso-session s]" comes last and
// is still linked to the profiles above it.
TEST(KivConfigFileParser, SsoSessions)
{
    CloudTest::ScopedCapturingLog log;
    std::map<std::string, Profile> profiles = Parse("[profile linked]\n"
                                                    "sso_session = s\n"
                                                    "[profile partial]\n"
                                                    "sso_session = s\n"
                                                    "sso_account_id = 1\n"
                                                    "[profile legacy]\n"
                                                    "sso_start_url = https://start.test\n"
                                                    "sso_region = r\n"
                                                    "sso_account_id = 1\n"
                                                    "sso_role_name = role\n"
                                                    "[profile incomplete-legacy]\n"
                                                    "sso_start_url = https://start.test\n"
                                                    "sso_account_id = 1\n"
                                                    "sso_role_name = role\n"
                                                    "[sso-session s]\n"
                                                    "sso_region = r\n"
                                                    "sso_start_url = https://start.test\n"
                                                    "sso_registration_scopes = scope\n",
                                                    true);
    const Profile& linked = profiles.at("linked");
    ASSERT_TRUE(linked.IsSsoSessionSet());
    EXPECT_EQ(linked.GetSsoSession().GetName(), "s");
    EXPECT_EQ(linked.GetSsoSession().GetSsoRegion(), "r");
    EXPECT_EQ(linked.GetSsoSession().GetSsoStartUrl(), "https://start.test");
    // A session keeps its unknown keys as pairs, just as a profile does.
    EXPECT_EQ(linked.GetSsoSession().GetAllKeyValPairs().at("sso_registration_scopes"), "scope");

    // An account id without a role name: the four fields go, the session is still linked.
    const Profile& partial = profiles.at("partial");
    EXPECT_EQ(partial.GetSsoAccountId(), "");
    EXPECT_TRUE(partial.IsSsoSessionSet());

    // The older form, with all four sso fields in the profile itself, is valid without any
    // session.
    EXPECT_EQ(profiles.at("legacy").GetSsoRoleName(), "role");
    EXPECT_FALSE(profiles.at("legacy").IsSsoSessionSet());
    // Only sso_region is missing in this profile, yet the fields that were given are cleared too,
    // so that no half-filled sso configuration remains.
    EXPECT_EQ(profiles.at("incomplete-legacy").GetSsoStartUrl(), "");
    EXPECT_EQ(profiles.at("incomplete-legacy").GetSsoRoleName(), "");

    // The messages follow the order of the file: "partial" comes before "incomplete-legacy",
    // although the names sort the other way round.
    EXPECT_EQ(Problems(*log),
              (std::vector<std::string>{"invalid SSO configuration for kiv profile partial",
                                        "invalid SSO configuration for kiv profile incomplete-legacy"}));
    EXPECT_EQ(log->LinesContaining("Unknown property: sso_registration_scopes in the sso-session: s").size(), 1u);
}

// Two links that cannot be made: one to a session that does not exist, and one from a profile
// whose own start url differs from the session's.
TEST(KivConfigFileParser, SsoSessionLinkingFailures)
{
    CloudTest::ScopedCapturingLog log;
    std::map<std::string, Profile> profiles = Parse("[profile missing]\n"
                                                    "sso_session = nowhere\n"
                                                    "region = kept\n"
                                                    "[profile conflict]\n"
                                                    "sso_session = s\n"
                                                    "sso_start_url = https://other.test\n"
                                                    "sso_account_id = 1\n"
                                                    "sso_role_name = role\n"
                                                    "[sso-session s]\n"
                                                    "sso_region = r\n"
                                                    "sso_start_url = https://start.test\n",
                                                    true);
    EXPECT_FALSE(profiles.at("missing").IsSsoSessionSet());
    // Only the link is missing; the profile's other settings survive.
    EXPECT_EQ(profiles.at("missing").GetRegion(), "kept");
    const Profile& conflict = profiles.at("conflict");
    EXPECT_FALSE(conflict.IsSsoSessionSet());
    // After a conflict neither side wins: the session is not linked, and the profile's own sso
    // fields are emptied as well.
    EXPECT_EQ(conflict.GetSsoStartUrl(), "");
    EXPECT_EQ(conflict.GetSsoAccountId(), "");
    EXPECT_EQ(conflict.GetSsoRoleName(), "");
    // The conflict is reported first although "[profile missing]" stands first in the file, which
    // is the order of the profile names. The closing message appears once for both failures, and
    // the profiles are still returned.
    EXPECT_EQ(Problems(*log),
              (std::vector<std::string>{"SSO profile has a start url or region conflict with sso session",
                                        "KIV profile has reference to a missing sso_session: nowhere",
                                        "KIV shared profile config parsing failed"}));
}

// Takes one loader through a series of file contents. The log is counted over the whole test, so
// the choice between Load and LoadInternal at each step matters for the totals.
TEST(KivConfigFileLoader, ReadsTheFileAndReportsWhatItFound)
{
    CloudTest::PrivateHome home;
    std::string path = home.Write(".kiv/config", "[default]\nregion = r\n[profile b]\nregion = b\n");
    // The capture must be in place before the loader is constructed, because the constructor
    // already writes the message checked next.
    CloudTest::ScopedCapturingLog log;
    Kiv::Config::KIVConfigFileProfileConfigLoader loader(path, true);
    EXPECT_EQ(
        log->LinesContaining("Initializing config loader against fileName " + path + " and using profilePrefix = 1")
            .size(),
        1u);
    EXPECT_TRUE(loader.GetProfiles().empty()); // nothing read yet
    EXPECT_TRUE(loader.Load());
    EXPECT_EQ(loader.GetProfiles().size(), 2u);
    EXPECT_TRUE(loader.LastLoadTime().Millis() > 0);
    EXPECT_EQ(log->LinesContaining("Successfully reloaded configuration.").size(), 1u);

    // Only sso sessions: no profile, false.
    home.Write(".kiv/config", "[sso-session s]\nsso_region = r\n");
    // LoadInternal is called directly because a failing Load would log "Failed to reload
    // configuration." here too, and the count of one further down would no longer hold.
    EXPECT_FALSE(loader.LoadInternal());
    // A missing file: false, and the earlier profiles are gone.
    home.Write(".kiv/config", "[default]\nregion = r\n");
    // Fills the loader again, so that the failed load below has profiles to discard.
    ASSERT_TRUE(loader.Load());
    std::filesystem::remove(path);
    Kiv::Utils::DateTime before = loader.LastLoadTime();
    EXPECT_FALSE(loader.Load());
    EXPECT_TRUE(loader.GetProfiles().empty());
    // A failed load does not move the time, which goes on telling when the last successful one
    // took place.
    EXPECT_EQ(loader.LastLoadTime(), before);
    EXPECT_EQ(log->LinesContaining("Unable to open config file " + path + " for reading.").size(), 1u);
    EXPECT_EQ(log->LinesContaining("Failed to reload configuration.").size(), 1u);

    // A pair before any section: nothing loaded.
    home.Write(".kiv/config", "region = r\n[default]\n");
    // The result is false even though a valid section follows the pair.
    EXPECT_FALSE(loader.LoadInternal());
}
} // namespace
