// ConnectionStateStatement: the layer of the states with statements (C5, C6): no connect or browse.
#pragma once

#include "ODBC/Connection/ConnectionState.h"

namespace Ovrin
{
namespace ODBC
{
class ConnectionStateStatement : public ConnectionState
{
public:
    ~ConnectionStateStatement() override;

    /// 08002 "ConnAlreadyEst" (no entry line).
    SQLRETURN SQLBrowseConnectW(Connection& in_connection, wchar_t* in_connStr, SQLSMALLINT in_length,
                                wchar_t* out_connStr, SQLSMALLINT in_bufferLength, SQLSMALLINT* out_length) override;
    /// 08002 "ConnAlreadyEst" (no entry line).
    SQLRETURN SQLConnectW(Connection& in_connection, wchar_t* in_serverName, SQLSMALLINT in_serverNameLength,
                          wchar_t* in_userName, SQLSMALLINT in_userNameLength, wchar_t* in_authentication,
                          SQLSMALLINT in_authenticationLength) override;
    /// 08002 "ConnAlreadyEst" (no entry line).
    SQLRETURN SQLDriverConnectW(Connection& in_connection, void* in_windowHandle, wchar_t* in_connStr,
                                SQLSMALLINT in_length, wchar_t* out_connStr, SQLSMALLINT in_bufferLength,
                                SQLSMALLINT* out_length, SQLUSMALLINT in_driverCompletion) override;

    /// Commits (SQL_COMMIT) or rolls back (SQL_ROLLBACK) the open transaction; any other completion type is
    /// HY012 "InvalidTransType".
    SQLRETURN SQLEndTran(Connection& in_connection, SQLSMALLINT in_originHandleType,
                         SQLSMALLINT in_completionType) override;

    /// Begins a manual-commit transaction (SQL_ERROR when that fails; the reason is on the statement), then runs
    /// the statement's catalog function. The execution is not counted and the statements are not told of a
    /// finished transaction afterwards.
    SQLRETURN ExecuteCatalogFunction(Connection& in_connection, Statement& in_statement, CatalogFunctionId in_function,
                                     const std::vector<Support::Variant>& in_arguments) override;

protected:
    ConnectionStateStatement() = default;

    static void CompleteTransactions(Connection& in_connection, SQLSMALLINT in_completionType);
};
} // namespace ODBC
} // namespace Ovrin
