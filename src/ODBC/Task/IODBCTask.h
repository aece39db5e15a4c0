// IODBCTask: an ODBC function run as a task of the SDK thread pool, known by its ODBC function id.
#pragma once

#include "Support/PlatformAbstraction/Threading/ThreadPool.h"

#include <sql.h>

namespace Ovrin
{
namespace ODBC
{
class IODBCTask : public Support::ITask
{
public:
    ~IODBCTask() override;

    /// The SQL_API_* number of the function the task runs.
    virtual SQLUSMALLINT GetODBCFunctionID() const = 0;
};
} // namespace ODBC
} // namespace Ovrin
