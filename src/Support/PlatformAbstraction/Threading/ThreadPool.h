// ThreadPool: the process pool that runs posted tasks first-in first-out on workers started on demand; ITask.
#pragma once

#include "Support/PlatformAbstraction/ConditionVariable.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <vector>

namespace Ovrin
{
namespace Support
{
/// A unit of work. The pool never owns, copies or deletes a task; Run must not let an exception escape (that ends
/// the process).
class ITask
{
public:
    virtual ~ITask();
    virtual void Run() = 0;
};

/// The events of the thread-event callback.
enum ThreadEventID
{
    THREAD_EVENT_START = 0, // a pooled thread is starting its work loop
    THREAD_EVENT_END = 1    // it is leaving it
};

/// The thread-event callback; the second argument is always null.
typedef void (*ThreadEventHandler)(ThreadEventID, void*);

/// States: inactive (start count 0) -> active (Start) -> stopping (the last Stop, joining the workers) ->
/// inactive. Posts succeed only while active. Workers are created by posts when none is idle and no other worker is
/// being started, and are joined by the last Stop after they have drained the queue.
class ThreadPool
{
public:
    class PooledThread;

    ThreadPool();

    /// Workers still listed are leaked (never joined or deleted); queued tasks are never deleted.
    virtual ~ThreadPool();

    /// Replaces the queued task by a cancel marker: true when it was found (newest entries first); a task already
    /// taken by a worker is neither found, interrupted nor waited for.
    virtual bool CancelTask(ITask& in_task);

    virtual bool IsSynchronous() const;

    /// Queues the task; an inactive or stopping pool throws ErrorException "CannotPostTaskToInactiveThreadPool"
    /// and queues nothing. A failure to start a worker is traced; the task then waits for the next worker.
    virtual void PostTask(ITask& in_task);

    /// Counts a start; waits while a stop is in progress.
    void Start();

    /// Counts a stop; the one that brings the count to 0 joins every worker after the queue is drained. A stop
    /// without a start ends the process.
    void Stop();

    /// True when the start count is 0 and no stop is in progress.
    bool IsStopped() const;

    /// The callback run on each worker at the start and end of its work loop (set before Start).
    void SetThreadEventHandler(ThreadEventHandler in_handler);
    ThreadEventHandler GetThreadEventHandler() const;

    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

private:
    void DoPostTask(ITask& in_task);
    void StartNewThread();
    bool NewThreadBeingStarted() const;

    /// For the workers: the oldest queued task, or null when the pool stops with an empty queue.
    ITask* GetNextTask();

    std::deque<ITask*> m_tasks;             // newest at the front; null: a cancelled task
    std::vector<PooledThread*> m_threads;   // owned, in creation order; a null last entry: a start in progress
    std::uint32_t m_idleThreads;
    ConditionVariable m_condition;          // its lock guards every field here
    std::uint32_t m_startCount;
    const std::uint32_t m_maxThreads;
    bool m_isStopping;
    std::atomic<ThreadEventHandler> m_threadEventHandler;
};

/// Calls the process pool's callback with THREAD_EVENT_START on construction and THREAD_EVENT_END on destruction.
/// Without a registered process pool the constructor raises the assertion exception "s_instance".
class AutoThreadEventHandler
{
public:
    AutoThreadEventHandler();
    ~AutoThreadEventHandler();
    AutoThreadEventHandler(const AutoThreadEventHandler&) = delete;
    AutoThreadEventHandler& operator=(const AutoThreadEventHandler&) = delete;

private:
    ThreadEventHandler m_handler;
};
} // namespace Support
} // namespace Ovrin
