// VUDClient: the application's transaction begun before its statements, and the session settings that wait for the
// end of an open transaction.
#include "PostgreSQLODBC/API/VUDClient.h"

#include "PostgreSQLODBC/VUDLogHelpers.h"
#include "Support/ErrorException.h"
#include "Support/LogAndOrTr4ce.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
using Support::CriticalSectionLock;

namespace
{
constexpr const char* TRANSACTIONS_CLASS = "VUDClient";
} // namespace

void VUDClient::BeginStatement(std::int32_t in_executionNumber)
{
    CheckForValidExecutionNumber(in_executionNumber);
    CriticalSectionLock exchange(m_exchangeLock);
    CheckConnectionStatus();
    if (PQtransactionStatus(m_conn) != TRANS_IDLE)
        return;
    SendWaitingSetting();
    if (m_manualCommit.load())
        (void)ExecuteTransaction("BEGIN;");
}

bool VUDClient::SetSessionDefault(const std::string& in_sql, bool in_mayWait)
{
    CriticalSectionLock exchange(m_exchangeLock);
    CheckConnectionStatus();
    // A statement's rows still on the connection are read first: until they are, its transaction is under way.
    HoldPendingResults();
    if (PQtransactionStatus(m_conn) != TRANS_IDLE)
    {
        // Inside the transaction the setting would go with it: undone by its rollback, refused once it failed.
        if (in_mayWait)
        {
            CriticalSectionLock lock(m_lock);
            m_waitingSetting = in_sql;
        }
        return false;
    }
    // One that waited for an end the driver did not see (the application's own COMMIT) goes first.
    SendWaitingSetting();
    (void)ExecuteTransaction(in_sql);
    return true;
}

void VUDClient::SendWaitingSetting()
{
    CriticalSectionLock exchange(m_exchangeLock);
    std::string sql;
    {
        CriticalSectionLock lock(m_lock);
        if (!m_waitingSetting || PQstatus(m_conn) != CONNECTION_OK || PQtransactionStatus(m_conn) != TRANS_IDLE)
            return;
        sql = std::move(*m_waitingSetting);
        m_waitingSetting.reset();
    }
    try
    {
        (void)ExecuteTransaction(sql);
    }
    catch (const Support::ErrorException& in_error)
    {
        OVRIN_LOG_WARNING(m_log, VUD_LOG_NAMESPACE, TRANSACTIONS_CLASS, "SendWaitingSetting",
                          "The session setting that waited for the end of the transaction failed: %s: %s", sql.c_str(),
                          in_error.what());
    }
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
