// ConnectionState6: C6's end of transactions and refusals.
#include "ODBC/Connection/ConnectionState6.h"

#include "ODBC/Connection/Connection.h"
#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "Support/Assertions.h"
#include "Support/AttributeData.h"
#include "Support/AutoPtr.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"

#include <sqlext.h>

#include <cstdint>

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

ConnectionState6::~ConnectionState6() = default;

SQLRETURN ConnectionState6::SQLExecute(Connection& in_connection, Statement& in_statement)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), "ConnectionState6", "SQLExecute");
    return ConnectionState::SQLExecute(in_connection, in_statement);
}

SQLRETURN ConnectionState6::SQLExecDirectW(Connection& in_connection, Statement& in_statement, wchar_t* in_text,
                                           int in_textLength)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), "ConnectionState6", "SQLExecDirectW");
    return ConnectionState::SQLExecDirectW(in_connection, in_statement, in_text, in_textLength);
}

SQLRETURN ConnectionState6::SQLDisconnect(Connection& in_connection)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), "ConnectionState6", "SQLDisconnect");
    throw ErrorException(DIAG_INVALID_TRANSACTION_STATE, ODBC_ERROR, Msg::ODBC::InvalidTransState);
}

SQLRETURN ConnectionState6::SQLEndTran(Connection& in_connection, SQLSMALLINT in_originHandleType,
                                       SQLSMALLINT in_completionType)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), "ConnectionState6", "SQLEndTran");
    OVRIN_ASSERT_MSG((SQL_HANDLE_ENV == in_originHandleType) || (SQL_HANDLE_DBC == in_originHandleType), "%s",
                     "(SQL_HANDLE_ENV == OriginHandleType) || (SQL_HANDLE_DBC == OriginHandleType)");
    CompleteTransactions(in_connection, in_completionType);
    if (SQL_HANDLE_DBC == in_originHandleType)
        return SQL_SUCCESS;
    const AutoPtr<AttributeData> behaviour = in_connection.GetInfo(
        SQL_COMMIT == in_completionType ? SQL_CURSOR_COMMIT_BEHAVIOR : SQL_CURSOR_ROLLBACK_BEHAVIOR);
    if (in_connection.HasStatements() && behaviour && SQL_CB_PRESERVE == behaviour->GetUInt16Value())
        return in_connection.BeginTransaction() ? SQL_SUCCESS : SQL_ERROR;
    return SQL_SUCCESS;
}

void ConnectionState6::SQLSetConnectAttr(Connection& in_connection, SQLINTEGER in_attribute, void* in_value,
                                         SQLINTEGER in_stringLength)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), "ConnectionState6", "SQLSetConnectAttr");
    // The isolation level cannot change inside an open transaction; a transaction the connection records but the data
    // source does not hold yet (none of its statements was sent) takes the level the session has when it begins.
    if (SQL_ATTR_PACKET_SIZE == in_attribute ||
        (SQL_ATTR_TXN_ISOLATION == in_attribute && in_connection.GetTransactionManager().IsDataSourceTransactionOpen()))
        throw ErrorException(DIAG_ATTR_CANT_BE_SET, ODBC_ERROR, Msg::ODBC::AttrCantBeSetNow);
    // Only a switch from manual commit commits: with autocommit on already (C6 for an open cursor) a transaction the
    // application began itself stays its own.
    CommitBeforeAutocommit(in_connection, in_attribute, in_value);
    ConnectionState::SQLSetConnectAttr(in_connection, in_attribute, in_value, in_stringLength);
}
} // namespace ODBC
} // namespace Ovrin
