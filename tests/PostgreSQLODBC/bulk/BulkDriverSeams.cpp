// The driver's object factories, which share the driver library with the bulk fetch: these tests make none of the
// objects. Weak, so that the library's own definitions, where it has them, take their place.
#include "DSI/IConnection.h"
#include "DSI/IDataEngine.h"
#include "PostgreSQLODBC/Core/VUDObjectFactories.h"
#include "TypedDataWrapper/UtilityFactory.h"

using namespace Ovrin;
using namespace Ovrin::PostgreSQLODBC;
using namespace Ovrin::Support;

__attribute__((weak)) AutoPtr<DSI::IConnection> Ovrin::PostgreSQLODBC::MakeVUDConnection(VUDEnvironment&)
{
    return AutoPtr<DSI::IConnection>();
}
__attribute__((weak)) AutoPtr<DSI::IDataEngine> Ovrin::PostgreSQLODBC::MakeVUDDataEngine(VUDStatement&)
{
    return AutoPtr<DSI::IDataEngine>();
}
__attribute__((weak)) AutoPtr<UtilityFactory> Ovrin::PostgreSQLODBC::MakeVUDUtilityFactory()
{
    return AutoPtr<UtilityFactory>();
}
