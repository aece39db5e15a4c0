// ForwardOnlyCursor: positioning, the row limit, bulk and per-row rowsets, statuses and truncation batches.
#include "ODBC/Cursor/ForwardOnlyCursor.h"

#include "DSI/Client/IColumn.h"
#include "DSI/Client/IResult.h"
#include "DSI/DSIStmtPropertyKey.h"
#include "DSI/IConnection.h"
#include "DSI/IStatement.h"
#include "DSI/ODBCSemantics.h"
#include "ODBC/Cursor/SqlToCBulkConverterWrapper.h"
#include "ODBC/Descriptor/AppDescriptor.h"
#include "ODBC/DescriptorRecords/AppDescriptorRecord.h"
#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/ODBCDiagnostics/Exceptions/ODBCInternalException.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "Support/Assertions.h"
#include "Support/AttributeData.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/ovrin_throw.h"
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"

#include <sqlext.h>

#include <set>

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

namespace
{
/// A pointer moved by a byte offset; null stays null.
template <typename T> T* Shifted(T* in_pointer, std::int64_t in_offset)
{
    // The cast to unsigned char makes the offset count bytes, not elements: an offset of 8 moves
    // an int64 pointer by one element. Keeping null as null matters because shifting it would give
    // an address that no longer looks unbound.
    return in_pointer ? reinterpret_cast<T*>(reinterpret_cast<unsigned char*>(in_pointer) + in_offset) : nullptr;
}

/// The six buffer values of a bound record for the first row of a rowset.
struct BulkBuffers
{
    void* data;
    std::int64_t bufferLength;
    // Bytes from one row's value to the next, so row r (from 1) lies at data + (r - 1) *
    // dataStride.
    std::int64_t dataStride;
    std::int64_t* lengthPtr;
    std::int64_t* indicatorPtr;
    std::int64_t lengthIndicatorStride;
};

// Works from the captured bind offset, so DoFetchRowset must call CaptureBindOffset before this
// runs. All columns of a rowset then share one offset.
BulkBuffers BuffersOf(const AppDescriptorRecord& in_record, const AppDescriptor& in_ard)
{
    const SqlCTypeMetadata& metadata = in_record.GetMetadata();
    const std::int64_t bindOffset = in_ard.GetCapturedBindOffset();
    const std::int64_t elementSize = metadata.IsFixedLength() ? metadata.GetFixedLength() : metadata.GetOctetLength();
    const std::uint64_t bindType = in_ard.GetBindType();
    BulkBuffers buffers;
    buffers.data = Shifted(static_cast<unsigned char*>(in_record.GetDataPtr()), bindOffset);
    buffers.bufferLength = elementSize;
    // With column-wise binding the values are packed one element apart. Otherwise the bind type is
    // itself the row size in bytes: a bind type of 40 puts both the next value and the next length
    // 40 bytes further on.
    buffers.dataStride = SQL_BIND_BY_COLUMN == bindType ? elementSize : static_cast<std::int64_t>(bindType);
    buffers.lengthPtr = Shifted(in_record.GetOctetLengthPtr(), bindOffset);
    buffers.indicatorPtr = Shifted(in_record.GetIndicatorPtr(), bindOffset);
    buffers.lengthIndicatorStride = SQL_BIND_BY_COLUMN == bindType ? static_cast<std::int64_t>(sizeof(std::int64_t))
                                                                   : static_cast<std::int64_t>(bindType);
    return buffers;
}

// Fills the half-open, zero-based range from in_from up to but not including in_to. An empty range
// writes nothing, and a null array means the caller asked for no statuses.
void WriteStatuses(std::uint16_t* out_rowStatus, std::uint64_t in_from, std::uint64_t in_to, std::uint16_t in_status)
{
    if (!out_rowStatus)
        return;
    for (std::uint64_t i = in_from; i < in_to; ++i)
        out_rowStatus[i] = in_status;
}
} // namespace

