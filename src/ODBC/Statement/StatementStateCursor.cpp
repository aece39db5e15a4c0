// StatementStateCursor: the statement with an open cursor: fetching, closing, SQLGetData, transaction ends, cancel in
// ODBC 2 mode, and executing or preparing over the cursor.
#include "ODBC/Statement/StatementStateCursor.h"

#include "ODBC/Attributes/Attributes.h"
#include "ODBC/Connection/Connection.h"
#include "ODBC/Descriptor/AppDescriptor.h"
#include "ODBC/Descriptor/ImplRowDescriptor.h"
#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/ODBCDiagnostics/Exceptions/ODBCInternalException.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "ODBC/QueryManager/QueryManager.h"
#include "ODBC/Statement/NeedDataSource.h"
#include "ODBC/Statement/Statement.h"
#include "ODBC/Statement/StatementAttributes.h"
#include "ODBC/Statement/StatementState1.h"
#include "ODBC/Statement/StatementState2.h"
#include "ODBC/Statement/StatementState3.h"
#include "ODBC/Statement/StatementState4.h"
#include "ODBC/Statement/StatementState5.h"
#include "Support/Assertions.h"
#include "Support/AttributeData.h"
#include "Support/AutoPtr.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/ConditionalCriticalSectionLock.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "Support/Variant.h"
#include "Support/ovrin_throw.h"

#include <sqlext.h>

#include <cstdint>
#include <exception>

namespace Ovrin
{
namespace ODBC
{
namespace
{
// Carries what the states with an open cursor have in common. Fetches go through DoFetchScroll or
// DoExtendedFetch, which pass the rowset to the query manager and record whether a row is current;
// SQLGetData depends on that record. Closing goes through CloseCursorState, which returns to the
// prepared state or to the allocated one, depending on whether SQLPrepare supplied the query.
// Calls that would replace the cursor first ask IsCursorAbandonmentAllowed, and once they have
// begun, most failures leave the statement allocated without a query.
constexpr const char* CURSOR_CLASS = "StatementStateCursor";
}

// The flag says whether SQLGetData may read a row. StatementState5 passes false because nothing
// has been fetched, StatementState6 and StatementState7 pass true because a fetch creates them.
StatementStateCursor::StatementStateCursor(Statement& in_statement, bool in_isPositioned)
    : StatementState(in_statement, true), m_isPositioned(in_isPositioned)
{
}

StatementStateCursor::~StatementStateCursor() = default;

StatementState* StatementStateCursor::SQLCancel()
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), CURSOR_CLASS, "SQLCancel");
    // A function that is still running takes precedence: the cancel is then meant for that
    // function and must not close the cursor.
    if (m_statement.IsInCancelableFunction())
        return StatementState::SQLCancel();
    // In ODBC 2, SQLCancel on an idle statement acts like SQLFreeStmt with SQL_CLOSE. In ODBC 3 it
    // has no effect on the cursor, which is why other versions reach the null return below.
    if (SQL_OV_ODBC2 == m_statement.GetDiagManager().GetODBCVersion())
    {
        m_statement.GetDiagManager().OnCancelTreatedAsCloseCursor();
        return CloseCursorState();
    }
    return nullptr;
}

StatementState* StatementStateCursor::SQLCloseCursor()
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), CURSOR_CLASS, "SQLCloseCursor");
    return CloseCursorState(true);
}

StateResult StatementStateCursor::SQLColAttributeW(unsigned short in_column, unsigned short in_field,
                                                   void* out_character, short in_bufferLength, short* out_stringLength,
                                                   long* out_numeric)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), CURSOR_CLASS, "SQLColAttributeW");
    return DoColAttributeAllFields(in_column, in_field, out_character, in_bufferLength, out_stringLength, out_numeric);
}

