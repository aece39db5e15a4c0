// DSISimpleResultSet: row counting over Move and BulkFetch, and the per-column data-needed flags.
#include "DSI/Client/DSISimpleResultSet.h"

#include "DSI/Client/IColumn.h"
#include "DSI/DSIMessageKeys.h"
#include "DSI/Exceptions/DSIException.h"
#include "Support/Assertions.h"
#include "Support/ovrin_throw.h"

namespace Ovrin
{
namespace DSI
{
using namespace Support;

// Counts rows for a forward-only result set while the derived class does the actual fetching. Move
// and BulkFetch both go through StepToNextRow before handing over to MoveToNextRow or DoBulkFetch,
// so the two ways of fetching share one row number. The data-needed flags are separate from this
// and are sized on first use from GetSelectColumns.
DSISimpleResultSet::DSISimpleResultSet() : m_hasStartedFetch(false), m_currentRow(0) {}

DSISimpleResultSet::~DSISimpleResultSet() = default;

void DSISimpleResultSet::CloseCursor()
{
    // Cleared before the derived class runs, so the next fetch counts from row 0 even if
    // DoCloseCursor throws. m_currentRow keeps its old value until that fetch.
    m_hasStartedFetch = false;
    DoCloseCursor();
}

bool DSISimpleResultSet::GetDataNeeded(std::uint16_t in_column)
{
    return in_column < m_dataNeededColumns.size() && m_dataNeededColumns[in_column];
}

void DSISimpleResultSet::SetDataNeeded(std::uint16_t in_column, bool in_dataNeeded)
{
    if (in_column >= m_dataNeededColumns.size())
    {
        // New flags start as 0 and those already set survive the growth. Without a column list the
        // size becomes 0 and the assertion below fails.
        IColumns* columns = GetSelectColumns();
        m_dataNeededColumns.resize(columns ? columns->GetColumnCount() : 0, 0);
    }
    OVRIN_ASSERT_MSG(m_dataNeededColumns.size() > in_column, "%s", "m_dataNeededColumns.size() > in_column");
    m_dataNeededColumns[in_column] = in_dataNeeded ? 1 : 0;
}

void DSISimpleResultSet::MarkCell(std::uint16_t)
{
    OVRIN_THROW(DSIException(DIAG_GENERAL_ERROR, MakeDiagnostic(Msg::DSI::CellmarkingNotSupported)));
}

void DSISimpleResultSet::SetCursorType(DSICursorType in_cursorType)
{
    if (DSI_FORWARD_ONLY != in_cursorType)
    {
        OVRIN_THROW(DSIException(DIAG_GENERAL_ERROR, MakeDiagnostic(Msg::DSI::CursorTypeNotSupported,
                                                                    std::to_string(static_cast<int>(in_cursorType)))));
    }
}

void DSISimpleResultSet::SetFetchRowsetSize(unsigned long) {}

void DSISimpleResultSet::StepToNextRow()
{
    // The first fetch lands on row 0 rather than 1; the second call moves to 1.
    if (m_hasStartedFetch)
    {
        ++m_currentRow;
        return;
    }
    m_hasStartedFetch = true;
    m_currentRow = 0;
}

bool DSISimpleResultSet::Move(DSIDirection in_direction, long)
{
    if (DSI_DIR_NEXT != in_direction)
    {
        OVRIN_THROW(DSIException(DIAG_GENERAL_ERROR, MakeDiagnostic(Msg::DSI::ResultSetTraverseDirNotSupported,
                                                                    std::to_string(static_cast<int>(in_direction)))));
    }
    // Stepping comes first, so MoveToNextRow finds GetCurrentRow already at the row it is to load.
    StepToNextRow();
    return MoveToNextRow();
}

bool DSISimpleResultSet::IsBulkFetchSupported(std::set<std::uint32_t>&)
{
    // A derived class that implements DoBulkFetch has to override this as well to announce it.
    return false;
}

unsigned long DSISimpleResultSet::BulkFetch(unsigned long in_rowsetSize,
                                            const std::vector<IBulkProcessor*>& in_processors)
{
    StepToNextRow();
    const unsigned long fetched = DoBulkFetch(in_rowsetSize, in_processors);
    // StepToNextRow already counted the rowset's first row. A first fetch of 10 rows ends at 0 + 9
    // = 9; a following one of 5 steps to 10 and ends at 14. Zero is kept out because the unsigned
    // fetched - 1 would wrap.
    if (fetched)
        m_currentRow += fetched - 1;
    return fetched;
}

unsigned long DSISimpleResultSet::DoBulkFetch(unsigned long, const std::vector<IBulkProcessor*>&)
{
    OVRIN_THROW(DSIException(DIAG_GENERAL_ERROR, MakeDiagnostic(Msg::DSI::FuncNotSupported)));
}
} // namespace DSI
} // namespace Ovrin
