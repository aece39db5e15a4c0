// ConnectionState4: C4, connected without statements.
#pragma once

#include "ODBC/Connection/ConnectionStateConnected.h"

namespace Ovrin
{
namespace ODBC
{
class ConnectionState4 : public ConnectionStateConnected
{
public:
    ConnectionState4() = default;
    ~ConnectionState4() override;

    /// As by default; a statement allocation must succeed.
    SQLRETURN SQLAllocHandle(Connection& in_connection, SQLSMALLINT in_handleType, void* in_inputHandle,
                             void** out_handle) override;
    /// Only descriptors can be freed: there are no statements.
    SQLRETURN SQLFreeHandle(Connection& in_connection, SQLSMALLINT in_handleType, void* in_handle) override;

    /// 08002 "ConnAlreadyEst".
    SQLRETURN SQLBrowseConnectW(Connection& in_connection, wchar_t* in_connStr, SQLSMALLINT in_length,
                                wchar_t* out_connStr, SQLSMALLINT in_bufferLength, SQLSMALLINT* out_length) override;
    /// The DSI connection disconnects. SQL_SUCCESS.
    SQLRETURN SQLDisconnect(Connection& in_connection) override;
    /// The packet size: HY011 "AttrCantBeSetNow".
    void SQLSetConnectAttr(Connection& in_connection, SQLINTEGER in_attribute, void* in_value,
                           SQLINTEGER in_stringLength) override;
};
} // namespace ODBC
} // namespace Ovrin