// Starts with current row 0 and a rowset of one row. Each fetch adds the previous rowset's size to
// the current row, so the first fetch lands on row 1 without a special case; after 10 rows the
// next rowset starts at 1 + 10 = 11.
ForwardOnlyCursor::ForwardOnlyCursor(DSI::IStatement& in_statement, DSI::IResult* in_result, DiagManager* in_diagMgr,
                                     bool in_bookmarksRequested, bool in_restrictedRetrieval)
    : Cursor(in_statement, in_result, in_diagMgr, in_bookmarksRequested, in_restrictedRetrieval), m_truncatedCells(),
      m_truncatedCellCount(0), m_currentRow(0), m_maxRows(0), m_rowsInRowset(1), m_bulkInUse(false),
      m_bulkNeedsRebuild(true), m_rowLimitFromSemantics(false), m_strictOrientation(true)
{
    OVRIN_ASSERT_MSG(m_semantics, "!m_odbcSemantics.IsNull()");
    m_strictOrientation = m_semantics->StrictFowardOnlyCursorOrientation(*m_connection);
    m_result->SetCursorType(DSI::DSI_FORWARD_ONLY);
    if (AttributeData* maxRows = m_statement.GetProperty(DSI::DSI_STMT_MAX_ROWS))
        m_maxRows = maxRows->GetUIntNativeValue();
    const std::uint64_t limit = m_semantics->GetRowLimit(m_statement);
    // The lower of the two limits wins, and 0 means no limit. With 100 from the statement and 50
    // from the semantics the cursor stops at 50 and sets the flag; with 30 and 50 it keeps 30, and
    // OnRowLimitReached is not called.
    if (0 != limit && (0 == m_maxRows || m_maxRows > limit))
    {
        m_maxRows = limit;
        m_rowLimitFromSemantics = true;
    }
}

ForwardOnlyCursor::~ForwardOnlyCursor()
{
    DestroyProcessors();
}

void ForwardOnlyCursor::DestroyProcessors()
{
    // The list holds raw pointers to objects owned by m_processors, so it is emptied before the
    // owners are destroyed.
    m_processorList.clear();
    m_processorRecords.clear();
    m_processors.clear();
}

std::uint64_t ForwardOnlyCursor::GetCurrentRow() const
{
    // The row number has a meaning only while the cursor stands on a row; before the first fetch
    // or past the end this throws instead of returning a stale number.
    if (ON_ROW != m_location)
        OVRIN_THROW(ErrorException(DIAG_INVALID_CURSOR_STATE, ODBC_ERROR, Msg::ODBC::InvalidCursorPos, -1, -1));
    return m_currentRow;
}

void ForwardOnlyCursor::CheckForGetDataErrors(std::uint16_t in_column)
{
    // Single-cell retrieval needs an unambiguous current row, so a rowset of two or more rows is
    // refused before the column itself is checked.
    if (m_rowsInRowset >= 2)
        OVRIN_THROW(ErrorException(DIAG_INVALID_CURSOR_POS, ODBC_ERROR, Msg::ODBC::InvalidCursorPos, 0, in_column));
    CheckGetDataColumn(in_column);
}

void ForwardOnlyCursor::OnTruncation(std::uint64_t in_row, std::uint16_t in_column)
{
    // A full batch is posted only when another cell arrives, which frees the slots before the
    // store below. This keeps the index under TRUNCATION_BATCH; whatever is left over waits for
    // FlushTruncationWarnings.
    if (TRUNCATION_BATCH == m_truncatedCellCount)
    {
        m_diagMgr->PostTruncationWarnings(m_truncatedCells.data(), m_truncatedCellCount);
        m_truncatedCellCount = 0;
    }
    m_truncatedCells[m_truncatedCellCount++] = {static_cast<std::int64_t>(in_row), in_column};
}

void ForwardOnlyCursor::FlushTruncationWarnings()
{
    const std::uint64_t count = m_truncatedCellCount;
    // Reset before posting, so cells are not posted twice if posting throws. A second flush in the
    // same fetch finds a count of zero and does nothing.
    m_truncatedCellCount = 0;
    if (count)
        m_diagMgr->PostTruncationWarnings(m_truncatedCells.data(), count);
}

// Moves over in_rows rows and stops on the last one skipped, leaving a rowset size of 1 so that
// the next fetch starts on the row after it. From a rowset of rows 1 to 5, Skip(3) passes rows 6,
// 7 and 8 and the fetch starts at 9. Running out of rows is not an error here; the location
// records it, and DoFetchRowset then answers SQL_NO_DATA.
void ForwardOnlyCursor::Skip(std::uint64_t in_rows)
{
    if (0 == in_rows || AFTER_RESULT_SET == m_location)
        return;
    // Steps past the whole previous rowset, which accounts for the first of the skipped rows; the
    // loop below therefore counts from 1.
    m_currentRow += m_rowsInRowset;
    m_rowsInRowset = 1;
    if (!m_result->Move(DSI::DSI_DIR_NEXT, 0))
    {
        m_location = AFTER_RESULT_SET;
        return;
    }
    m_location = ON_ROW;
    for (std::uint64_t i = 1; i < in_rows; ++i)
    {
        ++m_currentRow;
        if (!m_result->Move(DSI::DSI_DIR_NEXT, 0))
        {
            m_location = AFTER_RESULT_SET;
            return;
        }
    }
}