StateResult StatementStateCursor::EndTransaction(short in_completionType, bool in_keepExecuted)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), CURSOR_CLASS, "EndTransaction");
    // Checked before the cursor is touched, so an unknown completion type changes nothing.
    if (SQL_COMMIT != in_completionType && SQL_ROLLBACK != in_completionType)
        Refuse(Support::DIAG_GENERAL_ERROR, Msg::ODBC::InvalidTransType);
    // Commit and rollback can have different cursor behaviour, so the value is looked up by
    // completion type. Example: for SQL_COMMIT with SQL_CB_CLOSE, in_keepExecuted false and a
    // query from SQLPrepare, the cursor is closed and the next state is StatementState3. With the
    // same values after SQLExecDirect it is StatementState1.
    const std::uint16_t value = m_statement.GetCursorBehaviorAtEnd(in_completionType);
    if (SQL_CB_CLOSE == value)
    {
        m_statement.GetQueryManager()->CloseCursor();
        // Takes priority over the prepared flag: if the caller wants the execution kept, the
        // statement counts as executed without a cursor, however its query was supplied.
        if (in_keepExecuted)
            return {new StatementState4(m_statement), SQL_SUCCESS};
        if (m_statement.GetPreparedBySQLPrepare())
            return {new StatementState3(m_statement), SQL_SUCCESS};
        return {new StatementState1(m_statement), SQL_SUCCESS};
    }
    // Delete goes further than close: the statement ends up allocated even if its query came from
    // SQLPrepare, so it has to be prepared again.
    if (SQL_CB_DELETE == value)
    {
        m_statement.GetQueryManager()->CloseCursor();
        return {new StatementState1(m_statement), SQL_SUCCESS};
    }
    // For a value that is neither close nor delete, the cursor survives the transaction and
    // fetching can go on.
    return {nullptr, SQL_SUCCESS};
}

StateResult StatementStateCursor::SQLExecDirectW(wchar_t* in_text, int in_length)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), CURSOR_CLASS, "SQLExecDirectW");
    // Refused before anything is executed, so the open cursor and its position remain usable.
    if (!IsCursorAbandonmentAllowed())
        Refuse(Support::DIAG_INVALID_CURSOR_STATE, Msg::ODBC::InvalidCursorState);
    return ExecDirectHandled(in_text, in_length);
}

StateResult StatementStateCursor::SQLExecute()
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), CURSOR_CLASS, "SQLExecute");
    // The order of the two checks decides the diagnostic: a statement without a prepared query
    // gets the sequence error even if its cursor could not be abandoned either.
    if (!m_statement.GetPreparedBySQLPrepare())
        Refuse(Support::DIAG_FUNC_SQNCE_ERR, Msg::ODBC::FuncSeqErr, false);
    if (!IsCursorAbandonmentAllowed())
        Refuse(Support::DIAG_INVALID_CURSOR_STATE, Msg::ODBC::InvalidCursorState, false);
    SQLRETURN rc = SQL_ERROR;
    try
    {
        // The prepared query runs again; its new result replaces the open cursor's.
        m_statement.GetQueryManager()->CloseCursor();
        rc = DoExecute();
        switch (rc)
        {
        case SQL_SUCCESS:
        case SQL_SUCCESS_WITH_INFO:
        case SQL_NEED_DATA:
            // NextStateAfterExecution chooses the state for all three codes. The source marks a
            // need-data sequence as begun by SQLExecute.
            return NextStateAfterExecution(rc, NEED_DATA_EXECUTE);
        case SQL_NO_DATA:
            // The execution was valid but affected no rows, as with an update that matches
            // nothing. That leaves no cursor, so the statement counts as executed.
            return {new StatementState4(m_statement), SQL_NO_DATA};
        case SQL_ERROR:
            // The old cursor is already closed, so there is no way back to it. The query manager
            // is dropped with its prepared query, and the application has to prepare again.
            // StatementState4 differs here: after a failed execution it returns to a prepared
            // state.
            m_statement.ReplaceQueryManager(nullptr);
            return {new StatementState1(m_statement), SQL_ERROR};
        default:
            OVRIN_ASSERT_MSG(false, "Unexpected result %d", static_cast<int>(rc));
        }
    }
    catch (...)
    {
        m_statement.ReplaceQueryManager(nullptr);
        PostCurrentException("SQLExecute", false);
    }
    return {new StatementState1(m_statement), SQL_ERROR};
}

StatementState* StatementStateCursor::SQLFreeStmt(unsigned short in_option)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), CURSOR_CLASS, "SQLFreeStmt");
    // SQL_CLOSE is the same operation as SQLCloseCursor. The other options do not concern the
    // cursor and are left to the base class.
    if (SQL_CLOSE == in_option)
        return CloseCursorState(true);
    return StatementState::SQLFreeStmt(in_option);
}

