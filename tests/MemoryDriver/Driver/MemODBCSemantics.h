// MemODBCSemantics: the in-memory test driver's ODBC-layer hooks: the defaults, with the forward-only cursor's strict
// orientation taken from the connection's "StrictOrientation" switch.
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
};
} // namespace MemoryDriver
} // namespace Ovrin
