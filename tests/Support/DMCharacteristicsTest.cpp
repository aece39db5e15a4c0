// Driver-manager description: the override setting, the description of each family, library-name matching and
// the classification of driver-manager calls. (Detection through real and fake driver managers:
// tests/Support/Detection.)
#include "Support/PlatformAbstraction/DMCharacteristics.h"
#include "FileTestUtilities.h"
#include "SettingsTestUtilities.h"
#include "Support/PlatformAbstraction/OvrinSettingReader.h"
#include "Support/ovrin_wstring.h"
#include "Support/qel-tools/ovrin_trace.h"
#include "SupportTestUtilities.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

using namespace Ovrin::Support;

namespace
{
class DMCharacteristicsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        OvrinSettingReader::Finalize();
        DMCharacteristicsSingleton::DestroyInstance();
    }
    void TearDown() override
    {
        OvrinSettingReader::Finalize();
        DMCharacteristicsSingleton::DestroyInstance();
    }
};

std::string Describe(const DMCharacteristics& in_description)
{
    std::string libs;
    for (const std::string& lib : in_description.GetODBCInstLibs())
        libs += (libs.empty() ? "" : ",") + lib;
    return in_description.GetDriverManagerName() + "|" + in_description.GetDriverManagerVersion() + "|" + libs + "|" +
           ovrin_wstring::GetEncodingName(in_description.GetDriverManagerEncoding());
}

TEST_F(DMCharacteristicsTest, OverrideReplacesDetection)
{
    struct Case
    {
        const char* value;
        const char* description;
    };
    const Case cases[] = {
        {"iODBC", "iODBC|Unknown|libiodbcinst.so.2,libiodbcinst.so|UTF-32LE"},
        {"UNIXODBC", "unixODBC|2.2.14 or 2.3.x branch|libodbcinst.so.2,libodbcinst.so|UTF-16LE"},
        {"unixodbc-old", "unixODBC|2.2.12 or earlier|libodbcinst.so.2,libodbcinst.so|UTF-16LE"}, // any case
        {"Ovrin", "OvrinDM|Unknown|libodbcinst.so.2,libodbcinst.so|UTF-8"},
        {"dddm", "DataDirect Driver Manager|Unknown|libodbcinst.so.2,libodbcinst.so|UTF-8"},
        {"", "Unknown|Unknown|libiodbcinst.so.2,libiodbcinst.so|UTF-32LE"},          // detection: nothing here
        {"UnixODBC2", "Unknown|Unknown|libiodbcinst.so.2,libiodbcinst.so|UTF-32LE"}, // ignored, detection runs
    };
    for (const Case& c : cases)
    {
        OvrinSettingReader::SetSetting("OverrideDM", c.value, false);
        DMCharacteristicsSingleton::DestroyInstance();
        EXPECT_FALSE(DMCharacteristicsSingleton::IsSet());
        const DMCharacteristics* description = DMCharacteristicsSingleton::GetInstance();
        EXPECT_TRUE(DMCharacteristicsSingleton::IsSet());
        EXPECT_EQ(description, DMCharacteristicsSingleton::GetInstance()) << "one instance until destroyed";
        EXPECT_EQ(c.description, Describe(*description)) << "OverrideDM='" << c.value << "'";
    }
}

TEST_F(DMCharacteristicsTest, FamilyNamesAndDirectConstruction)
{
    EXPECT_EQ("DataDirect Driver Manager", DMCharacteristics::DMInfo::GetFamilyStr(DMCharacteristics::DM_DATADIRECT));
    EXPECT_TRUE(OvrinTest::ThrowsAssertion(
        []() { DMCharacteristics::DMInfo::GetFamilyStr(static_cast<DMCharacteristics::DMFamily>(5)); },
        "Invalid enum value 5"));
    const DMCharacteristics iodbc(DMCharacteristics::DMInfo{DMCharacteristics::DM_IODBC, "3.52.9"});
    EXPECT_EQ("iODBC|3.52.9|libiodbcinst.so.2,libiodbcinst.so|UTF-32LE", Describe(iodbc));
    const DMCharacteristics nothing{std::nullopt};
    EXPECT_EQ(DMCharacteristics::DM_UNKNOWN, nothing.GetFamily());
}

TEST(DMCharacteristics, MatchDMLib)
{
    struct Case
    {
        const char* path;
        bool matches;
    };
    const Case cases[] = {
        {"/usr/lib/x86_64-linux-gnu/libodbc.so.2", true},  // unixODBC
        {"/usr/lib/x86_64-linux-gnu/libiodbc.so.2", true}, // iODBC
        {"/lib/libodbc.2.dylib", true},                    // digit groups before the suffix
        {"/lib/libiodbc.dylib", true},
        {"/lib/libODBC.SO", true}, // any case
        {"libodbc.a", true},
        {"/opt/odbc.so.2.0.0", true},
        {"/lib/libodbcinst.so.2", false}, // the installer library
        {"/lib/libodbcinst.2.dylib", false},
        {"/lib/libodbc.2.txt", false},
        {"/lib/libodbc.ab", false}, // "a" must end or be followed by a dot
        {"/lib/libodbc.so2", false},
        {"/lib/libodbc.2", false},
        {"odbc.", false}, // shorter than 6 characters
        {"/usr/bin/iodbctest", false},
        {"/x/odbc.txt/libodbc.so", true}, // a later occurrence may match
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.matches, DMCharacteristics::MatchDMLib(c.path)) << c.path;
}

