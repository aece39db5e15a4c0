// The DSN reader through a driver manager's real installer library over private INI files, in a process of its own:
// OVRIN_INSTALLER_KIND names the library's family (unixodbc or iodbc) and OVRIN_INSTALLER_LIBRARY its path.
#include "DSI/DSITestSupport.h"
#include "ODBC/Connection/ODBCIniReader.h"
#include "Support/PlatformAbstraction/OvrinSettingReader.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/Variant.h"
#include "Support/ovrin_wstring.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>

using namespace Ovrin::ODBC;
using namespace Ovrin::Support;

// unixODBC's installer library keeps what it read in a cache that only its __clear_ini_cache frees, and Debian's
// build lacks that function: the cache is the library's, not a leak of the reader. The library is kept mapped (see
// SetUp) so that the leak checker can name it.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libodbcinst.so\n";
}

namespace RealInstallerCheckSupport
{
constexpr int LONG_SECTION_KEYS = 400; // a key list of about 7500 bytes
constexpr int REPEATED_READS = 1000;   // reads of one section with the files unchanged
/// The most the heap may grow over those reads: a list asked for at each read kept about 200 bytes each in unixODBC's
/// library (200 kB); this leaves room for the allocator's own caches.
constexpr std::size_t REPEATED_READS_GROWTH = 16384;

std::string LongKey(int in_index)
{
    return "Setting_number_" + std::to_string(in_index);
}

const std::string& ExactValue()
{
    static const std::string value(4095, 'x');
    return value;
}

const std::string& LargerValue()
{
    static const std::string value(6000, 'y');
    return value;
}

/// Private INI files in a directory of their own, pointed at by the variables the library's family reads, and the
/// settings reader of the driver naming the library (or none).
class RealInstallerCheck : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* kind = std::getenv("OVRIN_INSTALLER_KIND");
        const char* library = std::getenv("OVRIN_INSTALLER_LIBRARY");
        ASSERT_TRUE(kind && library && *library) << "OVRIN_INSTALLER_KIND and OVRIN_INSTALLER_LIBRARY must be set";
        ASSERT_TRUE(std::ifstream(library).good()) << "no installer library at " << library;
        m_kind = kind;
        m_library = library;
        ASSERT_TRUE("unixodbc" == m_kind || "iodbc" == m_kind) << m_kind;
        // Stays mapped when the reader unloads it, so that the frames of its cache are still named at exit.
        ASSERT_NE(nullptr, ::dlopen(library, RTLD_NOW | RTLD_NODELETE)) << ::dlerror();

        std::string text = "[mem]\nDatabase=main\nPort=5\nBraced={a;b}\n[long]\n";
        for (int i = 0; i < LONG_SECTION_KEYS; ++i)
            text += LongKey(i) + "=v" + std::to_string(i) + "\n";
        text += "[big]\nExact=" + ExactValue() + "\nLarger=" + LargerValue() + "\n";
        Write("user.ini", text);
        Write("odbc.ini", "");
        Write("odbcinst.ini", "");
        ::setenv("HOME", m_dir.Path().c_str(), 1);
        ::setenv("ODBCINI", (m_dir.Path() + "user.ini").c_str(), 1);
        if ("unixodbc" == m_kind)
            ::setenv("ODBCSYSINI", m_dir.Path().c_str(), 1);
        else
        {
            ::setenv("SYSODBCINI", (m_dir.Path() + "odbc.ini").c_str(), 1);
            ::setenv("ODBCINSTINI", (m_dir.Path() + "odbcinst.ini").c_str(), 1);
        }
    }

    void TearDown() override
    {
        ODBCIniReader::UnloadODBCInstLib();
        if (m_started)
        {
            OvrinSettingReader::Finalize();
            Platform::UninitializePlatform();
        }
        m_ini.reset();
    }

    /// The settings reader with "ODBCInstLib" naming the library, or without it.
    void Start(bool in_nameTheLibrary)
    {
        std::map<std::string, std::string> settings;
        if (in_nameTheLibrary)
            settings["ODBCInstLib"] = m_library;
        m_ini = std::make_unique<OvrinTest::PrivateIni>(settings);
        Platform::InitializePlatform(false, Platform::ODBC);
        OvrinSettingReader::InitializeInstance(ovrin_wstring(L"ovrin.ini"), ovrin_wstring(L"OVRININI"),
                                               ovrin_wstring(L"Driver"));
        m_started = true;
    }

    static VariantMap Read(const char* in_section)
    {
        VariantMap settings;
        ODBCIniReader::GetKeyValuePairs(ODBCIniReader::DATA_SOURCES, ovrin_wstring(in_section), settings, nullptr);
        return settings;
    }

    static std::string ValueOf(const VariantMap& in_settings, const std::string& in_key)
    {
        const auto it = in_settings.find(ovrin_wstring::CreateFromUTF8(in_key));
        return in_settings.end() == it ? "<absent>" : it->second.GetWStringValue().GetAsUTF8();
    }

    void Write(const std::string& in_name, const std::string& in_text)
    {
        std::ofstream file(m_dir.Path() + in_name);
        file << in_text;
    }

    OvrinTest::TempDir m_dir;
    std::unique_ptr<OvrinTest::PrivateIni> m_ini;
    std::string m_kind;
    std::string m_library;
    bool m_started = false;
};
} // namespace RealInstallerCheckSupport

