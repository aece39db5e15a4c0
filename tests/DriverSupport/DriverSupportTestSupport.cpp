// The driver-support tests' driver, environment, connection, requests and fixture, and the suite's driver-wide ini.
#include "DriverSupportTestSupport.h"

#include "DSI/DSIDriverSingleton.h"
#include "DSI/IStatement.h"
#include "Support/ErrorException.h"
#include "TestPaths.h"

#include <unistd.h>

using namespace Ovrin;
using namespace Ovrin::Support;

namespace OvrinTest
{
namespace
{
/// The driver-wide ini of the whole suite: created before the first test, pointed at by "OVRINOVRININI".
class DriverWideIni : public ::testing::Environment
{
public:
    // googletest runs this once before the first test. The map iterates in key order, so the file
    // reads "[Driver]", then DriverWideAlias=alias-from-ini, DriverWideOnly=from-ini and
    // Server=driver-wide-host.
    void SetUp() override
    {
        std::string text = "[Driver]\n";
        for (const auto& setting : DriverWideSettings())
            text += setting.first + "=" + setting.second + "\n";
        WriteFile(m_dir.Path() + "ovrin.ini", text);
        // The last argument, 1, replaces a value inherited from the shell, so a developer's own
        // ini cannot change the results.
        setenv("OVRINOVRININI", (m_dir.Path() + "ovrin.ini").c_str(), 1);
    }

private:
    // A member, not a local of SetUp, so the folder object lasts while the tests read the ini.
    TempDir m_dir;
};

// Initialising this variable registers the environment before main runs the tests; googletest then
// owns the object, so nothing here deletes it.
[[maybe_unused]] ::testing::Environment* const g_driverWideIni =
    ::testing::AddGlobalTestEnvironment(new DriverWideIni());
} // namespace

const std::map<std::string, std::string>& DriverWideSettings()
{
    static const std::map<std::string, std::string> s_settings = {
        {"DriverWideOnly", "from-ini"}, {"Server", "driver-wide-host"}, {"DriverWideAlias", "alias-from-ini"}};
    return s_settings;
}

SupportDriver::SupportDriver() = default;
SupportDriver::~SupportDriver() = default;

AutoPtr<DSI::IEnvironment> SupportDriver::CreateEnvironment()
{
    return AutoPtr<DSI::IEnvironment>(new SupportEnvironment(this));
}

SupportEnvironment::~SupportEnvironment() = default;

AutoPtr<DSI::IConnection> SupportEnvironment::CreateConnection()
{
    return AutoPtr<DSI::IConnection>(new SupportConnection(this));
}

SupportConnection::SupportConnection(DSI::IEnvironment* in_environment) : DSCommonConnection(in_environment) {}
SupportConnection::~SupportConnection() = default;

AutoPtr<DSI::IStatement> SupportConnection::CreateStatement()
{
    // Statements play no part in these tests: the pointer is empty and must not be dereferenced.
    return AutoPtr<DSI::IStatement>();
}

void SupportConnection::HandleConnect(const DSI::DSIConnSettingRequestMap& in_settings)
{
    // Until this runs the optional has no value, which tells "never connected" from "connected
    // with no settings".
    connectedWith = in_settings;
}

SettingsRequest::SettingsRequest(const std::map<std::string, std::string>& in_settings)
    : m_settings(Settings(in_settings))
{
}

SettingsRequest::~SettingsRequest() = default;

void SettingsRequest::AddOrUpdateConnectionSetting(const ovrin_wstring& in_key, const Variant& in_value)
{
    // Adds a missing key and overwrites the value of a present one.
    m_settings[in_key] = in_value;
}

VariantMap Settings(const std::map<std::string, std::string>& in_settings)
{
    VariantMap settings;
    for (const auto& setting : in_settings)
        settings[ovrin_wstring::CreateFromUTF8(setting.first)] = Variant(ovrin_wstring::CreateFromUTF8(setting.second));
    return settings;
}

void DriverSupportTest::SetUp()
{
    WithSettings::SetUp();
    std::map<std::string, std::string> settings = IniSettings();
    // Set after IniSettings() is copied, so it wins over a value the test gives for the same key.
    settings["ERRORMESSAGESPATH"] = BesideTestProgram(OVRIN_MESSAGE_FILES_DIR);
    UseSettings(settings);
    m_driver = std::make_unique<SupportDriver>();
    DSI::DSIDriverSingleton::SetInstance(m_driver.get(), static_cast<unsigned long>(getpid()));
    m_environment = m_driver->CreateEnvironment();
    // Built directly instead of through CreateConnection, which returns the interface, so tests
    // reach the recorded members without a cast.
    m_connection.Attach(new SupportConnection(m_environment.Get()));
}

// Takes down in reverse order of SetUp: the singleton is cleared before m_driver is destroyed, or
// it would keep a dangling pointer.
void DriverSupportTest::TearDown()
{
    m_connection.Reset();
    m_environment.Reset();
    DSI::DSIDriverSingleton::SetInstance(nullptr, 0);
    m_driver.reset();
    WithSettings::TearDown();
}
} // namespace OvrinTest
