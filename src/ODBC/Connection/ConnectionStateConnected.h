// ConnectionStateConnected: the refusal of a second connect (shared by the browsing state C3).
#pragma once

#include "ODBC/Connection/ConnectionState.h"

namespace Ovrin
{
namespace ODBC
{
class ConnectionStateConnected : public ConnectionState
{
public:
    ~ConnectionStateConnected() override;

    /// 08002 "ConnAlreadyEst".
    SQLRETURN SQLConnectW(Connection& in_connection, wchar_t* in_serverName, SQLSMALLINT in_serverNameLength,
                          wchar_t* in_userName, SQLSMALLINT in_userNameLength, wchar_t* in_authentication,
                          SQLSMALLINT in_authenticationLength) override;
    /// 08002 "ConnAlreadyEst".
    SQLRETURN SQLDriverConnectW(Connection& in_connection, void* in_windowHandle, wchar_t* in_connStr,
                                SQLSMALLINT in_length, wchar_t* out_connStr, SQLSMALLINT in_bufferLength,
                                SQLSMALLINT* out_length, SQLUSMALLINT in_driverCompletion) override;

    /// No statement can exist before the connection is established: SQL_INVALID_HANDLE without a record.
    SQLRETURN SQLExecute(Connection& in_connection, Statement& in_statement) override;
    SQLRETURN SQLExecDirectW(Connection& in_connection, Statement& in_statement, wchar_t* in_text,
                             int in_textLength) override;
    /// HY010 "FuncSeqErr".
    SQLRETURN ExecuteCatalogFunction(Connection& in_connection, Statement& in_statement, CatalogFunctionId in_function,
                                     const std::vector<Support::Variant>& in_arguments) override;

protected:
    ConnectionStateConnected() = default;
};
} // namespace ODBC
} // namespace Ovrin
