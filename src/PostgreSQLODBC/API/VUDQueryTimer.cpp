// VUDQueryTimer: the watching thread, arming and disarming.
#include "PostgreSQLODBC/API/VUDQueryTimer.h"

#include <utility>

namespace Ovrin
{
namespace PostgreSQLODBC
{
VUDQueryTimer::VUDQueryTimer(std::function<void()> in_cancel) : m_cancel(std::move(in_cancel)) {}

VUDQueryTimer::~VUDQueryTimer()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void VUDQueryTimer::Arm(std::uint64_t in_seconds)
{
    if (0 == in_seconds)
        return;
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_deadline = Clock::now() + std::chrono::seconds(in_seconds);
        m_armed = true;
        m_expired = false;
        if (!m_thread.joinable())
            m_thread = std::thread([this] { Watch(); });
        // A watcher that wakes before this deadline finds it then; one that waits without a deadline, or until a
        // later one, is told now.
        wake = m_deadline < m_wakeAt;
    }
    if (wake)
        m_changed.notify_all();
}

bool VUDQueryTimer::Disarm()
{
    // The watcher holds the lock while it cancels: this waits for a cancel under way.
    std::lock_guard<std::mutex> lock(m_mutex);
    const bool expired = m_expired;
    m_armed = false;
    m_expired = false;
    return expired;
}

bool VUDQueryTimer::HasExpired()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_expired;
}

void VUDQueryTimer::Hold()
{
    // The watcher holds the lock while it cancels: this waits for a cancel under way.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_held = true;
}

void VUDQueryTimer::Release()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_held = false;
        // A limit that passed while held expires here, on the releasing thread: left to the watcher, whose waking may
        // come after the limit's own end (a busy machine), its passing would be lost.
        if (m_armed && Clock::now() >= m_deadline)
            Expire();
    }
    m_changed.notify_all();
}

void VUDQueryTimer::Expire()
{
    m_armed = false;
    m_expired = true;
    try
    {
        m_cancel();
    }
    catch (...)
    {
        // A cancel that could not be sent leaves the exchange to end by itself; it still counts as expired.
    }
}

void VUDQueryTimer::Watch()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stopping)
    {
        if (!m_armed || m_held)
        {
            m_wakeAt = Clock::time_point::max();
            m_changed.wait(lock);
            continue;
        }
        m_wakeAt = m_deadline;
        (void)m_changed.wait_until(lock, m_wakeAt);
        // Woken early, disarmed, held, or armed again with a later deadline: the loop looks again.
        if (m_stopping || !m_armed || m_held || Clock::now() < m_deadline)
            continue;
        Expire();
    }
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
