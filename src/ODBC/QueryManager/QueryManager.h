// QueryManager: the owner of a statement's current query, its results and its cursor.
#pragma once

#include "ODBC/Cursor/ForwardOnlyCursor.h"

#include <sql.h>

#include <cstdint>
#include <optional>

namespace Ovrin
{
namespace DSI
{
class IColumns;
class IResult;
} // namespace DSI

namespace ODBC
{
class QueryExecutor;
class IQueryStatement;

/// The statement owns its query manager and replaces it through Statement::ReplaceQueryManager. No lock of its own:
/// the statement's operations call it under the statement lock; CancelOperation comes under the cancel lock.
class QueryManager
{
public:
    /// Reads the rowset size the DSI statement holds (DSI_STMT_ROWSET_SIZE).
    explicit QueryManager(IQueryStatement& in_statement);
    /// Destroys a cursor still held.
    virtual ~QueryManager();

    QueryManager(const QueryManager&) = delete;
    QueryManager& operator=(const QueryManager&) = delete;

    /// The executor of an SQL query; a catalog query raises HY000 "NoQueryExecutor".
    virtual QueryExecutor& GetQueryExecutor() = 0;
    /// The statement is done with the results (SQLFreeStmt, closing the cursor); nothing by default.
    virtual void NotifyDoneWithResults();
    /// The result the cursor reads; null without one.
    virtual DSI::IResult* GetCurrentResult() = 0;
    /// Moves to the next result; false when there is none (the default).
    virtual bool MoveToNextResult();
    /// The number of parameter markers; 0 by default.
    virtual std::uint16_t GetNumParams();
    /// The columns the prepare described.
    virtual const DSI::IColumns* GetPrepareMetadata() = 0;

    /// Fetches a rowset, opening the cursor first when none is open; the rowset size reaches the DSI statement only
    /// when it differs from the last one this manager set.
    SQLRETURN FetchRowset(std::int16_t in_orientation, std::int64_t in_offset, std::uint64_t in_rowsetSize,
                          std::uint16_t* out_rowStatus, std::uint64_t* out_rowsFetched);

    /// Opens the cursor over the current result: HY000 "NoMoreDataToFetch" without one, HY000 "InvalidCursorType"
    /// unless SQL_ATTR_CURSOR_TYPE is forward only; a failure leaves no cursor. Asserts that none is open.
    void InitializeCursor();

    /// The first row of the current rowset; asserts that a cursor is open; 24000 off a rowset.
    std::uint64_t GetCursorRow();
    /// A cursor is open and stands on a rowset.
    bool IsCursorOnValidRow() const;
    /// Resets the statement's IRD (also without a cursor) and closes the cursor.
    void CloseCursor();
    bool HasCursor() const { return m_cursor.has_value(); }
    /// The open cursor, or null.
    ForwardOnlyCursor* GetCursor() { return m_cursor ? &*m_cursor : nullptr; }

    /// SQLCancel: in_cancelableFunctionRunning tells whether a cancelable function runs on another thread.
    void CancelOperation(bool in_cancelableFunctionRunning);

    /// The rowset size last handed to the DSI statement (or read from it at construction).
    std::uint64_t GetRowsetSize() const { return m_rowsetSize; }

protected:
    virtual void DoCancelOperation(bool in_cancelableFunctionRunning) = 0;

    std::optional<ForwardOnlyCursor> m_cursor;
    IQueryStatement& m_statement;
    std::uint64_t m_rowsetSize;
};
} // namespace ODBC
} // namespace Ovrin
