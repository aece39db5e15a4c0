// ConnectionTransactionManager: beginning, ending and the classification of a failed end of a transaction.
#include "ODBC/Connection/ConnectionTransactionManager.h"

#include "DSI/IConnection.h"
#include "ODBC/Connection/Connection.h"
#include "ODBC/Environment/Environment.h"
#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/ODBCDiagnostics/DiagManager.h"
#include "ODBC/ODBCDiagnostics/Exceptions/ODBCInternalException.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "Support/Assertions.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "Support/abort_helper.h"

#include <climits>
#include <exception>

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

namespace
{
/// Marks the scope of a call into the DSI connection that begins or ends a transaction.
class CallingDSI
{
public:
    explicit CallingDSI(bool& io_flag) : m_flag(io_flag) { m_flag = true; }
    ~CallingDSI() { m_flag = false; }
    CallingDSI(const CallingDSI&) = delete;
    CallingDSI& operator=(const CallingDSI&) = delete;

private:
    bool& m_flag;
};

ErrorException TransactionsNotSupported()
{
    return ErrorException(DIAG_OPTL_FEAT_NOT_IMPLD, ODBC_ERROR, Msg::ODBC::TransNotSupported);
}

/// The data source's own account of its transaction; asked without the manager's lock, as it may wait for an
/// exchange with the server under way on another thread.
DSI::IConnection::TransactionStatus DataSourceStatus(Connection& in_connection)
{
    DSI::IConnection* dsiConnection = in_connection.GetDSIConnection();
    return dsiConnection ? dsiConnection->GetTransactionStatus() : DSI::IConnection::TransactionStatus::UNKNOWN;
}

/// A transaction SQLEndTran has to end without the manager's record: one the data source holds, or one it lost with
/// its session (the end answers the session's failure).
bool IsHeldOrLost(DSI::IConnection::TransactionStatus in_status)
{
    return DSI::IConnection::TransactionStatus::OPEN == in_status ||
           DSI::IConnection::TransactionStatus::LOST == in_status;
}
} // namespace

ConnectionTransactionManager::ConnectionTransactionManager(Connection& in_connection)
    : m_connection(in_connection), m_completionType(SQL_ROLLBACK), m_autoCommitEnabled(true),
      m_transactionInProgress(false), m_statementTransactionsPending(false), m_keepStatementsExecuted(false),
      m_isSuspended(false), m_isCallingDSI(false), m_executionsInProgress(0)
{
}

ConnectionTransactionManager::~ConnectionTransactionManager() = default;

bool ConnectionTransactionManager::BeginTransaction(DiagManager& io_diagnostics)
{
    CriticalSectionLock lock(m_criticalSection);
    if (m_transactionInProgress || m_autoCommitEnabled)
        return true;
    m_isSuspended = false;
    if (!m_connection.IsTransactionsSupported())
    {
        io_diagnostics.PostError(TransactionsNotSupported());
        return false;
    }
    bool counted = false;
    try
    {
        m_connection.GetParentEnvironment()->BeginTransaction(&m_connection);
        counted = true;
        m_transactionInProgress = true;
        CallingDSI calling(m_isCallingDSI);
        m_connection.GetDSIConnection()->BeginTransaction();
        return true;
    }
    catch (const ErrorException& e)
    {
        OVRIN_ODBC_SAFE_LOG("ERROR_LOG", io_diagnostics.PostError(e));
        OVRIN_ODBC_SAFE_LOG("ERROR_LOG", ErrorException::LogCurrentException(
                                             m_connection.GetLog(), __FILE__, Internal::LOG_NAMESPACE,
                                             "ConnectionTransactionManager", "BeginTransaction", __LINE__));
        if (counted)
        {
            m_connection.GetParentEnvironment()->FinishTransaction();
            EndTransaction(SQL_ROLLBACK, false);
        }
        return false;
    }
}

bool ConnectionTransactionManager::CompleteAll(SQLSMALLINT in_completionType, bool in_keepStatementsExecuted)
{
    // A transaction the manager never began but the data source holds (the application's own BEGIN or START
    // TRANSACTION in autocommit mode) is ended alike, and so is one its session was lost inside, whose end the data
    // source answers with the session's failure: the data source's account is asked only without a record, and
    // before the lock.
    const bool held = !GetTransactionInProgress() && IsHeldOrLost(DataSourceStatus(m_connection));
    {
        CriticalSectionLock lock(m_criticalSection);
        const bool recorded = m_transactionInProgress;
        if (!recorded && !held)
            return false;
        if (!m_connection.IsTransactionsSupported())
            throw TransactionsNotSupported();
        try
        {
            CallingDSI calling(m_isCallingDSI);
            if (SQL_COMMIT == in_completionType)
                m_connection.GetDSIConnection()->Commit();
            else
                m_connection.GetDSIConnection()->Rollback();
        }
        catch (...)
        {
            m_keepStatementsExecuted = in_keepStatementsExecuted;
            throw;
        }
        // Only a transaction the manager began was counted with the environment.
        if (recorded)
            m_connection.GetParentEnvironment()->FinishTransaction();
        EndTransaction(in_completionType, in_keepStatementsExecuted);
    }
    // The statements are told with this lock released: a statement operation holds its statement lock when it
    // begins a transaction, so taking statement locks under this lock would invert that order.
    CompleteStatementTransactions();
    return true;
}

