// The product information of a freshly loaded driver: the probe library is copied into a folder of its own with the
// case's product file (made by the build's generator) and ini files, and run in a fresh process with the case's
// environment and working folder. Without a product file every name takes its default; a product file changes
// all names derived from vendor and driver type; the ini file is found by the current variable, the legacy variable,
// beside the library, in the home folder, never in the working folder.
#include "DSI/DSITestSupport.h"
#include "DriverSupport/ProductFiles.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <sstream>

namespace product_probe_test
{
const char* const LIBRARY_NAME = "libnorviazelvaneodbc_ov64-universal.so";
const char* const INI_NAME = "ovrin.norviazelvaneodbc.ini";

/// What one run printed: each name with its values in order.
class ProbeOutput
{
public:
    explicit ProbeOutput(const std::string& in_text)
    {
        std::istringstream lines(in_text);
        for (std::string line; std::getline(lines, line);)
        {
            const std::size_t equals = line.find('=');
            if (std::string::npos != equals)
                m_values[line.substr(0, equals)].push_back(line.substr(equals + 1));
        }
    }

    /// The first value of the name, or with "name#n" the n-th; "<missing>" when it was not printed.
    std::string operator[](const std::string& in_name) const
    {
        const std::size_t hash = in_name.find('#');
        const std::size_t index = std::string::npos == hash ? 0 : std::stoul(in_name.substr(hash + 1)) - 1;
        const auto found = m_values.find(in_name.substr(0, hash));
        return m_values.end() == found || index >= found->second.size() ? "<missing>" : found->second[index];
    }

    std::vector<std::string> All(const std::string& in_name) const
    {
        const auto found = m_values.find(in_name);
        return m_values.end() == found ? std::vector<std::string>() : found->second;
    }

private:
    std::map<std::string, std::vector<std::string>> m_values;
};

/// An installation of the driver: the probe library under the driver's file name in a folder of its own, a home
/// folder and a working folder, each empty until the test puts files there.
class Installation
{
public:
    Installation()
    {
        std::filesystem::create_directories(Library());
        std::filesystem::create_directories(Home());
        std::filesystem::create_directories(Work());
        std::filesystem::copy_file(OvrinTest::BesideTestProgram(OVRIN_PRODUCT_PROBE), Library() + LIBRARY_NAME);
    }

    std::string Library() const { return m_root.Path() + "lib/"; }
    std::string Home() const { return m_root.Path() + "home/"; }
    std::string Work() const { return m_root.Path() + "work/"; }

    void Product(const std::vector<std::pair<std::string, std::string>>& in_elements) const
    {
        OvrinTest::WriteProductFile(OvrinTest::ProductXml(in_elements), Library() + "NorviaZelvaneODBC.did");
    }

