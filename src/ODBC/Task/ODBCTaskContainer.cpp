// ODBCTaskContainer: the pending task, the synchronous-run flag, and the execution-mode flag with its driver-wide
// switch.
#include "ODBC/Task/ODBCTaskContainer.h"

#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/Internal/Upcalls.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "Support/Assertions.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

// Tracks what a handle is running, starting idle and in synchronous mode. Each setter takes
// m_criticalSection and publishes its flag with a release store, which pairs with the acquire
// loads of the header's lock-free readers. SetTask depends on the synchronous-run flag: it asserts
// that no such run is in progress before it touches the task.
ODBCTaskContainer::ODBCTaskContainer()
    : m_hasTask(false), m_isExecutionAsynchronous(false), m_operationExecutingSynchronously(false)
{
}

ODBCTaskContainer::~ODBCTaskContainer() = default;

void ODBCTaskContainer::OnTaskStarted() {}

void ODBCTaskContainer::OnTaskFinished() {}

void ODBCTaskContainer::SetTask(AutoPtr<IODBCTask> in_task)
{
    CriticalSectionLock lock(m_criticalSection);
    OVRIN_ASSERT(!m_operationExecutingSynchronously);
    // Replacing one task with another, or null with null, calls neither hook. Both run under the
    // lock and before the move, so OnTaskFinished still finds the old task in place.
    if (m_task.IsNull() && !in_task.IsNull())
        OnTaskStarted();
    else if (!m_task.IsNull() && in_task.IsNull())
        OnTaskFinished();
    m_task = std::move(in_task);
    // Tests m_task, since in_task has been moved from by now.
    m_hasTask.store(!m_task.IsNull(), std::memory_order_release);
}

IODBCTask* ODBCTaskContainer::GetTask() const
{
    CriticalSectionLock lock(m_criticalSection);
    // The lock covers only the read: the pointer dangles once SetTask replaces the task.
    return m_task.Get();
}

void ODBCTaskContainer::SetOperationExecutingSynchronously(bool in_executing)
{
    CriticalSectionLock lock(m_criticalSection);
    m_operationExecutingSynchronously.store(in_executing, std::memory_order_release);
    // Only the end of a run can release a waiter, so setting the flag signals nobody.
    if (!in_executing)
        m_criticalSection.NotifyAll();
}

void ODBCTaskContainer::SetExecutionModeAtomic(bool in_isAsynchronous)
{
    // Only switching on can be refused; switching off always passes this check.
    if (in_isAsynchronous && Internal::IsOdbcAsyncExecutionDisabled())
    {
        OVRIN_ODBC_SAFE_LOG("INFO_LOG", OVRIN_LOG_INFO(GetLog(), Internal::LOG_NAMESPACE, "ODBCTaskContainer",
                                                       "SetExecutionModeAtomic", "%s",
                                                       "Cannot enable async execution as it has been disabled "
                                                       "driver-wide via the 'DisableOdbcAsyncExecution' "
                                                       "OvrinSettingReader setting."));
        throw ErrorException(DIAG_OPTL_FEAT_NOT_IMPLD, ODBC_ERROR, Msg::ODBC::SetAsyncEnabNotSupported);
    }
    CriticalSectionLock lock(m_criticalSection);
    m_isExecutionAsynchronous.store(in_isAsynchronous, std::memory_order_release);
}
} // namespace ODBC
} // namespace Ovrin
