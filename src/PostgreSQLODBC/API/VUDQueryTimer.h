// VUDQueryTimer: the query time-out of a connection: what runs is cancelled once its time limit passes.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace Ovrin
{
namespace PostgreSQLODBC
{
/// One time limit at a time, watched by a thread of its own that is started with the first limit and ended by the
/// destructor. When a limit passes while armed, the cancel function runs once on that thread (its failures are
/// swallowed) and the limit counts as expired; disarming waits for a cancel that is under way, so no cancel meant for
/// one exchange can reach a later one.
class VUDQueryTimer
{
public:
    explicit VUDQueryTimer(std::function<void()> in_cancel);
    ~VUDQueryTimer();

    VUDQueryTimer(const VUDQueryTimer&) = delete;
    VUDQueryTimer& operator=(const VUDQueryTimer&) = delete;

    /// Starts a limit of in_seconds (0: none) from now; replaces an armed one.
    void Arm(std::uint64_t in_seconds);

    /// Ends the limit; true when it had expired (the cancel was sent).
    bool Disarm();

private:
    void Watch();

    std::function<void()> m_cancel;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::thread m_thread;                               // started by the first Arm
    std::chrono::steady_clock::time_point m_deadline{}; // of the armed limit
    bool m_armed = false;
    bool m_expired = false;
    bool m_stopping = false;
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