TEST(DMCharacteristics, ClassifiesDriverManagerFunctions)
{
    struct Case
    {
        const char* name;
        int classification;
    };
    const Case cases[] = {
        {"SQLGetDiagRecW", 1},     {"SQLGetDiagField", 1}, {"SQLError", 1},   {"SQLErrorW", 1}, // diagnostic calls
        {"SQLExecDirect", 0},      {"SQLGetInfoW", 0},     {"SQLGetDiag", 0},                   // other ODBC calls
        {"__connect_part_one", 2}, {"sqlExecDirect", 2},   {"", 2},                             // undecided
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.classification, DMCharacteristics::DoNeedsDiagMessageTruncWorkaround(c.name)) << c.name;
    EXPECT_TRUE(DMCharacteristics::DMCallNeedsDiagMessageTruncWorkaround()) << "no driver manager on this stack";
}

TEST(DMCharacteristics, NothingInThisProgram)
{
    EXPECT_FALSE(DMCharacteristics::DetectDriverManager().has_value());
    void* program = dlopen(nullptr, RTLD_LAZY);
    EXPECT_FALSE(DMCharacteristics::GetDMInfo(program).has_value());
    dlclose(program);
    EXPECT_FALSE(DMCharacteristics::CheckLibrary("/nonexistent/libodbc.so.2", RTLD_LAZY).has_value());
    DMCharacteristics::CheckAddressContext context;
    EXPECT_FALSE(DMCharacteristics::CheckAddress(0, RTLD_LAZY, &context)) << "an address of no image goes on";
    context.dmInfo = DMCharacteristics::DMInfo{DMCharacteristics::DM_IODBC, "x"};
    EXPECT_TRUE(DMCharacteristics::CheckAddress(0, RTLD_LAZY, &context)) << "a result ends the walk";
}

TEST(DMCharacteristicsDeathTest, BrokenContractsEndTheProcess)
{
    EXPECT_DEATH(DMCharacteristics::GetDMInfo(nullptr), "Assertion Failed: in_handle");
    EXPECT_DEATH(DMCharacteristics::CheckLibrary(nullptr, RTLD_LAZY), "Assertion Failed: in_libName");
    EXPECT_DEATH(DMCharacteristics::CheckAddress(0, RTLD_LAZY, nullptr), "Assertion Failed: in_usrarg");
}

/// With the trace on, the description is written to it, with the SQLDriverLoad warnings of an unknown manager.
TEST(DMCharacteristicsDeathTest, DescriptionInTheTrace)
{
    EXPECT_EXIT(
        {
            OvrinTest::ChildChecks checks;
            OvrinTest::ScratchDirectory dir;
            Ovrin::_ovrin_trace_check(("2n:" + dir.Path("trace")).c_str());
            OvrinSettingReader::SetSetting("OverrideDM", "nonsense", false);
            DMCharacteristicsSingleton::GetInstance();
            DMCharacteristicsSingleton::DestroyInstance();
            OvrinSettingReader::SetSetting("OverrideDM", "unixodbc", false);
            DMCharacteristicsSingleton::GetInstance();
            Ovrin::_ovrin_trace_check(nullptr);
            const std::string trace = OvrinTest::ReadWholeFile(dir.Path("trace.log"));
            for (const char* line : {"Ignoring invalid value for OverrideDM: nonsense.",
                                     "No relevant symbols found." /* level 3: absent */, "Driver manager name: Unknown",
                                     "Driver manager version: Unknown",
                                     "Driver manager ODBCInstLibs: { libiodbcinst.so.2, libiodbcinst.so }",
                                     "Driver manager encoding UTF-32LE", "Warning: SQLDriverLoad not exported!",
                                     "DM Override: unixODBC; Version: 2.2.14 or 2.3.x branch.",
                                     "Driver manager name: unixODBC", "Driver manager encoding UTF-16LE",
                                     "DM was resolved as UnixODBC, but SQLDriverLoad was not called (Not exported!)"})
            {
                const bool expected = 0 != std::strcmp(line, "No relevant symbols found.");
                if (expected != (std::string::npos != trace.find(line)))
                {
                    std::fprintf(stderr, "trace line %s: %s\n", expected ? "missing" : "unexpected", line);
                    checks.failures++;
                }
            }
            checks.Exit();
        },
        ::testing::ExitedWithCode(0), "");
}
} // namespace
