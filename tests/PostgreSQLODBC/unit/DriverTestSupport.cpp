// The driver's unit tests: the fixture holding the driver the factory function makes.
#include "DriverTestSupport.h"

#include "DSI/DSIDriverFactory.h"
#include "DSI/DSIDriverSingleton.h"
#include "DSI/IDriver.h"
#include "DSI/IEnvironment.h"
#include "TestPaths.h"

using namespace Ovrin;
using namespace Ovrin::Support;

namespace OvrinTest
{
void DriverFixture::SetUp()
{
    WithSettings::SetUp();
    const std::string ini = m_iniFolder.Path() + "driver.ini";
    WriteFile(ini, std::string("[Driver]\nERRORMESSAGESPATH=") + BesideTestProgram(OVRIN_MESSAGE_FILES_DIR) + "\n");
    // Set before the factory call below, so that the driver made there finds this ini file and its
    // message folder.
    m_iniVariable = std::make_unique<ScopedEnv>("OVRIN_NORVIAZELVANE_ODBC_INI", ini);
    m_driver = DSI::DSIDriverFactory(m_instanceId);
    // The factory has filled m_instanceId by now; the singleton gets a raw pointer while m_driver
    // stays the owner.
    DSI::DSIDriverSingleton::SetInstance(m_driver.Get(), m_instanceId);
    m_environment = m_driver->CreateEnvironment();
}

void DriverFixture::TearDown()
{
    // The environment goes first, while the driver that created it still exists.
    m_environment.Reset();
    // Unregistered before the release below, which would otherwise leave the singleton a dangling
    // pointer.
    DSI::DSIDriverSingleton::SetInstance(nullptr, 0);
    m_driver.Reset();
    WithSettings::TearDown();
    m_iniVariable.reset();
}
} // namespace OvrinTest
