// ConnectionState6: C6, a transaction is open (or a cursor in autocommit mode).
#pragma once

#include "ODBC/Connection/ConnectionStateStatement.h"

namespace Ovrin
{
namespace ODBC
{
class ConnectionState6 : public ConnectionStateStatement
{
public:
    ConnectionState6() = default;
    ~ConnectionState6() override;

    /// Its entry line, then the shared execution.
    SQLRETURN SQLExecute(Connection& in_connection, Statement& in_statement) override;
    SQLRETURN SQLExecDirectW(Connection& in_connection, Statement& in_statement, wchar_t* in_text,
                             int in_textLength) override;

    /// 25000 "InvalidTransState".
    SQLRETURN SQLDisconnect(Connection& in_connection) override;
    /// Ends the transaction as C5 does; from the environment, with statements present and cursors preserved by
    /// the end, a new transaction begins at once (SQL_ERROR when it cannot). The origin must be the environment or
    /// the connection (assertion).
    SQLRETURN SQLEndTran(Connection& in_connection, SQLSMALLINT in_originHandleType,
                         SQLSMALLINT in_completionType) override;
    /// The packet size and the isolation level: HY011 "AttrCantBeSetNow". Autocommit switched on from manual commit
    /// commits first; a failed commit is classified by the transaction manager and nothing is stored.
    void SQLSetConnectAttr(Connection& in_connection, SQLINTEGER in_attribute, void* in_value,
                           SQLINTEGER in_stringLength) override;
};
} // namespace ODBC
} // namespace Ovrin
