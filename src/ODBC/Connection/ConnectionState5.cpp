// ConnectionState5: C5's disconnect and refusals.
#include "ODBC/Connection/ConnectionState5.h"

#include "ODBC/Connection/Connection.h"
#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"

#include <sqlext.h>

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

ConnectionState5::~ConnectionState5() = default;

SQLRETURN ConnectionState5::SQLExecute(Connection& in_connection, Statement& in_statement)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), "ConnectionState5", "SQLExecute");
    return ConnectionState::SQLExecute(in_connection, in_statement);
}

SQLRETURN ConnectionState5::SQLExecDirectW(Connection& in_connection, Statement& in_statement, wchar_t* in_text,
                                           int in_textLength)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), "ConnectionState5", "SQLExecDirectW");
    return ConnectionState::SQLExecDirectW(in_connection, in_statement, in_text, in_textLength);
}

SQLRETURN ConnectionState5::SQLDisconnect(Connection& in_connection)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), "ConnectionState5", "SQLDisconnect");
    in_connection.DeleteAllStatements();
    return Disconnect(in_connection);
}

void ConnectionState5::SQLSetConnectAttr(Connection& in_connection, SQLINTEGER in_attribute, void* in_value,
                                         SQLINTEGER in_stringLength)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), "ConnectionState5", "SQLSetConnectAttr");
    if (SQL_ATTR_PACKET_SIZE == in_attribute)
        throw ErrorException(DIAG_ATTR_CANT_BE_SET, ODBC_ERROR, Msg::ODBC::AttrCantBeSetNow);
    // No transaction of the connection's, but the data source may hold one the application began itself in manual
    // commit mode (its own BEGIN): the switch to autocommit commits it as ODBC has it.
    CommitBeforeAutocommit(in_connection, in_attribute, in_value);
    ConnectionState::SQLSetConnectAttr(in_connection, in_attribute, in_value, in_stringLength);
}
} // namespace ODBC
} // namespace Ovrin
