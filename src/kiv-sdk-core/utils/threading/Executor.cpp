// The thread-per-task executor. The state is the only synchronisation of the thread map: submitting, a task's end
// and stopping each take it from Free to Locked (or Shutdown) by compare-and-swap.
#include "kiv-sdk-core/utils/threading/Executor.h"

namespace Kiv
{
namespace Utils
{
namespace Threading
{
Executor::~Executor() = default;

DefaultExecutor::DefaultExecutor() : m_state(State::Free) {}

DefaultExecutor::~DefaultExecutor()
{
    WaitUntilStopped();
    // Tasks that end after the shutdown skip their own removal, so every thread still here is joined.
    while (!m_threads.empty())
    {
        auto first = m_threads.begin();
        if (first->second.joinable())
            first->second.join();
        m_threads.erase(first);
    }
}

bool DefaultExecutor::Lock()
{
    State expected = State::Free;
    while (!m_state.compare_exchange_weak(expected, State::Locked))
    {
        if (expected == State::Shutdown)
            return false;
        expected = State::Free;
        std::this_thread::yield();
    }
    return true;
}

void DefaultExecutor::Detach(std::thread::id id)
{
    if (!Lock())
        return;
    auto found = m_threads.find(id);
    if (found != m_threads.end())
    {
        found->second.detach();
        m_threads.erase(found);
    }
    m_state.store(State::Free);
}

bool DefaultExecutor::SubmitToThread(std::function<void()>&& task)
{
    auto body = [this, task = std::move(task)]() mutable
    {
        task();
        Detach(std::this_thread::get_id());
    };
    if (!Lock())
        return false;
    std::thread thread;
    try
    {
        thread = std::thread(std::move(body));
    }
    catch (...)
    {
        m_state.store(State::Free);
        throw;
    }
    std::thread::id id = thread.get_id();
    m_threads.emplace(id, std::move(thread));
    m_state.store(State::Free);
    return true;
}

void DefaultExecutor::WaitUntilStopped()
{
    State expected = State::Free;
    while (!m_state.compare_exchange_weak(expected, State::Shutdown))
    {
        if (expected == State::Shutdown)
            return;
        expected = State::Free;
        std::this_thread::yield();
    }
}
} // namespace Threading
} // namespace Utils
} // namespace Kiv