StateResult StatementStateCursor::SQLGetData(unsigned short in_column, short in_cType, void* out_target,
                                             long in_bufferLength, long* out_indicator)
{
    // The flag is false before the first fetch and after a fetch that returned no row, so there is
    // no current row whose column could be read.
    if (!m_isPositioned)
        Refuse(Support::DIAG_INVALID_CURSOR_STATE, Msg::ODBC::InvalidCursorState);
    ForwardOnlyCursor* cursor = m_statement.GetQueryManager()->GetCursor();
    OVRIN_ASSERT_MSG(cursor, "cursor");
    // The cursor reports a 64-bit length while the application's variable is a long, hence the
    // local copy. The cursor gets a null pointer if the application gave none, so it can tell that
    // the length has nowhere to go.
    std::int64_t indicator = 0;
    const SQLRETURN rc = cursor->GetData(*m_statement.GetARD(), in_column, in_cType, out_target, in_bufferLength,
                                         out_indicator ? &indicator : nullptr);
    if (out_indicator)
        *out_indicator = static_cast<long>(indicator);
    return {nullptr, rc};
}

void StatementStateCursor::SQLGetStmtAttrW(int in_attribute, void* out_value, int in_bufferLength,
                                           int* out_stringLength)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), CURSOR_CLASS, "SQLGetStmtAttrW");
    // The row number belongs to the cursor and changes with the fetches, so it is computed below
    // instead of being read from the stored attributes.
    if (SQL_ATTR_ROW_NUMBER != in_attribute)
    {
        StatementState::SQLGetStmtAttrW(in_attribute, out_value, in_bufferLength, out_stringLength);
        return;
    }
    QueryManager* manager = m_statement.GetQueryManager();
    if (!manager)
        OVRIN_THROW(ODBCInternalException(Msg::ODBC::InvalidQueryMgr));
    // The number is wrapped in temporary attribute data so that ExtractAttrData can deliver it in
    // the same way as a stored attribute. The AutoPtr owns the wrapper until that call is done.
    const Support::AutoPtr<Support::AttributeData> row(
        Support::AttributeData::MakeNewUIntNativeAttributeData(static_cast<unsigned long>(manager->GetCursorRow())));
    Attributes::ExtractAttrData(&m_statement.GetDiagManager(), *row, in_bufferLength, out_value, out_stringLength);
}

StateResult StatementStateCursor::SQLMoreResults()
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), CURSOR_CLASS, "SQLMoreResults");
    return MoreResults(true);
}

StatementState* StatementStateCursor::AfterRefusedText()
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), CURSOR_CLASS, "AfterRefusedText");
    // The refused text would have replaced the cursor. If that is not allowed, the cursor error is
    // raised instead and the cursor stays open.
    if (!IsCursorAbandonmentAllowed())
        Refuse(Support::DIAG_INVALID_CURSOR_STATE, Msg::ODBC::InvalidCursorState, false);
    // If abandoning is allowed, the cursor is given up even though the new text was never run.
    m_statement.ReplaceQueryManager(nullptr);
    return new StatementState1(m_statement);
}

StateResult StatementStateCursor::SQLPrepareW(wchar_t* in_text, int in_length)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), CURSOR_CLASS, "SQLPrepareW");
    if (!IsCursorAbandonmentAllowed())
        Refuse(Support::DIAG_INVALID_CURSOR_STATE, Msg::ODBC::InvalidCursorState, false);
    try
    {
        const StateResult prepared = StatementState::SQLPrepareW(in_text, in_length);
        // A returned error leaves the present state in place. An exception, handled below, costs
        // the statement its query and its cursor.
        if (SQL_ERROR == prepared.second)
            return {nullptr, SQL_ERROR};
    }
    catch (...)
    {
        // The exception may have come at any point of the preparation, so whatever query manager
        // is present is dropped to match the allocated state returned below.
        m_statement.ReplaceQueryManager(nullptr);
        PostCurrentException("SQLPrepareW", false);
        return {new StatementState1(m_statement), SQL_ERROR};
    }
    // Non-null metadata means that the new query has columns and leads to StatementState3. Null
    // leads to StatementState2.
    if (m_statement.GetQueryManager()->GetPrepareMetadata())
        return {new StatementState3(m_statement), SQL_SUCCESS};
    return {new StatementState2(m_statement), SQL_SUCCESS};
}

void StatementStateCursor::SQLSetCursorNameW(wchar_t*, short)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), CURSOR_CLASS, "SQLSetCursorNameW");
    // A cursor's name is fixed while it is open, so the arguments are not even looked at.
    Refuse(Support::DIAG_INVALID_CURSOR_STATE, Msg::ODBC::InvalidCursorState);
}

