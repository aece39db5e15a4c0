// VUDEnvironment: connections through the driver's connection factory.
#include "PostgreSQLODBC/Core/VUDEnvironment.h"

#include "DSI/IConnection.h"
#include "PostgreSQLODBC/Core/VUDObjectFactories.h"
#include "PostgreSQLODBC/VUDLogHelpers.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
// Links the driver object to its connections: the SDK base class takes the driver, and
// CreateConnection hands this environment to a free factory function, so the code here needs only
// the IConnection interface and not the connection class.
VUDEnvironment::VUDEnvironment(DSI::IDriver* in_driver) : DSIEnvironment(in_driver)
{
    DS_LOG_FUNCTION_ENTRANCE(GetLog(), VUD_LOG_NAMESPACE, "VUDEnvironment", "VUDEnvironment");
}

VUDEnvironment::~VUDEnvironment() = default;

Support::AutoPtr<DSI::IConnection> VUDEnvironment::CreateConnection()
{
    DS_LOG_FUNCTION_ENTRANCE(GetLog(), VUD_LOG_NAMESPACE, "VUDEnvironment", "CreateConnection");
    return MakeVUDConnection(*this);
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
