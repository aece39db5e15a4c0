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

    /// Nothing can be allocated before the connection is established (08003 "NoEstConn").
    SQLRETURN SQLAllocHandle(Connection& in_connection, SQLSMALLINT in_handleType, void* in_inputHandle,
                             void** out_handle) override;
    /// Only descriptors can be freed: there are no statements.
    SQLRETURN SQLFreeHandle(Connection& in_connection, SQLSMALLINT in_handleType, void* in_handle) override;

    /// The first browse step: SQL_NEED_DATA with the settings still needed (the connection keeps the settings),
    /// or connected. A login refused with 28000 asks for the credentials again.
    SQLRETURN SQLBrowseConnectW(Connection& in_connection, wchar_t* in_connStr, SQLSMALLINT in_length,
                                wchar_t* out_connStr, SQLSMALLINT in_bufferLength, SQLSMALLINT* out_length) override;
    /// Connects to the data source with its entries; an empty name is IM002 "InvalidDSN".
    SQLRETURN SQLConnectW(Connection& in_connection, wchar_t* in_serverName, SQLSMALLINT in_serverNameLength,
                          wchar_t* in_userName, SQLSMALLINT in_userNameLength, wchar_t* in_authentication,
                          SQLSMALLINT in_authenticationLength) override;
    /// Connects with the connection string in the completion mode: missing settings without a dialog are 28000
    /// and 08001 (no prompt) or IM008 (a dialog needed but impossible); a cancelled dialog is SQL_NO_DATA. The
    /// completed string is written before connecting; a cut one gives 01004.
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
