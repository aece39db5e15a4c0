// The result and completed flag of a posted task.
#include "ODBC/Task/ODBCTaskBase.h"

#include "Support/PlatformAbstraction/CriticalSectionLock.h"

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

// Guards a task's outcome with the task's own lock. The getters lock separately, so a poller asks
// IsCompleted first and GetODBCResult second; the reverse order can pair SQL_STILL_EXECUTING with
// a completion stored in between.
std::atomic<void (*)()> ODBCTaskBase::s_runStartHookForTesting{nullptr};

ODBCTaskBase::~ODBCTaskBase() = default;

bool ODBCTaskBase::IsCompleted() const
{
    CriticalSectionLock lock(m_taskLock);
    return m_completed;
}

SQLRETURN ODBCTaskBase::GetODBCResult() const
{
    CriticalSectionLock lock(m_taskLock);
    return m_result;
}

void ODBCTaskBase::SetODBCResult(SQLRETURN in_result)
{
    CriticalSectionLock lock(m_taskLock);
    m_result = in_result;
    m_completed = true;
}
} // namespace ODBC
} // namespace Ovrin
