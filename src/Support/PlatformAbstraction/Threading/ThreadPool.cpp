// ThreadPool: queue, workers started on demand, draining stop.
#include "Support/PlatformAbstraction/Threading/ThreadPool.h"

#include "Support/AutoPtr.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/LogAndOrTr4ce.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "Support/PlatformAbstraction/CriticalSectionUnlock.h"
#include "Support/PlatformAbstraction/Threading/Thread.h"
#include "Support/SingletonWrapperT.h"
#include "Support/SupportMessageKeys.h"
#include "Support/abort_helper.h"
#include "Support/ovrin_throw.h"
#include "Support/ovrin_wstring.h"

#include <cstdlib>

namespace Ovrin
{
namespace Support
{
/// A worker: takes tasks until the pool stops with an empty queue.
class ThreadPool::PooledThread : public Thread
{
public:
    explicit PooledThread(ThreadPool& in_pool) : Thread(nullptr), m_pool(in_pool) {}
    ~PooledThread() override;

protected:
    void DoExecute() override;

private:
    ThreadPool& m_pool;
};

ThreadPool::PooledThread::~PooledThread() = default;

void ThreadPool::PooledThread::DoExecute()
{
    try
    {
        AutoThreadEventHandler events;
        while (ITask* task = m_pool.GetNextTask())
            task->Run();
    }
    catch (...)
    {
        char* message = ovrin_getCurrentExceptionMessageNoFail(nullptr);
        OVRIN_ABORT("Unexpected exception occurred: %s", message);
    }
}

ITask::~ITask() = default;

ThreadPool::ThreadPool()
    : m_idleThreads(0), m_startCount(0), m_maxThreads(OVRIN_UINT32_MAX), m_isStopping(false),
      m_threadEventHandler(nullptr)
{
}

ThreadPool::~ThreadPool()
{
    if (!m_threads.empty())
        OVRIN_TRACE(1, "%s", "Need to leak remaining thread objects to prevent attempting to join them!");
}

bool ThreadPool::CancelTask(ITask& in_task)
{
    CriticalSectionLock lock(m_condition);
    for (ITask*& entry : m_tasks)
    {
        if (entry == &in_task)
        {
            entry = nullptr;
            return true;
        }
    }
    return false;
}

bool ThreadPool::IsSynchronous() const
{
    return false;
}

void ThreadPool::PostTask(ITask& in_task)
{
    DoPostTask(in_task);
}

void ThreadPool::DoPostTask(ITask& in_task)
{
    CriticalSectionLock lock(m_condition);
    if (m_isStopping || 0 == m_startCount)
    {
        OVRIN_THROW(
            ErrorException(DIAG_GENERAL_ERROR,
                           LocalizableDiagnostic(SUPPORT_ERROR, Msg::Support::CannotPostTaskToInactiveThreadPool)));
    }
    m_tasks.push_front(&in_task);
    if (m_idleThreads)
    {
        m_condition.Notify();
        return;
    }
    if (m_threads.size() < m_maxThreads && !NewThreadBeingStarted())
    {
        try
        {
            StartNewThread();
        }
        catch (...)
        {
            OVRIN_ERROR_TRACE();
        }
    }
}

bool ThreadPool::NewThreadBeingStarted() const
{
    return !m_threads.empty() && !m_threads.back();
}

void ThreadPool::StartNewThread()
{
    OVRIN_ASSERT(!NewThreadBeingStarted());
    m_threads.push_back(nullptr);
    PooledThread* started = nullptr;
    try
    {
        CriticalSectionUnlock unlock(m_condition);
        AutoPtr<PooledThread> thread(new PooledThread(*this));
        thread->Start();
        started = thread.Detach();
    }
    catch (...)
    {
        OVRIN_ABORT_ASSERT(!m_threads.empty());
        OVRIN_ABORT_ASSERT(!m_threads.back());
        m_threads.pop_back();
        if (0 == m_startCount)
            m_condition.NotifyAll(); // a final Stop waits for this start to end
        OVRIN_RETHROW();
    }
    m_threads.back() = started;
    if (0 == m_startCount)
        m_condition.NotifyAll();
}

ITask* ThreadPool::GetNextTask()
{
    CriticalSectionLock lock(m_condition);
    OVRIN_ABORT_ASSERT(OVRIN_UINT32_MAX != m_idleThreads);
    ++m_idleThreads;
    ITask* task = nullptr;
    for (;;)
    {
        if (!m_tasks.empty())
        {
            task = m_tasks.back();
            m_tasks.pop_back();
            if (task)
                break;
            continue;
        }
        if (m_isStopping)
            break;
        m_condition.Wait();
    }
    OVRIN_ABORT_ASSERT(m_idleThreads);
    --m_idleThreads;
    return task;
}

void ThreadPool::Start()
{
    CriticalSectionLock lock(m_condition);
    OVRIN_ASSERT(OVRIN_UINT32_MAX != m_startCount);
    while (m_isStopping)
        m_condition.Wait();
    ++m_startCount;
}

void ThreadPool::Stop()
{
    std::vector<PooledThread*> threads;
    {
        CriticalSectionLock lock(m_condition);
        OVRIN_ABORT_ASSERT(m_startCount);
        if (--m_startCount)
            return;
        // A worker being started while the pool went inactive is listed first, so that it is joined too.
        while (NewThreadBeingStarted() && 0 == m_startCount)
            m_condition.Wait();
        if (m_startCount || m_isStopping)
            return;
        threads.swap(m_threads);
        m_isStopping = true;
        m_condition.NotifyAll();
    }
    for (auto it = threads.rbegin(); it != threads.rend(); ++it)
    {
        (*it)->Join();
        delete *it;
    }
    CriticalSectionLock lock(m_condition);
    m_isStopping = false;
    m_condition.NotifyAll();
}

bool ThreadPool::IsStopped() const
{
    CriticalSectionLock lock(m_condition);
    return 0 == m_startCount && !m_isStopping;
}

void ThreadPool::SetThreadEventHandler(ThreadEventHandler in_handler)
{
    m_threadEventHandler.store(in_handler, std::memory_order_release);
}

ThreadEventHandler ThreadPool::GetThreadEventHandler() const
{
    return m_threadEventHandler.load(std::memory_order_acquire);
}

AutoThreadEventHandler::AutoThreadEventHandler()
    : m_handler(SingletonWrapperT<ThreadPool>::GetInstance()->GetThreadEventHandler())
{
    if (m_handler)
        m_handler(THREAD_EVENT_START, nullptr);
}

AutoThreadEventHandler::~AutoThreadEventHandler()
{
    if (m_handler)
        m_handler(THREAD_EVENT_END, nullptr);
}
} // namespace Support
} // namespace Ovrin
