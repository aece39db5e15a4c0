// The shared config file writer: its exact output in both modes, round trips through the reader, sso sessions, and
// the replacement of the old file, which happens only once the new text is completely written.
#include "kiv-sdk-core/config/KIVConfigFileProfileConfigLoader.h"

#include "kiv-sdk-core/CapturingLogSystem.h"
#include "kiv-sdk-core/PrivateHome.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>

namespace
{
using Kiv::Config::KIVConfigFileProfileConfigLoader;
using Kiv::Config::Profile;

// One profile with a region and a key pair but an empty session token, enough to see that the
// writer leaves out empty values.
std::map<std::string, Profile> DefaultWithKeys()
{
    Profile profile;
    profile.SetName("default");
    profile.SetRegion("r1");
    profile.SetCredentials(Kiv::Auth::KIVCredentials("AKID", "SECRET", ""));
    return {{"default", profile}};
}

// Returns the permission bits of a file, or 0 if it cannot be examined. The mask removes the file
// type: a regular file with mode 0100600 gives 0600.
unsigned ModeOf(const std::string& path)
{
    struct stat status
    {
    };
    return stat(path.c_str(), &status) == 0 ? (status.st_mode & 07777) : 0u;
}

// The two modes differ only in the section line. Config mode writes the keyword even for default,
// although the reader would accept "[default]" there as well.
TEST(KivConfigFileWriter, ExactOutputInBothModes)
{
    CloudTest::PrivateHome home;
    std::string config = (home.Path() / "config").string();
    std::string credentials = (home.Path() / "credentials").string();
    ASSERT_TRUE(KIVConfigFileProfileConfigLoader(config, true).PersistInternal(DefaultWithKeys()));
    ASSERT_TRUE(KIVConfigFileProfileConfigLoader(credentials, false).PersistInternal(DefaultWithKeys()));
    // Credentials come before the keys of the property table, there is no blank around "=", and an
    // empty line closes each section. The empty session token gets no line.
    EXPECT_EQ(CloudTest::PrivateHome::Read(config),
              "[profile default]\nkiv_access_key_id=AKID\nkiv_secret_access_key=SECRET\nregion=r1\n\n");
    EXPECT_EQ(CloudTest::PrivateHome::Read(credentials),
              "[default]\nkiv_access_key_id=AKID\nkiv_secret_access_key=SECRET\nregion=r1\n\n");

    // An empty map leaves an empty file.
    ASSERT_TRUE(KIVConfigFileProfileConfigLoader(config, true).PersistInternal({}));
    // The file held a profile before this call, so the new text replaces the old and is not added
    // to it.
    EXPECT_EQ(CloudTest::PrivateHome::Read(config), "");
}

// Reads a file whose profiles and keys are in no particular order, writes it back to the same path
// and reads it again. Comments and unknown keys do not survive this; the known settings do.
TEST(KivConfigFileWriter, ARoundTripThroughTheReader)
{
    CloudTest::PrivateHome home;
    std::string path = home.Write(".kiv/config", "# a comment that is not kept\n"
                                                 "[profile zeta]\n"
                                                 "output = json\n"
                                                 "region = z\n"
                                                 "sso_session = s\n"
                                                 "[profile alpha]\n"
                                                 "kiv_session_token = TOKEN\n"
                                                 "kiv_access_key_id = AK\n"
                                                 "kiv_secret_access_key = SK\n"
                                                 "credential_process = /bin/creds\n"
                                                 "defaults_mode = legacy\n"
                                                 "role_qox = q\n"
                                                 "[profile beta]\n"
                                                 "sso_session = s\n"
                                                 "sso_account_id = 1\n"
                                                 "sso_role_name = role\n"
                                                 "[sso-session s]\n"
                                                 "sso_start_url = https://start.test\n"
                                                 "sso_region = r\n"
                                                 "sso_registration_scopes = x\n");
    KIVConfigFileProfileConfigLoader loader(path, true);
    ASSERT_TRUE(loader.Load());
    // The loader is not loaded again after this, so it still holds what came from the original
    // text and can serve for comparison below.
    ASSERT_TRUE(loader.PersistInternal(loader.GetProfiles()));
    // Profiles in name order, keys in table order, unknown keys gone, one sso-session section at the end.
    EXPECT_EQ(CloudTest::PrivateHome::Read(path), "[profile alpha]\n"
                                                  "kiv_access_key_id=AK\n"
                                                  "kiv_secret_access_key=SK\n"
                                                  "kiv_session_token=TOKEN\n"
                                                  "role_qox=q\n"
                                                  "credential_process=/bin/creds\n"
                                                  "defaults_mode=legacy\n"
                                                  "\n"
                                                  "[profile beta]\n"
                                                  "sso_account_id=1\n"
                                                  "sso_role_name=role\n"
                                                  "sso_session=s\n"
                                                  "\n"
                                                  "[profile zeta]\n"
                                                  "region=z\n"
                                                  "sso_session=s\n"
                                                  "\n"
                                                  "[sso-session s]\n"
                                                  "sso_region=r\n"
                                                  "sso_start_url=https://start.test\n"
                                                  "\n");
    // What was written reads back to the same settings.
    KIVConfigFileProfileConfigLoader again(path, true);
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.GetProfiles().at("alpha").GetCredentials(), loader.GetProfiles().at("alpha").GetCredentials());
    // The profile itself carries only the name "s". The region and start url come from the session
    // section that the writer put at the end, linked again by this second load.
    const Profile::SsoSession& session = again.GetProfiles().at("zeta").GetSsoSession();
    EXPECT_EQ(session.GetName(), "s");
    EXPECT_EQ(session.GetSsoRegion(), "r");
    EXPECT_EQ(session.GetSsoStartUrl(), "https://start.test");
    EXPECT_EQ(session.GetAllKeyValPairs().count("sso_registration_scopes"), 0u); // not written
    // The unknown key "output" was in the original profile but was not written.
    EXPECT_EQ(again.GetProfiles().at("zeta").GetValue("output"), "");
}

