// ODBCTaskContainer: the base of the handles that can run a function asynchronously: the execution-mode flag.
#pragma once

#include "Support/PlatformAbstraction/CriticalSection.h"

namespace Ovrin
{
namespace Support
{
class ILogger;
} // namespace Support
namespace ODBC
{
class ODBCTaskContainer
{
public:
    ODBCTaskContainer();
    virtual ~ODBCTaskContainer();

    ODBCTaskContainer(const ODBCTaskContainer&) = delete;
    ODBCTaskContainer& operator=(const ODBCTaskContainer&) = delete;

    /// The handle's log.
    virtual Support::ILogger* GetLog() const = 0;
    virtual void OnTaskStarted();
    virtual void OnTaskFinished();

    /// Whether the handle's functions run asynchronously (read under the container's lock).
    bool IsExecutionAsynchronousAtomic() const;

    /// Switches asynchronous execution; switching it on while it is disabled driver-wide is refused with HYC00
    /// "SetAsyncEnabNotSupported" and leaves the flag as it was.
    void SetExecutionModeAtomic(bool in_isAsynchronous);

private:
    Support::CriticalSection m_criticalSection;
    bool m_isExecutionAsynchronous; // the handle's functions run asynchronously
};
} // namespace ODBC
} // namespace Ovrin
