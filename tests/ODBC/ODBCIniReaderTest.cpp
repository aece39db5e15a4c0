// The DSN reader against a stand-in installer library: key lists and values of every size, the treatment of
// libraries that shorten lists or leave values unterminated, failures, unloading, and when a key list is asked for
// (never while a file of the source is no regular file).
#include "ODBC/Connection/ODBCIniReader.h"
#include "DSI/DSITestSupport.h"
#include "ODBC/FakeInstallerTestSupport.h"
#include "ODBC/ODBCDiagnostics/Exceptions/ODBCInternalException.h"
#include "Support/PlatformAbstraction/OvrinSettingReader.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/Variant.h"
#include "Support/ovrin_wstring.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>

using namespace Ovrin::ODBC;
using namespace Ovrin::Support;

namespace ODBCIniReaderTestSupport
{
using FakeInstallerTestSupport::FakeInstaller;

/// The platform and a settings reader whose "ODBCInstLib" names the stand-in library (or the given path).
class ODBCIniReaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* library = OvrinTest::BesideTestProgram(OVRIN_FAKE_INSTALLER);
        ASSERT_TRUE(std::filesystem::exists(library)) << "the stand-in installer library is missing: " << library;
    }

    void Start(const std::string& in_library = std::string(OvrinTest::BesideTestProgram(OVRIN_FAKE_INSTALLER)))
    {
        m_ini =
            std::make_unique<OvrinTest::PrivateIni>(std::map<std::string, std::string>{{"ODBCInstLib", in_library}});
        Platform::InitializePlatform(false, Platform::ODBC);
        OvrinSettingReader::InitializeInstance(ovrin_wstring(L"ovrin.ini"), ovrin_wstring(L"OVRININI"),
                                               ovrin_wstring(L"Driver"));
        m_started = true;
        m_fake = std::make_unique<FakeInstaller>(std::string(OvrinTest::BesideTestProgram(OVRIN_FAKE_INSTALLER)));
        ASSERT_NE(nullptr, m_fake->handle) << dlerror();
        m_fake->reset();
    }

    void TearDown() override
    {
        ODBCIniReader::UnloadODBCInstLib();
        m_fake.reset();
        if (m_started)
        {
            OvrinSettingReader::Finalize();
            Platform::UninitializePlatform();
        }
        m_ini.reset();
    }

    VariantMap Read(const char* in_section, ODBCIniReader::Source in_source = ODBCIniReader::DATA_SOURCES)
    {
        VariantMap settings;
        ODBCIniReader::GetKeyValuePairs(in_source, ovrin_wstring(in_section), settings, nullptr);
        return settings;
    }

    static std::string ValueOf(const VariantMap& in_settings, const char* in_key)
    {
        const auto it = in_settings.find(ovrin_wstring(in_key));
        return in_settings.end() == it ? "<absent>" : it->second.GetWStringValue().GetAsUTF8();
    }

    /// The message key of the internal error the read raises, or "".
    std::string ErrorKeyOf(const char* in_section)
    {
        try
        {
            Read(in_section);
        }
        catch (const ODBCInternalException& e)
        {
            return e.GetLocalizableDiagnostic().GetMessageKey().GetAsUTF8();
        }
        return "";
    }

    std::unique_ptr<OvrinTest::PrivateIni> m_ini;
    std::unique_ptr<FakeInstaller> m_fake;
    bool m_started = false;
};

std::string KeyName(int in_index)
{
    return "Setting_number_" + std::to_string(in_index);
}
} // namespace ODBCIniReaderTestSupport

using namespace ODBCIniReaderTestSupport;

