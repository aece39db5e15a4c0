// What the driver's unit tests share: a fixture holding the driver the factory function makes.
#pragma once

#include "DSI/DSITestSupport.h"
#include "DSI/IDriver.h"
#include "DSI/IEnvironment.h"
#include "DriverSupport/Core/DSCommonConnection.h"
#include "Support/AutoPtr.h"
#include "Support/SettingsTestUtilities.h"

#include <map>
#include <string>

namespace Ovrin
{
namespace DSI
{
class IStatement;
} // namespace DSI
} // namespace Ovrin

namespace OvrinTest
{
/// Platform and settings reader, the driver DSIDriverFactory makes, registered as the process's driver, and its
/// environment. The driver's ini file, named by the variable the driver's branding gives, points the message
/// source at the generated message files.
class DriverFixture : public WithSettings
{
protected:
    void SetUp() override;
    void TearDown() override;

    TempDir m_iniFolder;
    std::unique_ptr<ScopedEnv> m_iniVariable;

    Ovrin::Support::AutoPtr<Ovrin::DSI::IDriver> m_driver;
    unsigned long m_instanceId = 0;
    Ovrin::Support::AutoPtr<Ovrin::DSI::IEnvironment> m_environment;
};
} // namespace OvrinTest
