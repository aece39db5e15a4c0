// ConnectionStateManager: derives a connection's ODBC state C2 to C6 from its counters and flags on every call.
#pragma once

#include "Support/PlatformAbstraction/CriticalSection.h"

#include <cstddef>
#include <cstdint>

namespace Ovrin
{
namespace ODBC
{
class ConnectionState;
class ConnectionTransactionManager;

/// Nothing here stores a state: the operations change the counters and flags, and GetCurrentState computes the
/// state from them (and from the transaction manager's flags). A count check that fails raises the assertion
/// exception with the quoted condition and changes nothing.
class ConnectionStateManager
{
public:
    explicit ConnectionStateManager(const ConnectionTransactionManager& in_transactionManager);

    ConnectionStateManager(const ConnectionStateManager&) = delete;
    ConnectionStateManager& operator=(const ConnectionStateManager&) = delete;

    /// C3 while browsing needs data, C2 otherwise when not connected; connected: C6 in a transaction or with an
    /// open cursor in autocommit mode, else C5 with statements, else C4. The states are the process's shared
    /// objects (assertion "s_instance" when they were never made).
    ConnectionState* GetCurrentState() const;

    void NotifyStatementAllocated();
    void NotifyStatementFreed(std::size_t in_numFreed);
    void NotifyCursorOpened();
    void NotifyCursorClosed(std::size_t in_numClosed);
    bool HasOpenCursors() const;

    void NotifyConnected();
    void NotifyNeedData();
    /// Clears both the connected and the needs-data flag.
    void NotifyDisconnected();
    bool GetIsConnected() const;
    bool GetNeedsData() const;

private:
    /// The two flags, cleared together in one store.
    struct Flags
    {
        bool isConnected; // connected through a connect, driver connect or browse connect
        bool needsData;   // a browse connect returned SQL_NEED_DATA
    };

    mutable Support::CriticalSection m_criticalSection;       // over the fields below
    const ConnectionTransactionManager& m_transactionManager; // read only
    std::uint64_t m_numChildStatements;                       // statements allocated on the connection
    std::uint64_t m_numOpenedCursors;                         // of those, the ones with an open cursor
    Flags m_flags;
};
} // namespace ODBC
} // namespace Ovrin
