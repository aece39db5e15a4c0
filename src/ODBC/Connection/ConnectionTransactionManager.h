// ConnectionTransactionManager: a connection's autocommit mode, its open transaction and the environment's count.
#pragma once

#include "DSI/ITransactionStateListener.h"
#include "Support/PlatformAbstraction/CriticalSection.h"

#include <sql.h>

#include <atomic>
#include <cstdint>

namespace Ovrin
{
namespace ODBC
{
class Connection;
class DiagManager;

/// In manual-commit mode a transaction begins lazily on the first execution that needs one. Every end of a
/// transaction is counted with the environment and leaves the statements to be told (the completion type and
/// the keep flag are kept for them).
class ConnectionTransactionManager : public DSI::ITransactionStateListener
{
public:
    explicit ConnectionTransactionManager(Connection& in_connection);
    ~ConnectionTransactionManager() override;

    ConnectionTransactionManager(const ConnectionTransactionManager&) = delete;
    ConnectionTransactionManager& operator=(const ConnectionTransactionManager&) = delete;

    /// Opens a manual transaction when none is open and autocommit is off; false when one was needed and did not
    /// begin, the reason posted on the diagnostics given. True at once in autocommit mode.
    bool BeginTransaction(DiagManager& io_diagnostics);

    /// End the open transaction through the DSI connection and tell the statements: the one the manager began, or
    /// one the data source holds by its own account that the manager never began (the application's own BEGIN in
    /// autocommit mode), or one the data source lost with its session (whose end fails with the session's reason);
    /// nothing without any. Without transaction support HYC00 "TransNotSupported" is thrown; a DSI failure goes on
    /// with the transaction still open.
    void CommitAllTransactions(bool in_keepStatementsExecuted);
    void RollbackAllTransactions(bool in_keepStatementsExecuted);

    /// SQLEndTran while the manager records no transaction: one the data source holds is ended as above, with the
    /// data source's answer. Without one nothing is sent, but every statement still applies the cursor behaviour of
    /// the commit or rollback, as ODBC's statement transitions (and a driver manager's record of the statements)
    /// have it. Nothing when the manager's transaction began meanwhile.
    void EndTransactionNotRecorded(SQLSMALLINT in_completionType);

    /// Tells the connection's statements of the last end of transaction (commit or rollback and the keep flag)
    /// when they have not been told yet. A statement's exception goes on with the statements still to be told.
    /// The end is taken under the manager's lock and the statements are told after it is released (they take
    /// their own locks, which their operations hold while they begin a transaction).
    void CompleteStatementTransactions();

    /// Inside the handler of a failed end of transaction: 25S03, 40001 and 40002 end it as rolled back, 25S02
    /// leaves it open, anything else suspends the connection's recorded transaction. The exception is left to the
    /// caller.
    void OnEndTranError();

    /// Whether a transaction is open on the data source: its own account (IConnection::GetTransactionStatus; a
    /// session lost inside a transaction holds none), else the manager's record when the data source cannot tell.
    bool IsDataSourceTransactionOpen() const;

    /// The manager records a transaction, or the data source holds one or lost one with its session: SQLEndTran has
    /// one to end (or to answer as lost).
    bool IsAnyTransactionOpen() const;

    /// The data source's session ended while a transaction was open on it (IConnection's LOST): its end was never
    /// answered.
    bool IsTransactionLost() const;

    /// A transaction the manager records but the data source does not hold (none of its statements was sent yet, the
    /// application's own COMMIT or ROLLBACK ended it, or the session is lost) ends in the record: the environment's
    /// count goes down and the connection leaves C6; the statements are not told, as nothing of theirs ended.
    void ForgetTransactionNotHeld();

    bool GetAutoCommitEnabled() const;
    void SetAutoCommitEnabled(bool in_enabled);
    bool GetTransactionInProgress() const;
    void SetTransactionInProgress(bool in_inProgress);
    /// Both flags without the manager's lock, which an end of a transaction holds through its exchange with the
    /// server: a call that takes no connection lock (a statement's allocation or free) never waits for that exchange,
    /// and reads the flags as they were before the end. Autocommit changes only under the connection lock, so a
    /// caller holding it reads the two as one state.
    void GetTransactionAndAutoCommitStatus(bool& out_inTransaction, bool& out_autoCommit) const;
    /// A transaction is open and ending it failed with its outcome open.
    bool IsInSuspendedState() const;
    /// A transaction ended and the statements have not been told yet.
    bool AreStatementTransactionsPending() const;
    /// How the last transaction ended: SQL_COMMIT or SQL_ROLLBACK.
    SQLSMALLINT GetCompletionType() const;

    /// Reported by the DSI connection during an execution: HY000 "InvalidTransState" when the state does not allow
    /// it; outside an execution an assertion. A report of the begin or end the manager is itself asking the DSI
    /// connection for is ignored.
    void NotifyBeginTransaction() override;
    void NotifyCommit() override;
    void NotifyRollback() override;

    /// Counts an execution on the connection for its scope.
    class NotifyExecuting
    {
    public:
        explicit NotifyExecuting(ConnectionTransactionManager& in_parent);
        /// A count of 0 ends the process.
        ~NotifyExecuting();
        NotifyExecuting(const NotifyExecuting&) = delete;
        NotifyExecuting& operator=(const NotifyExecuting&) = delete;

    private:
        ConnectionTransactionManager& m_parent;
    };

private:
    /// Marks the transaction ended with the completion type.
    void EndTransaction(SQLSMALLINT in_completionType, bool in_keepStatementsExecuted);
    /// False when there was no transaction to end (nothing was sent).
    bool CompleteAll(SQLSMALLINT in_completionType, bool in_keepStatementsExecuted);
    void CheckInExecution() const;

    Support::CriticalSection m_criticalSection;
    Connection& m_connection;
    SQLSMALLINT m_completionType;        // SQL_COMMIT or SQL_ROLLBACK
    std::atomic<bool> m_autoCommitEnabled;     // autocommit mode; changed under the lock
    std::atomic<bool> m_transactionInProgress; // a transaction is open; changed under the lock
    bool m_statementTransactionsPending; // the statements are still to be told of an end
    bool m_keepStatementsExecuted;       // the keep flag of the last end
    bool m_isSuspended;                  // ending failed and left the outcome open
    bool m_isCallingDSI; // the manager itself is beginning or ending a transaction through the DSI connection
    std::atomic<std::uint32_t> m_executionsInProgress; // executions running on the connection
};
} // namespace ODBC
} // namespace Ovrin
