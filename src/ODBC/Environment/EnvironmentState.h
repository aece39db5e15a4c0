// EnvironmentState: what the five environment functions do while the environment has no connection or some.
#pragma once

#include "Support/AutoPtr.h"

#include <sql.h>

#include <utility>

namespace Ovrin
{
namespace ODBC
{
class Connection;
class Environment;

/// A state answers with the state that follows (null: no change).
class EnvironmentState
{
public:
    /// The state that follows and the return code.
    typedef std::pair<Support::AutoPtr<EnvironmentState>, SQLRETURN> Result;

    /// A null environment is an assertion.
    explicit EnvironmentState(Environment* in_environment);
    virtual ~EnvironmentState();

    EnvironmentState(const EnvironmentState&) = delete;
    EnvironmentState& operator=(const EnvironmentState&) = delete;

    virtual Result SQLAllocHandle(SQLSMALLINT in_handleType, void* in_inputHandle, void** out_outputHandle) = 0;
    virtual Result SQLEndTran(SQLSMALLINT in_completionType) = 0;
    virtual Support::AutoPtr<EnvironmentState> SQLFreeHandle(SQLSMALLINT in_handleType, void* in_handle) = 0;
    virtual void SQLSetEnvAttr(SQLINTEGER in_attribute, void* in_value, SQLINTEGER in_stringLength) = 0;

    /// Reads the attribute in either state.
    void SQLGetEnvAttr(SQLINTEGER in_attribute, void* out_value, SQLINTEGER in_bufferLength,
                       SQLINTEGER* out_stringLength);

protected:
    /// Allocates, lists and registers a connection and writes its handle; ODBCInternalException
    /// "AllocNonConnInEnv" for any other handle type. Returns the connection, owned by the environment.
    Connection* DoSQLAllocHandle(SQLSMALLINT in_handleType, void* in_inputHandle, void** out_outputHandle);

    Environment* m_environment; // not owned
};
} // namespace ODBC
} // namespace Ovrin
