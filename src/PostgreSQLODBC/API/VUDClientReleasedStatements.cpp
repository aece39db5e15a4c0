// VUDClient: the closes of the server statements executors are done with, kept for the next message group.
#include "PostgreSQLODBC/API/VUDClient.h"

#include "DriverSupport/DSLogHelpers.h"
#include "PostgreSQLODBC/Core/VUDConnection.h"
#include "PostgreSQLODBC/VUDLogHelpers.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
namespace
{
const char* const RELEASE_LOG_CLASS = "VUDClient";
constexpr char CLOSE_STATEMENT = 'S'; // the Close message's target: a prepared statement
} // namespace

void VUDClient::ReleasePreparedStatement(const std::string& in_name, std::int32_t) noexcept
{
    try
    {
        // Nothing of the connection is touched: the close waits for whichever message group goes next, and the free
        // waits for no exchange of another statement's, nor for a network that stopped answering.
        ClosePreparedStatement(in_name, -1);
        if (m_parentConnection != nullptr)
            m_parentConnection->ForgetPreparedStatementName(in_name);
    }
    catch (...)
    {
        OVRIN_ERROR_TRACE();
    }
}

void VUDClient::ClosePreparedStatement(const std::string& in_name, std::int32_t)
{
    const std::lock_guard<std::mutex> lock(m_closesLock);
    if (m_closesForgotten)
        return;
    m_waitingCloses.push_back(in_name);
    m_closesWait.store(true, std::memory_order_release);
}

std::size_t VUDClient::GetWaitingCloseCount() const
{
    const std::lock_guard<std::mutex> lock(m_closesLock);
    return m_waitingCloses.size();
}

void VUDClient::DeferWaitingCloses()
{
    // Almost every send finds none: one reading. A close released while it is read goes with the group after.
    if (!m_closesWait.load(std::memory_order_acquire))
        return;
    std::vector<std::string> names;
    {
        const std::lock_guard<std::mutex> lock(m_closesLock);
        names.swap(m_waitingCloses);
        m_closesWait.store(false, std::memory_order_relaxed);
    }
    if (names.empty())
        return;
    if (PQstatus(m_conn) != CONNECTION_OK)
    {
        ForgetWaitingCloses();
        return;
    }
    for (const std::string& name : names)
    {
        // Kept by the protocol client until a group goes (a send refused before it wrote anything leaves them for
        // the next one); out of memory, the statement stays on the server until the session ends.
        if (PQdeferClose(m_conn, CLOSE_STATEMENT, name.c_str()) == 0)
            OVRIN_LOG_WARNING(m_log, VUD_LOG_NAMESPACE, RELEASE_LOG_CLASS, "DeferWaitingCloses",
                              "The close of the statement %s could not be kept", name.c_str());
    }
}

void VUDClient::ForgetWaitingCloses() const
{
    const std::lock_guard<std::mutex> lock(m_closesLock);
    m_closesForgotten = true;
    m_waitingCloses.clear();
    m_closesWait.store(false, std::memory_order_relaxed);
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