StateResult StatementStateCursor::SQLSetPos(unsigned long, unsigned short, unsigned short)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), CURSOR_CLASS, "SQLSetPos");
    Support::AttributeData* type = m_statement.GetAttributes()->GetAttribute(SQL_ATTR_CURSOR_TYPE);
    // A missing attribute counts as forward-only. Another cursor type is an internal error here,
    // because the code below knows forward-only cursors alone.
    if (type && SQL_CURSOR_FORWARD_ONLY != type->GetUIntNativeValue())
        OVRIN_THROW(ODBCInternalException(Msg::ODBC::InvalidCursorType));
    // Both outcomes refuse the call with the same diagnostic code. The row position only selects
    // the message: on a valid row the operation is what a forward-only cursor cannot do, otherwise
    // the position itself is invalid.
    if (m_statement.GetQueryManager()->IsCursorOnValidRow())
        Refuse(Support::DIAG_INVALID_CURSOR_POS, Msg::ODBC::InvalidForwardSetPosOper);
    Refuse(Support::DIAG_INVALID_CURSOR_POS, Msg::ODBC::InvalidCursorPos);
}

void StatementStateCursor::SQLSetStmtAttrW(int in_attribute, void* in_value, int in_length)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), CURSOR_CLASS, "SQLSetStmtAttrW");
    // These attributes may not change while a cursor is open. The remaining ones are passed to the
    // base class.
    if (Statement::IsSpecialAttrToSetOnStmt(in_attribute))
        Refuse(Support::DIAG_INVALID_CURSOR_STATE, Msg::ODBC::InvalidCursorState, false);
    StatementState::SQLSetStmtAttrW(in_attribute, in_value, in_length);
}

// Closes the cursor and returns the state that follows. The order matters: the result is closed
// first so that its failure can be kept, then the query manager is told, and the saved attribute
// settings come back last. A query from SQLPrepare keeps its query manager and goes to
// StatementState3, while one from direct execution or a catalog function loses it and goes to
// StatementState1.
StatementState* StatementStateCursor::CloseCursorState(bool in_applicationClose)
{
    QueryManager* manager = m_statement.GetQueryManager();
    // The application's close hears of the result's failure to close (the work of the statement lost with its
    // connection), as its error once the statement is closed.
    ForwardOnlyCursor* cursor = in_applicationClose ? manager->GetCursor() : nullptr;
    if (cursor != nullptr)
    {
        try
        {
            cursor->Close();
        }
        catch (...)
        {
            // The exception is stored and not thrown, because leaving here would skip the rest of
            // the closing and keep the statement in a cursor state.
            m_statement.KeepCloseFailure(std::current_exception());
        }
    }
    // Runs whether or not the close above was tried or succeeded, so the query manager is without
    // a cursor in all cases.
    manager->CloseCursor();
    manager->NotifyDoneWithResults();
    if (m_statement.GetPreparedBySQLPrepare())
    {
        m_statement.GetAttributes()->RevertToSavedSettings();
        return new StatementState3(m_statement);
    }
    m_statement.ReplaceQueryManager(nullptr);
    m_statement.GetAttributes()->RevertToSavedSettings();
    return new StatementState1(m_statement);
}

SQLRETURN StatementStateCursor::DoFetchScroll(short in_orientation, long in_offset)
{
    // Cleared before the fetch so that an exception on the way cannot leave SQLGetData reading the
    // previous row.
    m_isPositioned = false;
    QueryManager* manager = m_statement.GetQueryManager();
    OVRIN_ASSERT_MSG(manager, "queryManager");
    AppDescriptor& ard = *m_statement.GetARD();
    // An explicitly allocated descriptor can be shared by several statements, so its bindings are
    // locked until the fetch is done. An implicit one belongs to this statement and needs no lock
    // of its own.
    Support::ConditionalCriticalSectionLock lock(ard.GetCriticalSection(), ard.IsExplicit());
    // One row is the ODBC default for the rowset and holds if the header field writes nothing.
    SQLULEN arraySize = 1;
    ard.GetHeaderField(SQL_DESC_ARRAY_SIZE, &arraySize, nullptr);
    ImplRowDescriptor& ird = *m_statement.GetIRD();
    // Both pointers belong to the application, which may have set neither. They start as null, and
    // null then reaches FetchRowset as not wanted.
    SQLUSMALLINT* statuses = nullptr;
    SQLULEN* processed = nullptr;
    ird.GetHeaderField(SQL_DESC_ARRAY_STATUS_PTR, &statuses, nullptr);
    ird.GetHeaderField(SQL_DESC_ROWS_PROCESSED_PTR, &processed, nullptr);
    // The cast requires SQLULEN to be 64 bits wide, since FetchRowset writes the row count through
    // this pointer.
    const SQLRETURN rc = manager->FetchRowset(in_orientation, in_offset, arraySize, statuses,
                                              reinterpret_cast<std::uint64_t*>(processed));
    // Only a fetch that delivered rows makes a row current. After SQL_NO_DATA or SQL_ERROR the
    // flag stays false, and SQLGetData on this state object is refused.
    m_isPositioned = SQL_SUCCESS == rc || SQL_SUCCESS_WITH_INFO == rc;
    return rc;
}

