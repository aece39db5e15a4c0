// VUDClient: the query time-out's limits (their cancel and wait limit), the commands of the session outside them, and
// the cancel of a statement's running execution.
#include "PostgreSQLODBC/API/VUDClient.h"

#include "PostgreSQLODBC/API/Internal/VUDClientErrors.h"

#include "DriverSupport/DSLogHelpers.h"
#include "PostgreSQLODBC/API/VUDError.h"
#include "PostgreSQLODBC/API/VUDQueryTimer.h"
#include "PostgreSQLODBC/VUDLogHelpers.h"
#include "PostgreSQLODBC/VUDMessageKeys.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "Support/ovrin_throw.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Ovrin
{
namespace PostgreSQLODBC
{
using Internal::ThrowFromError;
using Support::CriticalSectionLock;
using Support::ovrin_wstring;

namespace
{
const char* const LIMIT_LOG_CLASS = "VUDClient";

/// How long past a query time-out the server has to answer (its cancel's error, or any byte) before the call gives
/// the connection up; the cancel request itself is bounded alike by the library.
constexpr int QUERY_TIMEOUT_GRACE_SECONDS = 5;
/// A query time-out above this (about 68 years) is taken as this: the limit never passes, and no clock overflows.
constexpr std::uint64_t MAX_QUERY_TIMEOUT_SECONDS = 0x7fffffff;
} // namespace

VUDOutsideRunningLimit::VUDOutsideRunningLimit(VUDClient& io_client) : m_client(io_client)
{
    {
        // Waits for a cancel under way, as for the limit's below: it was sent for what ran before the command.
        std::lock_guard<std::mutex> cancel(m_client.m_cancelLock);
        m_client.m_commandUnderWay = true;
    }
    {
        CriticalSectionLock lock(m_client.m_lock);
        m_suspended = m_client.m_runningLimit != nullptr;
    }
    if (!m_suspended)
        return;
    // Waits for a cancel under way: it was sent before the command, for what ran before it.
    m_client.m_timer->Hold();
    PQsetWaitLimit(m_client.m_conn, -1, 0);
}

VUDOutsideRunningLimit::~VUDOutsideRunningLimit()
{
    {
        std::lock_guard<std::mutex> cancel(m_client.m_cancelLock);
        m_client.m_commandUnderWay = false;
    }
    if (!m_suspended)
        return;
    // The wait limit runs on to where it ended (a limit past its end leaves the grace), and the cancel is free again.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_client.m_waitLimitEnd -
                                                                            std::chrono::steady_clock::now());
    PQsetWaitLimit(m_client.m_conn, std::max<long long>(0, left.count()), QUERY_TIMEOUT_GRACE_SECONDS * 1000);
    m_client.m_timer->Release();
}

std::atomic<void (*)()> VUDClient::s_cancelWindowHookForTesting{nullptr};

void VUDClient::Cancel(std::int32_t in_executionNumber)
{
    // The request cancels whatever the server runs for the session when it arrives: it goes out only while the number
    // holds the lock and no command of the session is under way, and the lock is held from the decision to the end of
    // the request, so that the execution cannot end (FinishExecution takes it) and let the next one's query, which
    // the request would meet, be sent meanwhile. A number that does not hold the lock has nothing on the connection.
    std::unique_lock<std::mutex> cancel(m_cancelLock);
    if (in_executionNumber == -1 || m_executionNumber != in_executionNumber || m_commandUnderWay)
    {
        cancel.unlock();
        OVRIN_LOG_DEBUG(m_log, VUD_LOG_NAMESPACE, LIMIT_LOG_CLASS, "Cancel",
                        "Execution number %i runs nothing on the connection: no cancel request is sent.",
                        in_executionNumber);
        return;
    }
    if (void (*hook)() = s_cancelWindowHookForTesting.load())
        hook();
    // Nothing of the connection is read here: the executing thread owns it (its status, its last SQLSTATE), and
    // learns from its own next read whether the cancel ended the statement.
    std::array<char, 256> errorBuffer{};
    if (PQcancel(m_cancel, errorBuffer.data(), static_cast<int>(errorBuffer.size())) != 0)
        return;
    const VUDError error(ovrin_wstring::CreateFromUTF8(errorBuffer.data()), std::string(), CONNECTION_OK, std::string(),
                         false);
    ThrowFromError(Msg::PostgreSQLODBC::VUDCancelError, error);
}

VUDTimeLimit::VUDTimeLimit(VUDClient& io_client, std::uint64_t in_seconds)
    : m_client(io_client), m_seconds(std::min(in_seconds, MAX_QUERY_TIMEOUT_SECONDS))
{
    if (0 == m_seconds || m_client.m_conn == nullptr || m_client.m_cancel == nullptr)
        return;
    // Arming sets the connection's wait limit: under the exchange.
    CriticalSectionLock exchange(m_client.m_exchangeLock);
    CriticalSectionLock lock(m_client.m_lock);
    if (m_client.m_executionNumber == -1 || m_client.m_executionOwner != std::this_thread::get_id())
        return;
    if (m_client.m_runningLimit != nullptr)
    {
        m_outer = m_client.m_runningLimit;
        return;
    }
    if (!m_client.m_timer)
    {
        m_client.m_timer = std::make_unique<VUDQueryTimer>(
            [&client = m_client]
            {
                std::array<char, 256> errorBuffer{};
                if (PQcancel(client.m_cancel, errorBuffer.data(), static_cast<int>(errorBuffer.size())) == 0)
                    OVRIN_LOG_WARNING(client.m_log, VUD_LOG_NAMESPACE, LIMIT_LOG_CLASS, "TimeLimit",
                                      "The cancel request of the query time-out failed: %s", errorBuffer.data());
            });
    }
    m_client.m_timer->Arm(m_seconds);
    // The cancel goes out at the limit; a server that has answered nothing QUERY_TIMEOUT_GRACE_SECONDS later (it
    // stopped, or the network to it did) does not hold the call any longer: the library gives the connection up.
    PQsetWaitLimit(m_client.m_conn, static_cast<long long>(m_seconds) * 1000, QUERY_TIMEOUT_GRACE_SECONDS * 1000);
    m_client.m_waitLimitEnd = std::chrono::steady_clock::now() + std::chrono::seconds(m_seconds);
    m_client.m_runningLimit = this;
    m_running = true;
}

VUDTimeLimit::~VUDTimeLimit()
{
    (void)End();
}

void VUDTimeLimit::Stop()
{
    m_running = false;
    m_client.m_runningLimit = nullptr;
    const bool passed = m_client.m_timer->Disarm();
    // A limit whose exchange completed although it passed (the row came as the cancel went out) leaves the statement
    // cancelled: the execution's next failure is that cancel's, and counts as the time-out too.
    m_expired = passed || m_client.m_timedOut;
    m_client.m_timedOut = m_expired;
    m_connectionLost = PQstatus(m_client.m_conn) != CONNECTION_OK;
    PQsetWaitLimit(m_client.m_conn, -1, 0);
    if (m_expired)
        OVRIN_LOG_INFO(m_client.m_log, VUD_LOG_NAMESPACE, LIMIT_LOG_CLASS, "TimeLimit",
                       "The query time-out of %llu seconds passed: the statement was cancelled",
                       static_cast<unsigned long long>(m_seconds));
}

bool VUDTimeLimit::End()
{
    {
        CriticalSectionLock lock(m_client.m_lock);
        if (!m_running)
        {
            if (m_outer != nullptr)
            {
                // The running limit bounded this one's exchanges; it is still running unless its execution ended
                // meanwhile.
                m_expired =
                    m_outer->m_running ? m_client.m_timer->HasExpired() || m_client.m_timedOut : m_outer->m_expired;
                m_connectionLost =
                    m_outer->m_running ? PQstatus(m_client.m_conn) != CONNECTION_OK : m_outer->m_connectionLost;
            }
            return m_expired;
        }
    }
    // Stopping changes the connection's wait limit: under the exchange.
    CriticalSectionLock exchange(m_client.m_exchangeLock);
    CriticalSectionLock lock(m_client.m_lock);
    if (m_running)
        Stop();
    return m_expired;
}

void VUDTimeLimit::ThrowIfExpired()
{
    if (!End())
        return;
    const ovrin_wstring seconds(std::to_wstring(m_outer != nullptr ? m_outer->m_seconds : m_seconds).c_str());
    if (m_connectionLost)
        OVRIN_THROW(Support::ErrorException(
            Support::DIAG_TIMEOUT_EXPIRED, VUD_ERROR, Msg::PostgreSQLODBC::VUDQueryTimeoutConnectionClosed,
            std::vector<ovrin_wstring>{seconds, ovrin_wstring(std::to_wstring(QUERY_TIMEOUT_GRACE_SECONDS).c_str())},
            -1, -1));
    OVRIN_THROW(Support::ErrorException(Support::DIAG_TIMEOUT_EXPIRED, VUD_ERROR, Msg::PostgreSQLODBC::VUDQueryTimeout,
                                        std::vector<ovrin_wstring>{seconds}, -1, -1));
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
