// ConnectionState4: C4's refusals and disconnect.
#include "ODBC/Connection/ConnectionState4.h"

#include "ODBC/Connection/Connection.h"
#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "Support/Assertions.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"

#include <sqlext.h>

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

// Answers ODBC calls for a connection that is connected and has no statements, as
// ConnectionStateManager picks it when no transaction, open cursor or child statement counts. The
// object keeps no data: the Connection comes in with the call, and the entry is logged on its log
// first. A call is then either refused with an ErrorException or handed to ConnectionState and the
// inherited helpers.
ConnectionState4::~ConnectionState4() = default;

SQLRETURN ConnectionState4::SQLAllocHandle(Connection& in_connection, SQLSMALLINT in_handleType, void* in_inputHandle,
                                           void** out_handle)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), "ConnectionState4", "SQLAllocHandle");
    const SQLRETURN code = ConnectionState::SQLAllocHandle(in_connection, in_handleType, in_inputHandle, out_handle);
    // Only a statement handle is held to SQL_SUCCESS. With another handle type, such as
    // SQL_HANDLE_DESC, an SQL_ERROR passes the check and goes back to the caller as it is.
    OVRIN_ASSERT_MSG(SQL_HANDLE_STMT != in_handleType || SQL_SUCCESS == code, "%s", "SQL_SUCCESS == rc");
    return code;
}

SQLRETURN ConnectionState4::SQLFreeHandle(Connection& in_connection, SQLSMALLINT in_handleType, void* in_handle)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), "ConnectionState4", "SQLFreeHandle");
    return FreeWithoutStatements(in_connection, in_handleType, in_handle);
}

SQLRETURN ConnectionState4::SQLBrowseConnectW(Connection& in_connection, wchar_t*, SQLSMALLINT, wchar_t*, SQLSMALLINT,
                                              SQLSMALLINT*)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), "ConnectionState4", "SQLBrowseConnectW");
    throw ErrorException(DIAG_CONN_NAME_IN_USE, ODBC_ERROR, Msg::ODBC::ConnAlreadyEst);
}

SQLRETURN ConnectionState4::SQLDisconnect(Connection& in_connection)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), "ConnectionState4", "SQLDisconnect");
    // No statements are deleted first, as ConnectionState5 does, because this state is chosen only
    // while the child statement count is 0.
    return Disconnect(in_connection);
}

void ConnectionState4::SQLSetConnectAttr(Connection& in_connection, SQLINTEGER in_attribute, void* in_value,
                                         SQLINTEGER in_stringLength)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), "ConnectionState4", "SQLSetConnectAttr");
    // Tested before the commit below, so a refused packet size neither ends a transaction nor
    // reaches the base class.
    if (SQL_ATTR_PACKET_SIZE == in_attribute)
        throw ErrorException(DIAG_ATTR_CANT_BE_SET, ODBC_ERROR, Msg::ODBC::AttrCantBeSetNow);
    // No transaction of the connection's, but the data source may hold one the application began itself in manual
    // commit mode (its own BEGIN): the switch to autocommit commits it as ODBC has it.
    CommitBeforeAutocommit(in_connection, in_attribute, in_value);
    // Reached only when the commit step did not throw, so a failed commit leaves the attribute
    // unset.
    ConnectionState::SQLSetConnectAttr(in_connection, in_attribute, in_value, in_stringLength);
}
} // namespace ODBC
} // namespace Ovrin