void ConnectionTransactionManager::CompleteStatementTransactions()
{
    SQLSMALLINT completionType = SQL_COMMIT;
    bool keepStatementsExecuted = false;
    {
        CriticalSectionLock lock(m_criticalSection);
        if (!m_statementTransactionsPending)
            return;
        completionType = m_completionType;
        keepStatementsExecuted = m_keepStatementsExecuted;
        m_statementTransactionsPending = false;
    }
    try
    {
        m_connection.EndStatementTransactions(completionType, keepStatementsExecuted);
    }
    catch (...)
    {
        // A statement that fails leaves the end pending (unless a newer one is): the next completion tells every
        // statement again.
        CriticalSectionLock lock(m_criticalSection);
        m_statementTransactionsPending = true;
        throw;
    }
}

void ConnectionTransactionManager::CommitAllTransactions(bool in_keepStatementsExecuted)
{
    (void)CompleteAll(SQL_COMMIT, in_keepStatementsExecuted);
}

void ConnectionTransactionManager::RollbackAllTransactions(bool in_keepStatementsExecuted)
{
    (void)CompleteAll(SQL_ROLLBACK, in_keepStatementsExecuted);
}

void ConnectionTransactionManager::EndTransactionNotRecorded(SQLSMALLINT in_completionType)
{
    if (CompleteAll(in_completionType, false))
        return;
    {
        CriticalSectionLock lock(m_criticalSection);
        if (m_transactionInProgress)
            return;
        m_statementTransactionsPending = true;
        m_completionType = in_completionType;
        m_keepStatementsExecuted = false;
    }
    CompleteStatementTransactions();
}

void ConnectionTransactionManager::EndTransaction(SQLSMALLINT in_completionType, bool in_keepStatementsExecuted)
{
    CriticalSectionLock lock(m_criticalSection);
    m_transactionInProgress = false;
    m_statementTransactionsPending = true;
    m_completionType = in_completionType;
    m_keepStatementsExecuted = in_keepStatementsExecuted;
}

void ConnectionTransactionManager::OnEndTranError()
{
    const std::exception_ptr current = std::current_exception();
    OVRIN_ASSERT_MSG(current, "currException");
    try
    {
        std::rethrow_exception(current);
    }
    catch (const ErrorException& e)
    {
        const DiagState state = e.GetStateKey();
        if (DIAG_TRANSACTION_STILL_ACTIVE == state || DIAG_TRANSACTION_ROLLED_BACK == state ||
            DIAG_TRANSACTION_SERIALIZATION_FAILURE == state || DIAG_TRANSACTION_INTEG_CONSTRAINT_VIOLATION == state)
        {
            OVRIN_ODBC_SAFE_LOG(
                "INFO_LOG",
                OVRIN_LOG_INFO(m_connection.GetLog(), Internal::LOG_NAMESPACE, "ConnectionTransactionManager",
                               "OnEndTranError",
                               "Exception thrown from DSII during SQLEndTran(), but the DiagState(=%s) indicated the "
                               "transaction state, so not putting the connection into a suspended state",
                               ToString(state)));
            if (DIAG_TRANSACTION_STILL_ACTIVE != state)
            {
                {
                    CriticalSectionLock lock(m_criticalSection);
                    // A transaction the data source held without the manager's record was never counted.
                    if (m_transactionInProgress)
                        m_connection.GetParentEnvironment()->FinishTransaction();
                    EndTransaction(SQL_ROLLBACK, m_keepStatementsExecuted);
                }
                CompleteStatementTransactions();
            }
            return;
        }
    }
    catch (...)
    {
    }
    CriticalSectionLock lock(m_criticalSection);
    // Only the manager's own transaction is suspended: one it never recorded stays the data source's to report.
    if (!m_transactionInProgress)
        return;
    OVRIN_ODBC_SAFE_LOG("WARNING_LOG", OVRIN_LOG_WARNING(m_connection.GetLog(), Internal::LOG_NAMESPACE,
                                                         "ConnectionTransactionManager", "OnEndTranError", "%s",
                                                         "Exception thrown from DSII during SQLEndTran(), putting the "
                                                         "connection into a suspended state"));
    m_isSuspended = true;
}

bool ConnectionTransactionManager::IsDataSourceTransactionOpen() const
{
    switch (DataSourceStatus(m_connection))
    {
    case DSI::IConnection::TransactionStatus::NONE:
    case DSI::IConnection::TransactionStatus::LOST:
        return false;
    case DSI::IConnection::TransactionStatus::OPEN:
        return true;
    case DSI::IConnection::TransactionStatus::UNKNOWN:
        break;
    }
    return GetTransactionInProgress();
}

