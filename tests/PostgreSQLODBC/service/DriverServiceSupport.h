// What the service tests of the driver's own objects share: the driver the factory function makes, its environment
// and a connection to the test service, as the ODBC layer would set them up.
#pragma once

#include "DSI/IConnection.h"
#include "DSI/IDriver.h"
#include "DSI/IEnvironment.h"
#include "PostgreSQLODBC/service/ClientServiceSupport.h"
#include "Support/AutoPtr.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Ovrin
{
namespace PostgreSQLODBC
{
class VUDClient;
}
} // namespace Ovrin

namespace ClientServiceTest
{
/// The platform, the type tables, the setting reader, the driver registered as the process's driver, an ODBC 3
/// environment and m_connection connected with DriverKeys.
class DriverService : public ClientService
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// Another connection of the environment, with extra connect keys and the environment's ODBC version.
    Ovrin::Support::AutoPtr<Ovrin::DSI::IConnection>
    Connect(const std::vector<std::pair<const wchar_t*, const wchar_t*>>& in_keys, std::int32_t in_odbcVersion);

    /// m_connection's protocol client (null when it has none).
    Ovrin::PostgreSQLODBC::VUDClient* Client();

    Ovrin::Support::AutoPtr<Ovrin::DSI::IDriver> m_driver;
    unsigned long m_instanceId = 0;
    Ovrin::Support::AutoPtr<Ovrin::DSI::IEnvironment> m_environment;
    Ovrin::Support::AutoPtr<Ovrin::DSI::IConnection> m_connection;
};
} // namespace ClientServiceTest
