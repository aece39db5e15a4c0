// Executors of the SDK core: the interface, and the default one that runs each task on a thread of its own.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <unordered_map>

namespace Kiv
{
namespace Utils
{
namespace Threading
{
class Executor
{
public:
    virtual ~Executor();
    /// No more tasks are accepted afterwards.
    virtual void WaitUntilStopped() = 0;
    /// True when the task was started, false when it was dropped.
    virtual bool SubmitToThread(std::function<void()>&& task) = 0;
};

/// One thread per task; finished tasks remove their own thread, and destroying the executor waits for every task
/// still running.
class DefaultExecutor : public Executor
{
public:
    DefaultExecutor();
    /// WaitUntilStopped, then joins every task thread still registered.
    ~DefaultExecutor() override;
    DefaultExecutor(const DefaultExecutor&) = delete;
    DefaultExecutor& operator=(const DefaultExecutor&) = delete;

    /// Moves to the shut-down state; running tasks are not waited for here. Returns at once when already stopped.
    void WaitUntilStopped() override;
    /// False after WaitUntilStopped (nothing runs). A thread that cannot be made throws the standard library's
    /// system error.
    bool SubmitToThread(std::function<void()>&& task) override;

private:
    enum class State : int32_t
    {
        Free = 0,
        Locked = 1,
        Shutdown = 2,
    };

    /// Takes the state from Free to Locked, spinning while it is Locked; false when it is Shutdown.
    bool Lock();
    void Detach(std::thread::id id);

    std::atomic<State> m_state;
    std::unordered_map<std::thread::id, std::thread> m_threads;
};
} // namespace Threading
} // namespace Utils
} // namespace Kiv