namespace
{
TEST_F(ODBCIniReaderTest, ReadsASectionWithTrimmedCaseInsensitiveKeys)
{
    Start();
    m_fake->add("MyDSN", "Driver", "/opt/driver.so");
    m_fake->add("MyDSN", "  Port ", "5439");
    m_fake->add("MyDSN", "PORT", "6000");
    m_fake->add("MyDSN", "Empty", "");
    m_fake->add("Other", "Port", "1");
    const VariantMap settings = Read("MyDSN");
    EXPECT_EQ(3u, settings.size());
    EXPECT_EQ("/opt/driver.so", ValueOf(settings, "driver"));
    EXPECT_EQ("6000", ValueOf(settings, "Port")) << "the later of two keys differing in case wins";
    EXPECT_EQ("", ValueOf(settings, "Empty"));
    EXPECT_STREQ(".odbc.ini", m_fake->lastFile());

    EXPECT_TRUE(Read("Missing").empty()) << "a section the library does not know adds nothing";
    Read("Other", ODBCIniReader::DRIVERS);
    EXPECT_STREQ(".odbcinst.ini", m_fake->lastFile());
}

TEST_F(ODBCIniReaderTest, ReadsKeyListsAndValuesOfEverySize)
{
    struct Case
    {
        int keys;        // keys of 18 bytes each (and a NUL)
        int valueLength; // the length of each value
        int mode;        // 0 cut and terminated, 1 lists shortened to whole keys, 2 values left unterminated
        const char* pins;
    };
    const Case cases[] = {
        {10, 10, 0, "small"},
        {300, 5, 0, "a key list over 4095 bytes grows the buffer"},
        {2, 4095, 0, "a value of exactly 4095 bytes counts as possibly cut"},
        {2, 4094, 0, "a value of 4094 bytes fits"},
        {2, 20000, 0, "values grow several times"},
        // Regression: a library that shortens an over-long key list but keeps it well formed lost keys silently.
        {300, 5, 1, "a shortened key list is asked for again"},
        {212, 5, 1, "a list just short of the margin is asked for again"},
        // Regression: a library that leaves an over-long value unterminated was read past the buffer.
        {2, 5000, 2, "an unterminated value is read within the buffer"},
        {2, 4096, 2, "an unterminated value of the buffer's size"},
    };
    Start();
    for (const Case& c : cases)
    {
        // The stand-in library frees its cache when unloaded: the reader forgets the key list it gave, and asks
        // again for the section each case fills anew.
        ODBCIniReader::UnloadODBCInstLib();
        m_fake->reset();
        m_fake->setMode(c.mode);
        for (int i = 0; i < c.keys; ++i)
            m_fake->add("Big", KeyName(i).c_str(), std::string(static_cast<std::size_t>(c.valueLength), 'v').c_str());
        const VariantMap settings = Read("Big");
        ASSERT_EQ(static_cast<std::size_t>(c.keys), settings.size()) << c.pins;
        EXPECT_EQ(static_cast<std::size_t>(c.valueLength), ValueOf(settings, KeyName(c.keys - 1).c_str()).size())
            << c.pins;
    }
}

// Regression: every read asked the library for the section's key list, and unixODBC's library keeps each answer to a
// null entry name for good (about 90 bytes): a process connecting again and again grew without bound. The list is
// asked for once while the files stay as they were; the values at every read.
TEST_F(ODBCIniReaderTest, KeyListIsAskedForAgainOnlyWhenAFileChanges)
{
    struct Step
    {
        const char* change;           // what changes before the read
        ODBCIniReader::Source source; // what is read
        int keyListCalls;             // the key-list calls of the library so far
        const char* key;              // a key of the result
        const char* value;            // its value ("<absent>": none)
        const char* pins;
    };
    const Step steps[] = {
        {"", ODBCIniReader::DATA_SOURCES, 1, "Key", "Value", "the first read asks for the list"},
        {"", ODBCIniReader::DATA_SOURCES, 1, "Key", "Value", "the same files: the list kept"},
        {"value", ODBCIniReader::DATA_SOURCES, 1, "Key", "Changed", "values are asked for at every read"},
        {"key", ODBCIniReader::DATA_SOURCES, 1, "New", "<absent>", "a key the files did not show when listed"},
        {"write", ODBCIniReader::DATA_SOURCES, 2, "New", "1", "a file written: the list asked for again"},
        {"", ODBCIniReader::DATA_SOURCES, 2, "New", "1", "kept again"},
        {"", ODBCIniReader::DRIVERS, 3, "New", "1", "the other source has a list of its own"},
        {"remove", ODBCIniReader::DATA_SOURCES, 4, "Key", "Changed", "a file removed: asked for again"},
        {"system", ODBCIniReader::DATA_SOURCES, 5, "Key", "Changed", "another system folder: asked for again"},
        {"unload", ODBCIniReader::DATA_SOURCES, 6, "Key", "Changed", "a library that frees its cache: forgotten"},
        {"", ODBCIniReader::DATA_SOURCES, 6, "Key", "Changed", "kept after the new load"},
    };
    OvrinTest::TempDir dir;
    const std::string file = dir.Path() + "odbc.ini";
    OvrinTest::WriteFile(file, "[Sec]\n");
    const OvrinTest::ScopedEnv userFile("ODBCINI", file);
    const OvrinTest::ScopedEnv systemFolder("ODBCSYSINI", dir.Path() + "system");
    Start();
    m_fake->add("Sec", "Key", "Value");
    for (const Step& step : steps)
    {
        const std::string change = step.change;
        if ("value" == change)
            m_fake->add("Sec", "Key", "Changed"); // the later entry answers
        else if ("key" == change)
            m_fake->add("Sec", "New", "1");
        else if ("write" == change)
            OvrinTest::WriteFile(file, "[Sec]\nNew=1\n");
        else if ("remove" == change)
            std::filesystem::remove(file);
        else if ("system" == change)
            setenv("ODBCSYSINI", (dir.Path() + "other").c_str(), 1);
        else if ("unload" == change)
            ODBCIniReader::UnloadODBCInstLib();
        EXPECT_EQ(step.value, ValueOf(Read("Sec", step.source), step.key)) << step.pins;
        EXPECT_EQ(step.keyListCalls, m_fake->keyListCalls()) << step.pins;
    }
}

// A file the library would read the source from that is no regular file (ODBCINI naming /dev/zero or a FIFO nobody
// writes to, ODBCINSTINI a FIFO) is not asked about: the read adds nothing, at once (a real library reads /dev/zero
// without end and waits on the FIFO for ever). The null device, a folder and an ordinary file are asked about.
TEST_F(ODBCIniReaderTest, AFileThatIsNoRegularFileIsNotAskedAbout)
{
    OvrinTest::TempDir dir;
    const std::string fifo = dir.Path() + "fifo.ini", folder = dir.Path() + "folder", file = dir.Path() + "odbc.ini";
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    OvrinTest::WriteFile(file, "[Sec]\n");
    struct Case
    {
        const char* variable;
        std::string path;
        ODBCIniReader::Source source;
        bool asked;
        const char* pins;
    };
    const Case cases[] = {
        {"ODBCINI", "/dev/zero", ODBCIniReader::DATA_SOURCES, false, "a file that never ends"},
        {"ODBCINI", fifo, ODBCIniReader::DATA_SOURCES, false, "a FIFO nobody writes to"},
        {"ODBCINSTINI", fifo, ODBCIniReader::DRIVERS, false, "the drivers' file a FIFO"},
        {"ODBCINI", "/dev/null", ODBCIniReader::DATA_SOURCES, true, "the null device reads as empty"},
        {"ODBCINI", folder, ODBCIniReader::DATA_SOURCES, true, "a folder, as before"},
        {"ODBCINI", file, ODBCIniReader::DATA_SOURCES, true, "an ordinary file"},
    };
    const OvrinTest::ScopedEnv systemFolder("ODBCSYSINI", dir.Path() + "system");
    Start();
    m_fake->add("Sec", "Key", "Value");
    for (const Case& c : cases)
    {
        const OvrinTest::ScopedEnv named(c.variable, c.path);
        const int before = m_fake->keyListCalls();
        const VariantMap settings = Read("Sec", c.source);
        EXPECT_EQ(c.asked, m_fake->keyListCalls() > before) << c.pins;
        EXPECT_EQ(c.asked ? "Value" : "<absent>", ValueOf(settings, "Key")) << c.pins;
    }
}

TEST_F(ODBCIniReaderTest, FailedCallsAreInternalErrors)
{
    struct Case
    {
        int failKeys;
        int failValues;
        const char* key;
    };
    const Case cases[] = {
        {1, 0, "SQLGetPrivateProfileStringGetKeysFailed"},
        {0, 1, "SQLGetPrivateProfileStringGetValueFailed"},
        {0, 0, ""},
    };
    Start();
    m_fake->add("Sec", "Key", "Value");
    for (const Case& c : cases)
    {
        m_fake->fail(c.failKeys, c.failValues);
        EXPECT_EQ(c.key, ErrorKeyOf("Sec")) << c.failKeys << c.failValues;
    }
}

TEST_F(ODBCIniReaderTest, MissingInstallerLibraryIsAnInternalError)
{
    Start("/nonexistent/libnothing.so");
    EXPECT_EQ("NoSQLGetPrivateProfileString", ErrorKeyOf("Sec"));
    EXPECT_EQ("NoSQLGetPrivateProfileString", ErrorKeyOf("Sec")) << "a failed load is tried again";
}

TEST_F(ODBCIniReaderTest, UnloadClearsTheCacheAndTheNextReadLoadsAgain)
{
    Start();
    m_fake->add("Sec", "Key", "Value");
    EXPECT_EQ("Value", ValueOf(Read("Sec"), "Key"));
    EXPECT_EQ(0, m_fake->clearCalls());
    ODBCIniReader::UnloadODBCInstLib();
    EXPECT_EQ(1, m_fake->clearCalls()) << "the cache is cleared before the library is unloaded";
    ODBCIniReader::UnloadODBCInstLib();
    EXPECT_EQ(1, m_fake->clearCalls()) << "nothing to unload";
    EXPECT_EQ("Value", ValueOf(Read("Sec"), "Key")) << "loaded again";
}
} // namespace
