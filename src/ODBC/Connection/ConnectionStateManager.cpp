// ConnectionStateManager: the counters and the state rule.
#include "ODBC/Connection/ConnectionStateManager.h"

#include "ODBC/Connection/ConnectionState2.h"
#include "ODBC/Connection/ConnectionState3.h"
#include "ODBC/Connection/ConnectionState4.h"
#include "ODBC/Connection/ConnectionState5.h"
#include "ODBC/Connection/ConnectionState6.h"
#include "ODBC/Connection/ConnectionTransactionManager.h"
#include "Support/Assertions.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "Support/SingletonWrapperT.h"

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

// Keeps the counts and flags from which a connection's current state is worked out anew on
// request, starting disconnected with no statements or cursors. The Notify methods update them
// under one lock, and GetCurrentState combines them with the transaction manager's flags. Cursor
// closes must be reported before their statements are freed: with one statement and one cursor,
// freeing first leaves 0 statements, and the close then fails its check. The transaction manager
// is held by reference and must outlive this object.
ConnectionStateManager::ConnectionStateManager(const ConnectionTransactionManager& in_transactionManager)
    : m_transactionManager(in_transactionManager), m_numChildStatements(0), m_numOpenedCursors(0), m_flags{false, false}
{
}

ConnectionState* ConnectionStateManager::GetCurrentState() const
{
    CriticalSectionLock lock(m_criticalSection);
    if (!m_flags.isConnected)
    {
        // Looked at only while not connected, so a flag left over from browsing has no effect once
        // NotifyConnected has run.
        if (m_flags.needsData)
            return SingletonWrapperT<ConnectionState3>::GetInstance();
        return SingletonWrapperT<ConnectionState2>::GetInstance();
    }
    bool inTransaction = false;
    bool autoCommit = false;
    m_transactionManager.GetTransactionAndAutoCommitStatus(inTransaction, autoCommit);
    // Cursors count only in autocommit mode. With one cursor open and no transaction, autocommit
    // on gives C6, while autocommit off falls through to C5.
    if (inTransaction || (autoCommit && m_numOpenedCursors > 0))
        return SingletonWrapperT<ConnectionState6>::GetInstance();
    if (m_numChildStatements > 0)
        return SingletonWrapperT<ConnectionState5>::GetInstance();
    return SingletonWrapperT<ConnectionState4>::GetInstance();
}

void ConnectionStateManager::NotifyStatementAllocated()
{
    CriticalSectionLock lock(m_criticalSection);
    ++m_numChildStatements;
}

void ConnectionStateManager::NotifyStatementFreed(std::size_t in_numFreed)
{
    CriticalSectionLock lock(m_criticalSection);
    // The count is unsigned, so the check comes before the subtraction: freeing 3 of 2 would
    // otherwise wrap to a huge number and keep the connection in C5.
    OVRIN_ASSERT(m_numChildStatements >= in_numFreed);
    m_numChildStatements -= in_numFreed;
}

void ConnectionStateManager::NotifyCursorOpened()
{
    CriticalSectionLock lock(m_criticalSection);
    OVRIN_ASSERT(0 != m_numChildStatements);
    ++m_numOpenedCursors;
}

void ConnectionStateManager::NotifyCursorClosed(std::size_t in_numClosed)
{
    CriticalSectionLock lock(m_criticalSection);
    OVRIN_ASSERT(m_numChildStatements >= in_numClosed);
    OVRIN_ASSERT(m_numOpenedCursors >= in_numClosed);
    m_numOpenedCursors -= in_numClosed;
}

bool ConnectionStateManager::HasOpenCursors() const
{
    CriticalSectionLock lock(m_criticalSection);
    return 0 != m_numOpenedCursors;
}

void ConnectionStateManager::NotifyConnected()
{
    CriticalSectionLock lock(m_criticalSection);
    // The needs-data flag is not cleared here, so GetNeedsData can still answer true after a
    // browse has completed.
    m_flags.isConnected = true;
}

void ConnectionStateManager::NotifyNeedData()
{
    CriticalSectionLock lock(m_criticalSection);
    m_flags.needsData = true;
}

void ConnectionStateManager::NotifyDisconnected()
{
    CriticalSectionLock lock(m_criticalSection);
    // The counters are left alone: statements and cursors have to be reported as freed and closed
    // by their own calls.
    m_flags = Flags{false, false};
}

bool ConnectionStateManager::GetIsConnected() const
{
    CriticalSectionLock lock(m_criticalSection);
    return m_flags.isConnected;
}

bool ConnectionStateManager::GetNeedsData() const
{
    CriticalSectionLock lock(m_criticalSection);
    return m_flags.needsData;
}
} // namespace ODBC
} // namespace Ovrin
