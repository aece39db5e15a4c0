// The ini file reader: line syntax (sections, comments, quotes, duplicates, merged sections, parse errors), the
// candidate search ($ETC, the home directory, HOME unset: no user file, a candidate that is no regular file) and the
// masking of secrets in its trace lines.
#include "Support/PlatformAbstraction/IniFileConfigurationReader.h"
#include "FileTestUtilities.h"
#include "SettingsTestUtilities.h"
#include "Support/Exceptions/ProductException.h"
#include "Support/qel-tools/ovrin_trace.h"
#include "SupportTestUtilities.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace Ovrin::Support;

namespace
{
/// The section's entries as "K=V|K=V", "no file", or "IniParseError <file name> <line>", read from the folder.
std::string LoadFrom(const std::string& in_directory, const std::string& in_name, const char* in_section,
                     bool in_keepCase = false)
{
    IniFileConfigurationReader reader(in_keepCase);
    VariantMap settings;
    settings[ovrin_wstring(L"BEFORE")] = Variant(ovrin_wstring(L"kept"));
    const ovrin_wstring section = in_section ? ovrin_wstring(in_section) : ovrin_wstring();
    try
    {
        if (!reader.LoadConfiguration(settings, ovrin_wstring(in_directory), ovrin_wstring(in_name),
                                      in_section ? &section : nullptr))
            return "no file (" + OvrinTest::DumpSettings(settings) + ")";
    }
    catch (const ProductException& e)
    {
        const std::vector<ovrin_wstring>& params = e.GetMessageParams();
        std::string path = params.at(0).GetAsUTF8();
        path = path.substr(path.rfind('/') + 1);
        return e.GetLocalizableDiagnostic().GetMessageKey().GetAsUTF8() + " " + path + " " + params.at(1).GetAsUTF8() +
               " (" + OvrinTest::DumpSettings(settings) + ")";
    }
    return OvrinTest::DumpSettings(settings);
}

/// LoadFrom the scratch directory.
std::string Load(const OvrinTest::ScratchDirectory& in_dir, const std::string& in_name, const char* in_section,
                 bool in_keepCase = false)
{
    return LoadFrom(in_dir.Root(), in_name, in_section, in_keepCase);
}

TEST(IniFileConfigurationReader, LineSyntax)
{
    struct Case
    {
        const char* content;
        const char* section;
        const char* expected;
    };
    const Case cases[] = {
        {"[driver]\nKey=v\n", "Driver", "KEY=v"},                // section names compare in any case
        {"[Driver] ; comment\nA=1\n", "DRIVER", "A=1"},          // comment cut, then trimmed
        {"[Driver]\nPassword=ab#cd\n", "Driver", "PASSWORD=ab"}, // "#" cuts even inside a value
        {"[Driver]\nK=\"ab;cd\"\n", "Driver", "IniParseError x.ini 1 (BEFORE=kept)"},  // cut, then badly quoted
        {"[Driver]\nKey = \"x\"\n", "Driver", "KEY=x"},                                // double quotes removed
        {"[Driver]\nKey='x y'\n", "Driver", "KEY=x y"},                                // single quotes removed
        {"[Driver]\nKey=\"x\"y\"\n", "Driver", "IniParseError x.ini 1 (BEFORE=kept)"}, // quote inside
        {"[Driver]\nKey='x\n", "Driver", "IniParseError x.ini 1 (BEFORE=kept)"},       // unterminated
        {"[Driver]\nKey=\"\n", "Driver", "KEY=\""},                                    // one quote alone stays
        {"[Driver]\nKey=x\"\n", "Driver", "KEY=x\""},                                  // ending with a quote stays
        {"[Driver]\nKey=\"\"\n", "Driver", "KEY="},                                    // empty quoted value
        {"[Driver]\nKey=\n", "Driver", "KEY="},                                        // empty value
        {"[Driver]\nKey=  two words  \n", "Driver", "KEY=two words"},                  // value trimmed
        {"[Driver]\r\nA=1\r\nB = 2 \r\n", "Driver", "A=1|B=2"},       // carriage returns are white space
        {"=value\n", nullptr, "IniParseError x.ini 0 (BEFORE=kept)"}, // "=" first, first line is 0
        {"[Driver]\nno equals sign\n", "Driver", "IniParseError x.ini 1 (BEFORE=kept)"},
        {"[Other]\nbroken\n[Driver]\nA=1\n", "Driver", "IniParseError x.ini 1 (BEFORE=kept)"}, // other sections parse
        {"[\n", "Driver", "IniParseError x.ini 0 (BEFORE=kept)"},                              // "[" alone is no header
        {"[a]b=c\n", nullptr, "[A]B=c"},                                       // only starts with "[": a key
        {"Top=1\n[Driver]\nA=2\n", "Driver", "A=2"},                           // keys before the header ignored
        {"Top=1\n[Driver]\nA=2\n", nullptr, "TOP=1"},                          // ... unless no section is asked
        {"[Driver]\nA=1\nA=2\n", "Driver", "A=2"},                             // the last value of a key wins
        {"[Driver]\nA=1\n[Other]\nB=2\n[driver]\nC=3\n", "Driver", "A=1|C=3"}, // sections merge
        {"[]\nA=1\n", "", "A=1"},                                              // "[]" is the empty section
        {"[Driver]\nA=1\n", "Missing", ""},                                    // no such section: empty
        {"", "Driver", ""},                                                    // empty file
        {"# only a comment\n\n   \n", "Driver", ""},                           // blank and comment lines
        {"[Driver]\nabc=\xC3\xA9\n", "Driver", "ABC=\xC3\xA9"},                // 8-bit text (UTF-8 here)
    };
    ASSERT_NO_THROW(ovrin_wstring::InitializeAppCharEncoding());
    for (const Case& c : cases)
    {
        OvrinTest::ScratchDirectory dir;
        OvrinTest::WriteText(dir.Path("x.ini"), c.content);
        EXPECT_EQ(c.expected, Load(dir, "x.ini", c.section)) << "file:\n" << c.content;
    }
}

TEST(IniFileConfigurationReader, KeepCaseAndFullRead)
{
    OvrinTest::ScratchDirectory dir;
    OvrinTest::WriteText(dir.Path("x.ini"), "[Driver]\nMixedCase=1\nmixedcase=2\n");
    EXPECT_EQ("MixedCase=2", Load(dir, "x.ini", "Driver", true)) << "kept as first written; same key case-blind";

    IniFileConfigurationReader reader;
    IniFileConfigurationReader::SectionMap sections;
    const ovrin_wstring filter(L"DRIVER");
    ASSERT_TRUE(reader.LoadConfiguration(sections, ovrin_wstring(dir.Root()), ovrin_wstring(L"x.ini"), &filter));
    ASSERT_EQ(1u, sections.size()) << "only the filtered section is stored";
    EXPECT_EQ("MIXEDCASE=2", OvrinTest::DumpSettings(sections.begin()->second));
}

TEST(IniFileConfigurationReader, NoFileLeavesTheMapAlone)
{
    OvrinTest::ScratchDirectory dir;
    OvrinTest::ScopedEnv home("HOME", dir.Root());
    EXPECT_EQ("no file (BEFORE=kept)", Load(dir, "ovrin-no-such-file.ini", "Driver"));
}

TEST(IniFileConfigurationReader, SearchOrder)
{
    OvrinTest::ScratchDirectory specified;
    OvrinTest::ScratchDirectory home;
    OvrinTest::ScopedEnv homeVariable("HOME", home.Root());
    IniFileConfigurationReader reader;
    const ovrin_wstring section(L"Driver");
    VariantMap settings;

    // The home directory holds the hidden file.
    OvrinTest::WriteText(home.Path(".x.ini"), "[Driver]\nFrom=home\n");
    ASSERT_TRUE(reader.LoadConfiguration(settings, ovrin_wstring(specified.Root()), ovrin_wstring(L"x.ini"), &section));
    EXPECT_EQ("FROM=home", OvrinTest::DumpSettings(settings));
    ASSERT_TRUE(reader.LoadConfiguration(settings, ovrin_wstring(L"$HOME"), ovrin_wstring(L"x.ini"), &section));
    EXPECT_EQ("FROM=home", OvrinTest::DumpSettings(settings)) << "\"$HOME\" names the same file";

    // The specified directory comes first; a trailing "/" doubles the separator harmlessly.
    OvrinTest::WriteText(specified.Path("x.ini"), "[Driver]\nFrom=specified\n");
    ASSERT_TRUE(
        reader.LoadConfiguration(settings, ovrin_wstring(specified.Root() + "/"), ovrin_wstring(L"x.ini"), &section));
    EXPECT_EQ("FROM=specified", OvrinTest::DumpSettings(settings));

    // "$ETC" is /etc; /etc is also the last candidate.
    const ovrin_wstring noSection;
    ASSERT_TRUE(reader.LoadConfiguration(settings, ovrin_wstring(L"$ETC"), ovrin_wstring(L"os-release"), &noSection));
    EXPECT_EQ(1u, settings.count(ovrin_wstring(L"VERSION_ID"))) << OvrinTest::DumpSettings(settings);
    settings.clear();
    ASSERT_TRUE(
        reader.LoadConfiguration(settings, ovrin_wstring(specified.Root()), ovrin_wstring(L"os-release"), nullptr));
    EXPECT_EQ(1u, settings.count(ovrin_wstring(L"VERSION_ID"))) << OvrinTest::DumpSettings(settings);
}

TEST(IniFileConfigurationReader, EmptyDirectoryMeansTheWorkingDirectory)
{
    OvrinTest::ScratchDirectory dir;
    OvrinTest::ScopedEnv home("HOME", dir.Root());
    OvrinTest::WriteText(dir.Path("x.ini"), "[Driver]\nFrom=cwd\n");
    char previous[4096];
    ASSERT_NE(nullptr, getcwd(previous, sizeof(previous)));
    ASSERT_EQ(0, chdir(dir.Root().c_str()));
    IniFileConfigurationReader reader;
    VariantMap settings;
    const ovrin_wstring section(L"Driver");
    const bool found = reader.LoadConfiguration(settings, ovrin_wstring::Empty(), ovrin_wstring(L"x.ini"), &section);
    ASSERT_EQ(0, chdir(previous));
    EXPECT_TRUE(found) << "an explicit relative name is the caller's choice";
    EXPECT_EQ("FROM=cwd", OvrinTest::DumpSettings(settings));
}

TEST(IniFileConfigurationReader, HomeUnsetMeansNoUserFile)
{
    OvrinTest::ScratchDirectory dir;
    OvrinTest::ScopedEnv home("HOME", std::nullopt);
    IniFileConfigurationReader reader;
    VariantMap settings;
    EXPECT_TRUE(reader.LoadConfiguration(settings, ovrin_wstring(dir.Root()), ovrin_wstring(L"os-release"), nullptr))
        << "without HOME the search goes on to /etc (/etc/os-release exists)";
    EXPECT_FALSE(reader.LoadConfiguration(settings, ovrin_wstring(L"$HOME"), ovrin_wstring(L"no-such.ini"), nullptr))
        << "\"$HOME\" names no file";
    OvrinTest::WriteText(dir.Path("x.ini"), "A=1\n");
    EXPECT_TRUE(reader.LoadConfiguration(settings, ovrin_wstring(dir.Root()), ovrin_wstring(L"x.ini"), nullptr))
        << "a file in the specified directory needs no HOME";
}

// A candidate that is there but is no regular file would be read without end (/dev/zero) or waited on (a FIFO nobody
// writes to): it is refused at once, unread, as a file that does not parse, and no later candidate is taken in its
// place; a folder at the name is passed over as before, and a link to a regular file is read.
TEST(IniFileConfigurationReader, AFileThatIsNoRegularFileIsRefusedAtOnce)
{
    OvrinTest::ScratchDirectory dir;
    OvrinTest::ScopedEnv home("HOME", dir.Root());
    ASSERT_EQ(0, mkfifo(dir.Path("fifo.ini").c_str(), 0600));
    OvrinTest::WriteText(dir.Path(".fifo.ini"), "[Driver]\nFrom=home\n"); // the next candidate of fifo.ini
    ASSERT_EQ(0, mkdir(dir.Path("folder.ini").c_str(), 0700));
    OvrinTest::WriteText(dir.Path(".folder.ini"), "[Driver]\nFrom=home\n");
    OvrinTest::WriteText(dir.Path("real.ini"), "[Driver]\nFrom=real\n");
    ASSERT_EQ(0, symlink(dir.Path("real.ini").c_str(), dir.Path("link.ini").c_str()));
    struct Case
    {
        std::string directory;
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {"/dev", "zero", "IniParseError zero 0 (BEFORE=kept)"},             // never ends
        {"/dev", "urandom", "IniParseError urandom 0 (BEFORE=kept)"},       // not read at all
        {dir.Root(), "fifo.ini", "IniParseError fifo.ini 0 (BEFORE=kept)"}, // nobody writes to it
        {dir.Root(), "folder.ini", "FROM=home"},                            // a folder: the next candidate
        {dir.Root(), "link.ini", "FROM=real"},                              // a link to a regular file
    };
    for (const Case& c : cases)
    {
        alarm(60); // a read that waits ends the test instead of hanging it
        EXPECT_EQ(c.expected, LoadFrom(c.directory, c.name, "Driver")) << c.directory << "/" << c.name;
        alarm(0);
    }
}

/// Passwords, identity-provider secrets and tokens never reach the trace in clear, also not in a quoting error.
TEST(IniFileConfigurationReaderDeathTest, TraceMasksSecrets)
{
    EXPECT_EXIT(
        {
            OvrinTest::ChildChecks checks;
            OvrinTest::ScratchDirectory dir;
            OvrinTest::WriteText(dir.Path("x.ini"), "[Driver]\nPWD=hunter2\nProxyPWD = pr0xy-pw ; note\n"
                                                    "client_secret='s3cr3t-cs'\nIdP_Password=idp-pw-42\n"
                                                    "web_identity_token=tok-99\nLogLevel=6\n");
            OvrinTest::WriteText(dir.Path("bad.ini"), "[Driver]\nPassword=\"quoted-pw\"wrong\"\n");
            Ovrin::_ovrin_trace_check(("3n:" + dir.Path("trace")).c_str());
            IniFileConfigurationReader reader;
            VariantMap settings;
            const ovrin_wstring section(L"Driver");
            reader.LoadConfiguration(settings, ovrin_wstring(dir.Root()), ovrin_wstring(L"x.ini"), &section);
            CHILD_CHECK(checks, "hunter2" == settings[ovrin_wstring(L"PWD")].GetStringValue());
            try
            {
                reader.LoadConfiguration(settings, ovrin_wstring(dir.Root()), ovrin_wstring(L"bad.ini"), &section);
                CHILD_CHECK(checks, false);
            }
            catch (const ProductException&)
            {
            }
            Ovrin::_ovrin_trace_check(nullptr);
            const std::string trace = OvrinTest::ReadWholeFile(dir.Path("trace.log"));
            for (const char* secret : {"hunter2", "pr0xy-pw", "s3cr3t-cs", "idp-pw-42", "tok-99", "quoted-pw"})
                CHILD_CHECK(checks, std::string::npos == trace.find(secret));
            CHILD_CHECK(checks, std::string::npos != trace.find("Line=\"PWD=*****\""));
            CHILD_CHECK(checks, std::string::npos != trace.find("Key=\"ProxyPWD\" Value=\"*****\""));
            CHILD_CHECK(checks, std::string::npos != trace.find("Value incorrectly quoted: *****"));
            CHILD_CHECK(checks, std::string::npos != trace.find("Key=\"LogLevel\" Value=\"6\"")); // others in clear
            checks.Exit();
        },
        ::testing::ExitedWithCode(0), "");
}
} // namespace
