// ParameterSets: the runs of rows that are not ignored, the lookups between the two numberings and the iterator.
#include "ODBC/Descriptor/ParameterSets.h"

#include "ODBC/Descriptor/AppDescriptor.h"
#include "Support/Assertions.h"
#include "Support/qel-tools/ovrin_trace.h"

#include <sqlext.h>

#include <algorithm>

namespace Ovrin
{
namespace ODBC
{
namespace
{
/// The set count of a run list: the last run's first driver number minus 1 plus its rows.
std::uint64_t CountOfChunks(const std::vector<ParamSetChunk>& in_chunks)
{
    // Offsets are running totals, so the last run is enough: runs {0, 1, 0} and {3, 2, 1} give 1 +
    // 2 = 3 sets.
    return in_chunks.empty() ? 0 : in_chunks.back().DSIIOffset + in_chunks.back().Count;
}
} // namespace

// A statement without parameters counts as one set, whatever the array size. m_lastHit starts at
// the first run, or null when there is none.
ParameterSets::ParameterSets(AppDescriptor& in_apd, bool in_hasParameters)
    : m_chunks(CreateChunks(in_apd, in_hasParameters)),
      m_totalNumParameterSets(in_hasParameters ? in_apd.GetArraySize() : 1),
      m_numParameterSets(CountOfChunks(m_chunks)), m_lastHit(m_chunks.empty() ? nullptr : &m_chunks.front())
{
}

// m_lastHit must point into this object's own vector. Copying the other's pointer would leave it
// dangling once that object is gone.
ParameterSets::ParameterSets(const ParameterSets& in_other)
    : ParameterSetMapper(in_other), m_chunks(in_other.m_chunks),
      m_totalNumParameterSets(in_other.m_totalNumParameterSets), m_numParameterSets(in_other.m_numParameterSets),
      m_lastHit(m_chunks.empty() ? nullptr : &m_chunks.front())
{
}

ParameterSets& ParameterSets::operator=(const ParameterSets& in_other)
{
    if (this != &in_other)
    {
        m_chunks = in_other.m_chunks;
        m_totalNumParameterSets = in_other.m_totalNumParameterSets;
        m_numParameterSets = in_other.m_numParameterSets;
        // Assigning the vector may move or replace its elements, so the old pointer can't be kept.
        m_lastHit = m_chunks.empty() ? nullptr : &m_chunks.front();
    }
    return *this;
}

ParameterSets::~ParameterSets() = default;

// Builds runs as {first row index, rows, live sets before it}, in ascending order, without
// overlaps or empty runs; the binary searches rely on this. If only rows 1 and 2 of five are
// ignored, the result is {0, 1, 0} and {3, 2, 1}.
std::vector<ParamSetChunk> ParameterSets::CreateChunks(AppDescriptor& in_apd, bool in_hasParameters)
{
    std::vector<ParamSetChunk> chunks;
    if (!in_hasParameters)
    {
        chunks.push_back({0, 1, 0});
        return chunks;
    }
    const std::uint64_t size = in_apd.GetArraySize();
    if (0 == size)
        return chunks;
    const std::uint16_t* operations = in_apd.GetArrayStatusPtr();
    // Without a status array no row is ignored, so one run covers them all.
    if (!operations)
    {
        chunks.push_back({0, size, 0});
        return chunks;
    }
    bool open = false;
    std::uint64_t start = 0;
    std::uint64_t offset = 0;
    for (std::uint64_t i = 0; i < size; ++i)
    {
        if (SQL_PARAM_IGNORE != operations[i])
        {
            if (!open)
            {
                open = true;
                start = i;
            }
            continue;
        }
        // No run is open after a leading or repeated ignored row, so there is nothing to close.
        if (!open)
            continue;
        OVRIN_ASSERT_MSG(i > start, "%s", "i > chunk.StartOffset");
        chunks.push_back({start, i - start, offset});
        offset += i - start;
        open = false;
    }
    // A run that reaches the last row meets no ignored row to close it, so it is closed here.
    if (open)
        chunks.push_back({start, size - start, offset});
    return chunks;
}

// Expects a number from 1 to m_numParameterSets. The run found last is tried first, which saves
// the search when sets are looked up in sequence. Although const, the method updates m_lastHit.
const ParamSetChunk& ParameterSets::LookupChunk(std::uint64_t in_dsiNumber) const
{
    const std::uint64_t k = in_dsiNumber - 1;
    if (m_lastHit && m_lastHit->DSIIOffset <= k && k < m_lastHit->DSIIOffset + m_lastHit->Count)
        return *m_lastHit;
    OVRIN_ASSERT(!m_chunks.empty());
    // Finds the first run that starts after k; the one before it holds k. With offsets 0 and 1, k
    // = 2 gives the second run.
    auto after =
        std::upper_bound(m_chunks.begin(), m_chunks.end(), k,
                         [](std::uint64_t in_k, const ParamSetChunk& in_chunk) { return in_k < in_chunk.DSIIOffset; });
    OVRIN_ASSERT(after != m_chunks.begin());
    m_lastHit = &*(after - 1);
    return *m_lastHit;
}

// The tolerant lookup: numbers below 1, which include ODBC's negative row markers, pass through
// unchanged, and numbers that are too high give SQL_ROW_NUMBER_UNKNOWN. Rows count from 1: set 2
// in run {3, 2, 1} is row 2 - 1 + 3 = 4.
long ParameterSets::MapDSIIParameterSetToApplicationParameterSet(long in_dsiNumber) const
{
    if (in_dsiNumber < 1)
        return in_dsiNumber;
    const std::uint64_t number = static_cast<std::uint64_t>(in_dsiNumber);
    if (number > m_numParameterSets)
    {
        OVRIN_TRACE(1, "Invalid DSII paramset %zd, only %zu non-ignored paramsets in total.",
                    static_cast<ssize_t>(in_dsiNumber), static_cast<std::size_t>(m_numParameterSets));
        return SQL_ROW_NUMBER_UNKNOWN;
    }
    const ParamSetChunk& chunk = LookupChunk(number);
    const long row = static_cast<long>(number - chunk.DSIIOffset + chunk.StartOffset);
    return row < 0 ? SQL_ROW_NUMBER_UNKNOWN : row;
}

std::uint64_t ParameterSets::MapDSIIParameterSetToApplicationParameterSetStrict(std::uint64_t in_dsiNumber) const
{
    // Subtracting 1 makes 0 wrap to the largest value, so one comparison rejects both ends.
    OVRIN_ASSERT_MSG(in_dsiNumber - 1 < m_numParameterSets, "Invalid row %zu passed in (must be in [1, %zu])",
                     static_cast<std::size_t>(in_dsiNumber), static_cast<std::size_t>(m_numParameterSets));
    const ParamSetChunk& chunk = LookupChunk(in_dsiNumber);
    return in_dsiNumber - chunk.DSIIOffset + chunk.StartOffset;
}

// Takes an index from 0 and returns a number from 1: index 4 in run {3, 2, 1} gives 4 - 3 + 1 + 1
// = 3.
std::uint64_t ParameterSets::MapApplicationParameterSetToDSIIParameterSet(std::uint64_t in_applicationIndex) const
{
    OVRIN_ASSERT_MSG(in_applicationIndex < m_totalNumParameterSets, "%s",
                     "in_physicalIndex < GetTotalNumParameterSets()");
    auto after = std::upper_bound(m_chunks.begin(), m_chunks.end(), in_applicationIndex,
                                  [](std::uint64_t in_index, const ParamSetChunk& in_chunk)
                                  { return in_index < in_chunk.StartOffset; });
    // An index is ignored if it lies before the first run or past the end of the nearest run that
    // starts at or before it.
    const bool ignored =
        after == m_chunks.begin() || in_applicationIndex >= (after - 1)->StartOffset + (after - 1)->Count;
    OVRIN_ASSERT_MSG(!ignored, "Ignored parameter set index %zu passed in.",
                     static_cast<std::size_t>(in_applicationIndex));
    const ParamSetChunk& chunk = *(after - 1);
    return in_applicationIndex - chunk.StartOffset + chunk.DSIIOffset + 1;
}

// Keeps iterators into the run list, so the ParameterSets object must outlive it and not be
// assigned to meanwhile. Positioning on the first set requires that one exists.
ParameterSets::Iterator::Iterator(const ParameterSets& in_sets, bool in_positionOnFirst)
    : m_numParameterSets(in_sets.m_numParameterSets), m_end(in_sets.m_chunks.end()),
      m_current(in_sets.m_chunks.begin()), m_position(0)
{
    if (in_positionOnFirst)
    {
        std::uint64_t unused = 0;
        const bool positioned = GetNextParameterSet(unused);
        OVRIN_ASSERT_MSG(positioned, "%s", "GetNextParameterSet(unused)");
    }
}

// m_position counts the rows already handed out from the current run. Indexes start at 0, and once
// the end is reached each further call returns false and leaves out_index alone.
bool ParameterSets::Iterator::GetNextParameterSet(std::uint64_t& out_index)
{
    if (m_current == m_end)
        return false;
    if (m_position < m_current->Count)
    {
        out_index = m_current->StartOffset + m_position;
        ++m_position;
        return true;
    }
    do
        ++m_current;
    while (m_current != m_end && 0 == m_current->Count);
    if (m_current == m_end)
    {
        m_position = 0;
        return false;
    }
    // The first row of the new run is handed out right away, so the position starts at 1.
    m_position = 1;
    out_index = m_current->StartOffset;
    return true;
}

std::uint64_t ParameterSets::Iterator::GetCurrentRow() const
{
    // Gives the row handed out last, counted from 1, or 0 before the first and after the end.
    // After index 3 from run {3, 2, 1} it is 3 + 1 = 4.
    return (m_current == m_end || 0 == m_position) ? 0 : m_current->StartOffset + m_position;
}
} // namespace ODBC
} // namespace Ovrin
