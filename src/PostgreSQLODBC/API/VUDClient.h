// VUDClient: the driver's wrapper of one protocol connection: session set-up, the execution lock, results.
#pragma once

#include "PostgreSQLODBC/API/AutoPQResult.h"
#include "PostgreSQLODBC/API/VUDResultSetSeam.h"
#include "Support/PlatformAbstraction/CriticalSection.h"
#include "Support/PlatformAbstraction/Semaphore.h"
#include "Support/ovrin_wstring.h"
#include "libpq/pq_fe.h"

#include <cstdint>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace Ovrin
{
namespace DSI
{
class IParameterSource;
}
namespace Support
{
class ILogger;
}

namespace PostgreSQLODBC
{
class VUDConnection;
class VUDError;
struct VUDSettings;

/// Exists only with an open session: construction ends with the connection up, or throws and leaves no library
/// connection behind. Every failure is an ErrorException of component 101.
///
/// Execution lock: each statement execution passes its number; the first operation of that number waits until no
/// other execution holds the lock and takes it, FinishExecution gives it back. Results are borrowed: a result set
/// the client makes is usable only until the client's next result operation.
class VUDClient
{
public:
    /// Checks the required settings ("VUDEmptyKeyError" naming UID, PWD, Server or Database), opens the session
    /// ("VUDConnectionError" with the library's SQLSTATE), asks for the UTF8 client encoding (a refusal is
    /// ignored). The settings and the logger are borrowed and must outlive the client.
    VUDClient(const VUDSettings& in_settings, Support::ILogger* in_log, VUDConnection* in_parent);

    /// Closes the session.
    ~VUDClient();

    VUDClient(const VUDClient&) = delete;
    VUDClient& operator=(const VUDClient&) = delete;

    // Connection ------------------------------------------------------------------------------------------

    /// Returns when the library reports the connection up, else throws "VUDConnectionDead" (08S01 when broken).
    void CheckConnectionStatus() const;

    /// "CONNECTION_OK" to "CONNECTION_NEEDED" for 0 to 8, "CONNECTION_STATUS_UNKNOWN" otherwise.
    static Support::ovrin_wstring ConnStatusTypeToString(ConnStatusType in_status);

    bool IsODBC3() const;
    const Support::ovrin_wstring& GetApplicationName() const;

    /// The following check the connection first.
    Support::ovrin_wstring GetDatabase();
    /// major.minor.patch of the server's version number.
    Support::ovrin_wstring GetDatabaseVersion();
    /// The protocol version the server announced, as a number (strict: a text that is no number throws).
    std::int32_t GetExtendedProtocolVersion();
    std::int32_t GetDbmsFlavor() const;
    /// The library's host, else the configured server.
    Support::ovrin_wstring GetHost();

    pg_conn* GetPGConn() { return m_conn; }
    VUDConnection* GetParentConnection() { return m_parentConnection; }

    // Execution lock ----------------------------------------------------------------------------------------

    /// Admits the number: returns at once when it holds the lock; "VUDConcurrentStatementError" (HY014) when
    /// EnforceSingleStatement is on and another execution holds it, or when the calling thread holds the lock for
    /// another execution; otherwise waits for the lock.
    void CheckForValidExecutionNumber(std::int32_t in_executionNumber);

    /// Gives the lock back when the number holds it; otherwise nothing (also for -1, the number of no execution).
    void FinishExecution(std::int32_t in_executionNumber);

    /// Reads and releases every pending result when the number holds the lock or no number does.
    void DiscardPendingResults(std::int32_t in_executionNumber);

    // Execution ---------------------------------------------------------------------------------------------

    /// Runs a statement without parameters and returns its first result set (null for none). Errors are
    /// swallowed: a failed statement gives null, with pending results drained (the lock is free after an error
    /// result). With in_discardResults everything is read and null returned. Never finishes the execution.
    VUDResultSetPtr ExecuteDirect(const std::string& in_sql, std::int32_t in_executionNumber, bool in_discardResults);

    /// Sends a statement, with its parameters when there are any; results are read afterwards with GetNextResult
    /// or MoveToNextRow. "VUDExecuteError" when the send or the single-row request fails; the execution keeps the
    /// lock.
    void ExecuteDirect(const std::string& in_sql, std::vector<DSI::IParameterSource*>& in_params,
                       std::int32_t in_executionNumber);

    /// Sends a transaction command outside the execution lock and reads its results; whatever an execution still
    /// had pending is dropped first.
    void ExecuteTransaction(const std::string& in_sql);

    // Results -----------------------------------------------------------------------------------------------

    /// The next result of the execution, wrapped; null when none is left. An error result throws (and frees the
    /// lock, see CheckForErrorResult).
    VUDResultSetPtr GetNextResult(std::int32_t in_executionNumber);

    /// When the current result is an error: drains the pending results, finishes the holding execution and
    /// throws "VUDExecuteError"; otherwise nothing.
    void CheckForErrorResult();

    /// Single-row reading: true with in_row set to a one-row result; false with in_row null at the terminating
    /// result; false without touching in_row when no result is left. Any other status throws "VUDExecuteError"
    /// and keeps the lock.
    bool MoveToNextRow(pg_result*& out_row, std::int32_t in_executionNumber);

    /// Adds the row count of the next result (if any) to in_target.
    void AddNextResultRowCount(VUDResultSet* in_target, std::int32_t in_executionNumber);

    // Cancel and declare/fetch state --------------------------------------------------------------------------

    /// Asks the server to cancel what runs; takes no lock. "VUDCancelError" when the request could not be sent.
    void Cancel();

    void SetCursorName(const std::string& in_name, std::int32_t in_executionNumber);
    const std::string& GetCursorName() const { return m_cursorName; }
    void SetCacheSize(const std::string& in_rows) { m_cacheSize = in_rows; }
    const std::string& GetCacheSize() const { return m_cacheSize; }
    void SetDeclareFetch(bool in_on, std::int32_t in_executionNumber);
    bool GetDeclareFetch() const { return m_declareFetch; }
    void SetMaxRows(std::uint64_t in_rows) { m_maxRows = in_rows; }
    std::uint64_t GetMaxRows() const { return m_maxRows; }

private:
    /// Throws "VUDExecuteError" built from the connection's error.
    [[noreturn]] void ThrowExecuteError() const;

    /// Single-row mode when the settings ask for it.
    void ApplySingleRowMode();

    /// Takes PQgetResult into the current result and returns it.
    pg_result* TakeNextResult();

    std::string m_cursorName;
    std::string m_cacheSize;
    const VUDSettings& m_settings;
    Support::ILogger* m_log;
    VUDConnection* m_parentConnection;
    pg_conn* m_conn = nullptr;
    AutoPQResult m_currentResult;
    AutoPQResult m_describedResult;
    std::uint64_t m_maxRows = 0;
    std::int32_t m_dbmsFlavor = 0;
    bool m_declareFetch = false;
    bool m_reusePreparedResults = false;
    std::int32_t m_executionNumber = -1;
    Support::CriticalSection m_lock;
    Support::Semaphore m_executionSemaphore{1};
    std::thread::id m_executionOwner;
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
