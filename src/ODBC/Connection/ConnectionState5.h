// ConnectionState5: C5, connected with statements and no transaction open.
#pragma once

#include "ODBC/Connection/ConnectionStateStatement.h"

namespace Ovrin
{
namespace ODBC
{
class ConnectionState5 : public ConnectionStateStatement
{
public:
    ConnectionState5() = default;
    ~ConnectionState5() override;

    /// Its entry line, then the shared execution.
    SQLRETURN SQLExecute(Connection& in_connection, Statement& in_statement) override;
    SQLRETURN SQLExecDirectW(Connection& in_connection, Statement& in_statement, wchar_t* in_text,
                             int in_textLength) override;

    /// Every statement is destroyed, then the DSI connection disconnects. SQL_SUCCESS.
    SQLRETURN SQLDisconnect(Connection& in_connection) override;
    /// The packet size: HY011 "AttrCantBeSetNow".
    void SQLSetConnectAttr(Connection& in_connection, SQLINTEGER in_attribute, void* in_value,
                           SQLINTEGER in_stringLength) override;
};
} // namespace ODBC
} // namespace Ovrin
