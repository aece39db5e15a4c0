// FilteredMetadataResult: moving past rejected rows and answering cells by tag.
#include "DSI/Client/FilteredMetadataResult.h"

#include "DSI/Client/DSICustomMetadataColumn.h"
#include "DSI/Client/DSIMetadataFilter.h"
#include "DSI/Client/DSIOutputMetadataColumn.h"
#include "DSI/DSIMessageKeys.h"
#include "DSI/Exceptions/BadColumnException.h"
#include "DSI/Exceptions/DSIException.h"
#include "Support/Assertions.h"
#include "Support/ovrin_throw.h"
#include "TypedDataWrapper/SqlData.h"

namespace Ovrin
{
namespace DSI
{
using namespace Support;

// Presents a metadata source as a result set, hiding the rows its filters reject. The constructor
// takes over the source, columns and filters, after giving the source a chance to apply filters
// itself. Move then advances the source until PassesFilters accepts the row, and RetrieveData
// reads cells of that same source row, so the source's position is the only cursor there is.
// Column numbers run through the output columns first and continue into the source's custom
// columns.
FilteredMetadataResult::FilteredMetadataResult(AutoPtr<DSIMetadataSource> in_source,
                                               std::vector<DSIOutputMetadataColumn*>& io_columns,
                                               std::vector<DSIMetadataFilter*>& io_filters, ILogger* in_log,
                                               bool in_applyFilters)
    : m_rawData(std::move(in_source)), m_log(in_log), m_applyFilters(in_applyFilters)
{
    if (!m_rawData)
        OVRIN_THROW(DSIException(DIAG_GENERAL_ERROR, MakeDiagnostic(Msg::DSI::MetadataSourceNotFound)));
    try
    {
        // Has to run before the swap below: filters the source takes out of io_filters never reach
        // m_filters, and PassesFilters does not check them again.
        if (m_applyFilters)
            m_rawData->PassdownFilters(io_filters);
        m_outputColumns.swap(io_columns);
        m_filters.swap(io_filters);
        m_rawData->GetCustomColumns(m_customColumns);
        // Made once both column lists are filled, since it is built from them.
        m_selectColumns.Attach(new DSIMetadataColumns(m_outputColumns, m_customColumns));
    }
    catch (...)
    {
        // The caller keeps what it handed over; the source goes.
        m_outputColumns.swap(io_columns);
        m_filters.swap(io_filters);
        // The destructor does not run when a constructor throws, and the vector holds raw
        // pointers, so the custom columns must be deleted here.
        for (DSICustomMetadataColumn* column : m_customColumns)
            delete column;
        m_rawData.Reset();
        OVRIN_RETHROW();
    }
}

FilteredMetadataResult::~FilteredMetadataResult()
{
    // Built from the two column lists, so it goes before the columns deleted below.
    m_selectColumns.Reset();
    for (auto it = m_filters.rbegin(); it != m_filters.rend(); ++it)
        delete *it;
    for (auto it = m_outputColumns.rbegin(); it != m_outputColumns.rend(); ++it)
        delete *it;
    m_rawData.Reset();
    for (DSICustomMetadataColumn* column : m_customColumns)
        delete column;
}

unsigned long FilteredMetadataResult::BulkFetch(unsigned long, const std::vector<IBulkProcessor*>&)
{
    OVRIN_THROW(DSIException(DIAG_GENERAL_ERROR, MakeDiagnostic(Msg::DSI::FuncNotSupported)));
}

void FilteredMetadataResult::CloseCursor()
{
    m_rawData->CloseCursor();
}

void FilteredMetadataResult::SetDataNeeded(std::uint16_t in_column, bool in_dataNeeded)
{
    // Grows on demand without asking for the column count: setting column 5 on an empty vector
    // makes 6 flags, with 0 to 4 left at 0.
    if (m_dataNeeded.size() <= in_column)
        m_dataNeeded.resize(in_column + 1u, 0);
    m_dataNeeded[in_column] = in_dataNeeded ? 1 : 0;
}

bool FilteredMetadataResult::GetDataNeeded(std::uint16_t in_column)
{
    return in_column < m_dataNeeded.size() && 0 != m_dataNeeded[in_column];
}

bool FilteredMetadataResult::RetrieveData(std::uint16_t in_column, SqlData* io_data, long in_offset, long in_maxSize)
{
    OVRIN_ASSERT(m_rawData);
    if (in_column < m_outputColumns.size())
    {
        const DSIOutputMetadataColumn* const column = m_outputColumns[in_column];
        // Only a column that is not derived has a cell in the source; the others are answered here
        // without asking it.
        if (DSI_NOT_DERIVED == column->GetDerivedID())
            return m_rawData->GetMetadata(column->GetTag(), io_data, in_offset, in_maxSize);
        return GetDerivedMetadata(column->GetDerivedID(), io_data, in_offset, in_maxSize);
    }
    // Cannot wrap, as smaller numbers returned above. With 18 output columns, column 19 is custom
    // column 1.
    const std::size_t custom = in_column - m_outputColumns.size();
    if (custom < m_customColumns.size())
        return m_rawData->GetCustomMetadata(m_customColumns[custom]->GetCustomTag(), io_data, in_offset, in_maxSize);
    OVRIN_THROW(BadColumnException(MakeDiagnostic(Msg::DSI::InvalidColumnNum, std::to_string(in_column))));
}

void FilteredMetadataResult::MarkCell(std::uint16_t)
{
    OVRIN_THROW(DSIException(DIAG_GENERAL_ERROR, MakeDiagnostic(Msg::DSI::CellmarkingNotSupported)));
}

bool FilteredMetadataResult::HasRowCount()
{
    std::uint64_t scratch = 0;
    return GetRowCount(scratch);
}

bool FilteredMetadataResult::GetRowCount(std::uint64_t& out_rowCount)
{
    // Rejected rows are found only by moving, so the source's count would be too high here. When
    // the source took over every filter, m_filters is empty and its count is used.
    if (m_applyFilters && !m_filters.empty())
        return false;
    // Written even when the source does not know its count: the caller then gets false and
    // ROW_COUNT_UNKNOWN in out_rowCount.
    out_rowCount = m_rawData->GetRowCount();
    return ROW_COUNT_UNKNOWN != out_rowCount;
}

bool FilteredMetadataResult::IsBulkFetchSupported(std::set<std::uint32_t>&)
{
    return false;
}

void FilteredMetadataResult::SetCursorType(DSICursorType in_cursorType)
{
    if (DSI_FORWARD_ONLY != in_cursorType)
    {
        OVRIN_THROW(DSIException(DIAG_GENERAL_ERROR, MakeDiagnostic(Msg::DSI::CursorTypeNotSupported,
                                                                    std::to_string(static_cast<int>(in_cursorType)))));
    }
}

void FilteredMetadataResult::SetFetchRowsetSize(unsigned long) {}

bool FilteredMetadataResult::Move(DSIDirection in_direction, long in_offset)
{
    if (!m_rawData->Move(in_direction, in_offset))
        return false;
    // With m_applyFilters off the filters are still owned and deleted by this result, but no row
    // is tested against them.
    if (!m_applyFilters || m_filters.empty())
        return true;
    // If the source's next rows are A, B and C and just C passes, one call here moves the source
    // three times. Running out of rows while skipping ends the call with false.
    while (!PassesFilters())
    {
        if (!m_rawData->Move(in_direction, in_offset))
            return false;
    }
    return true;
}

bool FilteredMetadataResult::GetDerivedMetadata(DSIDerivedMetadataColumnID in_derivedID, SqlData* io_data, long, long)
{
    // Checked before io_data is touched, so an unsupported ID leaves the cell as it was.
    if (DSI_DERIVED_NULL != in_derivedID)
        OVRIN_THROW_INVALID_ENUM(in_derivedID);
    io_data->SetNull(true);
    return false;
}

bool FilteredMetadataResult::PassesFilters() const
{
    for (const DSIMetadataFilter* filter : m_filters)
    {
        // Loads the row's cell into the filter's own SqlData, which Filter() then judges, so this
        // must come first for each row. The whole value is fetched from offset 0, since a partial
        // one could compare wrongly.
        m_rawData->GetMetadata(filter->GetTag(), filter->GetSqlData(), 0, RETRIEVE_ALL_DATA);
        if (!filter->Filter())
            return false;
    }
    return true;
}
} // namespace DSI
} // namespace Ovrin