    /// Runs the probe with the variables given (NAME=value) besides HOME and the message files' folder.
    ProbeOutput Run(const std::vector<std::string>& in_environment = {},
                    const std::vector<std::string>& in_arguments = {}) const
    {
        std::vector<std::string> environment = in_environment;
        environment.push_back("HOME=" + Home());
        environment.push_back(std::string("OVRIN_PROBE_MESSAGES=") +
                              OvrinTest::BesideTestProgram(OVRIN_MESSAGE_FILES_DIR));
        for (const char* passed : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
        {
            if (const char* value = std::getenv(passed))
                environment.push_back(std::string(passed) + "=" + value);
        }
        std::vector<std::string> argv = {OvrinTest::BesideTestProgram(OVRIN_PROBE_RUNNER), Library() + LIBRARY_NAME};
        argv.insert(argv.end(), in_arguments.begin(), in_arguments.end());
        const OvrinTest::ProgramRun run = OvrinTest::RunProgram(argv, environment, Work());
        EXPECT_EQ(0, run.exitCode) << run.output;
        return ProbeOutput(run.output);
    }

private:
    OvrinTest::TempDir m_root;
};

/// The names every driver without a product file gives.
void ExpectDefaults(const ProbeOutput& in_probe, const Installation& in_installation)
{
    EXPECT_EQ("Ovrin", in_probe["vendor"]);
    EXPECT_EQ("Ovrin Norvia Zelvane ODBC Driver", in_probe["driver_name"]);
    EXPECT_EQ("1.6.5.1013", in_probe["version"]);
    EXPECT_EQ("Ovrin Norvia Zelvane ODBC Driver", in_probe["property_driver_name"]);
    EXPECT_EQ("1.6.5.1013", in_probe["property_driver_version"]);
    EXPECT_EQ("norviazelvaneodbc", in_probe["driver_type"]);
    EXPECT_EQ(INI_NAME, in_probe["ini_file"]);
    EXPECT_EQ("OVRIN_NORVIAZELVANE_ODBC_INI", in_probe["env_current"]);
    EXPECT_EQ("OVRINNORVIAZELVANEODBCINI", in_probe["env_legacy"]);
    EXPECT_EQ("ovrinnorviazelvaneodbcdriver.log", in_probe["driver_log"]);
    EXPECT_EQ("ovrinnorviazelvaneodbcdriver_connection_3.log", in_probe["connection_log_3"]);
    EXPECT_EQ("1", in_probe["use_file_name"]);
    EXPECT_EQ(in_installation.Library(), in_probe["directory"]);
    EXPECT_EQ(LIBRARY_NAME, in_probe["lib_file_name"]);
    EXPECT_EQ(in_installation.Library() + "root.crt", in_probe["default_ca_file"]);
    EXPECT_EQ("", in_probe["relaxed_unload"]);
    EXPECT_EQ("4", in_probe["min_tls"]);
    EXPECT_EQ((std::vector<std::string>{"Vendor name: Ovrin", "Driver name: Ovrin Norvia Zelvane ODBC Driver",
                                        "Driver version: 1.6.5.1013", "Driver is read-only",
                                        "ovrin_probe_runner loaded this 64-bit driver"}),
              in_probe.All("product_line"));
    EXPECT_EQ("[Ovrin][Norvia Zelvane] (101003) The connection setting P1 is missing or empty.",
              in_probe["message_101"]);
    EXPECT_EQ("[Ovrin][Norvia Zelvane] (110003) ConfigValToTest: the setting P1 did not reach the driver.",
              in_probe["message_110"]);
    EXPECT_EQ("[Ovrin][Norvia Zelvane] (860001) P1", in_probe["message_860"]);
}

TEST(ProductProbe, WithoutProductFile)
{
    const Installation installation;
    ExpectDefaults(installation.Run(), installation);
}

TEST(ProductProbe, CorruptProductFileGivesTheDefaults)
{
    const Installation installation;
    OvrinTest::WriteFile(installation.Library() + "NorviaZelvaneODBC.did",
                         OvrinTest::ProductXml({{"vendor-name", "Norvia"}})); // not enciphered
    ExpectDefaults(installation.Run(), installation);
}

// One product file changes every name derived from vendor and driver type.
TEST(ProductProbe, ProductFiles)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<std::string, std::string>> elements;
        std::map<std::string, std::string> expected;
    };
    const Case cases[] = {
        {"vendor, driver name and version read back; vendor Norvia relaxes the unload errors",
         {{"vendor-name", "Norvia"}, {"driver-name", "Zelvane Driver"}, {"version-number", "2.3.4.5"}},
         {{"vendor", "Norvia"},
          {"driver_name", "Zelvane Driver"},
          {"property_driver_name", "Zelvane Driver"},
          {"property_driver_version", "2.3.4.5"},
          {"ini_file", "norvia.norviazelvaneodbc.ini"},
          {"env_current", "NORVIA_NORVIAZELVANE_ODBC_INI"},
          {"env_legacy", "NORVIANORVIAZELVANEODBCINI"},
          {"driver_log", "zelvanedriver.log"},
          {"relaxed_unload", "Y"},
          {"message_101", "[Norvia][Norvia Zelvane] (101003) The connection setting P1 is missing or empty."}}},
        {"the vendor is compared exactly", {{"vendor-name", "norvia"}}, {{"relaxed_unload", ""}}},
        {"a later duplicate element wins",
         {{"vendor-name", "First"}, {"vendor-name", "Second"}},
         {{"vendor", "Second"}, {"ini_file", "second.norviazelvaneodbc.ini"}}},
        {"\"0\" turns the driver's file name off",
         {{"use-file-name-for-sql-driver-name", "0"}},
         {{"use_file_name", "0"}}},
        {"\"false\" does not", {{"use-file-name-for-sql-driver-name", "false"}}, {{"use_file_name", "1"}}},
        {"log prefixes are used unchanged",
         {{"connection-log-file-name-prefix", "p"}, {"driver-log-file-name-prefix", "drv"}},
         {{"connection_log_12", "p12.log"}, {"driver_log", "drv.log"}}},
        {"illegal and blank characters leave the stem",
         {{"driver-name", "My Driver: v/2"}},
         {{"driver_log", "mydriverv2.log"}, {"connection_log_3", "mydriverv2_connection_3.log"}}},
        {"an empty vendor and version take the defaults",
         {{"vendor-name", "  "}, {"version-number", " "}},
         {{"vendor", "Ovrin"},
          {"ini_file", INI_NAME},
          {"property_driver_name", "Ovrin Norvia Zelvane ODBC Driver"},
          {"property_driver_version", "1.6.5.1013"}}},
        {"the driver type and a vendor with a blank",
         {{"vendor-name", "Acme Data"}, {"driver-type", "AcmeODBCDriver"}},
         {{"driver_type", "AcmeODBCDriver"},
          {"ini_file", "acme data.acmeodbcdriver.ini"},
          {"env_current", "ACMEDATA_ACMEDRIVER_ODBC_INI"},
          {"env_legacy", "ACMEDATAACMEODBCDRIVERINI"}}},
        {"the display name of the driver's and the identity layer's messages",
         {{"datasource-name", "Custom DS"}},
         {{"message_101", "[Ovrin][Custom DS] (101003) The connection setting P1 is missing or empty."},
          {"message_860", "[Ovrin][Custom DS] (860001) P1"},
          {"message_110",
           "[Ovrin][Norvia Zelvane] (110003) ConfigValToTest: the setting P1 did not reach the driver."}}},
        {"the product's minimum TLS version", {{"min-tls", "1.3"}}, {{"min_tls", "3"}}},
        {"a read-write product", {{"access-mode", "rw"}}, {{"product_line#4", "Driver is read-write"}}},
        {"UTF-8 text",
         {{"driver-name", "Pr\xC3\xB6"
                          "duct"}},
         {{"driver_name", "Pr\xC3\xB6"
                          "duct"}}},
    };
    for (const Case& c : cases)
    {
        const Installation installation;
        installation.Product(c.elements);
        const ProbeOutput probe = installation.Run();
        for (const auto& expected : c.expected)
            EXPECT_EQ(expected.second, probe[expected.first]) << c.what << ": " << expected.first;
    }
}

