// The setting reader: where the ini file is found (and where not), precedence of code and file, listeners, key
// comparators, typed getters and the encodings.
#include "Support/PlatformAbstraction/OvrinSettingReader.h"
#include "FileTestUtilities.h"
#include "SettingsTestUtilities.h"
#include "Support/AutoPtr.h"
#include "Support/Exceptions/ProductException.h"
#include "Support/Exceptions/StartupInitException.h"
#include "Support/PlatformAbstraction/DMCharacteristics.h"
#include "Support/PlatformAbstraction/DirectoryUtil.h"
#include "Support/PlatformAbstraction/ICU/IWStreamConverter.h"
#include "Support/PlatformAbstraction/ICU/SiconvStreamConverter.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "SupportTestUtilities.h"
#include "TraceCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

using namespace Ovrin::Support;
using OvrinTest::ScopedEnv;

namespace
{
// The variable's name is handed to InitializeInstance, so the reader looks at this one and not at
// a variable the user may have set.
const char* const INI_VARIABLE = "OVRIN_SETTINGS_TEST_INI";

/// A clean reader configured with the variable INI_VARIABLE and section "Driver"; HOME points to an empty
/// directory, so that nothing outside the test's own files is found.
class SettingReaderTest : public ::testing::Test
{
protected:
    // Both variables are put under the control of ScopedEnv before a test starts: HOME names the
    // scratch directory and the ini variable is unset. A test may then call setenv freely.
    SettingReaderTest() : m_home("HOME", m_homeDirectory.Root()), m_variable(INI_VARIABLE, std::nullopt) {}

    void SetUp() override
    {
        // The settings table and the driver-manager detection are process-wide, so what an earlier
        // test left has to go before the new names are configured. Initialising does not read the
        // file; that waits for the first ReadSetting.
        OvrinSettingReader::Finalize();
        DMCharacteristicsSingleton::DestroyInstance();
        // The arguments are the ini file's name, the environment variable that may name a file
        // instead, and the section to read.
        OvrinSettingReader::InitializeInstance(ovrin_wstring(L"ovrin-settings-test.ini"), ovrin_wstring(INI_VARIABLE),
                                               ovrin_wstring(L"Driver"));
    }

    void TearDown() override
    {
        OvrinSettingReader::Finalize();
        DMCharacteristicsSingleton::DestroyInstance();
    }

    /// Writes the file and points the variable at it.
    void UseIniFile(const std::string& in_content)
    {
        // The path is the same on each call, so a second call in a test replaces the content. A
        // reader that has already loaded does not notice this.
        OvrinTest::WriteText(m_files.Path("settings.ini"), in_content);
        setenv(INI_VARIABLE, m_files.Path("settings.ini").c_str(), 1);
    }

