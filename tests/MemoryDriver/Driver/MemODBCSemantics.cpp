// MemODBCSemantics: the strict orientation by connection switch.
#include "MemODBCSemantics.h"

#include "MemConnection.h"

namespace Ovrin
{
namespace MemoryDriver
{
MemODBCSemantics::~MemODBCSemantics() = default;

bool MemODBCSemantics::StrictFowardOnlyCursorOrientation(DSI::IConnection& in_connection)
{
    const MemConnection* connection = dynamic_cast<const MemConnection*>(&in_connection);
    return !connection || connection->GetSettings().strictOrientation;
}
} // namespace MemoryDriver
} // namespace Ovrin
