// IDataEngine: made by a statement to prepare queries into query executors and to answer the catalog functions.
#pragma once

#include "Support/AutoPtr.h"

namespace Ovrin
{
namespace Support
{
class ovrin_wstring;
}

namespace DSI
{
class IQueryExecutor;

/// Objects the Make and Prepare operations return belong to the caller.
class IDataEngine
{
public:
    virtual ~IDataEngine();

    /// The query prepared for execution (the flag's meaning is the driver's; batches pass false).
    virtual Support::AutoPtr<IQueryExecutor> Prepare(const Support::ovrin_wstring& in_sqlQuery, bool in_flag) = 0;

    /// The next Prepare is for a query that is executed once, at once (SQLExecDirect, batches).
    virtual void SetDirectExecute() = 0;

    /// False when the application declared ODBC 2.
    virtual bool IsODBCVersion3() = 0;
};
} // namespace DSI
} // namespace Ovrin
