// VUDParametericResultT: the result set of one fetch mode, BoolsAsChar setting and limit: how rows are walked and
// how a cell's server text becomes a value. Defined in VUDParametericResultT.cpp (construction, cells, bulk fetch) and
// VUDParametericResultTCursor.cpp (moves and close), each instantiating the rows of VUDParametericResultTInstances.def.
#pragma once

#include "PostgreSQLODBC/DataEngine/VUDResultSet.h"

#include <exception>

namespace Ovrin
{
namespace PostgreSQLODBC
{
/// Kind 2 reads the whole protocol result in place; kind 0 reads one single-row result per move; kind 3 copies
/// every row at construction; kind 1 reads blocks of a server cursor. With in_hasLimit, moves stop at the
/// maximum row count. Every move goes to the next row; direction and offset are not examined.
template <ExecType KIND, bool BOOLS_AS_CHAR, bool HAS_LIMIT> class VUDParametericResultT final : public VUDResultSet
{
public:
    VUDParametericResultT(VUDClient& in_client, pg_result* in_result, Support::ILogger* in_log, bool in_describeOnly,
                          bool in_odbc3, std::int32_t in_executionNumber, std::uint64_t in_maxRows,
                          VUDResultColumnCache* in_columns = nullptr);
    ~VUDParametericResultT() override;

    /// True when the result now stands on a row. Kind 0 raises a server error met while reading the next row;
    /// kind 1 raises a failed block fetch ("VUDExecuteError"); either, and a lost connection, first closes the result
    /// and gives its execution up (AbandonCursor); in both, every move after a failed one raises "VUDConnectionDead"
    /// (08S01) on a broken connection, else "VUDCursorFetchFailed" (24000). Kind 1 raises "VUDCursorClosedByRollback"
    /// (24000) once a rollback closed its cursor (EndClosedCursor), and fetches nothing more. Kinds 0 and 1 wait at
    /// most the query time-out for what a move reads (a limit per move): past it the statement is cancelled and the
    /// move raises HYT00, "VUDQueryTimeoutConnectionClosed" with the connection given up when the server answered
    /// nothing. A failure while the later results are read is filed in the results list instead.
    bool Move(DSI::DSIDirection in_direction, long in_offset) override;

    /// Fills the value from the current row's cell, whole or the piece from in_offset of at most in_maxSize bytes
    /// (-1: the rest); true when more remains. A NULL cell sets the NULL flag and gives false.
    bool RetrieveData(std::uint16_t in_column, Support::SqlData* io_data, long in_offset, long in_maxSize) override;

    /// The same, answering with the bytes of the cell from the offset on (the piece included) when more remains: a
    /// cell's text is all here, so its length is known (RETRIEVE_NO_TOTAL is never the answer).
    long RetrieveData(std::uint16_t in_column, Support::SqlData& io_data, std::uint64_t in_offset,
                      long in_maxSize) override;

    /// Kinds 2 and 3: accepts the 0-based bound columns unless the set is empty or the result has a binary column,
    /// making a builder per column and a new pool of min(columns, processors) workers. Kinds 0 and 1 refuse.
    bool IsBulkFetchSupported(std::set<std::uint32_t>& io_columns) override;

    /// Delivers up to in_rowCount rows of the accepted columns, one processor each, after the rows handed out so
    /// far, and returns the rows delivered (0: none left). Kind 2 reads on to its later results once its rows end.
    /// A builder's or processor's failure is raised here after the whole block has ended; no count changes then.
    unsigned long BulkFetch(unsigned long in_rowCount, const std::vector<DSI::IBulkProcessor*>& in_processors) override;

protected:
    /// Ends the use of the rows: kind 1 closes the server cursor (and commits the transaction the executor
    /// began); the others mark a result closed before its end; kind 0 then reads and drops the rest of its own
    /// statement's rows; kinds 0 and 2 read the later statements' results on into the results list for
    /// SQLMoreResults, as at the end of the rows. Finishes the execution unless a later result set carries it on:
    /// nothing of it stays on the connection once the lock is given back. Kinds 0 and 1 read under the query time-out.
    /// Kind 1 raises the close's failure (08S01) when the connection went with the transaction the executor began:
    /// the statement's work was never committed.
    void DoCloseCursor() override;

private:
    /// The move itself: the next row of the kind.
    bool Advance();

    /// RetrieveData's work, inline in both of its forms; out_remaining (when given) gets the bytes from the offset on
    /// of a character or binary cell.
    [[gnu::always_inline]] inline bool RetrieveCell(std::uint16_t in_column, Support::SqlData* io_data, long in_offset,
                                                    long in_maxSize, long* out_remaining);

    template <bool FIRST> bool DoMove();
    bool MoveWholeResult(bool in_first);
    bool MoveSingleRow();
    void DrainStatementRows();
    bool MoveCopiedRows();
    bool MoveCursor();
    /// The next block of a server cursor, under the statement's query time-out: the one requested while the current
    /// block was read, else fetched now.
    bool FetchNextBlock();
    /// Once per block, as it becomes current and no requested block is left to read: a full block may have a next
    /// one, which is requested at once (the current block is taken over from the client first), so that the server
    /// and the network work on it while the application reads this one. A short block is the last, and no block is
    /// requested at or beyond the row limit. For the first blocks each request is one fetch, so the fetches sent are
    /// those that fetching at each block's end would send; a cursor read on beyond them is being read to its end,
    /// and each request then asks for twice the blocks of the last (see RequestedBlocks), so that the server works
    /// ahead by several blocks, within a bound on their bytes. The fetches of one request go in one text; those that
    /// the rows' end makes empty are read away when the cursor closes.
    void RequestNextBlock();
    /// The blocks the next request asks for: 1 while fewer than SINGLE_FETCH_BLOCKS blocks were handed out, then
    /// twice the last request's, at most MAX_BLOCKS_IN_FLIGHT and at most what BYTES_IN_FLIGHT holds of blocks the
    /// size of the current one.
    std::uint32_t RequestedBlocks() const;
    /// After a failed read: the result closed with no rows left, the driver's own transaction ended while the
    /// connection can still end it, the execution's pending results read away and its lock given back. Never throws.
    void AbandonCursor() noexcept;
    void HandleLastRow();
    /// Completes the last block's fetch and closes the server cursor (with the commit when the executor began the
    /// transaction and no command of the session ended it since). Sends nothing for a cursor a rollback removed, only
    /// the close for one it closed that the server kept. False when that failed: the rows were all delivered and the
    /// failure is told as a warning, but the connection may hold what the failed exchange left; when the connection
    /// went with the transaction the executor began (the statement's work uncommitted), out_workLost holds the
    /// failure instead, for the close to raise.
    bool CloseServerCursor(std::exception_ptr& out_workLost);
    /// A rollback closed the cursor while the end of the transaction could not close it (its statement was inside a
    /// call): the cursor is closed as at its end (the close sent only where the server kept the cursor), its
    /// execution gives the connection back, and this and every later move raise "VUDCursorClosedByRollback"
    /// (24000): the rows do not outlive the rollback.
    [[noreturn]] void EndClosedCursor();

    /// NextResultSet with the client's limit set to this result's for its duration (instances with a limit);
    /// nothing once the later results were read.
    void NextResultUnderLimit();
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
