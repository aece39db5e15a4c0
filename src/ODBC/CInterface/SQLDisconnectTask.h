// SQLDisconnectTask: SQLDisconnect as a task of the connection.
#pragma once

#include "ODBC/CInterface/AsyncConfig.h"
#include "ODBC/Driver/HandleLookup.h"
#include "ODBC/Task/ODBCTask.h"

#include <sqlext.h>

namespace Ovrin
{
namespace ODBC
{
// Disconnects a connection, either at once through the static DoSynchronously or as a posted task
// through RunBody; both make the same call on the connection and pass its return code back
// unchanged.
class SQLDisconnectTask : public ConnectionTask<SQLDisconnectTask>
{
public:
    // Empty because SQLDisconnect takes nothing but the handle; the constructor and
    // DoSynchronously still need the type to keep the signatures the other tasks have.
    struct TaskParameters
    {
    };
    static constexpr SQLUSMALLINT FUNCTION_ID = SQL_API_SQLDISCONNECT;
    static constexpr const char* CLASS_NAME = "SQLDisconnectTask";
    static constexpr TaskIndex ASYNC_INDEX = TaskIndex::SQLDisconnectTask;
    static constexpr bool ALWAYS_SYNCHRONOUS = false;
    static constexpr bool HAS_GET_RESULTS = false;

    SQLDisconnectTask(Connection& in_connection, const TaskParameters&) : ODBCTask(in_connection) {}

    static SQLRETURN DoSynchronously(Connection& in_connection, const TaskParameters&)
    {
        return in_connection.SQLDisconnect();
    }
    SQLRETURN RunBody() { return GetHandle().SQLDisconnect(); }
};
} // namespace ODBC
} // namespace Ovrin