// The settings reader's ini file: the current variable, then the legacy one (an empty value counts as unset), then
// the file beside the library, then the home folder; a file in the working folder is never read.
TEST(ProductProbe, IniFileLocationOrder)
{
    const Installation installation;
    const std::string others = installation.Home() + "elsewhere/";
    OvrinTest::WriteFile(others + "current.ini", "[Driver]\nMarker=current\n");
    OvrinTest::WriteFile(others + "legacy.ini", "[Driver]\nMarker=legacy\n");
    OvrinTest::WriteFile(installation.Work() + INI_NAME, "[Driver]\nMarker=working folder\n");
    OvrinTest::WriteFile(installation.Home() + "." + INI_NAME, "[Driver]\nMarker=home\n");
    const std::string current = "OVRIN_NORVIAZELVANE_ODBC_INI=" + others + "current.ini";
    const std::string legacy = "OVRINNORVIAZELVANEODBCINI=" + others + "legacy.ini";

    ProbeOutput probe = installation.Run();
    EXPECT_EQ("home", probe["marker"]);
    EXPECT_EQ("<unset>", probe["env_current_value"]);

    OvrinTest::WriteFile(installation.Library() + INI_NAME, "[Driver]\nMarker=beside the library\n");
    probe = installation.Run();
    EXPECT_EQ("beside the library", probe["marker"]);
    EXPECT_EQ(installation.Library() + INI_NAME, probe["env_current_value"]);

    probe = installation.Run({legacy});
    EXPECT_EQ("legacy", probe["marker"]);
    EXPECT_EQ(others + "legacy.ini", probe["env_current_value"]);

    EXPECT_EQ("legacy", installation.Run({"OVRIN_NORVIAZELVANE_ODBC_INI=", legacy})["marker"]);
    EXPECT_EQ("beside the library", installation.Run({"OVRINNORVIAZELVANEODBCINI="})["marker"]);
    EXPECT_EQ("current", installation.Run({current, legacy})["marker"]);
}

