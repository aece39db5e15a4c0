// StatementState4: the executed statement without a cursor: executing again, preparing, and the fetch refusals.
#include "ODBC/Statement/StatementState4.h"

#include "ODBC/Internal/CurrentException.h"
#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "ODBC/QueryManager/QueryManager.h"
#include "ODBC/Statement/NeedDataSource.h"
#include "ODBC/Statement/Statement.h"
#include "ODBC/Statement/StatementState1.h"
#include "ODBC/Statement/StatementState2.h"
#include "ODBC/Statement/StatementState3.h"
#include "Support/ErrorException.h"

#include <sqlext.h>

namespace Ovrin
{
namespace ODBC
{
namespace
{
// Handles a statement that has run and left no cursor open. Executing again is possible if the
// query came from SQLPrepare, and the result decides whether the statement stays here, gets a
// cursor, waits for parameter data or falls back to a prepared state. Preparing a new text leads
// to StatementState3 or StatementState2, depending on whether the query has metadata. The fetch
// calls are refused because there is no cursor to read from.
constexpr const char* STATE4_CLASS = "StatementState4";
}

StatementState4::StatementState4(Statement& in_statement) : StatementStateExecuted(in_statement) {}

StatementState4::~StatementState4() = default;

StateResult StatementState4::SQLExecDirectW(wchar_t* in_text, int in_length)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), STATE4_CLASS, "SQLExecDirectW");
    return ExecDirectHandled(in_text, in_length);
}

StateResult StatementState4::SQLExecute()
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), STATE4_CLASS, "SQLExecute");
    m_statement.GetDiagManager().Clear();
    // A text run by SQLExecDirect leaves this flag unset, so SQLExecute has nothing it may repeat.
    // The refusal comes before the try block and therefore leaves the state as it is.
    if (!m_statement.GetPreparedBySQLPrepare())
        Refuse(Support::DIAG_FUNC_SQNCE_ERR, Msg::ODBC::FuncSeqErr, false);
    // After a failure the prepared query is what it was.
    SQLRETURN rc = SQL_ERROR;
    try
    {
        rc = DoExecute();
    }
    catch (...)
    {
        // An exception and a returned SQL_ERROR end in the same prepared state. The difference is
        // that the exception still has to be turned into a diagnostic record here.
        PostCurrentException("SQLExecute", true);
        return {NewPreparedQueryState(), SQL_ERROR};
    }
    if (SQL_ERROR == rc)
        return {NewPreparedQueryState(), SQL_ERROR};
    if (SQL_NEED_DATA == rc)
        return NextStateAfterExecution(rc, NEED_DATA_EXECUTE);
    // Tested after SQL_NEED_DATA, because an execution still waiting for parameter values has no
    // result to ask about yet.
    if (HasResultSet())
        return NextStateAfterExecution(rc, NEED_DATA_EXECUTE);
    // Without a result set the statement is already in the right state. An update that returns
    // SQL_SUCCESS, for example, gives {nullptr, SQL_SUCCESS}, and the null means no change of
    // state.
    return {nullptr, rc};
}

StateResult StatementState4::SQLExtendedFetch(unsigned short, long, unsigned long*, unsigned short*)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), STATE4_CLASS, "SQLExtendedFetch");
    Refuse(Support::DIAG_INVALID_CURSOR_STATE, Msg::ODBC::InvalidCursorState);
}

StateResult StatementState4::SQLFetch()
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), STATE4_CLASS, "SQLFetch");
    Refuse(Support::DIAG_INVALID_CURSOR_STATE, Msg::ODBC::InvalidCursorState, false);
}

StateResult StatementState4::SQLFetchScroll(short, long)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), STATE4_CLASS, "SQLFetchScroll");
    Refuse(Support::DIAG_INVALID_CURSOR_STATE, Msg::ODBC::InvalidCursorState, false);
}

StateResult StatementState4::SQLPrepareW(wchar_t* in_text, int in_length)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), STATE4_CLASS, "SQLPrepareW");
    try
    {
        const StateResult prepared = StatementState::SQLPrepareW(in_text, in_length);
        if (SQL_ERROR == prepared.second)
            return {nullptr, SQL_ERROR};
    }
    catch (...)
    {
        // The argument checks included: the statement is left allocated.
        PostCurrentException("SQLPrepareW", false);
        return {new StatementState1(m_statement), SQL_ERROR};
    }
    // Metadata exists if the query returns columns: non-null selects StatementState3, null selects
    // StatementState2.
    if (m_statement.GetQueryManager()->GetPrepareMetadata())
        return {new StatementState3(m_statement), SQL_SUCCESS};
    return {new StatementState2(m_statement), SQL_SUCCESS};
}
} // namespace ODBC
} // namespace Ovrin
