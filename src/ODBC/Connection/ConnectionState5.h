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

    /// Every statement is destroyed, then the DSI connection disconnects. SQL_SUCCESS.
    SQLRETURN SQLDisconnect(Connection& in_connection) override;
    /// The packet size: HY011 "AttrCantBeSetNow".
    void SQLSetConnectAttr(Connection& in_connection, SQLINTEGER in_attribute, void* in_value,
                           SQLINTEGER in_stringLength) override;
};
} // namespace ODBC
} // namespace Ovrin
