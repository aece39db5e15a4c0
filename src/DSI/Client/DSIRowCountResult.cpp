// DSIRowCountResult and DSISimpleRowCountResult: the refused operations and the count.
#include "DSI/Client/DSIRowCountResult.h"

#include "DSI/DSIMessageKeys.h"
#include "DSI/Exceptions/DSIException.h"
#include "Support/ovrin_throw.h"

namespace Ovrin
{
namespace DSI
{
using namespace Support;

namespace
{
// Refuses cursor and data calls on a result that holds no rows, and keeps the row count instead.
// Calls that need a cursor share ThrowNoCursor, while BulkFetch and MarkCell throw under message
// keys of their own. The simple variant stores the count beside a separate known flag, and its
// constructor and setters write the two together.
[[noreturn]] void ThrowNoCursor()
{
    OVRIN_THROW(DSIException(DIAG_GENERAL_ERROR,
                             MakeDiagnostic(Msg::DSI::CannotPerformCursorOrDataRetrievalOperationOnRowCountResult)));
}
} // namespace

DSIRowCountResult::~DSIRowCountResult() = default;

unsigned long DSIRowCountResult::BulkFetch(unsigned long, const std::vector<IBulkProcessor*>&)
{
    OVRIN_THROW(DSIException(DIAG_GENERAL_ERROR, MakeDiagnostic(Msg::DSI::FuncNotSupported)));
}

void DSIRowCountResult::CloseCursor()
{
    ThrowNoCursor();
}

void DSIRowCountResult::SetDataNeeded(std::uint16_t, bool)
{
    ThrowNoCursor();
}

bool DSIRowCountResult::GetDataNeeded(std::uint16_t)
{
    // ThrowNoCursor is [[noreturn]], so a method with a bool result can end here without a return
    // statement.
    ThrowNoCursor();
}

bool DSIRowCountResult::RetrieveData(std::uint16_t, SqlData*, long, long)
{
    ThrowNoCursor();
}

void DSIRowCountResult::MarkCell(std::uint16_t)
{
    OVRIN_THROW(DSIException(DIAG_GENERAL_ERROR, MakeDiagnostic(Msg::DSI::CellmarkingNotSupported)));
}

bool DSIRowCountResult::IsBulkFetchSupported(std::set<std::uint32_t>&)
{
    return false;
}

void DSIRowCountResult::SetCursorType(DSICursorType)
{
    ThrowNoCursor();
}

void DSIRowCountResult::SetFetchRowsetSize(unsigned long)
{
    ThrowNoCursor();
}

bool DSIRowCountResult::Move(DSIDirection, long)
{
    ThrowNoCursor();
}

DSISimpleRowCountResult::DSISimpleRowCountResult(unsigned long in_rowCount)
    : m_rowCount(in_rowCount), m_hasRowCount(ROW_COUNT_UNKNOWN != in_rowCount)
{
}

DSISimpleRowCountResult::~DSISimpleRowCountResult() = default;

bool DSISimpleRowCountResult::GetRowCount(std::uint64_t& out_rowCount)
{
    // While the count is unknown out_rowCount is not written, so the caller must test the result
    // before reading it.
    if (!m_hasRowCount)
        return false;
    out_rowCount = m_rowCount;
    return true;
}

void DSISimpleRowCountResult::SetRowCount(unsigned long in_rowCount)
{
    // Goes through the virtual two-argument overload, so a subclass overriding that one sees these
    // updates too.
    SetRowCount(in_rowCount, ROW_COUNT_UNKNOWN != in_rowCount);
}

void DSISimpleRowCountResult::SetRowCount(std::uint64_t in_rowCount, bool in_isKnown)
{
    // The flag is taken as given: ROW_COUNT_UNKNOWN passed with true is reported as a real count.
    m_rowCount = in_rowCount;
    m_hasRowCount = in_isKnown;
}
} // namespace DSI
} // namespace Ovrin
