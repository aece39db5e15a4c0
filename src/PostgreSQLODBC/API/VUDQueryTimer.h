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
/// one exchange can reach a later one. Arming again (one limit per row of a stream) wakes the watcher only when the new
/// limit ends before the one it waits for.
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

    /// Whether the limit armed last has expired, without ending it (waits for a cancel under way).
    bool HasExpired();

    /// Keeps the armed limit from cancelling until Release, after a cancel under way (waited for): what runs meanwhile
    /// is not the limit's. A limit that passed while held cancels in Release, on the releasing thread, and has expired
    /// when Release returns.
    void Hold();
    void Release();

private:
    void Watch();

    /// Under m_mutex: the armed limit passed: it counts as expired and the cancel runs.
    void Expire();

    using Clock = std::chrono::steady_clock;

    std::function<void()> m_cancel;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::thread m_thread;                                  // started by the first Arm
    Clock::time_point m_deadline{};                        // of the armed limit
    Clock::time_point m_wakeAt = Clock::time_point::max(); // when the watcher wakes next by itself (max: it waits)
    bool m_armed = false;
    bool m_expired = false;
    bool m_held = false;
    bool m_stopping = false;
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