    // Declared before m_home because members are initialised in this order and m_home needs the
    // directory's path. Destruction runs the other way round, so HOME is restored before the
    // directory object goes.
    OvrinTest::ScratchDirectory m_homeDirectory;
    OvrinTest::ScratchDirectory m_files;
    ScopedEnv m_home;
    ScopedEnv m_variable;
};

/// Records every call with the value the table held during the call.
class RecordingListener : public OvrinSettingReader::Listener
{
public:
    // Reads the setting again from within the callback, which proves both that the table still
    // holds the old value and that a listener may call the reader. A change from file to code is
    // recorded as "Watched:file->code (table file)".
    void OnSettingChanged(const std::string& in_name, const std::string& in_oldValue,
                          const std::string& in_newValue) override
    {
        calls.push_back(in_name + ":" + in_oldValue + "->" + in_newValue + " (table " +
                        OvrinSettingReader::ReadSetting(in_name) + ")");
        // Throws after recording, so a refused change still counts as a call.
        if (throwNext)
            throw std::runtime_error("listener refused");
    }
    std::vector<std::string> calls;
    bool throwNext = false;
};

TEST_F(SettingReaderTest, FirstReadLoadsTheSectionOnce)
{
    // Entries before the first section and in other sections must not leak into the table,
    // although LogPath is itself a setting the reader knows.
    UseIniFile("Outside=1\n[Driver]\nLogLevel=4\nMixed=x\n[Other]\nLogPath=/nowhere\n");
    EXPECT_EQ("4", OvrinSettingReader::ReadSetting("LOGLEVEL")) << "names compare in any ASCII case";
    EXPECT_EQ("x", OvrinSettingReader::ReadSetting("mixed"));
    EXPECT_EQ("", OvrinSettingReader::ReadSetting("Outside")) << "only the section";
    EXPECT_EQ("", OvrinSettingReader::ReadSetting("LogPath"));
    UseIniFile("[Driver]\nLogLevel=6\n");
    EXPECT_EQ("4", OvrinSettingReader::ReadSetting("LogLevel")) << "the file is read once";
}

TEST_F(SettingReaderTest, NoFileAnywhereIsReadAsEmptyOnce)
{
    // Finding no file counts as a completed load. The file written next is therefore ignored until
    // Finalize resets the reader.
    EXPECT_EQ("", OvrinSettingReader::ReadSetting("LogLevel"));
    // In the home directory the configured name is looked for with a leading dot.
    OvrinTest::WriteText(m_homeDirectory.Path(".ovrin-settings-test.ini"), "[Driver]\nLogLevel=5\n");
    EXPECT_EQ("", OvrinSettingReader::ReadSetting("LogLevel")) << "no second search";
    OvrinSettingReader::Finalize();
    OvrinSettingReader::InitializeInstance(ovrin_wstring(L"ovrin-settings-test.ini"), ovrin_wstring(INI_VARIABLE),
                                           ovrin_wstring(L"Driver"));
    EXPECT_EQ("5", OvrinSettingReader::ReadSetting("LogLevel")) << "after Finalize the home directory is searched";
}

TEST_F(SettingReaderTest, WorkingDirectoryIsNeverSearched)
{
    OvrinTest::WriteText(m_files.Path("ovrin-settings-test.ini"), "[Driver]\nODBCInstLib=/tmp/planted.so\n");
    // The working directory belongs to the whole process. Both values are collected first and the
    // directory is changed back before they are compared.
    char previous[4096];
    ASSERT_NE(nullptr, getcwd(previous, sizeof(previous)));
    ASSERT_EQ(0, chdir(m_files.Root().c_str()));
    const std::string planted = OvrinSettingReader::ReadSetting("ODBCInstLib");
    // The first read has already settled on "no file"; without this reset the second read would
    // not search again and would miss the variable.
    OvrinSettingReader::Finalize();
    OvrinSettingReader::InitializeInstance(ovrin_wstring(L"ovrin-settings-test.ini"), ovrin_wstring(INI_VARIABLE),
                                           ovrin_wstring(L"Driver"));
    // A bare file name, resolved against the working directory, which is still the scratch
    // directory at this point.
    setenv(INI_VARIABLE, "ovrin-settings-test.ini", 1);
    const std::string chosen = OvrinSettingReader::ReadSetting("ODBCInstLib");
    ASSERT_EQ(0, chdir(previous));
    EXPECT_EQ("", planted) << "a file in the working directory is not read without being named";
    EXPECT_EQ("/tmp/planted.so", chosen) << "a relative path in the variable is the user's explicit choice";
}

TEST_F(SettingReaderTest, FileBesideTheDriverLibraryUnlessTheVariableIsSet)
{
    // The file name is appended without a separator, so this relies on GetDirectoryPath ending in
    // one.
    const std::string besideDriver = DirectoryUtil::GetDirectoryPath().GetAsUTF8() + "ovrin-settings-test.ini";
    OvrinTest::WriteText(besideDriver, "[Driver]\nLogLevel=beside\n");
    const std::string beside = OvrinSettingReader::ReadSetting("LogLevel");
    OvrinSettingReader::Finalize();
    OvrinSettingReader::InitializeInstance(ovrin_wstring(L"ovrin-settings-test.ini"), ovrin_wstring(INI_VARIABLE),
                                           ovrin_wstring(L"Driver"));
    // The file beside the driver still exists here, so the result shows that the variable decides
    // and not the lack of another candidate.
    UseIniFile("[Driver]\nLogLevel=variable\n");
    const std::string variable = OvrinSettingReader::ReadSetting("LogLevel");
    // This directory is not a scratch directory, so the file is removed by hand; left behind, it
    // would be found by later tests that leave the variable unset.
    unlink(besideDriver.c_str());
    EXPECT_EQ("beside", beside);
    EXPECT_EQ("variable", variable) << "the variable replaces the driver's directory";
}

TEST_F(SettingReaderTest, FailedSearchesAndParsesAreRetried)
{
    // A driver-directory candidate that cannot be tested for a reason other than its absence.
    OvrinSettingReader::SetConfigurationIniFile(
        DirectoryUtil::GetBinaryPath().GetAsUTF8().substr(DirectoryUtil::GetDirectoryPath().GetLength()) + "/x.ini");
    // The name set above is the binary's own file name followed by "/x.ini". The candidate thus
    // treats a regular file as a directory, and access() fails with error 20 (ENOTDIR) rather than
    // with "no such file", which would just end the search at this place.
    const std::string notDirectory = OvrinTest::RuntimeErrorText([]() { OvrinSettingReader::ReadSetting("A"); });
    // rfind with position 0 tests for a prefix; the path after it depends on where the test runs.
    EXPECT_EQ(0u, notDirectory.rfind("OvrinSettingReader::Internal_ReadSetting(): access(\"", 0)) << notDirectory;
    EXPECT_NE(std::string::npos, notDirectory.find("R_OK) failed: (20) Not a directory")) << notDirectory;
    EXPECT_EQ(notDirectory, OvrinTest::RuntimeErrorText([]() { OvrinSettingReader::ReadSetting("A"); }))
        << "tried again on the next read";

    OvrinSettingReader::SetConfigurationIniFile(ovrin_wstring(L"ovrin-settings-test.ini"));
    // A line without '=' makes the parse fail. The failure is not remembered as a load, so the
    // corrected file below is read without a Finalize.
    UseIniFile("[Driver]\nbroken line\n");
    EXPECT_EQ("IniParseError", OvrinTest::KeyOf([]() { OvrinSettingReader::ReadSetting("A"); }));
    UseIniFile("[Driver]\nA=fixed\n");
    EXPECT_EQ("fixed", OvrinSettingReader::ReadSetting("A"));

    OvrinSettingReader::Finalize();
    // With no variable name configured the search skips that step, although the environment
    // variable itself is still set from the steps above.
    OvrinSettingReader::InitializeInstance(ovrin_wstring(L"ovrin-settings-test.ini"), ovrin_wstring(),
                                           ovrin_wstring(L"Driver"));
    {
        // A process without HOME (a service) has no user file: the settings take their defaults.
        ScopedEnv noHome("HOME", std::nullopt);
        EXPECT_EQ("", OvrinSettingReader::ReadSetting("A"));
    }
    // The read without HOME was a successful, empty load, so the reader has to be reset before it
    // looks for the user file.
    OvrinSettingReader::Finalize();
    OvrinSettingReader::InitializeInstance(ovrin_wstring(L"ovrin-settings-test.ini"), ovrin_wstring(),
                                           ovrin_wstring(L"Driver"));
    OvrinTest::WriteText(m_homeDirectory.Path(".ovrin-settings-test.ini"), "[Driver]\nA=home\n");
    EXPECT_EQ("home", OvrinSettingReader::ReadSetting("A")) << "with HOME the user file is read";
}

TEST_F(SettingReaderTest, NothingIsLookedForWithoutAFileName)
{
    // Undoes the fixture's InitializeInstance, which leaves the reader without a file name.
    OvrinSettingReader::Finalize();
    EXPECT_EQ("", OvrinSettingReader::ReadSetting("A")) << "no name configured: no search, no error";
    OvrinSettingReader::InitializeInstance(ovrin_wstring(L"ovrin-settings-test.ini"), ovrin_wstring(INI_VARIABLE),
                                           ovrin_wstring(L"Driver"));
    // There is no Finalize between the two reads: a read made without a configured name does not
    // count as the one load, unlike a search that finds nothing.
    UseIniFile("[Driver]\nA=1\n");
    EXPECT_EQ("1", OvrinSettingReader::ReadSetting("A")) << "the file is read once a name is configured";
    OvrinSettingReader::Finalize();
    OvrinSettingReader::InitializeInstance(ovrin_wstring(L"x.ini"), ovrin_wstring(INI_VARIABLE), ovrin_wstring());
    // The trailing slash leaves no file name after the directory.
    setenv(INI_VARIABLE, (m_files.Root() + "/").c_str(), 1);
    EXPECT_EQ("", OvrinSettingReader::ReadSetting("A")) << "a variable naming a directory names no file";
}

TEST_F(SettingReaderTest, PrecedenceOfCodeAndFile)
{
    // Later is set by code after the load and the other three before it, because the first
    // ReadSetting below merges the file into the table.
    UseIniFile("[Driver]\nProtected=file\nReplaced=file\nlowercase=file\nLater=file\n");
    // The flag protects the value from the coming merge. The two unflagged values that follow are
    // overwritten by the file's entries.
    OvrinSettingReader::SetSetting("Protected", "code", true);
    OvrinSettingReader::SetSetting("Replaced", "code", false);
    OvrinSettingReader::SetSetting("LOWERCASE", "code", false);
    EXPECT_EQ("code", OvrinSettingReader::ReadSetting("Protected")) << "the override flag wins";
    EXPECT_EQ("file", OvrinSettingReader::ReadSetting("Replaced")) << "set before the first read: replaced";
    EXPECT_EQ("file", OvrinSettingReader::ReadSetting("LOWERCASE")) << "names differing in case are one";
    // The file is already merged and is not read again, so no flag is needed for this value to
    // last.
    OvrinSettingReader::SetSetting("Later", "code", false);
    EXPECT_EQ("code", OvrinSettingReader::ReadSetting("Later")) << "set after the first read: wins";
    OvrinSettingReader::SetSetting("Added", "code", false);
    EXPECT_EQ("code", OvrinSettingReader::ReadSetting("added"));
    // An empty name is a caller's mistake and ends in an assertion for both writing and reading,
    // unlike an unknown name, which reads as empty.
    EXPECT_TRUE(
        OvrinTest::ThrowsAssertion([]() { OvrinSettingReader::SetSetting("", "x", false); }, "!in_name.empty()"));
    EXPECT_TRUE(OvrinTest::ThrowsAssertion([]() { OvrinSettingReader::ReadSetting(""); }, "!in_valueName.empty()"));
}

// GoogleTest runs suites whose names end in DeathTest before the others, which keeps the fork away
// from state and threads that other tests create.
class SettingReaderDeathTest : public SettingReaderTest
{
protected:
    /// Runs in a child process (the trace is opened once per process): exits with the number of failed checks.
    [[noreturn]] void CheckTraceMasksSecretsInChild();
};

// Failures are counted in checks because the outcome has to leave the child as its exit code; the
// parent sees nothing else of these checks.
void SettingReaderDeathTest::CheckTraceMasksSecretsInChild()
{
    OvrinTest::ChildChecks checks;
    // Set with the flag before the load, so that merging the file's Protected_PWD takes the branch
    // that reports an already set name.
    OvrinSettingReader::SetSetting("Protected_PWD", "code-pw", true);
    const std::string trace = OvrinTest::CaptureTrace(
        "4",
        [&]
        {
            // The stray quote makes the parse fail, and the error line is one of the places where
            // the value could appear. The second file is then read because a failed parse is
            // retried.
            UseIniFile("[Driver]\nPassword=\"quoted-pw\"wrong\"\n");
            CHILD_CHECK(checks, !OvrinTest::KeyOf([] { OvrinSettingReader::ReadSetting("A"); }).empty());
            // The entries vary the form as well as the name: plain, with spaces and a trailing
            // comment, in single quotes, and with the telling word in the middle or at the end of
            // the name.
            UseIniFile("[Driver]\nPWD=hunter2\nProxyPWD = pr0xy-pw ; note\nclient_secret='s3cr3t-cs'\n"
                       "IdP_Password=idp-pw-42\nweb_identity_token=tok-99\nProtected_PWD=file-pw\n"
                       "LogLevel=6\n");
            // Masking concerns the trace alone: the caller still gets the real value. This read
            // also triggers the load that writes the lines checked below.
            CHILD_CHECK(checks, "hunter2" == OvrinSettingReader::ReadSetting("PWD"));
        });
    // Includes the value from the broken line and both values of Protected_PWD, the one kept and
    // the one turned down.
    for (const char* secret :
         {"hunter2", "pr0xy-pw", "s3cr3t-cs", "idp-pw-42", "tok-99", "quoted-pw", "file-pw", "code-pw"})
        CHILD_CHECK(checks, std::string::npos == trace.find(secret));
    // The absence of secrets would also hold for an empty trace, so these lines have to be
    // present. The setting reader writes names in upper case, the ini reader as the file spells
    // them.
    const char* const lines[] = {
        "Value incorrectly quoted: *****",                        // the ini reader: a quoting error
        "Line=\"PWD=*****\"",                                     // the ini reader: each line read
        "Key=\"ProxyPWD\" Value=\"*****\"",                       // the ini reader: each entry
        "k=\"PWD\" v=\"*****\"",                                  // the setting reader: each entry of a name
        "k=\"PROXYPWD\" v=\"*****\"",                             // holding PWD, PASSWORD, SECRET or TOKEN
        "k=\"CLIENT_SECRET\" v=\"*****\"",                        // anywhere, in any case
        "k=\"IDP_PASSWORD\" v=\"*****\"",
        "k=\"WEB_IDENTITY_TOKEN\" v=\"*****\"",
        "Already set (not to be overriden): k=\"PROTECTED_PWD\"", // the name only
        "k=\"LOGLEVEL\" v=\"6\"",                                 // other values in clear
    };
    for (const char* line : lines)
    {
        if (std::string::npos == trace.find(line))
        {
            // The missing line is printed, since the exit code gives a mere count.
            std::fprintf(stderr, "not traced: %s\n", line);
            CHILD_CHECK(checks, false);
        }
    }
    checks.Exit();
}

// Every trace line that can show a setting's value (the ini reader's lines and the setting reader's own) masks the
// values of secret names and shows the others. (The reader's line for a nameless entry cannot be reached from a
// file: the ini reader refuses a line without a name.)
TEST_F(SettingReaderDeathTest, TraceMasksSecretValuesOnEveryLine)
{
    // The statement runs in a forked child, and exit code 0 means that no check failed.
    EXPECT_EXIT(CheckTraceMasksSecretsInChild(), ::testing::ExitedWithCode(0), "");
}

TEST_F(SettingReaderTest, OverrideFlagIsRecordedEvenWithoutAChange)
{
    UseIniFile("[Driver]\nA=file\n");
    OvrinSettingReader::SetSetting("A", "code", false);
    // The value is the same as before, so there is no change to report, yet the flag has to be
    // stored. Without it the load in the next line would replace "code" with "file".
    OvrinSettingReader::SetSetting("A", "code", true);
    EXPECT_EQ("code", OvrinSettingReader::ReadSetting("A"));
}

TEST_F(SettingReaderTest, ListenersRunBeforeTheChange)
{
    UseIniFile("[Driver]\nWatched=file\n");
    // Loads the file before the listeners are registered, so the merge itself calls neither of
    // them.
    EXPECT_EQ("file", OvrinSettingReader::ReadSetting("Watched"));
    RecordingListener first;
    RecordingListener second;
    // The two spellings name the same setting, so both listeners end up on one list and run in the
    // order of registration.
    OvrinSettingReader::RegisterListener(first, "Watched");
    OvrinSettingReader::RegisterListener(second, "WATCHED");
    OvrinSettingReader::SetSetting("Watched", "code", false);
    // Neither the other spelling nor the repeated value makes this a change.
    OvrinSettingReader::SetSetting("watched", "code", false);
    EXPECT_EQ((std::vector<std::string>{"Watched:file->code (table file)"}), first.calls)
        << "called once, before the change; an unchanged value calls nobody";
    EXPECT_EQ(first.calls, second.calls) << "every listener of the name, in order";

    // The first listener runs before the second one throws, so it has heard of the refused change
    // too. That is why its count is 2 below, although the table still says "code".
    second.throwNext = true;
    EXPECT_EQ("listener refused",
              OvrinTest::RuntimeErrorText([]() { OvrinSettingReader::SetSetting("Watched", "refused", false); }));
    EXPECT_EQ("code", OvrinSettingReader::ReadSetting("Watched")) << "a throwing listener stops the change";
    second.throwNext = false;

    OvrinSettingReader::UnregisterListener(first, "watched");
    // The second listener now has three calls: the change to "code", the refused one and this one.
    // The first stays at two.
    OvrinSettingReader::SetSetting("Watched", "again", false);
    EXPECT_EQ(2u, first.calls.size()) << "unregistered";
    EXPECT_EQ(3u, second.calls.size());

    EXPECT_TRUE(OvrinTest::ThrowsAssertion([&]() { OvrinSettingReader::RegisterListener(second, "Watched"); },
                                           "Attempted to register same <Listener, Key> combination twice."));
    // The name still has a list, with the second listener on it. A name that never had one, as in
    // the next check, gets the longer message.
    EXPECT_TRUE(
        OvrinTest::ThrowsAssertion([&]() { OvrinSettingReader::UnregisterListener(first, "Watched"); },
                                   "Attempted to unregister <Listener, Key> combination which wasn't registered."));
    EXPECT_TRUE(OvrinTest::ThrowsAssertion(
        [&]() { OvrinSettingReader::UnregisterListener(first, "Unwatched"); },
        "Attempted to unregister <Listener, Key> combination which wasn't registered. (No listeners on that key)"));

    // Clears the settings and empties the listener lists, but the names remain as keys. The
    // unregistering below therefore fails with the shorter message, and registering the same pair
    // again is allowed.
    OvrinSettingReader::Finalize();
    OvrinSettingReader::SetSetting("Watched", "after finalize", false);
    EXPECT_EQ(3u, second.calls.size()) << "Finalize empties the lists";
    EXPECT_TRUE(
        OvrinTest::ThrowsAssertion([&]() { OvrinSettingReader::UnregisterListener(second, "Watched"); },
                                   "Attempted to unregister <Listener, Key> combination which wasn't registered."))
        << "the name keeps its (empty) list";
    OvrinSettingReader::RegisterListener(second, "Watched");
    OvrinSettingReader::SetSetting("Watched", "registered again", false);
    EXPECT_EQ(4u, second.calls.size());
}

/// A listener that reads settings while the file is being merged sees the table as it is, without a second load.
TEST_F(SettingReaderTest, FileEntriesReachListeners)
{
    UseIniFile("[Driver]\nWatched=file\n");
    // Registered before the first read, so the merge of the file is what calls it. The old value
    // is empty because the name had none until then.
    RecordingListener listener;
    OvrinSettingReader::RegisterListener(listener, "WATCHED");
    // Reading an unrelated name is enough to load the whole section.
    OvrinSettingReader::ReadSetting("Other");
    EXPECT_EQ((std::vector<std::string>{"WATCHED:->file (table )"}), listener.calls);
}

TEST_F(SettingReaderTest, OptimizedEncoderListenerFollowsThePlatform)
{
    const std::string name = "DisableOptimizedEncodingConverter";
    // The value is stored, but the platform created next does not take it up: the first check
    // below still finds the Siconv converter.
    OvrinSettingReader::SetSetting(name, "1", false); // no platform yet: nothing to switch, nothing to crash
    Platform* platform = Platform::InitializePlatform(false, Platform::ODBC);
    // Asks the factory for a new converter each time and looks at its concrete type, as the switch
    // shows in newly made converters.
    auto usesSiconv = [platform]()
    {
        AutoPtr<IWStreamConverter> converter(
            platform->GetWStreamConverterFactory()->MakeNewWStreamConverter(ENC_UTF_8, ENC_UTF_16LE, false));
        return nullptr != dynamic_cast<SiconvStreamConverter*>(converter.Get());
    };
    const bool initially = usesSiconv();
    // Differs from the stored "1", so the listener runs; setting "1" again would be no change and
    // would switch nothing.
    OvrinSettingReader::SetSetting(name, "yes", false);
    const bool disabled = usesSiconv();
    OvrinSettingReader::Finalize();
    // Finalize empties the lists of registered listeners, so this switches back only if the
    // built-in one is still in place.
    OvrinSettingReader::SetSetting(name, "no", false);
    const bool enabledAfterFinalize = usesSiconv();
    // The three results are kept in variables so that the platform is taken down before a check
    // can fail.
    Platform::UninitializePlatform();
    EXPECT_TRUE(initially);
    EXPECT_FALSE(disabled);
    EXPECT_TRUE(enabledAfterFinalize) << "the built-in listener survives Finalize";
}

TEST_F(SettingReaderTest, KeyComparators)
{
    OvrinSettingReader::SetSetting("istanbul", "1", false);
    OvrinSettingReader::SetSetting("K\xC3\xB6ln", "2", false);
    OvrinSettingReader::OverrideKeyComparator(OvrinSettingReader::KEY_COMPARATOR_TURKISH_FOLDING);
    EXPECT_EQ("1", OvrinSettingReader::ReadSetting("\xC4\xB0STANBUL")) << "Turkish folding: dotted capital I";
    EXPECT_EQ("2", OvrinSettingReader::ReadSetting("K\xC3\x96LN")) << "entries kept";
    // ASCII comparison folds A to Z alone, so the lower-case and upper-case accented names set
    // next are two entries.
    OvrinSettingReader::OverrideKeyComparator(OvrinSettingReader::KEY_COMPARATOR_ASCII);
    OvrinSettingReader::SetSetting("\xC3\xA9t\xC3\xA9", "lower", false);
    OvrinSettingReader::SetSetting("\xC3\x89T\xC3\x89", "upper", false);
    // Default folding would make those two names equal and one value would be lost, so the change
    // is refused.
    EXPECT_EQ("Overriding key comparator merged existing settings!",
              OvrinTest::RuntimeErrorText(
                  []()
                  { OvrinSettingReader::OverrideKeyComparator(OvrinSettingReader::KEY_COMPARATOR_DEFAULT_FOLDING); }));
    EXPECT_EQ("lower", OvrinSettingReader::ReadSetting("\xC3\xA9t\xC3\xA9")) << "the table stays as it was";
    EXPECT_EQ("upper", OvrinSettingReader::ReadSetting("\xC3\x89T\xC3\x89"));
    // 3 is no value of the enumeration, hence the cast.
    EXPECT_TRUE(OvrinTest::ThrowsAssertion(
        []() { OvrinSettingReader::OverrideKeyComparator(static_cast<OvrinSettingReader::KeyComparatorType>(3)); },
        "Invalid enum value 3"));
}

TEST_F(SettingReaderTest, UnknownNamesAreInserted)
{
    OvrinSettingReader::ReadSetting("i");
    OvrinSettingReader::ReadSetting("\xC4\xB0");
    EXPECT_EQ("Overriding key comparator merged existing settings!",
              OvrinTest::RuntimeErrorText(
                  []()
                  { OvrinSettingReader::OverrideKeyComparator(OvrinSettingReader::KEY_COMPARATOR_TURKISH_FOLDING); }))
        << "both reads left an entry";
}

TEST_F(SettingReaderTest, TypedGetters)
{
    struct Case
    {
        const char* name;
        const char* value;
        // A std::function, so that plain static getters, wrapped boolean ones and lambdas with an
        // argument fit into one table.
        std::function<std::string()> getter;
        const char* expected;
    };
    // Turns a boolean getter into one that returns "T" or "F", so that all rows can be compared as
    // text.
    auto boolean = [](bool (*in_getter)()) { return [in_getter]() { return std::string(in_getter() ? "T" : "F"); }; };
    // The flags follow different rules: UseLogPrefix accepts "TRUE" and "1" but not "yes",
    // TraceToStdErr accepts "1" alone, and EnableODBCHandleValidation is on for values other than
    // the empty one and negatives such as "No" and "f". A relative ErrorMessagesPath is joined to
    // the given directory without a separator: "/d" and "rel" give "/drel/".
    const Case cases[] = {
        {"LogPath", "", &OvrinSettingReader::GetLogPath, "./"},
        {"LogPath", "/var/log", &OvrinSettingReader::GetLogPath, "/var/log/"},
        {"LogPath", "/var/log/", &OvrinSettingReader::GetLogPath, "/var/log//"}, // always appended
        {"SWAPFILEPATH", "", &OvrinSettingReader::GetSwapFilePath, "/tmp/"},
        {"SwapFilePath", "/s", &OvrinSettingReader::GetSwapFilePath, "/s/"},
        {"UseLogPrefix", "TRUE", boolean(&OvrinSettingReader::GetUseLogPrefix), "T"},
        {"UseLogPrefix", "1", boolean(&OvrinSettingReader::GetUseLogPrefix), "T"},
        {"UseLogPrefix", "yes", boolean(&OvrinSettingReader::GetUseLogPrefix), "F"},
        {"TraceToStdErr", "1", boolean(&OvrinSettingReader::GetTraceToStdErr), "T"},
        {"TraceToStdErr", "true", boolean(&OvrinSettingReader::GetTraceToStdErr), "F"}, // only "1"
        {"TraceToStdErr", "01", boolean(&OvrinSettingReader::GetTraceToStdErr), "F"},
        {"EnableODBCHandleValidation", "", boolean(&OvrinSettingReader::GetEnableODBCHandleValidation), "F"},
        {"EnableODBCHandleValidation", "No", boolean(&OvrinSettingReader::GetEnableODBCHandleValidation), "F"},
        {"EnableODBCHandleValidation", "f", boolean(&OvrinSettingReader::GetEnableODBCHandleValidation), "F"},
        {"EnableODBCHandleValidation", "yes", boolean(&OvrinSettingReader::GetEnableODBCHandleValidation), "T"},
        {"EnableODBCHandleValidation", "2", boolean(&OvrinSettingReader::GetEnableODBCHandleValidation), "T"},
        {"DriverLocale", "", &OvrinSettingReader::GetDriverLocale, "en-US"},
        {"DriverLocale", "de-DE", &OvrinSettingReader::GetDriverLocale, "de-DE"},
        {"ErrorMessagesPath", "", []() { return OvrinSettingReader::GetErrorMessagesPath("/d/"); }, "/d/"},
        {"ErrorMessagesPath", "/abs", []() { return OvrinSettingReader::GetErrorMessagesPath("/d/"); }, "/abs/"},
        {"ErrorMessagesPath", "rel", []() { return OvrinSettingReader::GetErrorMessagesPath("/d"); }, "/drel/"},
        {"LogLevel", "DEBUG", &OvrinSettingReader::GetLogLevel, "DEBUG"},
        {"LogNamespace", "ns", &OvrinSettingReader::GetLogNamespace, "ns"},
        {"LogFileSize", "10", &OvrinSettingReader::GetLogFileSize, "10"},
        {"LogFileCount", "3", &OvrinSettingReader::GetLogFileCount, "3"},
        {"OverrideDM", "iODBC", &OvrinSettingReader::GetOverrideDM, "iODBC"},
        {"EncryptSwapFile", "1", &OvrinSettingReader::GetEncryptSwapFile, "1"},
        {"MemoryManagerStrategy", "s", &OvrinSettingReader::GetMemoryStrategy, "s"},
        {"MemoryManagerMemoryLimit", "m", &OvrinSettingReader::GetMemoryLimit, "m"},
        {"MemoryManagerThresholdPercent", "p", &OvrinSettingReader::GetMemoryThresholdPercent, "p"},
        {"MemoryManagerSwapDiskLimit", "d", &OvrinSettingReader::GetSwapDiskLimit, "d"},
    };
    for (const Case& c : cases)
    {
        // Rows with the same name overwrite each other in turn. There is no ini file in this test,
        // so a load cannot replace the values even though the override flag is not set.
        OvrinSettingReader::SetSetting(c.name, c.value, false);
        EXPECT_EQ(c.expected, c.getter()) << c.name << "='" << c.value << "'";
    }
    OvrinSettingReader::SetDriverLocale("fr-FR");
    EXPECT_EQ("fr-FR", OvrinSettingReader::ReadSetting("DRIVERLOCALE"));
}

TEST_F(SettingReaderTest, InstallerLibraries)
{
    EXPECT_TRUE(OvrinSettingReader::GetODBCInstLibs().empty()) << "nothing set, nothing detected";
    OvrinSettingReader::SetSetting("OverrideDM", "UnixODBC", false);
    // Creates the detection result from OverrideDM, so the setting has to come first. The library
    // names then follow from the manager detected.
    DMCharacteristicsSingleton::GetInstance();
    EXPECT_EQ((std::vector<std::string>{"libodbcinst.so.2", "libodbcinst.so"}), OvrinSettingReader::GetODBCInstLibs());
    // An explicit list, separated by colons, replaces the names of the detected manager.
    OvrinSettingReader::SetSetting("ODBCInstLib", "/opt/a.so:b.so", false);
    EXPECT_EQ((std::vector<std::string>{"/opt/a.so", "b.so"}), OvrinSettingReader::GetODBCInstLibs());
    // The detection result is kept until it is destroyed; without this, clearing OverrideDM below
    // would have no effect.
    DMCharacteristicsSingleton::DestroyInstance();
    OvrinSettingReader::SetSetting("ODBCInstLib", "", false);
    OvrinSettingReader::SetSetting("OverrideDM", "", false);
    DMCharacteristicsSingleton::GetInstance(); // detection in this test program: nothing
    EXPECT_TRUE(OvrinSettingReader::GetODBCInstLibs().empty()) << "an unknown driver manager names none";
}

TEST_F(SettingReaderTest, DriverManagerEncoding)
{
    struct Case
    {
        const char* value;
        const char* overrideDM; // null: no detection result
        const char* expected;
    };
    const Case cases[] = {
        {"UTF-8", nullptr, "UTF-8"},        {"UTF-16", nullptr, "UTF-16LE"},
        {"UTF-32", "UnixODBC", "UTF-32LE"},                            // the setting wins over the detected manager
        {"utf-16", nullptr, "throws"},                                 // exact and case-sensitive
        {"UTF-16LE", nullptr, "throws"},    {"", nullptr, "UTF-32LE"}, // nothing detected
        {"", "UnixODBC-old", "UTF-16LE"},                              // the detected manager's encoding
        {"", "iodbc", "UTF-32LE"},          {"", "Ovrin", "UTF-8"},
        {"", "nonsense", "UTF-32LE"}, // an invalid override: detection finds nothing here
    };
    for (const Case& c : cases)
    {
        // Drops the result of the previous row, which would otherwise decide the rows whose
        // setting is empty.
        DMCharacteristicsSingleton::DestroyInstance();
        OvrinSettingReader::SetSetting("DriverManagerEncoding", c.value, false);
        OvrinSettingReader::SetSetting("OverrideDM", c.overrideDM ? c.overrideDM : "", false);
        // Rows with a null overrideDM leave the instance uncreated, which is a different case from
        // a detection that ran and found nothing.
        if (c.overrideDM)
            DMCharacteristicsSingleton::GetInstance();
        std::string result;
        try
        {
            result = ovrin_wstring::GetEncodingName(OvrinSettingReader::GetDriverManagerEncoding());
        }
        catch (const StartupInitException& e)
        {
            result = "throws";
            // The message quotes the value exactly as it was set. The row's result is still
            // compared after the catch, so a throw where a name was expected fails there.
            EXPECT_EQ("OvrinSettingReader::GetDriverManagerEncoding(): \"" + std::string(c.value) +
                          "\" is not a legal encoding.",
                      e.GetMessageKeyOrText().GetAsUTF8());
        }
        EXPECT_EQ(c.expected, result) << "'" << c.value << "' with " << (c.overrideDM ? c.overrideDM : "nothing");
    }
}

TEST_F(SettingReaderTest, ApplicationEncoding)
{
    struct Case
    {
        // An unset variable and an empty one are different cases: the first falls back to the
        // setting, the second suppresses it.
        std::optional<std::string> variable;
        const char* setting;
        const char* expected;
    };
    const Case cases[] = {
        {std::nullopt, "", "none"},       // neither: the default applies
        {std::nullopt, "utf-8", "UTF-8"}, // case does not matter here
        {std::nullopt, "Utf-16", "UTF-16LE"},
        {std::nullopt, "UTF-32", "UTF-32LE"},
        {std::nullopt, "ISO-8859-1", "latin1"}, // other names through the encoding table
        {std::nullopt, "no-such-encoding", "throws"},
        {std::string("UTF-16"), "UTF-8", "UTF-16LE"}, // the variable wins
        {std::string(""), "UTF-8", "none"},           // an empty variable: default, the setting ignored
        {std::string("bogus"), "UTF-8", "throws"},
    };
    for (const Case& c : cases)
    {
        // Lives for one iteration, so each row starts without the variable of the row before.
        ScopedEnv variable("OVRIN_APP_ANSI_ENCODING", c.variable);
        OvrinSettingReader::SetSetting("AnsiEncoding", c.setting, false);
        std::string result;
        try
        {
            const EncodingType encoding = OvrinSettingReader::GetAppCharEncoding();
            // ENC_INVALID is how the getter reports that no encoding was chosen; it is not an
            // error, and an unknown name throws instead.
            result = ENC_INVALID == encoding ? "none" : ovrin_wstring::GetEncodingName(encoding);
        }
        catch (const StartupInitException& e)
        {
            result = "throws";
            // The rejected name may come from the variable or from the setting, so the check is
            // limited to the part of the text both share.
            EXPECT_NE(std::string::npos, e.GetMessageKeyOrText().GetAsUTF8().find("\" is not a legal encoding."));
        }
        EXPECT_EQ(c.expected, result) << (c.variable ? *c.variable : "<unset>") << " / '" << c.setting << "'";
    }
}

TEST_F(SettingReaderTest, ApplicationEncodingReachesTheWideString)
{
    ScopedEnv variable("OVRIN_APP_ANSI_ENCODING", std::string("ISO-8859-1"));
    // Takes the configured encoding over into the static that the 8-bit constructor of
    // ovrin_wstring uses. Setting the variable alone changes nothing until this is called.
    ovrin_wstring::InitializeAppCharEncoding();
    const EncodingType configured = ovrin_wstring::s_appCharEncoding;
    // The single byte E9 is no valid UTF-8 by itself; read as Latin-1 it is U+00E9, which comes
    // out as the two bytes C3 A9.
    const std::string converted = ovrin_wstring("\xE9").GetAsUTF8();
    // The static would carry Latin-1 into later tests, so it is set again without the variable
    // before the checks run.
    unsetenv("OVRIN_APP_ANSI_ENCODING");
    ovrin_wstring::InitializeAppCharEncoding();
    EXPECT_EQ(ENC_LATIN1, configured);
    EXPECT_EQ("\xC3\xA9", converted) << "8-bit text is read as latin1";
}
} // namespace