bool ConnectionTransactionManager::IsAnyTransactionOpen() const
{
    return GetTransactionInProgress() || IsHeldOrLost(DataSourceStatus(m_connection));
}

bool ConnectionTransactionManager::IsTransactionLost() const
{
    return DSI::IConnection::TransactionStatus::LOST == DataSourceStatus(m_connection);
}

void ConnectionTransactionManager::ForgetTransactionNotHeld()
{
    // A lost session holds nothing to lose either: its transaction is gone with it.
    const DSI::IConnection::TransactionStatus status = DataSourceStatus(m_connection);
    if (DSI::IConnection::TransactionStatus::NONE != status && DSI::IConnection::TransactionStatus::LOST != status)
        return;
    CriticalSectionLock lock(m_criticalSection);
    if (!m_transactionInProgress)
        return;
    m_connection.GetParentEnvironment()->FinishTransaction();
    m_transactionInProgress = false;
    m_isSuspended = false;
}

bool ConnectionTransactionManager::GetAutoCommitEnabled() const
{
    CriticalSectionLock lock(m_criticalSection);
    return m_autoCommitEnabled;
}

void ConnectionTransactionManager::SetAutoCommitEnabled(bool in_enabled)
{
    CriticalSectionLock lock(m_criticalSection);
    m_autoCommitEnabled = in_enabled;
}

bool ConnectionTransactionManager::GetTransactionInProgress() const
{
    CriticalSectionLock lock(m_criticalSection);
    return m_transactionInProgress;
}

void ConnectionTransactionManager::SetTransactionInProgress(bool in_inProgress)
{
    CriticalSectionLock lock(m_criticalSection);
    m_transactionInProgress = in_inProgress;
}

void ConnectionTransactionManager::GetTransactionAndAutoCommitStatus(bool& out_inTransaction,
                                                                     bool& out_autoCommit) const
{
    out_inTransaction = m_transactionInProgress;
    out_autoCommit = m_autoCommitEnabled;
}

bool ConnectionTransactionManager::IsInSuspendedState() const
{
    CriticalSectionLock lock(m_criticalSection);
    return m_transactionInProgress && m_isSuspended;
}

bool ConnectionTransactionManager::AreStatementTransactionsPending() const
{
    CriticalSectionLock lock(m_criticalSection);
    return m_statementTransactionsPending;
}

SQLSMALLINT ConnectionTransactionManager::GetCompletionType() const
{
    CriticalSectionLock lock(m_criticalSection);
    return m_completionType;
}

void ConnectionTransactionManager::CheckInExecution() const
{
    OVRIN_ASSERT_MSG(0 != m_executionsInProgress.load(std::memory_order_relaxed), "%s",
                     "Should only be called in the context of an execution.");
}

void ConnectionTransactionManager::NotifyBeginTransaction()
{
    CriticalSectionLock lock(m_criticalSection);
    if (m_isCallingDSI)
        return; // the DSI connection reports the begin or end the manager itself asked for
    if (m_transactionInProgress || m_statementTransactionsPending)
        throw ODBCInternalException(Msg::ODBC::InvalidTransState);
    CheckInExecution();
    m_connection.GetParentEnvironment()->BeginTransaction(&m_connection);
    m_transactionInProgress = true;
}

void ConnectionTransactionManager::NotifyCommit()
{
    CriticalSectionLock lock(m_criticalSection);
    if (m_isCallingDSI)
        return; // the DSI connection reports the begin or end the manager itself asked for
    if (!m_transactionInProgress)
        throw ODBCInternalException(Msg::ODBC::InvalidTransState);
    CheckInExecution();
    m_connection.GetParentEnvironment()->FinishTransaction();
    EndTransaction(SQL_COMMIT, false);
}

void ConnectionTransactionManager::NotifyRollback()
{
    CriticalSectionLock lock(m_criticalSection);
    if (m_isCallingDSI)
        return; // the DSI connection reports the begin or end the manager itself asked for
    if (!m_transactionInProgress)
        throw ODBCInternalException(Msg::ODBC::InvalidTransState);
    CheckInExecution();
    m_connection.GetParentEnvironment()->FinishTransaction();
    EndTransaction(SQL_ROLLBACK, false);
}

ConnectionTransactionManager::NotifyExecuting::NotifyExecuting(ConnectionTransactionManager& in_parent)
    : m_parent(in_parent)
{
    OVRIN_ASSERT(m_parent.m_executionsInProgress.fetch_add(1, std::memory_order_relaxed) != UINT_MAX);
}

ConnectionTransactionManager::NotifyExecuting::~NotifyExecuting()
{
    OVRIN_ABORT_ASSERT(m_parent.m_executionsInProgress.fetch_sub(1, std::memory_order_relaxed));
}
} // namespace ODBC
} // namespace Ovrin
