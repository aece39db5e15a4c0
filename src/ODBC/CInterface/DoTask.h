// DoTask: the dispatcher of the ODBC functions that run as tasks: at once on the caller's thread, or posted to the
// thread pool and polled until the same function collects the result.
#pragma once

#include "ODBC/CInterface/AsyncConfig.h"
#include "ODBC/CInterface/ExportFrame.h"
#include "ODBC/Task/ODBCTaskBase.h"
#include "ODBC/Task/ODBCTaskContainer.h"
#include "Support/AutoPtr.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "Support/PlatformAbstraction/CriticalSectionUnlock.h"
#include "Support/PlatformAbstraction/Threading/ThreadPool.h"
#include "Support/SingletonWrapperT.h"
#include "Support/qel-tools/ovrin_trace.h"

namespace Ovrin
{
namespace ODBC
{
namespace Internal
{
/// Ends a synchronous run: clears the flag and wakes every waiter (the container's lock is held again by then).
class SynchronousExecutionMonitor
{
public:
    explicit SynchronousExecutionMonitor(ODBCTaskContainer& in_container) : m_container(in_container) {}
    ~SynchronousExecutionMonitor() { m_container.SetOperationExecutingSynchronously(false); }
    SynchronousExecutionMonitor(const SynchronousExecutionMonitor&) = delete;
    SynchronousExecutionMonitor& operator=(const SynchronousExecutionMonitor&) = delete;

private:
    ODBCTaskContainer& m_container;
};

/// Takes a just-registered task out of the container again unless the post succeeded, so that a refused post
/// leaves the handle idle instead of answering SQL_STILL_EXECUTING for a task nothing runs.
class PendingTaskRollback
{
public:
    explicit PendingTaskRollback(ODBCTaskContainer& in_container) : m_container(&in_container) {}
    ~PendingTaskRollback()
    {
        if (m_container)
            m_container->SetTask(Support::AutoPtr<IODBCTask>());
    }
    void Dismiss() { m_container = nullptr; }
    PendingTaskRollback(const PendingTaskRollback&) = delete;
    PendingTaskRollback& operator=(const PendingTaskRollback&) = delete;

private:
    ODBCTaskContainer* m_container; // null once dismissed
};

/// The result of a completed pending task: the task class's GetResults when it has one and the pending task is of
/// that class (not the other width of the function), else the stored result.
template <typename TaskT> SQLRETURN CollectResult(ODBCTaskBase& in_task, typename TaskT::TaskParameters& io_parameters)
{
    if constexpr (TaskT::HAS_GET_RESULTS)
    {
        if (TaskT* task = dynamic_cast<TaskT*>(&in_task))
            return task->GetResults(io_parameters);
    }
    return in_task.GetODBCResult();
}
} // namespace Internal

/// Dispatches one call of TaskT's function on the handle. A pending task of another function: SQL_ERROR without a
/// record. The same function: SQL_STILL_EXECUTING until it completed, then its result (its records stay). A
/// synchronous run of another thread on the handle is waited for; after each wake-up the pending task is examined
/// again, so a task started meanwhile is never replaced. Every exception is mapped on the handle (full mapping).
template <typename TaskT>
SQLRETURN DoTask(const char* in_function, void* in_handle, typename TaskT::TaskParameters& io_parameters) noexcept
{
    using HandleT = typename TaskT::HandleType;
    ProfileLogger profile(in_function);
    return MapFailures<HandleT>(
        FailureMapping::FULL, in_handle, in_function,
        [&]() -> SQLRETURN
        {
            HandleT* object = HandleLookup<HandleT>::Find(in_handle);
            if (!object)
            {
                LogInvalidHandle(HandleLookup<HandleT>::INVALID_TEXT, in_function);
                return SQL_INVALID_HANDLE;
            }
            if (Driver::s_disableOdbcAsyncExecution)
            {
                EventHandlerHelper events(TaskT::FUNCTION_ID);
                HandleLookup<HandleT>::Start(events, *object);
                return TaskT::DoSynchronously(*object, io_parameters);
            }
            ODBCTaskContainer& container = *object;
            Support::CriticalSectionLock lock(container.GetTaskCondition());
            for (;;)
            {
                if (IODBCTask* pending = container.HasTask() ? container.GetTask() : nullptr)
                {
                    if (TaskT::FUNCTION_ID != pending->GetODBCFunctionID())
                        return SQL_ERROR;
                    ODBCTaskBase& task = static_cast<ODBCTaskBase&>(*pending);
                    if (!task.IsCompleted())
                        return SQL_STILL_EXECUTING;
                    const SQLRETURN result = Internal::CollectResult<TaskT>(task, io_parameters);
                    container.SetTask(Support::AutoPtr<IODBCTask>());
                    return result;
                }
                if (!container.IsOperationExecutingSynchronously())
                    break;
                OVRIN_TRACE(2, "%s: %s", "DoTask", "Waiting for synchronous operation to finish...");
                container.GetTaskCondition().Wait();
            }
            if constexpr (!TaskT::ALWAYS_SYNCHRONOUS)
            {
                if (AsyncConfig::AllowsAsync(TaskT::ASYNC_INDEX) && container.IsExecutionAsynchronousAtomic())
                {
                    HandleLookup<HandleT>::Diagnostics(*object).Clear();
                    Support::ThreadPool* pool = Support::SingletonWrapperT<Support::ThreadPool>::GetInstance();
                    Support::AutoPtr<TaskT> task(new TaskT(*object, io_parameters));
                    TaskT& posted = *task;
                    container.SetTask(Support::AutoPtr<IODBCTask>(std::move(task)));
                    Internal::PendingTaskRollback rollback(container);
                    pool->PostTask(posted);
                    rollback.Dismiss();
                    return SQL_STILL_EXECUTING;
                }
            }
            container.SetOperationExecutingSynchronously(true);
            Internal::SynchronousExecutionMonitor monitor(container);
            Support::CriticalSectionUnlock unlock(container.GetTaskCondition());
            EventHandlerHelper events(TaskT::FUNCTION_ID);
            HandleLookup<HandleT>::Start(events, *object);
            return TaskT::DoSynchronously(*object, io_parameters);
        });
}
} // namespace ODBC
} // namespace Ovrin
