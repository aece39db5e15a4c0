// The driver's object factories for the service tests: the driver's own connection, and no data engine (the
// driver's objects share one library with the client, so the linker asks for them).
#include "DSI/IConnection.h"
#include "DSI/IDataEngine.h"
#include "PostgreSQLODBC/Core/VUDConnection.h"
#include "PostgreSQLODBC/Core/VUDEnvironment.h"
#include "PostgreSQLODBC/Core/VUDObjectFactories.h"

using namespace Ovrin;
using namespace Ovrin::Support;

AutoPtr<DSI::IConnection> Ovrin::PostgreSQLODBC::MakeVUDConnection(VUDEnvironment& in_environment)
{
    return AutoPtr<DSI::IConnection>(new VUDConnection(&in_environment));
}

AutoPtr<DSI::IDataEngine> Ovrin::PostgreSQLODBC::MakeVUDDataEngine(VUDStatement&)
{
    return AutoPtr<DSI::IDataEngine>();
}

