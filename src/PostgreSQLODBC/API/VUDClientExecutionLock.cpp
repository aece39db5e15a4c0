// VUDClient: the execution lock (admissions, turns, the end of an execution, the admitted and the exchange scopes) and
// the routes of the server's notices.
#include "PostgreSQLODBC/API/VUDClient.h"

#include "DriverSupport/DSLogHelpers.h"
#include "PostgreSQLODBC/Core/VUDSettings.h"
#include "PostgreSQLODBC/VUDLogHelpers.h"
#include "PostgreSQLODBC/VUDMessageKeys.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "Support/ovrin_throw.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace Ovrin
{
namespace PostgreSQLODBC
{
using Support::CriticalSectionLock;
using Support::ErrorException;

namespace
{
const char* const LOCK_LOG_CLASS = "VUDClient";
} // namespace

std::atomic<void (*)()> VUDClient::s_admissionWindowHookForTesting{nullptr};
std::atomic<void (*)()> VUDClient::s_cancelWaitHookForTesting{nullptr};

void VUDClient::CheckForValidExecutionNumber(std::int32_t in_executionNumber)
{
    // An execution checks its admission at every step: the number it reads as its own (or -1 as -1) is the answer the
    // lock would give, which only an end of the execution changes afterwards, with the lock or without it.
    if (m_executionNumber.load(std::memory_order_acquire) == in_executionNumber)
        return;
    const std::thread::id self = std::this_thread::get_id();
    bool logged = false;
    for (;;)
    {
        std::int32_t current = -1;
        bool ownsSemaphore = false;
        {
            CriticalSectionLock lock(m_lock);
            if (m_executionNumber == in_executionNumber)
                return;
            if (m_settings.m_enforceSingleStatement && m_executionNumber != -1)
                OVRIN_THROW(ErrorException(Support::DIAG_TOO_MANY_HANDLES, VUD_ERROR,
                                           Msg::PostgreSQLODBC::VUDConcurrentStatementError));
            current = m_executionNumber;
            ownsSemaphore = m_executionOwner == self;
        }
        if (!logged)
        {
            OVRIN_LOG_DEBUG(
                m_log, VUD_LOG_NAMESPACE, LOCK_LOG_CLASS, "CheckForValidExecutionNumber",
                "Current execution number: %i. New execution number %i will wait for current execution to finish.",
                current, in_executionNumber);
            logged = true;
        }
        // The thread that holds the semaphore (its execution's, or its turn's) does not wait for it again: a second
        // execution it starts while the first holds the lock fails below instead of waiting for itself.
        if (!ownsSemaphore)
            m_executionSemaphore.Down();
        if (void (*hook)() = s_admissionWindowHookForTesting.load())
            hook();
        // Taking the lock changes the connection's notice hook: under the exchange, which a transaction command of
        // another thread may hold.
        CriticalSectionLock exchange(m_exchangeLock);
        CriticalSectionLock lock(m_lock);
        // What the thread held may have gone back meanwhile: the execution that held it ended on another thread
        // (its cursor closed there) and gave the semaphore up. The admission then starts over and takes the semaphore
        // as any other, so that the lock is never held without it, nor without its owner (whose time limit starts).
        if (ownsSemaphore && m_executionOwner != self)
            continue;
        if (m_executionNumber != -1)
        {
            // Only the thread's own earlier execution can hold the lock here.
            if (!ownsSemaphore)
                m_executionSemaphore.Up();
            OVRIN_THROW(ErrorException(Support::DIAG_TOO_MANY_HANDLES, VUD_ERROR,
                                       Msg::PostgreSQLODBC::VUDConcurrentStatementError));
        }
        m_executionOwner = self;
        {
            const std::lock_guard<std::mutex> cancel(m_cancelLock);
            m_executionNumber = in_executionNumber;
        }
        InstallNoticeRoute(in_executionNumber, false);
        OVRIN_LOG_DEBUG(m_log, VUD_LOG_NAMESPACE, LOCK_LOG_CLASS, "CheckForValidExecutionNumber",
                        "Updated current execution number to: %i", in_executionNumber);
        return;
    }
}

void VUDClient::FinishExecution(std::int32_t in_executionNumber)
{
    // -1 is "no execution": finishing it would raise the semaphore of a free lock and let two executions in. A number
    // that does not hold the lock waits for no exchange.
    if (!HoldsExecution(in_executionNumber))
        return;
    // Giving the lock back changes the notice hook and the wait limit: under the exchange.
    CriticalSectionLock exchange(m_exchangeLock);
    CriticalSectionLock lock(m_lock);
    if (m_executionNumber != in_executionNumber)
        return;
    InstallNoticeRoute(in_executionNumber, true);
    // What the execution set for itself ends with it, so the next one never runs under it: its time limit above all,
    // whose end would otherwise come after the next execution had set its own (a failure gives the lock back inside
    // the limit), and whose cancel could reach the next execution's statement.
    if (m_runningLimit != nullptr)
        m_runningLimit->Stop();
    m_timedOut = false;
    m_maxRows = 0;
    m_copyRows = false;
    m_paramTypeVector.clear();
    m_ownTransaction = false;
    // A cursor's transaction the connection took with it stays the cursor's.
    if (PQstatus(m_conn) == CONNECTION_OK)
        m_cursorTransactionOpen = false;
    {
        // A cancel of this execution deciding or under way goes out first: once the number is gone, the next
        // execution may send a query, which the request would cancel.
        std::unique_lock<std::mutex> cancel(m_cancelLock, std::try_to_lock);
        if (!cancel.owns_lock())
        {
            if (void (*hook)() = s_cancelWaitHookForTesting.load())
                hook();
            cancel.lock();
        }
        m_executionNumber = -1;
    }
    // Inside a turn the lock stays the turn's, which gives it back when the turn's call ends: the turn of the thread
    // that ran the execution, or of a thread calling on the execution's own statement (its thread then owns it).
    if (m_turnThread == std::thread::id())
    {
        m_executionOwner = std::thread::id();
        m_executionSemaphore.Up();
    }
    else
        m_executionOwner = m_turnThread;
    OVRIN_LOG_DEBUG(m_log, VUD_LOG_NAMESPACE, LOCK_LOG_CLASS, "FinishExecution",
                    "Execution number: %i has left the execution lock.", in_executionNumber);
}

bool VUDClient::TakeTurn(std::int32_t in_executionNumber)
{
    // Under EnforceSingleStatement no execution waits for another: it is refused at its admission.
    if (m_settings.m_enforceSingleStatement)
        return false;
    const std::thread::id self = std::this_thread::get_id();
    {
        CriticalSectionLock lock(m_lock);
        if (m_turnThread == self)
            return false;
        // The thread's own execution holds the lock (its result open): the turn keeps it should that execution end
        // meanwhile on another thread, so that the thread never waits for it inside the connection's operations. The
        // new execution's admission still refuses while the old one holds it.
        if (m_executionOwner == self)
        {
            m_turnThread = self;
            return true;
        }
        // The statement's own execution holds it, made on another thread (its cursor open): the call never waits for
        // it, whichever thread makes it; the statement's state answers (24000 on an open cursor). The turn keeps the
        // lock, should that execution end meanwhile, as above. With another thread's turn on (a second call on the
        // same statement at once) there is no turn to keep it.
        if (in_executionNumber != -1 && m_executionNumber == in_executionNumber)
        {
            if (m_turnThread != std::thread::id())
                return false;
            m_turnThread = self;
            return true;
        }
    }
    OVRIN_LOG_DEBUG(m_log, VUD_LOG_NAMESPACE, LOCK_LOG_CLASS, "TakeTurn", "%s",
                    "An execution takes its turn of the connection before it enters the connection's operations.");
    m_executionSemaphore.Down();
    CriticalSectionLock lock(m_lock);
    m_executionOwner = self;
    m_turnThread = self;
    return true;
}

void VUDClient::EndTurn()
{
    const std::thread::id self = std::this_thread::get_id();
    CriticalSectionLock lock(m_lock);
    if (m_turnThread != self)
        return;
    m_turnThread = std::thread::id();
    if (m_executionNumber == -1 && m_executionOwner == self)
    {
        m_executionOwner = std::thread::id();
        m_executionSemaphore.Up();
    }
}

bool VUDClient::HoldsExecution(std::int32_t in_executionNumber) const
{
    // One reading of the number, as the lock would give it: a caller that acts on the answer checks again under it.
    return in_executionNumber != -1 && m_executionNumber.load(std::memory_order_acquire) == in_executionNumber;
}

void VUDClient::AbandonExecution(std::int32_t in_executionNumber) noexcept
{
    try
    {
        DiscardPendingResults(in_executionNumber);
    }
    catch (...)
    {
        // A connection that fails while its results are read away has nothing left to read.
        OVRIN_ERROR_TRACE();
    }
    FinishExecution(in_executionNumber);
}

void VUDClient::SetOwnTransaction(std::int32_t in_executionNumber)
{
    CriticalSectionLock lock(m_lock);
    if (in_executionNumber != -1 && m_executionNumber == in_executionNumber)
        m_ownTransaction = m_cursorTransactionOpen = true;
}

void VUDClient::ResetExecutionSettings(std::int32_t in_executionNumber)
{
    CriticalSectionLock lock(m_lock);
    if (in_executionNumber == -1 || m_executionNumber != in_executionNumber)
        return;
    m_maxRows = 0;
    m_copyRows = false;
}

VUDAdmittedScope::VUDAdmittedScope(VUDClient& io_client, std::int32_t in_executionNumber)
    : m_client(io_client), m_executionNumber(in_executionNumber),
      m_release(!io_client.HoldsExecution(in_executionNumber))
{
    m_client.CheckForValidExecutionNumber(in_executionNumber);
}

VUDAdmittedScope::~VUDAdmittedScope()
{
    if (m_release)
        m_client.FinishExecution(m_executionNumber);
}

VUDExchangeScope::VUDExchangeScope(VUDClient& io_client, std::int32_t in_executionNumber)
    : m_client(io_client), m_held(io_client.HoldsExecution(in_executionNumber))
{
    if (m_held)
        m_client.m_exchangeLock.Enter();
}

VUDExchangeScope::~VUDExchangeScope()
{
    if (m_held)
        m_client.m_exchangeLock.Leave();
}

void VUDClient::RouteNotices(std::int32_t in_executionNumber, const void* in_owner, PQnoticeProcessor in_processor,
                             void* in_statementArgument, void* in_connectionArgument)
{
    {
        CriticalSectionLock lock(m_lock);
        m_noticeRoutes[in_executionNumber] =
            NoticeRoute{in_owner, in_processor, in_statementArgument, in_connectionArgument};
        if (m_executionNumber != in_executionNumber)
            return;
    }
    // Registered while the number runs (a statement prepared anew): its notices go to it from now on, the hook
    // changing under the exchange.
    CriticalSectionLock exchange(m_exchangeLock);
    CriticalSectionLock lock(m_lock);
    if (m_executionNumber == in_executionNumber)
        InstallNoticeRoute(in_executionNumber, false);
}

void VUDClient::StopRoutingNotices(std::int32_t in_executionNumber, const void* in_owner)
{
    {
        // A route that is neither running nor installed ends without waiting for an exchange under way (another
        // statement's fetch).
        CriticalSectionLock lock(m_lock);
        const auto found = m_noticeRoutes.find(in_executionNumber);
        if (found == m_noticeRoutes.end() || found->second.owner != in_owner)
            return;
        if (m_executionNumber != in_executionNumber && m_installedNoticeArgument != found->second.statementArgument &&
            m_installedNoticeArgument != found->second.connectionArgument)
        {
            m_noticeRoutes.erase(found);
            return;
        }
    }
    CriticalSectionLock exchange(m_exchangeLock);
    CriticalSectionLock lock(m_lock);
    const auto found = m_noticeRoutes.find(in_executionNumber);
    if (found == m_noticeRoutes.end() || found->second.owner != in_owner)
        return;
    if (m_executionNumber == in_executionNumber)
        InstallNoticeRoute(in_executionNumber, true);
    // The route's arguments end with it: the hook goes back to the connection's own notices.
    if (m_conn != nullptr && (m_installedNoticeArgument == found->second.statementArgument ||
                              m_installedNoticeArgument == found->second.connectionArgument))
    {
        (void)PQsetNoticeProcessor(m_conn, &PostNotice, &m_connectionNotices);
        m_installedNoticeArgument = &m_connectionNotices;
    }
    m_noticeRoutes.erase(found);
}

void VUDClient::InstallNoticeRoute(std::int32_t in_executionNumber, bool in_ended)
{
    // The connection's notice hook is read by whoever exchanges with the server (the holder of the lock reading its
    // results, a transaction command of any thread), and it changes only here, under the exchange and m_lock, as the
    // lock is taken or given back.
    if (m_conn == nullptr)
        return;
    const auto found = m_noticeRoutes.find(in_executionNumber);
    if (found == m_noticeRoutes.end())
    {
        // An execution without a route of its own (a catalog call) reads under the connection's own hook, never
        // under another statement's: that statement's route may end on another thread while this one reads, and it
        // puts the hook back only where its own argument is installed.
        if (!in_ended && m_installedNoticeArgument != &m_connectionNotices)
        {
            (void)PQsetNoticeProcessor(m_conn, &PostNotice, &m_connectionNotices);
            m_installedNoticeArgument = &m_connectionNotices;
        }
        return;
    }
    if (in_ended && !m_noticeRouteInstalled)
        return;
    if (in_ended)
    {
        // Between executions the connection's own hook (the same listener and log as the route's connection sink):
        // the route's arguments stay installed only while its number runs, so that the route ends (its statement
        // freed) without waiting for the exchange of a statement that runs later.
        (void)PQsetNoticeProcessor(m_conn, &PostNotice, &m_connectionNotices);
        m_installedNoticeArgument = &m_connectionNotices;
        m_noticeRouteInstalled = false;
        return;
    }
    const NoticeRoute& route = found->second;
    (void)PQsetNoticeProcessor(m_conn, route.processor, route.statementArgument);
    m_installedNoticeArgument = route.statementArgument;
    m_noticeRouteInstalled = true;
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