// Turns a relative or absolute fetch into a forward skip followed by an ordinary next fetch.
// Targets inside or before the current rowset are refused, since those rows have already been
// passed.
void ForwardOnlyCursor::PositionForEmulatedFetchOrientation(std::int16_t in_orientation, std::int64_t in_offset)
{
    const auto refuse = [] {
        OVRIN_THROW(ErrorException(DIAG_FETCH_TYPE_OUT_OF_RANGE, ODBC_ERROR, Msg::ODBC::FetchTypeNotSupported, -1, -1));
    };
    if (m_strictOrientation)
        refuse();
    const std::uint64_t n = m_rowsInRowset;
    const std::uint64_t p = m_currentRow;
    // A relative offset counts from the first row of the current rowset. With rows 1 to 5 current,
    // offset 8 means row 9, so 8 - 5 = 3 rows are skipped; offset 5 skips none and acts like
    // SQL_FETCH_NEXT; offset 3 is refused.
    if (SQL_FETCH_RELATIVE == in_orientation && in_offset > 0 && static_cast<std::uint64_t>(in_offset) >= n)
    {
        Skip(static_cast<std::uint64_t>(in_offset) - n);
        return;
    }
    // The last row already delivered is p + n - 1. With p = 1 and n = 5, absolute row 9 skips 9 -
    // 6 = 3 rows. Before the first fetch p is 0 and n is 1, so absolute row 1 skips nothing.
    if (SQL_FETCH_ABSOLUTE == in_orientation && in_offset > 0 && static_cast<std::uint64_t>(in_offset) > p + n - 1)
    {
        Skip(static_cast<std::uint64_t>(in_offset) - (p + n));
        return;
    }
    refuse();
}

