// VUDEnvironment: the driver's environment; it makes the connections.
#pragma once

#include "DSI/DSIEnvironment.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
class VUDEnvironment : public DSI::DSIEnvironment
{
public:
    explicit VUDEnvironment(DSI::IDriver* in_driver);
    ~VUDEnvironment() override;

    /// A new connection of this environment (MakeVUDConnection), owned by the caller.
    Support::AutoPtr<DSI::IConnection> CreateConnection() override;
    using DSIEnvironment::CreateConnection;
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
