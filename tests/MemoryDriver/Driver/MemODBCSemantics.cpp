// MemODBCSemantics: the strict orientation by connection switch.
#include "MemODBCSemantics.h"

#include "DSI/IStatement.h"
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
Support::ovrin_wstring MemODBCSemantics::GetFilterForNullCatalog(DSI::DSIMetadataTableID in_tableId,
                                                                 DSI::IStatement& in_statement)
{
    const MemConnection* connection = dynamic_cast<const MemConnection*>(in_statement.GetParentConnection());
    if (connection && !connection->GetSettings().nullCatalogFilter.empty())
        return Support::ovrin_wstring::CreateFromUTF8(connection->GetSettings().nullCatalogFilter);
    return DSI::ODBCSemantics::GetFilterForNullCatalog(in_tableId, in_statement);
}
} // namespace MemoryDriver
} // namespace Ovrin
