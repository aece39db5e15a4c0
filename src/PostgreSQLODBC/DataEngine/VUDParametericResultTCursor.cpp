// VUDParametericResultT's moves: how each kind walks its rows, fetches a server cursor's blocks, and closes.
#include "PostgreSQLODBC/DataEngine/VUDParametericResultT.h"

#include "DriverSupport/DSLogHelpers.h"
#include "PostgreSQLODBC/API/VUDClient.h"
#include "PostgreSQLODBC/Core/VUDSettings.h"
#include "PostgreSQLODBC/DataEngine/AutoResetMaxRows.h"
#include "PostgreSQLODBC/DataEngine/Internal/VUDParametericResultTInternal.h"
#include "PostgreSQLODBC/DataEngine/VUDCursorStatements.h"
#include "PostgreSQLODBC/VUDLogHelpers.h"
#include "PostgreSQLODBC/VUDMessageKeys.h"
#include "Support/ErrorException.h"
#include "Support/IWarningListener.h"
#include "Support/LocalizableString.h"
#include "Support/SQLState.h"
#include "Support/ovrin_throw.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace Ovrin
{
namespace PostgreSQLODBC
{
namespace
{
using Internal::RESULT_T_LOG_CLASS;

/// The rows per block of a cursor: the Fetch setting, 100 when below 1.
std::int32_t BlockSize(const VUDSettings& in_settings)
{
    return in_settings.m_fetchSize < 1 ? 100 : in_settings.m_fetchSize;
}

// A cursor's requests (RequestNextBlock): one fetch each until this many blocks were handed out; then requests of
// growing size, up to the blocks and the bytes of server text that may be in flight at once.
constexpr std::uint64_t SINGLE_FETCH_BLOCKS = 8;
constexpr std::uint32_t MAX_BLOCKS_IN_FLIGHT = 16;
constexpr std::uint64_t BYTES_IN_FLIGHT = 1024 * 1024;

/// The bytes of server text a block holds, with one byte a cell for its terminator.
std::uint64_t BlockTextBytes(const pg_result* in_block)
{
    const int rows = PQntuples(in_block);
    const int columns = PQnfields(in_block);
    pg_cell** cells = PQgetRowIter(in_block);
    std::uint64_t bytes = 0;
    for (int r = 0; r < rows; ++r)
    {
        for (int c = 0; c < columns; ++c)
            bytes += static_cast<std::uint64_t>(cells[r][c].len > 0 ? cells[r][c].len : 0) + 1;
    }
    return bytes;
}
} // namespace

template <ExecType KIND, bool BOOLS_AS_CHAR, bool HAS_LIMIT>
bool VUDParametericResultT<KIND, BOOLS_AS_CHAR, HAS_LIMIT>::Move(DSI::DSIDirection, long)
{
    if constexpr (KIND == EXEC_DECLARE_FETCH)
    {
        // A rollback closes cursors: one that came while the application was inside a call of this statement (the
        // end of the transaction left the statement alone) ends the rows as surely as one that closed the cursor.
        if (m_closedByRollback || (!m_closed && m_client->IsServerCursorClosed(m_executionNumber)))
            EndClosedCursor();
    }
    if constexpr (KIND == EXEC_SINGLE_ROW || KIND == EXEC_DECLARE_FETCH)
    {
        // A streamed result whose read failed lost the rows it had not delivered (the statement or the server
        // cursor ended with the failure, or the connection did): no later move reports that as their end. The
        // failed move read away what was left and gave the execution up, so a connection that died is known so.
        if (m_cursorFailed)
        {
            m_client->CheckConnectionStatus();
            OVRIN_THROW(Support::ErrorException(Support::DIAG_INVALID_CURSOR_STATE, VUD_ERROR,
                                                Msg::PostgreSQLODBC::VUDCursorFetchFailed));
        }
    }
    try
    {
        if constexpr (KIND == EXEC_SINGLE_ROW || KIND == EXEC_DECLARE_FETCH)
        {
            // The rows still stream from the server: a move waits for them at most the statement's query time-out, a
            // limit of its own, as a fetch call would (the limit ends before a failure is handled below).
            bool moved = false;
            m_client->RunWithTimeLimit(m_queryTimeout, [&] { moved = Advance(); });
            return moved;
        }
        else
            return Advance();
    }
    catch (...)
    {
        // A cursor a rollback closed meanwhile was closed as it was found so: nothing of it is left to give up.
        if (m_closedByRollback)
            throw;
        // The rows end with the failure; the connection goes back to the other statements before it is told.
        if constexpr (KIND == EXEC_SINGLE_ROW || KIND == EXEC_DECLARE_FETCH)
            m_cursorFailed = true;
        AbandonCursor();
        throw;
    }
}

template <ExecType KIND, bool BOOLS_AS_CHAR, bool HAS_LIMIT>
bool VUDParametericResultT<KIND, BOOLS_AS_CHAR, HAS_LIMIT>::Advance()
{
    const bool first = !m_started && m_consumedCount == 0 && m_bulkCount == 0;
    if (first)
    {
        m_started = true;
        m_position = 0;
    }
    else
        ++m_position;
    if constexpr (KIND == EXEC_WHOLE_RESULT)
    {
        if constexpr (HAS_LIMIT)
            return first ? DoMove<true>() : DoMove<false>();
        else
            return MoveWholeResult(first);
    }
    else if constexpr (KIND == EXEC_SINGLE_ROW)
    {
        if constexpr (HAS_LIMIT)
            return DoMove<false>();
        else
            return MoveSingleRow();
    }
    else if constexpr (KIND == EXEC_MULTIPLE_STATEMENTS)
        return MoveCopiedRows();
    else
        return first ? DoMove<true>() : DoMove<false>();
}

template <ExecType KIND, bool BOOLS_AS_CHAR, bool HAS_LIMIT>
template <bool FIRST>
bool VUDParametericResultT<KIND, BOOLS_AS_CHAR, HAS_LIMIT>::DoMove()
{
    if constexpr (KIND == EXEC_DECLARE_FETCH)
    {
        return MoveCursor();
    }
    else if constexpr (KIND == EXEC_SINGLE_ROW)
    {
        // The limit reached: read and drop the rest of the statement's rows, then walk on with the same limit.
        if (m_position >= m_maxRows)
        {
            if (!m_endOfResults)
            {
                pg_result* row = m_pgResult;
                while (m_client->MoveToNextRow(row, m_executionNumber))
                {
                }
                m_pgResult = nullptr;
            }
            NextResultUnderLimit();
            return false;
        }
        return MoveSingleRow();
    }
    else
    {
        // The position test comes before the closed test.
        if (m_position >= m_maxRows)
        {
            NextResultUnderLimit();
            return false;
        }
        return MoveWholeResult(FIRST);
    }
}

template <ExecType KIND, bool BOOLS_AS_CHAR, bool HAS_LIMIT>
bool VUDParametericResultT<KIND, BOOLS_AS_CHAR, HAS_LIMIT>::MoveWholeResult(bool in_first)
{
    if (m_closed)
        return false;
    m_currentRowIndex = m_position;
    if (m_position >= m_rowCount)
    {
        NextResultUnderLimit();
        return false;
    }
    if (in_first)
    {
        m_currentRow = *m_rowIter;
        m_consumedCount = 1;
        return true;
    }
    if (m_bulkCount != 0)
    {
        // After a bulk fetch the next row is the first one it did not deliver, counted from the result's first
        // row: moves made before the bulk fetch have stepped the iterator already.
        m_rowIter = PQgetRowIter(m_pgResult) + m_consumedCount;
        m_currentRow = *m_rowIter;
    }
    else
        m_currentRow = *++m_rowIter;
    ++m_consumedCount;
    return true;
}

template <ExecType KIND, bool BOOLS_AS_CHAR, bool HAS_LIMIT>
bool VUDParametericResultT<KIND, BOOLS_AS_CHAR, HAS_LIMIT>::MoveSingleRow()
{
    m_currentRowIndex = 0; // a single-row result holds its row at index 0
    if (m_firstRowServed)
    {
        if (!m_endOfResults && m_client->MoveToNextRow(m_pgResult, m_executionNumber))
            return true;
        NextResultUnderLimit();
        return false;
    }
    if (m_hasRows)
    {
        m_firstRowServed = true;
        return true;
    }
    NextResultUnderLimit();
    return false;
}

template <ExecType KIND, bool BOOLS_AS_CHAR, bool HAS_LIMIT>
bool VUDParametericResultT<KIND, BOOLS_AS_CHAR, HAS_LIMIT>::MoveCopiedRows()
{
    if constexpr (HAS_LIMIT)
    {
        if (m_position >= m_maxRows)
            return false;
    }
    if (m_closed)
        return false;
    m_currentRowIndex = m_position;
    if (m_position >= m_copiedRows.size())
        return false;
    m_consumedCount = m_position + 1; // a bulk fetch goes on after the rows handed out here
    return true;
}

template <ExecType KIND, bool BOOLS_AS_CHAR, bool HAS_LIMIT>
bool VUDParametericResultT<KIND, BOOLS_AS_CHAR, HAS_LIMIT>::MoveCursor()
{
    if constexpr (HAS_LIMIT)
    {
        if (m_position >= m_maxRows)
        {
            HandleLastRow();
            return false;
        }
    }
    if (m_closed)
        return false;
    if (!m_hasRows)
    {
        HandleLastRow();
        return false;
    }
    const auto blockSize = static_cast<std::uint64_t>(BlockSize(m_client->GetSettings()));
    m_currentRowIndex = m_position % blockSize;
    const auto blockRows = static_cast<std::uint64_t>(PQntuples(m_pgResult));
    if (m_currentRowIndex == 0 && m_position >= blockRows)
        return FetchNextBlock();
    if (m_currentRowIndex == 0)
    {
        m_blocksRead = 1;
        RequestNextBlock(); // the first block, which the execution fetched
    }
    if (blockRows >= blockSize || m_currentRowIndex != blockRows)
        return true;
    HandleLastRow(); // a short block whose rows have all been handed out
    return false;
}

template <ExecType KIND, bool BOOLS_AS_CHAR, bool HAS_LIMIT>
void VUDParametericResultT<KIND, BOOLS_AS_CHAR, HAS_LIMIT>::RequestNextBlock()
{
    if (m_blocksRequested != 0 || m_closed || m_pgResult == nullptr)
        return;
    const std::int32_t blockSize = BlockSize(m_client->GetSettings());
    if (PQntuples(m_pgResult) < blockSize)
        return;
    std::uint32_t count = RequestedBlocks();
    if constexpr (HAS_LIMIT)
    {
        const std::uint64_t nextStart = m_position - m_currentRowIndex + static_cast<std::uint64_t>(blockSize);
        if (nextStart >= m_maxRows)
            return;
        const std::uint64_t blocksLeft =
            (m_maxRows - nextStart + static_cast<std::uint64_t>(blockSize) - 1) / static_cast<std::uint64_t>(blockSize);
        count = static_cast<std::uint32_t>(std::min<std::uint64_t>(count, blocksLeft));
    }
    // The block becomes this result's own before the client reads on, and its fetch is completed first. A block
    // the client does not hold as its current result is left to the fetch at its end.
    if (m_ownedResult.Get() != m_pgResult)
    {
        if (!m_client->ReleaseCurrentResult(m_pgResult))
            return;
        m_ownedResult.Reset(m_pgResult);
    }
    // No fetch goes out once a rollback closed the cursor: the move that needs the block then says so.
    const VUDClient::ExchangeScope exchange(*m_client, m_executionNumber);
    if (m_client->GetServerCursorStanding(m_executionNumber) != VUDClient::CursorStanding::OPEN)
        return;
    pg_result* rest = nullptr;
    (void)m_client->MoveToNextRow(rest, m_executionNumber);
    try
    {
        std::vector<DSI::IParameterSource*> noParams;
        m_client->ExecuteDirect(VUDCursorStatements::NextFetches(blockSize, m_client->GetCursorName(), count), noParams,
                                m_executionNumber);
        m_blocksRequested = count;
        m_lastRequest = count;
    }
    catch (const Support::ErrorException&)
    {
        // Told when the block is needed, by fetching it then as without a request: this block's rows come first.
        OVRIN_ERROR_TRACE();
    }
}

template <ExecType KIND, bool BOOLS_AS_CHAR, bool HAS_LIMIT>
std::uint32_t VUDParametericResultT<KIND, BOOLS_AS_CHAR, HAS_LIMIT>::RequestedBlocks() const
{
    if (m_blocksRead < SINGLE_FETCH_BLOCKS)
        return 1;
    const std::uint64_t fitting = BYTES_IN_FLIGHT / std::max<std::uint64_t>(BlockTextBytes(m_pgResult), 1);
    const std::uint64_t count =
        std::min<std::uint64_t>({2 * static_cast<std::uint64_t>(m_lastRequest), MAX_BLOCKS_IN_FLIGHT, fitting});
    return static_cast<std::uint32_t>(std::max<std::uint64_t>(count, 1));
}

template <ExecType KIND, bool BOOLS_AS_CHAR, bool HAS_LIMIT>
bool VUDParametericResultT<KIND, BOOLS_AS_CHAR, HAS_LIMIT>::FetchNextBlock()
{
    const bool requested = m_blocksRequested != 0;
    // A block requested before a rollback came is the server's answer from before it; a fetch not sent yet goes out
    // only while no rollback closed the cursor, which the exchange held from the check to the send makes sure of.
    std::optional<VUDClient::ExchangeScope> exchange;
    if (!requested)
    {
        exchange.emplace(*m_client, m_executionNumber);
        if (m_client->GetServerCursorStanding(m_executionNumber) != VUDClient::CursorStanding::OPEN)
            EndClosedCursor();
    }
    if (requested)
        --m_blocksRequested;
    else
    {
        pg_result* previous = m_pgResult;
        (void)m_client->MoveToNextRow(previous, m_executionNumber); // completes the previous fetch
    }
    m_pgResult = nullptr;
    m_ownedResult.Reset();
    const std::string fetch =
        VUDCursorStatements::NextFetch(BlockSize(m_client->GetSettings()), m_client->GetCursorName());
    VUDResultSetPtr block;
    // A failure is given up by Move once the time limit has ended.
    m_client->RunWithTimeLimit(m_queryTimeout,
                               [&]
                               {
                                   if (!requested)
                                   {
                                       std::vector<DSI::IParameterSource*> noParams;
                                       m_client->ExecuteDirect(fetch, noParams, m_executionNumber);
                                   }
                                   block = m_client->GetNextResult(m_executionNumber);
                               });
    exchange.reset();
    if (!block)
    {
        HandleLastRow();
        return false;
    }
    m_pgResult = block->GetPGResult();
    const bool blockHasRows = PQntuples(m_pgResult) > 0;
    block.reset(); // the block itself stays with the client
    if (blockHasRows)
    {
        m_currentRowIndex = 0;
        ++m_blocksRead;
        RequestNextBlock();
        return true;
    }
    HandleLastRow();
    return false;
}

template <ExecType KIND, bool BOOLS_AS_CHAR, bool HAS_LIMIT>
void VUDParametericResultT<KIND, BOOLS_AS_CHAR, HAS_LIMIT>::AbandonCursor() noexcept
{
    // A failed read (a cancel, a time-out, a server error, a lost connection) is no end of the rows: the application
    // hears of it. A cursor is gone with the transaction the failure aborted; a transaction the driver began is ended
    // so the connection is usable again, unless the connection itself is gone. Either way the execution is given up:
    // another statement then runs, or hears that the connection is lost.
    OVRIN_ERROR_TRACE();
    m_closed = true;
    m_endOfResults = true;
    m_pgResult = nullptr; // the row or block the client still held is released with the pending results
    m_ownedResult.Reset();
    m_blocksRequested = 0;
    bool transactionEnded = false;
    (void)m_client->GetServerCursorStanding(m_executionNumber, &transactionEnded);
    m_client->ForgetServerCursor(m_executionNumber);
    if (m_closeRequiresCommit && !transactionEnded)
    {
        m_closeRequiresCommit = false;
        try
        {
            (void)m_client->ExecuteDirect("commit;", m_executionNumber, true);
        }
        catch (...)
        {
            OVRIN_ERROR_TRACE();
        }
    }
    m_client->AbandonExecution(m_executionNumber);
}

template <ExecType KIND, bool BOOLS_AS_CHAR, bool HAS_LIMIT>
void VUDParametericResultT<KIND, BOOLS_AS_CHAR, HAS_LIMIT>::HandleLastRow()
{
    DoCloseCursor();
}

template <ExecType KIND, bool BOOLS_AS_CHAR, bool HAS_LIMIT>
void VUDParametericResultT<KIND, BOOLS_AS_CHAR, HAS_LIMIT>::EndClosedCursor()
{
    if (!m_closedByRollback)
    {
        OVRIN_LOG_INFO(m_log, VUD_LOG_NAMESPACE, RESULT_T_LOG_CLASS, "Move", "%s",
                       "A rollback closed the cursor while its statement was inside a call: its rows end here");
        m_closedByRollback = true;
        DoCloseCursor();
    }
    OVRIN_THROW(Support::ErrorException(Support::DIAG_INVALID_CURSOR_STATE, VUD_ERROR,
                                        Msg::PostgreSQLODBC::VUDCursorClosedByRollback));
}

template <ExecType KIND, bool BOOLS_AS_CHAR, bool HAS_LIMIT>
void VUDParametericResultT<KIND, BOOLS_AS_CHAR, HAS_LIMIT>::NextResultUnderLimit()
{
    if (m_endOfResults)
        return;
    if constexpr (HAS_LIMIT)
    {
        AutoResetMaxRows reset(*m_client, m_executionNumber);
        m_client->SetMaxRows(m_maxRows);
        NextResultSet();
    }
    else
        NextResultSet();
}

template <ExecType KIND, bool BOOLS_AS_CHAR, bool HAS_LIMIT>
bool VUDParametericResultT<KIND, BOOLS_AS_CHAR, HAS_LIMIT>::CloseServerCursor(std::exception_ptr& out_workLost)
{
    try
    {
        // What the session's commands did to the cursor is read with the exchange held to the close: a rollback that
        // removed it leaves nothing to close, and a command that ended the transaction the driver began leaves none
        // to commit.
        const VUDClient::ExchangeScope exchange(*m_client, m_executionNumber);
        bool transactionEnded = false;
        const VUDClient::CursorStanding standing =
            m_client->GetServerCursorStanding(m_executionNumber, &transactionEnded);
        if (transactionEnded)
            m_closeRequiresCommit = false;
        if (m_blocksRequested != 0)
        {
            // The requested blocks are read and dropped: the rows end here.
            m_blocksRequested = 0;
            m_client->DiscardPendingResults(m_executionNumber);
        }
        else
        {
            pg_result* previous = m_pgResult;
            (void)m_client->MoveToNextRow(previous, m_executionNumber); // completes the last fetch
        }
        m_pgResult = nullptr;
        m_ownedResult.Reset();
        if (standing != VUDClient::CursorStanding::DROPPED)
        {
            const std::string close = VUDCursorStatements::Close(m_client->GetCursorName(), m_closeRequiresCommit);
            std::vector<DSI::IParameterSource*> noParams;
            m_client->ExecuteDirect(close, noParams, m_executionNumber);
            while (m_client->GetNextResult(m_executionNumber))
            {
            }
        }
        m_client->ForgetServerCursor(m_executionNumber);
        return true;
    }
    catch (const Support::ErrorException& in_error)
    {
        // The rows were all delivered; a failed close, and above all a failed commit of the transaction the
        // driver began, is told to the application as a warning rather than dropped. A cursor the server no longer
        // has (a rollback removed it with the transaction it was declared in) is closed already.
        OVRIN_ERROR_TRACE();
        m_pgResult = nullptr;
        m_ownedResult.Reset();
        m_client->ForgetServerCursor(m_executionNumber);
        // The transaction the driver began for the cursor went with the connection, uncommitted: what the statement
        // did on the server is gone, and the close says so as its error (the ends of transactions answer as for a
        // session lost while idle: that transaction was never the application's).
        if (m_closeRequiresCommit && m_client->GetTransactionStatus() == TRANS_UNKNOWN)
        {
            m_closeRequiresCommit = false;
            const std::vector<Support::LocalizableString>& reason =
                in_error.GetLocalizableDiagnostic().GetMessageParameters();
            out_workLost = std::make_exception_ptr(Support::ErrorException(
                Support::DIAG_COMM_LINK_FAILURE, VUD_ERROR, Msg::PostgreSQLODBC::VUDCursorWorkLost,
                Support::MakeMessageParams(Msg::PostgreSQLODBC::VUDCursorWorkLost,
                                           reason.empty() ? Support::ovrin_wstring(L"CONNECTION_BAD")
                                                          : reason.front().GetStringForLogging())));
            return false;
        }
        const bool removed = in_error.GetCustomState() == Support::SQLState(Support::DIAG_INVALID_CURSOR_NAME);
        if (m_warningListener != nullptr && !removed)
            m_warningListener->PostWarning(in_error, Support::DIAG_GENERAL_WARNING);
        // A failed close leaves the commit after it unsent: end the transaction the driver began all the same, while
        // the connection can.
        try
        {
            if (m_closeRequiresCommit && m_client->GetTransactionStatus() != TRANS_IDLE)
                (void)m_client->ExecuteDirect("commit;", m_executionNumber, true);
        }
        catch (const Support::ErrorException&)
        {
            OVRIN_ERROR_TRACE();
        }
        return false;
    }
}

template <ExecType KIND, bool BOOLS_AS_CHAR, bool HAS_LIMIT>
void VUDParametericResultT<KIND, BOOLS_AS_CHAR, HAS_LIMIT>::DoCloseCursor()
{
    m_started = false;
    DS_LOG_FUNCTION_ENTRANCE(m_log, VUD_LOG_NAMESPACE, RESULT_T_LOG_CLASS, "DoCloseCursor");
    // What the close of a stream reads (its rest, the end of a server cursor's fetch, the cursor's close) is bounded by
    // the query time-out as the moves are: a server that answers nothing loses the connection instead of holding the
    // close. Its failures are handled below, as any failure of the close.
    VUDClient::TimeLimit limit(*m_client, KIND == EXEC_SINGLE_ROW || KIND == EXEC_DECLARE_FETCH ? m_queryTimeout : 0);
    if constexpr (KIND == EXEC_DECLARE_FETCH)
    {
        if (!m_closed && !m_describeOnly)
        {
            m_closed = true;
            std::exception_ptr workLost;
            if (!CloseServerCursor(workLost))
            {
                // What the failed exchange left is read away with the lock given back: nothing of this cursor may
                // keep the connection from the next statement.
                m_endOfResults = true;
                m_client->AbandonExecution(m_executionNumber);
                if (workLost)
                    std::rethrow_exception(workLost);
                return;
            }
        }
    }
    if (!m_describeOnly && m_hasResultSet == 1 && !m_endOfResults)
    {
        m_closed = true;
        if constexpr (KIND == EXEC_SINGLE_ROW)
            DrainStatementRows();
        // The later statements' results are read on now, as at the end of the rows: up to the next result set, which
        // carries the execution on, and filed for SQLMoreResults. Left on the connection, they would lie in the way
        // of the next statement that the given-back connection lets in.
        if constexpr (KIND != EXEC_DECLARE_FETCH)
            NextResultUnderLimit();
    }
    if (!m_nextResultFound)
        m_client->FinishExecution(m_executionNumber);
}

template <ExecType KIND, bool BOOLS_AS_CHAR, bool HAS_LIMIT>
void VUDParametericResultT<KIND, BOOLS_AS_CHAR, HAS_LIMIT>::DrainStatementRows()
{
    // Only this statement's rows are read and dropped: the results of the later statements of the text are read on
    // by DoCloseCursor for SQLMoreResults (closing the statement's cursor discards them, in the executor's Reset). A
    // result made from the statement's closing row set has no row left to read.
    if (m_hasRows)
    {
        try
        {
            pg_result* row = m_pgResult;
            while (m_client->MoveToNextRow(row, m_executionNumber))
            {
            }
        }
        catch (const Support::ErrorException&)
        {
            // The server ended the statement with an error, which also ends the later ones.
            OVRIN_ERROR_TRACE();
            m_client->DiscardPendingResults(m_executionNumber);
        }
    }
    m_pgResult = nullptr;
}

// The members the class's other source and its table of virtual functions call, for every instance; the members they
// call are instantiated with them.
#define VUD_RESULT_INSTANCE(KIND, BOOLS_AS_CHAR, HAS_LIMIT)                                                            \
    template bool VUDParametericResultT<KIND, BOOLS_AS_CHAR, HAS_LIMIT>::Move(DSI::DSIDirection, long);                \
    template void VUDParametericResultT<KIND, BOOLS_AS_CHAR, HAS_LIMIT>::DoCloseCursor();                              \
    template void VUDParametericResultT<KIND, BOOLS_AS_CHAR, HAS_LIMIT>::NextResultUnderLimit();
#include "PostgreSQLODBC/DataEngine/VUDParametericResultTInstances.def"
} // namespace PostgreSQLODBC
} // namespace Ovrin
