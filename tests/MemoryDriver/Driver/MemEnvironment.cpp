// MemEnvironment: the environment's connections.
#include "MemEnvironment.h"

#include "MemConnection.h"

namespace Ovrin
{
namespace MemoryDriver
{
MemEnvironment::~MemEnvironment() = default;

Support::AutoPtr<DSI::IConnection> MemEnvironment::CreateConnection()
{
    return Support::AutoPtr<DSI::IConnection>(new MemConnection(this));
}
} // namespace MemoryDriver
} // namespace Ovrin
