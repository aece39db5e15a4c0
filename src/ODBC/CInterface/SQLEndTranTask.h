// SQLEndTranTask: SQLEndTran on a connection handle as a task of the connection.
#pragma once

#include "ODBC/CInterface/AsyncConfig.h"
#include "ODBC/Driver/HandleLookup.h"
#include "ODBC/Task/ODBCTask.h"

#include <sqlext.h>

namespace Ovrin
{
namespace ODBC
{
// Commits or rolls back on one connection, either at once through DoSynchronously or as a posted
// task whose RunBody passes the stored completion type to that same function.
class SQLEndTranTask : public ConnectionTask<SQLEndTranTask>
{
public:
    struct TaskParameters
    {
        SQLSMALLINT CompletionType;
    };
    static constexpr SQLUSMALLINT FUNCTION_ID = SQL_API_SQLENDTRAN;
    static constexpr const char* CLASS_NAME = "SQLEndTranTask";
    static constexpr TaskIndex ASYNC_INDEX = TaskIndex::SQLEndTranTask;
    static constexpr bool ALWAYS_SYNCHRONOUS = false;
    static constexpr bool HAS_GET_RESULTS = false;

    SQLEndTranTask(Connection& in_connection, const TaskParameters& in_parameters)
        : ODBCTask(in_connection), m_parameters(in_parameters)
    {
    }

    static SQLRETURN DoSynchronously(Connection& in_connection, const TaskParameters& in_parameters)
    {
        // The handle type is fixed because the target is always a single Connection; a request on
        // an environment handle cannot be expressed by this parameter pack.
        return in_connection.SQLEndTran(SQL_HANDLE_DBC, in_parameters.CompletionType, nullptr);
    }
    SQLRETURN RunBody() { return DoSynchronously(GetHandle(), m_parameters); }

private:
    // Held by value and free of pointers, so a posted task needs nothing of the application's
    // memory.
    TaskParameters m_parameters;
};
} // namespace ODBC
} // namespace Ovrin
