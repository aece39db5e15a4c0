// VUDClient: the close of the server statements executors are done with, at once or before the next send.
#include "PostgreSQLODBC/API/VUDClient.h"

#include "DriverSupport/DSLogHelpers.h"
#include "PostgreSQLODBC/Core/VUDConnection.h"
#include "PostgreSQLODBC/VUDLogHelpers.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "Support/ovrin_throw.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
using Support::CriticalSectionLock;

namespace
{
const char* const RELEASE_LOG_CLASS = "VUDClient";
constexpr char CLOSE_STATEMENT = 'S'; // the Close message's target: a prepared statement
} // namespace

void VUDClient::ReleasePreparedStatement(const std::string& in_name, std::int32_t in_executionNumber) noexcept
{
    try
    {
        const auto another = [&] { return m_executionNumber != -1 && m_executionNumber != in_executionNumber; };
        {
            // Another execution holds the connection (its rows may be streaming, its cursor open): the close waits,
            // and the free waits for none of that execution's exchanges.
            CriticalSectionLock lock(m_lock);
            if (another())
            {
                m_releasedStatements.push_back(in_name);
                return;
            }
        }
        CriticalSectionLock exchange(m_exchangeLock);
        if (m_conn == nullptr || PQstatus(m_conn) != CONNECTION_OK)
        {
            // The session is gone, and its statements with it; the connection's error stays as the loss left it.
            if (m_parentConnection != nullptr)
                m_parentConnection->ForgetPreparedStatementName(in_name);
            return;
        }
        {
            CriticalSectionLock lock(m_lock);
            if (another() || !IsQuiet())
            {
                m_releasedStatements.push_back(in_name);
                return;
            }
        }
        if (!CloseReleased(in_name))
            OVRIN_LOG_WARNING(m_log, VUD_LOG_NAMESPACE, RELEASE_LOG_CLASS, "ReleasePreparedStatement",
                              "The connection failed while the statement %s was closed", in_name.c_str());
    }
    catch (...)
    {
        OVRIN_ERROR_TRACE();
    }
}

std::size_t VUDClient::GetWaitingCloseCount() const
{
    CriticalSectionLock lock(m_lock);
    return m_releasedStatements.size();
}

void VUDClient::CloseReleasedStatements()
{
    std::vector<std::string> names;
    {
        CriticalSectionLock lock(m_lock);
        // Something unread (a notice, the server's farewell) is the next command's to read, as it would be without
        // the closes: they wait for the send after it.
        if (m_releasedStatements.empty() || !IsQuiet())
            return;
        names.swap(m_releasedStatements);
    }
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        if (CloseReleased(names[i]))
            continue;
        // The session ended meanwhile: its statements are gone, and the send fails as it would have.
        for (std::size_t rest = i + 1; rest < names.size() && m_parentConnection != nullptr; ++rest)
            m_parentConnection->ForgetPreparedStatementName(names[rest]);
        ThrowExecuteError();
    }
}

bool VUDClient::IsQuiet() const
{
    if (m_conn == nullptr || PQstatus(m_conn) != CONNECTION_OK)
        return false;
    const PGTransactionStatusType status = PQtransactionStatus(m_conn);
    if (status != TRANS_IDLE && status != TRANS_INTRANS && status != TRANS_INERROR)
        return false;
    return pqReadReady(m_conn) == 0;
}

bool VUDClient::CloseReleased(const std::string& in_name)
{
    // The connection is idle: nothing is read away before the close, and its answer is read to its end here.
    bool failed = PQsendClose(m_conn, CLOSE_STATEMENT, in_name.c_str()) == 0;
    while (pg_result* answer = PQgetResult(m_conn))
    {
        failed = failed || IsErrorStatus(PQresultStatus(answer));
        PQclear(answer);
    }
    if (m_parentConnection != nullptr)
        m_parentConnection->ForgetPreparedStatementName(in_name);
    OVRIN_LOG_DEBUG(m_log, VUD_LOG_NAMESPACE, RELEASE_LOG_CLASS, "CloseReleased", "Closed the statement %s%s",
                    in_name.c_str(), failed ? " (the close failed)" : "");
    return PQstatus(m_conn) == CONNECTION_OK;
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
