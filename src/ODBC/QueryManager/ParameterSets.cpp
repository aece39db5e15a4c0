// ParameterSets: the iterator over the rows of the ranges.
#include "ODBC/QueryManager/ParameterSets.h"

#include <utility>

namespace Ovrin
{
namespace ODBC
{
// Starts at the first range and leaves the rest to SkipEmptyRanges, so the other methods can rely
// on the current range having rows whenever one is left.
ParameterSets::Iterator::Iterator(std::vector<Range> in_ranges)
    : m_ranges(std::move(in_ranges)), m_currentRange(0), m_index(0)
{
    SkipEmptyRanges();
}

void ParameterSets::Iterator::SkipEmptyRanges()
{
    while (m_currentRange < m_ranges.size() && 0 == m_ranges[m_currentRange].rowCount)
        ++m_currentRange;
}

std::uint64_t ParameterSets::Iterator::GetCurrentRow() const
{
    return IsExhausted() ? 0 : m_ranges[m_currentRange].firstRow + m_index;
}

bool ParameterSets::Iterator::Advance()
{
    if (IsExhausted())
        return false;
    // Ranges {3, 2} and {9, 1} give rows 3, 4 and 9; the next call returns false.
    if (m_index + 1 < m_ranges[m_currentRange].rowCount)
    {
        ++m_index;
        return true;
    }
    m_index = 0;
    ++m_currentRange;
    SkipEmptyRanges();
    return !IsExhausted();
}
} // namespace ODBC
} // namespace Ovrin
