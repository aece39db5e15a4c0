// FilteredMetadataResult: the result of every catalog call: a forward-only result set over the driver's metadata
// source in the standard column layout, showing only the rows that pass every filter of the call.
#pragma once

#include "DSI/Client/DSIMetadataColumns.h"
#include "DSI/Client/DSIMetadataSource.h"
#include "DSI/Client/IResult.h"
#include "Support/AutoPtr.h"

#include <cstdint>
#include <vector>

namespace Ovrin
{
namespace Support
{
class ILogger;
}

namespace DSI
{
class DSICustomMetadataColumn;
class DSIMetadataFilter;
class DSIOutputMetadataColumn;

/// One result belongs to one statement; it takes no locks.
class FilteredMetadataResult : public IResult
{
public:
    /// Takes the source, then the columns and filters (the vectors are left empty). With in_applyFilters the source
    /// may first take filters out of io_filters to apply them itself. A null source throws DSIException
    /// "MetadataSourceNotFound"; any failure destroys the source and passes on (a failure of PassdownFilters leaves
    /// both vectors as they were).
    FilteredMetadataResult(Support::AutoPtr<DSIMetadataSource> in_source,
                           std::vector<DSIOutputMetadataColumn*>& io_columns,
                           std::vector<DSIMetadataFilter*>& io_filters, Support::ILogger* in_log, bool in_applyFilters);

    /// Releases the column view, the filters and columns (last first), the source, then the custom columns.
    ~FilteredMetadataResult() override;

    /// DSIException "FuncNotSupported".
    unsigned long BulkFetch(unsigned long in_rowsetSize, const std::vector<IBulkProcessor*>& in_processors) override;
    void CloseCursor() override;

    /// Stored and answered only; they change nothing else.
    void SetDataNeeded(std::uint16_t in_column, bool in_dataNeeded) override;
    bool GetDataNeeded(std::uint16_t in_column) override;

    /// The cell from the source under the column's tag, NULL for an always-NULL column, a custom column's from the
    /// source's custom metadata; true when more remains. A number beyond the columns throws BadColumnException
    /// "InvalidColumnNum".
    bool RetrieveData(std::uint16_t in_column, Support::SqlData* io_data, long in_offset, long in_maxSize) override;
    using IResult::RetrieveData;

    /// DSIException "CellmarkingNotSupported".
    void MarkCell(std::uint16_t in_column) override;
    DSIResultType GetResultType() override { return DSI_RESULTSET; }
    bool HasRowCount() override;

    /// Not known while filters apply; otherwise the source's count (when it knows one).
    bool GetRowCount(std::uint64_t& out_rowCount) override;
    using IResult::GetRowCount;
    IColumns* GetSelectColumns() override { return m_selectColumns.Get(); }
    bool IsBulkFetchSupported(std::set<std::uint32_t>& io_options) override;

    /// Forward-only only; another type throws DSIException "CursorTypeNotSupported".
    void SetCursorType(DSICursorType in_cursorType) override;
    void SetFetchRowsetSize(unsigned long in_rowsetSize) override;

    /// The next row that passes every filter, in filter order, stopping at the first that fails; a rejected row
    /// makes the source move again by the same offset. False when there is none.
    bool Move(DSIDirection in_direction, long in_offset) override;

    /// DSI_DERIVED_NULL: a NULL cell, false. Any other value raises the assertion exception.
    virtual bool GetDerivedMetadata(DSIDerivedMetadataColumnID in_derivedID, Support::SqlData* io_data, long in_offset,
                                    long in_maxSize);

    /// The statement's logger the result was made with.
    Support::ILogger* GetLog() const { return m_log; }

private:
    bool PassesFilters() const;

    Support::AutoPtr<DSIMetadataSource> m_rawData;
    std::vector<DSIOutputMetadataColumn*> m_outputColumns;
    std::vector<DSICustomMetadataColumn*> m_customColumns;
    std::vector<DSIMetadataFilter*> m_filters;
    Support::ILogger* m_log;
    std::vector<unsigned char> m_dataNeeded;
    Support::AutoPtr<DSIMetadataColumns> m_selectColumns;
    bool m_applyFilters;
};
} // namespace DSI
} // namespace Ovrin
