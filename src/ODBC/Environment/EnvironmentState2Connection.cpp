// EnvironmentState2Connection: E2, the environment with connections.
#include "ODBC/Environment/EnvironmentState2Connection.h"

#include "ODBC/Connection/Connection.h"
#include "ODBC/Driver/Driver.h"
#include "ODBC/Environment/Environment.h"
#include "ODBC/Environment/EnvironmentState1Allocated.h"
#include "ODBC/ODBCDiagnostics/Exceptions/ODBCInternalException.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"

#include <algorithm>

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

// Implements the state in which connections exist: more can be added, transactions are ended
// across all of them, and attributes can no longer be set. Freeing resolves the handle through the
// driver's map, checks that this environment lists the connection, and returns to E1 with the last
// one. The other successful calls return a null state and so stay in E2.
EnvironmentState2Connection::~EnvironmentState2Connection() = default;

EnvironmentState::Result EnvironmentState2Connection::SQLAllocHandle(SQLSMALLINT in_handleType, void* in_inputHandle,
                                                                     void** out_outputHandle)
{
    DoSQLAllocHandle(in_handleType, in_inputHandle, out_outputHandle);
    return Result(AutoPtr<EnvironmentState>(), SQL_SUCCESS);
}

EnvironmentState::Result EnvironmentState2Connection::SQLEndTran(SQLSMALLINT in_completionType)
{
    if (SQL_COMMIT == in_completionType)
        return Result(AutoPtr<EnvironmentState>(), m_environment->CommitAllTransactions());
    if (SQL_ROLLBACK == in_completionType)
        return Result(AutoPtr<EnvironmentState>(), m_environment->RollbackAllTransactions());
    throw ErrorException(DIAG_INVALID_TRANSACTION_OPCODE, ODBC_ERROR, Msg::ODBC::InvalidTransType);
}

AutoPtr<EnvironmentState> EnvironmentState2Connection::SQLFreeHandle(SQLSMALLINT, void* in_handle)
{
    Driver* driver = Driver::GetDriverUnchecked();
    Connection* connection = driver->GetConnectionMap().MapHandle(in_handle);
    // This refers to the environment's live list, which DeleteConnection changes, so it is
    // searched before anything is removed.
    const std::vector<Connection*>& listed = m_environment->GetConnections();
    // A connection of another environment is not this environment's to free.
    if (!connection || listed.end() == std::find(listed.begin(), listed.end(), connection))
        throw ODBCInternalException(Msg::ODBC::InvalidConn);
    AutoPtr<EnvironmentState> next;
    // Counted before the removal, so 1 means the connection being freed is the last. With 3
    // connections, next stays null and E2 remains. Creating the state first means that a failed
    // allocation leaves the handle and the connection untouched.
    if (1 == m_environment->NumAssociatedConnections())
        next.Reset(new EnvironmentState1Allocated(m_environment));
    // The handle goes before the object, so that it never maps to freed memory.
    driver->UnregisterConnection(in_handle);
    m_environment->DeleteConnection(connection);
    return next;
}

void EnvironmentState2Connection::SQLSetEnvAttr(SQLINTEGER, void*, SQLINTEGER)
{
    throw ErrorException(DIAG_FUNC_SQNCE_ERR, ODBC_ERROR, Msg::ODBC::FuncSeqErr);
}
} // namespace ODBC
} // namespace Ovrin