// Positions the cursor, cuts the rowset to the row limit, then lets FetchBulk try before falling
// back to fetching row by row. The order matters: the skip changes the row counters from which the
// limit is computed, and the bind offset must be captured before buffers are worked out.
SQLRETURN ForwardOnlyCursor::DoFetchRowset(std::int16_t in_orientation, std::int64_t in_offset,
                                           std::uint64_t in_rowsetSize, AppDescriptor& in_ard,
                                           std::uint16_t* out_rowStatus, std::uint64_t* out_rowsFetched)
{
    if (SQL_FETCH_NEXT != in_orientation)
        PositionForEmulatedFetchOrientation(in_orientation, in_offset);
    // Reached after an earlier short rowset as well as when the skip above ran off the end.
    if (AFTER_RESULT_SET == m_location)
    {
        if (out_rowsFetched)
            *out_rowsFetched = 0;
        WriteStatuses(out_rowStatus, 0, in_rowsetSize, SQL_ROW_NOROW);
        ClearGetDataPermissions();
        return SQL_NO_DATA;
    }
    if (CheckBoundColumns(in_ard))
        m_bulkNeedsRebuild = true;

    std::uint64_t rowsetSize = in_rowsetSize;
    if (0 != m_maxRows)
    {
        // Rows passed so far, including skipped ones, because Skip advances the same counters.
        // With a limit of 25 and a current rowset of rows 11 to 20 this is 11 + 10 - 1 = 20, so a
        // request for 10 rows is cut to 5.
        const std::uint64_t rowsSoFar = BEFORE_RESULT_SET == m_location ? 0 : m_currentRow + m_rowsInRowset - 1;
        if (m_maxRows <= rowsSoFar)
        {
            m_location = AFTER_RESULT_SET;
            if (m_rowLimitFromSemantics)
                m_semantics->OnRowLimitReached(m_statement);
            ClearGetDataPermissions();
            return SQL_NO_DATA;
        }
        if (m_maxRows - rowsSoFar < rowsetSize)
            rowsetSize = m_maxRows - rowsSoFar;
    }
    if (rowsetSize != m_rowsInRowset)
        m_result->SetFetchRowsetSize(rowsetSize);

    in_ard.CaptureBindOffset();
    // Puts each bound record back on the first row of the rowset, since the previous fetch left it
    // further on. Record numbers start at 1, and gaps between bound columns have a null record.
    for (std::uint16_t c = 1; c <= m_highestBoundRecord; ++c)
    {
        if (AppDescriptorRecord* record = m_recordCaches[c].record)
            record->SetOffset(1);
    }

    SQLRETURN rc = SQL_SUCCESS;
    // False means that no row has been consumed, so the row loop can start from the same position.
    // True means the rowset is finished and rc holds the answer, even when that is an error or the
    // end of data.
    if (FetchBulk(in_ard, in_offset, rowsetSize, out_rowStatus, out_rowsFetched, rc))
    {
        ClearGetDataPermissions();
        return rc;
    }

    // Row by row.
    if (m_needToUpdateConvertersForBoundColumns)
        CreateConverters();
    m_truncatedCellCount = 0;
    // Matches CheckForGetDataErrors, which refuses single-cell retrieval on rowsets of this size.
    if (rowsetSize >= 2)
        ClearGetDataPermissions();
    if (0 == rowsetSize)
    {
        if (out_rowsFetched)
            *out_rowsFetched = 0;
        if (AFTER_RESULT_SET != m_location)
            m_location = ON_ROW;
        // An empty rowset still steps past the previous one. After rows 1 to 10 the current row
        // becomes 11 with a size of 0, so the next fetch adds nothing and correctly starts at row
        // 11.
        m_currentRow += m_rowsInRowset;
        m_rowsInRowset = 0;
        return SQL_SUCCESS;
    }
    std::uint64_t missing = 0;
    std::uint64_t errorRows = 0;
    bool hasInfo = false;
    for (std::uint64_t r = 1; r <= rowsetSize; ++r)
    {
        OVRIN_ASSERT_MSG(AFTER_RESULT_SET != m_location, "AFTER_RESULT_SET != m_location");
        if (!m_result->Move(DSI::DSI_DIR_NEXT, 0))
        {
            m_location = AFTER_RESULT_SET;
            FlushTruncationWarnings();
            if (1 == r)
            {
                if (out_rowsFetched)
                    *out_rowsFetched = 0;
                return SQL_NO_DATA;
            }
            // The failed move was for row r, so r - 1 rows were delivered. With a rowset of 10 and
            // the end met at r = 8, entries 7 to 9 are marked as having no row and 3 rows are
            // missing.
            WriteStatuses(out_rowStatus, r - 1, rowsetSize, SQL_ROW_NOROW);
            missing = rowsetSize - r + 1;
            break;
        }
        const std::uint16_t status = FetchRow(r);
        switch (status)
        {
        case SQL_ROW_SUCCESS:
            break;
        case SQL_ROW_SUCCESS_WITH_INFO:
            hasInfo = true;
            break;
        case SQL_ROW_ERROR:
            ++errorRows;
            break;
        default:
            OVRIN_THROW(ODBCInternalException(Msg::ODBC::InvalidRowStatus));
        }
        if (out_rowStatus)
            out_rowStatus[r - 1] = status;
    }
    FlushTruncationWarnings();
    if (out_rowsFetched)
        *out_rowsFetched = rowsetSize - missing;
    // A short rowset keeps the after-the-end location, so the next call returns SQL_NO_DATA
    // without another move.
    if (AFTER_RESULT_SET != m_location)
        m_location = ON_ROW;
    m_currentRow += m_rowsInRowset;
    m_rowsInRowset = rowsetSize - missing;
    // SQL_ERROR is returned only if every row actually fetched failed: with 10 requested and 3
    // missing, 7 failed rows give SQL_ERROR, while 6 give SQL_SUCCESS_WITH_INFO.
    if (errorRows)
        return missing + errorRows == rowsetSize ? SQL_ERROR : SQL_SUCCESS_WITH_INFO;
    return hasInfo ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
}

