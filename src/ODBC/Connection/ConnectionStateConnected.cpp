// ConnectionStateConnected: refusals of connects on a connection that is connected or browsing.
#include "ODBC/Connection/ConnectionStateConnected.h"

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

// Refuses connects, executions and catalog calls for states that are already connected or in the
// middle of a browse, and have no statement to run. Connects and catalog calls throw, executions
// return a code, and the connection itself stays as it was. ConnectionState4 builds on this layer
// and adds its own refusal of SQLBrowseConnectW, which is not overridden here.
ConnectionStateConnected::~ConnectionStateConnected() = default;

SQLRETURN ConnectionStateConnected::SQLConnectW(Connection& in_connection, wchar_t*, SQLSMALLINT, wchar_t*, SQLSMALLINT,
                                                wchar_t*, SQLSMALLINT)
{
    // Logged before the throw, so a refused connect still leaves its entry. The class name logged
    // is this layer's, even when the current state is a derived one such as ConnectionState4.
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), "ConnectionStateConnected", "SQLConnectW");
    throw ErrorException(DIAG_CONN_NAME_IN_USE, ODBC_ERROR, Msg::ODBC::ConnAlreadyEst);
}

SQLRETURN ConnectionStateConnected::SQLDriverConnectW(Connection& in_connection, void*, wchar_t*, SQLSMALLINT, wchar_t*,
                                                      SQLSMALLINT, SQLSMALLINT*, SQLUSMALLINT)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), "ConnectionStateConnected", "SQLDriverConnectW");
    throw ErrorException(DIAG_CONN_NAME_IN_USE, ODBC_ERROR, Msg::ODBC::ConnAlreadyEst);
}

SQLRETURN ConnectionStateConnected::SQLExecute(Connection& in_connection, Statement&)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), "ConnectionStateConnected", "SQLExecute");
    // The statement is not touched, and the caller has only this code to go by, as nothing is
    // thrown.
    return SQL_INVALID_HANDLE;
}

SQLRETURN ConnectionStateConnected::SQLExecDirectW(Connection& in_connection, Statement&, wchar_t*, int)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), "ConnectionStateConnected", "SQLExecDirectW");
    return SQL_INVALID_HANDLE;
}

// Neither the statement nor the arguments are looked at: the call is out of sequence whichever
// catalog function is asked for.
SQLRETURN ConnectionStateConnected::ExecuteCatalogFunction(Connection&, Statement&, CatalogFunctionId,
                                                           const std::vector<Variant>&)
{
    throw ErrorException(DIAG_FUNC_SQNCE_ERR, ODBC_ERROR, Msg::ODBC::FuncSeqErr);
}
} // namespace ODBC
} // namespace Ovrin
