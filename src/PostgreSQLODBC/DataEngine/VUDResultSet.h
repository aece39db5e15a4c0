// VUDResultSet: the driver's result over one protocol result: column descriptions mapped from the server's types,
// row counts, described parameters and the walk on to the later results of the same execution.
#pragma once

#include "DSI/Client/DSISimpleResultSet.h"
#include "PostgreSQLODBC/API/AutoPQResult.h"
#include "PostgreSQLODBC/DataEngine/Bulk/VUDBulkFetcher.h"
#include "PostgreSQLODBC/DataEngine/VUDExecType.h"
#include "PostgreSQLODBC/DataEngine/VUDResultColumns.h"
#include "Support/AutoPtr.h"
#include "Support/CachedDowncast.h"
#include "TypedDataWrapper/TDWType.h"
#include "libpq/pq_fe.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Ovrin
{
namespace DSI
{
class DSIColumnMetadata;
class DSIResults;
} // namespace DSI
namespace Support
{
class ErrorException;
class ILogger;
class IWarningListener;
class SqlTypeMetadata;
} // namespace Support

namespace PostgreSQLODBC
{
class DSCharBaseDataType;
class VUDClient;
struct VUDSettings;

/// Made only by CreateVUDResultSet, as an instance of VUDParametericResultT. A whole result (kind 2) takes its protocol
/// result over from the client when it is made, so its rows outlive the connection's next statements; the other kinds
/// borrow theirs from the client, which releases it when it reads the next one (a cursor's block is taken over once
/// the next one is requested). Used by one statement thread at a time.
class VUDResultSet : public DSI::DSISimpleResultSet
{
public:
    /// The fetch mode of the settings: whole result when SingleRowMode, UseMultipleStatements and in_declareFetch
    /// are all off; else single-row under SingleRowMode; else copied rows under UseMultipleStatements; else cursor.
    static ExecType ChooseExecType(const VUDSettings& in_settings, bool in_declareFetch);

    /// A new result set of the kind over the protocol result, owned by the caller; BoolsAsChar and whether
    /// in_maxRows is 0 choose the instance. Failures of the construction propagate (a described statement's
    /// error result throws the server's error).
    /// With in_columns (a prepared statement's executions) the columns come from that cache, shared with the
    /// statement's earlier results while the server describes them alike; else the result makes its own.
    static VUDResultSet* CreateVUDResultSet(ExecType in_kind, VUDClient& in_client, pg_result* in_result,
                                            Support::ILogger* in_log, bool in_describeOnly, bool in_odbc3,
                                            std::int32_t in_executionNumber, std::uint64_t in_maxRows,
                                            VUDResultColumnCache* in_columns = nullptr);

    ~VUDResultSet() override;

    /// 1 for rows, 0 for a command's row count.
    DSI::DSIResultType GetResultType() override;

    /// False for a description; otherwise whether a count is known.
    bool HasRowCount() override;

    /// Writes the count (all bits set when none) and answers HasRowCount.
    bool GetRowCount(std::uint64_t& out_rowCount) override;
    using DSI::IResult::GetRowCount;

    DSI::IColumns* GetSelectColumns() override;

    /// Adds a later statement's count; saturates at 2^63 - 1, which then stays.
    void AddRowCount(std::uint64_t in_count);

    /// The parameters of a described statement: their number and each one's type (0 out of range). Copied when the
    /// result set was made, under the describe's admission: the client's description is the next describe's to
    /// replace, and that may be another statement's.
    int GetInputParamNum() const;
    Oid GetParamOid(int in_index) const;

    /// The statement handle named in the log.
    void SetStatementHandle(std::uint64_t in_handle);
    /// The query time-out in seconds (0: none) of the exchanges the result makes itself, a limit of their own for each
    /// call: a move and the close of a stream (single rows, a server cursor's blocks), and the reading of the later
    /// results, which keep it.
    void SetQueryTimeout(std::uint64_t in_seconds) { m_queryTimeout = in_seconds; }

    /// Closing the cursor also commits the transaction the executor began.
    void SetCloseRequiresCommit(bool in_requiresCommit) { m_closeRequiresCommit = in_requiresCommit; }

    /// The list the later results of the execution are filed in (not owned).
    void SetOwningResults(DSI::DSIResults* in_results) { m_results = in_results; }

    /// Where warnings of the cursor's own statements go (the statement's diagnostics; not owned; may be null).
    void SetWarningListener(Support::IWarningListener* in_listener) { m_warningListener = in_listener; }

    /// Upper-cases every column's name and label (US rules, whatever the process locale; catalog results).
    void ConvertColumnNamesToUpperCase();

    /// Reads the execution's later results into the results list, up to and including the next result set, under the
    /// query time-out. A failure on the way (a time-out as HYT00) is filed as an error result that raises it when the
    /// application reaches it; it never leaves here. Finishes the execution unless a later result set carries it on.
    void NextResultSet();

    /// Every later result of the execution was read already (by the executor or the catalog call): moving past the
    /// last row walks on to no further result, and the execution is no longer this result's to finish.
    void MarkEndOfResults() { m_endOfResults = true; }

    /// Whether every row is in memory: the protocol result is this result's own (a whole result) or its rows were
    /// copied; nothing of it is then read from the connection.
    bool HoldsAllRows() const;

    /// Files a failure met while an execution's later results were read as an error result at the end of io_results:
    /// the application meets it (with the server's SQLSTATE when it carried one) when it moves on to that result.
    static void FileFailure(DSI::DSIResults& io_results, const Support::ErrorException& in_error,
                            Support::ILogger* in_log);

    /// The protocol result (none for a description, read whole when made), the execution and the limit (for the
    /// client and tests).
    pg_result* GetPGResult() const { return m_pgResult; }
    bool IsDescribeOnly() const { return m_describeOnly; }
    std::int32_t GetExecutionNumber() const { return m_executionNumber; }
    std::uint64_t GetMaxRows() const { return m_maxRows; }
    ExecType GetExecType() const { return m_execType; }

    /// The full server type of a column (the metadata's data-source type keeps only 16 bits).
    Oid GetColumnOid(std::uint16_t in_column) const { return (*m_columnSet)[in_column].oid; }

    /// A bytea, geometry, geography or varbyte column is present.
    bool HasBinaryColumn() const { return m_columnSet->HasBinaryColumn(); }

    /// The bulk fetch of bound columns: its builders and worker pool (kinds 2 and 3 only fill it).
    const VUDBulkFetcher& GetBulkFetcher() const { return m_bulkFetcher; }

protected:
    VUDResultSet(ExecType in_kind, VUDClient& in_client, pg_result* in_result, Support::ILogger* in_log,
                 bool in_describeOnly, bool in_odbc3, std::int32_t in_executionNumber, std::uint64_t in_maxRows,
                 VUDResultColumnCache* in_columns = nullptr);

    bool MoveToNextRow() override { return false; }

    /// The constructor's reading of the protocol result: its kind, counts and columns.
    void Initialize(VUDResultColumnCache* in_columns);

    /// Takes the column descriptions of the protocol result, from the cache when given one; once, by the
    /// constructor.
    void InitializeColumns(VUDResultColumnCache* in_columns);

    /// Every row of the result is in the protocol result (a whole result, or rows copied), so the columns can be
    /// sized by their values; false for a description, single rows and a server cursor's blocks.
    bool RowsArrived() const;

    /// The loop of NextResultSet: the later results filed up to and including the next result set.
    void ReadLaterResults();

    // The column descriptions: the result's own, or shared with the statement's other results.
    std::optional<VUDResultColumns> m_ownColumns;
    std::shared_ptr<VUDResultColumns> m_sharedColumns;
    VUDResultColumns* m_columnSet = nullptr; // the one of the two in use; never null after construction
    std::vector<std::vector<std::pair<std::string, bool>>> m_copiedRows;    // kind 3: text, has-value
    std::vector<Support::CachedDowncast<DSCharBaseDataType>> m_textHolders; // per column: RetrieveData's values
    std::vector<Oid> m_paramOids; // a description's parameter types
    Support::ILogger* m_log;
    pg_result* m_pgResult;
    // The protocol result m_pgResult points at when it is this result's own: a whole result's, taken over from the
    // client when made; a cursor's current block once the next one is requested.
    AutoPQResult m_ownedResult;
    std::uint32_t m_blocksRequested = 0; // a cursor's blocks requested and not yet read
    std::uint32_t m_lastRequest = 1;     // the blocks the cursor's last request asked for
    std::uint64_t m_blocksRead = 0;      // a cursor's blocks handed out so far, the first included
    bool m_cursorFailed = false;       // a cursor's block fetch failed: it ended the server cursor
    bool m_closedByRollback = false;   // a rollback closed the cursor while its statement was inside a call
    pg_cell** m_rowIter = nullptr;
    pg_cell* m_currentRow = nullptr;
    DSI::DSIResults* m_results = nullptr;
    Support::IWarningListener* m_warningListener = nullptr;
    VUDClient* m_client;
    std::uint64_t m_rowCount = ~std::uint64_t(0);
    std::uint64_t m_currentRowIndex = 0;
    std::uint64_t m_position = 0;
    std::uint64_t m_consumedCount = 0;
    std::uint64_t m_bulkCount = 0;
    std::uint32_t m_hasResultSet = 1;
    std::uint64_t m_maxRows;
    std::uint64_t m_statementHandle = 0;
    std::uint64_t m_queryTimeout = 0;
    bool m_describeOnly;
    bool m_hasRows = false;
    bool m_started = false;
    bool m_firstRowServed = false;
    bool m_endOfResults = false;    // NextResultSet read the execution's results to the end
    bool m_nextResultFound = false; // NextResultSet stopped at a later result set, which carries the execution on
    bool m_closed = false;
    bool m_closeRequiresCommit = false;
    bool m_odbc3;
    std::int32_t m_executionNumber;
    ExecType m_execType;
    // After the protocol result and the copied rows, so the pool's workers are joined before either goes.
    VUDBulkFetcher m_bulkFetcher;
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
