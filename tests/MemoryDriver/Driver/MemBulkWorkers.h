// MemBulkWorkers: the worker threads on which a result set's bulk fetch runs its bulk processors, as the warehouse
// driver's conversion pool does: a task per processor, every failure caught in its task, the first one rethrown on
// the fetching thread once every task has ended.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Ovrin
{
namespace MemoryDriver
{
/// One fetching thread at a time calls Run.
class MemBulkWorkers
{
public:
    /// Starts the workers (at least one).
    explicit MemBulkWorkers(std::size_t in_count);

    /// Hands every worker an empty task (its signal to stop) and joins them.
    ~MemBulkWorkers();

    /// Queues the tasks and waits until each has ended; then rethrows the first failure of a task. A worker whose
    /// task failed keeps serving.
    void Run(std::vector<std::function<void()>>& io_tasks);

    std::size_t GetWorkerCount() const { return m_threads.size(); }

    MemBulkWorkers(const MemBulkWorkers&) = delete;
    MemBulkWorkers& operator=(const MemBulkWorkers&) = delete;

private:
    void Work();

    std::mutex m_lock;
    std::condition_variable m_taskQueued;
    std::condition_variable m_taskEnded;
    std::deque<std::function<void()>> m_queue; // an empty task stops its worker
    std::size_t m_pending;                     // tasks of the running Run not yet ended
    std::exception_ptr m_failure;              // the first failure of the running Run
    std::vector<std::thread> m_threads;
};
} // namespace MemoryDriver
} // namespace Ovrin
