// The driver's objects and result sets that share the driver library with what the fuzz targets exercise: the
// targets make none of them, so each comes back empty.
#include "DSI/IConnection.h"
#include "DSI/IDataEngine.h"
#include "PostgreSQLODBC/API/VUDResultSetSeam.h"
#include "PostgreSQLODBC/Core/VUDObjectFactories.h"

#include <cstdint>

using namespace Ovrin;
using namespace Ovrin::PostgreSQLODBC;
using namespace Ovrin::Support;

AutoPtr<DSI::IConnection> Ovrin::PostgreSQLODBC::MakeVUDConnection(VUDEnvironment&)
{
    return AutoPtr<DSI::IConnection>();
}
AutoPtr<DSI::IDataEngine> Ovrin::PostgreSQLODBC::MakeVUDDataEngine(VUDStatement&)
{
    return AutoPtr<DSI::IDataEngine>();
}
namespace Ovrin
{
namespace PostgreSQLODBC
{
void VUDResultSetDeleter::operator()(VUDResultSet*) const noexcept {}
namespace VUDResultSetSeam
{
VUDResultSetPtr Create(VUDClient&, pg_result*, ILogger*, bool, bool, std::int32_t, std::uint64_t)
{
    return VUDResultSetPtr();
}
std::uint64_t GetRowCount(VUDResultSet&)
{
    return 0;
}
void AddRowCount(VUDResultSet&, std::uint64_t) {}
int GetInputParamNum(VUDResultSet&)
{
    return 0;
}
Oid GetParamOid(VUDResultSet&, int)
{
    return 0;
}
} // namespace VUDResultSetSeam
} // namespace PostgreSQLODBC
} // namespace Ovrin
