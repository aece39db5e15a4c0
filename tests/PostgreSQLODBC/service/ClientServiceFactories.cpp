// The driver's object factories for the service tests: the driver's own connection and the SDK's utility factory
// (the driver's objects share one library with the client, so the linker asks for them).
#include "DSI/IConnection.h"
#include "PostgreSQLODBC/Core/VUDConnection.h"
#include "PostgreSQLODBC/Core/VUDEnvironment.h"
#include "PostgreSQLODBC/Core/VUDObjectFactories.h"
#include "TypedDataWrapper/UtilityFactory.h"

using namespace Ovrin;
using namespace Ovrin::Support;

AutoPtr<DSI::IConnection> Ovrin::PostgreSQLODBC::MakeVUDConnection(VUDEnvironment& in_environment)
{
    return AutoPtr<DSI::IConnection>(new VUDConnection(&in_environment));
}

AutoPtr<UtilityFactory> Ovrin::PostgreSQLODBC::MakeVUDUtilityFactory()
{
    return AutoPtr<UtilityFactory>(new UtilityFactory());
}
