// MemEnvironment: the in-memory test driver's environment; it makes the driver's connections.
#pragma once

#include "DSI/DSIEnvironment.h"

namespace Ovrin
{
namespace MemoryDriver
{
class MemEnvironment : public DSI::DSIEnvironment
{
public:
    using DSIEnvironment::CreateConnection;
    using DSIEnvironment::DSIEnvironment;
    ~MemEnvironment() override;

    Support::AutoPtr<DSI::IConnection> CreateConnection() override;
};
} // namespace MemoryDriver
} // namespace Ovrin
