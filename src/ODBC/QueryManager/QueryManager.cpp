// QueryManager: the cursor and the rowset size of a statement's current query.
#include "ODBC/QueryManager/QueryManager.h"

#include "DSI/DSIDriverPropertyKey.h"
#include "DSI/DSIDriverSingleton.h"
#include "DSI/DSIStmtPropertyKey.h"
#include "DSI/IDriver.h"
#include "DSI/IStatement.h"
#include "ODBC/Descriptor/ImplRowDescriptor.h"
#include "ODBC/ODBCDiagnostics/Exceptions/ODBCInternalException.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "ODBC/QueryManager/IQueryStatement.h"
#include "Support/Assertions.h"
#include "Support/AttributeData.h"
#include "Support/AutoPtr.h"
#include "Support/ovrin_throw.h"

#include <sqlext.h>

namespace Ovrin
{
namespace ODBC
{
// Keeps the forward-only cursor of a statement's current query and the rowset size last handed to
// the DSI statement. The first FetchRowset opens the cursor over the result that the derived
// class's GetCurrentResult returns, and later fetches reuse it until CloseCursor. The size starts
// as the DSI statement's own property, or stays 1 when that property is absent, and goes down
// again only when a fetch asks for another one.
QueryManager::QueryManager(IQueryStatement& in_statement) : m_statement(in_statement), m_rowsetSize(1)
{
    if (Support::AttributeData* size = in_statement.GetDSIStatement()->GetProperty(DSI::DSI_STMT_ROWSET_SIZE))
        m_rowsetSize = size->GetUIntNativeValue();
}

QueryManager::~QueryManager() = default;

void QueryManager::NotifyDoneWithResults() {}

bool QueryManager::MoveToNextResult()
{
    return false;
}

std::uint16_t QueryManager::GetNumParams()
{
    return 0;
}

SQLRETURN QueryManager::FetchRowset(std::int16_t in_orientation, std::int64_t in_offset, std::uint64_t in_rowsetSize,
                                    std::uint16_t* out_rowStatus, std::uint64_t* out_rowsFetched)
{
    if (!m_cursor)
        InitializeCursor();

    // Fetches of 100, 100 and 50 rows after a start at 1 set the property on the first and third
    // call only. The cursor is opened before this, so a failed opening leaves the property
    // untouched.
    if (in_rowsetSize != m_rowsetSize)
    {
        DSI::IStatement& dsiStatement = *m_statement.GetDSIStatement();
        Support::AutoPtr<Support::AttributeData> value(
            Support::AttributeData::MakeNewUIntNativeAttributeData(static_cast<unsigned long>(in_rowsetSize)));
        Support::AutoPtr<Support::AttributeData> similar =
            dsiStatement.GetNewSimilarValue(DSI::DSI_STMT_ROWSET_SIZE, value.Get());
        // The DSI statement may hand back the very object it was given; both pointers would then
        // delete it, hence the Detach in the other branch.
        if (similar && similar.Get() != value.Get())
            value = std::move(similar);
        else
            (void)similar.Detach(); // null, or the value itself: owned by value already
        // The remembered size changes only after this call returns, so if it throws, the next
        // fetch tries to set the size again.
        dsiStatement.SetProperty(DSI::DSI_STMT_ROWSET_SIZE, std::move(value));
        // The application's value, even when the DSI statement took a similar one: an unchanged request is not
        // handed down again.
        m_rowsetSize = in_rowsetSize;
    }
    return m_cursor->FetchRowset(in_orientation, in_offset, in_rowsetSize, *m_statement.GetARD(), out_rowStatus,
                                 out_rowsFetched);
}

void QueryManager::InitializeCursor()
{
    OVRIN_ASSERT_MSG(!m_cursor, "!m_cursor");
    DSI::IResult* result = GetCurrentResult();
    if (!result)
        OVRIN_THROW(ODBCInternalException(Msg::ODBC::NoMoreDataToFetch));

    Support::AttributeData* cursorType = m_statement.GetStatementAttribute(SQL_ATTR_CURSOR_TYPE);
    // A missing attribute counts as forward only. This and the other checks run before the cursor
    // is constructed, so their exceptions leave m_cursor empty.
    if (cursorType && SQL_CURSOR_FORWARD_ONLY != cursorType->GetUIntNativeValue())
        OVRIN_THROW(ODBCInternalException(Msg::ODBC::InvalidCursorType));

    // Becomes true only when the driver has the property and its value is not 1; no driver or no
    // property leaves retrieval unrestricted.
    bool restrictedRetrieval = false;
    if (DSI::IDriver* driver = DSI::DSIDriverSingleton::GetDSIDriver())
    {
        if (Support::AttributeData* mode = driver->GetProperty(DSI::DSI_DRIVER_FORWARD_ONLY_CURSOR_MODE))
            restrictedRetrieval = 1 != mode->GetInt16Value();
    }
    Support::AttributeData* bookmarks = m_statement.GetStatementAttribute(SQL_ATTR_USE_BOOKMARKS);
    const bool variableBookmarks = bookmarks && SQL_UB_VARIABLE == bookmarks->GetUIntNativeValue();

    m_cursor.emplace(*m_statement.GetDSIStatement(), result, &m_statement.GetDiagManager(), variableBookmarks,
                     restrictedRetrieval);
}

std::uint64_t QueryManager::GetCursorRow()
{
    OVRIN_ASSERT_MSG(m_cursor, "m_cursor");
    return m_cursor->GetCurrentRow();
}

bool QueryManager::IsCursorOnValidRow() const
{
    return m_cursor && ON_ROW == m_cursor->GetLocation();
}

void QueryManager::CloseCursor()
{
    // The IRD is reset first: should that throw, the cursor is still held.
    m_statement.GetIRD()->Reset();
    m_cursor.reset();
}

void QueryManager::CancelOperation(bool in_cancelableFunctionRunning)
{
    DoCancelOperation(in_cancelableFunctionRunning);
}
} // namespace ODBC
} // namespace Ovrin
