// ODBCTaskBase: what every posted ODBC task holds whatever its class: its result and completed flag under the
// task's own lock.
#pragma once

#include "ODBC/Task/IODBCTask.h"
#include "Support/PlatformAbstraction/CriticalSection.h"

#include <sql.h>

#include <atomic>

namespace Ovrin
{
namespace ODBC
{
/// The result is SQL_STILL_EXECUTING and completed false until SetODBCResult stores both under one hold of the
/// lock, so a poll never sees completed without the final result. The ANSI and wide classes of one function share
/// a function id, so the dispatcher reads a pending task through this class.
class ODBCTaskBase : public IODBCTask
{
public:
    ODBCTaskBase() : m_result(SQL_STILL_EXECUTING), m_completed(false) {}
    ~ODBCTaskBase() override;

    bool IsCompleted() const;
    SQLRETURN GetODBCResult() const;
    void SetODBCResult(SQLRETURN in_result);

    /// For tests: when set, called on the pool thread at the start of every Run, before the function's body runs
    /// (a test holds a posted task there); null otherwise.
    static std::atomic<void (*)()> s_runStartHookForTesting;

private:
    Support::CriticalSection m_taskLock; // over the two fields below only
    SQLRETURN m_result;
    bool m_completed;
};
} // namespace ODBC
} // namespace Ovrin
