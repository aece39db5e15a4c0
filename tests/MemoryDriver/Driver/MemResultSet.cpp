// MemResultSet: cells, row events and bulk fetch of the in-memory test driver's result sets.
#include "MemResultSet.h"

#include "DSI/Client/DSIResultSetColumns.h"
#include "DSI/Client/IBulkProcessor.h"
#include "DSI/DSITypeUtilities.h"
#include "MemBulkWorkers.h"
#include "MemConnection.h"
#include "MemMessageKeys.h"
#include "MemStatement.h"
#include "Support/Assertions.h"
#include "Support/ErrorException.h"
#include "Support/IWarningListener.h"
#include "Support/ovrin_throw.h"
#include "Support/ovrin_wstring.h"
#include "TypedDataWrapper/ColumnSegments.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

namespace Ovrin
{
namespace MemoryDriver
{
using namespace Support;

// The memory behind one column's bulk fetch, kept from fetch to fetch so that its buffers are
// reused. The segments hold plain pointers into the other vectors, so none of those may grow or be
// refilled while a processor still reads them; the next BuildSegments for the column replaces the
// content.
struct MemResultSet::ColumnSegments
{
    std::vector<unsigned char> bytes;    // generated values, one slot of the scratch capacity per row
    std::vector<std::int64_t> lengths;   // the lengths of fixed-row-size segments
    std::vector<DataLengthColumn> cells; // the rows of data-length segments
    std::vector<std::string> converted;  // character values in the column's encoding
    std::vector<FixedRowSizeColumnSegment> fixedSegments;
    std::vector<DataLengthColumnSegment> dataSegments;
    std::vector<const AbstractColumnSegment*> segments; // in row order
};

namespace
{
/// Character bytes in another encoding: UTF-16LE or a one-byte encoding.
std::string Reencode(const MemCell& in_cell, EncodingType in_from, EncodingType in_to)
{
    // The text goes through the library's wide string in both cases. For UTF-16LE its buffer is
    // copied by byte length, not by character count, so the result's size can be used directly as
    // the cell's length.
    const ovrin_wstring text(in_cell.data, static_cast<int>(in_cell.length), in_from);
    if (ENC_UTF_16LE == in_to)
        return std::string(reinterpret_cast<const char*>(text.GetConstBuffer()),
                           static_cast<std::size_t>(text.GetLengthInBytes()));
    return text.GetAsAnsiString(in_to);
}
} // namespace

// UINT64_MAX in m_cellRows stands for "no row read yet", so the first read of each column fetches
// its cell. The body uses m_rows because in_rows has been moved from by then.
MemResultSet::MemResultSet(MemStatement& in_statement, const std::vector<MemColumnSpec>& in_columns,
                           std::shared_ptr<const MemRows> in_rows, const MemEvent& in_rowEvent)
    : m_statement(in_statement), m_columns(MakeColumns(in_statement.GetMemConnection(), in_columns)),
      m_specs(in_columns), m_rows(std::move(in_rows)), m_rowEvent(in_rowEvent), m_scratch(in_columns.size()),
      m_cells(in_columns.size()), m_cellRows(in_columns.size(), UINT64_MAX), m_segments(in_columns.size())
{
    for (std::uint16_t column = 0; column < m_columns->GetColumnCount(); ++column)
    {
        const SqlTypeMetadata* metadata = m_columns->GetColumn(column)->GetMetadata();
        m_types.push_back(metadata->GetTDWType());
        m_columnEncodings.push_back(metadata->GetEncoding());
        // GetCell writes a generated value into this buffer, so it needs the full capacity before
        // the first read.
        m_scratch[column].resize(m_rows->GetScratchCapacity(column));
    }
    m_statement.GetMemConnection().NoteBulkFailureColumns(*m_columns);
}

MemResultSet::~MemResultSet()
{
    // Undoes the registration made in the constructor. It runs before the members are destroyed,
    // so m_columns still exists, and the connection must outlive the result set.
    m_statement.GetMemConnection().ForgetBulkFailureColumns(*m_columns);
}

DSI::IColumns* MemResultSet::GetSelectColumns()
{
    return m_columns.get();
}

long MemResultSet::RetrieveData(std::uint16_t in_column, SqlData& io_data, std::uint64_t in_offset, long in_maxSize)
{
    m_statement.NoteCall("RetrieveData");
    OVRIN_ASSERT(in_column < m_specs.size());
    OVRIN_ASSERT_MSG(GetCurrentRow() < m_rows->GetRowCount(), "%s", "a cell is read on a row");
    // A value read in pieces is made once per row, not once per piece.
    if (m_cellRows[in_column] != GetCurrentRow())
    {
        m_cells[in_column] = m_rows->GetCell(GetCurrentRow(), in_column, m_scratch[in_column].data());
        m_cellRows[in_column] = GetCurrentRow();
    }
    const MemCell cell = m_cells[in_column];
    const SqlTypeMetadata* metadata = m_columns->GetColumn(in_column)->GetMetadata();
    // Comes before the test for null, so a null character cell also goes through the conversion
    // call, which receives the value's encoding and the offset.
    if (metadata->IsAnyCharacterType())
    {
        return static_cast<long>(DSI::DSITypeUtilities::OutputConvertedStringData(
            cell.data, cell.length, m_specs[in_column].valueEncoding, io_data, in_offset, in_maxSize));
    }
    if (!cell.data)
    {
        io_data.SetNull(true);
        return 0;
    }
    io_data.SetNull(false);
    if (metadata->IsBinaryType())
    {
        // The result is what was left from the offset on, not what was copied. With 10 bytes,
        // offset 4 and a maximum of 4, remaining is 6, 4 bytes are copied and 6 is returned. An
        // offset at or past the end gives 0, and a maximum of -1 means no limit.
        const std::uint64_t remaining = in_offset < cell.length ? cell.length - in_offset : 0;
        const std::uint64_t piece =
            -1 == in_maxSize ? remaining : std::min<std::uint64_t>(remaining, static_cast<std::uint64_t>(in_maxSize));
        io_data.SetLength(static_cast<unsigned int>(piece));
        if (piece)
            std::memcpy(io_data.GetBuffer(), cell.data + in_offset, piece);
        return static_cast<long>(remaining);
    }
    // Fixed-size values are delivered whole: offset and maximum size play no part, and the
    // holder's length bounds the copy.
    std::memcpy(io_data.GetBuffer(), cell.data, std::min<std::uint64_t>(cell.length, io_data.GetLength()));
    return static_cast<long>(cell.length);
}

bool MemResultSet::RetrieveData(std::uint16_t in_column, SqlData* io_data, long in_offset, long in_maxSize)
{
    OVRIN_ASSERT(io_data);
    const long result = RetrieveData(in_column, *io_data, static_cast<std::uint64_t>(in_offset), in_maxSize);
    if (io_data->IsNull())
        return false;
    // True means that more data follows. A binary read that returns 6 and delivered 4 bytes gives
    // true; the next one, at offset 8, returns 2 with 2 delivered and gives false. The "no total"
    // answer is tested first because it is a marker, not a length.
    return DSI::RETRIEVE_NO_TOTAL == result || static_cast<std::uint64_t>(result) > io_data->GetLength();
}

bool MemResultSet::IsBulkFetchSupported(std::set<std::uint32_t>& io_options)
{
    // Counted before the switch is looked at, so a refused question is noted as well.
    m_statement.GetMemConnection().NoteBulkFetchQuestion();
    if (!m_statement.GetMemConnection().GetSettings().bulkFetch)
        return false;
    // The options are taken as column numbers from 0. An empty set passes.
    return std::all_of(io_options.begin(), io_options.end(),
                       [this](std::uint32_t in_column) { return in_column < m_specs.size(); });
}

void MemResultSet::DoCloseCursor()
{
    m_statement.NoteCall("CloseCursor");
}

void MemResultSet::FireRowEvent(std::uint64_t in_row)
{
    // Event rows count from 1, while GetCurrentRow() counts from 0, so callers convert before they
    // ask.
    if (MemEventPlace::ROW != m_rowEvent.place || in_row != m_rowEvent.index)
        return;
    if (m_rowEvent.isError)
    {
        OVRIN_THROW(ErrorException(m_rowEvent.state, MEMORY_DRIVER_COMPONENT, Msg::MemoryDriver::MemCommandError,
                                   MakeMessageParams(Msg::MemoryDriver::MemCommandError, m_rowEvent.text),
                                   static_cast<long>(in_row), -1));
    }
    if (IWarningListener* listener = m_statement.GetWarningListener())
    {
        listener->PostWarning(m_rowEvent.state, MEMORY_DRIVER_COMPONENT, Msg::MemoryDriver::MemCommandWarning,
                              MakeMessageParams(Msg::MemoryDriver::MemCommandWarning, m_rowEvent.text),
                              static_cast<long>(in_row), -1);
    }
}

bool MemResultSet::MoveToNextRow()
{
    m_statement.NoteCall("MoveToNextRow");
    const std::uint64_t row = GetCurrentRow();
    if (row >= m_rows->GetRowCount())
        return false;
    // With three rows, a current row of 2 fires the event of row 3, and a current row of 3 has
    // already returned false. An error event throws here, so the move is not reported as done.
    FireRowEvent(row + 1);
    return true;
}

void MemResultSet::BuildSegments(std::uint16_t in_column, std::uint64_t in_first, std::uint64_t in_count,
                                 ColumnSegments& io_segments)
{
    const std::size_t capacity = m_rows->GetScratchCapacity(in_column);
    const bool fixedSize = 0 != GetTDWImageSize(m_types[in_column]);
    // Only grows, so a smaller fetch after a large one reuses the memory.
    if (io_segments.bytes.size() < in_count * capacity)
        io_segments.bytes.resize(in_count * capacity);
    io_segments.fixedSegments.clear();
    io_segments.dataSegments.clear();
    io_segments.segments.clear();
    // A capacity of 0 means there are no slots to lay values out in, so such columns take the
    // route below, where each row has its own pointer.
    if (capacity && fixedSize)
    {
        // Generated fixed-size values: one slot per row at a fixed stride.
        io_segments.lengths.resize(in_count);
        for (std::uint64_t i = 0; i < in_count; ++i)
        {
            // The segment reads the slot itself, so GetCell has to put the value at the start of
            // the memory it is given; the returned pointer only tells null from not null here.
            const MemCell cell = m_rows->GetCell(in_first + i, in_column, io_segments.bytes.data() + i * capacity);
            io_segments.lengths[i] = cell.data ? static_cast<std::int64_t>(cell.length) : COLUMN_SEGMENT_NULL_LENGTH;
        }
        for (std::uint64_t start = 0; start < in_count; start += MEM_BULK_SEGMENT_ROWS)
        {
            FixedRowSizeColumnSegment segment;
            segment.kind = COLUMN_SEGMENT_FIXED_ROW_SIZE;
            segment.rowCount = std::min(MEM_BULK_SEGMENT_ROWS, in_count - start);
            segment.data = io_segments.bytes.data() + start * capacity;
            segment.dataStride = static_cast<std::int64_t>(capacity);
            segment.lengths = io_segments.lengths.data() + start;
            segment.lengthStride = sizeof(std::int64_t);
            io_segments.fixedSegments.push_back(segment);
        }
        // A separate loop because push_back may move the elements: addresses taken while
        // fixedSegments was still growing could dangle. The same holds for dataSegments below.
        for (const FixedRowSizeColumnSegment& segment : io_segments.fixedSegments)
            io_segments.segments.push_back(&segment);
        return;
    }
    const bool character = m_columns->GetColumn(in_column)->GetMetadata()->IsAnyCharacterType();
    const EncodingType valueEncoding = m_specs[in_column].valueEncoding;
    const EncodingType columnEncoding = m_columnEncodings[in_column];
    io_segments.cells.resize(in_count);
    // Sized before the loop, since the rows keep pointers into these strings, and short strings
    // may store their characters inside the object that a reallocation would move.
    io_segments.converted.resize(in_count);
    for (std::uint64_t i = 0; i < in_count; ++i)
    {
        const MemCell cell =
            m_rows->GetCell(in_first + i, in_column, capacity ? io_segments.bytes.data() + i * capacity : nullptr);
        DataLengthColumn& row = io_segments.cells[i];
        if (!cell.data)
        {
            // Also clears what an earlier fetch left in this entry.
            row = DataLengthColumn();
        }
        else if (character && valueEncoding != columnEncoding)
        {
            io_segments.converted[i] = Reencode(cell, valueEncoding, columnEncoding);
            row.data = io_segments.converted[i].data();
            row.length = static_cast<std::int64_t>(io_segments.converted[i].size());
        }
        else
        {
            // Nothing is copied: the pointer leads into the row source or into this row's slot,
            // and must stay valid until the processors have run.
            row.data = cell.data;
            row.length = static_cast<std::int64_t>(cell.length);
        }
    }
    for (std::uint64_t start = 0; start < in_count; start += MEM_BULK_SEGMENT_ROWS)
    {
        DataLengthColumnSegment segment;
        segment.kind = COLUMN_SEGMENT_DATA_LENGTH;
        segment.rowCount = std::min(MEM_BULK_SEGMENT_ROWS, in_count - start);
        segment.columns = io_segments.cells.data() + start;
        io_segments.dataSegments.push_back(segment);
    }
    for (const DataLengthColumnSegment& segment : io_segments.dataSegments)
        io_segments.segments.push_back(&segment);
}

unsigned long MemResultSet::DoBulkFetch(unsigned long in_rowsetSize,
                                        const std::vector<DSI::IBulkProcessor*>& in_processors)
{
    m_statement.NoteCall("BulkFetch");
    const std::uint64_t first = GetCurrentRow();
    const std::uint64_t total = m_rows->GetRowCount();
    if (first >= total || 0 == in_rowsetSize)
        return 0;
    std::uint64_t count = std::min<std::uint64_t>(in_rowsetSize, total - first);
    // The fetch covers rows first + 1 to first + count, counted from 1. With first 10 and count 5,
    // an error at row 13 cuts the count to 2, so rows 11 and 12 are delivered. A fetch that then
    // starts at 12 finds the error on its first row and throws. A warning is posted at once and
    // the rowset stays whole.
    if (MemEventPlace::ROW == m_rowEvent.place && m_rowEvent.index > first && m_rowEvent.index <= first + count)
    {
        if (m_rowEvent.isError && m_rowEvent.index > first + 1)
            count = m_rowEvent.index - first - 1; // the rows before the failing one, then the failure
        else
            FireRowEvent(m_rowEvent.index);
    }

    std::vector<std::function<void()>> tasks;
    for (DSI::IBulkProcessor* processor : in_processors)
    {
        const std::uint16_t column = processor->GetColumnIndex();
        OVRIN_ASSERT(column < m_specs.size());
        if (!m_segments[column])
            m_segments[column].reset(new ColumnSegments());
        ColumnSegments& segments = *m_segments[column];
        // All cells are read here, on the calling thread, before any task starts; the tasks only
        // hand finished segments to their processors.
        BuildSegments(column, first, count, segments);
        tasks.emplace_back(
            [processor, &segments]
            {
                for (const AbstractColumnSegment* segment : segments.segments)
                    processor->Process(*segment);
            });
    }
    const long threads = m_statement.GetMemConnection().GetSettings().bulkThreads;
    // Without worker threads the columns are processed one after another in the order of the
    // processors.
    if (threads <= 0)
    {
        for (std::function<void()>& task : tasks)
            task();
        return static_cast<unsigned long>(count);
    }
    if (!m_workers)
    {
        // hardware_concurrency() may return 0 when the number is unknown, hence the minimum of 1.
        // A setting of 8 on a machine with 4 cores gives 4 workers. The pool is made at the first
        // fetch that needs it and keeps its size for the life of the result set.
        const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
        m_workers.reset(new MemBulkWorkers(std::min<std::size_t>(static_cast<std::size_t>(threads), cores)));
    }
    // The tasks are local and refer to buffers the next fetch rebuilds, so this relies on Run
    // having finished them all when it returns.
    m_workers->Run(tasks);
    return static_cast<unsigned long>(count);
}
} // namespace MemoryDriver
} // namespace Ovrin
