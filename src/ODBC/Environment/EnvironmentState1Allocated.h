// EnvironmentState1Allocated: the environment state E1, without connections.
#pragma once

#include "ODBC/Environment/EnvironmentState.h"

namespace Ovrin
{
namespace ODBC
{
class EnvironmentState1Allocated : public EnvironmentState
{
public:
    using EnvironmentState::EnvironmentState;
    ~EnvironmentState1Allocated() override;

    /// A connection moves the environment to E2.
    Result SQLAllocHandle(SQLSMALLINT in_handleType, void* in_inputHandle, void** out_outputHandle) override;
    /// Nothing to end: SQL_SUCCESS for any completion type.
    Result SQLEndTran(SQLSMALLINT in_completionType) override;
    /// No connection to free: ODBCInternalException "InvalidFreeHandleOperationInEnvAllocState".
    Support::AutoPtr<EnvironmentState> SQLFreeHandle(SQLSMALLINT in_handleType, void* in_handle) override;
    void SQLSetEnvAttr(SQLINTEGER in_attribute, void* in_value, SQLINTEGER in_stringLength) override;
};
} // namespace ODBC
} // namespace Ovrin
