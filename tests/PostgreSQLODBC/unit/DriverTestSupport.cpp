// The driver's unit tests: the test-only factories of connections and the utility factory, and the
// fixture.
#include "DriverTestSupport.h"

#include "DSI/DSIDriverFactory.h"
#include "DSI/DSIDriverSingleton.h"
#include "DSI/IDataEngine.h"
#include "DSI/IDriver.h"
#include "DSI/IStatement.h"
#include "PostgreSQLODBC/Core/VUDEnvironment.h"
#include "PostgreSQLODBC/Core/VUDObjectFactories.h"
#include "PostgreSQLODBC/Core/VUDStatement.h"
#include "TestPaths.h"
#include "TypedDataWrapper/UtilityFactory.h"

using namespace Ovrin;
using namespace Ovrin::Support;

AutoPtr<DSI::IConnection> Ovrin::PostgreSQLODBC::MakeVUDConnection(VUDEnvironment& in_environment)
{
    return AutoPtr<DSI::IConnection>(new OvrinTest::FactoryConnection(&in_environment));
}

AutoPtr<UtilityFactory> Ovrin::PostgreSQLODBC::MakeVUDUtilityFactory()
{
    return AutoPtr<UtilityFactory>(new UtilityFactory());
}

namespace OvrinTest
{
FactoryConnection::~FactoryConnection() = default;

AutoPtr<DSI::IStatement> FactoryConnection::CreateStatement()
{
    return AutoPtr<DSI::IStatement>(new PostgreSQLODBC::VUDStatement(this));
}

void DriverFixture::SetUp()
{
    WithSettings::SetUp();
    const std::string ini = m_iniFolder.Path() + "driver.ini";
    WriteFile(ini, std::string("[Driver]\nERRORMESSAGESPATH=") + BesideTestProgram(OVRIN_MESSAGE_FILES_DIR) + "\n");
    m_iniVariable = std::make_unique<ScopedEnv>("OVRIN_NORVIAZELVANE_ODBC_INI", ini);
    m_driver = DSI::DSIDriverFactory(m_instanceId);
    DSI::DSIDriverSingleton::SetInstance(m_driver.Get(), m_instanceId);
    m_environment = m_driver->CreateEnvironment();
}

void DriverFixture::TearDown()
{
    m_environment.Reset();
    DSI::DSIDriverSingleton::SetInstance(nullptr, 0);
    m_driver.Reset();
    WithSettings::TearDown();
    m_iniVariable.reset();
}
} // namespace OvrinTest
