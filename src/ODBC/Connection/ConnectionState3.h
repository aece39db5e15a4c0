// ConnectionState3: C3, a browse connect that needs more data.
#pragma once

#include "ODBC/Connection/ConnectionStateConnected.h"

namespace Ovrin
{
namespace ODBC
{
class ConnectionState3 : public ConnectionStateConnected
{
public:
    ConnectionState3() = default;
    ~ConnectionState3() override;

    /// Nothing can be allocated before the connection is established (08003 "NoEstConn").
    SQLRETURN SQLAllocHandle(Connection& in_connection, SQLSMALLINT in_handleType, void* in_inputHandle,
                             void** out_handle) override;
    /// Only descriptors can be freed: there are no statements.
    SQLRETURN SQLFreeHandle(Connection& in_connection, SQLSMALLINT in_handleType, void* in_handle) override;

    /// A further browse step on the connection's settings: SQL_NEED_DATA (the same list when the attributes do not
    /// answer what was asked, else the settings still needed), or connected (SQL_SUCCESS_WITH_INFO when the
    /// completed string was cut). A login refused with 28000 returns to the previous step's settings.
    SQLRETURN SQLBrowseConnectW(Connection& in_connection, wchar_t* in_connStr, SQLSMALLINT in_length,
                                wchar_t* out_connStr, SQLSMALLINT in_bufferLength, SQLSMALLINT* out_length) override;
    /// Abandons the browse: the DSI connection disconnects. SQL_SUCCESS.
    SQLRETURN SQLDisconnect(Connection& in_connection) override;
    /// HY010 "FuncSeqErr".
    SQLRETURN SQLGetFunctions(Connection& in_connection, SQLUSMALLINT in_functionId,
                              SQLUSMALLINT* out_supported) override;
    /// 08003 "NoEstConn".
    void SQLNativeSqlW(Connection& in_connection, wchar_t* in_text, SQLINTEGER in_length, wchar_t* out_text,
                       SQLINTEGER in_bufferLength, SQLINTEGER* out_length) override;
    /// HY010 "FuncSeqErr".
    SQLRETURN SQLGetConnectAttr(Connection& in_connection, SQLINTEGER in_attribute, void* out_value,
                                SQLINTEGER in_bufferLength, SQLINTEGER* out_length) override;
    /// HY010 "FuncSeqErr".
    void SQLSetConnectAttr(Connection& in_connection, SQLINTEGER in_attribute, void* in_value,
                           SQLINTEGER in_stringLength) override;
};
} // namespace ODBC
} // namespace Ovrin
