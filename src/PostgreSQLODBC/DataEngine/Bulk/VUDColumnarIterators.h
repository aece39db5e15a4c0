// Columnar iterators: one column's cells, row by row, over a protocol result's rows or over rows copied into memory.
#pragma once

#include "libpq/pq_fe.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Ovrin
{
namespace PostgreSQLODBC
{
/// Rows copied out of protocol results: per row, per column, the text and whether it has a value.
using VUDCopiedRows = std::vector<std::vector<std::pair<std::string, bool>>>;

/// One cell: the text (NUL-terminated where it comes from) and its length, or null.
struct VUDCell
{
    const char* text;    // the first byte; unused for NULL
    std::int64_t length; // bytes
    bool isNull;
};

/// Over a protocol result's table of rows; the row count is fixed when the iterator is made.
class TupleColumnarIterator
{
public:
    TupleColumnarIterator(const pg_result* in_result, std::uint16_t in_column)
        : m_first(nullptr == in_result ? nullptr : PQgetRowIter(in_result)),
          m_rows(nullptr == in_result ? 0 : static_cast<std::uint64_t>(PQntuples(in_result))), m_column(in_column)
    {
    }

    /// Places the iterator on the row (past the last row when there are fewer).
    void Seek(std::uint64_t in_row) { m_row = in_row; }
    bool AtEnd() const { return m_row >= m_rows; }
    void Step() { ++m_row; }

    VUDCell Current() const
    {
        const pg_cell& cell = m_first[m_row][m_column];
        if (cell.len < 0)
            return VUDCell{nullptr, 0, true};
        return VUDCell{cell.value, cell.len, false};
    }

private:
    pg_cell** m_first;
    std::uint64_t m_rows;
    std::uint16_t m_column;
    std::uint64_t m_row = 0;
};

/// Over copied rows; the rows may grow between blocks (the count is read at each step).
class StringVectorColumnarIterator
{
public:
    StringVectorColumnarIterator(const VUDCopiedRows* in_rows, std::uint16_t in_column)
        : m_rows(in_rows), m_column(in_column)
    {
    }

    void Seek(std::uint64_t in_row) { m_row = in_row; }
    bool AtEnd() const { return nullptr == m_rows || m_row >= m_rows->size(); }
    void Step() { ++m_row; }

    VUDCell Current() const
    {
        const std::pair<std::string, bool>& cell = (*m_rows)[m_row][m_column];
        if (!cell.second)
            return VUDCell{nullptr, 0, true};
        return VUDCell{cell.first.data(), static_cast<std::int64_t>(cell.first.size()), false};
    }

private:
    const VUDCopiedRows* m_rows;
    std::uint16_t m_column;
    std::uint64_t m_row = 0;
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
