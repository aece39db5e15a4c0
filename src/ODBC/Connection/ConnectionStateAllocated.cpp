// ConnectionStateAllocated: refusals before connecting.
#include "ODBC/Connection/ConnectionStateAllocated.h"

#include "ODBC/Connection/Connection.h"
#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

ConnectionStateAllocated::~ConnectionStateAllocated() = default;

SQLRETURN ConnectionStateAllocated::SQLDisconnect(Connection& in_connection)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), "ConnectionStateAllocated", "SQLDisconnect");
    throw ErrorException(DIAG_CONN_DOES_NOT_EXIST, ODBC_ERROR, Msg::ODBC::NoEstConn);
}
} // namespace ODBC
} // namespace Ovrin
