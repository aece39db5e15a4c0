// IResult: one result of an execution, a result set or a row count; the defaults of its operations.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

namespace Ovrin
{
namespace Support
{
class SqlData;
}

namespace DSI
{
class ExecutedSQLInfo;
class IBulkProcessor;
class IColumns;

/// What a result is.
enum DSIResultType : std::int32_t
{
    DSI_ROWCOUNT = 0,
    DSI_RESULTSET = 1
};

/// The cursor types a result set may be asked for; only forward-only is offered by the simple result set.
enum DSICursorType : std::int32_t
{
    DSI_FORWARD_ONLY = 0
};

/// The directions of Move; only next is offered by the simple result set.
enum DSIDirection : std::int32_t
{
    DSI_DIR_NEXT = 2
};

/// A row count that is not known.
constexpr std::uint64_t ROW_COUNT_UNKNOWN = ~std::uint64_t(0);

/// -1: retrieve all data; -4 (SQL_NO_TOTAL): more data of unknown total.
constexpr long RETRIEVE_ALL_DATA = -1;
constexpr long RETRIEVE_NO_TOTAL = -4;

/// Column numbers count from 0.
class IResult
{
public:
    virtual ~IResult();

    /// Fetches up to the rowset size into the processors; the rows fetched.
    virtual unsigned long BulkFetch(unsigned long in_rowsetSize, const std::vector<IBulkProcessor*>& in_processors) = 0;
    virtual void CloseCursor() = 0;
    virtual void SetDataNeeded(std::uint16_t in_column, bool in_dataNeeded) = 0;
    virtual bool GetDataNeeded(std::uint16_t in_column) = 0;

    /// Delivers the cell from a byte offset, at most in_maxSize bytes (RETRIEVE_ALL_DATA: all); true when data
    /// remains. The default raises the assertion exception "Not implemented!".
    virtual bool RetrieveData(std::uint16_t in_column, Support::SqlData* io_data, long in_offset, long in_maxSize);

    /// The same through the pointer form: RETRIEVE_NO_TOTAL when data remains, else the cell's length (0 for
    /// NULL). An offset beyond the signed range raises the number-cast exception.
    virtual long RetrieveData(std::uint16_t in_column, Support::SqlData& io_data, std::uint64_t in_offset,
                              long in_maxSize);
    virtual void MarkCell(std::uint16_t in_column) = 0;
    virtual DSIResultType GetResultType() = 0;
    virtual bool HasRowCount() = 0;

    /// ROW_COUNT_UNKNOWN when not known. The default throws InvalidOperationException.
    virtual std::uint64_t GetRowCount();

    /// False without a known row count; the default asks HasRowCount and the plain form.
    virtual bool GetRowCount(std::uint64_t& out_rowCount);

    /// Null for a row count (not owned by the caller).
    virtual IColumns* GetSelectColumns() = 0;
    virtual bool IsBulkFetchSupported(std::set<std::uint32_t>& io_options) = 0;
    virtual void SetCursorType(DSICursorType in_cursorType) = 0;
    virtual void SetFetchRowsetSize(unsigned long in_rowsetSize) = 0;

    /// True when positioned on a row.
    virtual bool Move(DSIDirection in_direction, long in_offset) = 0;

    /// The default: ExecutedSQLInfo::UNKNOWN_STATEMENT.
    virtual const ExecutedSQLInfo& GetExecutedSQLInfo() const;
};
} // namespace DSI
} // namespace Ovrin
