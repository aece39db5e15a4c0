// MemBulkWorkers: the workers of bulk fetches.
#include "MemBulkWorkers.h"

#include <algorithm>

namespace Ovrin
{
namespace MemoryDriver
{
MemBulkWorkers::MemBulkWorkers(std::size_t in_count) : m_pending(0)
{
    for (std::size_t i = 0; i < std::max<std::size_t>(1, in_count); ++i)
        m_threads.emplace_back([this] { Work(); });
}

MemBulkWorkers::~MemBulkWorkers()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (std::size_t i = 0; i < m_threads.size(); ++i)
            m_queue.emplace_back();
    }
    m_taskQueued.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

void MemBulkWorkers::Run(std::vector<std::function<void()>>& io_tasks)
{
    std::exception_ptr failure;
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_failure = nullptr;
        m_pending = io_tasks.size();
        for (std::function<void()>& task : io_tasks)
            m_queue.push_back(std::move(task));
        m_taskQueued.notify_all();
        m_taskEnded.wait(lock, [this] { return 0 == m_pending; });
        failure = m_failure;
        m_failure = nullptr;
    }
    io_tasks.clear();
    if (failure)
        std::rethrow_exception(failure);
}

void MemBulkWorkers::Work()
{
    for (;;)
    {
        std::function<void()> task;
        {
            std::unique_lock<std::mutex> lock(m_lock);
            m_taskQueued.wait(lock, [this] { return !m_queue.empty(); });
            task = std::move(m_queue.front());
            m_queue.pop_front();
        }
        if (!task)
            return;
        std::exception_ptr failure;
        try
        {
            task();
        }
        catch (...)
        {
            failure = std::current_exception();
        }
        {
            // The worker lets go of its reference to the failure under the lock, before the fetching thread can
            // take it: the exception object is then only ever touched by one thread at a time.
            std::lock_guard<std::mutex> lock(m_lock);
            if (failure && !m_failure)
                m_failure = std::move(failure);
            failure = nullptr;
            --m_pending;
        }
        m_taskEnded.notify_all();
    }
}
} // namespace MemoryDriver
} // namespace Ovrin