// Differs from DoFetchScroll in where its settings come from: the rowset size is the statement
// attribute SQL_ROWSET_SIZE and not the descriptor's array size, and the row count and statuses go
// to the caller's arguments and not to the pointers in the row descriptor. A rowset size of 10
// with an array size of 1 therefore fetches up to 10 rows here and 1 row there.
SQLRETURN StatementStateCursor::DoExtendedFetch(unsigned short in_orientation, long in_offset,
                                                unsigned long* out_rowCount, unsigned short* out_rowStatus)
{
    m_isPositioned = false;
    QueryManager* manager = m_statement.GetQueryManager();
    if (!manager)
        OVRIN_THROW(ODBCInternalException(Msg::ODBC::InvalidQueryMgr));
    Support::AttributeData* rowsetAttribute = m_statement.GetAttributes()->GetAttribute(SQL_ROWSET_SIZE);
    // Without the attribute the rowset is a single row.
    const std::uint64_t rowsetSize = rowsetAttribute ? rowsetAttribute->GetUIntNativeValue() : 1;
    AppDescriptor& ard = *m_statement.GetARD();
    Support::CriticalSectionLock lock(ard.GetCriticalSection());
    std::uint64_t fetched = 0;
    const SQLRETURN rc =
        manager->FetchRowset(static_cast<short>(in_orientation), in_offset, rowsetSize, out_rowStatus, &fetched);
    // Written for whatever code was returned, so the application finds 0 if FetchRowset counted no
    // rows.
    if (out_rowCount)
        *out_rowCount = static_cast<unsigned long>(fetched);
    m_isPositioned = SQL_SUCCESS == rc || SQL_SUCCESS_WITH_INFO == rc;
    return rc;
}

// Guards the step from a fetch to the next state: a fetch may end in these four codes only. Codes
// such as SQL_NEED_DATA belong to execution and would mean that the query manager broke this rule.
void StatementStateCursor::CheckFetchResult(SQLRETURN in_rc)
{
    OVRIN_ASSERT_MSG(
        SQL_SUCCESS == in_rc || SQL_SUCCESS_WITH_INFO == in_rc || SQL_NO_DATA == in_rc || SQL_ERROR == in_rc, "%s",
        "(SQL_SUCCESS == rc) || (SQL_SUCCESS_WITH_INFO == rc) || (SQL_NO_DATA == rc) || (SQL_ERROR == rc)");
}
StateResult StatementStateCursor::ExecuteCatalogFunction(CatalogFunctionId in_function,
                                                         const std::vector<Support::Variant>& in_arguments)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), CURSOR_CLASS, "ExecuteCatalogFunction");
    // Stands outside the try block on purpose: a refusal must leave the cursor alone, whereas a
    // failure inside the block drops the query.
    if (!IsCursorAbandonmentAllowed())
        Refuse(Support::DIAG_INVALID_CURSOR_STATE, Msg::ODBC::InvalidCursorState);
    try
    {
        DoExecuteCatalogFunction(in_function, in_arguments);
        // Created inside the try block because the constructor throws if the function left no
        // result. That case is then handled like a failed execution.
        return {new StatementState5(m_statement), SQL_SUCCESS};
    }
    catch (...)
    {
        // The query manager may hold the old query or a half-built new one. Both are given up, and
        // the statement continues as allocated.
        m_statement.ReplaceQueryManager(nullptr);
        PostCurrentException("ExecuteCatalogFunction", false);
    }
    return {new StatementState1(m_statement), SQL_ERROR};
}
} // namespace ODBC
} // namespace Ovrin
