// ConnectionStateAllocated: refusals before connecting.
#include "ODBC/Connection/ConnectionStateAllocated.h"

#include "ODBC/Connection/Connection.h"
#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/Variant.h"

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

// Turns down the calls that need an established connection. Disconnect and catalog calls throw an
// ErrorException, while the two execute calls return SQL_INVALID_HANDLE. Nothing in the connection
// is changed; it is used only to reach the log.
ConnectionStateAllocated::~ConnectionStateAllocated() = default;

SQLRETURN ConnectionStateAllocated::SQLDisconnect(Connection& in_connection)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), "ConnectionStateAllocated", "SQLDisconnect");
    throw ErrorException(DIAG_CONN_DOES_NOT_EXIST, ODBC_ERROR, Msg::ODBC::NoEstConn);
}

SQLRETURN ConnectionStateAllocated::SQLExecute(Connection& in_connection, Statement&)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), "ConnectionStateAllocated", "SQLExecute");
    // Returned, not thrown: no ErrorException is raised that could carry a diagnostic to the
    // caller.
    return SQL_INVALID_HANDLE;
}

SQLRETURN ConnectionStateAllocated::SQLExecDirectW(Connection& in_connection, Statement&, wchar_t*, int)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), "ConnectionStateAllocated", "SQLExecDirectW");
    return SQL_INVALID_HANDLE;
}

// The connection is left unnamed because no entry line is written here. The refusal is an
// exception, unlike that of the two execute methods.
SQLRETURN ConnectionStateAllocated::ExecuteCatalogFunction(Connection&, Statement&, CatalogFunctionId,
                                                           const std::vector<Variant>&)
{
    throw ErrorException(DIAG_FUNC_SQNCE_ERR, ODBC_ERROR, Msg::ODBC::FuncSeqErr);
}
} // namespace ODBC
} // namespace Ovrin
