// EnvironmentState1Allocated: E1, the environment without connections.
#include "ODBC/Environment/EnvironmentState1Allocated.h"

#include "ODBC/Connection/Connection.h"
#include "ODBC/Environment/Environment.h"
#include "ODBC/Environment/EnvironmentAttributes.h"
#include "ODBC/Environment/EnvironmentState2Connection.h"
#include "ODBC/ODBCDiagnostics/Exceptions/ODBCInternalException.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

// Implements the state in which there is nothing to end or free and attributes may still be set.
// Allocating a connection is the one call that leaves it, by returning an E2 state for the
// environment to install; ending transactions returns a null state, which means no change.
EnvironmentState1Allocated::~EnvironmentState1Allocated() = default;

EnvironmentState::Result EnvironmentState1Allocated::SQLAllocHandle(SQLSMALLINT in_handleType, void* in_inputHandle,
                                                                    void** out_outputHandle)
{
    if (SQL_HANDLE_DBC != in_handleType)
        throw ODBCInternalException(Msg::ODBC::AllocNonConnInEnv);
    // Built before the connection, so that a failure to create the state cannot leave a connection
    // listed while the environment stays in E1. If DoSQLAllocHandle throws, the AutoPtr discards
    // the unused state.
    AutoPtr<EnvironmentState> next(new EnvironmentState2Connection(m_environment));
    DoSQLAllocHandle(in_handleType, in_inputHandle, out_outputHandle);
    return Result(std::move(next), SQL_SUCCESS);
}

EnvironmentState::Result EnvironmentState1Allocated::SQLEndTran(SQLSMALLINT)
{
    return Result(AutoPtr<EnvironmentState>(), SQL_SUCCESS);
}

AutoPtr<EnvironmentState> EnvironmentState1Allocated::SQLFreeHandle(SQLSMALLINT, void*)
{
    throw ODBCInternalException(Msg::ODBC::InvalidFreeHandleOperationInEnvAllocState);
}

void EnvironmentState1Allocated::SQLSetEnvAttr(SQLINTEGER in_attribute, void* in_value, SQLINTEGER in_stringLength)
{
    m_environment->GetAttributes()->SetAttribute(in_attribute, in_value, in_stringLength);
}
} // namespace ODBC
} // namespace Ovrin
