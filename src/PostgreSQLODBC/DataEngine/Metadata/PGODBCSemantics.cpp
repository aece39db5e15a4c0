// PGODBCSemantics: the answers the driver changes.
#include "PostgreSQLODBC/DataEngine/Metadata/PGODBCSemantics.h"

#include "TypedDataWrapper/SqlTypeMetadata.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
// Answers the ODBC layer with fixed values or a single type comparison. No method reads its
// connection, statement or table argument, and nothing is stored, so the calls may come in any
// order.
PGODBCSemantics::~PGODBCSemantics() = default;

Support::ovrin_wstring PGODBCSemantics::GetFilterForNullCatalog(DSI::DSIMetadataTableID, DSI::IStatement&)
{
    return Support::ovrin_wstring();
}

bool PGODBCSemantics::IsLengthKnown(const Support::SqlTypeMetadata& in_metadata)
{
    return Support::TDW_SQL_LONGVARBINARY != in_metadata.GetTDWType();
}

bool PGODBCSemantics::EnableAutoIPDByDefault(DSI::IConnection&)
{
    return false;
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
