// ConnectionStateAllocated: the refusals of a connection that is not connected.
#pragma once

#include "ODBC/Connection/ConnectionState.h"

namespace Ovrin
{
namespace ODBC
{
class ConnectionStateAllocated : public ConnectionState
{
public:
    ~ConnectionStateAllocated() override;

    /// 08003 "NoEstConn".
    SQLRETURN SQLDisconnect(Connection& in_connection) override;

    /// No statement can exist before the connection is established: SQL_INVALID_HANDLE without a record.
    SQLRETURN SQLExecute(Connection& in_connection, Statement& in_statement) override;
    SQLRETURN SQLExecDirectW(Connection& in_connection, Statement& in_statement, wchar_t* in_text,
                             int in_textLength) override;
    /// HY010 "FuncSeqErr".
    SQLRETURN ExecuteCatalogFunction(Connection& in_connection, Statement& in_statement, CatalogFunctionId in_function,
                                     const std::vector<Support::Variant>& in_arguments) override;

protected:
    ConnectionStateAllocated() = default;
};
} // namespace ODBC
} // namespace Ovrin
