// The profile file loader: the reader's rules over small files, quirks included (no comments, a header right after a
// header read as a pair, short lines skipped, the first "=" splits, lower-cased keys, "profile " removed, a section
// without pairs dropped, a repeated section replacing), what a missing file gives, and the writer's exact output.
#include "DriverKelmSupport/Core/KelmProfileConfigLoader.h"

#include "cloud/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace kelm_profile_loader_test
{
using Ovrin::DriverKelmSupport::KelmConfigFileProfileConfigLoader;
using Ovrin::DriverKelmSupport::KelmProfile;

/// Every profile on one line: "name{region|id|secret|token|role|session|source|pair=value,...}".
std::string Dump(const std::map<std::string, KelmProfile>& in_profiles)
{
    std::string text;
    for (const auto& [key, profile] : in_profiles)
    {
        const Kiv::Auth::KIVCredentials& keys = profile.GetCredentials();
        text += (text.empty() ? "" : " ") + key +
                (key == profile.GetName() ? "" : "<named " + profile.GetName() + ">") + "{" + profile.GetRegion() +
                "|" + keys.GetKIVAccessKeyId() + "|" + keys.GetKIVSecretKey() + "|" + keys.GetSessionToken() + "|" +
                profile.GetRoleQox() + "|" + profile.GetRoleSessionName() + "|" + profile.GetSourceProfile() + "|";
        std::string pairs;
        for (const auto& [name, value] : profile.GetAllKeyValPairs())
            pairs += (pairs.empty() ? "" : ",") + name + "=" + value;
        text += pairs + "}";
    }
    return text;
}

std::string Write(const std::filesystem::path& in_path, const std::string& in_content)
{
    std::ofstream(in_path, std::ios::binary) << in_content;
    return in_path.string();
}

std::string Read(const std::filesystem::path& in_path)
{
    std::ifstream file(in_path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(KelmProfileLoader, TheReadersRules)
{
    const struct
    {
        std::string file;
        std::string profiles; // Dump of what Load() read
        const char* pins;
    } cases[] = {
        {"[default]\nkiv_access_key_id = AKID \nkiv_secret_access_key= SECRET\n",
         "default{|AKID|SECRET|||||kiv_access_key_id=AKID,kiv_secret_access_key=SECRET}",
         "blanks around \"=\" trimmed, no session token"},
        {"[p]\nRegion = Kv-East-1\nKIV_SESSION_TOKEN=t\n", "p{Kv-East-1|||||||kiv_session_token=t,region=Kv-East-1}",
         "keys lower-cased, values keep their case; no key id, no credentials"},
        {"[a]\n[b]\nx=1\n", "a{|||||||x=1}", "a header right after a header is a pair line (without \"=\": skipped)"},
        {"[a]\n[b]=c\n", "a{|||||||[b]=c}", "... and with one it is a pair"},
        {"[a]\nx=1\n[b]\n[c]\n", "a{|||||||x=1}", "a section without pairs makes no profile"},
        {"[a]\n=b\nc=\nd=e=f\ng==h\n", "a{|||||||d=e=f,g=h}",
         "nothing before or after \"=\" skips the line; the first \"=\" splits; leading \"=\"s of the value go"},
        {"[a]\nx=1\ny=2\n[a]\nx=3\n", "a{|||||||x=3}", "a repeated section replaces the earlier one, no merge"},
        {"[profile x]\nk=v\n[ profile y ]\nk=w\n", "x{|||||||k=v} y{|||||||k=w}",
         "\"profile \" removed, names trimmed"},
        {"# comment\n[a]\n# a=b\n; c=d\n", "a{|||||||# a=b,; c=d}", "no comment syntax: both lines are pairs"},
        {"[a]\nk=v\n[]\nm=n\n", "a{|||||||k=v,m=n}", "a line of two characters is skipped, even a header"},
        {"[a]\r\nk = v\r\n\r\n[b]\r\nm=n", "a{|||||||k=v} b{|||||||m=n}",
         "CR LF lines: the CR is trimmed away; a last line without LF is read"},
        {"k=v\n[a]\nurl=[x]\nk=v\nother=[y]\nm=n\n", "a{|||||||k=v,url=[x]} y{|||||||m=n}",
         "pairs before any header are skipped; brackets in a value right after the header are kept, later they "
         "make a header"},
        {"[r]\nrole_qox=role/r\nrole_session_name=s\nsource_profile=src\nkiv_secret_access_key=sk\n",
         "r{||||role/r|s|src|kiv_secret_access_key=sk,role_qox=role/r,role_session_name=s,source_profile=src}",
         "the role fields; a secret without a key id gives no credentials"},
        {"]a[b\nk=v\n", "b{|||||||k=v}", "a \"]\" before the \"[\": the name is the rest after the \"[\""},
        {"nothing here\n\n", "", "no profile"},
    };
    CloudTest::TemporaryDirectory folder;
    for (const auto& c : cases)
    {
        KelmConfigFileProfileConfigLoader loader(Write(folder.Path() / "config", c.file), true);
        EXPECT_EQ(!c.profiles.empty(), loader.Load()) << c.pins;
        EXPECT_EQ(c.profiles, Dump(loader.GetProfiles())) << c.pins;
    }

    KelmConfigFileProfileConfigLoader credentialsFile(Write(folder.Path() / "credentials", "[profile z]\nk=v\n"),
                                                      false);
    credentialsFile.Load();
    EXPECT_EQ("z{|||||||k=v}", Dump(credentialsFile.GetProfiles())) << "the credentials file removes the word too";

    KelmConfigFileProfileConfigLoader reused(Write(folder.Path() / "reused", "[a]\nk=v\n"), false);
    reused.Load();
    Write(folder.Path() / "reused", "[b]\nk=v\n");
    reused.Load();
    EXPECT_EQ("b{|||||||k=v}", Dump(reused.GetProfiles())) << "a load replaces what an earlier one read";

    KelmConfigFileProfileConfigLoader missing((folder.Path() / "absent").string(), false);
    EXPECT_FALSE(missing.Load());
    EXPECT_TRUE(missing.GetProfiles().empty());
}

TEST(KelmProfileLoader, TheWritersOutput)
{
    KelmProfile minimal;
    minimal.SetName("p");
    minimal.SetAllKeyValPairs({{"plugin_name", "ADFS"}});
    KelmProfile full;
    full.SetName("q");
    full.SetCredentials(Kiv::Auth::KIVCredentials("AKID", "SECRET", "TOKEN"));
    full.SetRegion("kv-east-1");
    full.SetRoleQox("role/q");
    full.SetRoleSessionName("session");
    full.SetSourceProfile("p");
    const std::map<std::string, KelmProfile> profiles = {{"q", full}, {"p", minimal}};

    CloudTest::TemporaryDirectory folder;
    const std::filesystem::path config = folder.Path() / "config";
    Write(config, "old content that the writer replaces\n");
    KelmConfigFileProfileConfigLoader configWriter(config.string(), true);
    ASSERT_TRUE(configWriter.PersistInternal(profiles));
    EXPECT_EQ("[profile p]\nkiv_access_key_id=\nkiv_secret_access_key=\n\n"
              "[profile q]\nkiv_access_key_id=AKID\nkiv_secret_access_key=SECRET\nkiv_session_token=TOKEN\n"
              "region=kv-east-1\nrole_qox=role/q\nrole_session_name=session\nsource_profile=p\n\n",
              Read(config))
        << "name order; both keys always, the rest when not empty; no other pair";

    const std::filesystem::path credentials = folder.Path() / "credentials";
    KelmConfigFileProfileConfigLoader credentialsWriter(credentials.string(), false);
    ASSERT_TRUE(credentialsWriter.PersistInternal({{"p", minimal}}));
    EXPECT_EQ("[p]\nkiv_access_key_id=\nkiv_secret_access_key=\n\n", Read(credentials));

    KelmConfigFileProfileConfigLoader reader(config.string(), true);
    ASSERT_TRUE(reader.Load());
    EXPECT_EQ("p{kv-east-1|AKID|SECRET|TOKEN|role/q|session|p|kiv_access_key_id=AKID,kiv_secret_access_key=SECRET,"
              "kiv_session_token=TOKEN,region=kv-east-1,role_qox=role/q,role_session_name=session,source_profile=p}",
              Dump(reader.GetProfiles()))
        << "read back, p's empty pairs are no pairs, so q's header right after p's is a pair line and q's pairs are "
           "p's";

    KelmConfigFileProfileConfigLoader unwritable((folder.Path() / "no-folder" / "config").string(), true);
    EXPECT_FALSE(unwritable.PersistInternal(profiles));
}
} // namespace kelm_profile_loader_test
