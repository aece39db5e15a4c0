// MemResultSet: a result set of the in-memory test driver over stored or generated rows: cells delivered in pieces
// with their lengths, the error or warning a command asks for at a row, and bulk fetch of column segments, with the
// bulk processors run on worker threads when the connection asks for them.
#pragma once

#include "DSI/Client/DSISimpleResultSet.h"
#include "MemColumns.h"
#include "MemCommand.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Ovrin
{
namespace Support
{
struct DataLengthColumn;
}

namespace DSI
{
class DSIResultSetColumns;
}

namespace MemoryDriver
{
class MemBulkWorkers;
class MemStatement;

/// Rows of bulk fetches go to the processors in segments of at most this many rows.
constexpr std::uint64_t MEM_BULK_SEGMENT_ROWS = 64;

class MemResultSet : public DSI::DSISimpleResultSet
{
public:
    /// in_rowEvent: the error or warning of AT ROW k (MemEventPlace::NONE for none).
    MemResultSet(MemStatement& in_statement, const std::vector<MemColumnSpec>& in_columns,
                 std::shared_ptr<const MemRows> in_rows, const MemEvent& in_rowEvent);
    ~MemResultSet() override;

    DSI::IColumns* GetSelectColumns() override;
    bool HasRowCount() override { return false; }

    /// The cell of the current row from the byte offset, at most in_maxSize bytes (-1: all). Character cells go
    /// through DSITypeUtilities::OutputConvertedStringData (the bytes left from the offset, or SQL_NO_TOTAL when the
    /// value is converted and more remains); binary cells give the bytes left from the offset; fixed-size cells
    /// their whole value; NULL 0. Off a row the assertion exception is raised.
    long RetrieveData(std::uint16_t in_column, Support::SqlData& io_data, std::uint64_t in_offset,
                      long in_maxSize) override;

    /// The same; true when data remains beyond the piece.
    bool RetrieveData(std::uint16_t in_column, Support::SqlData* io_data, long in_offset, long in_maxSize) override;

    /// True when the connection's "BulkFetch" switch is on and every column asked for exists.
    bool IsBulkFetchSupported(std::set<std::uint32_t>& io_options) override;

protected:
    void DoCloseCursor() override;

    /// The row event fires when its row is reached: a warning is posted to the statement's listener, an error thrown.
    bool MoveToNextRow() override;

    /// Up to the rowset size from the current row, in segments of MEM_BULK_SEGMENT_ROWS per processor, the
    /// processors run on the calling thread or, with the "BulkThreads" switch, on workers. Rows before a row with an
    /// error event are delivered first; the next call throws the error.
    unsigned long DoBulkFetch(unsigned long in_rowsetSize,
                              const std::vector<DSI::IBulkProcessor*>& in_processors) override;

private:
    /// A column's segments for rows [in_first, in_first + in_count).
    struct ColumnSegments;

    void FireRowEvent(std::uint64_t in_row);
    void BuildSegments(std::uint16_t in_column, std::uint64_t in_first, std::uint64_t in_count,
                       ColumnSegments& io_segments);

    MemStatement& m_statement;
    std::unique_ptr<DSI::DSIResultSetColumns> m_columns;
    std::vector<MemColumnSpec> m_specs;
    std::vector<Support::TDWType> m_types;
    std::vector<Support::EncodingType> m_columnEncodings; // the encodings of the columns' descriptions
    std::shared_ptr<const MemRows> m_rows;
    MemEvent m_rowEvent;
    std::vector<std::vector<unsigned char>> m_scratch;       // per column: a generated cell of RetrieveData
    std::vector<MemCell> m_cells;                            // per column: the cell RetrieveData read last,
    std::vector<std::uint64_t> m_cellRows;                   // and its row: the pieces of a value reuse it
    std::vector<std::unique_ptr<ColumnSegments>> m_segments; // per column, reused by every bulk fetch
    std::unique_ptr<MemBulkWorkers> m_workers;
};
} // namespace MemoryDriver
} // namespace Ovrin
