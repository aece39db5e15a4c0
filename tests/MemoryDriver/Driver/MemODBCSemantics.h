// MemODBCSemantics: the in-memory test driver's ODBC-layer hooks: the defaults, with the forward-only cursor's strict
// orientation and the catalog standing for a null catalog argument taken from the connection's switches.
#pragma once

#include "DSI/ODBCSemantics.h"

namespace Ovrin
{
namespace MemoryDriver
{
class MemODBCSemantics : public DSI::ODBCSemantics
{
public:
    ~MemODBCSemantics() override;

    /// The switch of a memory-driver connection; true for any other connection.
    bool StrictFowardOnlyCursorOrientation(DSI::IConnection& in_connection) override;

    /// The "NullCatalogFilter" switch of the statement's memory-driver connection when it is set; else the default
    /// (the current catalog).
    Support::ovrin_wstring GetFilterForNullCatalog(DSI::DSIMetadataTableID in_tableId,
                                                   DSI::IStatement& in_statement) override;
};
} // namespace MemoryDriver
} // namespace Ovrin
