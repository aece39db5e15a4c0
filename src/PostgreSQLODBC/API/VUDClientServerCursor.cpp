// VUDClient: the record of the running execution's server cursor and what the session's commit and rollback do to it.
#include "PostgreSQLODBC/API/VUDClient.h"

#include "Support/PlatformAbstraction/CriticalSectionLock.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
using Support::CriticalSectionLock;

void VUDClient::OpenServerCursor(std::int32_t in_executionNumber)
{
    CriticalSectionLock lock(m_lock);
    m_serverCursor = ServerCursorRecord{};
    m_serverCursor.execution = in_executionNumber;
    m_closedCursorExecution.store(-1, std::memory_order_release);
}

VUDClient::CursorStanding VUDClient::GetServerCursorStanding(std::int32_t in_executionNumber,
                                                             bool* out_transactionEnded) const
{
    CriticalSectionLock lock(m_lock);
    const bool recorded = in_executionNumber != -1 && m_serverCursor.execution == in_executionNumber;
    if (out_transactionEnded != nullptr)
        *out_transactionEnded = recorded && m_serverCursor.transactionEnded;
    return recorded ? m_serverCursor.standing : CursorStanding::OPEN;
}

void VUDClient::ForgetServerCursor(std::int32_t in_executionNumber)
{
    CriticalSectionLock lock(m_lock);
    if (in_executionNumber != -1 && m_serverCursor.execution == in_executionNumber)
        m_serverCursor = ServerCursorRecord{};
}

bool VUDClient::HoldsCursorTransaction() const
{
    CriticalSectionLock lock(m_lock);
    return m_ownTransaction;
}

void VUDClient::NoteTransactionEnd(TransactionEnd in_end, PGTransactionStatusType in_before, bool in_failed)
{
    if (in_end == TransactionEnd::NONE)
        return;
    // The server's own account: the transaction ended when the connection went from a transaction block to none. A
    // commit that failed, or that ended a failed transaction, rolled back. A cursor declared with hold outlives the
    // commit of its transaction and dies with its rollback; to the application every rollback closes cursors
    // (SQL_CB_CLOSE), also one the server keeps because a commit came first, and also when no transaction was open.
    const bool ended = in_before != TRANS_IDLE && PQtransactionStatus(m_conn) == TRANS_IDLE;
    const bool committed = in_end == TransactionEnd::COMMIT && ended && in_before == TRANS_INTRANS && !in_failed;
    if (!ended && in_end == TransactionEnd::COMMIT)
        return;
    CriticalSectionLock lock(m_lock);
    // The transaction the running execution began (a server cursor's own) is over: nothing of it is left to end.
    if (ended)
        m_ownTransaction = m_cursorTransactionOpen = false;
    ServerCursorRecord& cursor = m_serverCursor;
    if (cursor.execution == -1 || cursor.standing != CursorStanding::OPEN)
        return;
    cursor.transactionEnded = cursor.transactionEnded || ended;
    if (committed)
    {
        cursor.kept = true;
        return;
    }
    cursor.standing = cursor.kept || !ended ? CursorStanding::CLOSED : CursorStanding::DROPPED;
    m_closedCursorExecution.store(cursor.execution, std::memory_order_release);
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
