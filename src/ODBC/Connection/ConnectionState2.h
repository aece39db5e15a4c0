// ConnectionState2: C2, a connection that is allocated and not connected.
#pragma once

#include "ODBC/Connection/ConnectionStateAllocated.h"

namespace Ovrin
{
namespace ODBC
{
class ConnectionState2 : public ConnectionStateAllocated
{
public:
    ConnectionState2() = default;
    ~ConnectionState2() override;

    /// Connecting through a connection string, a data source or a browse dialogue is not available yet: HYC00.
    SQLRETURN SQLBrowseConnectW(Connection& in_connection, wchar_t* in_connStr, SQLSMALLINT in_length,
                                wchar_t* out_connStr, SQLSMALLINT in_bufferLength, SQLSMALLINT* out_length) override;
    SQLRETURN SQLConnectW(Connection& in_connection, wchar_t* in_serverName, SQLSMALLINT in_serverNameLength,
                          wchar_t* in_userName, SQLSMALLINT in_userNameLength, wchar_t* in_authentication,
                          SQLSMALLINT in_authenticationLength) override;
    SQLRETURN SQLDriverConnectW(Connection& in_connection, void* in_windowHandle, wchar_t* in_connStr,
                                SQLSMALLINT in_length, wchar_t* out_connStr, SQLSMALLINT in_bufferLength,
                                SQLSMALLINT* out_length, SQLUSMALLINT in_driverCompletion) override;

    /// HY010 "FuncSeqErr".
    SQLRETURN SQLGetFunctions(Connection& in_connection, SQLUSMALLINT in_functionId,
                              SQLUSMALLINT* out_supported) override;
    /// 08003 "NoEstConn".
    void SQLNativeSqlW(Connection& in_connection, wchar_t* in_text, SQLINTEGER in_length, wchar_t* out_text,
                       SQLINTEGER in_bufferLength, SQLINTEGER* out_length) override;
    /// An attribute without a value gives NoDataException only for the access mode, autocommit, login time-out,
    /// trace, trace file and cursor library attributes; for any other attribute 08003 "NoEstConn".
    SQLRETURN SQLGetConnectAttr(Connection& in_connection, SQLINTEGER in_attribute, void* out_value,
                                SQLINTEGER in_bufferLength, SQLINTEGER* out_length) override;
    /// The translation library and option: 08003 "NoEstConn".
    void SQLSetConnectAttr(Connection& in_connection, SQLINTEGER in_attribute, void* in_value,
                           SQLINTEGER in_stringLength) override;
};
} // namespace ODBC
} // namespace Ovrin
