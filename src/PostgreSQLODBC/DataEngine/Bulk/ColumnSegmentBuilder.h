// ColumnSegmentBuilder: builds one column's segment for a run of rows; the string and bit builders over a columnar
// iterator keep their storage from block to block.
#pragma once

#include "PostgreSQLODBC/DataEngine/Bulk/VUDCellBuilders.h"
#include "TypedDataWrapper/ColumnSegments.h"

#include <cstdint>
#include <vector>

namespace Ovrin
{
namespace PostgreSQLODBC
{
/// Set the requested row count and the start row, PopulateColumnSegment, then read the segment; a builder serves one
/// thread at a time.
class ColumnSegmentBuilder
{
public:
    virtual ~ColumnSegmentBuilder();

    /// The segment of the last PopulateColumnSegment, valid until the next.
    virtual const Support::AbstractColumnSegment& GetPopulatedColumnSegment() const = 0;

    /// Fills the segment with up to the requested rows from the start row (fewer when the rows end first).
    virtual void PopulateColumnSegment() = 0;

    void SetRequestedRowCount(std::uint64_t in_count) { m_requestedRowCount = in_count; }
    void SetStartRow(std::uint64_t in_row) { m_startRow = in_row; }
    std::uint64_t GetPopulatedRowCount() const { return m_populatedRowCount; }

protected:
    std::uint64_t m_requestedRowCount = 0;
    std::uint64_t m_populatedRowCount = 0;
    std::uint64_t m_startRow = 0;
};

/// A data-length segment of (pointer, length) entries made by the cell builder.
template <typename IteratorT, typename CellBuilderT> class StringColumnSegmentBuilder : public ColumnSegmentBuilder
{
public:
    explicit StringColumnSegmentBuilder(const IteratorT& in_iterator) : m_iterator(in_iterator)
    {
        m_segment.kind = Support::COLUMN_SEGMENT_DATA_LENGTH;
        m_segment.rowCount = 0;
        m_segment.columns = nullptr;
    }

    const Support::AbstractColumnSegment& GetPopulatedColumnSegment() const override { return m_segment; }

    void PopulateColumnSegment() override
    {
        m_entries.resize(m_requestedRowCount);
        m_iterator.Seek(m_startRow);
        std::uint64_t i = 0;
        for (; i < m_requestedRowCount && !m_iterator.AtEnd(); ++i, m_iterator.Step())
            m_entries[i] = CellBuilderT::Build(m_iterator.Current());
        m_populatedRowCount = i;
        m_segment.rowCount = i;
        m_segment.columns = m_entries.data();
    }

    /// The entries' storage, kept between blocks.
    std::size_t GetCapacity() const { return m_entries.capacity(); }

private:
    std::vector<Support::DataLengthColumn> m_entries;
    Support::DataLengthColumnSegment m_segment;
    IteratorT m_iterator;
};

/// A fixed-row-size segment of one byte per row (1 for a text starting with "t", else 0) with lengths at stride 8.
template <typename IteratorT> class BitColumnSegmentBuilder : public ColumnSegmentBuilder
{
public:
    explicit BitColumnSegmentBuilder(const IteratorT& in_iterator) : m_iterator(in_iterator)
    {
        m_segment.kind = Support::COLUMN_SEGMENT_FIXED_ROW_SIZE;
        m_segment.rowCount = 0;
        m_segment.data = nullptr;
        m_segment.dataStride = 1;
        m_segment.lengths = nullptr;
        m_segment.lengthStride = sizeof(std::int64_t);
    }

    const Support::AbstractColumnSegment& GetPopulatedColumnSegment() const override { return m_segment; }

    void PopulateColumnSegment() override
    {
        m_values.resize(m_requestedRowCount);
        m_lengths.resize(m_requestedRowCount);
        m_iterator.Seek(m_startRow);
        std::uint64_t i = 0;
        for (; i < m_requestedRowCount && !m_iterator.AtEnd(); ++i, m_iterator.Step())
        {
            const VUDCell cell = m_iterator.Current();
            if (cell.isNull)
            {
                m_lengths[i] = Support::COLUMN_SEGMENT_NULL_LENGTH;
                continue;
            }
            m_values[i] = cell.length > 0 && 't' == cell.text[0] ? 1 : 0;
            m_lengths[i] = 1;
        }
        m_populatedRowCount = i;
        m_segment.rowCount = i;
        m_segment.data = m_values.data();
        m_segment.lengths = m_lengths.data();
    }

private:
    std::vector<std::int64_t> m_lengths;
    Support::FixedRowSizeColumnSegment m_segment;
    std::vector<std::uint8_t> m_values;
    IteratorT m_iterator;
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