// Profiles refer to a session by name alone, so the file has room for one section per name. When
// two profiles hold different versions of it, one must be chosen.
TEST(KivConfigFileWriter, SessionsOfOneNameWithDifferentSettings)
{
    CloudTest::PrivateHome home;
    std::string path = (home.Path() / "config").string();
    Profile::SsoSession first;
    first.SetName("s");
    first.SetSsoRegion("r1");
    // A copy that keeps the name "s" and differs in the region only, which is enough to count as
    // different.
    Profile::SsoSession second = first;
    second.SetSsoRegion("r2");
    // Neither profile is given a name of its own; the section lines take theirs from the keys of
    // the map.
    Profile a;
    a.SetSsoSession(first);
    Profile b;
    b.SetSsoSession(second);
    CloudTest::ScopedCapturingLog log;
    ASSERT_TRUE(KIVConfigFileProfileConfigLoader(path, true).PersistInternal({{"a", a}, {"b", b}}));
    // The session of profile "a", first in map order, is the one written, hence r1 and not r2.
    // Both profiles still refer to "s", and the write succeeds with a message in the log.
    EXPECT_EQ(CloudTest::PrivateHome::Read(path),
              "[profile a]\nsso_session=s\n\n[profile b]\nsso_session=s\n\n[sso-session s]\nsso_region=r1\n\n");
    EXPECT_EQ(log->LinesContaining("2 or more profiles reference 'sso-session' section with the same name but "
                                   "different properties: s")
                  .size(),
              1u);
}

