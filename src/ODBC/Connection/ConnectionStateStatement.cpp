// ConnectionStateStatement: refusals of connects and the end of transactions with statements present.
#include "ODBC/Connection/ConnectionStateStatement.h"

#include "ODBC/Connection/Connection.h"
#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "ODBC/Statement/Statement.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/Variant.h"

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

// Serves connections that have statements or an open transaction: connects are refused, while
// transaction ends and catalog calls are carried out through the Connection. ConnectionState5 uses
// SQLEndTran as it stands. ConnectionState6 overrides it but shares CompleteTransactions, adding a
// new transaction afterwards in some cases. Catalog calls begin a transaction before the statement
// runs.
ConnectionStateStatement::~ConnectionStateStatement() = default;

SQLRETURN ConnectionStateStatement::SQLBrowseConnectW(Connection&, wchar_t*, SQLSMALLINT, wchar_t*, SQLSMALLINT,
                                                      SQLSMALLINT*)
{
    throw ErrorException(DIAG_CONN_NAME_IN_USE, ODBC_ERROR, Msg::ODBC::ConnAlreadyEst);
}

SQLRETURN ConnectionStateStatement::SQLConnectW(Connection&, wchar_t*, SQLSMALLINT, wchar_t*, SQLSMALLINT, wchar_t*,
                                                SQLSMALLINT)
{
    throw ErrorException(DIAG_CONN_NAME_IN_USE, ODBC_ERROR, Msg::ODBC::ConnAlreadyEst);
}

SQLRETURN ConnectionStateStatement::SQLDriverConnectW(Connection&, void*, wchar_t*, SQLSMALLINT, wchar_t*, SQLSMALLINT,
                                                      SQLSMALLINT*, SQLUSMALLINT)
{
    throw ErrorException(DIAG_CONN_NAME_IN_USE, ODBC_ERROR, Msg::ODBC::ConnAlreadyEst);
}

// The origin handle type is ignored, so an end asked for on the environment or on the connection
// is treated alike. A failure leaves as an exception; the only code returned is SQL_SUCCESS.
SQLRETURN ConnectionStateStatement::SQLEndTran(Connection& in_connection, SQLSMALLINT, SQLSMALLINT in_completionType)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), "ConnectionStateStatement", "SQLEndTran");
    CompleteTransactions(in_connection, in_completionType);
    return SQL_SUCCESS;
}

SQLRETURN ConnectionStateStatement::ExecuteCatalogFunction(Connection& in_connection, Statement& in_statement,
                                                           CatalogFunctionId in_function,
                                                           const std::vector<Variant>& in_arguments)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), "ConnectionStateStatement", "ExecuteCatalogFunction");
    // Must come before the catalog function so that its work falls inside the transaction. On
    // failure the statement's function is not run at all.
    if (!in_connection.BeginTransaction(in_statement))
        return SQL_ERROR; // the reason is on the statement's diagnostics
    // The statement's code is passed on unchanged. A transaction begun above is not ended here,
    // even when the catalog function fails.
    return in_statement.ExecuteCatalogFunction(in_function, in_arguments);
}

void ConnectionStateStatement::CompleteTransactions(Connection& in_connection, SQLSMALLINT in_completionType)
{
    // The type is checked by the switch itself, so an unknown value throws before any commit or
    // rollback is started and an open transaction stays open. In C5 the call is still passed on,
    // although the transaction manager has none recorded.
    switch (in_completionType)
    {
    case SQL_COMMIT:
        in_connection.CommitAllTransactions(false);
        break;
    case SQL_ROLLBACK:
        in_connection.RollbackAllTransactions(false);
        break;
    default:
        throw ErrorException(DIAG_INVALID_TRANSACTION_OPCODE, ODBC_ERROR, Msg::ODBC::InvalidTransType);
    }
}
} // namespace ODBC
} // namespace Ovrin
