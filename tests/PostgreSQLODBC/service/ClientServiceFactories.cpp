// The driver's object factories for the protocol client's service tests, which make no connection object,
// statement or utility factory: the driver's objects share one library with the client, so the linker asks for them.
#include "DSI/IConnection.h"
#include "DSI/IDataEngine.h"
#include "PostgreSQLODBC/Core/VUDObjectFactories.h"
#include "TypedDataWrapper/UtilityFactory.h"

using namespace Ovrin;
using namespace Ovrin::Support;

AutoPtr<DSI::IConnection> Ovrin::PostgreSQLODBC::MakeVUDConnection(VUDEnvironment&)
{
    return AutoPtr<DSI::IConnection>();
}

AutoPtr<DSI::IDataEngine> Ovrin::PostgreSQLODBC::MakeVUDDataEngine(VUDStatement&)
{
    return AutoPtr<DSI::IDataEngine>();
}

AutoPtr<UtilityFactory> Ovrin::PostgreSQLODBC::MakeVUDUtilityFactory()
{
    return AutoPtr<UtilityFactory>(new UtilityFactory());
}
