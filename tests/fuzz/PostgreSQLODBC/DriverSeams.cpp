// The driver's objects that share the driver library with what the fuzz targets exercise: the targets make none of
// them, so each comes back empty.
#include "DSI/IConnection.h"
#include "PostgreSQLODBC/Core/VUDObjectFactories.h"
#include "TypedDataWrapper/UtilityFactory.h"

using namespace Ovrin;
using namespace Ovrin::PostgreSQLODBC;
using namespace Ovrin::Support;

AutoPtr<DSI::IConnection> Ovrin::PostgreSQLODBC::MakeVUDConnection(VUDEnvironment&)
{
    return AutoPtr<DSI::IConnection>();
}
AutoPtr<UtilityFactory> Ovrin::PostgreSQLODBC::MakeVUDUtilityFactory()
{
    return AutoPtr<UtilityFactory>();
}