// The writer neither quotes nor escapes, and the reader knows no quoting, so a value that contains
// a comment character does not survive the round trip.
TEST(KivConfigFileWriter, ValuesAreWrittenAsStored)
{
    CloudTest::PrivateHome home;
    std::string path = (home.Path() / "config").string();
    std::map<std::string, Profile> profiles = DefaultWithKeys();
    profiles["default"].SetCredentialProcess("sh -c 'a; b' # all");
    KIVConfigFileProfileConfigLoader loader(path, true);
    ASSERT_TRUE(loader.PersistInternal(profiles));
    EXPECT_NE(CloudTest::PrivateHome::Read(path).find("credential_process=sh -c 'a; b' # all\n"), std::string::npos);
    ASSERT_TRUE(loader.Load());
    // The file holds "sh -c 'a; b' # all" in full, but only the part before the semicolon comes
    // back.
    EXPECT_EQ(loader.GetProfiles().at("default").GetCredentialProcess(), "sh -c 'a"); // the reader cuts at ";"
}

// A new file may hold secret keys: only its owner can read it.
TEST(KivConfigFileWriter, ANewFileIsPrivate)
{
    CloudTest::PrivateHome home;
    std::string path = (home.Path() / "credentials").string();
    ASSERT_TRUE(KIVConfigFileProfileConfigLoader(path, false).PersistInternal(DefaultWithKeys()));
    // Exactly read and write for the owner, with no bits for the group or others.
    EXPECT_EQ(ModeOf(path), 0600u);
    // The writer leaves nothing else behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home.Path()), std::filesystem::directory_iterator()),
              1);
}

// A write that fails half-way reports false and leaves the old file as it was (the process's file-size limit makes
// the write fail after a few bytes).
TEST(KivConfigFileWriter, AFailedWriteKeepsTheOldFile)
{
    CloudTest::PrivateHome home;
    // The old text has blanks around "=", which the writer does not produce, so it cannot be
    // mistaken for freshly written output.
    const std::string old = "[default]\nregion = old\nkiv_access_key_id = OLDKEY\nkiv_secret_access_key = OLDSECRET\n";
    std::string path = home.Write("credentials", old);

    // By default this signal ends the process when a write goes beyond the limit. With it ignored,
    // the write returns an error that the writer can handle.
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit saved
    {
    };
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Starts from the saved limits so that the hard limit stays as it is. Only the soft one is
    // lowered, and a process without privileges may raise that again.
    struct rlimit small = saved;
    // The new text begins with the ten bytes of "[default]" and its line end, so 16 bytes end
    // inside the first key.
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    CloudTest::ScopedCapturingLog log;
    // The result is stored and checked only after the limit is restored. The limit holds for the
    // whole process, and an ASSERT at this point could leave the test with it still in force.
    bool written = KIVConfigFileProfileConfigLoader(path, false).PersistInternal(DefaultWithKeys());
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);

    EXPECT_FALSE(written);
    EXPECT_EQ(CloudTest::PrivateHome::Read(path), old);
    // The old file is the only entry in the directory, so nothing of the unfinished text remains
    // beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home.Path()), std::filesystem::directory_iterator()),
              1);
    // Success must not be logged for a write that failed.
    EXPECT_TRUE(log->LinesContaining("Profiles written to config file").empty());
}

// The writer does not create missing directories. It returns false and logs a single warning that
// names the path it was given.
TEST(KivConfigFileWriter, AnUnwritableDirectoryIsReported)
{
    CloudTest::PrivateHome home;
    std::string path = (home.Path() / "missing" / "config").string();
    CloudTest::ScopedCapturingLog log;
    EXPECT_FALSE(KIVConfigFileProfileConfigLoader(path, true).PersistInternal(DefaultWithKeys()));
    EXPECT_EQ(log->LinesContaining("[WARN] ").size(), 1u);
    EXPECT_EQ(log->LinesContaining("Unable to open config file " + path + " for writing.").size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(path));
}

// A loader that overrides only the reading part inherits a PersistInternal that reports failure,
// so a kind of loader that cannot write need not define one.
TEST(KivProfileConfigLoader, TheBaseWritesNothing)
{
    struct Empty : Kiv::Config::KIVProfileConfigLoader
    {
        // Load returns false as well when this function does, which the last check relies on.
        bool LoadInternal() override { return false; }
    } loader;
    EXPECT_FALSE(loader.PersistInternal(DefaultWithKeys()));
    EXPECT_FALSE(loader.Load());
}
} // namespace