// Driver-wide keys answer a connection's reads only when the product file's "UseDriverWideConfigurations" is "1";
// they come from the file named by the vendor's OVRININI variable, else the home folder, never the working folder.
TEST(ProductProbe, DriverWideConfigurationOnlyWithTheProductSwitch)
{
    struct Case
    {
        const char* switchValue; // nullptr: not in the product file
        bool variable;           // OVRINOVRININI names the folder of the driver-wide file
        const char* expected;
    };
    const Case cases[] = {
        {"1", true, "from-variable"}, {"0", true, "<absent>"},     {"true", true, "<absent>"},
        {"01", true, "<absent>"},     {nullptr, true, "<absent>"}, {"1", false, "from-home"},
    };
    for (const Case& c : cases)
    {
        const Installation installation;
        if (c.switchValue)
            installation.Product({{"UseDriverWideConfigurations", c.switchValue}});
        else
            installation.Product({{"vendor-name", "Ovrin"}});
        const std::string variableFolder = installation.Home() + "driver-wide/";
        OvrinTest::WriteFile(variableFolder + INI_NAME, "[Driver]\nServer=from-variable\n");
        OvrinTest::WriteFile(installation.Home() + "." + INI_NAME, "[Driver]\nServer=from-home\n");
        OvrinTest::WriteFile(installation.Work() + INI_NAME, "[Driver]\nServer=from-working-folder\n");
        std::vector<std::string> environment;
        if (c.variable)
            environment.push_back("OVRINOVRININI=" + variableFolder + "any-name");
        const ProbeOutput probe = installation.Run(environment, {"read=Server"});
        EXPECT_EQ(c.expected, probe["read_Server"]) << (c.switchValue ? c.switchValue : "<absent>") << c.variable;
    }

    const Installation installation;
    installation.Product({{"UseDriverWideConfigurations", "1"}});
    OvrinTest::WriteFile(installation.Work() + INI_NAME, "[Driver]\nServer=from-working-folder\n");
    EXPECT_EQ("<absent>", installation.Run({}, {"read=Server"})["read_Server"]);
}

// A Turkic locale folds setting keys the Turkish way, while the names of files and environment variables stay ASCII.
TEST(ProductProbe, TurkicLocaleKeepsNamesAscii)
{
    const Installation installation;
    const ProbeOutput probe = installation.Run({"LANG=tr_TR.UTF-8", "LC_ALL=tr_TR.UTF-8"});
    EXPECT_EQ("turkish", probe["case_folding"]);
    EXPECT_EQ(INI_NAME, probe["ini_file"]);
    EXPECT_EQ("OVRIN_NORVIAZELVANE_ODBC_INI", probe["env_current"]);
    EXPECT_EQ("OVRINNORVIAZELVANEODBCINI", probe["env_legacy"]);
    EXPECT_EQ("ovrinnorviazelvaneodbcdriver.log", probe["driver_log"]);
}
} // namespace product_probe_test
