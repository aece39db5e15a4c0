// ParameterSets: the rows of the parameter sets of an execution, walked as a list of ranges.
#pragma once

#include <cstdint>
#include <vector>

namespace Ovrin
{
namespace ODBC
{
class ParameterSets
{
public:
    /// Rows counted from 1.
    struct Range
    {
        std::uint64_t firstRow;
        std::uint64_t rowCount;
    };

    /// Walks the rows of the ranges in order; exhausted (index 0 past the last range) at the end.
    class Iterator
    {
    public:
        /// On the first row of the first non-empty range.
        explicit Iterator(std::vector<Range> in_ranges);

        /// The current row (from 1); 0 when exhausted.
        std::uint64_t GetCurrentRow() const;

        bool IsExhausted() const { return m_currentRange >= m_ranges.size(); }

        /// To the next row of the range, or the first row of the next non-empty range; false when exhausted.
        bool Advance();

    private:
        /// From the current range on, the first range with rows.
        void SkipEmptyRanges();

        std::vector<Range> m_ranges;
        std::size_t m_currentRange;
        std::uint64_t m_index;
    };
};
} // namespace ODBC
} // namespace Ovrin
