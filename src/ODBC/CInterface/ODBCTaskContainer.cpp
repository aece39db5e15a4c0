// ODBCTaskContainer: the execution-mode flag and its driver-wide switch.
#include "ODBC/CInterface/ODBCTaskContainer.h"

#include "ODBC/Driver/Driver.h"
#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

// A new container is in synchronous mode until SetExecutionModeAtomic changes it.
ODBCTaskContainer::ODBCTaskContainer() : m_isExecutionAsynchronous(false) {}

ODBCTaskContainer::~ODBCTaskContainer() = default;

void ODBCTaskContainer::OnTaskStarted() {}

void ODBCTaskContainer::OnTaskFinished() {}

// The answer is a snapshot: another thread may switch the mode as soon as the lock is released, so
// callers must not assume it still holds later.
bool ODBCTaskContainer::IsExecutionAsynchronousAtomic() const
{
    CriticalSectionLock lock(m_criticalSection);
    return m_isExecutionAsynchronous;
}

void ODBCTaskContainer::SetExecutionModeAtomic(bool in_isAsynchronous)
{
    // Only switching on is refused; going back to synchronous works whatever the driver-wide
    // setting. The refusal throws before the flag is touched, so the earlier mode stays in force.
    if (in_isAsynchronous && Driver::s_disableOdbcAsyncExecution)
    {
        OVRIN_ODBC_SAFE_LOG("INFO_LOG", OVRIN_LOG_INFO(GetLog(), Internal::LOG_NAMESPACE, "ODBCTaskContainer",
                                                       "SetExecutionModeAtomic", "%s",
                                                       "Cannot enable async execution as it has been disabled "
                                                       "driver-wide via the 'DisableOdbcAsyncExecution' "
                                                       "OvrinSettingReader setting."));
        throw ErrorException(DIAG_OPTL_FEAT_NOT_IMPLD, ODBC_ERROR, Msg::ODBC::SetAsyncEnabNotSupported);
    }
    // Taken only for the write, so the logging and the throw above run without holding it.
    CriticalSectionLock lock(m_criticalSection);
    m_isExecutionAsynchronous = in_isAsynchronous;
}
} // namespace ODBC
} // namespace Ovrin
