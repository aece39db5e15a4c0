// SizeBoundedThreadPool: a fixed number of worker threads that run the tasks of one round at a time and report each
// task's completion, failed or not, to the pool's completion counter.
#pragma once

#include "DriverSupport/TaskCompletionCounter.h"
#include "Support/Assertions.h"
#include "Support/AutoVector.h"
#include "Support/PlatformAbstraction/Threading/SynchronousQueue.h"
#include "Support/PlatformAbstraction/Threading/Thread.h"

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <utility>
#include <vector>

namespace Ovrin
{
namespace DriverSupport
{
/// T is a task class with `void Run()`. One thread at a time hands out rounds of tasks (Run); the workers stay
/// across rounds and end only with the pool.
template <typename T> class SizeBoundedThreadPool
{
public:
    /// Starts in_workerCount workers. When the first cannot be made or started, the failure propagates and no
    /// worker exists; when a later one fails, the pool keeps the workers already started.
    explicit SizeBoundedThreadPool(unsigned int in_workerCount)
    {
        // Room for every worker first: a started worker is never dropped for want of a slot.
        m_workers.reserve(in_workerCount);
        for (unsigned int i = 0; i < in_workerCount; ++i)
        {
            try
            {
                Support::AutoPtr<WorkerThread> worker(new WorkerThread(m_queue, m_counter));
                worker->Start();
                m_workers.TakeOwnership(worker);
            }
            catch (...)
            {
                if (0 == i)
                    throw;
                break;
            }
        }
    }

    /// Queues one stop task per worker and joins them in order; no round may be running.
    ~SizeBoundedThreadPool()
    {
        const std::size_t count = m_workers.size();
        for (std::size_t i = 0; i < count; ++i)
        {
            try
            {
                m_queue.Enqueue(nullptr);
            }
            catch (...)
            {
                // A worker that is never told to stop would be joined for ever.
                std::abort();
            }
        }
        for (std::size_t i = 0; i < count; ++i)
            m_workers[i]->Join();
    }

    SizeBoundedThreadPool(const SizeBoundedThreadPool&) = delete;
    SizeBoundedThreadPool& operator=(const SizeBoundedThreadPool&) = delete;

    std::size_t GetWorkerCount() const { return m_workers.size(); }

    /// Runs one round: every task (owned from here on, deleted after it ran) on the workers, then waits until each
    /// has completed, failed or not, and rethrows the round's first failure here. A task that cannot be queued
    /// counts as failed with the queue's failure. Needs at least one worker for a round of at least one task.
    void Run(std::vector<T*>&& in_tasks)
    {
        if (m_workers.empty() && !in_tasks.empty())
        {
            // No worker would ever run them: refuse rather than wait for ever.
            for (T* task : in_tasks)
                delete task;
            in_tasks.clear();
            OVRIN_ASSERT(!m_workers.empty());
        }
        m_counter.SetPendingCount(static_cast<std::uint32_t>(in_tasks.size()));
        for (std::size_t i = 0; i < in_tasks.size(); ++i)
        {
            try
            {
                m_queue.Enqueue(in_tasks[i]);
            }
            catch (...)
            {
                const std::exception_ptr failure = std::current_exception();
                for (std::size_t j = i; j < in_tasks.size(); ++j)
                {
                    delete in_tasks[j];
                    m_counter.OnTaskComplete(failure);
                }
                break;
            }
        }
        in_tasks.clear();
        m_counter.WaitForAll();
    }

private:
    class WorkerThread : public Support::Thread
    {
    public:
        WorkerThread(Support::SynchronousQueue<T*>& in_queue, TaskCompletionCounter& in_counter)
            : Support::Thread(nullptr), m_queue(in_queue), m_counter(in_counter)
        {
        }
        ~WorkerThread() override { Join(); }

    protected:
        /// Runs tasks until a null one. A failing task is caught here, so the worker stays and the task is counted.
        void DoExecute() override
        {
            T* task = nullptr;
            while (m_queue.Dequeue(task) && nullptr != task)
            {
                std::exception_ptr failure;
                try
                {
                    task->Run();
                }
                catch (...)
                {
                    failure = std::current_exception();
                }
                delete task;
                m_counter.OnTaskComplete(std::move(failure));
            }
        }

    private:
        Support::SynchronousQueue<T*>& m_queue;
        TaskCompletionCounter& m_counter;
    };

    TaskCompletionCounter m_counter;
    Support::SynchronousQueue<T*> m_queue;
    Support::AutoVector<WorkerThread> m_workers;
};
} // namespace DriverSupport
} // namespace Ovrin
