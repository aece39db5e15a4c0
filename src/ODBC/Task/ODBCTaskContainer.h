// ODBCTaskContainer: the base of the handles that can run a function asynchronously: the pending task, the
// synchronous-run flag and the execution-mode flag.
#pragma once

#include "ODBC/Task/IODBCTask.h"
#include "Support/AutoPtr.h"
#include "Support/PlatformAbstraction/ConditionVariable.h"

#include <atomic>

namespace Ovrin
{
namespace Support
{
class ILogger;
} // namespace Support
namespace ODBC
{
/// The condition variable is also the lock over every field; it is signalled when a synchronous run ends. The
/// dispatcher of the ODBC functions holds it around its reads and changes. The two flags and whether a task is
/// pending are also kept as atomics written under the lock, so that a call that only needs to know that the handle
/// is idle reads them without it.
class ODBCTaskContainer
{
public:
    ODBCTaskContainer();
    /// Deletes a pending task.
    virtual ~ODBCTaskContainer();

    ODBCTaskContainer(const ODBCTaskContainer&) = delete;
    ODBCTaskContainer& operator=(const ODBCTaskContainer&) = delete;

    /// The handle's log.
    virtual Support::ILogger* GetLog() const = 0;
    /// Told when a task becomes pending where none was, and when the pending task goes; nothing in the base.
    virtual void OnTaskStarted();
    virtual void OnTaskFinished();

    /// Replaces the pending task (null: none), deleting the one pending before; OnTaskStarted or OnTaskFinished
    /// when the container goes from none to a task or back. A synchronous run in progress raises the assertion
    /// exception "!m_operationExecutingSynchronously" and changes nothing; an exception of OnTaskStarted leaves the
    /// container as it was (the new task is deleted).
    void SetTask(Support::AutoPtr<IODBCTask> in_task);
    /// The pending task, or null; the container keeps it.
    IODBCTask* GetTask() const;
    /// Whether a task is pending, without the lock (acquire): what GetTask() would say at the moment of the read.
    bool HasTask() const { return m_hasTask.load(std::memory_order_acquire); }

    /// The lock over the fields and the condition a dispatcher waits on while a synchronous run is in progress.
    Support::ConditionVariable& GetTaskCondition() const { return m_criticalSection; }
    /// A function runs synchronously on the handle (read without the lock, acquire).
    bool IsOperationExecutingSynchronously() const
    {
        return m_operationExecutingSynchronously.load(std::memory_order_acquire);
    }
    /// Clearing it wakes every waiter.
    void SetOperationExecutingSynchronously(bool in_executing);

    /// Whether the handle's functions run asynchronously (read without the lock, acquire; written under it).
    bool IsExecutionAsynchronousAtomic() const { return m_isExecutionAsynchronous.load(std::memory_order_acquire); }

    /// Switches asynchronous execution; switching it on while it is disabled driver-wide is refused with HYC00
    /// "SetAsyncEnabNotSupported" and leaves the flag as it was.
    void SetExecutionModeAtomic(bool in_isAsynchronous);

private:
    mutable Support::ConditionVariable m_criticalSection; // the lock over the fields below, and the condition
    Support::AutoPtr<IODBCTask> m_task;                   // the pending asynchronous task
    std::atomic<bool> m_hasTask;                          // m_task is not null
    std::atomic<bool> m_isExecutionAsynchronous;          // the handle's functions run asynchronously
    std::atomic<bool> m_operationExecutingSynchronously;  // a function runs synchronously on the handle
};
} // namespace ODBC
} // namespace Ovrin
