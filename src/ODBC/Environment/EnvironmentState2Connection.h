// EnvironmentState2Connection: the environment state E2, with at least one connection.
#pragma once

#include "ODBC/Environment/EnvironmentState.h"

namespace Ovrin
{
namespace ODBC
{
class EnvironmentState2Connection : public EnvironmentState
{
public:
    using EnvironmentState::EnvironmentState;
    ~EnvironmentState2Connection() override;

    Result SQLAllocHandle(SQLSMALLINT in_handleType, void* in_inputHandle, void** out_outputHandle) override;
    /// Commits or rolls back every open transaction; HY012 "InvalidTransType" for another completion type.
    Result SQLEndTran(SQLSMALLINT in_completionType) override;
    /// Frees a connection of the driver's connection map (ODBCInternalException "InvalidConn" otherwise); E1 once
    /// none is left.
    Support::AutoPtr<EnvironmentState> SQLFreeHandle(SQLSMALLINT in_handleType, void* in_handle) override;
    /// Refused with HY010 "FuncSeqErr" while connections exist.
    void SQLSetEnvAttr(SQLINTEGER in_attribute, void* in_value, SQLINTEGER in_stringLength) override;
};
} // namespace ODBC
} // namespace Ovrin
