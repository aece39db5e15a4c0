// VUDClient: the application's transaction begun before its statements, and the session settings that wait for the
// end of an open transaction or are sent again after a reset of the session.
#include "PostgreSQLODBC/API/VUDClient.h"

#include "PostgreSQLODBC/VUDLogHelpers.h"
#include "Support/ErrorException.h"
#include "Support/LogAndOrTr4ce.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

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
    CheckConnectionStatusInExchange();
    // In autocommit mode without a setting to send nothing goes, whatever the server holds.
    const bool manualCommit = m_manualCommit.load();
    if (!manualCommit && !HasSettingToSend())
        return;
    if (PQtransactionStatus(m_conn) != TRANS_IDLE)
        return;
    SendWaitingSetting();
    if (manualCommit)
        (void)ExecuteTransaction("BEGIN;", TransactionEnd::NONE, CommandNotices::RUNNING_EXECUTION);
}

bool VUDClient::IsTransactionLost() const
{
    CriticalSectionLock exchange(m_exchangeLock);
    if (PQstatus(m_conn) != CONNECTION_BAD)
        return false;
    {
        // The transaction a server cursor's execution began is that statement's (its close commits it): its loss is
        // the statement's to tell.
        CriticalSectionLock lock(m_lock);
        if (m_lostTransactionAnswered || m_cursorTransactionOpen)
            return false;
    }
    // A text cut off before its ReadyForQuery may have begun a transaction (or committed one) that the last status
    // the server reported does not show.
    const PGTransactionStatusType reported = PQreportedTransactionStatus(m_conn);
    return reported == TRANS_INTRANS || reported == TRANS_INERROR || PQlostDuringCommand(m_conn) != 0;
}

void VUDClient::ForgetLostTransaction()
{
    CriticalSectionLock exchange(m_exchangeLock);
    CriticalSectionLock lock(m_lock);
    m_lostTransactionAnswered = true;
}

bool VUDClient::SetSessionDefault(SessionSetting in_setting, const std::string& in_sql, bool in_mayWait)
{
    CriticalSectionLock exchange(m_exchangeLock);
    CheckConnectionStatusInExchange();
    // A statement's rows still on the connection are read first: until they are, its transaction is under way.
    HoldPendingResults();
    if (PQtransactionStatus(m_conn) != TRANS_IDLE)
    {
        // Inside the transaction the setting would go with it: undone by its rollback, refused once it failed.
        if (in_mayWait)
        {
            CriticalSectionLock lock(m_lock);
            m_waitingSetting.emplace(in_setting, in_sql);
        }
        return false;
    }
    // One that waited for an end the driver did not see (the application's own COMMIT) goes first.
    SendWaitingSetting();
    (void)ExecuteTransaction(in_sql);
    CriticalSectionLock lock(m_lock);
    m_keptSettings[static_cast<std::size_t>(in_setting)] = in_sql;
    return true;
}

bool VUDClient::HasSettingToSend() const
{
    // Both are written under the exchange (and m_lock): read under the exchange alone.
    return m_waitingSetting.has_value() || PQsessionSettingResets(m_conn) != m_settingResetsSent;
}

void VUDClient::SendWaitingSetting()
{
    CriticalSectionLock exchange(m_exchangeLock);
    std::vector<std::pair<SessionSetting, std::string>> settings;
    {
        CriticalSectionLock lock(m_lock);
        if (PQstatus(m_conn) != CONNECTION_OK || PQtransactionStatus(m_conn) != TRANS_IDLE)
            return;
        // A reset of the session (the application's or a pool's DISCARD ALL or RESET) put what the driver had set
        // back to the server's defaults, while the attributes still read the application's values: they go again.
        const unsigned int resets = PQsessionSettingResets(m_conn);
        if (resets != m_settingResetsSent)
        {
            m_settingResetsSent = resets;
            for (std::size_t kind = 0; kind < m_keptSettings.size(); ++kind)
                if (!m_keptSettings[kind].empty())
                    settings.emplace_back(static_cast<SessionSetting>(kind), m_keptSettings[kind]);
        }
        if (m_waitingSetting)
            settings.push_back(std::move(*m_waitingSetting));
        m_waitingSetting.reset();
    }
    for (auto& [kind, sql] : settings)
    {
        try
        {
            (void)ExecuteTransaction(sql);
            CriticalSectionLock lock(m_lock);
            m_keptSettings[static_cast<std::size_t>(kind)] = std::move(sql);
        }
        catch (const Support::ErrorException& in_error)
        {
            OVRIN_LOG_WARNING(m_log, VUD_LOG_NAMESPACE, TRANSACTIONS_CLASS, "SendWaitingSetting",
                              "The session setting that waited for the end of the transaction or a reset failed: %s: "
                              "%s",
                              sql.c_str(), in_error.what());
        }
    }
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