using namespace RealInstallerCheckSupport;

namespace
{
TEST_F(RealInstallerCheck, ReadsSectionsOfEverySize)
{
    Start(true);
    const VariantMap mem = Read("mem");
    EXPECT_EQ(3u, mem.size());
    EXPECT_EQ("main", ValueOf(mem, "database")) << "keys compare case-insensitively";
    EXPECT_EQ("5", ValueOf(mem, "Port"));
    EXPECT_EQ("{a;b}", ValueOf(mem, "Braced")) << "values as written, braces kept";

    // A key list far over 4095 bytes: a library that shortens it (to whole keys, as unixODBC does) is asked again.
    const VariantMap longSection = Read("long");
    EXPECT_EQ(static_cast<std::size_t>(LONG_SECTION_KEYS), longSection.size());
    for (int i = 0; i < LONG_SECTION_KEYS; i += 37)
        EXPECT_EQ("v" + std::to_string(i), ValueOf(longSection, LongKey(i))) << LongKey(i);

    // Values of 4095 and 6000 bytes: iODBC fills the buffer without a terminator and reports more than fits, so
    // the reader relies on its guard byte and its own bounds. unixODBC cuts long lines when it reads the file.
    const VariantMap big = Read("big");
    const std::string exact = ValueOf(big, "Exact");
    const std::string larger = ValueOf(big, "Larger");
    if ("iodbc" == m_kind)
    {
        EXPECT_EQ(ExactValue(), exact);
        EXPECT_EQ(LargerValue(), larger);
    }
    else
    {
        EXPECT_FALSE(exact.empty());
        EXPECT_EQ(0u, ExactValue().find(exact)) << "a prefix of the written value";
        EXPECT_FALSE(larger.empty());
        EXPECT_EQ(0u, LargerValue().find(larger)) << "a prefix of the written value";
    }

    EXPECT_TRUE(Read("nosuch").empty()) << "a section the files lack gives nothing";
}

// ODBCINI naming a file that never ends (/dev/zero) or a FIFO nobody writes to: the library is not asked, and the read
// ends at once with nothing (the library read /dev/zero without end, one core at 100 %, and waited on the FIFO for
// ever: every DSN-less connect hung); the ordinary file is read again once ODBCINI names it. A read that waits ends
// the test on its alarm instead of hanging it.
TEST_F(RealInstallerCheck, AFileThatIsNoRegularFileIsNotAskedAbout)
{
    Start(true);
    const std::string fifo = m_dir.Path() + "fifo.ini";
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    struct Case
    {
        std::string file; // what ODBCINI names
        std::size_t keys; // the keys of [mem] read
        const char* pins;
    };
    const Case cases[] = {
        {"/dev/zero", 0, "a file that never ends"},
        {fifo, 0, "a FIFO nobody writes to"},
        {m_dir.Path() + "user.ini", 3, "the ordinary file"},
    };
    for (const Case& c : cases)
    {
        ::setenv("ODBCINI", c.file.c_str(), 1);
        ::alarm(60);
        const std::size_t keys = Read("mem").size();
        ::alarm(0);
        EXPECT_EQ(c.keys, keys) << c.pins;
    }
}

TEST_F(RealInstallerCheck, UnloadAndReloadReadAgain)
{
    Start(true);
    EXPECT_EQ("5", ValueOf(Read("mem"), "Port"));
    ODBCIniReader::UnloadODBCInstLib();
    EXPECT_EQ("5", ValueOf(Read("mem"), "Port")) << "the library is loaded again";
}

// Regression: each read asked the library for the section's key list, which unixODBC's library keeps for good: a
// process connecting again and again grew by each connection. A file written since is read again.
TEST_F(RealInstallerCheck, RepeatedReadsKeepNothingAndAWrittenFileIsReadAgain)
{
    Start(true);
    EXPECT_EQ("5", ValueOf(Read("mem"), "Port")) << "the first read, which the library may keep";
    const std::size_t before = mallinfo2().uordblks;
    for (int i = 0; i < REPEATED_READS; ++i)
        ASSERT_EQ(3u, Read("mem").size());
    const std::size_t after = mallinfo2().uordblks;
    EXPECT_LT(after - std::min(before, after), REPEATED_READS_GROWTH)
        << REPEATED_READS << " reads of an unchanged section grew the heap by " << (after - before) << " bytes";

    Write("user.ini", "[mem]\nDatabase=main\nPort=5\nBraced={a;b}\nAdded=yes\n");
    const VariantMap written = Read("mem");
    EXPECT_EQ(4u, written.size());
    EXPECT_EQ("yes", ValueOf(written, "Added")) << "a key the file has gained";
}

// Nothing names a library and no driver manager was detected (as under iodbctest, which has iODBC linked in with
// its symbols hidden): iODBC's installer library is tried, which finds the user file through ODBCINI.
TEST_F(RealInstallerCheck, WithoutADetectedDriverManagerIODBCsLibraryIsTried)
{
    Start(false);
    EXPECT_EQ("main", ValueOf(Read("mem"), "Database"));
}
} // namespace