// Builds one bulk converter for each column that has a C data target. The three lists are filled
// in step, so index i names the same column in all of them; FetchBulk relies on this when it
// resets buffers and moves the records on.
bool ForwardOnlyCursor::BuildProcessors(AppDescriptor& in_ard)
{
    DestroyProcessors();
    try
    {
        Support::ISqlToCBulkConverterFactory* factory = m_connection->GetSqlToCBulkConverterFactory();
        OVRIN_ASSERT(factory);
        for (std::uint16_t c = 1; c <= m_columnCount; ++c)
        {
            const RecordCache& entry = m_recordCaches[c];
            if (!entry.cData)
                continue;
            const BulkBuffers buffers = BuffersOf(*entry.record, in_ard);
            // Record caches are numbered from 1, while the converter and m_columns count columns
            // from 0.
            m_processors.push_back(std::make_unique<SqlToCBulkConverterWrapper>(
                static_cast<std::uint16_t>(c - 1u), *m_columns[c - 1u].metadata, *entry.cData->GetMetadata(),
                buffers.data, buffers.bufferLength, buffers.dataStride, buffers.lengthPtr, buffers.indicatorPtr,
                buffers.lengthIndicatorStride, *m_diagMgr, *m_typeInfo, *factory));
            m_processorList.push_back(m_processors.back().get());
            m_processorRecords.push_back(entry.record);
        }
    }
    catch (...)
    {
        // An exception of any type is logged and becomes a false return, which makes FetchBulk
        // fall back to row-by-row fetching. Dropping the partly filled lists keeps them in step.
        ErrorException::LogCurrentException(m_statement.GetLog(), __FILE__, Internal::LOG_NAMESPACE,
                                            "ForwardOnlyCursor", "FetchBulk", __LINE__);
        DestroyProcessors();
        return false;
    }
    return true;
}

