// ForwardOnlyCursor: the cursor of every result set: positions the result forward (with the row limit and the
// emulated scroll orientations), fetches rowsets in bulk or row by row, fills row statuses and rows fetched, and
// posts string truncations in batches.
#pragma once

#include "ODBC/Cursor/Cursor.h"
#include "ODBC/ODBCDiagnostics/DiagManager.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Ovrin
{
namespace DSI
{
class IBulkProcessor;
}

namespace ODBC
{
class SqlToCBulkConverterWrapper;

/// Used under its statement's lock; the data store may run the bulk processors' Process on worker threads during
/// BulkFetch, and waits for them before BulkFetch returns.
class ForwardOnlyCursor : public Cursor
{
public:
    /// At most this many truncated cells of the per-row path are held before they are posted.
    static constexpr std::size_t TRUNCATION_BATCH = 100;

    /// Reads the strict orientation of the driver's semantics and the statement's row limit (DSI_STMT_MAX_ROWS, or
    /// the semantics' smaller row limit); sets the result's cursor type to forward only. in_restrictedRetrieval:
    /// SQLGetData reads only columns after the last bound one, in ascending order.
    ForwardOnlyCursor(DSI::IStatement& in_statement, DSI::IResult* in_result, DiagManager* in_diagMgr,
                      bool in_bookmarksRequested, bool in_restrictedRetrieval);
    ~ForwardOnlyCursor() override;

    /// 24000 "InvalidCursorPos" off a rowset.
    std::uint64_t GetCurrentRow() const override;

    /// Skips rows so that the next fetch starts at the orientation's target: only SQL_FETCH_RELATIVE and
    /// SQL_FETCH_ABSOLUTE forward beyond the current rowset, and only with strict orientation off; everything else
    /// HY106 "FetchTypeNotSupported".
    void PositionForEmulatedFetchOrientation(std::int16_t in_orientation, std::int64_t in_offset);

    /// Fetches the rowset through the bulk processors when bulk fetch is wanted and possible; false when the
    /// rowset is to be fetched row by row. in_offset is not used.
    bool FetchBulk(AppDescriptor& in_ard, std::int64_t in_offset, std::uint64_t in_rowsetSize,
                   std::uint16_t* out_rowStatus, std::uint64_t* out_rowsFetched, SQLRETURN& out_rc);

    /// Whether the last rowset went through the bulk processors.
    bool IsBulkInUse() const { return m_bulkInUse; }
    std::uint64_t GetRowsInRowset() const { return m_rowsInRowset; }
    std::uint64_t GetMaxRows() const { return m_maxRows; }

protected:
    SQLRETURN DoFetchRowset(std::int16_t in_orientation, std::int64_t in_offset, std::uint64_t in_rowsetSize,
                            AppDescriptor& in_ard, std::uint16_t* out_rowStatus,
                            std::uint64_t* out_rowsFetched) override;

    /// HY109 "InvalidCursorPos" with two or more rows in the rowset; then the base checks.
    void CheckForGetDataErrors(std::uint16_t in_column) override;

    void OnTruncation(std::uint64_t in_row, std::uint16_t in_column) override;
    void FlushTruncationWarnings() override;

private:
    /// Builds one processor per bound column; false (logged, not posted) when one cannot be built.
    bool BuildProcessors(AppDescriptor& in_ard);
    /// Skips rows of the result; the row limit does not apply.
    void Skip(std::uint64_t in_rows);
    void DestroyProcessors();

    std::array<DiagManager::CellCoordinate, TRUNCATION_BATCH> m_truncatedCells;
    std::uint64_t m_truncatedCellCount;
    std::vector<std::unique_ptr<SqlToCBulkConverterWrapper>> m_processors; // ascending column order
    std::vector<DSI::IBulkProcessor*> m_processorList;                     // the same, as BulkFetch takes them
    std::vector<AppDescriptorRecord*> m_processorRecords;                  // the bound record of each processor
    std::uint64_t m_currentRow;
    std::uint64_t m_maxRows;
    std::uint64_t m_rowsInRowset;
    bool m_bulkInUse;
    bool m_bulkNeedsRebuild;
    bool m_rowLimitFromSemantics;
    bool m_strictOrientation;
};
} // namespace ODBC
} // namespace Ovrin
