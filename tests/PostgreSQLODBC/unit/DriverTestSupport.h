// What the driver's unit tests share: the test-only factories behind the driver's environment and statement, and a
// fixture holding the driver the factory function makes.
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
/// The connection the environment hands out in these tests (the driver's own connection comes with the connect
/// sequence).
class FactoryConnection : public Ovrin::DriverSupport::DSCommonConnection
{
public:
    using DSCommonConnection::DSCommonConnection;
    ~FactoryConnection() override;
    Ovrin::Support::AutoPtr<Ovrin::DSI::IStatement> CreateStatement() override;
    void Disconnect() override {}

protected:
    void HandleConnect(const Ovrin::DSI::DSIConnSettingRequestMap&) override {}
    void HandleDoReset() override {}
    void HandleUpdateConnectionSettings(const Ovrin::DSI::DSIConnSettingRequestMap&,
                                        Ovrin::DSI::DSIConnSettingResponseMap&) override
    {
    }
};

/// The statement the last MakeVUDDataEngine call was made for (the test factory makes no engine).
Ovrin::DSI::IStatement*& LastDataEngineStatement();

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