// Fetches the rowset through bulk converters when that is worthwhile and supported. Two flags
// carry the decision between calls: m_bulkInUse says that the built processors may be reused, and
// m_bulkNeedsRebuild asks for a new evaluation. With both false, an earlier refusal still stands.
// Every false return comes before the first BulkFetch.
bool ForwardOnlyCursor::FetchBulk(AppDescriptor& in_ard, std::int64_t, std::uint64_t in_rowsetSize,
                                  std::uint16_t* out_rowStatus, std::uint64_t* out_rowsFetched, SQLRETURN& out_rc)
{
    if (0 == in_rowsetSize)
        return false;
    // A single-row fetch qualifies only under restricted retrieval with the last column bound.
    const bool wanted =
        in_rowsetSize > 1 || (m_restrictedRetrieval && m_highestBoundRecord == m_columnCount && 0 != m_columnCount);
    if (m_bulkInUse && !wanted)
    {
        // Leaving bulk mode asks for a rebuild, so a later, larger rowset is evaluated afresh
        // instead of being taken for a remembered refusal.
        m_bulkInUse = false;
        m_bulkNeedsRebuild = true;
        return false;
    }
    if (!m_bulkInUse && (!wanted || !m_bulkNeedsRebuild))
        return false;
    if (!m_bulkInUse || m_bulkNeedsRebuild)
    {
        // Evaluation and building.
        std::set<std::uint32_t> columns;
        for (std::uint16_t c = 1; c <= m_columnCount; ++c)
        {
            if (m_recordCaches[c].cData)
                columns.insert(static_cast<std::uint32_t>(c - 1u));
        }
        // With nothing bound there is nothing to convert in bulk. The rebuild flag stays set, so
        // this outcome is not remembered as a refusal.
        if (columns.empty())
        {
            m_bulkInUse = false;
            m_bulkNeedsRebuild = true;
            return false;
        }
        // A refusal is remembered until the bindings change: asking again each rowset would build the data
        // store's converters anew for every rowset only to fall back again.
        m_bulkInUse = m_result->IsBulkFetchSupported(columns);
        if (!m_bulkInUse)
        {
            m_bulkNeedsRebuild = false;
            return false;
        }
        if (!BuildProcessors(in_ard))
        {
            m_bulkInUse = false;
            // A failed build is remembered like a refusal, so it is not retried on each rowset
            // until DoFetchRowset sees changed bindings.
            m_bulkNeedsRebuild = false;
            return false;
        }
        m_bulkNeedsRebuild = false;
    }
    else
    {
        // The converters are kept, but their addresses are worked out again because the bind
        // offset or bind type may differ from the last fetch.
        for (std::size_t i = 0; i < m_processors.size(); ++i)
        {
            const BulkBuffers buffers = BuffersOf(*m_processorRecords[i], in_ard);
            m_processors[i]->Reset(buffers.data, buffers.bufferLength, buffers.dataStride, buffers.lengthPtr,
                                   buffers.indicatorPtr, buffers.lengthIndicatorStride);
        }
    }

    std::uint64_t fetched = 0;
    // One call may deliver fewer rows than asked for, so the rest is requested again: 60 of 100
    // leads to a request for 40. Only a call that returns 0 is taken as the end of the data.
    for (;;)
    {
        const std::uint64_t n =
            m_result->BulkFetch(static_cast<unsigned long>(in_rowsetSize - fetched), m_processorList);
        fetched += n;
        if (0 == n || fetched >= in_rowsetSize)
            break;
    }
    OVRIN_ASSERT_MSG(fetched <= in_rowsetSize, "numberFetchedRows <= in_rowsetSize");
    for (std::size_t i = 0; i < m_processors.size(); ++i)
    {
        AppDescriptorRecord& record = *m_processorRecords[i];
        // Moves each record's data and length offsets on by the rows just fetched, leaving the
        // bind offset and strides unchanged. With a data stride of 4 and 10 rows, the data offset
        // grows by 40.
        record.SetRowAddressing(record.GetBindOffset(),
                                record.GetCData().GetOffset() +
                                    static_cast<std::int64_t>(record.GetDataStride() * fetched),
                                record.GetLengthAndIndicatorOffset() +
                                    static_cast<std::int64_t>(record.GetLengthAndIndicatorStride() * fetched),
                                record.GetLengthAndIndicatorStride(), record.GetDataStride());
    }
    if (out_rowsFetched)
        *out_rowsFetched = fetched;
    m_location = ON_ROW;
    m_currentRow += m_rowsInRowset;
    m_rowsInRowset = fetched;
    if (0 == fetched)
    {
        m_location = AFTER_RESULT_SET;
        out_rc = SQL_NO_DATA;
        WriteStatuses(out_rowStatus, 0, in_rowsetSize, SQL_ROW_NOROW);
        return true;
    }
    // A short rowset means the data ran out, so the next fetch can answer SQL_NO_DATA without
    // asking the result again.
    if (fetched < in_rowsetSize)
        m_location = AFTER_RESULT_SET;

    std::vector<std::uint16_t> temporary;
    std::uint16_t* statuses = out_rowStatus;
    if (!statuses)
    {
        // Statuses are needed even when the caller wants none, because they stop a row that failed
        // in several columns from being counted more than once.
        temporary.resize(fetched);
        statuses = temporary.data();
    }
    WriteStatuses(statuses, 0, fetched, SQL_ROW_SUCCESS);
    std::uint64_t errorRows = 0;
    bool hasInfo = false;
    std::vector<DiagManager::CellCoordinate> cells;
    for (std::unique_ptr<SqlToCBulkConverterWrapper>& processor : m_processors)
    {
        SqlToCBulkConverterWrapper::DiagnosticListener& listener = processor->GetListener();
        for (std::uint64_t row : listener.GetErrorRows())
        {
            OVRIN_ASSERT_MSG(row >= 1, "*errorIter >= 1");
            // Listener rows count from 1 and statuses from 0. Rows beyond those fetched are
            // ignored, and a row already marked as an error is not counted again.
            if (row <= fetched && SQL_ROW_ERROR != statuses[row - 1])
            {
                statuses[row - 1] = SQL_ROW_ERROR;
                ++errorRows;
            }
        }
        for (std::uint64_t row : listener.GetWarningRows())
        {
            OVRIN_ASSERT_MSG(row >= 1, "*warningIter >= 1");
            // An error outranks a warning, so a row that already failed in an earlier column keeps
            // its error status.
            if (row <= fetched && SQL_ROW_ERROR != statuses[row - 1])
            {
                statuses[row - 1] = SQL_ROW_SUCCESS_WITH_INFO;
                hasInfo = true;
            }
        }
        listener.DrainCachedWarnings(cells);
    }
    // A row that failed in a later column than it warned in is an error row, not a row with information.
    hasInfo = false;
    // Recounted from the final statuses: if row 3 warned in column 1 and failed in column 2, it no
    // longer counts as information.
    for (std::uint64_t i = 0; i < fetched; ++i)
        hasInfo = hasInfo || SQL_ROW_SUCCESS_WITH_INFO == statuses[i];
    m_diagMgr->PostTruncationWarnings(cells.data(), cells.size());
    // fetched is above zero here, so equality means that every fetched row failed.
    if (fetched == errorRows)
        out_rc = SQL_ERROR;
    else
        out_rc = errorRows || hasInfo ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
    // Uses the caller's array and not statuses, since the temporary one has only as many entries
    // as rows fetched.
    WriteStatuses(out_rowStatus, fetched, in_rowsetSize, SQL_ROW_NOROW);
    return true;
}
} // namespace ODBC
} // namespace Ovrin
